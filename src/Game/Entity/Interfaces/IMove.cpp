/*
 * Moves a unit along a queue of segments, of which the front one is being carried out. Pushes add
 * to the front, so a route is pushed last step first. Each tick Update prepares and steps the
 * front segment, and erasing a finished one starts the next. A step checks its finish rule and
 * hands a goal to the ship's physics, or, for a target in another gravity well, pushes the route
 * there ahead of itself. Queue and drive must agree: while the drive is in a locked hyperspace
 * state, the queue has to hold a hyperspace segment.
 */
#include "Game/Entity/Interfaces/IMove.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Math/Math.h"
#include "Engine/String/FixedString.h"
#include "Engine/String/String.h"
#include "Engine/String/StringSystem.h"
#include "Engine/Time/TimeSystem.h"
#include "Game/Core/GameEvent.h"
#include "Game/AI/SingleUnitMission.h"
#include "Game/Core/GameEventSystem.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/ChildAncestorType.h"
#include "Game/Entity/Interfaces/IChild.h"
#include "Game/Entity/Interfaces/ICapitalShip.h"
#include "Game/Entity/Interfaces/IFleetMember.h"
#include "Game/Entity/Interfaces/IFormation.h"
#include "Game/Entity/Interfaces/IFormationMember.h"
#include "Game/Entity/Interfaces/IFrigate.h"
#include "Game/Entity/Interfaces/IHyperspace.h"
#include "Game/Entity/Interfaces/ILinearVelocity.h"
#include "Game/Entity/Interfaces/IMission.h"
#include "Game/Entity/Interfaces/IMissionRosterMember.h"
#include "Game/Entity/Interfaces/ISingleUnitMission.h"
#include "Game/Entity/Interfaces/IName.h"
#include "Game/Entity/Interfaces/IOrbitBody.h"
#include "Game/Entity/Interfaces/IOrbitBodyDefinition.h"
#include "Game/Entity/Interfaces/IOrder.h"
#include "Game/Entity/Interfaces/IPlanetModule.h"
#include "Game/Entity/Interfaces/IPlanetModuleDefinition.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Interfaces/IRigidBody.h"
#include "Game/Entity/Interfaces/IShipPhysics.h"
#include "Game/Entity/Interfaces/ISpaceMine.h"
#include "Game/Entity/Interfaces/ISpaceMineDef.h"
#include "Game/Entity/Interfaces/ISpatial.h"
#include "Game/Entity/Support/ArchivableEntityPtr.h"
#include "Game/Entity/Support/SpatialQueries.h"
#include "Game/Entity/Support/SyncCheckSum.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Galaxy/MoveSystem.h"
#include "Game/Galaxy/PathFinderParams.h"
#include "Game/Network/CheckSumSystem.h"
#include "Game/Player/IPlayer.h"
#include "Game/Entity/Support/PlayerOrbitBodyInfo.h"

namespace Kvar
{
    namespace
    {
        // Pi / 18 in radians. IsChargeRotationDone uses its cosine, about 0.985, as the least
        // alignment that counts as facing the jump.
        constexpr float TEN_DEGREES = 0.17453294f;
        // More segments than this finishing in one tick means a push that
        // keeps refilling the queue; the rest waits for the next tick.
        constexpr int MAX_SEGMENTS_PER_UPDATE = 64;

        // An entity with a child side is answered by the ancestor search; one without is its own
        // answer if it is an orbit body. Two entities that both give null compare as being in the
        // same well, which callers that compare results should keep in mind.
        Entity* OrbitBodyAbove(const Entity* entity)
        {
            if (entity == nullptr)
            {
                return nullptr;
            }
            if (const IChild* child = entity->GetIChildPtr())
            {
                return child->FindAncestorOfType(ChildAncestorType::OrbitBody, true);
            }
            return entity->GetIOrbitBodyPtr() != nullptr ? const_cast<Entity*>(entity) : nullptr;
        }

        // Zero for an entity without a spatial side, so sums of radii still work.
        float SpatialRadiusOf(const Entity* entity)
        {
            const ISpatial* spatial = entity != nullptr ? entity->GetISpatialPtr() : nullptr;
            return spatial != nullptr ? spatial->GetRadius() : 0.0f;
        }

        IShipPhysics* PhysicsOf(Entity* entity) { return entity != nullptr ? entity->GetIShipPhysicsPtr() : nullptr; }

        int CurrentOrderOf(const Entity* entity)
        {
            const IOrder* order = entity != nullptr ? entity->GetIOrderPtr() : nullptr;
            return order != nullptr ? int(order->GetCurrentOrder()) : -1;
        }

        // Uses the owner's galaxy, or the running one if it has none, and gives up quietly when
        // neither offers an event system. Results other than the two special cases get the general
        // no-path message.
        void PostPathMessage(const Entity& owner, int result)
        {
            const Galaxy* galaxy = owner.GetGalaxy() != nullptr ? owner.GetGalaxy() : Galaxy::GetRunningGalaxy();
            GameEventSystem* events = galaxy != nullptr ? galaxy->GetGameEventSystem() : nullptr;
            if (events == nullptr)
            {
                return;
            }
            GameEventType::Enum type = GameEventType::NoValidPath;
            const char16_t* key = u"IDS_GAMEMESSAGE_NOVALIDPATH";
            if (result == PathFindResult::NoPathObserved)
            {
                type = GameEventType::NoValidPathObserved;
                key = u"IDS_GAMEMESSAGE_NOVALIDPATHOBSERVED";
            }
            else if (result == PathFindResult::NoPathBetweenStars)
            {
                type = GameEventType::NoValidPathBetweenStars;
                key = u"IDS_GAMEMESSAGE_NOVALIDPATHBETWEENSTARS";
            }
            events->AddGameEvent(GameEvent(type, g_StringSystem.GetString(key), const_cast<Entity*>(&owner)));
        }

        // Each entity pointer is stored as a sub-object under its own label, with the ID inside
        // it. That lets one segment hold five pointers that share the label "entityID".
        void TransferSegmentPtr(Archive& archive, const char16_t* label, Entity*& entity, bool reading)
        {
            if (reading)
            {
                ArchivableEntityPtr pointer(u"entityID", &entity);
                archive.ReadObject(label, pointer);
            }
            else
            {
                ArchivableEntityPtr pointer(u"entityID", &std::as_const(entity));
                archive.WriteObject(label, pointer);
            }
        }

        const char16_t* TrueFalse(bool value) { return value ? u"TRUE" : u"FALSE"; }
    }

    // ---- the segment record

    void IMove::MoveSegment::Read(Archive& archive)
    {
        // The fields are read in the order in which Write puts them out. A new field has to go
        // into both at the same place, and into GetCheckSum if it affects movement.
        TransferSegmentPtr(archive, u"owner", m_owner, true);
        archive.ReadBool(u"done", m_done);
        archive.ReadBool(u"goToPosition", m_goToPosition);
        archive.ReadBool(u"goThruPosition", m_goThruPosition);
        archive.ReadBool(u"goToMovingPosition", m_goToMovingPosition);
        archive.ReadBool(u"exitGravityWell", m_exitGravityWell);
        archive.ReadBool(u"rotateToCharge", m_rotateToCharge);
        archive.ReadBool(u"hyperspaceToPosition", m_hyperspaceToPosition);
        archive.ReadBool(u"travelThroughWormhole", m_travelThroughWormhole);
        archive.ReadBool(u"faceDirection", m_faceDirection);
        archive.ReadBool(u"avoidCollision", m_avoidCollision);
        TransferSegmentPtr(archive, u"target", m_target, true);
        TransferSegmentPtr(archive, u"hyperspaceTarget", m_hyperspaceTarget, true);
        TransferSegmentPtr(archive, u"hyperspaceSource", m_hyperspaceSource, true);
        TransferSegmentPtr(archive, u"collisionTarget", m_collisionTarget, true);
        archive.ReadVector3(u"offset", m_offset);
        archive.ReadVector3(u"offsetFromOrbitBodyWhenHyperspaceEntered", m_offsetFromOrbitBodyWhenHyperspaceEntered);
        archive.ReadBool(u"acceptCloser", m_acceptCloser);
        archive.ReadBool(u"useTolerance", m_useTolerance);
        archive.ReadFloat(u"tolerance", m_tolerance);
        archive.ReadVector3(u"direction", m_direction);
        archive.ReadBool(u"follow", m_follow);
    }

    void IMove::MoveSegment::Write(Archive& archive)
    {
        TransferSegmentPtr(archive, u"owner", m_owner, false);
        archive.WriteBool(u"done", m_done);
        archive.WriteBool(u"goToPosition", m_goToPosition);
        archive.WriteBool(u"goThruPosition", m_goThruPosition);
        archive.WriteBool(u"goToMovingPosition", m_goToMovingPosition);
        archive.WriteBool(u"exitGravityWell", m_exitGravityWell);
        archive.WriteBool(u"rotateToCharge", m_rotateToCharge);
        archive.WriteBool(u"hyperspaceToPosition", m_hyperspaceToPosition);
        archive.WriteBool(u"travelThroughWormhole", m_travelThroughWormhole);
        archive.WriteBool(u"faceDirection", m_faceDirection);
        archive.WriteBool(u"avoidCollision", m_avoidCollision);
        TransferSegmentPtr(archive, u"target", m_target, false);
        TransferSegmentPtr(archive, u"hyperspaceTarget", m_hyperspaceTarget, false);
        TransferSegmentPtr(archive, u"hyperspaceSource", m_hyperspaceSource, false);
        TransferSegmentPtr(archive, u"collisionTarget", m_collisionTarget, false);
        archive.WriteVector3(u"offset", m_offset);
        archive.WriteVector3(u"offsetFromOrbitBodyWhenHyperspaceEntered", m_offsetFromOrbitBodyWhenHyperspaceEntered);
        archive.WriteBool(u"acceptCloser", m_acceptCloser);
        archive.WriteBool(u"useTolerance", m_useTolerance);
        archive.WriteFloat(u"tolerance", m_tolerance);
        archive.WriteVector3(u"direction", m_direction);
        archive.WriteBool(u"follow", m_follow);
    }

    namespace
    {
        uint32_t IDOf(const Entity* entity) { return entity != nullptr ? uint32_t(entity->GetEntityID()) : 0u; }
    }

    uint32_t IMove::MoveSegment::GetCheckSum() const
    {
        // Each set flag adds 1 and each entity its ID. A tolerance move that accepts closer, with
        // owner 12 and target 30, gives 1 + 42 + 2 = 45 before the vector and tolerance sums are
        // added. The unsigned total wraps on overflow.
        const bool flags[] = {m_done,           m_goToPosition,          m_goThruPosition, m_goToMovingPosition,
                              m_exitGravityWell, m_rotateToCharge,       m_hyperspaceToPosition,
                              m_faceDirection,   m_avoidCollision,       m_travelThroughWormhole};
        uint32_t sum = 0;
        for (bool flag : flags)
        {
            sum += flag ? 1u : 0u;
        }
        sum += IDOf(m_owner) + IDOf(m_target) + IDOf(m_hyperspaceTarget) + IDOf(m_hyperspaceSource) +
               IDOf(m_collisionTarget);
        sum += CalculateVector3CheckSum(m_offset) + CalculateVector3CheckSum(m_offsetFromOrbitBodyWhenHyperspaceEntered) +
               CalculateCheckSum(m_tolerance) + CalculateVector3CheckSum(m_direction);
        sum += (m_acceptCloser ? 1u : 0u) + (m_useTolerance ? 1u : 0u) + (m_follow ? 1u : 0u);
        return sum;
    }

    // A segment is expected to have one kind flag set; the first one found in this order names it.
    // A segment with none is reported and gets an empty text.
    const char16_t* IMove::MoveSegment::GetKindName() const
    {
        if (m_goToPosition)
        {
            return u"m_goToPosition";
        }
        if (m_goThruPosition)
        {
            return u"m_goThruPosition";
        }
        if (m_goToMovingPosition)
        {
            return u"m_goToMovingPosition";
        }
        if (m_exitGravityWell)
        {
            return u"m_exitGravityWell";
        }
        if (m_hyperspaceToPosition)
        {
            return u"m_hyperspaceToPosition";
        }
        if (m_faceDirection)
        {
            return u"m_faceDirection";
        }
        if (m_rotateToCharge)
        {
            return u"m_rotateToCharge";
        }
        if (m_avoidCollision)
        {
            return u"m_avoidCollision";
        }
        Verify(false);
        return u"";
    }

    // ---- the segment's step

    GalaxyPosition IMove::MoveSegment::GetTargetPosition(bool useRenderPosition, bool& addOffset) const
    {
        // Tells the caller whether its own offset or tolerance still has to be added. It is
        // cleared only when the owner waits where it is, since a shift would send it away from
        // that place.
        addOffset = true;
        // A target jumping into the owner's well is met where it arrives
        // (a formation's leader keeps to where its members are).
        const IFormationMember* targetMember = m_target != nullptr ? m_target->GetIFormationMemberPtr() : nullptr;
        const bool leadsTarget = targetMember != nullptr && targetMember->GetFormationLeader() == m_owner;
        // The state is read before the two ancestor walks: most targets are
        // not in hyperspace, and every order line of a frame asks this.
        if (m_target != nullptr && !leadsTarget && IHyperspace::IsInLockedHyperspaceState(m_target) &&
            OrbitBodyAbove(m_target) != OrbitBodyAbove(m_owner))
        {
            const IMove* targetMove = m_target->GetIMovePtr();
            const MoveSegment* jump = targetMove != nullptr ? targetMove->GetHyperspaceMoveSegment() : nullptr;
            // The target's jump counts only if it ends in the owner's well. A jump to anywhere
            // else falls through to the target's ordinary position.
            if (jump != nullptr && jump->m_hyperspaceTarget != nullptr && jump->m_hyperspaceTarget == OrbitBodyAbove(m_owner))
            {
                // Passing false skips the check for unexplored planets, so the owner is sent to
                // the drive's real arrival point even when the caller is drawing.
                return jump->GetArrivalPosition(false);
            }
        }
        // A target whose orders bring it here is awaited where the owner is.
        GalaxyPosition own;
        if (m_target != nullptr && m_owner != nullptr &&
            IHyperspace::IsIncomingByOrder(*m_target, *m_owner, own, useRenderPosition))
        {
            addOffset = false;
            return own;
        }
        return ISpatial::PositionOf(m_target);
    }

    // The vector from the source well's position to the point where the owner leaves it for the
    // target. Without a drive or either end of the jump, the stored offset is kept. PrepareUpdate
    // writes the result back to m_offset each tick, so a moving ship gets a fresh exit point.
    Vector3 IMove::MoveSegment::GetExitVector() const
    {
        const IHyperspace* drive = m_owner != nullptr ? m_owner->GetIHyperspacePtr() : nullptr;
        if (drive == nullptr || m_hyperspaceSource == nullptr || m_hyperspaceTarget == nullptr)
        {
            return m_offset;
        }
        GalaxyPosition exitPoint =
            drive->GetHyperspaceExitPoint(*m_hyperspaceSource, *m_hyperspaceTarget, ISpatial::PositionOf(m_owner));
        // A member leaves beside its leader.
        const IFormationMember* member = m_owner->GetIFormationMemberPtr();
        const Entity* leader = member != nullptr ? member->GetFormationLeader() : nullptr;
        const IHyperspace* leaderDrive = leader != nullptr && leader != m_owner ? leader->GetIHyperspacePtr() : nullptr;
        // The leader's exit point plus the member's formation offset replaces the member's own
        // exit point, but only while the member's drive is still outside the locked states.
        if (leaderDrive != nullptr && IHyperspace::IsOutsideLockedHyperspaceState(m_owner))
        {
            exitPoint = leaderDrive->GetHyperspaceExitPoint(*m_hyperspaceSource, *m_hyperspaceTarget,
                                                            ISpatial::PositionOf(leader)) +
                        member->GetFormationOffset();
            exitPoint.Normalize();
        }
        return ISpatial::PositionOf(m_hyperspaceSource).GetVectorTo(exitPoint);
    }

    // A unit without a formation is ready by itself. Otherwise the formation answers for its
    // members, and one that is not ready keeps this unit turning in place.
    bool IMove::MoveSegment::IsFormationReadyToJump() const
    {
        const IFormationMember* member = m_owner->GetIFormationMemberPtr();
        const Entity* formation = member != nullptr ? member->GetFormation() : nullptr;
        const IFormation* shape = formation != nullptr ? formation->GetIFormationPtr() : nullptr;
        return shape == nullptr || shape->AreAllMembersReady(m_owner);
    }

    // Holds a unit back in one case only: it moves under the MOVEARBITRARYAUTO order and its fleet
    // leader, another unit, is still in the same well. It then waits until the leader's hyperspace
    // is active. A leader that has already left the well no longer holds it.
    bool IMove::MoveSegment::HasFleetLeaderGoneAhead() const
    {
        const IOrder* orders = m_owner->GetIOrderPtr();
        const IFleetMember* member = m_owner->GetIFleetMemberPtr();
        const Entity* leader = member != nullptr ? member->GetFleetLeader() : nullptr;
        if (orders == nullptr || orders->GetCurrentOrderType() != Order::MOVEARBITRARYAUTO || leader == nullptr ||
            leader == m_owner || OrbitBodyAbove(leader) != OrbitBodyAbove(m_owner))
        {
            return true;
        }
        return IHyperspace::IsHyperspaceActive(leader);
    }

    // The point where the jump comes out. For drawing, a planet that the owner's player has not
    // explored gives its own position instead of the drive's arrival point; the simulation asks
    // with false and gets the drive's point regardless.
    GalaxyPosition IMove::MoveSegment::GetArrivalPosition(bool useRenderPosition) const
    {
        const IHyperspace* drive = m_owner != nullptr ? m_owner->GetIHyperspacePtr() : nullptr;
        if (m_hyperspaceTarget == nullptr)
        {
            return ISpatial::PositionOf(m_owner);
        }
        if (useRenderPosition)
        {
            const int playerIndex = IPlayerOwned::GetEntityPlayerOwnerIndex(m_owner);
            const IOrbitBody* body = m_hyperspaceTarget->GetIOrbitBodyPtr();
            // A body without an orbit body side, or an owner without a player, leaves this null,
            // which is then treated like an unexplored planet.
            const PlayerOrbitBodyInfo* info =
                body != nullptr && playerIndex >= 0 ? body->GetConstPlayerOrbitBodyInfo(playerIndex) : nullptr;
            if (info == nullptr || !info->IsExplored())
            {
                return ISpatial::PositionOf(m_hyperspaceTarget);
            }
        }
        if (drive == nullptr)
        {
            return ISpatial::PositionOf(m_hyperspaceTarget);
        }
        GalaxyPosition arrival = drive->GetArrivalPosition(m_hyperspaceSource, *m_hyperspaceTarget,
                                                           m_travelThroughWormhole,
                                                           m_offsetFromOrbitBodyWhenHyperspaceEntered);
        const IFormationMember* member = m_owner->GetIFormationMemberPtr();
        if (member != nullptr && member->GetFormation() != nullptr)
        {
            // The offset is added to the point the drive gives, so members with different offsets
            // come out apart.
            arrival += member->GetFormationOffset();
            arrival.Normalize();
        }
        return arrival;
    }

    // Picks the point the segment heads for by its kind. Turning segments give the owner's own
    // position, so they ask for no travel. A segment with no kind flag is reported and gives a
    // default position.
    GalaxyPosition IMove::MoveSegment::GetDestinationPosition(bool useRenderPosition) const
    {
        bool addOffset = true;
        if (m_goToPosition)
        {
            GalaxyPosition target = GetTargetPosition(useRenderPosition, addOffset);
            if (!addOffset)
            {
                return target;
            }
            if (m_useTolerance)
            {
                // The nearest point of the tolerance sphere.
                const Vector3 towardsOwner = target.GetVectorTo(ISpatial::PositionOf(m_owner)).GetNormalized();
                // With the target 1000 away and a tolerance of 300, the point lies 300 from the
                // target on the owner's side, leaving 700 to fly. An owner only 200 away gets a
                // point 100 behind it; the m_acceptCloser test in Step is what lets it stay put
                // instead.
                target += towardsOwner * m_tolerance;
            }
            else
            {
                target += m_offset;
            }
            target.Normalize();
            return target;
        }
        if (m_goThruPosition || m_goToMovingPosition || m_avoidCollision)
        {
            GalaxyPosition target = GetTargetPosition(useRenderPosition, addOffset);
            if (addOffset)
            {
                target += m_offset;
            }
            target.Normalize();
            return target;
        }
        if (m_exitGravityWell)
        {
            GalaxyPosition target = ISpatial::PositionOf(m_target);
            // Drawing uses the offset that PrepareUpdate last stored, while the simulation works
            // the exit vector out again from where the owner is now.
            target += useRenderPosition ? m_offset : GetExitVector();
            target.Normalize();
            return target;
        }
        if (m_hyperspaceToPosition)
        {
            return GetArrivalPosition(useRenderPosition);
        }
        if (m_faceDirection || m_rotateToCharge)
        {
            return ISpatial::PositionOf(m_owner);
        }
        Verify(false);
        return GalaxyPosition();
    }

    // Refreshes what depends on the owner's present place: the direction of a charge turn and the
    // offset of an exit. Update calls it before the step, because ApplySteering passes m_direction
    // straight on to the physics.
    void IMove::MoveSegment::PrepareUpdate()
    {
        if (m_done)
        {
            return;
        }
        if (m_rotateToCharge)
        {
            m_direction = ISpatial::PositionOf(m_owner).GetVectorTo(GetArrivalPosition(false)).GetNormalized();
        }
        else if (m_exitGravityWell)
        {
            m_offset = GetExitVector();
        }
    }

    // Decides whether the segment may go on. A turn without a target has nothing to reach, so it
    // passes; other segments need status 0, which a null target does not give. The test allows
    // enemy planets and posts no message, since it is repeated on each step.
    bool IMove::MoveSegment::IsTargetReachable() const
    {
        if ((m_faceDirection || m_rotateToCharge) && m_target == nullptr)
        {
            return true;
        }
        // A jump under way cannot be abandoned: the queue must keep its
        // segment until the drive is back outside the locked states, and
        // the ship has no gravity well of its own to route from meanwhile.
        if (m_hyperspaceToPosition && IHyperspace::IsInLockedHyperspaceState(m_owner))
        {
            return true;
        }
        const IMove* move = m_owner != nullptr ? m_owner->GetIMovePtr() : nullptr;
        return move != nullptr && move->GetCanMoveToStatus(m_target, false, true) == 0;
    }

    // Turning to charge and the jump itself aim at another well by their nature, so they are left
    // out; otherwise they would push a new route for themselves. An exit segment targets the well
    // it leaves, so it needs no route either.
    bool IMove::MoveSegment::NeedsHyperspaceRoute() const
    {
        return m_owner != nullptr && m_owner->GetIHyperspacePtr() != nullptr && !m_rotateToCharge &&
               !m_hyperspaceToPosition && IHyperspace::IsTargetInOtherGravityWell(m_target, *m_owner);
    }

    // Pushes the way to the target's well in front of this segment. The segment itself stays in
    // the queue, not done, and takes over again once the owner has reached that well.
    void IMove::MoveSegment::BuildHyperspaceRoute()
    {
        IMove* move = m_owner->GetIMovePtr();
        Entity* localOrbitBody = OrbitBodyAbove(m_owner);
        Entity* hyperspaceTarget = IHyperspace::GetOrbitBodyOfTargetForEntity(*m_owner, m_target);
        if (!VerifyText(hyperspaceTarget != nullptr, u"hyperspaceTarget != NULL") ||
            !VerifyText(localOrbitBody != hyperspaceTarget, u"localOrbitBody != hyperspaceTarget"))
        {
            return;
        }
        // When the well cannot be reached nothing is pushed, and the next step looks at the
        // question again.
        if (move->GetCanMoveToStatus(hyperspaceTarget, false, true) != 0)
        {
            return;
        }
        // Through a wormhole that leads straight there: fly to the wormhole,
        // whose go-to rule then makes the wormhole jump. (A move to the far
        // end itself would need this very route again, tick after tick.)
        const IOrbitBody* localBody = localOrbitBody != nullptr ? localOrbitBody->GetIOrbitBodyPtr() : nullptr;
        const Entity* ownerPlayerEntity = IPlayerOwned::GetEntityPlayerOwner(m_owner);
        const IPlayer* ownerPlayer = ownerPlayerEntity != nullptr ? ownerPlayerEntity->GetIPlayerPtr() : nullptr;
        if (localBody != nullptr && localBody->GetWormholeDestination() == hyperspaceTarget && ownerPlayer != nullptr &&
            ownerPlayer->GetResearchBoolModifier(ResearchBoolModifierType::AllowWormHoleTravel))
        {
            // PushMoveToPosition sets m_useTolerance, and only the tolerance branch of Step looks
            // for a wormhole to jump through. A plain go-to segment would stop at the wormhole.
            move->PushMoveToPosition(localOrbitBody, true, 0.0f, false, false, false);
            return;
        }
        Galaxy* galaxy = m_owner->GetGalaxy() != nullptr ? m_owner->GetGalaxy() : Galaxy::GetRunningGalaxy();
        if (galaxy == nullptr)
        {
            return;
        }
        PathFinderParams params(localOrbitBody, hyperspaceTarget, IPlayerOwned::GetEntityPlayerOwner(m_owner));
        params.traveller = m_owner;
        // The status test above allowed enemy planets, so a search that refuses them could fail
        // where that test passed. The retry flag below is set for that case.
        params.failIfEnemyPlanetFound = !move->AllowsEnemyPlanetsOnRoute();
        params.retryWithoutEnemyCheck = true;
        EntityList route;
        const int result = galaxy->FindPath(route, params);
        if (!VerifyText(result == PathFindResult::Success, u"findResult == PathFindResult::Success"))
        {
            return;
        }
        // Pushes go to the front, so the far end has to be pushed first. With stops A, B and then
        // the target, the reversed list skips the target, pushes B and then A, and the queue
        // becomes A, B, this segment.
        route.Reverse();
        if (route.Size() < 2)
        {
            // A single hop, pushed last step first. The queue then reads exit the well, turn to
            // charge, jump, and after those this segment.
            move->PushHyperspaceToPosition(hyperspaceTarget, localOrbitBody, false, false);
            move->PushRotateToCharge(hyperspaceTarget);
            move->PushExitGravityWell(localOrbitBody, hyperspaceTarget);
            return;
        }
        for (Entity* stop : route)
        {
            if (stop != hyperspaceTarget)
            {
                // Each stop is a plain move, not a jump. When it becomes the front, its target
                // lies in another well, so it builds its own single hop. The target's well is left
                // out because this segment already leads there.
                move->PushMoveToPosition(stop, true, move->GetArrivalDistance(stop), false, false, false);
            }
        }
    }

    // Keeps a ship from circling an exit point it cannot quite reach. The clock starts when the
    // ship's edge first comes within FAIL_SAFE_DISTANCE and keeps running if the ship drifts off
    // again; after FAIL_SAFE_SECONDS the exit counts as reached. The clock belongs to the unit's
    // IMove, so an exit segment and a detour ahead of it share it.
    bool IMove::MoveSegment::IsFailSafeArrived(const GalaxyPosition& destination) const
    {
        IMove* move = m_owner->GetIMovePtr();
        const float gap = ISpatial::PositionOf(m_owner).GetVectorTo(destination).GetLength() - SpatialRadiusOf(m_owner);
        const double now = g_TimeSystem.GetGameSeconds();
        if (!move->m_failSafeTimerStarted && gap < FAIL_SAFE_DISTANCE)
        {
            move->m_failSafeTimerStarted = true;
            move->m_failSafeHyperspaceTimerStartTime = float(now);
        }
        return move->m_failSafeTimerStarted &&
               now - double(move->m_failSafeHyperspaceTimerStartTime) > FAIL_SAFE_SECONDS;
    }

    // Ends the segment before its goal is reached. The physics goal goes with it, and a jump also
    // cancels the drive, which would otherwise go on without a segment to match it.
    void IMove::MoveSegment::Abort()
    {
        m_done = true;
        if (IShipPhysics* physics = PhysicsOf(m_owner))
        {
            physics->ClearGoal();
        }
        if (m_hyperspaceToPosition)
        {
            if (IHyperspace* drive = m_owner->GetIHyperspacePtr())
            {
                drive->CancelHyperspace(m_target);
            }
        }
    }

    // Turns the segment's kind into a goal for the physics and then limits the speed for
    // formations. It changes no queue state, so it can be repeated on each step. A hyperspace
    // segment sets no goal and leaves the ship to its drive.
    void IMove::MoveSegment::ApplySteering(const MoveSegment* next, const GalaxyPosition& destination)
    {
        IShipPhysics* physics = PhysicsOf(m_owner);
        if (physics == nullptr)
        {
            return;
        }
        if (m_avoidCollision)
        {
            if (next != nullptr)
            {
                const IRigidBody* rb = m_owner->GetIRigidBodyPtr();
                const float speed = rb != nullptr ? rb->GetLinearVelocity().GetLength() : 0.0f;
                const float gap = destination.GetVectorTo(next->GetDestinationPosition(false)).GetLength();
                // A detour point is normally passed at speed. If the next destination is nearer to
                // it than the ship needs for stopping, the ship brakes instead. With a stopping
                // distance of 200, a next destination 150 further on means arriving, one 500
                // further on means passing through.
                if (gap <= physics->GetStoppingDistance(speed))
                {
                    physics->SetArriveGoal(destination);
                }
                else
                {
                    physics->SetPassThroughGoal(destination);
                }
            }
            else
            {
                physics->SetPassThroughGoal(destination);
            }
        }
        else if (m_goToPosition || m_exitGravityWell)
        {
            physics->SetArriveGoal(destination);
        }
        else if (m_goThruPosition)
        {
            physics->SetPassThroughGoal(destination);
        }
        else if (m_goToMovingPosition)
        {
            // The target's speed goes along with the goal, so the ship can match it. A target
            // without a velocity side counts as standing still.
            const ILinearVelocity* velocity = m_target != nullptr ? m_target->GetILinearVelocityPtr() : nullptr;
            physics->SetFollowGoal(destination, velocity != nullptr ? velocity->GetLinearVelocity().GetLength() : 0.0f);
        }
        else if (m_hyperspaceToPosition)
        {
        }
        else if (m_faceDirection || m_rotateToCharge)
        {
            // The goal of the earlier travel is dropped first, so the ship turns without still
            // heading for its old destination.
            physics->ClearGoal();
            physics->SetFaceDirectionGoal(m_direction, IShipPhysics::ONE_DEGREE);
        }
        else
        {
            Verify(false);
        }
        // A formation flies at the pace of its slowest ship.
        const IFormationMember* member = m_owner->GetIFormationMemberPtr();
        const Entity* formation = member != nullptr ? member->GetFormation() : nullptr;
        const Entity* leader = member != nullptr ? member->GetFormationLeader() : nullptr;
        // Only formations led by a capital ship or a frigate are held to a common pace here; for
        // others the restriction is left as it is.
        if (formation != nullptr && leader != nullptr &&
            (leader->GetICapitalShipPtr() != nullptr || leader->GetIFrigatePtr() != nullptr))
        {
            physics->SetSpeedRestriction(formation->GetIFormationPtr()->GetFormationSpeed());
        }
    }

    // Works out the destination only once the step is known to be due, which spares finished and
    // unreachable segments the work. The overload below takes a destination the caller already
    // has.
    void IMove::MoveSegment::Update(const MoveSegment* next, bool starting)
    {
        if (IsStepDue())
        {
            Step(next, starting, GetDestinationPosition(false));
        }
    }

    void IMove::MoveSegment::Update(const MoveSegment* next, bool starting, const GalaxyPosition& destination)
    {
        if (IsStepDue())
        {
            Step(next, starting, destination);
        }
    }

    // This test also has an effect: a segment whose target can no longer be reached is marked
    // done, which makes Update drop it and start the next one.
    bool IMove::MoveSegment::IsStepDue()
    {
        if (m_done)
        {
            return false;
        }
        if (!IsTargetReachable())
        {
            m_done = true;
            return false;
        }
        return true;
    }

    // Carries out one tick of the segment. The cases are tried in order: squads first, then a
    // target in another well, then the segment's own kind. Each decides whether the segment is
    // done; an unfinished one gets its goal renewed at the end. The owner must exist and have a
    // move side.
    void IMove::MoveSegment::Step(const MoveSegment* next, bool starting, const GalaxyPosition& destination)
    {
        IMove* move = m_owner->GetIMovePtr();
        const GalaxyPosition ownerPosition = ISpatial::PositionOf(m_owner);
        IShipPhysics* physics = PhysicsOf(m_owner);
        // Refers to the goal set by an earlier ApplySteering call, since this step renews the goal
        // only at its end.
        const bool reached = physics != nullptr && physics->HasReachedGoal();
        if (m_owner->GetISquadPtr() != nullptr)
        {
            // A squad is finished when the destination lies within its own radius, whatever the
            // physics says. It also skips the hyperspace routes and the rules for each kind below.
            // A following squad is not finished by distance.
            if (!m_follow && SpatialRadiusOf(m_owner) >= ownerPosition.GetVectorTo(destination).GetLength())
            {
                m_done = true;
            }
        }
        else if (NeedsHyperspaceRoute())
        {
            // The segment is left undone on purpose: it has to remain behind the pushed route to
            // finish the move in the target's well.
            BuildHyperspaceRoute();
        }
        else if (m_goToPosition)
        {
            // A following move has no finish of its own. It lasts until its target becomes
            // unreachable, it is removed from the queue, or ClearFollow turns it into an ordinary
            // move.
            if (m_follow)
            {
            }
            else if (!m_useTolerance)
            {
                m_done = reached;
            }
            else
            {
                // Measured to the target itself, not to the point on the tolerance sphere. With a
                // tolerance of 300 and m_acceptCloser set, a ship 200 away is done where it
                // stands. A unit sent to itself is at distance 0.
                const float distance =
                    m_target == m_owner ? 0.0f : ownerPosition.GetVectorTo(ISpatial::PositionOf(m_target)).GetLength();
                if (reached || (m_acceptCloser && distance < m_tolerance))
                {
                    m_done = true;
                    if (physics != nullptr)
                    {
                        physics->ClearGoal();
                    }
                }
                // Asked whether or not the move has just finished, because reaching the wormhole
                // is only half of the way.
                if (IHyperspace::CanEntityTravelThroughWormhole(*m_owner, m_target))
                {
                    const IOrbitBody* body = m_target->GetIOrbitBodyPtr();
                    Entity* end = body != nullptr ? body->GetWormholeDestination() : nullptr;
                    // This push starts at once, so the jump becomes the front while this segment
                    // is still being stepped.
                    move->PushHyperspaceToPosition(end, OrbitBodyAbove(m_owner), true, true);
                    // The move now sits finished behind the jump, and Update takes it out from
                    // there.
                    m_done = true;
                }
            }
        }
        else if (m_goThruPosition || m_goToMovingPosition || m_faceDirection)
        {
            m_done = reached;
        }
        else if (m_exitGravityWell)
        {
            Entity* orbitBody = OrbitBodyAbove(m_owner);
            VerifyText(orbitBody != nullptr, u"orbitBody != NULL");
            const IHyperspace* drive = m_owner->GetIHyperspacePtr();
            const float arrival = physics != nullptr ? physics->GetSteeringArrivalDistance() : 0.0f;
            // Four things end an exit: the jump's target is no longer in another well, the ship is
            // beyond the exit radius and lined up, it is within the physics' arrival distance of
            // the exit point, or the fail-safe time has run out. The fail-safe stands last, so its
            // clock can start only when the others do not apply.
            if (!IHyperspace::IsTargetInOtherGravityWell(m_hyperspaceTarget, *m_owner) ||
                (drive != nullptr && orbitBody != nullptr && m_hyperspaceTarget != nullptr &&
                 drive->IsBeyondExitRadius(*orbitBody) && drive->IsAlignedForJump(*orbitBody, *m_hyperspaceTarget)) ||
                ownerPosition.GetVectorTo(destination).GetLength() <= arrival || IsFailSafeArrived(destination))
            {
                m_done = true;
                return;
            }
        }
        else if (m_hyperspaceToPosition)
        {
            // The place of entry is updated until the drive locks and is then frozen. The arrival
            // point is worked out from it, so changing it during the jump would move the exit.
            if (!IHyperspace::IsInLockedHyperspaceState(m_owner))
            {
                if (Entity* orbitBody = OrbitBodyAbove(m_owner))
                {
                    m_offsetFromOrbitBodyWhenHyperspaceEntered = ISpatial::PositionOf(orbitBody).GetVectorTo(ownerPosition);
                }
            }
            IHyperspace* drive = m_owner->GetIHyperspacePtr();
            // Only StartFirstMoveSegment passes starting as true, so the drive is told to begin
            // when the segment becomes the front and not again on each tick.
            if (starting && drive != nullptr)
            {
                drive->BeginHyperspace(m_travelThroughWormhole ? 4 : 2, m_target);
            }
            // A state of None after the start means the jump is over. A blocked drive can also be
            // at None without having jumped, so the segment then stays and waits.
            m_done = IHyperspace::StateOf(m_owner) == HyperspaceState::None &&
                     !(drive != nullptr && drive->IsHyperspaceBlocked());
        }
        else if (m_rotateToCharge)
        {
            if (Entity* orbitBody = OrbitBodyAbove(m_owner))
            {
                // Kept up to date while the ship turns, because PrepareUpdate aims the turn at the
                // arrival point and that point depends on this offset.
                m_offsetFromOrbitBodyWhenHyperspaceEntered = ISpatial::PositionOf(orbitBody).GetVectorTo(ownerPosition);
            }
            // If the owner and the jump's target already share a well there is nothing left to
            // charge for, so the turn ends at once.
            if (!IHyperspace::IsTargetInOtherGravityWell(m_hyperspaceTarget, *m_owner))
            {
                m_done = true;
            }
            else if ((reached || move->IsChargeRotationDone()) && IsFormationReadyToJump() &&
                     HasFleetLeaderGoneAhead())
            {
                // The ship faces the jump, by the goal's one degree or by the wider ten, and
                // neither its formation nor its fleet leader holds it back. Erasing this segment
                // then starts the jump behind it.
                m_done = true;
                if (physics != nullptr)
                {
                    physics->ClearGoal();
                }
            }
        }
        else if (m_avoidCollision)
        {
            Entity* orbitBody = OrbitBodyAbove(m_owner);
            VerifyText(orbitBody != nullptr, u"orbitBody != NULL");
            if (reached)
            {
                m_done = true;
                return;
            }
            // A detour may lie in front of an exit still to be flown. If the ship already meets
            // that exit's conditions, or its fail-safe time has run out, the rest of the detour is
            // pointless and is dropped.
            if (const MoveSegment* exit = move->GetFirstExitGravityWellSegment())
            {
                const IHyperspace* drive = m_owner->GetIHyperspacePtr();
                if ((drive != nullptr && orbitBody != nullptr && exit->m_hyperspaceTarget != nullptr &&
                     drive->IsBeyondExitRadius(*orbitBody) && drive->IsAlignedForJump(*orbitBody, *exit->m_hyperspaceTarget)) ||
                    exit->IsFailSafeArrived(exit->GetDestinationPosition(false)))
                {
                    m_done = true;
                    if (physics != nullptr)
                    {
                        physics->ClearGoal();
                    }
                }
            }
        }
        else
        {
            Verify(false);
        }
        // A finished segment sets no new goal; the next one does that when it is started.
        if (!m_done)
        {
            ApplySteering(next, destination);
        }
    }

    // ---- pushes

    void IMove::PushMoveToPosition(Entity* target, bool acceptCloser, float tolerance, bool follow, bool clear,
                                   bool start)
    {
        // The one push that uses a tolerance and lets the caller choose whether to clear the queue
        // and start. Building a route needs both off: clearing would drop the segment that asked
        // for the route, and starting would set off stops before the whole route is in place.
        MoveSegment segment;
        segment.m_owner = m_owner;
        segment.m_goToPosition = true;
        segment.m_useTolerance = true;
        segment.m_target = target;
        segment.m_acceptCloser = acceptCloser;
        segment.m_tolerance = tolerance;
        segment.m_follow = follow;
        PushMoveSegment(segment, clear, start);
    }

    // Heads for a fixed offset from the target instead of a tolerance around it. Like the
    // go-through, moving-position and face-direction pushes, it replaces the whole queue and
    // starts at once.
    void IMove::PushGoToPosition(const Vector3& offset, Entity* target)
    {
        MoveSegment segment;
        segment.m_owner = m_owner;
        segment.m_goToPosition = true;
        segment.m_target = target;
        segment.m_offset = offset;
        PushMoveSegment(segment, true, true);
    }

    void IMove::PushGoThruPosition(const Vector3& offset, Entity* target)
    {
        MoveSegment segment;
        segment.m_owner = m_owner;
        segment.m_goThruPosition = true;
        segment.m_target = target;
        segment.m_offset = offset;
        PushMoveSegment(segment, true, true);
    }

    void IMove::PushGoToMovingPosition(const Vector3& offset, Entity* target)
    {
        MoveSegment segment;
        segment.m_owner = m_owner;
        segment.m_goToMovingPosition = true;
        segment.m_target = target;
        segment.m_offset = offset;
        PushMoveSegment(segment, true, true);
    }

    void IMove::PushExitGravityWell(Entity* source, Entity* hyperspaceTarget)
    {
        MoveSegment segment;
        segment.m_owner = m_owner;
        segment.m_exitGravityWell = true;
        // The well being left is the target, so the segment counts as local, and the exit vector
        // is measured from that well's position.
        segment.m_target = source;
        segment.m_hyperspaceSource = source;
        segment.m_hyperspaceTarget = hyperspaceTarget;
        // A clock left running by an earlier exit would make the fail-safe end this one too early.
        m_failSafeTimerStarted = false;
        PushMoveSegment(segment, false, false);
    }

    void IMove::PushRotateToCharge(Entity* hyperspaceTarget)
    {
        MoveSegment segment;
        segment.m_owner = m_owner;
        segment.m_rotateToCharge = true;
        // The destination is also stored as the target, so reachability is checked for it and
        // removing that entity removes the turn as well.
        segment.m_target = hyperspaceTarget;
        segment.m_hyperspaceTarget = hyperspaceTarget;
        if (const Entity* orbitBody = OrbitBodyAbove(m_owner))
        {
            segment.m_offsetFromOrbitBodyWhenHyperspaceEntered = ISpatial::PositionOf(orbitBody).GetVectorTo(ISpatial::PositionOf(m_owner));
        }
        else
        {
            // Outside any well there is no body to measure from, so the owner's heading takes the
            // place of the offset.
            segment.m_offsetFromOrbitBodyWhenHyperspaceEntered = ISpatial::ForwardOf(m_owner);
        }
        PushMoveSegment(segment, false, false);
    }

    void IMove::PushHyperspaceToPosition(Entity* destination, Entity* source, bool throughWormhole, bool start)
    {
        MoveSegment segment;
        segment.m_owner = m_owner;
        segment.m_hyperspaceToPosition = true;
        segment.m_target = destination;
        segment.m_hyperspaceTarget = destination;
        segment.m_hyperspaceSource = source;
        segment.m_travelThroughWormhole = throughWormhole;
        segment.m_offsetFromOrbitBodyWhenHyperspaceEntered =
            source != nullptr ? ISpatial::PositionOf(source).GetVectorTo(ISpatial::PositionOf(m_owner)) : ISpatial::ForwardOf(m_owner);
        // Within a route start is false: the jump waits behind the exit and the turn. A wormhole
        // jump has neither and starts at once.
        PushMoveSegment(segment, false, start);
    }

    void IMove::PushAvoidCollision(const Vector3& offset, Entity* target, Entity* obstacle)
    {
        MoveSegment segment;
        segment.m_owner = m_owner;
        segment.m_avoidCollision = true;
        segment.m_target = target;
        segment.m_offset = offset;
        segment.m_collisionTarget = obstacle;
        // Goes in front without clearing, so the interrupted segment is still there and resumes
        // when the detour ends.
        PushMoveSegment(segment, false, true);
    }

    void IMove::PushFaceDirection(const Vector3& direction)
    {
        MoveSegment segment;
        segment.m_owner = m_owner;
        segment.m_faceDirection = true;
        // No target is set, which is why IsTargetReachable lets a turn without one pass.
        segment.m_direction = direction.GetNormalized();
        PushMoveSegment(segment, true, true);
    }

    // Turns a place into a direction once, at the time of the call. The ship does not keep turning
    // if it is moved afterwards.
    void IMove::FaceTowardsPosition(const GalaxyPosition& position)
    {
        if (IHyperspace::StateOf(m_owner) != HyperspaceState::None)
        {
            return;
        }
        PushFaceDirection(ISpatial::PositionOf(m_owner).GetVectorTo(position));
    }

    // The pushes above all end here. Nothing is taken in while the drive is in any hyperspace
    // state, and that includes the clearing: an order given in the middle of a jump leaves the
    // queue as it was.
    void IMove::PushMoveSegment(const MoveSegment& segment, bool clear, bool start)
    {
        if (IHyperspace::StateOf(m_owner) != HyperspaceState::None)
        {
            return;
        }
        VerifyText(!(segment.m_goThruPosition && segment.m_goToMovingPosition),
                   u"!(segment.m_goThruPosition && segment.m_goToMovingPosition)");
        // An empty queue has no front to compare with.
        if (segment.m_hyperspaceToPosition && !m_moveSegments.IsEmpty())
        {
            VerifyText(!m_moveSegments.Begin()->m_hyperspaceToPosition,
                       u"!segment.m_hyperspaceToPosition || !(*m_moveSegments.Begin()).m_hyperspaceToPosition");
        }
        // Cleared before the detour comparison below, so a clearing push finds no front and is
        // simply added.
        if (clear)
        {
            m_moveSegments.Clear();
        }
        // There is at most one detour at the front. A second one replaces it if its point is
        // nearer to the owner and is dropped otherwise. Squared lengths give the same order
        // without a square root: 300 against 400 becomes 90000 against 160000.
        if (segment.m_avoidCollision && !m_moveSegments.IsEmpty() && m_moveSegments.Begin()->m_avoidCollision)
        {
            const MoveSegment& front = *m_moveSegments.Begin();
            const GalaxyPosition ownerPosition = ISpatial::PositionOf(m_owner);
            const float newGap =
                ownerPosition.GetVectorTo(ISpatial::PositionOf(segment.m_target) + segment.m_offset).GetLengthSquared();
            const float frontGap =
                ownerPosition.GetVectorTo(ISpatial::PositionOf(front.m_target) + front.m_offset).GetLengthSquared();
            if (newGap < frontGap)
            {
                m_moveSegments.PopFront();
                m_moveSegments.PushFront(segment);
                NoteTargets(segment);
                StartFirstMoveSegment();
            }
        }
        else
        {
            m_moveSegments.PushFront(segment);
            NoteTargets(segment);
            if (start)
            {
                StartFirstMoveSegment();
            }
        }
        VerifySynced();
    }

    // ---- the queue

    bool IMove::IsIHyperspaceSynced() const
    {
        // Outside the locked states any queue will do. Inside them a hyperspace segment has to be
        // somewhere in the queue, not necessarily at the front.
        return !IHyperspace::IsInLockedHyperspaceState(m_owner) || GetHyperspaceMoveSegment() != nullptr;
    }

    void IMove::VerifySynced() const { VerifyText(IsIHyperspaceSynced(), u"IsIHyperspaceSynced()"); }

    // One tick of movement. Several segments can finish in the same tick, so the loop goes on with
    // the new front until one is not done, the queue is empty or the limit is reached.
    void IMove::Update()
    {
        VerifySynced();
        for (int i = 0; i < MAX_SEGMENTS_PER_UPDATE && !m_moveSegments.IsEmpty(); ++i)
        {
            const SegmentList::Iterator front = m_moveSegments.Begin();
            front->PrepareUpdate();
            // Passes false, because a segment reached here has already been started or needs no
            // start signal. The second segment is handed over for the braking decision of a
            // detour.
            front->Update(GetSecondMoveSegment(), false);
            // A segment that has just pushed a route ahead of itself is not done either, so the
            // loop stops and the route's first step is taken up on the next tick.
            if (!front->m_done)
            {
                break;
            }
            // Erasing starts the next segment, which may finish at once; the next pass then finds
            // it done and erases it too.
            EraseMoveSegment(front);
        }
        VerifySynced();
    }

    // Begins whatever is now at the front. It is called when the front changes, by a push, an
    // erased segment or a removed target, and it is the only place that signals the drive to begin
    // a jump.
    void IMove::StartFirstMoveSegment()
    {
        if (m_moveSegments.IsEmpty())
        {
            return;
        }
        MoveSegment& front = *m_moveSegments.Begin();
        const MoveSegment* next = GetSecondMoveSegment();
        // Steering sets the ship's goal only: the destination stays as it
        // was worked out for the step that follows.
        const GalaxyPosition destination = front.GetDestinationPosition(false);
        // The goal has to be set before the step. Otherwise the step would ask the physics about
        // the previous segment's goal, and one already reached could end the new segment at once.
        front.ApplySteering(next, destination);
        front.Update(next, true, destination);
        // The reference still means the segment that was started, even if its step pushed others
        // ahead of it. Its direction or exit offset is then ready for drawing and for the next
        // tick.
        front.PrepareUpdate();
    }

    IMove::SegmentList::Iterator IMove::EraseMoveSegment(SegmentList::Iterator segment)
    {
        VerifyText(!segment->m_hyperspaceToPosition || !IHyperspace::IsInLockedHyperspaceState(m_owner),
                   u"!(*segment).m_hyperspaceToPosition || !IHyperspace::IsInLockedHyperspaceState(m_owner)");
        // Worked out before Erase, after which the iterator can no longer be used.
        const bool wasFront = segment == m_moveSegments.Begin();
        const SegmentList::Iterator next = m_moveSegments.Erase(segment);
        // A go-to move that jumped through a wormhole is erased from behind the jump. The jump was
        // started by its push, and starting the front again would tell the drive to begin twice.
        if (wasFront)
        {
            StartFirstMoveSegment();
        }
        VerifySynced();
        return next;
    }

    // Does nothing to a unit in hyperspace. Clearing its queue would take away the segment that
    // the locked drive must have, so the jump runs to its end.
    void IMove::Stop()
    {
        VerifySynced();
        if (IHyperspace::StateOf(m_owner) == HyperspaceState::None)
        {
            m_moveSegments.Clear();
            if (IShipPhysics* physics = PhysicsOf(m_owner))
            {
                physics->ClearGoal();
            }
        }
        VerifySynced();
    }

    // Unlike Stop, this empties the queue even during a jump. The drive is reset along with it,
    // because a locked drive and an empty queue would break the rule that VerifySynced checks.
    void IMove::ClearForReleasedOwner(Entity* entity)
    {
        VerifySynced();
        VerifyText(entity == m_owner, u"pEntity == m_owner");
        m_moveSegments.Clear();
        if (IHyperspace* drive = m_owner->GetIHyperspacePtr())
        {
            drive->ResetForReleasedOwner();
        }
    }

    // Reports to the move system the target and the obstacle, the same two pointers that
    // HoldsTarget and RemoveMoveSegmentsWithTarget compare. A new kind of reference in a segment
    // would have to be added to all three.
    void IMove::NoteTargets(const MoveSegment& segment)
    {
        if (m_owner != nullptr)
        {
            MoveSystem::NoteTarget(*m_owner, segment.m_target);
            MoveSystem::NoteTarget(*m_owner, segment.m_collisionTarget);
        }
    }

    bool IMove::HoldsTarget(const Entity* entity) const
    {
        for (const MoveSegment& segment : m_moveSegments)
        {
            if (entity != nullptr && (segment.m_target == entity || segment.m_collisionTarget == entity))
            {
                return true;
            }
        }
        return false;
    }

    // Drops each segment that heads for the entity or goes around it. The front one needs more
    // care than the rest, since only it has a goal in the physics and perhaps a jump in the drive.
    void IMove::RemoveMoveSegmentsWithTarget(const Entity* entity)
    {
        if (m_moveSegments.IsEmpty() || entity == nullptr)
        {
            return;
        }
        auto hits = [entity](const MoveSegment& segment) {
            return segment.m_target == entity || segment.m_collisionTarget == entity;
        };
        const bool frontHit = hits(*m_moveSegments.Begin());
        if (frontHit)
        {
            // Aborted while it is still in the queue, so the goal and the jump are called off
            // before the segment disappears.
            m_moveSegments.Begin()->Abort();
        }
        for (SegmentList::Iterator i = m_moveSegments.Begin(); i != m_moveSegments.End();)
        {
            // Erase already returns the following element, so the iterator is moved on only past
            // segments that stay.
            i = hits(*i) ? m_moveSegments.Erase(i) : ++i;
        }
        // The new front is started only after all matches are gone; started earlier, it could be a
        // segment that is about to be erased.
        if (frontHit)
        {
            StartFirstMoveSegment();
        }
        VerifySynced();
    }

    // Following moves become ordinary ones and end by their usual arrival rule.
    void IMove::ClearFollow()
    {
        for (MoveSegment& segment : m_moveSegments)
        {
            segment.m_follow = false;
        }
    }

    // Cuts a route short, but only if an exit is still in the queue. With exit, turn, jump and
    // move queued, only the move remains. If its target is in another well, its next step builds a
    // new route from where the unit is now.
    void IMove::KeepFinalMoveSegment()
    {
        if (GetFirstExitGravityWellSegment() == nullptr)
        {
            return;
        }
        while (m_moveSegments.Size() > 1)
        {
            m_moveSegments.PopFront();
        }
    }

    void IMove::EndCollisionSegment()
    {
        if (IsOnCollisionSegment())
        {
            // The erased segment is the front, so the interrupted move behind it is started again.
            EraseMoveSegment(m_moveSegments.Begin());
        }
    }

    // ---- queries

    IMove::MoveSegment* IMove::GetFirstMoveSegment()
    {
        // Points into the queue, so it must not be used after that segment is erased.
        return m_moveSegments.IsEmpty() ? nullptr : &*m_moveSegments.Begin();
    }

    const IMove::MoveSegment* IMove::GetFirstMoveSegment() const
    {
        return m_moveSegments.IsEmpty() ? nullptr : &*m_moveSegments.ConstBegin();
    }

    const IMove::MoveSegment* IMove::GetSecondMoveSegment() const
    {
        if (m_moveSegments.Size() < 2)
        {
            return nullptr;
        }
        SegmentList::ConstIterator i = m_moveSegments.ConstBegin();
        ++i;
        return &*i;
    }

    const IMove::MoveSegment* IMove::GetHyperspaceMoveSegment() const
    {
        for (const MoveSegment& segment : m_moveSegments)
        {
            if (segment.m_hyperspaceToPosition)
            {
                return &segment;
            }
        }
        return nullptr;
    }

    const IMove::MoveSegment* IMove::GetFirstExitGravityWellSegment() const
    {
        for (const MoveSegment& segment : m_moveSegments)
        {
            if (segment.m_exitGravityWell)
            {
                return &segment;
            }
        }
        return nullptr;
    }

    bool IMove::IsOnCollisionSegment() const
    {
        return !m_moveSegments.IsEmpty() && m_moveSegments.ConstBegin()->m_avoidCollision;
    }

    // The queue runs in flying order, so the last segment with a target says where the unit ends
    // up, whatever stops and detours come before it.
    Entity* IMove::GetFinalTarget() const
    {
        Entity* last = nullptr;
        for (const MoveSegment& segment : m_moveSegments)
        {
            if (segment.m_target != nullptr)
            {
                last = segment.m_target;
            }
        }
        return last;
    }

    // Turns and detours are passed over, as they do not say where the unit is going. While a well
    // is being left, the answer is its exit point. With nothing else queued it is the owner's own
    // position.
    GalaxyPosition IMove::GetMoveDestinationPosition() const
    {
        for (const MoveSegment& segment : m_moveSegments)
        {
            if (!segment.m_faceDirection && !segment.m_rotateToCharge && !segment.m_avoidCollision)
            {
                return segment.GetDestinationPosition(false);
            }
        }
        return ISpatial::PositionOf(m_owner);
    }

    // The first segment that is not a detour decides. Turns use their stored direction, the others
    // the line to their destination. The up vector is kept from the present orientation, so the
    // ship does not roll over.
    Matrix33 IMove::GetDesiredOrientation() const
    {
        const ISpatial* spatial = m_owner->GetISpatialPtr();
        const Matrix33 orientation = spatial != nullptr ? spatial->GetOrientation() : Matrix33();
        for (const MoveSegment& segment : m_moveSegments)
        {
            if (segment.m_avoidCollision)
            {
                continue;
            }
            Vector3 direction;
            if (segment.m_faceDirection || segment.m_rotateToCharge)
            {
                direction = segment.m_direction;
            }
            else
            {
                const Vector3 toDestination = ISpatial::PositionOf(m_owner).GetVectorTo(segment.GetDestinationPosition(false));
                // The length is squared, so 0.01 stands for a distance of 0.1. Closer than that,
                // the line to the destination is too short to give a steady direction.
                if (toDestination.GetLengthSquared() > 0.01f)
                {
                    direction = toDestination / toDestination.GetLength();
                }
            }
            return Matrix33::CreateOrientation(direction, orientation.GetUp());
        }
        return orientation;
    }

    bool IMove::IsChargeRotationDone() const
    {
        const MoveSegment* front = GetFirstMoveSegment();
        if (front == nullptr || !front->m_rotateToCharge)
        {
            return false;
        }
        // StartFirstMoveSegment steps a new turn before PrepareUpdate has worked out its
        // direction. With a zero direction the dot product below would be 0 and say nothing, so
        // the physics answers instead.
        if (front->m_direction.GetLengthSquared() == 0.0f)
        {
            const IShipPhysics* physics = m_owner->GetIShipPhysicsPtr();
            return physics != nullptr && physics->IsFacingGoalDirection();
        }
        // For unit vectors the dot product is the cosine of the angle between them: 1 when facing
        // exactly, about 0.985 at ten degrees, less beyond that.
        return Vector3::Dot(ISpatial::ForwardOf(m_owner), front->m_direction) >= Math::Cos(TEN_DEGREES);
    }

    bool IMove::IsMovingToOrbitBody(const Entity* gravityWell) const
    {
        const MoveSegment* front = GetFirstMoveSegment();
        // Only tolerance moves qualify, the kind that PushMoveToPosition makes. Units that are
        // leaving the well, turning or on a detour give false, even if the move is waiting behind.
        return front != nullptr && gravityWell != nullptr && !front->m_done && front->m_target == gravityWell &&
               front->m_goToPosition && front->m_useTolerance;
    }

    bool IMove::AllowsEnemyPlanetsOnRoute() const
    {
        // A unit of a capture-resources, colonize or star base mission may
        // cross enemy planets while its route is not dangerous; an attack
        // mission's never does.
        // Trade runs refuse enemy planets once cargo ships steer.
        const IMissionRosterMember* member = m_owner->GetIMissionRosterMemberPtr();
        const Entity* mission = member != nullptr ? member->GetMission() : nullptr;
        switch (member != nullptr ? member->GetMissionType() : MissionType::Invalid)
        {
        case MissionType::AttackPlanet:
            return false;
        case MissionType::CaptureResources:
        case MissionType::Colonize:
        case MissionType::BuildStarBase:
        {
            // The mission and its mission side can be used without a check: GetMissionType gives
            // one of these kinds only after finding both.
            const ISingleUnitMission* route = SingleUnitMission::RouteSideOf(*mission->GetIMissionPtr());
            return route == nullptr || !route->IsRouteDangerous(*m_owner, false);
        }
        default:
            return true;
        }
    }

    // How near counts as arrived. For something that is not an orbit body it is the sum of both
    // radii, so a unit of radius 50 stops 450 from the middle of a target of radius 400.
    float IMove::GetArrivalDistance(const Entity* target) const
    {
        const float sum = SpatialRadiusOf(m_owner) + SpatialRadiusOf(target);
        const IOrbitBody* body = target != nullptr ? target->GetIOrbitBodyPtr() : nullptr;
        if (body == nullptr)
        {
            return sum;
        }
        if (target != OrbitBodyAbove(m_owner))
        {
            // In another well it is enough to be inside its move area, so a passing unit need not
            // fly up to the planet.
            return body->GetDefinition() != nullptr ? body->GetDefinition()->moveAreaRadius : sum;
        }
        const bool isWormhole = body->GetDefinition() != nullptr && body->GetDefinition()->isWormhole;
        // A body without a mesh has nothing to keep clear of, so the owner's own radius is enough.
        // Wormholes keep the full sum although they may have no mesh.
        return !body->HasMesh() && !isWormhole ? SpatialRadiusOf(m_owner) : sum;
    }

    // 3: no target; 1: another well and the owner cannot jump; 5: an enemy
    // the owner's player does not detect; 4: an enemy in hyperspace to no
    // known well; 7: a mine's target beyond its start follow range; 8: no route; 6: an automatic order may not leave the well;
    // 0: the owner can move there.
    int IMove::GetCanMoveToStatus(Entity* target, bool postMessage, bool allowEnemyPlanets) const
    {
        // The tests run in a fixed order, and the first that applies gives the status, so a target
        // may also fail later ones. The path search, which walks the galaxy, comes after the
        // simple tests.
        if (target == nullptr)
        {
            return 3;
        }
        Entity* ownerBody = OrbitBodyAbove(m_owner);
        Entity* targetBody = OrbitBodyAbove(target);
        if (ownerBody != targetBody && !IHyperspace::CanEntityHyperspace(*m_owner))
        {
            return 1;
        }
        const IPlayerOwned* ownerOwned = m_owner->GetIPlayerOwnedPtr();
        const IPlayerOwned* targetOwned = target->GetIPlayerOwnedPtr();
        // A player is no enemy of itself (the galaxy's player of an index
        // has that index): a unit of its own side, as a fighter's leader
        // is, needs no look-up of the owner's player.
        if (ownerOwned != nullptr && targetOwned != nullptr && targetOwned->GetPlayerIndex() != -1 &&
            targetOwned->GetPlayerIndex() != ownerOwned->GetPlayerIndex())
        {
            const Entity* playerEntity = IPlayerOwned::GetEntityPlayerOwner(m_owner);
            const IPlayer* player = playerEntity != nullptr ? playerEntity->GetIPlayerPtr() : nullptr;
            // Planets and stars are left out, so an enemy's planet can be a destination without
            // being detected.
            if (player != nullptr && player->IsEnemy(targetOwned->GetPlayerIndex()) &&
                target->GetIPlanetPtr() == nullptr && target->GetIStarPtr() == nullptr)
            {
                // A space mine may go for an enemy in its own well even if its player does not
                // detect that enemy.
                if (!player->IsDetected(*target) && !(IsSpaceMineEntity(*m_owner) && ownerBody == targetBody))
                {
                    return 5;
                }
                if (IHyperspace::IsInLockedHyperspaceState(target) &&
                    IHyperspace::GetOrbitBodyOrHyperspaceDestination(target, m_owner, false) == nullptr)
                {
                    return 4;
                }
            }
        }
        if (const ISpaceMine* mine = m_owner->GetISpaceMinePtr())
        {
            const ISpaceMineDef* mineDef = mine->GetSpaceMineDef();
            if (mineDef != nullptr && GetEntityDistance(*m_owner, *target, true) > mineDef->targetStartFollowRange)
            {
                return 7;
            }
        }
        if (m_owner->GetIHyperspacePtr() != nullptr)
        {
            const IOrbitBody* ownerOrbitBody = ownerBody != nullptr ? ownerBody->GetIOrbitBodyPtr() : nullptr;
            Entity* destination = nullptr;
            if (const IChild* child = target->GetIChildPtr())
            {
                destination = child->GetOrbitBody();
            }
            else
            {
                destination = targetBody;
            }
            // No path is searched for when a wormhole leads straight to the destination, the same
            // case in which BuildHyperspaceRoute flies to the wormhole.
            const bool skipRoute = ownerOrbitBody != nullptr && ownerOrbitBody->GetWormholeDestination() == destination;
            if (!skipRoute && destination != ownerBody)
            {
                Galaxy* galaxy = m_owner->GetGalaxy() != nullptr ? m_owner->GetGalaxy() : Galaxy::GetRunningGalaxy();
                PathFinderParams params(ownerBody, destination, IPlayerOwned::GetEntityPlayerOwner(m_owner));
                params.traveller = m_owner;
                params.failIfEnemyPlanetFound = !allowEnemyPlanets;
                EntityList route;
                // Without a galaxy no path can be found, so that counts as a failed search and
                // ends in status 8.
                const int result = galaxy != nullptr ? galaxy->FindPath(route, params) : int(PathFindResult::Failed);
                if (result != PathFindResult::Success)
                {
                    if (postMessage)
                    {
                        PostPathMessage(*m_owner, result);
                    }
                    return 8;
                }
            }
            // Automatic orders keep a unit in its well, with MOVEARBITRARYAUTO as the one
            // exception. Units without a drive do not get this far, as a target in another well
            // has already given them status 1.
            const int order = CurrentOrderOf(m_owner);
            if (IHyperspace::IsTargetInOtherGravityWell(target, *m_owner) && IsAutoOrder(order) &&
                order != Order::MOVEARBITRARYAUTO)
            {
                return 6;
            }
        }
        return 0;
    }

    // ---- state

    void IMove::Load(Archive& archive)
    {
        // The queue is replaced, not added to. Nothing is started here, so a saved jump goes on
        // from the drive's own state and the next Update carries on with the front.
        m_moveSegments.Clear();
        unsigned int count = 0;
        archive.ReadUnsignedInt(u"moveSegmentCount", count);
        // The loop also stops at the first failed read, so a wrong count cannot fill the queue
        // with empty segments.
        for (unsigned int i = 0; i < count && !archive.HasReadFailed(); ++i)
        {
            // Added at the back, because Save writes the queue from the front; PushFront would
            // reverse the route.
            MoveSegment& segment = m_moveSegments.PushBack(MoveSegment());
            archive.ReadObject(u"moveSegment", segment);
        }
        archive.ReadBool(u"failSafeTimerStarted", m_failSafeTimerStarted);
        archive.ReadFloat(u"failSafeHyperspaceTimerStartTime", m_failSafeHyperspaceTimerStartTime);
    }

    void IMove::Save(Archive& archive) const
    {
        unsigned int count = unsigned(m_moveSegments.Size());
        archive.WriteUnsignedInt(u"moveSegmentCount", count);
        for (const MoveSegment& segment : m_moveSegments)
        {
            // Write is not const, so the const segment is copied for it.
            MoveSegment copy = segment;
            archive.WriteObject(u"moveSegment", copy);
        }
        archive.WriteBool(u"failSafeTimerStarted", m_failSafeTimerStarted);
        archive.WriteFloat(u"failSafeHyperspaceTimerStartTime", m_failSafeHyperspaceTimerStartTime);
    }

    uint32_t IMove::GetCheckSum() const
    {
        uint32_t sum = 0;
        for (const MoveSegment& segment : m_moveSegments)
        {
            sum += segment.GetCheckSum();
        }
        // The fail-safe clock counts as well, because it decides when an exit ends and so affects
        // the movement.
        return sum + CalculateCheckSum(m_failSafeHyperspaceTimerStartTime) + (m_failSafeTimerStarted ? 1u : 0u);
    }

    void IMove::WriteCheckSumText() const
    {
        const Galaxy* galaxy = m_owner->GetGalaxy();
        CheckSumSystem* log = galaxy != nullptr ? galaxy->GetCheckSumSystem() : nullptr;
        if (log == nullptr)
        {
            return;
        }
        FixedString<512> line;
        for (const MoveSegment& s : m_moveSegments)
        {
            // Some labels occur twice, so the order of the arguments matters: the first O, D, AC
            // and T are owner, done, avoid collision and target, the second ones offset, accept
            // closer, tolerance and direction by their place in the line. Vectors and the
            // tolerance are logged as their checksums.
            String::Format(line,
                           u"MoveSegment O=%d D=%d GTP=%d GThP=%d GTM=%d FD=%d EX=%d RC=%d HP=%d WH=%d AC=%d T=%d "
                           u"HT=%d HS=%d CT=%d O=%d EH=%d AC=%d UT=%d T=%d D=%d F=%d\n",
                           int(IDOf(s.m_owner)), int(s.m_done), int(s.m_goToPosition), int(s.m_goThruPosition),
                           int(s.m_goToMovingPosition), int(s.m_faceDirection), int(s.m_exitGravityWell),
                           int(s.m_rotateToCharge), int(s.m_hyperspaceToPosition), int(s.m_travelThroughWormhole),
                           int(s.m_avoidCollision), int(IDOf(s.m_target)), int(IDOf(s.m_hyperspaceTarget)),
                           int(IDOf(s.m_hyperspaceSource)), int(IDOf(s.m_collisionTarget)),
                           int(CalculateVector3CheckSum(s.m_offset)),
                           int(CalculateVector3CheckSum(s.m_offsetFromOrbitBodyWhenHyperspaceEntered)),
                           int(s.m_acceptCloser), int(s.m_useTolerance), int(CalculateCheckSum(s.m_tolerance)),
                           int(CalculateVector3CheckSum(s.m_direction)), int(s.m_follow));
            log->WriteSyncLog(line.Get());
        }
        String::Format(line, u"FailSafe (%d) (%f)\n", int(m_failSafeTimerStarted),
                       double(m_failSafeHyperspaceTimerStartTime));
        log->WriteSyncLog(line.Get());
    }

    bool IMove::GetDebugText(int line, StringBuffer text) const
    {
        if (line == 0)
        {
            const double elapsed =
                m_failSafeTimerStarted ? g_TimeSystem.GetGameSeconds() - double(m_failSafeHyperspaceTimerStartTime) : 0.0;
            String::Format(text, u"UsingTimer = %s Time = %f", TrueFalse(m_failSafeTimerStarted), elapsed);
            return true;
        }
        if (line < 0 || line > m_moveSegments.Size())
        {
            return false;
        }
        const MoveSegment& segment = *m_moveSegments.ConstGetIterator(line - 1);
        const char16_t* targetName = u"None";
        if (segment.m_target != nullptr)
        {
            const IName* name = segment.m_target->GetINamePtr();
            targetName = name != nullptr ? name->GetName().Get() : u"non-IName";
        }
        String::Format(text, u"Method = %s TargetName = %s Follow = %s", segment.GetKindName(), targetName,
                       TrueFalse(segment.m_follow));
        return true;
    }
}
