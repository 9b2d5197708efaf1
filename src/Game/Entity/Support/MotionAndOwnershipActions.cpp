/*
 * Carries out instant actions that move, turn, redirect or hand over entities, working through the
 * interfaces of params.owner and its surroundings. Some results take hold at once, such as a new
 * position or velocity; others are left for later, as a force added to the body, an order pushed,
 * a facing goal, or motion values stored in the performing buff. The handlers keep no state of
 * their own between calls. Where one draws random numbers or changes the owning player, its tests
 * come before the first draw or change, so a refused action leaves the stream and the entity as
 * they were.
 */
#include "Game/Entity/Support/MotionAndOwnershipActions.h"

#include "Engine/Core/Core.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/Math/Vector3.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IAttacker.h"
#include "Game/Entity/Interfaces/ISquad.h"
#include "Game/Entity/Interfaces/IBuff.h"
#include "Game/Entity/Interfaces/IBuffContainer.h"
#include "Game/Entity/Interfaces/ICapitalShip.h"
#include "Game/Entity/Interfaces/IDamage.h"
#include "Game/Entity/Interfaces/IDebris.h"
#include "Game/Entity/Interfaces/IFleet.h"
#include "Game/Entity/Interfaces/IFleetMember.h"
#include "Game/Entity/Interfaces/IHyperspace.h"
#include "Game/Entity/Interfaces/IMove.h"
#include "Game/Entity/Interfaces/IOrbitBody.h"
#include "Game/Entity/Interfaces/IOrder.h"
#include "Game/Entity/Interfaces/IParent.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Interfaces/IRigidBody.h"
#include "Game/Entity/Interfaces/IShipPhysics.h"
#include "Game/Entity/Interfaces/ISpatial.h"
#include "Game/Entity/Interfaces/ISpatialModification.h"
#include "Game/Entity/Support/BuffInstantAction.h"
#include "Game/Entity/Support/BuffInstantActionParams.h"
#include "Game/Entity/Support/EntityOrbitBody.h"
#include "Game/Entity/Support/Order.h"
#include "Game/Entity/Support/SpatialQueries.h"
#include "Game/Player/IPlayer.h"
#include "Game/Entity/Support/PlayerOrbitBodyInfo.h"

#include <cmath>

namespace Kvar::MotionAndOwnershipActions
{
    namespace
    {
        // A tilt goal is met within one degree.
        constexpr float TILT_TOLERANCE = 0.017453292f;
        // Scales forces only: an action.force of 10 acts as 50 on a capital ship, while
        // ApplyImpulseFromSpawner uses its impulse unscaled.
        constexpr float CAPITAL_SHIP_FORCE_FACTOR = 5.0f;

        // A level of -1 reads the values of level 0. There is no upper limit here, so the level
        // must fit the table it is used on.
        int LevelOf(const Params& params) { return params.level < 0 ? 0 : params.level; }

        // The unit vector from one entity towards another.
        Vector3 DirectionFromTo(const Entity& from, const Entity& to)
        {
            // GetEntityOffset takes the destination first. Swapping the two arguments would turn
            // every push in these handlers into a pull.
            return GetEntityOffset(to, from).GetNormalized();
        }

        // Null when no buff performs the action or when the performing entity is not a buff. The
        // motion handlers then return before they draw.
        IBuff* PerformingBuffOf(const Params& params)
        {
            return params.buff != nullptr ? params.buff->GetIBuffPtr() : nullptr;
        }

        // Writes the new position straight into the entity's basis, without an order or a
        // velocity. An entity that lacks ISpatialModification stays where it is.
        void MoveBy(Entity& entity, const Vector3& step)
        {
            if (ISpatialModification* modification = entity.GetISpatialModificationPtr())
            {
                GalaxyPosition& position = modification->GetModifiableBasis().m_Position;
                position += step;
                position.Normalize();
            }
        }

        void Interrupt(const Params& params, bool ultimate)
        {
            if (IBuffContainer* container = params.owner->GetIBuffContainerPtr())
            {
                container->Interrupt(ultimate);
            }
        }
    }

    void ApplyImpulseFromSpawner(const Params& params, const Action& action, Reference&)
    {
        IRigidBody* body = params.owner->GetIRigidBodyPtr();
        // The test on the absolute value lets a negative impulse through, which pulls the owner
        // towards the spawner; only zero is skipped.
        if (std::fabs(action.impulse) > 0.0f && body != nullptr && params.lastSpawner != nullptr)
        {
            body->ApplyLinearImpulse(DirectionFromTo(*params.lastSpawner, *params.owner) * action.impulse);
        }
    }

    void ApplyForceFromSpawner(const Params& params, const Action& action, Reference&)
    {
        IRigidBody* body = params.owner->GetIRigidBodyPtr();
        if (std::fabs(action.force) > 0.0f && body != nullptr && params.lastSpawner != nullptr)
        {
            const float factor = params.owner->GetICapitalShipPtr() != nullptr ? CAPITAL_SHIP_FORCE_FACTOR : 1.0f;
            // Added to the body's force rather than assigned, so pushes from several spawners sum
            // up instead of the last one winning.
            body->GetForce() += DirectionFromTo(*params.lastSpawner, *params.owner) * (action.force * factor);
        }
    }

    // Works on the debris among the children of the orbit body the owner is at, so debris at
    // another body is not considered however near it is.
    void AttractDebris(const Params& params, const Action& action, Reference&)
    {
        Entity* well = GetEntityOrbitBody(params.owner);
        const IParent* parent = well != nullptr ? well->GetIParentPtr() : nullptr;
        if (parent == nullptr)
        {
            return;
        }
        const float range = action.range.GetValue(LevelOf(params));
        for (Entity* child : parent->GetChildren())
        {
            IDebris* debris = child->GetIDebrisPtr();
            if (debris != nullptr && GetEntityDistance(*child, *params.owner, true) <= range)
            {
                // Replaces the debris' velocity and aims at where the owner is now. If the owner
                // moves on, the debris changes course only when the action runs again.
                debris->SetDebrisVelocity(DirectionFromTo(*child, *params.owner) * action.travelSpeed);
            }
        }
    }

    // Hands the owner to the first spawner's player in a fixed order: the old player's loss, the
    // new index, the new player's count, then orders and fleet.
    void ChangePlayerIndexToFirstSpawner(const Params& params, const Action&, Reference&)
    {
        Entity* owner = params.owner;
        IPlayerOwned* owned = owner->GetIPlayerOwnedPtr();
        IPlayer* newPlayer =
            params.firstSpawnerPlayerOwner != nullptr ? params.firstSpawnerPlayerOwner->GetIPlayerPtr() : nullptr;
        // Everything that could refuse the change is tested here, before the old player records a
        // loss. A refusal further down would leave the books of the two players half changed.
        if (owned == nullptr || params.firstSpawner == nullptr || newPlayer == nullptr ||
            newPlayer->GetPlayerIndex() < 0)
        {
            return;
        }
        // The old player is looked up through the entity's present owner, so this must run before
        // SetPlayerIndex; afterwards the loss would go to the new player. An entity without an
        // owning player skips the step.
        if (Entity* oldPlayerEntity = IPlayerOwned::GetEntityPlayerOwner(owner))
        {
            if (IPlayer* oldPlayer = oldPlayerEntity->GetIPlayerPtr())
            {
                oldPlayer->RecordLoss(*owner);
            }
        }
        owned->SetPlayerIndex(newPlayer->GetPlayerIndex(), 0);
        newPlayer->CountEntity(*owner);
        if (IOrder* orders = owner->GetIOrderPtr())
        {
            // Orders given under the old player, and its place in a formation, do not pass to the
            // new one.
            orders->ClearOrdersAndLeaveFormation();
        }
        const IFleetMember* member = owner->GetIFleetMemberPtr();
        Entity* oldFleet = member != nullptr ? member->GetFleet() : nullptr;
        // Joining the spawner's fleet depends on having been in a fleet: a ship that had none
        // stays without one. A ship that had one leaves it in any case, and ends up without a
        // fleet when the spawner has none.
        if (IFleet* fleet = oldFleet != nullptr ? oldFleet->GetIFleetPtr() : nullptr)
        {
            fleet->RemoveShip(owner, true);
            const IFleetMember* spawnerMember = params.firstSpawner->GetIFleetMemberPtr();
            Entity* spawnerFleet = spawnerMember != nullptr ? spawnerMember->GetFleet() : nullptr;
            if (IFleet* joined = spawnerFleet != nullptr ? spawnerFleet->GetIFleetPtr() : nullptr)
            {
                // The ship has already left its old fleet at this point, so it is not a member of
                // two fleets at once.
                joined->AddShip(owner);
                joined->UpdateFollowers();
            }
        }
    }

    void DoInterrupt(const Params& params, const Action&, Reference&) { Interrupt(params, false); }

    void DoInterruptUltimate(const Params& params, const Action&, Reference&) { Interrupt(params, true); }

    void ForceAttackFirstSpawner(const Params& params, const Action&, Reference&)
    {
        Entity* owner = params.owner;
        const IAttacker* attacker = owner->GetIAttackerPtr();
        const IBuffContainer* container = owner->GetIBuffContainerPtr();
        IOrder* orders = owner->GetIOrderPtr();
        // A status of 0 means the target may be attacked; any other value refuses it. An owner
        // with an interruptable buff gets no order, while one without a buff container passes that
        // test.
        if (params.firstSpawner == nullptr || !CanEntityAttack(owner) || attacker == nullptr ||
            attacker->GetCanAttackTargetStatus(params.firstSpawner) != 0 ||
            (container != nullptr && container->HasInterruptableBuff()) || orders == nullptr ||
            IDamage::IsEntityDead(owner))
        {
            return;
        }
        orders->PushAutoAttackOrder(params.firstSpawner, 0, true);
    }

    // Makes the enemies around the owner drop it as a target. The candidates come from what the
    // owner's player knows of the orbit body, so an owner without a player (index -1) or without
    // such a record has no effect.
    void ForceAttackersToRepickAttackTarget(const Params& params, const Action&, Reference&)
    {
        Entity* owner = params.owner;
        Entity* well = GetEntityOrbitBody(owner);
        IOrbitBody* body = well != nullptr ? well->GetIOrbitBodyPtr() : nullptr;
        const int playerIndex = IPlayerOwned::GetEntityPlayerOwnerIndex(owner);
        if (body == nullptr || playerIndex == -1)
        {
            return;
        }
        const PlayerOrbitBodyInfo* info = body->GetPlayerOrbitBodyInfo(playerIndex);
        const EntityList* enemies = info != nullptr ? &info->GetAttackableEnemyChildren() : nullptr;
        if (enemies == nullptr)
        {
            return;
        }
        for (Entity* enemy : *enemies)
        {
            IAttacker* attacker = enemy->GetIAttackerPtr();
            // Only enemies now aiming at the owner lose their chosen targets; one aiming at
            // something else keeps its aim.
            if (attacker != nullptr && attacker->GetMainTarget() == owner)
            {
                // A taunt holds: only the targets of its own choosing go. The
                // fighters of a squad hear once both are gone, started galaxy
                // or not.
                attacker->SetAITarget(nullptr);
                attacker->SetUserTarget(nullptr);
                if (const ISquad* squad = enemy->GetISquadPtr())
                {
                    for (Entity* fighter : squad->GetFighters())
                    {
                        if (IAttacker* fighterAttacker = fighter->GetIAttackerPtr())
                        {
                            fighterAttacker->UpdateFighterTarget();
                        }
                    }
                }
            }
            // Runs for each listed enemy, including those aiming elsewhere, because an attack on
            // the owner may still wait in their queues. Both the automatic and the given forms of
            // attack and targeted ability orders go; orders against other targets stay.
            if (IOrder* orders = enemy->GetIOrderPtr())
            {
                for (const int order : {int(Order::ATTACKAUTO), int(Order::ATTACK), int(Order::USETARGETABILITYAUTO),
                                        int(Order::USETARGETABILITY)})
                {
                    orders->RemoveOrdersWithTarget(owner, order);
                }
            }
        }
    }

    // Gives the performing buff a random spin and drift. The draws run in the order axis,
    // direction, linear speed, sign, angular speed; reordering these statements would change the
    // results of this and later draws from the shared stream.
    void InitializeRandomMotion(const Params& params, const Action& action, Reference&)
    {
        IBuff* buff = PerformingBuffOf(params);
        if (buff == nullptr)
        {
            return;
        }
        RandomStream& stream = g_Core.GetRandomStream();
        Vector3 rotationAxis;
        rotationAxis.RandomDirection(stream);
        Vector3 velocity;
        velocity.RandomDirection(stream);
        velocity *= stream.RandomFloat(action.minLinearSpeed, action.maxLinearSpeed);
        // Drawn in a statement of its own, ahead of the angular speed, which fixes the order of
        // the two draws. A unit of 0.7 gives +1, while 0.5 exactly gives -1, so an angular speed
        // of 2 then becomes -2.
        const float sign = stream.NextUnit() > 0.5f ? 1.0f : -1.0f;
        const float angularSpeed = stream.RandomFloat(action.minRandomAngularSpeed, action.maxRandomAngularSpeed) * sign;
        buff->SetPhysicsValues(rotationAxis, velocity, angularSpeed);
    }

    // Sets the performing buff's velocity towards where the last spawner stands now, at a random
    // speed between the action's limits. The direction is not followed up here if the spawner
    // moves.
    void InitializeMovementTowardLastSpawner(const Params& params, const Action& action, Reference&)
    {
        IBuff* buff = PerformingBuffOf(params);
        // Both entities need a position for the direction to mean anything. Returning here also
        // leaves the random stream without a draw for the speed.
        if (buff == nullptr || params.lastSpawner == nullptr || params.owner->GetISpatialPtr() == nullptr ||
            params.lastSpawner->GetISpatialPtr() == nullptr)
        {
            return;
        }
        const Vector3 velocity = DirectionFromTo(*params.owner, *params.lastSpawner) *
                                 g_Core.GetRandomStream().RandomFloat(action.minLinearSpeed, action.maxLinearSpeed);
        // Passes the buff's own axis and angular speed back, so a spin set earlier by
        // InitializeRandomMotion survives and only the velocity changes.
        buff->SetPhysicsValues(buff->GetPhysicsRotationAxis(), velocity, buff->GetPhysicsAngularSpeed());
    }

    // Copies the target's velocities once; later changes of the target reach the owner only if the
    // action runs again. Without a rigid body on both sides the owner keeps its motion.
    void MatchTargetVelocity(const Params& params, const Action&, Reference&)
    {
        IRigidBody* body = params.owner->GetIRigidBodyPtr();
        const IRigidBody* targetBody = params.target != nullptr ? params.target->GetIRigidBodyPtr() : nullptr;
        if (body != nullptr && targetBody != nullptr)
        {
            body->SetLinearVelocity(targetBody->GetLinearVelocity());
            body->SetAngularVelocity(targetBody->GetAngularVelocity());
        }
    }

    // Sets the two velocities only. The force that ApplyForceFromSpawner adds to is not written
    // here.
    void ResetPhysicsState(const Params& params, const Action&, Reference&)
    {
        if (IRigidBody* body = params.owner->GetIRigidBodyPtr())
        {
            body->SetLinearVelocity(Vector3());
            body->SetAngularVelocity(Vector3());
        }
    }

    // A taunt target is kept apart from the AI and user targets, which is why
    // ForceAttackersToRepickAttackTarget can clear those two and leave the taunt in force.
    void SetTauntTargetToLastSpawner(const Params& params, const Action&, Reference&)
    {
        IAttacker* attacker = params.owner->GetIAttackerPtr();
        if (attacker != nullptr && params.lastSpawner != nullptr)
        {
            attacker->SetTauntTarget(params.lastSpawner);
        }
    }

    void Explore(const Params& params, const Action&, Reference&)
    {
        if (IOrder* orders = params.owner->GetIOrderPtr())
        {
            orders->PushExploreOrder();
        }
    }

    // Jumps the owner along its first move segment, with teleportDistance as the longest step. An
    // owner that is not moving has no segment and stays.
    void TeleportTowardsMoveTarget(const Params& params, const Action& action, Reference&)
    {
        const IMove* move = params.owner->GetIMovePtr();
        const IMove::MoveSegment* segment = move != nullptr ? move->GetFirstMoveSegment() : nullptr;
        if (segment == nullptr)
        {
            return;
        }
        Vector3 step = ISpatial::PositionOf(params.owner).GetVectorTo(segment->GetDestinationPosition(false));
        const float length = step.GetLength();
        // Shortens the step but never stretches it. With a teleportDistance of 500, a destination
        // 2000 away scales the step by 0.25 to 500, while one 300 away is reached exactly. The
        // test also keeps a zero length out of the division, given a teleportDistance of zero or
        // more.
        if (length > action.teleportDistance)
        {
            step *= action.teleportDistance / length;
        }
        MoveBy(*params.owner, step);
    }

    // Here teleportDistance is the gap to leave before the target, not the length of the jump as
    // in TeleportTowardsMoveTarget.
    void TeleportTowardsTarget(const Params& params, const Action& action, Reference&)
    {
        Entity* target = params.target;
        // The target must be at the owner's own orbit body and not under way in hyperspace, so the
        // jump cannot carry the owner out of its gravity well after it.
        if (target == nullptr || GetEntityOrbitBody(target) != GetEntityOrbitBody(params.owner) ||
            IHyperspace::IsInLockedHyperspaceState(target))
        {
            return;
        }
        // At a measured distance of 1000 and a teleportDistance of 200 the owner moves 800 towards
        // the target. At 150 the result is -50, which moves it 50 away instead.
        const float distance = GetEntityDistance(*target, *params.owner, true) - action.teleportDistance;
        MoveBy(*params.owner, DirectionFromTo(*params.owner, *target) * distance);
    }

    // Gives the ship a facing goal and leaves the turning to its physics, so the orientation does
    // not change in this call.
    void TiltUpVectorInTargetDirection(const Params& params, const Action& action, Reference&)
    {
        IShipPhysics* physics = params.owner->GetIShipPhysicsPtr();
        if (physics == nullptr || params.target == nullptr)
        {
            return;
        }
        Vector3 direction = DirectionFromTo(*params.owner, *params.target);
        const ISpatial* spatial = params.owner->GetISpatialPtr();
        // Row 0 of the orientation is the ship's right axis. Turning about it tips the direction
        // in the ship's own pitch plane; an owner without a spatial interface uses the world's X
        // axis instead.
        const Vector3 right = spatial != nullptr ? spatial->GetOrientation().GetRow(0) : Vector3(1.0f, 0.0f, 0.0f);
        // With an angle of 0 the goal is the plain direction to the target.
        direction.Transform(Matrix33::CreateRotationAxisAngle(right, action.angle));
        physics->SetFaceDirectionGoal(direction, TILT_TOLERANCE);
    }
}
