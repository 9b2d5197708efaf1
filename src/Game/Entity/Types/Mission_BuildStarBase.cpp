/*
 * Brings one constructor to the target and keeps a single star base build order on it. Each update
 * tests the research and the target, lets SingleUnitMission supply and move the unit, and only
 * once the move reports true turns to PlaceStarBase. That step drops a planned build whose spot is
 * no longer clear, leaves a good one alone, and otherwise has ChooseStarBaseSpot find an offset
 * for a new order. The same clearance, read from the build ability, serves both the search for a
 * spot and the later test of it, so the two must stay in agreement.
 */
#include "Game/Entity/Types/Mission_BuildStarBase.h"

#include "Engine/Core/Core.h"
#include "Engine/Debug/Verify.h"
#include "Game/AI/FindFreeOrbitPosition.h"
#include "Game/AI/SingleUnitMission.h"
#include "Game/Entity/EntityClassFactory.h"
#include "Game/Entity/EntityLookups.h"
#include "Game/Entity/EntitySystem.h"
#include "Game/Entity/Interfaces/IAbility.h"
#include "Game/Entity/Interfaces/IAbilityDef.h"
#include "Game/Entity/Interfaces/IMove.h"
#include "Game/Entity/Interfaces/IOrbitBody.h"
#include "Game/Entity/Interfaces/IOrbitBodyDefinition.h"
#include "Game/Entity/Interfaces/IOrder.h"
#include "Game/Entity/Interfaces/ISpatial.h"
#include "Game/Entity/Support/PlayerOrbitBodyInfo.h"
#include "Game/Entity/Types/MissionDef.h"
#include "Game/Player/IPlayer.h"
#include "Game/Space/GalaxyPosition.h"

namespace Kvar
{
    namespace
    {
        // The largest random margin kept inside the body's orbit limit.
        constexpr float STAR_BASE_MARGIN = 5000.0f;
    }

    Mission_BuildStarBase::Mission_BuildStarBase(Mission_BuildStarBaseDef& def)
        : MissionEntity(def, u"Mission_BuildStarBase:%d\n")
    {
    }

    bool Mission_BuildStarBase::IsRouteDangerous(const Entity& unit, bool avoid) const
    {
        return SingleUnitMission::IsRouteDangerous(*this, unit, avoid, true);
    }

    bool Mission_BuildStarBase::IsValidTarget(int playerIndex, const Entity* target)
    {
        const PlayerOrbitBodyInfo* knowledge = SingleUnitMission::ExploredKnowledge(playerIndex, target);
        const IOrbitBodyDefinition* def = knowledge != nullptr ? target->GetIOrbitBodyPtr()->GetDefinition() : nullptr;
        // The comparison is strict: with a limit of 1 the target qualifies only while the player
        // has no star base there, and with a limit of 0 it never does.
        return def != nullptr && unsigned(knowledge->GetOwnedStarBases().Size()) < def->maxStarBaseCountPerPlayer;
    }

    void Mission_BuildStarBase::UpdateMission(float)
    {
        const IPlayer* owner = PlayerOf(GetPlayerOwner());
        const bool allowed = owner != nullptr && owner->GetBuildAI().GetResearchAI().IsStarBaseResearchComplete() &&
                             IsValidTarget(GetPlayerOwnerIndex(), GetTarget());
        // allowed is passed on even when it is false, because nothing else in this method ends the
        // mission.
        Entity* unit = SingleUnitMission::PrepareDefenceUnit(*this, allowed, FrigateRoleType::StarBaseConstructor);
        if (unit != nullptr && SingleUnitMission::MoveToTarget(*this, *unit))
        {
            PlaceStarBase(*unit);
        }
    }

    void Mission_BuildStarBase::PlaceStarBase(Entity& unit)
    {
        IOrder* order = unit.GetIOrderPtr();
        Entity* target = GetTarget();
        const IOrbitBody* body = target != nullptr ? target->GetIOrbitBodyPtr() : nullptr;
        if (order == nullptr || body == nullptr)
        {
            return;
        }
        // A build order may have been given many updates ago, so its spot is tested again while
        // the unit still carries it. The spot is recovered from the last queued segment by making
        // the move that segment would lead to and taking its destination.
        if (order->GetCurrentOrder() == Order::USETARGETABILITY)
        {
            const IOrder::SegmentList& queued = order->GetOrderSegments();
            if (!VerifyText(queued.Size() != 0, u"orderSegment != 0"))
            {
                order->ClearOrdersAndLeaveFormation();
            }
            else
            {
                const IOrder::OrderSegment& last = *queued.ConstLast();
                IMove::MoveSegment segment;
                const GalaxyPosition planned =
                    order->MakeMoveSegmentForOrder(last.m_target, last, segment).GetDestinationPosition(false);
                if (!body->IsPositionClearOfChildren(planned, GetStarBaseClearance(unit), &unit, true))
                {
                    order->ClearOrdersAndLeaveFormation();
                }
            }
        }
        // The order is read a second time because the block above may have cleared it. A build
        // order that is still current passed the test, and returning here keeps it from being
        // replaced by one for another random spot.
        if (order->GetCurrentOrder() == Order::USETARGETABILITY)
        {
            return;
        }
        const EntityDefName ability =
            g_EntitySystem != nullptr ? g_EntitySystem->GetBuildStarBaseAbility(&unit) : EntityDefName();
        if (!VerifyText(ability.IsValid(), u"buildStarBaseAbility.IsValid()"))
        {
            return;
        }
        Vector3 offset;
        // The spot is chosen before the first order is compared, so the random draws are made even
        // when no order is pushed. Swapping the two conditions would change how many numbers are
        // taken from the deterministic stream, and with that every later draw from it.
        if (ChooseStarBaseSpot(unit, offset) && EntityDefName(order->GetFirstOrderAbilityDefName()) != ability)
        {
            order->PushUseAbilityOrder(ability.GetText(), offset, target, true, 0);
        }
    }

    float Mission_BuildStarBase::GetStarBaseClearance(const Entity& unit) const
    {
        const EntityDefName name =
            g_EntitySystem != nullptr ? g_EntitySystem->GetBuildStarBaseAbility(&unit) : EntityDefName();
        if (!VerifyText(name.IsValid(), u"buildStarBaseAbility.IsValid()"))
        {
            return 0.0f;
        }
        // g_EntitySystem is used without a null test here: a missing system leaves the name at its
        // default, and the validity check above must turn that away.
        const Entity* abilityRef = g_EntitySystem->GetEntityRefForPlayer(name, GetPlayerOwnerIndex());
        const IAbility* ability = abilityRef != nullptr ? abilityRef->GetIAbilityPtr() : nullptr;
        const IAbilityDef* def = ability != nullptr ? ability->GetAbilityDef() : nullptr;
        // The range read below is a placement radius only for an action that creates a star base,
        // so an ability with any other action gives a clearance of 0.
        if (!VerifyText(def != nullptr &&
                            def->m_buffApplyAction.buffInstantActionType == BuffInstantActionType::CreateStarBase,
                        u"abilityRef->GetIAbilityPtr()->GetDef()->m_buffApplyAction.buffInstantActionType == "
                        u"BuffInstantActionType::CreateStarBase"))
        {
            return 0.0f;
        }
        // The radius can differ by level, so it is looked up at the level the simulation holds for
        // this player's ability.
        const int level = ability->GetLevel(UISimulationContext::Simulation);
        // The star base ability keeps its placement radius in its action's range.
        return level < 0 ? 0.0f : def->m_buffApplyAction.range.GetValue(level);
    }

    // The target must exist and have an orbit body: both are used here without a test, and
    // PlaceStarBase checks them before it calls. When the result is false, offset is not set and
    // must not be used.
    bool Mission_BuildStarBase::ChooseStarBaseSpot(const Entity& unit, Vector3& offset) const
    {
        Entity* target = GetTarget();
        const ISpatial* targetSpatial = target->GetISpatialPtr();
        const ISpatial* unitSpatial = unit.GetISpatialPtr();
        const IPlayer* owner = PlayerOf(GetPlayerOwner());
        if (targetSpatial == nullptr || unitSpatial == nullptr || owner == nullptr)
        {
            return false;
        }
        // At an enemy's body the unit's own position becomes the spot: with the target at x 100
        // and the unit at x 400 the offset is 300 along x. This path makes no random draw and does
        // no clearance test.
        if (owner->IsEnemy(target))
        {
            offset = targetSpatial->GetPosition().GetVectorTo(unitSpatial->GetPosition());
            return true;
        }
        // The search gets this radius along with its double and its fourfold, so a clearance of
        // 500 goes in as 500, 1000 and 2000. A clearance of 0 makes all three 0.
        const float clearance = GetStarBaseClearance(unit);
        RandomStream& stream = g_Core.GetDeterministicRandomStream();
        const float margin = stream.RandomFloat(0.0f, STAR_BASE_MARGIN);
        const float inner = targetSpatial->GetRadius();
        const float outer = target->GetIOrbitBodyPtr()->GetOrbitRadiusLimit(0.0f, margin);
        GalaxyPosition spot;
        // No free spot: no order, so that the next update searches again
        // rather than sending the constructor toward the galaxy's origin.
        if (!FindFreeOrbitPosition(GetPlayerOwner(), *target, spot, stream, inner, outer, clearance, 2.0f * clearance,
                                   4.0f * clearance))
        {
            return false;
        }
        offset = targetSpatial->GetPosition().GetVectorTo(spot);
        return true;
    }

    void Mission_BuildStarBase::FinishMission() { SingleUnitMission::FinishSingleUnitMission(*this); }
}

KVAR_ENTITY_CLASS_FACTORY(MissionBuildStarBase, Mission_BuildStarBase, Mission_BuildStarBaseDef)
