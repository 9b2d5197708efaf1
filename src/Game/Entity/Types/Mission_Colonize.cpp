/*
 * Sends one colony unit to a planet and keeps a colonize order first in its queue. Each update
 * tests the target again and finishes the mission when it no longer qualifies; otherwise
 * SingleUnitMission prepares the unit, and ProceedToColonize gives the order if it is not there
 * yet. No separate move is made here, since the ability order itself names the planet as its
 * target.
 */
#include "Game/Entity/Types/Mission_Colonize.h"

#include "Engine/Debug/Verify.h"
#include "Game/AI/SingleUnitMission.h"
#include "Game/Entity/EntityClassFactory.h"
#include "Game/Entity/EntityLookups.h"
#include "Game/Entity/Interfaces/IOrder.h"
#include "Game/Entity/Interfaces/IPlanet.h"
#include "Game/Entity/Support/FleetInfo.h"
#include "Game/Entity/Support/PlayerOrbitBodyInfo.h"
#include "Game/Entity/Types/MissionDef.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Player/IPlayer.h"

#include <cfloat>

namespace Kvar
{
    namespace
    {
        constexpr float ALLIES_OUTMATCH_RATIO = 1.25f;
    }

    Mission_Colonize::Mission_Colonize(Mission_ColonizeDef& def)
        : MissionEntity(def, u"Mission_Colonize:%d\n")
    {
    }

    bool Mission_Colonize::IsRouteDangerous(const Entity& unit, bool avoid) const
    {
        return SingleUnitMission::IsRouteDangerous(*this, unit, avoid, false);
    }

    bool Mission_Colonize::IsValidTarget(int playerIndex, const Entity* target)
    {
        const IPlanet* planet = target != nullptr ? target->GetIPlanetPtr() : nullptr;
        const PlayerOrbitBodyInfo* knowledge = SingleUnitMission::ExploredKnowledge(playerIndex, target);
        if (planet == nullptr || knowledge == nullptr)
        {
            return false;
        }
        // CanColonize answers 0 when colonizing is possible, so any other value rules the planet
        // out.
        const bool canColonize = planet->CanColonize(playerIndex, true) == 0;
        const Galaxy* galaxy = GalaxyOf(target);
        const IPlayer* player = galaxy != nullptr ? PlayerOf(galaxy->GetPlayer(playerIndex)) : nullptr;
        const FleetInfo& allied = knowledge->GetLastDetectedFleetInfoOfAlliedEntities();
        // A planet open to colonizing is still refused when the allied fleet last detected there
        // outmatches the player's own by the ratio. This holds only for a player under active
        // computer control; for others, or when no allied fleet is known, the answer is
        // canColonize alone.
        if (canColonize && player != nullptr && player->IsPlayerAIControlActive() && allied.HasAny() &&
            FleetInfo::IsKillTimeRatioAbove(knowledge->GetLastDetectedFleetInfoOfOwnedEntities(), allied,
                                            ALLIES_OUTMATCH_RATIO))
        {
            return false;
        }
        return canColonize;
    }

    void Mission_Colonize::UpdateMission(float)
    {
        if (!IsValidTarget(GetPlayerOwnerIndex(), GetTarget()))
        {
            Finish();
            return;
        }
        if (Entity* unit = SingleUnitMission::PrepareRouteSecuredUnit(*this, FrigateRoleType::Colony,
                                                                      AIAttackType::ClearOrbitForColonize, true))
        {
            ProceedToColonize(*unit);
        }
    }

    void Mission_Colonize::ProceedToColonize(Entity& unit)
    {
        const EntityDefName colonizeAbility = SingleUnitMission::GetColonizeAbility(unit);
        IOrder* order = unit.GetIOrderPtr();
        if (!VerifyText(colonizeAbility.IsValid(), u"colonizeAbility.IsValid()") || order == nullptr)
        {
            return;
        }
        const char16_t* first = order->GetFirstOrderAbilityDefName();
        // This runs on every update that yields a unit, so the order is pushed only when the first
        // ability order is a different one. Without the test the same order would be pushed again
        // each time.
        if (EntityDefName(first) != colonizeAbility)
        {
            // The ability aims at the planet itself: the offset says "no spot".
            const Vector3 anywhere(FLT_MAX, FLT_MAX, FLT_MAX);
            order->PushUseAbilityOrder(colonizeAbility.GetText(), anywhere, GetTarget(), true, 0);
        }
    }

    void Mission_Colonize::FinishMission() { SingleUnitMission::FinishSingleUnitMission(*this); }
}

KVAR_ENTITY_CLASS_FACTORY(MissionColonize, Mission_Colonize, Mission_ColonizeDef)
