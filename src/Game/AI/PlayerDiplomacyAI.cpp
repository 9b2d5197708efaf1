/*
 * Holds one player's view of each other player as a sum of relationship components, and uses it to
 * make, answer and break alliances, choose whom to court with envoys, earn diplomatic points and
 * send taunts. Events and the periodic Update feed ApplyDiplomaticAction, which changes a
 * component and then lets UpdatePactsWithPlayer drop the alliances that either side no longer
 * supports. Views are directed: what A thinks of B stands in A's record about B, so several
 * methods write into the other player's object. InitPlayerInfo must size the records before
 * actions take effect.
 */
#include "Game/AI/PlayerDiplomacyAI.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/ArchiveIntAsUnsigned.h"
#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/Core/Core.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/String/FixedString.h"
#include "Engine/String/String.h"
#include "Engine/Time/TimeSystem.h"
#include "Game/AI/MilitaryActionType.h"
#include "Game/AI/PlayerDiplomacyAIDef.h"
#include "Game/Core/GalaxyGame.h"
#include "Game/Core/GalaxyGameOptions.h"
#include "Game/Core/GameplayConstants.h"
#include "Game/Debug/GalaxyDebugSwitches.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityLookups.h"
#include "Game/Entity/EntitySystem.h"
#include "Game/Entity/Interfaces/ICapitalShip.h"
#include "Game/Entity/Interfaces/ICapitalShipDefinition.h"
#include "Game/Entity/Interfaces/IFrigate.h"
#include "Game/Entity/Interfaces/IFrigateDefinition.h"
#include "Game/Entity/Interfaces/IPlanetModule.h"
#include "Game/Entity/Interfaces/IPlanetModuleDefinition.h"
#include "Game/Entity/Interfaces/IPlayerDef.h"
#include "Game/Entity/Interfaces/IMission.h"
#include "Game/HUD/GalaxyHudNotices.h"
#include "Game/Entity/Interfaces/IPlanet.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Interfaces/IQuest.h"
#include "Game/Entity/Interfaces/IQuestDefinition.h"
#include "Game/Entity/LocalState.h"
#include "Game/Entity/Support/PlanetModuleRoleType.h"
#include "Game/Entity/Support/Resource.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Galaxy/GalaxySetup.h"
#include "Game/HUD/ChatTextContext.h"
#include "Game/HUD/GalaxyChatMessages.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/MissionManagement.h"
#include "Game/Player/PlayerAIDifficulty.h"
#include "Game/Player/PlayerEconomyRates.h"
#include "Game/Player/PlayerSetupSlot.h"
#include "Game/Player/PlayerSystem.h"
#include "Game/Research/ResearchBoolModifierType.h"
#include "Game/Research/ResearchFloatModifierType.h"
#include "Game/Window/HUDColor.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace Kvar
{
    namespace
    {
        using Action = PlayerDiplomacyAI::DiplomaticActionType;

        constexpr int DIPLOMACY_RELATIONSHIP_COMPONENT_COUNT = RelationshipModifier::EnumSize;
        constexpr int DIPLOMACY_TAUNT_COUNT = TauntType::EnumSize;
        // The periods and gaps here are in seconds of game time, the unit of DiplomacyNow; the
        // envoy gate alone counts minutes.
        constexpr float DIPLOMACY_MILITARY_PRESENCE_PERIOD = 300.0f;
        constexpr float DIPLOMACY_FOSTER_PERIOD = 600.0f;
        constexpr float DIPLOMACY_POINTS_PERIOD = 30.0f;
        // Bounds the foster missions that run at once. UpdateFosterMissions starts one mission per
        // call, so the number climbs to this step by step.
        constexpr int DIPLOMACY_MAX_FOSTER_MISSIONS = 8;
        constexpr unsigned int DIPLOMACY_ENVOY_GATE_PLANETS = 4;
        constexpr float DIPLOMACY_ENVOY_GATE_MINUTES = 20.0f;
        constexpr float DIPLOMACY_RESIGN_EARLIEST = 3600.0f;
        constexpr float DIPLOMACY_SENDER_TAUNT_GAP = 60.0f;
        // The owner's computer bonus and cease-fire factors by difficulty (Easy .. Impossible).
        constexpr float DIPLOMACY_AI_BONUS_FACTORS[PlayerAIDifficulty::EnumSize] = {0.0f, 0.3f, 0.5f,
                                                                                  0.6f, 0.8f, 1.0f};
        // How many times stronger than the owner the strongest income must be before a cease-fire
        // between computer players is wanted. With 1.5 the owner holds out until it is outclassed
        // by half; with 1.0 any stronger player is enough.
        constexpr float DIPLOMACY_CEASE_FIRE_FACTORS[PlayerAIDifficulty::EnumSize] = {1.5f, 1.4f,  1.3f,
                                                                                    1.15f, 1.1f, 1.0f};
        // A computer player's share of its diplomatic points by difficulty (Easy .. Impossible).
        constexpr float DIPLOMACY_POINTS_FACTORS[PlayerAIDifficulty::EnumSize] = {0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1.0f};

        // All due times in this class are compared with this value, so they follow game time and
        // stand still whenever game time does.
        float DiplomacyNow() { return float(g_TimeSystem.GetGameSeconds()); }

        // Also filters out the -1 that stands for no treaty in highestAlliance, so that the result
        // can guard an index into the treaty tables.
        bool IsDiplomacyTreaty(int type) { return type >= 0 && type < PlayerDiplomacyAIDef::TREATY_TYPE_COUNT; }

        // The fleet value: supply slots in use by frigates and capital ships.
        float DiplomacyFleetValue(const IPlayer& player)
        {
            const PlayerEconomyShipSlots& slots = player.GetShipSlotRecord();
            return slots.supplySlotsUsedByFrigates + slots.supplySlotsUsedByCapitalShips;
        }

        // A race's line names the subject where it holds its one "%s"; a
        // line shaped otherwise is shown as written, never used as a format.
        void FormatTauntText(FixedString<512>& out, const char16_t* text, const char16_t* parameter)
        {
            // Without a subject the line is copied unchanged, so a "%s" in it would appear on
            // screen as written.
            if (parameter == nullptr)
            {
                out = text;
                return;
            }
            String::FormatWithOneText(out, text, parameter);
        }

        // The taunt of the alliance table, Invalid for a kind outside it.
        TauntType::Enum AllianceTauntOf(int kind, AllianceType::Enum type)
        {
            using T = TauntType;
            // Accept, offer, reject, break per listed type; every other pact shares the last row.
            static constexpr T::Enum TABLE[8][4] = {
                {T::AllianceAcceptTrade, T::AllianceOfferTrade, T::AllianceRejectTrade, T::AllianceBreakTrade},
                {T::AllianceAcceptExternalVision, T::AllianceOfferExternalVision, T::AllianceRejectExternalVision,
                 T::AllianceBreakExternalVision},
                {T::AllianceAcceptInternalVision, T::AllianceOfferInternalVision, T::AllianceRejectInternalVision,
                 T::AllianceBreakInternalVision},
                {T::AllianceAcceptCeaseFire, T::AllianceOfferCeaseFire, T::AllianceRejectCeaseFire,
                 T::AllianceBreakCeaseFire},
                {T::AllianceAcceptPeaceTreaty, T::AllianceOfferPeaceTreaty, T::AllianceRejectPeaceTreaty,
                 T::AllianceBreakPeaceTreaty},
                {T::AllianceAcceptResearchPact, T::AllianceOfferResearchPact, T::AllianceRejectResearchPact,
                 T::AllianceBreakResearchPact},
                {T::AllianceAcceptEfficiencyPact, T::AllianceOfferEfficiencyPact, T::AllianceRejectEfficiencyPact,
                 T::AllianceBreakEfficiencyPact},
                {T::AllianceAcceptPact, T::AllianceOfferPact, T::AllianceRejectPact, T::AllianceBreakPact},
            };
            // Translates the caller's kind to the table's column order: kind 0 reads the reject
            // column, 1 accept, 2 offer and 3 break. The table and this list have to be changed
            // together.
            static constexpr int COLUMN_OF_KIND[4] = {2, 0, 1, 3};
            if (kind < 0 || kind > 3 || type < 0 || type >= AllianceType::EnumSize)
            {
                return T::Invalid;
            }
            // The first six rows are indexed directly by the type's value, so they must stay in
            // the order of the enumeration up to ResearchPact. EfficiencyPact has a row of its
            // own, and each type beyond that shares the row of general pact lines.
            const int row = type <= AllianceType::ResearchPact    ? int(type)
                            : type == AllianceType::EfficiencyPact ? 6
                                                                   : 7;
            return TABLE[row][COLUMN_OF_KIND[kind]];
        }
    }

    // ----- Records -----

    template <class IO>
    void PlayerDiplomacyAI::PlayerInfo::QuestMod::Transfer(IO& io)
    {
        // Reading and writing both run through this one template, which keeps keys and order
        // identical in the two directions. The other Transfer methods work the same way.
        io.Float(u"ModifierAmount", modifierAmount);
        io.Float(u"DecayRate", decayRate);
    }

    void PlayerDiplomacyAI::PlayerInfo::QuestMod::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void PlayerDiplomacyAI::PlayerInfo::QuestMod::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    PlayerDiplomacyAI::PlayerInfo::PlayerInfo()
    {
        // A new record starts neutral in every stored component; the race relations are drawn
        // later by the InitRelations action.
        for (float& value : relationshipMod)
        {
            value = 0.0f;
        }
    }

    namespace
    {
        // A fixed list of floats under a count key: a count other than the
        // list's size fails the read (the saved data never holds one: the
        // file is damaged), what fits is kept and the rest read into scratch
        // so that the read stays in step.
        template <int N>
        void ReadDiplomacyFloatList(Archive& archive, const char16_t* countKey, const char16_t* itemKey,
                                    FixedArray<float, N>& values)
        {
            // A negative count means that there is no usable list, and the values then keep what
            // they held before the read.
            const int count = ArchiveCountedField::ReadCount(archive, countKey, 4, 1, itemKey, true);
            if (count < 0)
            {
                return;
            }
            if (count != N)
            {
                archive.FailRead(countKey, u"the count is not the size of its fixed list");
            }
            // With a list of 10 and a count of 12, ten values are kept and two are skipped. With a
            // count of 8, eight are read, the last two keep their earlier values and count - kept
            // is 0.
            const int kept = std::min(count, N);
            for (int i = 0; i < kept; ++i)
            {
                archive.ReadFloat(itemKey, values[i]);
            }
            ArchiveCountedField::SkipItems<float>(archive, itemKey, count - kept);
        }

        template <class IO, int N>
        void TransferDiplomacyFloatList(IO& io, const char16_t* countKey, const char16_t* itemKey,
                                        FixedArray<float, N>& values)
        {
            // Only the reading side has to cope with a count that disagrees with the fixed size.
            // When writing, the count comes from the list itself.
            if constexpr (IO::IS_READING)
            {
                ReadDiplomacyFloatList(io.GetArchive(), countKey, itemKey, values);
            }
            else
            {
                io.Counted(countKey, itemKey, values);
            }
        }
    }

    template <class IO>
    void PlayerDiplomacyAI::PlayerInfo::Transfer(IO& io)
    {
        // The order of these calls is the order of the record in the archive. A field added,
        // removed or moved here changes the saved format and the state that is written for
        // comparison.
        io.Float(u"lastOfferTime", lastOfferTime);
        TransferDiplomacyFloatList(io, u"RelationshipModCount", u"RelationshipMod", relationshipMod);
        io.UnsignedInt(u"missionRejectCount", missionRejectCount);
        io.UnsignedInt(u"missionOfferDelayCount", missionOfferDelayCount);
        io.UnsignedInt(u"pactCount", pactCount);
        // This field can be -1 for no treaty although its key holds an unsigned number, hence the
        // helper in place of a plain integer call.
        IntAsUnsigned(io, u"highestAlliance", highestAlliance);
        io.Float(u"diplomaticModifierActionsMod", diplomaticModifierActionsMod);
        io.Counted(u"questModCount", u"questMod", questMod);
        io.Float(u"questModTotal", questModTotal);
        io.Float(u"failedQuestModTotal", failedQuestModTotal);
        io.Float(u"oldRelationship", oldRelationship);
        io.UnsignedInt(u"empireDistance", empireDistance);
    }

    void PlayerDiplomacyAI::PlayerInfo::Read(Archive& archive)
    {
        // Set before the transfer so that a record whose key is not read stands for no treaty and
        // not for the first alliance type.
        highestAlliance = -1;
        ArchiveReader io{archive};
        Transfer(io);
        // Both counts are held to MAX_MISSION_REJECT_COUNT as they are played.
        if (missionRejectCount > MAX_MISSION_REJECT_COUNT || missionOfferDelayCount > MAX_MISSION_REJECT_COUNT)
        {
            archive.FailRead(u"missionRejectCount", u"The mission counts lie outside their range.");
            // Both counts are dropped even if only one was out of range, because OnQuestRejected
            // derives the delay count from the reject count and expects them to fit together.
            missionRejectCount = 0;
            missionOfferDelayCount = 0;
        }
    }

    void PlayerDiplomacyAI::PlayerInfo::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    uint32_t PlayerDiplomacyAI::PlayerInfo::GetCheckSum() const
    {
        // The parts are added as unsigned numbers, where overflow wraps by definition. A
        // highestAlliance of -1 therefore enters as the largest 32-bit value and simply lowers the
        // sum by one.
        uint32_t sum = CalculateCheckSum(lastOfferTime);
        for (const float value : relationshipMod)
        {
            sum += CalculateCheckSum(value);
        }
        sum += CalculateCheckSum(diplomaticModifierActionsMod);
        sum += uint32_t(highestAlliance) + pactCount + missionOfferDelayCount + missionRejectCount;
        for (const QuestMod& mod : questMod)
        {
            sum += CalculateCheckSum(mod.modifierAmount) + CalculateCheckSum(mod.decayRate);
        }
        sum += CalculateCheckSum(questModTotal) + CalculateCheckSum(failedQuestModTotal) +
               CalculateCheckSum(oldRelationship);
        return sum + empireDistance;
    }

    void PlayerDiplomacyAI::PlayerInfo::FadeQuestMods(float dt)
    {
        // The total is rebuilt from the single entries on each call and not reduced step by step,
        // so it cannot drift away from them. An amount of 2 with a decay rate of 0.01 stands at
        // 1.7 after 30 seconds. A call with dt 0 ages nothing, but refreshes the total and removes
        // empty entries; OnQuestCompleted relies on that.
        questModTotal = 0.0f;
        for (QuestMod& mod : questMod)
        {
            mod.modifierAmount = std::max(0.0f, mod.modifierAmount - dt * mod.decayRate);
            questModTotal += mod.modifierAmount;
        }
        for (auto it = questMod.Begin(); it != questMod.End();)
        {
            // Erase hands back the entry after the removed one, so the iterator may be advanced
            // only when nothing was erased; advancing in both cases would skip an entry.
            it = (*it).modifierAmount <= 0.0f ? questMod.Erase(it) : ++it;
        }
    }

    PlayerDiplomacyAI::PlayerDiplomacyAI(Entity* owner, IPlayer* player)
        : m_pOwner(owner)
        , m_pPlayer(player)
        , m_LastUpdateTime(DiplomacyNow())
        , m_QuestManager(owner)
        , m_AllyRequestManager(owner)
    {
        // The manager is given the address of a member of this object. A PlayerDiplomacyAI that
        // was copied or moved would leave the manager's pointer aimed at the old object.
        m_AllyRequestManager.SetDiplomacy(&m_AllyDiplomacy);
        for (float& time : m_TauntTime)
        {
            time = 0.0f;
        }
        // One counter per alliance type must exist before any alliance changes, since
        // OnAllianceChanged indexes the list by type without asking for its size.
        for (int i = 0; i < AllianceType::EnumSize; ++i)
        {
            m_AllianceCounts.Add(0);
        }
    }

    template <class IO>
    void PlayerDiplomacyAI::TransferTauntTimes(IO& io)
    {
        TransferDiplomacyFloatList(io, u"tauntTimeCount", u"tauntTime", m_TauntTime);
        io.Float(u"lastTauntTime", m_LastTauntTime);
    }

    template <class IO>
    void PlayerDiplomacyAI::Transfer(IO& io)
    {
        // As in the player record, the order of the calls is the archive layout. The two managers
        // write their keys in the middle of it, so nothing may be moved across them without
        // changing the format.
        io.Counted(u"playerInfoCount", u"playerInfo", m_PlayerInfo);
        // The taunt times are this machine's alone: a state written for
        // comparison between machines leaves them out.
        if (IO::IS_READING || g_IsWritingLocalState)
        {
            TransferTauntTimes(io);
        }
        io.Float(u"nextTimeToUpdateAlliances", m_NextTimeToUpdateAlliances);
        io.Float(u"nextTimeToUpdateQuestsAndTaunts", m_NextTimeToUpdateQuestsAndTaunts);
        io.Float(u"nextTimeToUpdateFosterTarget", m_NextTimeToUpdateFosterTarget);
        io.Float(u"nextTimeToUpdateDiplomaticPoints", m_NextTimeToUpdateDiplomaticPoints);
        io.Float(u"lastUpdateDiplomaticPointsTime", m_LastUpdateDiplomaticPointsTime);
        // The index is -1 until a target is chosen and is stored through the same unsigned helper
        // as highestAlliance.
        IntAsUnsigned(io, u"fosterTargetIndex", m_FosterTargetIndex);
        // The quest manager's keys, then the ally request manager's, straight in this record.
        if constexpr (IO::IS_READING)
        {
            // The managers take the archive itself and have separate Read and Write methods, so
            // the direction must be settled at compile time here and not through the shared io
            // object.
            m_QuestManager.Read(io.GetArchive());
            m_AllyRequestManager.Read(io.GetArchive());
        }
        else
        {
            m_QuestManager.Write(io.GetArchive());
            m_AllyRequestManager.Write(io.GetArchive());
        }
        io.Counted(u"alliancesCounts", u"allianceCounts", m_AllianceCounts);
        io.Float(u"diplomaticPoints", m_DiplomaticPoints);
        io.Float(u"diplomaticRate", m_DiplomaticRate);
        // Later keys: without them a loaded game's steps parted from the
        // game that was never saved (a file without them reads as before).
        const auto later = [&io](const char16_t* label, float& time) {
            if (io.Holds(label))
            {
                io.Float(label, time);
            }
        };
        // Without this value the first step after a load would measure its dt from the moment of
        // loading, and every fading value would differ a little from a game that simply went on.
        later(u"lastUpdateTime", m_LastUpdateTime);
        later(u"nextTimeToUpdateMilitaryPresence", m_NextTimeToUpdateMilitaryPresence);
        later(u"nextTimeToOfferPirateQuest", m_NextTimeToOfferPirateQuest);
    }

    void PlayerDiplomacyAI::Read(Archive& archive)
    {
        // A file without the key: the first step after the load measures
        // from the loaded game time.
        m_LastUpdateTime = DiplomacyNow();
        ArchiveReader io{archive};
        Transfer(io);
        // A damaged file may hold fewer counts: the missing ones start at 0.
        while (m_AllianceCounts.Size() < AllianceType::EnumSize)
        {
            m_AllianceCounts.Add(0);
        }
    }

    void PlayerDiplomacyAI::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    uint32_t PlayerDiplomacyAI::GetCheckSum() const
    {
        // Sums the state that should agree between machines. The taunt times stay out on purpose,
        // because they are kept per machine and would make equal games look different.
        uint32_t sum = 0;
        for (const PlayerInfo& info : m_PlayerInfo)
        {
            sum += info.GetCheckSum();
        }
        for (const float time : {m_NextTimeToUpdateAlliances, m_NextTimeToUpdateQuestsAndTaunts,
                                 m_NextTimeToUpdateFosterTarget, m_NextTimeToUpdateDiplomaticPoints,
                                 m_LastUpdateDiplomaticPointsTime})
        {
            sum += CalculateCheckSum(time);
        }
        sum += uint32_t(m_FosterTargetIndex);
        sum += m_QuestManager.GetCheckSum();
        sum += m_AllyRequestManager.GetCheckSum();
        for (const int count : m_AllianceCounts)
        {
            sum += uint32_t(count);
        }
        return sum;
    }

    float PlayerDiplomacyAI::AllyDiplomacy::GetClampedRelationship(int playerIndex) const
    {
        // The component -1 asks for the clamped total, so the ally request manager sees a value
        // between 0 and the maximum relationship and never a single component.
        return m_Diplomacy.GetRelationshipModifier(playerIndex, -1);
    }

    void PlayerDiplomacyAI::AllyDiplomacy::SendTaunt(TauntType::Enum type) const { m_Diplomacy.SendTaunt(type, nullptr); }

    void PlayerDiplomacyAI::InitPlayerInfo(const EntityList& allPlayers)
    {
        // Records are indexed by player index, so their number must equal the number of players,
        // those beyond the normal slots included. Until this has run the list is empty,
        // CanActToward answers false for everybody and the actions have no effect.
        VerifyText(m_PlayerInfo.Size() == 0, u"playerInfo.Size() == 0");
        VerifyText(allPlayers.Size() >= NORMAL_PLAYER_COUNT, u"allPlayers.Size() >= MaxNormalPlayerCount");
        m_PlayerInfo.SetSize(allPlayers.Size());
    }

    const PlayerDiplomacyAI::PlayerInfo* PlayerDiplomacyAI::GetPlayerInfo(int playerIndex) const
    {
        // The null result doubles as the range check for callers, among them OnQuestRejected and
        // UpdatePactsWithPlayer, which pass indices on unchecked.
        return playerIndex >= 0 && playerIndex < m_PlayerInfo.Size() ? &m_PlayerInfo[playerIndex] : nullptr;
    }

    PlayerDiplomacyAI::PlayerInfo* PlayerDiplomacyAI::GetPlayerInfo(int playerIndex)
    {
        return playerIndex >= 0 && playerIndex < m_PlayerInfo.Size() ? &m_PlayerInfo[playerIndex] : nullptr;
    }

    // ----- Surroundings -----

    namespace
    {
        // The galaxy's diplomacy tuning; without constants, the record's defaults.
        const PlayerDiplomacyAIDef& DiplomacyTuningOf(const Galaxy* galaxy)
        {
            // Each link of the chain may be absent, for instance for an owner without a galaxy.
            // Callers get a reference in any case and need no null test.
            const GameplayConstants* constants =
                galaxy != nullptr ? galaxy->GetGameOptions().GetGameplayConstants() : nullptr;
            const PlayerDiplomacyAIDef* def = constants != nullptr ? constants->GetPlayerDiplomacyAIDef() : nullptr;
            if (def != nullptr)
            {
                return *def;
            }
            // One default record is shared by all callers. It has to be static because a reference
            // to it leaves the function.
            static const PlayerDiplomacyAIDef s_NoTuning;
            return s_NoTuning;
        }
    }

    const PlayerDiplomacyAIDef& PlayerDiplomacyAI::GetDef() const { return DiplomacyTuningOf(GetGalaxy()); }

    Galaxy* PlayerDiplomacyAI::GetGalaxy() const { return m_pOwner != nullptr ? GalaxyOf(m_pOwner) : nullptr; }

    PlayerSystem* PlayerDiplomacyAI::GetPlayerSystem() const
    {
        const Galaxy* galaxy = GetGalaxy();
        return galaxy != nullptr ? galaxy->GetPlayerSystem() : nullptr;
    }

    bool PlayerDiplomacyAI::IsSimulationRunning() const
    {
        const Galaxy* galaxy = GetGalaxy();
        // Pacts are judged only while this holds, so relationships can be set up or changed around
        // the running game without breaking alliances.
        return galaxy != nullptr && galaxy->GetGame().IsSimulationRunning();
    }

    // The answer is -1 without a player. Comparisons such as i == own then match no slot, and the
    // whole range is treated as other players.
    int PlayerDiplomacyAI::GetOwnIndex() const { return m_pPlayer != nullptr ? m_pPlayer->GetPlayerIndex() : -1; }

    IPlayer* PlayerDiplomacyAI::GetAnyPlayer(int playerIndex) const
    {
        const PlayerSystem* players = GetPlayerSystem();
        // The range covers all players and not just the normal ones, so loops that stop at
        // NORMAL_PLAYER_COUNT are the ones that leave out the additional slots.
        if (players == nullptr || playerIndex < 0 || playerIndex >= players->GetAllPlayersCount())
        {
            return nullptr;
        }
        return PlayerOf(players->GetAnyPlayer(playerIndex));
    }

    IPlayer* PlayerDiplomacyAI::GetOtherPlayer(int playerIndex) const
    {
        // Differs from GetAnyPlayer in demanding that the owner has a player too. A result that is
        // not null therefore also lets the caller use m_pPlayer without a further test. It does
        // not exclude the owner's own index.
        return m_pPlayer != nullptr ? GetAnyPlayer(playerIndex) : nullptr;
    }

    PlayerDiplomacyAI* PlayerDiplomacyAI::GetDiplomacyOf(int playerIndex) const
    {
        IPlayer* player = GetAnyPlayer(playerIndex);
        return player != nullptr ? &player->GetDiplomacyAI() : nullptr;
    }

    bool PlayerDiplomacyAI::CanActToward(int playerIndex) const
    {
        // This is the precondition of every action: the index fits m_PlayerInfo, it is not the
        // owner itself, and both player objects exist. ApplyDiplomaticActionRule and the helpers
        // it calls dereference these without testing again.
        return playerIndex >= 0 && playerIndex < m_PlayerInfo.Size() && playerIndex != GetOwnIndex() &&
               GetOtherPlayer(playerIndex) != nullptr;
    }

    bool PlayerDiplomacyAI::IsComputerControlled(int playerIndex) const
    {
        const IPlayer* player = GetAnyPlayer(playerIndex);
        return player != nullptr && player->IsPlayerAIControlActive();
    }

    bool PlayerDiplomacyAI::IsAllied(int playerIndex, AllianceType::Enum type) const
    {
        return m_pPlayer != nullptr && m_pPlayer->IsAllied(playerIndex, type, UISimulationContext::Simulation);
    }

    int PlayerDiplomacyAI::GetPlayersInGame() const
    {
        const PlayerSystem* players = GetPlayerSystem();
        return players != nullptr ? players->GetNumNormalPlayersInGame() : 0;
    }

    float PlayerDiplomacyAI::ClampFloat(float value, float low, float high)
    {
        return value < low ? low : value > high ? high : value;
    }

    void PlayerDiplomacyAI::ReevaluatePactsIfRunning(int playerIndex)
    {
        // Used after a relationship changed. Outside a running simulation the change is kept but
        // no alliance is dropped for it; the next Update in a running game makes up for that.
        if (IsSimulationRunning())
        {
            UpdatePactsWithPlayer(playerIndex);
        }
    }

    // ----- Relationships -----

    float PlayerDiplomacyAI::ReadComponent(int i, int component, bool withoutDiplomaticActions) const
    {
        // Race relations, adjacent territory, diplomatic actions and the research bonus are worked
        // out or adjusted at the moment of reading. A new technology or treaty therefore counts at
        // once, and the stored value is still there when its condition ends.
        const PlayerInfo* info = GetPlayerInfo(i);
        if (info == nullptr)
        {
            return 0.0f;
        }
        switch (component)
        {
        case RelationshipModifier::RaceRelations:
        {
            // Research removes three quarters of a penalty.
            const float value = info->relationshipMod[component];
            // The research belongs to the other player, the one being judged. A penalty of -4
            // becomes the larger of -4 and -1, so -1; a bonus of 2 is compared with 0.5 and stays
            // 2.
            const IPlayer* other = GetAnyPlayer(i);
            return other != nullptr && other->GetResearchBoolModifier(ResearchBoolModifierType::RemoveRacialRelationPenalty)
                       ? std::max(value, 0.25f * value)
                       : value;
        }
        case RelationshipModifier::AdjacentTerritory:
            // A peace treaty hides the effect of nearby borders without erasing it. The stored
            // value returns as soon as the treaty ends.
            return IsAllied(i, AllianceType::PeaceTreaty) ? 0.0f : info->relationshipMod[component];
        case RelationshipModifier::DiplomaticActions:
        {
            // This flag stops an endless recursion. GetLockedTeamFill sums the components to find
            // what is lacking, and that sum would come back here and ask for the fill again.
            if (withoutDiplomaticActions)
            {
                return 0.0f;
            }
            const Galaxy* galaxy = GetGalaxy();
            // Partners in locked teams get whatever lifts them to the full relationship, computed
            // afresh on each read, so other penalties cannot pull a fixed team apart.
            if (galaxy != nullptr && galaxy->AreTeamsLocked() && IsAllied(i, AllianceType::PeaceTreaty))
            {
                return GetLockedTeamFill(i, GetDef().maxRelationship);
            }
            return info->relationshipMod[component];
        }
        case RelationshipModifier::ResearchBonus:
        {
            // Nothing is stored for this component. What the other player researched to be liked
            // is added to what the owner researched to like others.
            const IPlayer* other = GetAnyPlayer(i);
            const float theirs =
                other != nullptr ? other->GetResearchFloatModifier(ResearchFloatModifierType::RelationshipBonus) : 0.0f;
            const float own = m_pPlayer != nullptr
                                  ? m_pPlayer->GetResearchFloatModifier(ResearchFloatModifierType::SelfRelationshipBonus)
                                  : 0.0f;
            return theirs + own;
        }
        default:
            return component >= 0 && component < DIPLOMACY_RELATIONSHIP_COMPONENT_COUNT ? info->relationshipMod[component]
                                                                                         : 0.0f;
        }
    }

    float PlayerDiplomacyAI::SumComponents(int i, bool capped, bool uncapped, bool withoutDiplomaticActions) const
    {
        float sum = 0.0f;
        for (int c = 0; c < DIPLOMACY_RELATIONSHIP_COMPONENT_COUNT; ++c)
        {
            // Each component belongs to exactly one of the two groups, and the matching flag
            // decides whether it counts. Passing both flags as true gives the plain sum of all
            // components.
            if (RelationshipModifier::IsCapped(c) ? capped : uncapped)
            {
                sum += ReadComponent(i, c, withoutDiplomaticActions);
            }
        }
        return sum;
    }

    float PlayerDiplomacyAI::GetRelationshipModifier(int i, int component) const
    {
        if (component == -1)
        {
            // The value -1 is not a component but the request for the total, held between 0 and
            // the maximum. Unlike GetRelationship, this does not let the uncapped group rise above
            // the maximum.
            return ClampFloat(GetRelationshipModifierTotal(i), 0.0f, GetDef().maxRelationship);
        }
        return ReadComponent(i, component, false);
    }

    float PlayerDiplomacyAI::GetRelationshipModifierTotal(int i) const { return SumComponents(i, true, true, false); }

    float PlayerDiplomacyAI::GetLockedTeamFill(int i, float target) const
    {
        // The computer and envoy bonuses are taken out of the sum, so they come on top of the fill
        // and do not shrink it. With a target of 10 and a rest of 4 the fill is 6; with a rest of
        // 12 it is 0, never negative.
        const float rest = SumComponents(i, true, true, true) - ReadComponent(i, RelationshipModifier::IsHuman, true) -
                           ReadComponent(i, RelationshipModifier::EnvoyBonus, true);
        return std::max(0.0f, target - rest);
    }

    float PlayerDiplomacyAI::GetRelationship(int i, bool allowNegative) const
    {
        const float maxRelationship = GetDef().maxRelationship;
        // The ordinary components are limited to the maximum first, then the uncapped ones are
        // added, and the whole ends at twice the maximum. With a maximum of 10, a capped sum of 14
        // and an uncapped sum of 5 give 15, while 14 and 15 give 20. A lower limit of 0 applies
        // only if negatives are not allowed.
        const float value = std::min(SumComponents(i, true, false, false), maxRelationship) +
                            SumComponents(i, false, true, false);
        if (!allowNegative && value < 0.0f)
        {
            return 0.0f;
        }
        return std::min(value, 2.0f * maxRelationship);
    }

    RelationshipLevel::Enum PlayerDiplomacyAI::GetRelationshipLevel(float value) const
    {
        // The one shared record: every machine gets the same level, with or without a local player.
        const PlayerDiplomacyAIDef& def = GetDef();
        int level = RelationshipLevel::Hateful;
        // The walk ends at the first threshold above the value, so the thresholds must ascend.
        // With thresholds 0, 3 and 6 at the start, a value of 4 gives level 1. A value below the
        // first threshold stays Hateful.
        for (int i = 0; i < RelationshipLevel::EnumSize && def.flavorTextLevel[i] <= value; ++i)
        {
            level = i;
        }
        return RelationshipLevel::Enum(level);
    }

    float PlayerDiplomacyAI::GetRelationshipTowardPlayer() const
    {
        const PlayerSystem* players = GetPlayerSystem();
        const int own = GetOwnIndex();
        // Adds up what the others think of the owner, read from their objects and with negative
        // values included. One hostile player can thus cancel a friendly one, and the total
        // decides whether UpdateDiplomaticPoints pays or charges.
        float sum = 0.0f;
        for (int i = 0; i < NORMAL_PLAYER_COUNT && players != nullptr; ++i)
        {
            const IPlayer* other = GetAnyPlayer(i);
            if (i == own || other == nullptr || !players->IsNormalPlayerSlotInGame(i) ||
                other->GetVictoryStatus() == IPlayer::VICTORY_LOST)
            {
                continue;
            }
            sum += other->GetDiplomacyAI().GetRelationship(own, true);
        }
        return sum;
    }

    // ----- Actions -----

    void PlayerDiplomacyAI::ApplyDiplomaticAction(int i, int type, float amount)
    {
        if (!CanActToward(i))
        {
            return;
        }
        // The change and its consequence are separate steps: the rule writes the component, then
        // the pacts are judged with the new sum. Callers that make several changes in a row use
        // the rule alone for the earlier ones, so that pacts do not break on a half-finished
        // state.
        ApplyDiplomaticActionRule(i, type, amount);
        // The first draw of relations happens while values are still being set up, so it must not
        // cost anyone an alliance.
        if (type != Action::InitRelations)
        {
            ReevaluatePactsIfRunning(i);
        }
    }

    void PlayerDiplomacyAI::ApplyDiplomaticActionRule(int i, int type, float amount)
    {
        // Tested again although ApplyDiplomaticAction has already done so, because Update,
        // ChangeEnvoyBonus and OnQuestCompleted call the rule directly.
        if (!CanActToward(i))
        {
            return;
        }
        const PlayerDiplomacyAIDef& def = GetDef();
        PlayerInfo& info = m_PlayerInfo[i];
        FixedArray<float, DIPLOMACY_RELATIONSHIP_COMPONENT_COUNT>& mod = info.relationshipMod;
        using M = RelationshipModifier;
        switch (type)
        {
        // Changes no component. Passed through ApplyDiplomaticAction it has the sole effect of the
        // pact check that follows.
        case Action::ReevaluatePacts:
            break;
        case Action::InitRelations:
            DrawRaceRelations(i);
            mod[M::Aggressiveness] = amount;
            break;
        case Action::QuestsChanged:
            // Replaces the component with the sum of the fading rewards and the lasting failures.
            // The two totals in the record are the source, so they must be brought up to date
            // before this action.
            mod[M::Missions] = info.questModTotal + info.failedQuestModTotal;
            break;
        case Action::MilitaryAction:
            mod[M::MilitaryActions] =
                ClampFloat(mod[M::MilitaryActions] + amount, def.militaryActionsMin, def.militaryActionsMax);
            break;
        case Action::MilitaryActionsDecay:
            // Only goodwill from military actions fades; a grudge stays until other actions
            // outweigh it. The amount is added, so it has to be negative for the value to sink,
            // and the fade stops at 0.
            if (mod[M::MilitaryActions] > 0.0f)
            {
                mod[M::MilitaryActions] = std::max(0.0f, mod[M::MilitaryActions] + amount);
            }
            break;
        case Action::SetMilitaryPresence:
            mod[M::MilitaryPresence] = ClampFloat(amount, def.militaryPresenceMin, def.militaryPresenceMax);
            break;
        case Action::SetTreatyRelations:
            // Overwrites the component with the lasting modifier plus the current treaty effect.
            // Anything that should survive the next treaty change therefore has to be put into
            // diplomaticModifierActionsMod.
            mod[M::DiplomaticActions] = info.diplomaticModifierActionsMod + amount;
            break;
        case Action::DiplomaticModifierChanged:
            info.diplomaticModifierActionsMod += amount;
            // Recomputes the treaty part, which brings the new modifier into the component by way
            // of SetTreatyRelations.
            UpdateTreatyRelations(i);
            break;
        case Action::SetEmpireDistance:
        {
            // Distance 1 is the first entry; no route (INT_MAX) and distances
            // beyond the table have none. Compared as a double: the float
            // would not convert back to an int.
            const double distance = double(amount);
            const int size = def.adjacentTerritoryModifiers.Size();
            // With three entries, distance 1 reads entry 0 and distance 3 reads entry 2, while
            // distances 0 and 4 give 0. The range test has to come before the cast that makes the
            // index.
            mod[M::AdjacentTerritory] = distance >= 1.0 && distance < double(size) + 1.0
                                            ? def.adjacentTerritoryModifiers[int(distance) - 1]
                                            : 0.0f;
            break;
        }
        case Action::AIControlTakenOver:
            KeepRelationshipOnTakeOver(i);
            break;
        case Action::ResourcesGiven:
        {
            const IPlayer* other = GetAnyPlayer(i);
            // The ceiling depends on research of the player who is being judged, the giver of the
            // resources. Update sends its periodic change through this same action, so the value
            // keeps to the same limits there.
            const float research = other->GetResearchFloatModifier(
                ResearchFloatModifierType::TemporaryRelationshipFromGiveResourceMaxAdjustment);
            mod[M::ResourceGiven] = ClampFloat(mod[M::ResourceGiven] + amount, 0.0f, def.resourceGivenMax + research);
            break;
        }
        case Action::EnvoyArrived:
            // Envoys add to this without a limit of their own; a negative amount takes the bonus
            // back.
            mod[M::EnvoyBonus] += amount;
            break;
        case Action::ClearMissionRejections:
            // Subtracting the minimum, which is negative, lifts the value by the full width of its
            // range. With a minimum of -5, a value of -3 becomes 2 and is clamped to 0, so the
            // result is 0 from wherever it started.
            mod[M::MissionRejections] =
                ClampFloat(mod[M::MissionRejections] - def.rejectMissionsMin, def.rejectMissionsMin, 0.0f);
            break;
        case Action::MissionRejectionsChanged:
            mod[M::MissionRejections] = ClampFloat(mod[M::MissionRejections] + amount, def.rejectMissionsMin, 0.0f);
            break;
        case Action::LockedTeamAllyBonus:
            // The fill goes into the lasting modifier and not into the component itself. It is
            // measured now, so penalties that come later are not covered by it.
            info.diplomaticModifierActionsMod += GetLockedTeamFill(i, def.maxRelationship);
            break;
        case Action::AIBonus:
            // Grows a little with each update in which both players are computer controlled, up to
            // the tuned maximum.
            mod[M::IsHuman] = std::min(mod[M::IsHuman] + amount, def.aiBonusMax);
            break;
        case Action::TradeTrip:
            // The size of the step comes from the tuning, so the amount that the caller passes is
            // ignored.
            mod[M::TradeBonus] = ClampFloat(mod[M::TradeBonus] + def.tradeBonusRatePerTrip, 0.0f, def.tradeBonusCap);
            break;
        case Action::TradeBonusChanged:
            mod[M::TradeBonus] = ClampFloat(mod[M::TradeBonus] + amount, 0.0f, def.tradeBonusCap);
            break;
        default:
            // An unknown action changes nothing, yet ApplyDiplomaticAction still judges the pacts
            // afterwards.
            VerifyText(false, u"false");
            break;
        }
    }

    void PlayerDiplomacyAI::DrawRaceRelations(int i)
    {
        const IPlayer* other = GetAnyPlayer(i);
        // The player definition is preferred and the entity's own definition is the fallback.
        // SendTaunt chooses the race in the same way.
        const IPlayerDef* otherRace =
            other->GetPlayerDef() != nullptr ? other->GetPlayerDef() : other->GetDefinition();
        float minimum = 0.0f;
        float maximum = 0.0f;
        if (otherRace != nullptr)
        {
            m_pPlayer->GetRaceRelationsModifier(otherRace->raceNameStringID.Get(), minimum, maximum);
        }
        // The draw comes from the deterministic stream, so each machine gets the same relation as
        // long as all of them initialise the players in the same order. Without a race both bounds
        // are 0. The result is one-sided: the other player draws its own view of the owner.
        m_PlayerInfo[i].relationshipMod[RelationshipModifier::RaceRelations] =
            g_Core.GetDeterministicRandomStream().RandomFloatStepped(minimum, maximum, GetDef().raceRelationsIncrement);
    }

    void PlayerDiplomacyAI::KeepRelationshipOnTakeOver(int i)
    {
        // The computer bonus is left out of both measurements, so that what is kept is the
        // relationship without it.
        const auto totalWithoutComputerBonus = [&] {
            return GetRelationshipModifierTotal(i) - ReadComponent(i, RelationshipModifier::IsHuman, false);
        };
        const bool active = m_pPlayer->IsPlayerAIControlActive();
        // Called after control has changed hands. Flipping the flag for a moment recreates the
        // earlier state so that the same sum can be taken for both states; the flag must be set
        // back before anything else reads it.
        m_pPlayer->SetPlayerAIControlActive(!active);
        float before = totalWithoutComputerBonus();
        m_pPlayer->SetPlayerAIControlActive(active);
        // What the relationship lost through the change of control, or 0 if it rose.
        const float gain = std::max(before - totalWithoutComputerBonus(), 0.0f);
        float& diplomaticActions = m_PlayerInfo[i].relationshipMod[RelationshipModifier::DiplomaticActions];
        for (int type = 0; type < AllianceType::EnumSize; ++type)
        {
            const float requirement = GetDef().relationshipRequirement[type];
            // Each alliance in force must still be supported afterwards. With a relationship of 3
            // and held alliances that require 5 and 8, first 2 and then 3 are added. Raising
            // before along the way prevents the second step from counting the first one twice.
            if (IsAllied(i, AllianceType::Enum(type)) && requirement > before)
            {
                diplomaticActions += requirement - before;
                before = requirement;
            }
        }
        if (!IsComputerControlled(i))
        {
            diplomaticActions += gain;
        }
    }

    int PlayerDiplomacyAI::GetMilitaryActionType(const Entity& entity)
    {
        // Fighters count as ships here, although GetMilitaryActionChange finds no supply slots for
        // them and values them at 0.
        if (entity.GetIFrigatePtr() != nullptr || entity.GetICapitalShipPtr() != nullptr ||
            entity.GetIFighterPtr() != nullptr)
        {
            return MilitaryActionType::KilledShip;
        }
        if (entity.GetIPlanetPtr() != nullptr)
        {
            return MilitaryActionType::KilledPlanet;
        }
        if (const IPlanetModule* module = entity.GetIPlanetModulePtr())
        {
            const IPlanetModuleDefinition* def = module->GetPlanetModuleDefinition();
            // Slot type 0 is treated as a civilian structure and 1 as a tactical one; any other
            // value, or a module without a definition, is reported and yields no action.
            const int slotType = def != nullptr ? int(def->planetUpgradeSlotType) : -1;
            if (slotType == 0 || slotType == 1)
            {
                return slotType == 0 ? MilitaryActionType::KilledCivilianStructure
                                     : MilitaryActionType::KilledTacticalStructure;
            }
            VerifyText(false, u"false");
            return -1;
        }
        if (entity.GetIStarBasePtr() != nullptr)
        {
            return MilitaryActionType::KilledStarbase;
        }
        // A destroyed mine is an expected case without an effect on relations, so it returns -1
        // silently. Any other kind of entity that gets this far is reported.
        if (entity.GetISpaceMinePtr() == nullptr)
        {
            VerifyText(false, u"false");
        }
        return -1;
    }

    float PlayerDiplomacyAI::GetMilitaryActionChange(int victimOwner, int type, const Entity& killed,
                                                     int killer) const
    {
        const int own = GetOwnIndex();
        // A player does not judge its own kills, and a type outside the table must not be used as
        // an index.
        if (killer == own || type < 0 || type >= MilitaryActionType::EnumSize)
        {
            return 0.0f;
        }
        // Seen from the owner, its own losses and those of its peace partners count alike. A
        // cease-fire alone does not make the victim a friend.
        const bool isFriend = victimOwner == own || IsAllied(victimOwner, AllianceType::PeaceTreaty);
        if (type != MilitaryActionType::KilledShip)
        {
            const PlayerDiplomacyAIDef::MilitaryActionTypeRelationshipChange& change =
                GetDef().militaryActionTypeRelationshipChanges[type];
            return isFriend ? change.allyKilled : change.enemyKilled;
        }
        const IFrigate* frigate = killed.GetIFrigatePtr();
        const ICapitalShip* capitalShip = killed.GetICapitalShipPtr();
        const float slots = frigate != nullptr && frigate->GetFrigateDef() != nullptr ? frigate->GetFrigateDef()->slotCount
                            : capitalShip != nullptr && capitalShip->GetCapitalShipDef() != nullptr
                                ? capitalShip->GetCapitalShipDef()->slotCount
                                : 0.0f;
        // The size of the ship decides: one that takes 5 supply slots changes the relationship by
        // 0.05 and one of 50 slots by 0.5. The change is a loss if the victim was a friend and a
        // gain if it was an enemy.
        const float change = slots / 100.0f;
        return isFriend ? -change : change;
    }

    void PlayerDiplomacyAI::OnEntityDestroyed(const Entity& killed, int killerIndex)
    {
        const int type = GetMilitaryActionType(killed);
        if (type < 0 || !CanActToward(killerIndex))
        {
            return;
        }
        // The owner of this object is the observer. Its view of the killer changes depending on
        // whose entity was destroyed, so one kill can please one player and anger another.
        const float change =
            GetMilitaryActionChange(IPlayerOwned::GetEntityPlayerOwnerIndex(&killed), type, killed, killerIndex);
        ApplyDiplomaticAction(killerIndex, Action::MilitaryAction, change);
    }

    void PlayerDiplomacyAI::OnResourcesGiven(int resource, int giverIndex, float amount)
    {
        const IPlayer* giver = GetAnyPlayer(giverIndex);
        if (giver == nullptr)
        {
            return;
        }
        const PlayerDiplomacyAIDef& def = GetDef();
        float ratio = 0.0f;
        ResearchFloatModifierType::Enum research = ResearchFloatModifierType::Invalid;
        switch (resource)
        {
        case Resource::Credits:
            ratio = def.creditsGivenRelationshipRatio;
            research = ResearchFloatModifierType::TemporaryRelationshipFromGiveCreditsValueAdjustment;
            break;
        case Resource::Metal:
            ratio = def.metalGivenRelationshipRatio;
            research = ResearchFloatModifierType::TemporaryRelationshipFromGiveMetalValueAdjustment;
            break;
        case Resource::Crystal:
            ratio = def.crystalGivenRelationshipRatio;
            research = ResearchFloatModifierType::TemporaryRelationshipFromGiveCrystalValueAdjustment;
            break;
        default:
            break;
        }
        // The research of the giver raises the worth of the gift. With a ratio of 0.001 and a
        // research bonus of 0.5, a gift of 1000 counts 1000 * 0.001 * 1.5 = 1.5. A resource other
        // than the three listed is worth 0, and the cap is applied later by the action.
        const float value =
            research == ResearchFloatModifierType::Invalid
                ? 0.0f
                : amount * ratio * (1.0f + giver->GetResearchFloatModifier(research));
        ApplyDiplomaticAction(giverIndex, Action::ResourcesGiven, value);
    }

    void PlayerDiplomacyAI::OnQuestRejected(int r, float rejectionAmount)
    {
        PlayerInfo* info = GetPlayerInfo(r);
        if (info == nullptr)
        {
            return;
        }
        // Each refusal adds two to the count, 0, 2, 4 and so on, up to the maximum that Read also
        // checks. The offer delay is reset to the same number.
        info->missionRejectCount = std::min(info->missionRejectCount + 2u, PlayerInfo::MAX_MISSION_REJECT_COUNT);
        info->missionOfferDelayCount = info->missionRejectCount;
        ApplyDiplomaticAction(r, Action::MissionRejectionsChanged, rejectionAmount);
    }

    void PlayerDiplomacyAI::OnQuestFailed(int r, float failureAmount)
    {
        PlayerInfo* info = GetPlayerInfo(r);
        if (info == nullptr)
        {
            return;
        }
        // Accepting a quest and failing it ends the series of refusals just as a success does, but
        // the failure amount is lasting and does not fade with time.
        info->missionRejectCount = 0;
        info->failedQuestModTotal += failureAmount;
        ApplyDiplomaticAction(r, Action::QuestsChanged, 0.0f);
    }

    void PlayerDiplomacyAI::OnQuestCompleted(int r, float successAmount, float decayRate)
    {
        PlayerInfo* info = GetPlayerInfo(r);
        if (info == nullptr)
        {
            return;
        }
        // A success first pays off the lasting penalty of earlier failures.
        const float s = info->failedQuestModTotal + successAmount;
        // With an old penalty of -3, a success worth 5 clears the penalty and leaves a fading
        // bonus of 2. A success worth only 2 reduces the penalty to -1 and leaves no bonus.
        PlayerInfo::QuestMod mod;
        mod.decayRate = decayRate;
        if (s > 0.0f)
        {
            info->failedQuestModTotal = 0.0f;
            mod.modifierAmount = s;
        }
        else
        {
            info->failedQuestModTotal = s;
        }
        info->missionRejectCount = 0;
        info->questMod.PushBack(mod);
        // Brings questModTotal up to date before QuestsChanged copies it, and removes the entry
        // just added if the penalty used up the whole reward.
        info->FadeQuestMods(0.0f);
        // The rule alone is used here so that the pacts are judged once, after the rejections have
        // been cleared as well.
        ApplyDiplomaticActionRule(r, Action::QuestsChanged, 0.0f);
        ApplyDiplomaticAction(r, Action::ClearMissionRejections, 0.0f);
    }

    void PlayerDiplomacyAI::UpdateTreatyRelations(int j)
    {
        const PlayerDiplomacyAI* theirs = GetDiplomacyOf(j);
        if (theirs == nullptr || !CanActToward(j))
        {
            return;
        }
        const PlayerDiplomacyAIDef& def = GetDef();
        const int own = GetOwnIndex();
        unsigned int allyCount = 0;
        unsigned int enemyCount = 0;
        float treatySum = 0.0f;
        for (int k = 0; k < NORMAL_PLAYER_COUNT; ++k)
        {
            // Looks at the partners of player j and not at those of the owner: this is j's record
            // about k, with the number of pacts and the best treaty between those two. A pact with
            // a friend of the owner and one with an enemy are read from different tables.
            const PlayerInfo* about = theirs->GetPlayerInfo(k);
            if (k == j || k == own || about == nullptr)
            {
                continue;
            }
            // A third player without a peace treaty with the owner counts as an enemy here, even
            // if both merely keep a cease-fire.
            const bool isAlly = IsAllied(k, AllianceType::PeaceTreaty);
            (isAlly ? allyCount : enemyCount) += about->pactCount;
            if (IsDiplomacyTreaty(about->highestAlliance))
            {
                treatySum += (isAlly ? def.allyTreatyRelationshipChanges : def.enemyTreatyRelationshipChanges)
                                 .values[about->highestAlliance];
            }
        }
        // An empty table reads 0.
        const auto byCount = [](const DynamicArray<float>& table, unsigned int count) {
            // Counts past the end use the last entry: in the table 0, -1, -2 a count of 5 gives
            // -2.
            return table.Size() == 0 ? 0.0f : table[int(std::min(count, unsigned(table.Size() - 1)))];
        };
        // The action sets the component rather than adding to it, so this method can be repeated
        // any number of times with the same result.
        ApplyDiplomaticAction(j, Action::SetTreatyRelations,
                              byCount(def.enemyPactCountRelationshipChanges, enemyCount) + treatySum +
                                  byCount(def.allyPactCountRelationshipChanges, allyCount));
    }

    void PlayerDiplomacyAI::UpdateEmpireDistances()
    {
        const int own = GetOwnIndex();
        const PlayerSystem* players = GetPlayerSystem();
        for (int p = 0; p < NORMAL_PLAYER_COUNT && players != nullptr; ++p)
        {
            IPlayer* other = GetAnyPlayer(p);
            if (p == own || other == nullptr || !players->IsNormalPlayerSlotInGame(p))
            {
                continue;
            }
            const int distance = other->GetRouteStepsToPlayer(own);
            PlayerDiplomacyAI& theirs = other->GetDiplomacyAI();
            // The result is written into the other player's view of the owner, the side that feels
            // the neighbour. The float serves the table lookup; the whole number is stored
            // separately below, because the largest int does not survive the trip through a float.
            theirs.ApplyDiplomaticAction(own, Action::SetEmpireDistance, float(distance));
            if (PlayerInfo* info = theirs.GetPlayerInfo(own))
            {
                // Without a route this holds the largest int, which is above the limit of 3 in
                // WantsAllianceChange and so rules out a cease-fire offer.
                info->empireDistance = unsigned(distance);
            }
        }
    }

    void PlayerDiplomacyAI::ChangeEnvoyBonus(int playerIndex, float amount)
    {
        // Uses the rule without the pact check; the next Update judges the pacts with the new
        // bonus.
        ApplyDiplomaticActionRule(playerIndex, Action::EnvoyArrived, amount);
    }

    // ----- Update -----

    void PlayerDiplomacyAI::Update()
    {
        Galaxy* galaxy = GetGalaxy();
        if (galaxy == nullptr || m_pPlayer == nullptr)
        {
            return;
        }
        const float now = DiplomacyNow();
        // The actual time since the previous call, so the rates below hold whatever the interval
        // between updates. The stamp has to be renewed right away or the same span would count
        // twice.
        const float dt = now - m_LastUpdateTime;
        m_LastUpdateTime = now;
        UpdateFosterMissions();
        const PlayerDiplomacyAIDef& def = GetDef();
        const int own = GetOwnIndex();
        const bool running = IsSimulationRunning();
        for (int i = 0; i < NORMAL_PLAYER_COUNT; ++i)
        {
            if (i == own)
            {
                continue;
            }
            if (CanActToward(i))
            {
                // The change over time uses the same action as a gift, with a rate in place of a
                // gift's value, and is thereby held to the same limits.
                ApplyDiplomaticActionRule(i, Action::ResourcesGiven, def.resourceGivenChangeRate * dt);
                if (running)
                {
                    UpdatePactsWithPlayer(i);
                }
            }
            // The trade bonus is reduced only while no trade alliance exists; with one it is kept
            // and can grow with each trip.
            if (!IsAllied(i, AllianceType::Trade) && CanActToward(i))
            {
                ApplyDiplomaticActionRule(i, Action::TradeBonusChanged, def.tradeBonusDecayRate * dt);
                if (running)
                {
                    UpdatePactsWithPlayer(i);
                }
            }
            if (PlayerInfo* info = GetPlayerInfo(i))
            {
                // Must come before QuestsChanged, which copies the total computed here into the
                // relationship.
                info->FadeQuestMods(dt);
            }
            ApplyDiplomaticAction(i, Action::QuestsChanged, 0.0f);
            ApplyDiplomaticAction(i, Action::MilitaryActionsDecay, def.militaryActionsDecayRate * dt);
            // The bonus goes into the other player's record about the owner, at a speed set by the
            // owner's difficulty. At the lowest difficulty the factor is 0 and the bonus does not
            // grow.
            PlayerDiplomacyAI* theirs = GetDiplomacyOf(i);
            if (theirs != nullptr && m_pPlayer->IsPlayerAIControlActive() && IsComputerControlled(i))
            {
                const int difficulty = m_pPlayer->GetComputerPlayerDifficulty();
                const float factor = difficulty >= 0 && difficulty < PlayerAIDifficulty::EnumSize
                                         ? DIPLOMACY_AI_BONUS_FACTORS[difficulty]
                                         : 0.0f;
                theirs->ApplyDiplomaticAction(own, Action::AIBonus, dt * def.aiBonusRate * factor);
            }
        }
        // All random draws of the steps below come from this one stream. Adding, removing or
        // reordering a draw shifts each later one, so it must happen alike on all machines.
        RandomStream& stream = g_Core.GetDeterministicRandomStream();
        // Alliance step.
        if (m_NextTimeToUpdateAlliances < now || galaxy->GetDebugSwitches().AlwaysAcceptAlliances())
        {
            // A random wait of 5 to 15 seconds, counted from now, keeps the players from all
            // deciding at the same moment. The debug switch skips the wait and runs the step on
            // each update.
            m_NextTimeToUpdateAlliances = now + stream.RandomFloat(5.0f, 15.0f);
            UpdateAlliances();
            // Decided after the alliances, because a friend gained or lost in this step enters the
            // comparison of the fleets.
            if (ShouldResign())
            {
                const GalaxySetup& setup = galaxy->GetGalaxySetup();
                setup.SetPlayerDefeated(*galaxy, own, 1);
                setup.CheckDiplomaticVictory(*galaxy);
                setup.CheckAlliedVictory(*galaxy);
            }
        }
        // Quest step.
        if (m_NextTimeToUpdateQuestsAndTaunts < now)
        {
            m_NextTimeToUpdateQuestsAndTaunts = now + stream.RandomFloat(10.0f, 90.0f);
            m_QuestManager.UpdateAIQuests();
        }
        if (m_NextTimeToUpdateFosterTarget < now)
        {
            ChooseFosterTarget();
            m_NextTimeToUpdateFosterTarget += DIPLOMACY_FOSTER_PERIOD;
        }
        // Steps that add to their due time catch up one period per update after a pause.
        if (m_NextTimeToUpdateMilitaryPresence < now)
        {
            UpdateMilitaryPresence();
            m_NextTimeToUpdateMilitaryPresence += DIPLOMACY_MILITARY_PRESENCE_PERIOD;
        }
        // Pirate step: 39 chances in 100 to try.
        if (m_NextTimeToOfferPirateQuest < now)
        {
            if (stream.RandomInt(0, 99) > 60)
            {
                m_QuestManager.UpdateAIPirateQuest();
            }
            m_NextTimeToOfferPirateQuest += stream.RandomFloat(300.0f, 600.0f);
        }
    }

    // ----- Foster target and envoys -----

    bool PlayerDiplomacyAI::IsFosteredByAlly(int playerIndex) const
    {
        for (int i = 0; i < NORMAL_PLAYER_COUNT; ++i)
        {
            const PlayerDiplomacyAI* theirs = i != GetOwnIndex() ? GetDiplomacyOf(i) : nullptr;
            // Spreads the envoys: if a partner already courts this player, the owner looks for
            // somebody else. Both peace and cease-fire partners are asked.
            if (theirs != nullptr && (IsAllied(i, AllianceType::PeaceTreaty) || IsAllied(i, AllianceType::CeaseFire)) &&
                theirs->GetFosterTargetIndex() == playerIndex)
            {
                return true;
            }
        }
        return false;
    }

    void PlayerDiplomacyAI::ChooseFosterTarget()
    {
        const int own = GetOwnIndex();
        FixedVector<int, NORMAL_PLAYER_COUNT> peace;
        FixedVector<int, NORMAL_PLAYER_COUNT> ceaseFire;
        for (int i = 0; i < NORMAL_PLAYER_COUNT; ++i)
        {
            if (i == own)
            {
                continue;
            }
            if (IsAllied(i, AllianceType::PeaceTreaty))
            {
                peace.Add(i);
            }
            else if (IsAllied(i, AllianceType::CeaseFire))
            {
                ceaseFire.Add(i);
            }
        }
        // The friend that likes the owner most; one that dislikes it never.
        const FixedVector<int, NORMAL_PLAYER_COUNT>& friends = peace.IsEmpty() ? ceaseFire : peace;
        // Starting at 0 shuts out players with a negative opinion but lets in one at exactly 0
        // through the equality test. With opinions of -2, 0, 3 and 3, the 0 enters first, the
        // first 3 replaces it and the second 3 joins as a tie.
        float best = 0.0f;
        FixedVector<int, NORMAL_PLAYER_COUNT> candidates;
        for (const int p : friends)
        {
            const PlayerDiplomacyAI* theirs = GetDiplomacyOf(p);
            if (theirs == nullptr || IsFosteredByAlly(p))
            {
                continue;
            }
            const float liking = theirs->GetRelationship(own, true);
            if (liking == best)
            {
                candidates.Add(p);
            }
            else if (liking > best)
            {
                candidates.Clear();
                candidates.Add(p);
                best = liking;
            }
        }
        // With no suitable friend the earlier target and its missions stay as they are.
        if (candidates.IsEmpty())
        {
            return;
        }
        // Ties are broken the same way on every machine; the whole list is shuffled, one draw per candidate.
        const int chosen = candidates.GetShuffled(g_Core.GetDeterministicRandomStream())[0];
        // Missions are cancelled only when the target really changes; repeating the same choice
        // must not call back envoys that are on their way.
        if (chosen != m_FosterTargetIndex)
        {
            m_FosterTargetIndex = chosen;
            CancelFosterMissions();
        }
    }

    void PlayerDiplomacyAI::CancelFosterMissions()
    {
        if (m_pPlayer == nullptr)
        {
            return;
        }
        // The missions are gathered into a list of their own first, so that finishing them does
        // not disturb the collection being walked.
        EntityList fosters;
        m_pPlayer->GetMissionManagement().CollectMissions(fosters, MissionType::FosterRelationships);
        for (Entity* mission : fosters)
        {
            if (IMission* part = mission->GetIMissionPtr())
            {
                part->Finish();
            }
        }
    }

    void PlayerDiplomacyAI::UpdateFosterMissions()
    {
        // Envoys need a chosen target, the finished research, and an empire that has passed the
        // expansion gate of planets and minutes. As long as one of these is lacking, nothing is
        // started.
        if (m_pPlayer == nullptr || m_FosterTargetIndex == -1 ||
            !m_pPlayer->GetBuildAI().GetResearchAI().IsEnvoyResearchComplete() ||
            !m_pPlayer->HasReachedExpansionGate(DIPLOMACY_ENVOY_GATE_PLANETS, DIPLOMACY_ENVOY_GATE_MINUTES))
        {
            return;
        }
        MissionManagement& missions = m_pPlayer->GetMissionManagement();
        EntityList fosters;
        missions.CollectMissions(fosters, MissionType::FosterRelationships);
        const IPlayer* target = GetAnyPlayer(m_FosterTargetIndex);
        if (fosters.Size() >= DIPLOMACY_MAX_FOSTER_MISSIONS || target == nullptr)
        {
            return;
        }
        // Compares entity IDs to see whether a running mission already aims at the planet, so that
        // each planet gets one envoy before others are considered.
        const auto isCourted = [&fosters](const Entity* planet) {
            return std::any_of(fosters.begin(), fosters.end(), [planet](const Entity* mission) {
                const IMission* part = mission->GetIMissionPtr();
                const Entity* aim = part != nullptr ? part->GetTarget() : nullptr;
                return aim != nullptr && aim->GetEntityID() == planet->GetEntityID();
            });
        };
        for (Entity* planet : target->GetOwnedPlanets())
        {
            const IPlanet* part = planet->GetIPlanetPtr();
            if (part == nullptr || isCourted(planet) ||
                part->CanColonize(GetOwnIndex(), false) == CanColonizeStatus::NotColonizable)
            {
                continue;
            }
            missions.StartFosterRelationshipsMission(planet);
            // Leaves after the first suitable planet. The next update collects the missions again
            // and so sees the one just started.
            return;
        }
    }

    // ----- Diplomatic points -----

    void PlayerDiplomacyAI::UpdateDiplomaticPoints()
    {
        const float now = DiplomacyNow();
        const PlayerSystem* players = GetPlayerSystem();
        // This step keeps its own clock apart from Update. Players who are no longer in the game
        // neither gain nor lose points.
        if (!(m_NextTimeToUpdateDiplomaticPoints < now) || m_pPlayer == nullptr || players == nullptr ||
            !GalaxySetup::IsPlayerStillPlaying(*m_pPlayer))
        {
            return;
        }
        // With no normal player left in the game there is nobody to share
        // the points among: the step waits rather than divide by nothing.
        const int inGame = GetPlayersInGame();
        if (inGame <= 0)
        {
            return;
        }
        const PlayerDiplomacyAIDef& def = GetDef();
        // The points are paid for the time since the last payment and not for a fixed period, so a
        // delayed step loses nothing.
        const float dt = now - m_LastUpdateDiplomaticPointsTime;
        const float toward = GetRelationshipTowardPlayer();
        // A negative total always costs points, whichever sign the tuning
        // gives the negative rate: its size times the size of the total.
        float perPoint =
            toward > 0.0f ? def.positiveDiplomaticPointsPerPoint : -std::fabs(def.negativeDiplomaticPointsPerPoint);
        const Galaxy* galaxy = GetGalaxy();
        const GameplayConstants* constants = galaxy != nullptr ? galaxy->GetGameOptions().GetGameplayConstants() : nullptr;
        perPoint *= constants != nullptr ? constants->GetDiplomaticPointsRateSpeedScalar(*galaxy) : 1.0f;
        // Fewer players left, faster points: a whole-number share.
        perPoint *= float(players->GetPlayerCount() / inGame);
        if (m_pPlayer->IsPlayerAIControlActive())
        {
            const int difficulty = m_pPlayer->GetComputerPlayerDifficulty();
            perPoint *= difficulty >= 0 && difficulty < PlayerAIDifficulty::EnumSize
                            ? DIPLOMACY_POINTS_FACTORS[difficulty]
                            : (VerifyText(false, u"false"), 1.0f);
        }
        // The sign comes from perPoint and the size from the total. A total of -4 at 0.1 points
        // each gives a rate of -0.4 per second, before the scalars for speed and difficulty. The
        // stock cannot fall below 0.
        m_DiplomaticRate = perPoint * std::fabs(toward);
        const float before = m_DiplomaticPoints;
        m_DiplomaticPoints = std::max(0.0f, m_DiplomaticPoints + m_DiplomaticRate * dt);
        m_LastUpdateDiplomaticPointsTime = now;
        m_NextTimeToUpdateDiplomaticPoints += DIPLOMACY_POINTS_PERIOD;
        // This machine's display only: the notice changes no synchronised state.
        const float nearVictory = 0.75f * float(players->GetPlayerCount()) * def.diplomaticVictoryMultiplier;
        if (galaxy != nullptr && nearVictory > 0.0f && before < nearVictory && m_DiplomaticPoints >= nearVictory)
        {
            galaxy->GetHudNotices().OnDiplomaticVictoryNear(GetOwnIndex());
        }
    }

    void PlayerDiplomacyAI::UpdateMilitaryPresence()
    {
        const PlayerDiplomacyAIDef& def = GetDef();
        // A player's fleet value per slot it may queue; none for a player
        // that may queue none. A negative strength counts as 1.
        const auto strength = [](const IPlayer& player) {
            const float maxSlots = player.GetShipSlotRecord().maxQueuedSupplySlots;
            const float value = maxSlots != 0.0f ? DiplomacyFleetValue(player) / maxSlots : 0.0f;
            return value < 0.0f ? 1.0f : value;
        };
        const float own = strength(*m_pPlayer);
        for (int i = 0; i < NORMAL_PLAYER_COUNT; ++i)
        {
            const IPlayer* other = GetAnyPlayer(i);
            if (i == GetOwnIndex() || other == nullptr)
            {
                continue;
            }
            const float theirs = strength(*other);
            // Compares the relative use of the fleets, not their size. A ratio of 0.6 against 0.4
            // gives 0.5, equal ratios give 0 and 0.2 against 0.4 gives -0.5. Against a player
            // without a fleet the result is the maximum, or 0 if the owner has none either. The
            // action clamps the value to the tuned range.
            const float r = theirs != 0.0f ? own / theirs - 1.0f : own == 0.0f ? 0.0f : def.militaryPresenceMax;
            ApplyDiplomaticAction(i, Action::SetMilitaryPresence, r);
        }
    }

    // ----- Pacts -----

    int PlayerDiplomacyAI::GetAllianceCount(int type) const
    {
        return type >= 0 && type < m_AllianceCounts.Size() ? m_AllianceCounts[type] : 0;
    }

    void PlayerDiplomacyAI::UpdateAlliances()
    {
        if (m_pPlayer == nullptr)
        {
            return;
        }
        for (int i = 0; i < NORMAL_PLAYER_COUNT; ++i)
        {
            for (int t = 0; t < AllianceType::EnumSize; ++t)
            {
                const AllianceType::Enum type = AllianceType::Enum(t);
                const CanChangeAllianceStatus::Enum status =
                    m_pPlayer->GetCanChangeAllianceStatus(i, type, false, UISimulationContext::Simulation);
                // MustGoToWar is let through as well: the change is possible, but breaking this
                // alliance means war, which BreakAllianceIfUnwanted takes care of.
                if (status == CanChangeAllianceStatus::CanChange || status == CanChangeAllianceStatus::MustGoToWar)
                {
                    // At most one of these usually has work to do: the answer needs an open offer
                    // without an alliance, the break needs an alliance in force.
                    AnswerAllianceOffer(type, i);
                    BreakAllianceIfUnwanted(i, type);
                }
            }
        }
    }

    void PlayerDiplomacyAI::AnswerAllianceOffer(AllianceType::Enum type, int i)
    {
        IPlayer* other = GetOtherPlayer(i);
        const int own = GetOwnIndex();
        // An offer is simply the other player's raised flag while no alliance exists yet. There is
        // no separate list of offers.
        if (other == nullptr || i == own || i >= NORMAL_PLAYER_COUNT || !other->HasAllianceFlag(own, type) ||
            IsAllied(i, type))
        {
            return;
        }
        const Galaxy* galaxy = GetGalaxy();
        const bool alwaysAccept = galaxy != nullptr && galaxy->GetDebugSwitches().AlwaysAcceptAlliances();
        if (alwaysAccept || WantsAllianceChange(i, AcceptOffer, type))
        {
            // Raising the owner's flag as well completes the pair and accepts the offer.
            m_pPlayer->ChangeAlliance(i, type, true);
            SendAllianceTaunt(TauntAccept, type, i);
        }
        else
        {
            SendAllianceTaunt(TauntReject, type, i);
            // Refusing lowers the flag of the other player, which takes the offer off the table.
            // If it stayed up, the same offer would be answered again at the next alliance step.
            other->ChangeAlliance(own, type, false);
        }
    }

    void PlayerDiplomacyAI::BreakAllianceIfUnwanted(int i, AllianceType::Enum type)
    {
        if (GetOtherPlayer(i) == nullptr || !IsAllied(i, type) || !ShouldBreakAlliance(i, type))
        {
            return;
        }
        if (type == AllianceType::CeaseFire || type == AllianceType::PeaceTreaty)
        {
            // Breaking either is going to war: every flag between the two goes.
            m_pPlayer->BreakAllAlliancesWith(i);
        }
        else
        {
            m_pPlayer->ChangeAlliance(i, type, false);
        }
        SendAllianceTaunt(TauntBreak, type, i);
    }

    bool PlayerDiplomacyAI::ShouldBreakAlliance(int i, AllianceType::Enum type) const
    {
        const Galaxy* galaxy = GetGalaxy();
        if (galaxy != nullptr && galaxy->GetDebugSwitches().AlwaysAcceptAlliances())
        {
            return false;
        }
        if (IsComputerControlled(i))
        {
            // Computer players hold a cease-fire until hardly an opponent is left. With 4 in the
            // game, 2 friends leave a difference of 2 and the peace holds; 3 friends leave 1 and
            // it is broken. The other alliances last as long as the cease-fire below them.
            return type == AllianceType::CeaseFire ? GetPlayersInGame() - CountFriendlyPlayers() < 2
                                                   : !IsAllied(i, AllianceType::CeaseFire);
        }
        // Toward a human the relationship decides, and with two players left every alliance has to
        // end so that the game can be fought out.
        return GetRelationship(i, true) < GetDef().breakRelationshipThreshold[type] || GetPlayersInGame() <= 2;
    }

    bool PlayerDiplomacyAI::WantsAllianceChange(int i, int kind, AllianceType::Enum type) const
    {
        if (type < 0 || type >= AllianceType::EnumSize)
        {
            return false;
        }
        const int playersInGame = GetPlayersInGame();
        // A human partner is judged by the relationship alone, against a threshold that differs
        // between making and breaking. Between computer players the balance of power counts, which
        // is handled below.
        if (!IsComputerControlled(i))
        {
            const float r = GetRelationship(i, true);
            const float q = GetRequiredRelationship(kind, type);
            switch (kind)
            {
            case AcceptOffer:
            case MakeOffer:
                return r >= q && playersInGame > 2;
            case Break:
                return r < q || playersInGame <= 2;
            default:
                return VerifyText(false, u"false");
            }
        }
        const bool isOfferOrAccept = kind == AcceptOffer || kind == MakeOffer;
        if (type == AllianceType::CeaseFire)
        {
            if (kind == Break)
            {
                return playersInGame - CountFriendlyPlayers() < 2;
            }
            // A cease-fire is worthwhile only if enough opponents remain after it: more than two
            // players, the owner included, must be outside the circle of friends.
            if (!isOfferOrAccept || playersInGame - CountFriendlyPlayers() <= 2)
            {
                return false;
            }
            // Only against a stronger bloc, harder players sooner.
            float strongest = 0.0f;
            for (int p = 0; p < NORMAL_PLAYER_COUNT; ++p)
            {
                if (const IPlayer* player = GetAnyPlayer(p))
                {
                    // The owner is part of this search, so the strongest value is at least its
                    // own. At the hardest factor of 1.0 some other player must therefore be
                    // strictly stronger.
                    strongest = std::max(strongest, PlayerEconomyRates::GetCombinedIncomeValue(*player));
                }
            }
            const int difficulty = m_pPlayer->GetComputerPlayerDifficulty();
            const float factor = difficulty >= 0 && difficulty < PlayerAIDifficulty::EnumSize
                                     ? DIPLOMACY_CEASE_FIRE_FACTORS[difficulty]
                                     : (VerifyText(false, u"false"), 1.0f);
            const float ownStrength = PlayerEconomyRates::GetCombinedIncomeValue(*m_pPlayer);
            // Both tests are written in negated form so that a quotient that is not a number, such
            // as 0 divided by 0, counts as a refusal. With a strongest income of 120 against 100
            // the quotient is 1.2, which satisfies the three hardest difficulties but not the
            // three easiest.
            if (!(factor < strongest / ownStrength) || !(GetRelationship(i, true) > 0.0f))
            {
                return false;
            }
            const PlayerInfo* info = GetPlayerInfo(i);
            // Offers go only to players up to 3 steps away, because peace matters most with
            // neighbours. Accepting an offer is not bound to the distance.
            return kind != MakeOffer || info == nullptr || info->empireDistance <= 3;
        }
        if (isOfferOrAccept)
        {
            // Among computer players the cease-fire comes first and carries all further alliances.
            // A peace treaty is neither offered nor accepted between them.
            return type != AllianceType::PeaceTreaty && IsAllied(i, AllianceType::CeaseFire);
        }
        return kind == Break && !IsAllied(i, AllianceType::CeaseFire);
    }

    float PlayerDiplomacyAI::GetRequiredRelationship(int kind, AllianceType::Enum type) const
    {
        const PlayerDiplomacyAIDef& def = GetDef();
        if (type < 0 || type >= AllianceType::EnumSize)
        {
            return -1.0f;
        }
        if (kind == AcceptOffer || kind == MakeOffer)
        {
            // Making and accepting share one requirement, while breaking has a threshold of its
            // own. Set lower, that threshold leaves a margin in which an existing alliance
            // survives but a new one is not made.
            return def.relationshipRequirement[type];
        }
        if (kind == Break)
        {
            return def.breakRelationshipThreshold[type];
        }
        VerifyText(false, u"false");
        return -1.0f;
    }

    int PlayerDiplomacyAI::CountFriendlyPlayers() const
    {
        int count = 0;
        for (int i = 0; i < NORMAL_PLAYER_COUNT && m_pPlayer != nullptr; ++i)
        {
            const IPlayer* other = GetAnyPlayer(i);
            // The owner itself and players who have lost are left out, so the number can be
            // subtracted from the players in the game.
            if (i != GetOwnIndex() && other != nullptr && other->GetVictoryStatus() != IPlayer::VICTORY_LOST &&
                m_pPlayer->IsFriendlyPlayer(i))
            {
                ++count;
            }
        }
        return count;
    }

    void PlayerDiplomacyAI::UpdateAllianceOffers()
    {
        const Galaxy* galaxy = GetGalaxy();
        if (galaxy == nullptr || m_pPlayer == nullptr || galaxy->GetDebugSwitches().IsAIDisabled() ||
            !m_pPlayer->IsPlayerAIControlActive())
        {
            return;
        }
        const AllPlayerSensorInfo& sensed = m_pPlayer->GetSensorInfo();
        for (int p = 0; p < sensed.Size() && p < NORMAL_PLAYER_COUNT; ++p)
        {
            const IPlayer* other = GetOtherPlayer(p);
            // Offers go only to normal players the owner has already discovered and who have not
            // lost.
            if (!sensed.Get(p).isDiscovered || other == nullptr || p == GetOwnIndex() ||
                other->GetVictoryStatus() == IPlayer::VICTORY_LOST)
            {
                continue;
            }
            for (int t = 0; t < AllianceType::EnumSize; ++t)
            {
                const AllianceType::Enum type = AllianceType::Enum(t);
                const CanChangeAllianceStatus::Enum status =
                    m_pPlayer->GetCanChangeAllianceStatus(p, type, true, UISimulationContext::Simulation);
                if (status == CanChangeAllianceStatus::CanChange || status == CanChangeAllianceStatus::MustGoToWar)
                {
                    MakeAllianceOffer(p, type);
                }
            }
        }
    }

    void PlayerDiplomacyAI::MakeAllianceOffer(int p, AllianceType::Enum type)
    {
        IPlayer* other = GetOtherPlayer(p);
        // A raised flag on either side rules out a new offer: the owner's means an offer or
        // alliance already exists, the other's is an offer waiting for AnswerAllianceOffer.
        if (other == nullptr || m_pPlayer->HasAllianceFlag(p, type) || other->HasAllianceFlag(GetOwnIndex(), type) ||
            !ShouldOfferAlliance(p, type))
        {
            return;
        }
        m_pPlayer->ChangeAlliance(p, type, true);
        SendAllianceTaunt(TauntOffer, type, p);
    }

    bool PlayerDiplomacyAI::ShouldOfferAlliance(int p, AllianceType::Enum type)
    {
        PlayerInfo* info = GetPlayerInfo(p);
        const float now = DiplomacyNow();
        // One time stamp per player covers all alliance types. After an offer, the remaining types
        // for that player fail here until the interval has passed, so the order of the types
        // decides which is offered first.
        if (info == nullptr || !(now - info->lastOfferTime > GetDef().timeBetweenTreatyOffers) ||
            GetPlayersInGame() <= 2)
        {
            return false;
        }
        // Without a trade port of its own the owner would gain nothing from a trade alliance, so
        // none is proposed.
        if (type == AllianceType::Trade && m_pPlayer->CountOwnedPlanetModules(PlanetModuleRoleType::TRADEPORT, false) < 1)
        {
            return false;
        }
        if (!WantsAllianceChange(p, MakeOffer, type))
        {
            return false;
        }
        // Despite its name this method changes state: a true answer starts the waiting time. It
        // therefore has to be the last test before the offer is made.
        info->lastOfferTime = now;
        return true;
    }

    void PlayerDiplomacyAI::UpdatePactsWithPlayer(int j)
    {
        IPlayer* other = GetOtherPlayer(j);
        PlayerDiplomacyAI* theirs = other != nullptr ? &other->GetDiplomacyAI() : nullptr;
        const int own = GetOwnIndex();
        PlayerInfo* theirInfo = theirs != nullptr ? theirs->GetPlayerInfo(own) : nullptr;
        if (theirInfo == nullptr || j == own || GetPlayerInfo(j) == nullptr)
        {
            return;
        }
        const PlayerDiplomacyAIDef& def = GetDef();
        // Negative relationships are read as 0 here, so a threshold of 0 cannot be undercut and
        // such an alliance does not end for this reason.
        const float r1 = GetRelationship(j, false);
        const float r2 = theirs->GetRelationship(own, false);
        const bool anyLost =
            m_pPlayer->GetVictoryStatus() == IPlayer::VICTORY_LOST || other->GetVictoryStatus() == IPlayer::VICTORY_LOST;
        // Every pact compares with the relationship of the previous
        // evaluation: overwritten per type, the treaties (the first five
        // types) would leave no crossing for a pact to see.
        const float previous = theirInfo->oldRelationship;
        theirInfo->oldRelationship = r2;
        for (int t = 0; t < AllianceType::EnumSize; ++t)
        {
            const AllianceType::Enum type = AllianceType::Enum(t);
            const float threshold = def.breakRelationshipThreshold[t];
            const bool isPact = AllianceType::IsPact(t);
            // Warns once when the other's opinion falls through the mark 2 above the threshold.
            // With a threshold of 5, a fall from 8 to 6.5 crosses 7 and sends the taunt; a further
            // fall to 6 does not, since the previous value already lies below the mark.
            if (isPact && IsAllied(j, type) && previous > threshold + 2.0f && r2 < threshold + 2.0f)
            {
                SendTaunt(TauntType::AlliancePactNearBreaking, nullptr);
            }
            // It is enough if one of the two players has unlocked the pact. Treaties need no
            // unlocking.
            const bool neitherUnlocked = isPact && !m_pPlayer->IsPactUnlocked(type) && !other->IsPactUnlocked(type);
            if (r1 < threshold || r2 < threshold || neitherUnlocked || anyLost)
            {
                // Both flags are lowered whether or not the alliance was complete, so an open
                // offer that the relationship does not support disappears too. One side's dislike
                // is enough to end it for both.
                m_pPlayer->ChangeAlliance(j, type, false);
                other->ChangeAlliance(own, type, false);
            }
        }
    }

    void PlayerDiplomacyAI::OnAllianceChanged(int j, AllianceType::Enum type, bool flagLowered, bool broken,
                                              bool formed)
    {
        if (!Verify(type >= 0 && type < AllianceType::EnumSize))
        {
            return;
        }
        // Counts the flags of the owner per type: raising one adds 1, lowering one or breaking the
        // alliance takes 1 away.
        m_AllianceCounts[type] += flagLowered || broken ? -1 : 1;
        Galaxy* galaxy = GetGalaxy();
        if (galaxy != nullptr)
        {
            // Checked for each change, even a single raised flag, since alliances enter into both
            // kinds of victory.
            galaxy->GetGalaxySetup().CheckDiplomaticVictory(*galaxy);
            galaxy->GetGalaxySetup().CheckAlliedVictory(*galaxy);
        }
        PlayerDiplomacyAI* theirs = GetDiplomacyOf(j);
        const int own = GetOwnIndex();
        // An offer that is made or withdrawn ends here. The relations below depend only on
        // alliances that were really formed or broken.
        if (!(broken || formed) || theirs == nullptr || j == own)
        {
            return;
        }
        if (AllianceType::IsPact(type))
        {
            // The records of both sides are changed in this one call, so a second call from the
            // partner for the same event would count the pact twice.
            for (PlayerInfo* info : {GetPlayerInfo(j), theirs->GetPlayerInfo(own)})
            {
                if (info != nullptr)
                {
                    // Adding the largest unsigned value wraps around and subtracts one: a count of
                    // 3 becomes 2.
                    info->pactCount += broken ? unsigned(-1) : 1u;
                }
            }
        }
        else
        {
            RecomputeHighestAlliance(j);
            theirs->RecomputeHighestAlliance(own);
        }
        UpdateTreatyRelations(j);
        theirs->UpdateTreatyRelations(own);
        for (int k = 0; k < NORMAL_PLAYER_COUNT; ++k)
        {
            PlayerDiplomacyAI* third = k != own && k != j ? GetDiplomacyOf(k) : nullptr;
            if (third == nullptr)
            {
                continue;
            }
            // The view of any player depends on the pacts of the others with third parties. The
            // change between these two therefore reaches each remaining player, in both
            // directions. This runs after the counts and highest treaties are up to date, because
            // UpdateTreatyRelations reads them.
            UpdateTreatyRelations(k);
            theirs->UpdateTreatyRelations(k);
            third->UpdateTreatyRelations(own);
            third->UpdateTreatyRelations(j);
        }
    }

    void PlayerDiplomacyAI::RecomputeHighestAlliance(int j)
    {
        PlayerInfo* info = GetPlayerInfo(j);
        if (info == nullptr)
        {
            return;
        }
        info->highestAlliance = -1;
        // The list is in order of rank and not of the enumeration's values; the first treaty in
        // force wins. Pacts are missing because they are counted in pactCount.
        for (const AllianceType::Enum type : {AllianceType::PeaceTreaty, AllianceType::ExternalVision,
                                              AllianceType::InternalVision, AllianceType::CeaseFire,
                                              AllianceType::Trade})
        {
            if (IsAllied(j, type))
            {
                info->highestAlliance = type;
                return;
            }
        }
    }

    void PlayerDiplomacyAI::ApplyBreakPenalty(int victimIndex, float penalty)
    {
        PlayerDiplomacyAI* victim = GetDiplomacyOf(victimIndex);
        const int own = GetOwnIndex();
        // The penalty is stored with the victim, in its view of the owner, since the victim is the
        // one who resents the breach.
        PlayerInfo* info = victim != nullptr ? victim->GetPlayerInfo(own) : nullptr;
        if (info == nullptr || own == victimIndex || m_pPlayer == nullptr)
        {
            return;
        }
        // Put into the lasting modifier, so later treaty updates keep it. The update that follows
        // brings it into the relationship, and then the victim's remaining pacts are judged again.
        info->diplomaticModifierActionsMod += penalty;
        victim->UpdateTreatyRelations(own);
        victim->ReevaluatePactsIfRunning(own);
    }

    void PlayerDiplomacyAI::OnAllianceBroken(AllianceType::Enum type, int victimIndex)
    {
        if (type < 0 || type >= AllianceType::EnumSize)
        {
            return;
        }
        if (AllianceType::IsPact(type))
        {
            SendTaunt(TauntType::AlliancePlayerBrokenPact, nullptr);
        }
        ApplyBreakPenalty(victimIndex, GetDef().breakRelationshipPenalty[type]);
    }

    void PlayerDiplomacyAI::OnWarDeclared(int victimIndex)
    {
        float penalty = 0.0f;
        bool anyPact = false;
        for (int t = 0; t < AllianceType::EnumSize; ++t)
        {
            // The penalties of all alliances in force are added up, so this has to run while they
            // still stand; once the flags are down the sum would be 0.
            if (IsAllied(victimIndex, AllianceType::Enum(t)))
            {
                penalty += GetDef().breakRelationshipPenalty[t];
                anyPact = anyPact || AllianceType::IsPact(t);
            }
        }
        // One taunt for the whole breach, even if several pacts end with it.
        if (anyPact)
        {
            SendTaunt(TauntType::AlliancePlayerBrokenPact, nullptr);
        }
        ApplyBreakPenalty(victimIndex, penalty);
    }

    bool PlayerDiplomacyAI::ShouldResign() const
    {
        if (m_pPlayer == nullptr)
        {
            return false;
        }
        const PlayerSetupSlot* slot = m_pPlayer->GetPlayerSetupSlot();
        // A player in a human slot does not give up while a friend is still playing, as the friend
        // may yet win for both. The test looks at the slot and not at who controls it now.
        if (slot != nullptr && slot->status == PlayerSetupSlotStatus::Human)
        {
            for (int i = 0; i < NORMAL_PLAYER_COUNT; ++i)
            {
                const IPlayer* other = GetAnyPlayer(i);
                if (i != GetOwnIndex() && other != nullptr && GalaxySetup::IsPlayerStillPlaying(*other) &&
                    m_pPlayer->IsFriendlyPlayer(i))
                {
                    return false;
                }
            }
        }
        if (!(DiplomacyNow() > DIPLOMACY_RESIGN_EARLIEST))
        {
            return false;
        }
        float strongestTeam = 0.0f;
        float strongestFleet = 0.0f;
        const auto fleetTeam = [&](const IPlayer& player) {
            // The fleet of a player together with the fleets of all its friends, so that a weak
            // player in a strong group is not seen as beaten.
            float value = DiplomacyFleetValue(player);
            for (int k = 0; k < NORMAL_PLAYER_COUNT; ++k)
            {
                const IPlayer* friendPlayer = GetAnyPlayer(k);
                if (friendPlayer != nullptr && k != player.GetPlayerIndex() && player.IsFriendlyPlayer(k))
                {
                    value += DiplomacyFleetValue(*friendPlayer);
                }
            }
            return value;
        };
        for (int p = 0; p < NORMAL_PLAYER_COUNT; ++p)
        {
            if (const IPlayer* player = GetAnyPlayer(p))
            {
                strongestTeam = std::max(strongestTeam, PlayerEconomyRates::GetCombinedIncomeValue(*player));
                strongestFleet = std::max(strongestFleet, fleetTeam(*player));
            }
        }
        // Income is compared player against player, fleets group against group. The guard against
        // 0 avoids a division and lets the condition count as met when nobody has anything.
        const bool weakTeam =
            strongestTeam <= 0.0f || PlayerEconomyRates::GetCombinedIncomeValue(*m_pPlayer) / strongestTeam < 0.4f;
        const bool weakFleet = strongestFleet <= 0.0f || fleetTeam(*m_pPlayer) / strongestFleet < 0.25f;
        const float mostOwned = float(m_pPlayer->GetMaxOwnedPlanetsCount());
        const float lost = mostOwned - float(m_pPlayer->GetOwnedPlanets().Size());
        // All conditions must hold together: under 40 percent of the best income, under a quarter
        // of the strongest fleet group, and more than 30 percent of the most planets ever held
        // lost. From 10 planets down to 6 is a loss of 0.4 and enough; down to 8 is 0.2 and is
        // not.
        return weakTeam && weakFleet && mostOwned > 0.0f && lost / mostOwned > 0.3f;
    }

    bool PlayerDiplomacyAI::IsAtPeaceWithAllPlayers() const
    {
        for (int i = 0; i < NORMAL_PLAYER_COUNT; ++i)
        {
            const IPlayer* other = GetAnyPlayer(i);
            // Players who are out of the game are skipped, so the answer is also true when no
            // opponent is left.
            if (i != GetOwnIndex() && other != nullptr && GalaxySetup::IsPlayerStillPlaying(*other) &&
                !IsAllied(i, AllianceType::PeaceTreaty))
            {
                return false;
            }
        }
        return true;
    }

    // ----- Taunts -----

    bool PlayerDiplomacyAI::CanSendTaunt(PlayerDiplomacyAI& receiver, TauntType::Enum type, float now)
    {
        const float interval = TauntType::GetMinInterval(type);
        // The time is kept with the receiver for each kind of taunt, so the same kind from two
        // senders in quick succession is shown once.
        if (now - receiver.m_TauntTime[type] <= interval)
        {
            return false;
        }
        // Taunts without an interval are exempt from the sender's general gap, so that they are
        // not swallowed by ordinary chatter.
        if (interval > 0.0f && now - m_LastTauntTime <= DIPLOMACY_SENDER_TAUNT_GAP)
        {
            return false;
        }
        // A positive answer stamps both times at once, so this must be asked only when the taunt
        // is really about to be sent.
        m_LastTauntTime = now;
        receiver.m_TauntTime[type] = now;
        return true;
    }

    bool PlayerDiplomacyAI::SendTaunt(TauntType::Enum type, const char16_t* textParameter)
    {
        // An invalid type has no interval and no line to stamp.
        if (!VerifyText(type >= 0 && type < DIPLOMACY_TAUNT_COUNT, u"tauntType != TauntType::Invalid"))
        {
            return false;
        }
        const PlayerSystem* players = GetPlayerSystem();
        const int localIndex = players != nullptr ? players->GetActivePlayerIndex() : -1;
        IPlayer* local = localIndex >= 0 && localIndex < NORMAL_PLAYER_COUNT ? GetOtherPlayer(localIndex) : nullptr;
        // Taunts are for the human at this machine: they come from a computer player or the pirate
        // raider and go to a local player who is in control. Neither side may have lost.
        if (local == nullptr || local->IsPlayerAIControlActive() ||
            !(m_pPlayer->IsPlayerAIControlActive() || m_pPlayer->IsPirateRaider()) ||
            m_pPlayer->GetVictoryStatus() == IPlayer::VICTORY_LOST ||
            local->GetVictoryStatus() == IPlayer::VICTORY_LOST)
        {
            return false;
        }
        const AllPlayerSensorInfo& sensed = m_pPlayer->GetSensorInfo();
        // The sender must have discovered the local player; nobody is addressed by an empire that
        // does not know him yet.
        if (localIndex >= sensed.Size() || !sensed.Get(localIndex).isDiscovered)
        {
            return false;
        }
        // Comes after the conditions on both players because it uses up the interval when it
        // succeeds.
        if (!CanSendTaunt(local->GetDiplomacyAI(), type, DiplomacyNow()))
        {
            return false;
        }
        const IPlayerDef* race = m_pPlayer->GetPlayerDef() != nullptr ? m_pPlayer->GetPlayerDef()
                                                                       : m_pPlayer->GetDefinition();
        const char16_t* text = race != nullptr ? race->GetRandomTaunt(type) : nullptr;
        Galaxy* galaxy = GetGalaxy();
        if (text == nullptr || galaxy == nullptr)
        {
            return false;
        }
        FixedString<512> line;
        FormatTauntText(line, text, textParameter);
        galaxy->GetChatMessages().AddChatPlayerMessage(line.Get(), GetOwnIndex(), ChatTextContext::GameMessageToOneSent);
        return true;
    }

    void PlayerDiplomacyAI::TauntFromPlayer(int senderIndex, TauntType::Enum type, const char16_t* textParameter)
    {
        const PlayerSystem* players = PlayerSystem::GetGamePlayerSystem();
        // This entry point takes a plain index from outside, so it is checked against all players,
        // the additional slots included, before the lookup.
        if (senderIndex == -1 || players == nullptr || senderIndex < 0 || senderIndex >= players->GetAllPlayersCount())
        {
            return;
        }
        if (IPlayer* sender = PlayerOf(players->GetAnyPlayer(senderIndex)))
        {
            sender->GetDiplomacyAI().SendTaunt(type, textParameter);
        }
    }

    void PlayerDiplomacyAI::SendAllianceTaunt(int kind, AllianceType::Enum type, int playerIndex)
    {
        const PlayerSystem* players = GetPlayerSystem();
        // SendTaunt addresses the local player whatever happens, so an alliance matter with
        // somebody else has to be stopped here or the wrong player would read it.
        if (players == nullptr || playerIndex != players->GetActivePlayerIndex())
        {
            return;
        }
        const TauntType::Enum taunt = AllianceTauntOf(kind, type);
        if (VerifyText(taunt != TauntType::Invalid, u"false"))
        {
            SendTaunt(taunt, nullptr);
        }
    }

    TauntType::Enum PlayerDiplomacyAI::GetQuestRejectionTaunt(int playerIndex) const
    {
        const int level = GetRelationshipLevel(GetRelationshipModifier(playerIndex, -1));
        // Level 0 gives the hateful line, levels 1 to 3 the neutral one and everything above the
        // friendly one.
        return level == 0 ? TauntType::RejectQuestHate
               : level <= 3 ? TauntType::RejectQuestNeutral
                            : TauntType::RejectQuestLike;
    }

    // ----- Relationship display and quest levels -----

    Color PlayerDiplomacyAI::GetRelationshipColor(float value)
    {
        return GetRelationshipColor(value, DiplomacyTuningOf(Galaxy::GetRunningGalaxy()));
    }

    Color PlayerDiplomacyAI::GetRelationshipColor(float v, const PlayerDiplomacyAIDef& def)
    {
        const auto named = [](int index) {
            Color color = Color::GetNamedColor(index);
            color.a = 1.0f;
            return color;
        };
        // The scale from 0 to twice the maximum is cut into four equal bands. With a maximum of 10
        // each is 5 wide, so a value of 7.5 lies in the second band at position 0.5.
        const float w = 0.25f * (2.0f * def.maxRelationship);
        // With no maximum every value lies in the last band, at its start.
        const auto position = [&](float start) { return w != 0.0f ? (v - start) / w : 0.0f; };
        if (v < w)
        {
            return Color::Lerp(named(112), named(137), position(0.0f));
        }
        if (v < 2.0f * w)
        {
            return Color::Lerp(named(50), named(137), position(w));
        }
        if (v < 3.0f * w)
        {
            return Color::Lerp(named(3), named(50), position(2.0f * w));
        }
        return Color::Lerp(named(3), Color(0.3f, 0.3f, 1.0f, 1.0f), position(3.0f * w));
    }

    bool PlayerDiplomacyAI::CanAffordQuest(int questType, int level) const
    {
        if (m_pPlayer == nullptr || questType < 0 || questType >= QuestType::EnumSize || g_EntitySystem == nullptr)
        {
            return false;
        }
        // An empty level list has no quest to pay for.
        const auto& names = GetDef().questTypeLevelInfos[questType].questDefNames;
        if (level < 0 || level >= names.Size())
        {
            return false;
        }
        const Entity* ref = g_EntitySystem->GetEntityRefForPlayer(names[level], -1);
        const IQuest* quest = ref != nullptr ? ref->GetIQuestPtr() : nullptr;
        const IQuestDefinition* def = quest != nullptr ? quest->GetQuestDefinition() : nullptr;
        if (def == nullptr)
        {
            return false;
        }
        // The giver pays the reward of the quest, so it needs all three resources in full. The
        // amounts come from the quest's reference entity and nothing is deducted here.
        return m_pPlayer->GetResourceAmount(Resource::Credits) >= def->reward.m_Credits &&
               m_pPlayer->GetResourceAmount(Resource::Metal) >= def->reward.m_Metal &&
               m_pPlayer->GetResourceAmount(Resource::Crystal) >= def->reward.m_Crystal;
    }

    int PlayerDiplomacyAI::GetNextAffordableQuestLevel(int questType, int level) const
    {
        const int count = questType >= 0 && questType < QuestType::EnumSize
                              ? GetDef().questTypeLevelInfos[questType].questDefNames.Size()
                              : 0;
        // Looks upward from the current level first and then starts again at the bottom. With 4
        // levels and level 2 selected it tries 3, 0 and 1. If none can be paid, the current level
        // is returned unchanged.
        for (int i = level + 1; i < count; ++i)
        {
            if (CanAffordQuest(questType, i))
            {
                return i;
            }
        }
        for (int i = 0; i < level && i < count; ++i)
        {
            if (CanAffordQuest(questType, i))
            {
                return i;
            }
        }
        return level;
    }

    int PlayerDiplomacyAI::GetPreviousAffordableQuestLevel(int questType, int level) const
    {
        const int count = questType >= 0 && questType < QuestType::EnumSize
                              ? GetDef().questTypeLevelInfos[questType].questDefNames.Size()
                              : 0;
        // The mirror image of the search upward: with 4 levels and level 1 selected it tries 0,
        // then 3 and 2. The minimum keeps the start inside the list if the given level lies beyond
        // its end.
        for (int i = std::min(level - 1, count - 1); i >= 0; --i)
        {
            if (CanAffordQuest(questType, i))
            {
                return i;
            }
        }
        for (int i = count - 1; i > level; --i)
        {
            if (CanAffordQuest(questType, i))
            {
                return i;
            }
        }
        return level;
    }

    void PlayerDiplomacyAI::RenderDebugText(DebugTextRender::StringList& lines) const
    {
        const int own = GetOwnIndex();
        for (int i = 0; i < NORMAL_PLAYER_COUNT && i < m_PlayerInfo.Size(); ++i)
        {
            const IPlayer* other = GetAnyPlayer(i);
            const PlayerSetupSlot* slot = other != nullptr ? other->GetPlayerSetupSlot() : nullptr;
            if (i == own || slot == nullptr || !slot->IsInGame())
            {
                continue;
            }
            FixedString<256> line;
            String::Format(line, u"%s Relationship:%f", other->GetName().Get(),
                           double(GetRelationshipModifier(i, -1)));
            DebugTextRender::AddString(lines, line.Get(), g_HUDColor.GetPlayerColor(i, 1.0f),
                                       DebugTextRender::GetDefaultBackgroundColor());
        }
        m_QuestManager.RenderDebug(lines);
    }
}
