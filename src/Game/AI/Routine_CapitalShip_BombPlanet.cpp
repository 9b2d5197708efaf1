/*
 * Brings a ship to its target planet and bombs it, as a state machine kept in m_State. OnStart
 * pushes the first move; Update waits for the ship to reach the planet's well, places it there and
 * calls TryBomb once it stands still and faces the planet. A ship that a computer player commands
 * looks for a place with less defence on the line to the planet, and can be sent back to that step
 * from a later one. The tests stand in the order of the states, so one update can pass through
 * several.
 */
#include "Game/AI/Routine_CapitalShip_BombPlanet.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Math/IntersectionResult.h"
#include "Engine/Math/Matrix33.h"
#include "Engine/Math/PrimitiveIntersector.h"
#include "Engine/Time/TimeSystem.h"
#include "Game/AI/UnitAIQueries.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityLookups.h"
#include "Game/Entity/Interfaces/IAttacker.h"
#include "Game/Entity/Interfaces/IBombPlanet.h"
#include "Game/Entity/Interfaces/IMove.h"
#include "Game/Entity/Interfaces/IOrbitBody.h"
#include "Game/Entity/Interfaces/IShipPhysics.h"
#include "Game/Entity/Interfaces/ISpatial.h"
#include "Game/Entity/Interfaces/IWeaponOwner.h"
#include "Game/Entity/Support/PlayerOrbitBodyInfo.h"
#include "Game/Entity/Support/SpatialQueries.h"
#include "Game/Player/IPlayer.h"

#include <limits>

namespace Kvar
{
    namespace
    {
        constexpr float MINE_DEFENCE_REACH = 1000.0f;
        constexpr float MINE_DEFENCE_DPS = 600.0f;

        // Weapons are asked first, so an armed mine counts with its own figures. The last case has
        // a reach but no damage, so such a defence adds 0 to the threat even when it lies in the
        // way.
        void DefenceRangeAndDamageOf(const Entity& entity, float& reach, float& damagePerSecond)
        {
            if (const IWeaponOwner* weapons = entity.GetIWeaponOwnerPtr())
            {
                reach = weapons->GetRange();
                damagePerSecond = weapons->GetTotalDamagePerSecond();
            }
            else if (entity.GetISpaceMinePtr() != nullptr)
            {
                reach = MINE_DEFENCE_REACH;
                damagePerSecond = MINE_DEFENCE_DPS;
            }
            else
            {
                const ISpatial* spatial = entity.GetISpatialPtr();
                reach = spatial != nullptr ? spatial->GetRadius() : 0.0f;
                damagePerSecond = 0.0f;
            }
        }

        // The planet's position plus the direction turned by the angle about
        // the planet's up axis, at the distance.
        GalaxyPosition BombingCandidate(const Entity& planet, const Vector3& direction, float distance, float angle)
        {
            Vector3 turned = direction;
            if (const ISpatial* spatial = planet.GetISpatialPtr())
            {
                turned.Transform(Matrix33::CreateRotationAxisAngle(spatial->GetOrientation().GetRow(1), angle));
            }
            GalaxyPosition position = ISpatial::PositionOf(&planet);
            position += turned * distance;
            return position;
        }
    }

    Entity* Routine_CapitalShip_BombPlanet::Target() const
    {
        const IBombPlanet* bomber = GetOwner()->GetIBombPlanetPtr();
        return bomber != nullptr ? bomber->GetTarget() : nullptr;
    }

    void Routine_CapitalShip_BombPlanet::Read(Archive& archive)
    {
        Routine::Read(archive);
        archive.ReadInt(u"State", m_State);
        // Not started (-1), then the four steps of a run: no other is played.
        if (m_State < -1 || m_State > 3)
        {
            archive.FailRead(u"State", u"The bombing run's state is not one the game plays.");
            m_State = -1;
        }
        archive.ReadFloat(u"lastRefreshTime", m_lastRefreshTime);
    }

    void Routine_CapitalShip_BombPlanet::Write(Archive& archive) const
    {
        Routine::Write(archive);
        archive.WriteInt(u"State", m_State);
        archive.WriteFloat(u"lastRefreshTime", m_lastRefreshTime);
    }

    uint32_t Routine_CapitalShip_BombPlanet::GetCheckSum() const
    {
        // The idle state -1 becomes 4294967295 in the cast and the unsigned sum wraps round, both
        // well defined: 10 plus that gives 9.
        return CalculateCheckSum(m_lastRefreshTime) + Routine::GetCheckSum() + uint32_t(m_State);
    }

    void Routine_CapitalShip_BombPlanet::OnStart()
    {
        const Entity& ship = *GetOwner();
        if (UnitAI::CanEntityBombPlanet(Target(), ship, true, UnitAI::IsCurrentOrderAuto(ship)))
        {
            // The same move also brings in a ship that starts outside the planet's well, so it is
            // pushed at once; Update takes over on arrival.
            m_State = 0;
            MoveIntoBombingRange();
        }
    }

    void Routine_CapitalShip_BombPlanet::OnFinish()
    {
        m_State = -1;
        UnitAI::StopMoving(*GetOwner());
    }

    void Routine_CapitalShip_BombPlanet::Update(float)
    {
        Entity& ship = *GetOwner();
        Entity* target = Target();
        const bool automatic = UnitAI::IsCurrentOrderAuto(ship);
        const IAttacker* attacker = ship.GetIAttackerPtr();
        if (automatic && (attacker == nullptr || !attacker->IsAutoAttackEnabled(UISimulationContext::Simulation)))
        {
            Finish();
        }
        if (!UnitAI::CanEntityBombPlanet(target, ship, true, automatic))
        {
            Finish();
        }
        const bool isAI = UnitAI::AreUnitsOfOwnerAIControlled(ship);
        // Without the null test, a ship in no well and with no target would compare null with null
        // and count as arrived.
        const bool inWell = target != nullptr && UnitAI::CurrentOrbitBodyOf(ship) == target;
        if (m_State == 0 && inWell)
        {
            if (isAI)
            {
                m_State = 1;
                MoveToBombingPosition(ChooseBombingPosition());
            }
            else
            {
                m_State = 2;
                MoveIntoBombingRange();
            }
        }
        bool refresh = false;
        if (isAI)
        {
            const float now = float(g_TimeSystem.GetGameSeconds());
            if (now - m_lastRefreshTime > REFRESH_SECONDS)
            {
                m_lastRefreshTime = now;
                refresh = true;
            }
            if (inWell)
            {
                const GalaxyPosition position = ChooseBombingPosition();
                // Only a gap beyond the ship's position tolerance sends it back to state 1;
                // without that margin, small deviations would keep interrupting the bombing.
                if (UnitAI::PositionToleranceOf(ship) < GetEntityDistanceToPosition(ship, position, false))
                {
                    m_State = 1;
                    MoveToBombingPosition(position);
                    // The move has just been pushed, so the refresh in state 1 below must not push
                    // it a second time in this update.
                    refresh = false;
                }
            }
        }
        if (m_State == 1)
        {
            VerifyText(isAI, u"isAI");
            if (refresh)
            {
                MoveToBombingPosition(ChooseBombingPosition());
            }
            if (!UnitAI::IsMoving(ship))
            {
                m_State = 2;
                MoveIntoBombingRange();
            }
        }
        if (m_State == 2 && !UnitAI::IsMoving(ship))
        {
            m_State = 3;
        }
        if (m_State == 3)
        {
            if (!UnitAI::CanEntityBombPlanet(target, ship, false, automatic))
            {
                Finish();
                return;
            }
            if (IMove* move = ship.GetIMovePtr())
            {
                move->FaceTowardsPosition(ISpatial::PositionOf(target));
            }
            // 0.2617994 radians are 15 degrees. Until the ship has turned that far towards the
            // planet no bomb is tried, and the next update asks again.
            if (IsEntityWithinForwardAngle(ship, *target, FACING_ANGLE))
            {
                ship.GetIBombPlanetPtr()->TryBomb();
            }
        }
    }

    void Routine_CapitalShip_BombPlanet::MoveIntoBombingRange()
    {
        IMove* move = GetOwner()->GetIMovePtr();
        Entity* target = Target();
        if (move == nullptr || target == nullptr)
        {
            return;
        }
        const ISpatial* spatial = target->GetISpatialPtr();
        // The planet's radius is added so that the bombing range counts from its surface: a radius
        // of 2000 and a range of 3000 give 5000. GetIBombPlanetPtr cannot be null here, because
        // Target() found the target through it.
        const float tolerance = (spatial != nullptr ? spatial->GetRadius() : 0.0f) + GetOwner()->GetIBombPlanetPtr()->GetBombingRange();
        move->PushMoveToPosition(target, true, tolerance, false, true, true);
    }

    void Routine_CapitalShip_BombPlanet::MoveToBombingPosition(const GalaxyPosition& position)
    {
        IMove* move = GetOwner()->GetIMovePtr();
        Entity* target = Target();
        if (move != nullptr && target != nullptr)
        {
            move->PushGoToPosition(ISpatial::PositionOf(target).GetVectorTo(position), target);
        }
    }

    // Compares the ship's own place with nine others on a circle round the planet, at the ship's
    // present distance. The result is only a small step towards the best one, so a ship works its
    // way round over several choices.
    GalaxyPosition Routine_CapitalShip_BombPlanet::ChooseBombingPosition() const
    {
        const Entity& ship = *GetOwner();
        const GalaxyPosition own = ISpatial::PositionOf(&ship);
        const Entity* target = Target();
        if (!IsEntityMobile(ship) || target == nullptr)
        {
            return own;
        }
        VerifyText(UnitAI::CurrentOrbitBodyOf(ship) == target, u"orbitBody == target");
        // The step is 36 degrees, so ten candidates go once round the planet. A ship with ID 7
        // tries 0, 36, 72 and so on, one with ID 8 tries 0, -36, -72.
        const float sign = (ship.GetEntityID() % 2 == 0) ? -1.0f : 1.0f;
        const float step = sign * POSITION_STEP;
        const Vector3 toShip = ISpatial::PositionOf(target).GetVectorTo(own);
        const float distance = toShip.GetLength();
        const Vector3 direction = toShip.GetNormalized();
        float bestThreat = std::numeric_limits<float>::max();
        float bestAngle = 0.0f;
        for (int i = 0; i < 10; ++i)
        {
            const float angle = float(i) * step;
            const float threat = GetDefenceThreat(i == 0 ? own : BombingCandidate(*target, direction, distance, angle));
            // Strictly less, so a tie keeps the earlier candidate and a ship stays where it is
            // when moving gains nothing. A threat of 0 cannot be beaten, which ends the search.
            if (threat < bestThreat)
            {
                bestThreat = threat;
                bestAngle = angle;
                if (threat <= 0.0f)
                {
                    break;
                }
            }
        }
        // The step is larger than the limit, so a best angle other than 0 is cut to 10 degrees:
        // 108 becomes 10 and -108 becomes -10. Only the side to turn to survives.
        bestAngle = std::min(std::max(bestAngle, -MAX_TURN), MAX_TURN);
        return BombingCandidate(*target, direction, distance, bestAngle);
    }

    float Routine_CapitalShip_BombPlanet::GetDefenceThreat(const GalaxyPosition& position) const
    {
        const Entity& ship = *GetOwner();
        const IPlayer* player = OwnerPlayerOf(&ship);
        Entity* target = Target();
        IOrbitBody* body = target != nullptr ? target->GetIOrbitBodyPtr() : nullptr;
        const PlayerOrbitBodyInfo* info = player != nullptr && body != nullptr ? body->GetPlayerOrbitBodyInfo(player->GetPlayerIndex()) : nullptr;
        // With no player, no orbit body or no information on it there is nothing to judge by. The
        // threat is then 0, and the search above stops at the ship's own place.
        if (info == nullptr)
        {
            return 0.0f;
        }
        const GalaxyPosition planetPosition = ISpatial::PositionOf(target);
        const Vector3 toPlanet = position.GetVectorTo(planetPosition).GetNormalized();
        float threat = 0.0f;
        for (const Entity* defence : info->GetAttackableEnemyChildren())
        {
            if (defence->GetIPlanetModulePtr() == nullptr && defence->GetISpaceMinePtr() == nullptr)
            {
                continue;
            }
            float reach = 0.0f;
            float damagePerSecond = 0.0f;
            DefenceRangeAndDamageOf(*defence, reach, damagePerSecond);
            const Vector3 planetToDefence = planetPosition.GetVectorTo(ISpatial::PositionOf(defence)).GetNormalized();
            // The ray runs on past the planet, so defences on its far side have to be left out
            // here. With the position at (-5000, 0, 0) and the planet at the origin, a defence at
            // (-2000, 800, 0) gives about -0.93 and is tested; one at (2000, 800, 0) gives 0.93
            // and is skipped.
            if (reach <= 0.0f || Vector3::Dot(planetToDefence, toPlanet) >= 0.0f)
            {
                continue;
            }
            // In the frame of the position, so that far sectors keep their precision.
            const Ray ray(Vector3(), toPlanet);
            const Sphere sphere(position.GetVectorTo(ISpatial::PositionOf(defence)), reach);
            IntersectionResult<2> hits;
            // In that example the ray passes the defence at a distance of 800: an unarmed mine
            // with its reach of 1000 is hit and adds 600, while a reach of 700 would add nothing.
            if (PrimitiveIntersector::RaySphere(ray, sphere, &hits))
            {
                threat += damagePerSecond;
            }
        }
        return threat;
    }
}
