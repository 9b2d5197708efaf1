/*
 * Works out the rate at which an entity pushes back culture, as a base rate times a chain of
 * multipliers. The owner's research scales the virtual base rate first, then the ownership of the
 * gravity well picks at most one further multiplier. The rate against one player goes through the
 * same calculation, after a test that gives friendly players zero.
 */
#include "Game/Entity/Interfaces/ICultureRepel.h"

#include "Game/Core/GalaxyGameOptions.h"
#include "Game/Core/GameplayConstants.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/ChildAncestorType.h"
#include "Game/Entity/Interfaces/IChild.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Player/IPlayer.h"

namespace Kvar
{
    namespace
    {
        const IPlayer* OwnerPlayerOf(const Entity* entity)
        {
            const Entity* owner = IPlayerOwned::GetEntityPlayerOwner(entity);
            return owner != nullptr ? owner->GetIPlayerPtr() : nullptr;
        }
    }

    float ICultureRepel::GetCultureRepelRate() const
    {
        float rate = GetBaseCultureRepelRate();
        const IPlayer* player = OwnerPlayerOf(m_pOwnerEntity);
        if (player != nullptr)
        {
            // A modifier of 0.25 gives a factor of 1.25 and one of -0.25 gives 1 / 1.25 = 0.8, so
            // a finite penalty shrinks the rate but cannot bring it to zero or below.
            const float x =
                player->GetResearchFloatModifier(ResearchFloatModifierType::CapitalShipCultureProtectRateAdjustment);
            rate *= x >= 0.0f ? 1.0f + x : 1.0f / (1.0f - x);
        }
        const IChild* child = m_pOwnerEntity->GetIChildPtr();
        const Entity* well = child != nullptr ? child->FindAncestorOfType(ChildAncestorType::OrbitBody, true) : nullptr;
        const int wellOwnerIndex = IPlayerOwned::GetEntityPlayerOwnerIndex(well);
        const Galaxy* galaxy = m_pOwnerEntity->GetGalaxy() != nullptr ? m_pOwnerEntity->GetGalaxy()
                                                                       : Galaxy::GetRunningGalaxy();
        const GameplayConstants* constants =
            galaxy != nullptr ? galaxy->GetGameOptions().GetGameplayConstants() : nullptr;
        // Default constants stand in when there is no galaxy or it has no constants, so the
        // multipliers below can be read without a null test.
        const GameplayConstants neutralConstants;
        const GameplayConstants& multipliers = constants != nullptr ? *constants : neutralConstants;
        if (wellOwnerIndex == -1 || player == nullptr)
        {
            return rate * multipliers.GetNeutralOrbitBodyCultureRepelRateMultiplier();
        }
        if (player->IsEnemy(wellOwnerIndex))
        {
            return rate * multipliers.GetEnemyOrbitBodyCultureRepelRateMultiplier();
        }
        return rate;
    }

    float ICultureRepel::GetCultureRepelRateAgainstPlayer(int playerIndex) const
    {
        const IPlayer* player = OwnerPlayerOf(m_pOwnerEntity);
        if (player != nullptr && player->IsFriendlyPlayer(playerIndex))
        {
            return 0.0f;
        }
        return GetCultureRepelRate();
    }
}
