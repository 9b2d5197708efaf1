/*
 * Drives a ship against the target of its current order: closing in, chasing or turning to fire.
 * Each update asks the attacker interface again whether the target may be attacked, and any
 * non-zero status ends the routine. The target's motion then picks between a pass-through move for
 * one that is fleeing and an ordinary approach for one that is not. Only a ship with no move
 * segment left is turned, by the firing alignment of its weapon definition. Nothing is stored
 * between updates; target and moves are read afresh.
 */
#include "Game/AI/Routine_CapitalShip_AttackTarget.h"

#include "Engine/Debug/Verify.h"
#include "Engine/Math/Matrix33.h"
#include "Game/AI/UnitAIQueries.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IAttacker.h"
#include "Game/Entity/Interfaces/ILinearVelocity.h"
#include "Game/Entity/Interfaces/IMove.h"
#include "Game/Entity/Interfaces/IShipPhysics.h"
#include "Game/Entity/Interfaces/ISpatial.h"
#include "Game/Entity/Interfaces/IWeaponOwner.h"
#include "Game/Entity/Interfaces/IWeaponOwnerDefinition.h"
#include "Game/Entity/Support/SpatialQueries.h"

namespace Kvar
{
    namespace
    {
        constexpr float QUARTER_TURN = 1.5707964f;

        int AttackStatusOf(const Entity& ship, const Entity* target)
        {
            const IAttacker* attacker = ship.GetIAttackerPtr();
            return attacker != nullptr ? attacker->GetCanAttackTargetStatus(target) : int(CanAttackTargetStatus::NoTarget);
        }
    }

    void Routine_CapitalShip_AttackTarget::Update(float)
    {
        Entity& ship = *GetOwner();
        Entity* target = UnitAI::CurrentTargetOf(ship);
        if (AttackStatusOf(ship, target) != 0)
        {
            Finish();
            return;
        }
        // A failure here returns without finishing, so the routine stays running and tries again
        // on the next update.
        if (!VerifyText(target != nullptr, u"pTarget != NULL") || !VerifyText(target != &ship, u"pTarget != thisEntity"))
        {
            return;
        }
        IMove* move = ship.GetIMovePtr();
        if (ship.GetIWeaponOwnerPtr() == nullptr || move == nullptr)
        {
            return;
        }
        const bool fleeing = IsTargetMovingAway(*target);
        if (const IMove::MoveSegment* first = move->GetFirstMoveSegment())
        {
            // A move under way is left alone while its kind still suits the target. A new one is
            // ordered only when an approach finds the target now fleeing, or a pass-through finds
            // it no longer is.
            if ((first->m_goToPosition && fleeing) || (first->m_goThruPosition && !fleeing))
            {
                MoveIntoRange(*target, fleeing);
            }
            return;
        }
        if (MoveIntoRange(*target, fleeing))
        {
            FaceTarget(*target);
        }
    }

    void Routine_CapitalShip_AttackTarget::OnStart()
    {
        Entity& ship = *GetOwner();
        Entity* target = UnitAI::CurrentTargetOf(ship);
        // A target that fails these checks orders no move; ending the routine is left to the next
        // Update.
        if (ship.GetIWeaponOwnerPtr() != nullptr && target != nullptr && AttackStatusOf(ship, target) == 0 &&
            ship.GetIMovePtr() != nullptr)
        {
            MoveIntoRange(*target, IsTargetMovingAway(*target));
        }
    }

    void Routine_CapitalShip_AttackTarget::OnFinish()
    {
        UnitAI::StopMoving(*GetOwner());
    }

    bool Routine_CapitalShip_AttackTarget::IsTargetMovingAway(const Entity& target) const
    {
        if (target.GetISquadPtr() != nullptr)
        {
            return false;
        }
        const ILinearVelocity* velocity = target.GetILinearVelocityPtr();
        if (velocity == nullptr)
        {
            return false;
        }
        const Vector3 away = GetEntityOffset(target, *GetOwner()).GetNormalized();
        // Only the sign counts: any heading less than 90 degrees off the line away from the ship
        // is fleeing, while motion straight across gives 0 and is not.
        return Vector3::Dot(away, velocity->GetLinearVelocity().GetNormalized()) > 0.0f;
    }

    // True tells Update to turn the ship to the target. A chase returns false even within range.
    bool Routine_CapitalShip_AttackTarget::MoveIntoRange(Entity& target, bool fleeing)
    {
        Entity& ship = *GetOwner();
        const IAttacker* attacker = ship.GetIAttackerPtr();
        if (attacker == nullptr)
        {
            return false;
        }
        // An automatic order with no auto-attack range must not move the ship, so it turns where
        // it stands, whatever the distance.
        if (UnitAI::IsCurrentOrderAuto(ship) && attacker->GetAutoAttackRange() == AutoAttackRange::None)
        {
            return true;
        }
        IMove* move = ship.GetIMovePtr();
        const float range = attacker->GetAttackRange();
        bool inRange = false;
        if (fleeing)
        {
            if (move != nullptr)
            {
                // Aimed short of the target on the ship's side, so the ship overtakes it.
                move->PushGoThruPosition(GetEntityOffset(ship, target).GetNormalized() * (range * 0.5f), &target);
            }
        }
        else
        {
            // A target that can move is approached closer than needed: with a range of 1000 the
            // tolerance is 900, yet the test below still accepts 1000, leaving slack for drift.
            const float tolerance = target.GetIMovePtr() != nullptr ? range * 0.9f : range;
            if (move != nullptr)
            {
                move->PushMoveToPosition(&target, true, tolerance, false, true, true);
            }
            inRange = GetEntityDistance(ship, target, true) <= range;
        }
        // A star base that cannot move never closes in by itself.
        if (ship.GetIStarBasePtr() != nullptr && !IsEntityMobile(ship))
        {
            return false;
        }
        return inRange;
    }

    // Relies on Update having checked the move and weapon interfaces, since neither is tested
    // here. Planets are faced head-on whatever the alignment.
    void Routine_CapitalShip_AttackTarget::FaceTarget(Entity& target)
    {
        Entity& ship = *GetOwner();
        IMove& move = *ship.GetIMovePtr();
        const IWeaponOwner* weapons = ship.GetIWeaponOwnerPtr();
        const IWeaponOwnerDefinition* def = weapons->GetWeaponOwnerDefinition();
        const FiringAlignmentType::Enum alignment = def != nullptr ? def->m_FiringAlignmentType : FiringAlignmentType::Default;
        const bool isPlanet = target.GetIPlanetPtr() != nullptr;
        Vector3 direction = UnitAI::UnitVector(ISpatial::PositionOf(&ship), ISpatial::PositionOf(&target));
        if (alignment == FiringAlignmentType::TiltForward && !isPlanet)
        {
            const ISpatial* spatial = ship.GetISpatialPtr();
            if (spatial != nullptr)
            {
                // The definition cannot be null here, because a missing one falls back to Default
                // above.
                direction.Transform(Matrix33::CreateRotationAxisAngle(spatial->GetOrientation().GetRow(0), def->m_FiringTiltAngle));
            }
        }
        else if (alignment == FiringAlignmentType::BroadSide && !isPlanet)
        {
            const Entity* body = UnitAI::CurrentOrbitBodyOf(ship);
            const ISpatial* bodySpatial = body != nullptr ? body->GetISpatialPtr() : nullptr;
            if (bodySpatial != nullptr)
            {
                // Turned about the orbited body's axis rather than the ship's own; without such a
                // body the ship faces the target directly.
                direction.Transform(Matrix33::CreateRotationAxisAngle(bodySpatial->GetOrientation().GetRow(1), QUARTER_TURN));
            }
        }
        move.PushFaceDirection(direction);
    }
}
