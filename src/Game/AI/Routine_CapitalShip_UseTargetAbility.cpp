/*
 * Carries out an order to use an ability: brings the ship into place, turns it if the ability
 * needs that, uses the ability and waits out a channel. OnStart makes the first attempt, which for
 * a target or a location only pushes the move if the ship can move. Update repeats the attempt
 * until UseAbilityNow sets m_usedAbility, and from then on watches the channel. The ability is
 * looked up from the order at each attempt, so no pointer to it is held between updates.
 */
#include "Game/AI/Routine_CapitalShip_UseTargetAbility.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Math/Math.h"
#include "Game/AI/UnitAIQueries.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IAbility.h"
#include "Game/Entity/Interfaces/IAbilityContainer.h"
#include "Game/Entity/Interfaces/IAbilityDef.h"
#include "Game/Entity/Interfaces/IBuffContainer.h"
#include "Game/Entity/Interfaces/IMove.h"
#include "Game/Entity/Interfaces/IOrder.h"
#include "Game/Entity/Interfaces/ISpatial.h"
#include "Game/Entity/Interfaces/OrderActions.h"
#include "Game/Entity/Support/SpatialQueries.h"

namespace Kvar
{
    namespace
    {
        bool IsOwnerChannelling(const Entity& owner)
        {
            const IBuffContainer* buffs = owner.GetIBuffContainerPtr();
            return buffs != nullptr && buffs->IsChannelling();
        }

        // The place a location order aims at: its orbit body and the offset from it.
        const IOrder::OrderSegment* LocationOrderOf(const Entity& owner)
        {
            const IOrder* order = owner.GetIOrderPtr();
            return order != nullptr ? order->GetFirstOrderSegment() : nullptr;
        }

        // The segment must have a target, which UseAtLocation checks first. The offset is added to
        // the target's present position, so the place moves along with it.
        GalaxyPosition LocationOf(const IOrder::OrderSegment& segment)
        {
            return ISpatial::PositionOf(segment.m_target) + segment.m_offset;
        }
    }

    void Routine_CapitalShip_UseTargetAbility::Read(Archive& archive)
    {
        Routine::Read(archive);
        archive.ReadBool(u"usedAbility", m_usedAbility);
    }

    void Routine_CapitalShip_UseTargetAbility::Write(Archive& archive) const
    {
        Routine::Write(archive);
        archive.WriteBool(u"usedAbility", m_usedAbility);
    }

    uint32_t Routine_CapitalShip_UseTargetAbility::GetCheckSum() const
    {
        return (m_usedAbility ? 1u : 0u) + (IsDone() ? 1u : 0u);
    }

    void Routine_CapitalShip_UseTargetAbility::OnStart() { TryUseAbility(true); }

    void Routine_CapitalShip_UseTargetAbility::Update(float)
    {
        if (!m_usedAbility)
        {
            TryUseAbility(false);
        }
        else if (!IsOwnerChannelling(*GetOwner()))
        {
            Finish();
        }
    }

    void Routine_CapitalShip_UseTargetAbility::OnFinish()
    {
        // Left set, this would make the first Update of a later run take the ability for used and
        // finish without trying it.
        m_usedAbility = false;
        UnitAI::StopMoving(*GetOwner());
    }

    IAbility* Routine_CapitalShip_UseTargetAbility::FindOrderAbility() const
    {
        const Entity& owner = *GetOwner();
        const IOrder* order = owner.GetIOrderPtr();
        const IAbilityContainer* container = owner.GetIAbilityContainerPtr();
        if (order == nullptr || container == nullptr)
        {
            return nullptr;
        }
        const int index = OrderActions::Get().FindAbilityIndex(owner, order->GetFirstOrderAbilityDefName());
        Entity* ability = index >= 0 ? container->GetAbility(index) : nullptr;
        return ability != nullptr ? ability->GetIAbilityPtr() : nullptr;
    }

    void Routine_CapitalShip_UseTargetAbility::TryUseAbility(bool starting)
    {
        IAbility* ability = FindOrderAbility();
        if (ability == nullptr)
        {
            // Nothing to use, which the order's start has reported: the order
            // would otherwise wait for ever.
            Finish();
            return;
        }
        switch (ability->GetAbilityDef()->m_buffApplyAction.GetTargetting())
        {
        case BuffInstantActionTargetting::SingleTarget:
            UseAtTargetEntity(*ability, starting);
            break;
        case BuffInstantActionTargetting::LocationTarget:
            UseAtLocation(*ability, starting);
            break;
        default:
            // There is no target or place to reach here, so the ship is not moved. An ability that
            // cannot be used yet is tried again at the next update, and the order stays open until
            // then.
            if (ability->CanUseAbility(false, false, UISimulationContext::Simulation) == CanUseAbilityStatus::CanUse)
            {
                UseAbilityNow(*ability);
            }
            break;
        }
    }

    void Routine_CapitalShip_UseTargetAbility::UseAtTargetEntity(IAbility& ability, bool starting)
    {
        Entity& owner = *GetOwner();
        Entity* target = ability.GetTarget();
        const IAbilityDef& def = *ability.GetAbilityDef();
        const bool automatic = UnitAI::IsCurrentOrderAuto(owner);
        const bool hasRange = def.m_buffApplyAction.HasRange();
        const bool autoRange = automatic && hasRange;
        // A null target fails the test, so the code after it may dereference the target. As each
        // attempt asks it, a target that becomes unfit while the ship is on its way ends the
        // order.
        const auto canUseAtTarget = [&] {
            return target != nullptr &&
                   ability.CanUseAtTarget(target, UISimulationContext::Simulation, false, autoRange, automatic);
        };
        if (!canUseAtTarget())
        {
            Finish();
            return;
        }
        if (hasRange && owner.GetIMovePtr() != nullptr)
        {
            // The start only pushes the move. Using the ability is left to Update, which can then
            // wait for the ship to stop.
            if (starting)
            {
                MoveIntoAbilityRange(ability, target);
                return;
            }
            // A moving ship waits until it stops, unless it is to fly through the target: then it
            // may act in passing. With a range of 500 it waits at a distance of 800 and goes on at
            // 450.
            if (UnitAI::IsMoving(owner) &&
                (!def.m_moveThruTarget || GetEntityDistance(*target, owner, true) > ability.GetRange()))
            {
                return;
            }
        }
        if (!canUseAtTarget())
        {
            Finish();
            return;
        }
        // Whatever holds the ability back, the ship is sent towards the target again and the next
        // update makes another attempt.
        if (ability.CanUseAbility(false, false, UISimulationContext::Simulation) != CanUseAbilityStatus::CanUse)
        {
            MoveIntoAbilityRange(ability, target);
        }
        else if (!def.m_needsToFaceTarget || IsFacingTarget(target))
        {
            UseAbilityNow(ability);
        }
        else
        {
            TurnTowards(ISpatial::PositionOf(target));
        }
    }

    void Routine_CapitalShip_UseTargetAbility::UseAtLocation(IAbility& ability, bool starting)
    {
        Entity& owner = *GetOwner();
        const IOrder::OrderSegment* order = LocationOrderOf(owner);
        Entity* orbitBody = order != nullptr ? order->m_target : nullptr;
        // Without an orbit body the offset has nothing to start from, so the order ends before
        // LocationOf reads the target.
        if (!VerifyText(orbitBody != nullptr && orbitBody->GetIOrbitBodyPtr() != nullptr,
                        u"orbitBody->GetIOrbitBodyPtr() != NULL"))
        {
            Finish();
            return;
        }
        const GalaxyPosition position = LocationOf(*order);
        const auto canPlace = [&] {
            return ability.CanUseAtPosition(orbitBody, position, false, true, UISimulationContext::Simulation);
        };
        if (!canPlace())
        {
            Finish();
            return;
        }
        if (owner.GetIMovePtr() != nullptr)
        {
            if (starting)
            {
                MoveIntoAbilityRange(ability, orbitBody);
                return;
            }
            // Unlike at a target entity, nothing is used in passing here: the ship has to come to
            // rest first.
            if (UnitAI::IsMoving(owner))
            {
                return;
            }
        }
        if (!canPlace())
        {
            Finish();
            return;
        }
        if (ability.CanUseAbility(false, false, UISimulationContext::Simulation) != CanUseAbilityStatus::CanUse)
        {
            MoveIntoAbilityRange(ability, orbitBody);
        }
        else if (!ability.GetAbilityDef()->m_needsToFaceTarget || IsFacingTarget(orbitBody))
        {
            UseAbilityNow(ability);
        }
        else
        {
            TurnTowards(position);
        }
    }

    bool Routine_CapitalShip_UseTargetAbility::IsFacingTarget(const Entity* target) const
    {
        const Entity& owner = *GetOwner();
        // The vector from the ship to itself has no length and so no direction to compare, hence
        // the early answer.
        if (target == &owner)
        {
            return true;
        }
        const Vector3 toTarget = UnitAI::UnitVector(ISpatial::PositionOf(&owner), ISpatial::PositionOf(target));
        // Between unit vectors the arc cosine of the product is the angle: 1 gives 0 degrees, 0.5
        // gives 60. The clamp matters because rounding can lift the product just above 1, which
        // has no arc cosine.
        return Math::ArcCos(Vector3::DotClamped(ISpatial::ForwardOf(&owner), toTarget)) <= FACING_ANGLE;
    }

    void Routine_CapitalShip_UseTargetAbility::MoveIntoAbilityRange(const IAbility& ability, Entity* target)
    {
        Entity& owner = *GetOwner();
        IMove* move = owner.GetIMovePtr();
        if (move == nullptr || target == nullptr)
        {
            return;
        }
        const IAbilityDef& def = *ability.GetAbilityDef();
        // Tested before the targetting, so it applies to entities and locations alike; the zero
        // offset aims at the target's own position.
        if (def.m_moveThruTarget)
        {
            move->PushGoThruPosition(Vector3(), target);
            return;
        }
        switch (def.m_buffApplyAction.GetTargetting())
        {
        case BuffInstantActionTargetting::SingleTarget:
        {
            const ISpatial* own = owner.GetISpatialPtr();
            const ISpatial* other = target->GetISpatialPtr();
            // Both radii are added so that the range counts between the surfaces: radii of 100 and
            // 400 with a range of 2000 give 2500 between the centres.
            const float tolerance = (own != nullptr ? own->GetRadius() : 0.0f) +
                                    (other != nullptr ? other->GetRadius() : 0.0f) + ability.GetRange();
            move->PushMoveToPosition(target, true, tolerance, false, true, true);
            break;
        }
        case BuffInstantActionTargetting::LocationTarget:
            if (const IOrder::OrderSegment* order = LocationOrderOf(owner))
            {
                // A location order goes to the place itself, with no tolerance worked out from the
                // ability's range.
                move->PushGoToPosition(order->m_offset, target);
            }
            break;
        default:
            // The present callers do not get here, as TryUseAbility picks them by the same two
            // targettings. A new kind that moves needs its own case.
            VerifyText(false, u"false");
            break;
        }
    }

    void Routine_CapitalShip_UseTargetAbility::UseAbilityNow(IAbility& ability)
    {
        ability.UseAbility();
        m_usedAbility = true;
        // Asked only after the use, because the use may start a channel. If it did, the routine
        // stays open, and m_usedAbility makes Update wait for the channel's end instead of using
        // the ability again.
        if (!IsOwnerChannelling(*GetOwner()))
        {
            Finish();
        }
    }

    void Routine_CapitalShip_UseTargetAbility::TurnTowards(const GalaxyPosition& position)
    {
        if (IMove* move = GetOwner()->GetIMovePtr())
        {
            move->FaceTowardsPosition(position);
        }
    }
}
