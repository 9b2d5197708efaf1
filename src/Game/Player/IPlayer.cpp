/*
 * Joins the parts of a player, which are its base classes, into one whole: it saves and checksums
 * them together and answers questions that need the race definition, the setup or the galaxy. The
 * index is the key to much of the rest, since the setup slot and culture are looked up by it, and
 * SetIndex has to come before either identity setter. Lookups through the galaxy check that there
 * is one and otherwise fall back to a default or do nothing. A defeat is passed on from here to
 * the ships, the action grid and the pacts.
 */
#include "Game/Player/IPlayer.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Game/Core/GalaxyGame.h"
#include "Game/Entity/EntityLookups.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/Debug/Verify.h"
#include "Engine/String/String.h"
#include "Engine/Window/UnsignedIntField.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/EntityDef.h"
#include "Game/Entity/Interfaces/IFormationMember.h"
#include "Game/Entity/Interfaces/IName.h"
#include "Game/Entity/Interfaces/IOrbitBody.h"
#include "Game/Entity/Interfaces/IOrder.h"
#include "Game/Entity/Interfaces/IPlayerDef.h"
#include "Game/Entity/Support/SyncCheckSum.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/HUD/GalaxySelectionNotices.h"
#include "Game/Player/PlayerSetup.h"
#include "Game/Player/PlayerSystem.h"

namespace Kvar
{
    namespace
    {
        // Starts every text from zero, so its share of the player's sum does not depend on the
        // fields added before it.
        uint32_t StringCheckSum(const char16_t* text)
        {
            uint32_t sum = 0;
            return CalculateStringCheckSum(sum, text);
        }

    }

    // The base parts are built before the members, so m_pDefinition is not yet set while their
    // constructors run. Parts that receive this may keep the pointer but must not use the player
    // through it until construction is done.
    IPlayer::IPlayer(Entity* entity, const IPlayerDef* definition)
        : PlayerAlliance(entity)
        , PlayerEconomy(entity, this)
        , PlayerEconomyRates(entity, this)
        , PlayerResearch(entity)
        , PlayerAI(entity, this)
        , PlayerShipResurrection(entity)
        , PlayerStats(entity)
        , PlayerEntities(entity)
        , PlayerTradeNetwork(entity)
        , m_pDefinition(definition)
        , m_pEntity(entity)
    {
    }

    // The branch is chosen at compile time, so Transfer can list the parts once for both
    // directions. The Part:: prefix also switches off virtual dispatch; a plain Read call would
    // land in IPlayer::Read and recurse without end.
    template <class Part, class IO>
    void IPlayer::TransferPart(IO& io)
    {
        if constexpr (IO::IS_READING)
        {
            Part::Read(io.GetArchive());
        }
        else
        {
            Part::Write(io.GetArchive());
        }
    }

    template <class IO>
    void IPlayer::Transfer(IO& io)
    {
        UnsignedIntField(io, u"index", m_Index);
        io.String(u"name", m_Name);
        io.String(u"scenarioName", m_ScenarioName);
        // A status the archive leaves unread is -1, not what the player held.
        if constexpr (IO::IS_READING)
        {
            m_VictoryStatus = -1;
        }
        UnsignedIntField(io, u"victoryStatus", m_VictoryStatus);
        // The parts, each its keys straight into this record, qualified so
        // that each moves its own keys and not the whole player again. The
        // statistics have no keys yet; they keep their place between the
        // ship resurrection and the owned entities.
        TransferPart<PlayerAlliance>(io);
        TransferPart<PlayerEconomy>(io);
        TransferPart<PlayerEconomyRates>(io);
        TransferPart<PlayerResearch>(io);
        TransferPart<PlayerAI>(io);
        TransferPart<PlayerShipResurrection>(io);
        TransferPart<PlayerStats>(io);
        TransferPart<PlayerEntities>(io);
        TransferPart<PlayerTradeNetwork>(io);
        TransferPart<PlayerRanking>(io);
        io.Bool(u"isThemeSelfColored", m_IsThemeSelfColored);
        io.Object(u"themeRef", m_ThemeRef);
        io.Object(u"pictureRef", m_PictureRef);
        UnsignedIntField(io, u"nextFleetIconIndex", m_NextFleetIconIndex);
        io.Bool(u"hasBeenVictimOfEnvoyEspionage", m_HasBeenVictimOfEnvoyEspionage);
    }

    void IPlayer::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void IPlayer::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    // Adds up in unsigned 32-bit arithmetic, where overflow wraps by definition; an unset index of
    // -1 counts as 4294967295, which lowers the sum by one. A state field added to Transfer needs
    // its own term here too if differences in it are to be noticed.
    uint32_t IPlayer::GetCheckSum() const
    {
        uint32_t sum = static_cast<uint32_t>(m_Index);
        sum += StringCheckSum(m_Name.Get());
        sum += StringCheckSum(m_ScenarioName.Get());
        sum += static_cast<uint32_t>(m_VictoryStatus);
        sum += PlayerAlliance::GetCheckSum();
        sum += PlayerEconomy::GetCheckSum();
        sum += PlayerEconomyRates::GetCheckSum();
        sum += PlayerResearch::GetCheckSum();
        sum += PlayerAI::GetCheckSum();
        sum += PlayerShipResurrection::GetCheckSum();
        sum += PlayerEntities::GetCheckSum();
        if (const EntityList* route = PlayerTradeNetwork::GetEntityList())
        {
            sum += CalculateEntityListCheckSum(*route);
        }
        sum += PlayerRanking::GetCheckSum();
        sum += static_cast<uint32_t>(m_ThemeRef.themeIndex);
        sum += m_IsThemeSelfColored ? 1u : 0u;
        sum += StringCheckSum(m_ThemeRef.groupName.Get());
        sum += static_cast<uint32_t>(m_PictureRef.pictureIndex);
        sum += StringCheckSum(m_PictureRef.groupName.Get());
        sum += m_HasBeenVictimOfEnvoyEspionage ? 1u : 0u;
        sum += static_cast<uint32_t>(m_NextFleetIconIndex);
        return sum;
    }

    PlayerShipSlots IPlayer::GetShipSlots() const
    {
        // The builders' check reads the simulation values; the pending
        // changes of the requests it places are its own to add.
        const PlayerEconomyShipSlots& record = GetShipSlotRecord();
        PlayerShipSlots slots;
        slots.maxSupplySlots = record.maxSupplySlots;
        slots.maxQueuedSupplySlots = record.maxQueuedSupplySlots;
        slots.maxCapitalShipSlots = float(record.maxCapitalShipSlots);
        slots.maxQueuedCapitalShipSlots = float(record.maxQueuedCapitalShipSlots);
        slots.usedCapitalShipSlots = float(record.usedCapitalShipSlots);
        slots.usedSupplySlotsByFrigates = record.supplySlotsUsedByFrigates;
        slots.usedSupplySlotsByCapitalShips = record.supplySlotsUsedByCapitalShips;
        return slots;
    }

    // Release comes first: in the other order the subjects just created would be released as well.
    void IPlayer::RebuildRaceData()
    {
        ReleaseResearchSubjects();
        CreateResearchSubjects();
    }

    void IPlayer::SetIndex(int index)
    {
        VerifyText(m_Index == -1, u"index == -1");
        m_Index = index;
    }

    // Takes only indices for theme and picture because the groups come from the race definition;
    // the other setter is given its groups by the caller. Clearing the flag matters when a
    // self-coloured identity was set before.
    void IPlayer::SetIdentity(const char16_t* name, const char16_t* scenarioName, int themeIndex, int pictureIndex)
    {
        VerifyText(m_Index != -1, u"index != -1");
        m_Name = name != nullptr ? name : u"";
        m_ScenarioName = scenarioName != nullptr ? scenarioName : u"";
        m_ThemeRef.Set(m_pDefinition != nullptr ? m_pDefinition->playerThemeGroupName.Get() : u"", themeIndex);
        m_PictureRef.Set(m_pDefinition != nullptr ? m_pDefinition->playerPictureGroupName.Get() : u"", pictureIndex);
        m_IsThemeSelfColored = false;
    }

    void IPlayer::SetIdentityWithTheme(const char16_t* name, const char16_t* scenarioName,
                                       const char16_t* themeGroupName, int themeIndex,
                                       const char16_t* pictureGroupName, int pictureIndex)
    {
        VerifyText(m_Index != -1, u"index != -1");
        // Compares addresses, not text: a caller may pass this player's own name buffer, and
        // assigning a string from its own buffer is avoided that way. Equal text in another buffer
        // is simply assigned again.
        if (name != m_Name.Get())
        {
            m_Name = name != nullptr ? name : u"";
        }
        if (scenarioName != m_ScenarioName.Get())
        {
            m_ScenarioName = scenarioName != nullptr ? scenarioName : u"";
        }
        m_ThemeRef.Set(themeGroupName, themeIndex);
        m_PictureRef.Set(pictureGroupName, pictureIndex);
        m_IsThemeSelfColored = true;
    }

    // Null means there is no slot to ask: no galaxy, no setup, or an index outside the slots, -1
    // included. The pointer leads into the setup and lasts no longer than it does.
    const PlayerSetupSlot* IPlayer::GetPlayerSetupSlot() const
    {
        const Galaxy* galaxy = GalaxyOf(m_pEntity);
        const PlayerSetup* setup = galaxy != nullptr ? galaxy->GetGame().GetPlayerSetup() : nullptr;
        const int index = GetPlayerIndex();
        return setup != nullptr && index >= 0 && index < PlayerSetup::SLOT_COUNT ? &setup->GetSlot(index) : nullptr;
    }

    int IPlayer::GetComputerPlayerDifficulty() const
    {
        const PlayerSetupSlot* slot = GetPlayerSetupSlot();
        return slot != nullptr ? slot->aiDifficulty : int(PlayerAIDifficulty::Easy);
    }

    bool IPlayer::IsInGame() const
    {
        // The cast folds both bounds into one test: -1 becomes 4294967295 and, like 10, is above
        // 9. Players outside indices 0 to 9 count as in game without asking the setup, whereas a
        // normal player with no slot does not.
        if (static_cast<unsigned>(GetPlayerIndex()) > 9u)
        {
            return true;
        }
        const PlayerSetupSlot* slot = GetPlayerSetupSlot();
        return slot != nullptr && slot->IsInGame();
    }

    void IPlayer::SetLost(int victoryKind)
    {
        // The status is written before anything else, so what runs below already finds a beaten
        // player.
        m_VictoryStatus = VICTORY_LOST;
        m_VictoryKind = victoryKind;
        // The owned ships stop what they were told and leave their formations.
        for (const EntityList* ships : {&GetOwnedCapitalShips(), &GetOwnedFrigates()})
        {
            // These are the player's own lists and not copies, so nothing called in the loop
            // should add or remove an owned ship. A ship without an order interface is passed over
            // entirely, formation included.
            for (Entity* ship : *ships)
            {
                if (IOrder* order = ship->GetIOrderPtr())
                {
                    order->ClearOrders(true);
                    if (IFormationMember* member = ship->GetIFormationMemberPtr())
                    {
                        member->LeaveFormation();
                    }
                }
            }
        }
        Galaxy* galaxy = m_pEntity != nullptr ? m_pEntity->GetGalaxy() : nullptr;
        // Without the -1 test a player with no index would match a game with no local player, as
        // both are -1.
        if (galaxy != nullptr && galaxy->GetGame().GetLocalPlayerIndex() != -1 &&
            galaxy->GetGame().GetLocalPlayerIndex() == GetPlayerIndex())
        {
            galaxy->GetSelectionNotices().RefreshActionGrid();
        }
        // Every other slot is visited, whether or not a player uses it; only the player's own
        // index is left out.
        for (int other = 0; other < PlayerSetup::SLOT_COUNT; ++other)
        {
            if (other != GetPlayerIndex())
            {
                PlayerAI::UpdatePactsWithPlayer(other);
            }
        }
    }

    void IPlayer::GetRaceRelationsModifier(const char16_t* raceNameStringID, float& min, float& max) const
    {
        min = 0.0f;
        max = 0.0f;
        if (m_pDefinition != nullptr)
        {
            m_pDefinition->GetRaceRelationsModifier(raceNameStringID, min, max);
        }
    }

    void IPlayer::GetPlayerLabel(int playerIndex, StringBuffer label)
    {
        const Galaxy* galaxy = Galaxy::GetRunningGalaxy();
        const Entity* entity = galaxy != nullptr && playerIndex != -1 ? galaxy->GetPlayer(playerIndex) : nullptr;
        const IPlayer* player = entity != nullptr ? entity->GetIPlayerPtr() : nullptr;
        String::Format(label, u"%d-%-20s", playerIndex, player != nullptr ? player->GetName().Get() : u"???");
    }

    bool IPlayer::IsEnemy(int otherPlayerIndex) const { return IsEnemyPlayer(otherPlayerIndex); }

    void IPlayer::CollectBounty(Entity& deadEntity)
    {
        const Galaxy* galaxy = GalaxyOf(m_pEntity);
        if (PlayerSystem* players = galaxy != nullptr ? galaxy->GetPlayerSystem() : nullptr)
        {
            players->OnEntityKilled(GetPlayerIndex(), deadEntity);
        }
    }

    bool IPlayer::HasExternalVisionWith(int otherPlayerIndex) const
    {
        return HasAllianceFlag(otherPlayerIndex, AllianceType::ExternalVision);
    }

    // Of the action kinds only MilitaryAction has an effect here, and its subject is taken as the
    // destroyed entity.
    void IPlayer::OnDiplomaticAction(int actionKind, int otherPlayerIndex, const Entity& subject)
    {
        if (actionKind == PlayerDiplomacyAI::DiplomaticActionType::MilitaryAction)
        {
            GetDiplomacyAI().OnEntityDestroyed(subject, otherPlayerIndex);
        }
    }

    // The killer is reduced to its owner's index before it reaches the quest manager, which thus
    // learns which player made the kill and not which ship.
    void IPlayer::OnQuestEntityKilled(const Entity& deadEntity, const Entity& killer)
    {
        GetDiplomacyAI().GetQuestManager().OnEntityKilled(deadEntity, IPlayerOwned::GetEntityPlayerOwnerIndex(&killer));
    }

    void IPlayer::SendTaunt(int tauntKind, const Entity& subject)
    {
        const IName* name = subject.GetINamePtr();
        const IPlayer* player = subject.GetIPlayerPtr();
        const char16_t* subjectName = nullptr;
        // The subject's own name wins over its player name. With neither, null goes on to the
        // diplomacy part as the name.
        if (name != nullptr)
        {
            subjectName = name->GetName().Get();
        }
        else if (player != nullptr)
        {
            subjectName = player->GetName().Get();
        }
        GetDiplomacyAI().SendTaunt(TauntType::Enum(tauntKind), subjectName);
    }
}

namespace Kvar
{
    // GetPlayerDef() is asked first and the definition given at construction is the fallback; the
    // debris, hyperspace and event sound getters choose the same way. The result points into the
    // definition and is null without one, so callers must check it and must not free it.
    const PlayerShieldData* IPlayer::GetShieldData() const
    {
        const IPlayerDef* race = GetPlayerDef() != nullptr ? GetPlayerDef() : m_pDefinition;
        return race != nullptr ? &race->shieldData : nullptr;
    }

    const PlayerDebrisData* IPlayer::GetDebrisData() const
    {
        const IPlayerDef* race = GetPlayerDef() != nullptr ? GetPlayerDef() : m_pDefinition;
        return race != nullptr ? &race->debrisData : nullptr;
    }

    const PlayerHyperspaceData* IPlayer::GetHyperspaceData() const
    {
        const IPlayerDef* race = GetPlayerDef() != nullptr ? GetPlayerDef() : m_pDefinition;
        return race != nullptr ? &race->hyperspaceData : nullptr;
    }

    // Gives null without hyperspace data, unlike the sound getter below, which then still returns
    // a string.
    const ParticleSimulationDefinitionRef* IPlayer::GetHyperspaceEffect() const
    {
        const PlayerHyperspaceData* data = GetHyperspaceData();
        return data != nullptr ? &data->exitEffectName : nullptr;
    }

    const char16_t* IPlayer::GetHyperspaceSound() const
    {
        const PlayerHyperspaceData* data = GetHyperspaceData();
        return data != nullptr ? data->exitEffectSoundID.GetName() : u"";
    }

    const char16_t* IPlayer::GetGameEventSound(int gameEventType) const
    {
        const IPlayerDef* race = GetPlayerDef() != nullptr ? GetPlayerDef() : m_pDefinition;
        if (race == nullptr || gameEventType < 0 || gameEventType >= GameEventType::EnumSize)
        {
            return u"";
        }
        return race->gameEventData.sounds[gameEventType].GetName();
    }

    // The race's shield colour serves as the player's colour, with opaque white when no race is
    // known.
    Color IPlayer::GetPlayerColor() const
    {
        const PlayerShieldData* data = GetShieldData();
        return data != nullptr ? data->shieldColor : Color(1.0f, 1.0f, 1.0f, 1.0f);
    }

    // An entity that is no orbit body answers 0 rather than failing, so callers need not test the
    // kind first.
    float IPlayer::GetCultureValueAt(const Entity& orbitBody) const
    {
        const IOrbitBody* body = orbitBody.GetIOrbitBodyPtr();
        return body != nullptr ? body->GetCultureInfo().GetPlayerCulture(GetPlayerIndex()) : 0.0f;
    }
}
