/*
 * Plays one unit's attack as a small state machine, and saves, restores and checksums the state.
 * Starting the routine enters the approach and takes a step at once. Each update looks the target
 * up afresh, so no target pointer is kept between updates. A step first matches the state to the
 * target's kind, then the current state either hands over to its partner or pushes one move
 * relative to the target, and the partner's first move waits for the next update.
 */
#include "Game/AI/FighterAttackRoutine.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Core/Core.h"
#include "Engine/Debug/Verify.h"
#include "Game/AI/UnitAIQueries.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IAttacker.h"
#include "Game/Entity/Interfaces/IFighter.h"
#include "Game/Entity/Interfaces/IMove.h"
#include "Game/Entity/Interfaces/IShipPhysics.h"
#include "Game/Entity/Support/Order.h"
#include "Game/Entity/Interfaces/ISpatial.h"
#include "Game/Entity/Support/SpatialQueries.h"

namespace Kvar
{
    namespace
    {
        // A fighter follows its squad's order; any other unit its own.
        int AttackOrderOf(const Entity& unit)
        {
            const IFighter* fighter = unit.GetIFighterPtr();
            if (fighter != nullptr)
            {
                // A fighter without a squad reads as Order::NONE; its own order is not used as a
                // fallback.
                const Entity* squad = fighter->GetSquad();
                return squad != nullptr ? UnitAI::CurrentOrderOf(*squad) : int(Order::NONE);
            }
            return UnitAI::CurrentOrderOf(unit);
        }

        Matrix33 OrientationOf(const Entity& entity)
        {
            const ISpatial* spatial = entity.GetISpatialPtr();
            return spatial != nullptr ? spatial->GetOrientation() : Matrix33();
        }

        float RadiusOf(const Entity& entity)
        {
            const ISpatial* spatial = entity.GetISpatialPtr();
            return spatial != nullptr ? spatial->GetRadius() : 0.0f;
        }
    }

    void FighterAttackRoutine::Read(Archive& archive)
    {
        Routine::Read(archive);
        archive.ReadInt(u"state", m_state);
        // The range test relies on the enumerators running without a gap from Idle (-1) to
        // DogfightBreak (3). A new state at either end needs this bound moved, or saves that hold
        // it are refused.
        if (m_state < Idle || m_state > DogfightBreak)
        {
            archive.FailRead(u"state", u"The attack state is not one the game plays.");
            m_state = Idle;
        }
    }

    void FighterAttackRoutine::Write(Archive& archive) const
    {
        Routine::Write(archive);
        archive.WriteInt(u"state", m_state);
    }

    // Idle is -1, which as an unsigned number wraps, so an idle routine lowers the sum by one.
    uint32_t FighterAttackRoutine::GetCheckSum() const { return Routine::GetCheckSum() + uint32_t(m_state); }

    float FighterAttackRoutine::GetApproachDistance(const Entity& unit)
    {
        const IShipPhysics* physics = unit.GetIShipPhysicsPtr();
        const float acceleration = physics != nullptr ? physics->GetMaxAccelerationLinear() : 0.0f;
        // Guards the division below. With a result of 0, the approach and the chase end only when
        // the measured distance is 0 or less.
        if (acceleration <= 0.0f)
        {
            return 0.0f;
        }
        const float speed = UnitAI::SpeedOf(unit);
        const float time = speed / acceleration;
        // Since time is speed / acceleration, the sum equals 1.5 * speed * speed / acceleration.
        // Speed 100 and acceleration 50 give a time of 2 and a distance of 200 + 100 = 300.
        return speed * time + acceleration * time * time / 2.0f;
    }

    void FighterAttackRoutine::OnStart()
    {
        // Approach is right even against a fighter, because the step that follows shifts it to
        // DogfightChase before acting on it.
        m_state = Approach;
        Update(0.0f);
    }

    void FighterAttackRoutine::OnFinish()
    {
        m_state = Idle;
        UnitAI::StopMoving(*GetOwner());
    }

    void FighterAttackRoutine::Update(float)
    {
        Entity& unit = *GetOwner();
        Entity* target = UnitAI::CurrentTargetOf(unit);
        if (target == nullptr)
        {
            Finish();
            return;
        }
        if (!VerifyText(target != &unit, u"target != thisEntity"))
        {
            return;
        }
        const IAttacker* attacker = unit.GetIAttackerPtr();
        // The order is the squad's for a fighter, but the automatic range is read from the unit
        // itself. This branch leaves m_state alone, so the attack goes on from the same state once
        // the order or the range changes.
        if (IsAutoOrder(AttackOrderOf(unit)) && attacker != nullptr &&
            attacker->GetAutoAttackRange() == AutoAttackRange::None)
        {
            if (IMove* move = unit.GetIMovePtr())
            {
                move->FaceTowardsPosition(ISpatial::PositionOf(target));
            }
        }
        else
        {
            Step(*target);
        }
        if (IAttacker* own = unit.GetIAttackerPtr())
        {
            own->RefreshTargets();
        }
    }

    void FighterAttackRoutine::Step(Entity& target)
    {
        Entity& unit = *GetOwner();
        const bool dogfight = target.GetIFighterPtr() != nullptr;
        // The two families lie two apart, so adding 2 turns Approach (0) into DogfightChase (2)
        // and AttackRun (1) into DogfightBreak (3), and subtracting 2 goes back. Renumbering the
        // states would break this. Idle is not shifted.
        if (dogfight && (m_state == Approach || m_state == AttackRun))
        {
            m_state += 2;
        }
        else if (!dogfight && (m_state == DogfightChase || m_state == DogfightBreak))
        {
            m_state -= 2;
        }
        IMove* move = unit.GetIMovePtr();
        const IAttacker* attacker = unit.GetIAttackerPtr();
        if (move == nullptr || attacker == nullptr)
        {
            return;
        }
        const float distance = GetEntityDistance(unit, target, true);
        const float range = attacker->GetAttackRange();
        // Taking the reference draws nothing. Only a chase or break step that pushes a move draws,
        // and it draws once, so an extra draw here would change the numbers that later users of
        // the stream get.
        RandomStream& random = g_Core.GetDeterministicRandomStream();
        switch (m_state)
        {
        case Approach:
            if (distance <= GetApproachDistance(unit))
            {
                m_state = AttackRun;
            }
            else
            {
                move->PushGoThruPosition(Vector3(), &target);
            }
            break;
        case AttackRun:
            if (distance > range)
            {
                m_state = Approach;
            }
            else
            {
                // Out to the edge of the range on the unit's side, for the next approach.
                const Vector3 toTarget = GetEntityOffset(target, unit).GetNormalized();
                // The offset's length is the target's radius plus the range: radius 20 and range
                // 300 give 320.
                move->PushGoThruPosition(toTarget * -(RadiusOf(target) + range), &target);
            }
            break;
        case DogfightChase:
            if (distance <= GetApproachDistance(unit))
            {
                m_state = DogfightBreak;
            }
            else
            {
                const Matrix33 orientation = OrientationOf(target);
                // The aim is a quarter of the range behind the target, plus a random direction
                // scaled by four target radii. Range 200 and radius 5 give 50 behind and a factor
                // of 20. The direction is drawn again on each chase step that moves.
                const Vector3 behind = orientation.GetRow(2) * -(range * 0.25f);
                const Vector3 around = random.GetRandomRotation(orientation.GetRow(0), orientation.GetRow(2) * -1.0f, CHASE_ANGLE);
                move->PushGoToMovingPosition(behind + around * (RadiusOf(target) * 4.0f), &target);
            }
            break;
        case DogfightBreak:
            if (distance > range * 0.5f)
            {
                m_state = DogfightChase;
            }
            else
            {
                // The heading strays only a little from the unit's own forward row, so the unit
                // flies on past the target instead of turning round. The break lasts until the
                // distance exceeds half the range.
                const Vector3 heading = random.GetRandomDeviation(OrientationOf(unit).GetRow(2), BREAK_ANGLE);
                move->PushGoThruPosition(heading * (range * 0.5f), &target);
            }
            break;
        default:
            break;
        }
    }
}
