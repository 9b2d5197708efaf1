/*
 * Owns a planet's bonus entities and adds up what they give. The getters walk the list on every
 * call and count only bonuses whose needed level is within the planet's current artifact level
 * stage, so no total is stored and a change of stage shows at the next call.
 * DiscoverBonusesAtLevel only looks for bonuses and announces them; it does not switch them on.
 */
#include "Game/Entity/Support/PlanetBonuses.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Debug/Verify.h"
#include "Engine/String/FixedString.h"
#include "Engine/String/String.h"
#include "Engine/String/StringSystem.h"
#include "Game/Core/GalaxyGame.h"
#include "Game/Core/GameEvent.h"
#include "Game/Core/GameEventSystem.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityLookups.h"
#include "Game/Entity/Interfaces/IName.h"
#include "Game/Entity/Interfaces/IPlanet.h"
#include "Game/Entity/Interfaces/IPlanetBonus.h"
#include "Game/Entity/Interfaces/IPlanetBonusDefinition.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Support/ArchivableEntityPtrList.h"
#include "Game/Entity/Support/PlanetUpgrade.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Research/ModifierMultiplier.h"

namespace Kvar
{
    namespace
    {
        const IPlanetBonusDefinition* BonusDefinitionOf(const Entity* bonus)
        {
            const IPlanetBonus* planetBonus = bonus != nullptr ? bonus->GetIPlanetBonusPtr() : nullptr;
            return planetBonus != nullptr ? planetBonus->GetPlanetBonusDef() : nullptr;
        }
    }

    // The bonuses are released through the planet's galaxy, so the planet must still be able to
    // name it when this runs. Without a planet or galaxy nothing is released.
    PlanetBonuses::~PlanetBonuses()
    {
        Galaxy* galaxy = m_pPlanet != nullptr ? m_pPlanet->GetGalaxy() : nullptr;
        if (galaxy == nullptr)
        {
            return;
        }
        for (Entity* bonus : m_Bonuses)
        {
            if (bonus != nullptr)
            {
                galaxy->ReleaseEntity(*bonus);
            }
        }
    }

    // On true the list takes the bonus over and the destructor will release it; on false it stays
    // with the caller. Duplicates are not looked for, so an entity may be added only once: a
    // second entry would be summed and released again.
    bool PlanetBonuses::AddBonus(Entity* bonus)
    {
        if (!VerifyText(bonus != nullptr && bonus->GetIPlanetBonusPtr() != nullptr,
                        u"bonus->GetIPlanetBonusPtr() != NULL"))
        {
            return false;
        }
        m_Bonuses.PushBack(bonus);
        return true;
    }

    int PlanetBonuses::GetArtifactLevelStage() const
    {
        const IPlanet* planet = m_pPlanet != nullptr ? m_pPlanet->GetIPlanetPtr() : nullptr;
        const PlanetUpgrade* upgrade = planet != nullptr ? planet->GetPlanetUpgrade() : nullptr;
        // This is the planet's stage now, not a player's highest level. The fallback of 0 still
        // lets bonuses with a needed level of 0 count.
        return upgrade != nullptr ? upgrade->GetPath(PlanetUpgradePathType::ArtifactLevel).GetCurrentStage() : 0;
    }

    bool PlanetBonuses::Counts(const Entity& bonus) const
    {
        const IPlanetBonus* planetBonus = bonus.GetIPlanetBonusPtr();
        // At stage 2, bonuses needing level 0, 1 or 2 count and one needing 3 does not. A bonus
        // without a definition never counts.
        return planetBonus != nullptr && planetBonus->GetPlanetBonusDef() != nullptr &&
               planetBonus->GetLevelNeeded() <= GetArtifactLevelStage();
    }

    float PlanetBonuses::GetFloatBonus(PlanetBonusType::Enum type) const
    {
        float sum = 0.0f;
        // The type indexes the definition's array, so one out of range is reported and gives 0
        // instead of being read.
        if (!Verify(type >= 0 && type < PlanetBonusType::EnumSize))
        {
            return sum;
        }
        for (const Entity* bonus : m_Bonuses)
        {
            if (bonus != nullptr && Counts(*bonus))
            {
                // Counts has already established that the definition exists, so it is used without
                // a null test. Two counted bonuses of 0.1 and 0.05 give 0.15.
                sum += BonusDefinitionOf(bonus)->floatBonuses[type];
            }
        }
        return sum;
    }

    float PlanetBonuses::GetFloatBonusFactor(PlanetBonusType::Enum type) const
    {
        // The conversion is applied once to the finished sum, so bonuses add up instead of
        // compounding.
        return GetModifierMultiplier(GetFloatBonus(type));
    }

    int PlanetBonuses::GetIntBonus(PlanetBonusIntType::Enum type) const
    {
        int sum = 0;
        if (!Verify(type >= 0 && type < PlanetBonusIntType::EnumSize))
        {
            return sum;
        }
        for (const Entity* bonus : m_Bonuses)
        {
            if (bonus != nullptr && Counts(*bonus))
            {
                sum += BonusDefinitionOf(bonus)->intBonuses[type];
            }
        }
        return sum;
    }

    bool PlanetBonuses::DiscoverBonusesAtLevel(int level)
    {
        bool found = false;
        const Galaxy* galaxy = GalaxyOf(m_pPlanet);
        const int localPlayer = galaxy != nullptr ? galaxy->GetGame().GetLocalPlayerIndex() : -1;
        // A true value implies both a planet and a galaxy, since the local index stays -1 without
        // a galaxy. The code below uses both pointers on that ground.
        const bool tellsOwner = m_pPlanet != nullptr && localPlayer != -1 &&
                                IPlayerOwned::GetEntityPlayerOwnerIndex(m_pPlanet) == localPlayer;
        GameEventSystem* events = tellsOwner ? galaxy->GetGameEventSystem() : nullptr;
        for (Entity* bonus : m_Bonuses)
        {
            const IPlanetBonus* planetBonus = bonus != nullptr ? bonus->GetIPlanetBonusPtr() : nullptr;
            // Matches the level exactly, where Counts accepts lower ones too: a call with level 2
            // passes over a bonus that needs 1, so each level brings up only its own.
            if (planetBonus == nullptr || planetBonus->GetLevelNeeded() != level)
            {
                continue;
            }
            // Set before the message is considered, so the result does not depend on who the local
            // player is or who owns the planet.
            found = true;
            if (events != nullptr)
            {
                const IPlanetBonusDefinition* definition = planetBonus->GetPlanetBonusDef();
                const IName* name = m_pPlanet->GetINamePtr();
                FixedString<512> text;
                // A missing definition or planet name becomes empty text; the message still goes
                // out.
                String::Format(text, g_StringSystem.GetString(u"IDS_GAMEMESSAGE_BONUSDISCOVERED"),
                               definition != nullptr ? g_StringSystem.GetString(definition->nameStringID.Get()) : u"",
                               name != nullptr ? name->GetName().Get() : u"");
                events->AddGameEvent(GameEvent(GameEventType::BonusDiscovered, text.Get(), m_pPlanet));
            }
        }
        return found;
    }

    template <class IO>
    void PlanetBonuses::Transfer(IO& io)
    {
        // Read and Write both come through here, so the list is saved and loaded under the same
        // key.
        TransferEntityPtrList(io, u"bonusesCount", m_Bonuses);
    }

    void PlanetBonuses::Read(Archive& archive)
    {
        // The saved list replaces the one the planet was made with.
        m_Bonuses.Clear();
        ArchiveReader io{archive};
        Transfer(io);
    }

    void PlanetBonuses::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }
}
