// The geometry of orders: the formation direction every queued order gets,
// the move segment that stands for an order, the plan drawn as a unit's
// order lines and the waypoint chaining of two move orders. Nothing here
// moves a unit.

#include "Game/Entity/Interfaces/IOrder.h"
#include "Game/Entity/Interfaces/ISquad.h"

#include "Engine/Debug/Verify.h"
#include "Engine/Math/Math.h"
#include "Game/Core/GalaxyGame.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/ChildAncestorType.h"
#include "Game/Entity/Interfaces/IChild.h"
#include "Game/Entity/Interfaces/IFormationMember.h"
#include "Game/Entity/Interfaces/IHyperspace.h"
#include "Game/Entity/Interfaces/IOrbitBody.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Interfaces/IShipPhysics.h"
#include "Game/Entity/Interfaces/ISpatial.h"
#include "Game/Entity/Interfaces/OrderActions.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Galaxy/PathFinderParams.h"

namespace Kvar
{
    namespace
    {
        // In radians, because ShouldPassThroughFirstWaypoint compares it with the result of
        // Math::ArcCos.
        constexpr float FORTY_FIVE_DEGREES = 0.7853982f;

        // Finds the body whose gravity well an entity belongs to. The child interface is asked
        // first and its answer is final, even when it is null, so callers must expect null for an
        // entity that is between wells. Only an entity without a child interface can stand for
        // itself, and only if it is an orbit body.
        Entity* OrbitBodyOf(const Entity* entity)
        {
            if (entity == nullptr)
            {
                return nullptr;
            }
            if (const IChild* child = entity->GetIChildPtr())
            {
                return child->GetOrbitBody();
            }
            return entity->GetIOrbitBodyPtr() != nullptr ? const_cast<Entity*>(entity) : nullptr;
        }

        // Null means the owner sets its own direction: it is no formation member, has no leader,
        // or is the leader itself. Filtering out the leader keeps FixOrderSegment from reading the
        // owner's own queue as if it were someone else's.
        Entity* FormationLeaderOf(const Entity& owner)
        {
            const IFormationMember* member = owner.GetIFormationMemberPtr();
            Entity* leader = member != nullptr ? member->GetFormationLeader() : nullptr;
            return leader != &owner ? leader : nullptr;
        }

        Vector3 FormationOffsetFor(const Entity* owner, const IOrder::OrderSegment& order)
        {
            const IFormationMember* member = owner != nullptr ? owner->GetIFormationMemberPtr() : nullptr;
            return member != nullptr && member->GetFormation() != nullptr ? member->GetFormationOffsetForOrder(&order)
                                                                           : Vector3();
        }

        // The vector from the source to where the owner leaves it towards
        // the target, starting from the point.
        Vector3 GetOrderExitVector(const Entity* owner, const Entity& source, const Entity& target,
                                   const GalaxyPosition& point)
        {
            const IHyperspace* drive = owner != nullptr ? owner->GetIHyperspacePtr() : nullptr;
            // Without a drive the exit point is the given point itself, so the result is then
            // simply the point's offset from the source.
            const GalaxyPosition exitPoint = drive != nullptr ? drive->GetHyperspaceExitPoint(source, target, point) : point;
            // A formation member leaves beside its leader once formations fly.
            return ISpatial::PositionOf(&source).GetVectorTo(exitPoint);
        }
    }

    // Returns a copy in which only formationDirection may differ. Followers take the direction
    // from their leader, while everyone else in a formation gets it from the geometry of the order
    // and the one before it.
    IOrder::OrderSegment IOrder::FixOrderSegment(const OrderSegment& segment,
                                                 const OrderSegment* previousWithTarget) const
    {
        OrderSegment fixed = segment;
        // An order without a target, or an owner that can't be in a formation, keeps whatever
        // direction the segment came with.
        if (segment.m_target == nullptr || m_owner->GetIFormationMemberPtr() == nullptr)
        {
            return fixed;
        }
        if (const Entity* leader = FormationLeaderOf(*m_owner))
        {
            const IOrder* leaderOrders = leader->GetIOrderPtr();
            // The leader's last targeted order is used rather than its current one, so a
            // follower's queued order matches where the leader will end up. A leader with no such
            // order lends its present facing.
            const OrderSegment* last = leaderOrders != nullptr ? leaderOrders->GetLastOrderSegmentWithTarget() : nullptr;
            fixed.formationDirection = last != nullptr ? last->formationDirection : ISpatial::ForwardOf(leader);
        }
        else
        {
            IMove::MoveSegment move;
            // The leg starts where the previous targeted order ends, or at the owner when there is
            // none. The position is copied out here because the next call overwrites the same
            // move. For example, a start at (0,0,0) and an end at (0,0,500) give the direction
            // (0,0,1).
            const GalaxyPosition start =
                previousWithTarget != nullptr
                    ? MakeMoveSegmentForOrder(previousWithTarget->m_target, *previousWithTarget, move)
                          .GetDestinationPosition(false)
                    : ISpatial::PositionOf(m_owner);
            const GalaxyPosition end = MakeMoveSegmentForOrder(segment.m_target, segment, move).GetDestinationPosition(false);
            if (segment.m_order == Order::EXITGRAVITYWELL)
            {
                // When leaving a well, the direction runs from the place of departure to the exit
                // target, not along the way to the place of departure.
                fixed.formationDirection = end.GetVectorTo(ISpatial::PositionOf(segment.m_exitGravityWellTarget)).GetNormalized();
            }
            else
            {
                fixed.formationDirection = start.GetVectorTo(end).GetNormalized();
            }
        }
        // A direction no longer than 0.1 (0.01 squared) is too short to orient a formation, so the
        // owner's facing replaces it. This also covers a short direction copied from a leader. The
        // check below requires the facing itself to be longer than that.
        if (fixed.formationDirection.GetLengthSquared() <= 0.01f)
        {
            fixed.formationDirection = ISpatial::ForwardOf(m_owner);
            VerifyText(fixed.formationDirection.GetLengthSquared() > 0.01f,
                       u"fixedOrderSegment.formationDirection.GetLengthSquared() > 0.01f");
        }
        return fixed;
    }

    // Fills the caller's segment and returns that same object, so a second call with it replaces
    // the first result; read positions out in between. The target is passed separately because
    // BuildOrderMovePlan may aim the order at an orbit body instead of the order's own target.
    IMove::MoveSegment& IOrder::MakeMoveSegmentForOrder(Entity* target, const OrderSegment& order,
                                                        IMove::MoveSegment& segment) const
    {
        VerifyText(target != nullptr, u"target != NULL");
        // Resetting first matters because callers reuse one segment, and flags such as
        // m_exitGravityWell would otherwise carry over from the last order.
        segment = IMove::MoveSegment();
        segment.m_owner = order.m_owner;
        if (order.m_order == Order::EXITGRAVITYWELL)
        {
            segment.m_exitGravityWell = true;
            segment.m_hyperspaceTarget = order.m_exitGravityWellTarget;
            segment.m_hyperspaceSource = target;
        }
        else
        {
            segment.m_goToPosition = true;
        }
        segment.m_target = target;
        // The formation offset is added on top of the order's own: an order offset of (100,0,0)
        // and a formation offset of (0,0,-20) give (100,0,-20). Outside a formation the second
        // part is zero.
        segment.m_offset = order.m_offset + FormationOffsetFor(order.m_owner, order);
        // Arbitrary moves name an exact point, so their tolerance is switched off. Ability orders
        // lose it only when the ability targets a position; without an owner that can't be asked
        // and the tolerance stays on. The value is copied below in either case, so readers must
        // check m_useTolerance.
        bool useTolerance = order.m_order != Order::MOVEARBITRARY && order.m_order != Order::MOVEARBITRARYAUTO;
        if (useTolerance && (order.m_order == Order::USETARGETABILITY || order.m_order == Order::USETARGETABILITYAUTO) &&
            order.m_owner != nullptr)
        {
            useTolerance = !OrderActions::Get().DoesAbilityTargetPosition(*order.m_owner, order.m_abilityIndex);
        }
        segment.m_useTolerance = useTolerance;
        segment.m_tolerance = order.m_reachTolerance;
        return segment;
    }

    IMove::MoveSegment& IOrder::MakeExitGravityWellMoveSegment(Entity* destination, const OrderSegment& order,
                                                               IMove::MoveSegment& segment,
                                                               const GalaxyPosition& position, Entity* source) const
    {
        VerifyText(destination != nullptr, u"target != NULL");
        segment = IMove::MoveSegment();
        segment.m_exitGravityWell = true;
        segment.m_owner = order.m_owner;
        segment.m_target = source;
        segment.m_hyperspaceSource = source;
        segment.m_hyperspaceTarget = destination;
        // A null source is accepted: the caller gets a segment without an exit offset, since there
        // is no body to measure it from.
        if (source == nullptr || destination == nullptr)
        {
            return segment;
        }
        const IOrbitBody* sourceBody = source->GetIOrbitBodyPtr();
        // The wormhole route applies only if the source's wormhole leads to this very destination
        // and the owner can use it. The offset then keeps its default, because no exit point
        // towards the destination is needed.
        const bool throughWormhole = sourceBody != nullptr && sourceBody->GetWormholeDestination() == destination &&
                                     order.m_owner != nullptr &&
                                     IHyperspace::CanEntityTravelThroughWormhole(*order.m_owner, source);
        if (!throughWormhole)
        {
            segment.m_offset = GetOrderExitVector(order.m_owner, *source, *destination, position);
        }
        return segment;
    }

    IMove::MoveSegment& IOrder::MakeHyperspaceMoveSegment(Entity* destination, Entity* source,
                                                          const OrderSegment& order, IMove::MoveSegment& segment,
                                                          const GalaxyPosition& position) const
    {
        VerifyText(destination != nullptr, u"target != NULL");
        segment = IMove::MoveSegment();
        segment.m_hyperspaceToPosition = true;
        segment.m_owner = order.m_owner;
        segment.m_target = destination;
        segment.m_hyperspaceTarget = destination;
        segment.m_hyperspaceSource = source;
        if (source != nullptr)
        {
            // The place of entry is stored relative to the source body, so position must be where
            // the owner leaves that well. BuildOrderMovePlan passes the end of the preceding exit
            // segment.
            segment.m_offsetFromOrbitBodyWhenHyperspaceEntered = ISpatial::PositionOf(source).GetVectorTo(position);
        }
        return segment;
    }

    // Appends to plan without clearing it. startPosition is a by-value copy that moves forward
    // from segment to segment, so each leg begins where the one before it ended.
    void IOrder::BuildOrderMovePlan(Entity* target, Entity* from, const OrderSegment& order, IMove::SegmentList& plan,
                                    GalaxyPosition startPosition) const
    {
        if (target == nullptr || from == nullptr)
        {
            return;
        }
        Entity* fromBody = OrbitBodyOf(from);
        Entity* targetBody = IHyperspace::GetOrbitBodyOfTargetForEntity(*from, target);
        // A target in another well is replaced by that well's body. In the same well, or when no
        // body is known, the target itself is kept.
        Entity* effectiveTarget = targetBody != fromBody && targetBody != nullptr ? targetBody : target;
        const Entity* owner = order.m_owner != nullptr ? order.m_owner : m_owner;
        // Stays empty for squads, planet modules and star bases, which skip the search, and when
        // there is no galaxy to search.
        EntityList route;
        // A move within one gravity well plans no route (the branch below
        // takes it before the route is read): no search for it.
        if (fromBody != targetBody && owner->GetISquadPtr() == nullptr && owner->GetIPlanetModulePtr() == nullptr &&
            owner->GetIStarBasePtr() == nullptr)
        {
            Galaxy* galaxy = owner->GetGalaxy() != nullptr ? owner->GetGalaxy() : Galaxy::GetRunningGalaxy();
            const IMove* fromMove = from->GetIMovePtr();
            PathFinderParams params(fromBody, OrbitBodyOf(effectiveTarget), IPlayerOwned::GetEntityPlayerOwner(owner));
            params.failIfEnemyPlanetFound = fromMove != nullptr && !fromMove->AllowsEnemyPlanetsOnRoute();
            if (galaxy != nullptr && galaxy->FindPath(route, params) != PathFindResult::Success)
            {
                // Whatever a failed search left behind is dropped, so that no partial route is
                // drawn.
                route.Clear();
            }
            // The drawing stops where the local player's knowledge ends.
            if (galaxy != nullptr && !galaxy->IsFullVisibilityEnabled())
            {
                for (EntityList::Iterator i = route.Begin(); i != route.End(); ++i)
                {
                    const IOrbitBody* body = (*i)->GetIOrbitBodyPtr();
                    if (body == nullptr || !body->IsExploredByLocalPlayer())
                    {
                        // Everything from the first unexplored stop onwards goes, even stops
                        // explored earlier: A, B, C with B unexplored leaves A. Erase hands back
                        // the next position, so i ends at End and the break is needed to keep the
                        // outer loop from stepping past it.
                        while (i != route.End())
                        {
                            i = route.Erase(i);
                        }
                        break;
                    }
                }
            }
        }
        const IMove* fromMove = from->GetIMovePtr();
        // An entity outside any well but already moving has its running segment drawn first, and
        // the rest of the plan continues from that segment's end.
        if (fromBody == nullptr && fromMove != nullptr && fromMove->HasMoveSegments())
        {
            const IMove::MoveSegment& front = *fromMove->GetFirstMoveSegment();
            plan.PushBack(front);
            startPosition = front.GetDestinationPosition(true);
        }
        IMove::MoveSegment segment;
        // One segment is enough within a single well, and it is also the fallback when the start
        // is known but the route is empty.
        if (fromBody == targetBody || (route.IsEmpty() && fromBody != nullptr))
        {
            const IMove::MoveSegment* front = fromMove != nullptr ? fromMove->GetFirstMoveSegment() : nullptr;
            // An owner already on its way out of the well is drawn leaving towards the target of
            // that running jump, not moving to the order's target.
            if (from == owner && front != nullptr && front->m_exitGravityWell)
            {
                MakeExitGravityWellMoveSegment(front->m_hyperspaceTarget, order, segment, startPosition, fromBody);
            }
            else
            {
                MakeMoveSegmentForOrder(effectiveTarget, order, segment);
            }
            plan.PushBack(segment);
            return;
        }
        // Each hop adds two segments, the exit and the jump: from A with the route B, C the plan
        // gets A's exit, the jump to B, B's exit and the jump to C. Without a starting body the
        // first stop adds nothing and only becomes the start of the next hop.
        Entity* current = fromBody;
        for (Entity* stop : route)
        {
            if (current != nullptr)
            {
                plan.PushBack(MakeExitGravityWellMoveSegment(stop, order, segment, startPosition, current));
                startPosition = segment.GetDestinationPosition(true);
                plan.PushBack(MakeHyperspaceMoveSegment(stop, current, order, segment, startPosition));
                startPosition = segment.GetDestinationPosition(true);
            }
            current = stop;
        }
    }

    int IOrder::GetMoveLineKind(const IHyperspace* drive, const Entity* owner, const Entity* entity, const Entity* other)
    {
        const int state = drive != nullptr ? int(drive->GetHyperspaceState()) : int(HyperspaceState::None);
        if (state == HyperspaceState::None)
        {
            return 0;
        }
        // Tested before the drive's state, so a charging drive with a target in another well gives
        // 2, not 3. Without an owner this test is skipped.
        if (owner != nullptr && ((entity != nullptr && IHyperspace::IsTargetInOtherGravityWell(entity, *owner)) ||
                                 (other != nullptr && IHyperspace::IsTargetInOtherGravityWell(other, *owner))))
        {
            return 2;
        }
        // The range test relies on the order of the HyperspaceState values; a state placed between
        // Charging and Wormhole would count as 3 too.
        return state >= HyperspaceState::Charging && state <= HyperspaceState::Wormhole ? 3 : 1;
    }

    // Decides whether the owner may fly on through the first waypoint instead of stopping there.
    // Both orders must be plain MOVEARBITRARY orders with targets; the automatic kind does not
    // chain. The second order comes from this queue, so first is expected to be its front order.
    bool IOrder::ShouldPassThroughFirstWaypoint(const OrderSegment& first) const
    {
        const OrderSegment* second = GetSecondOrderSegment();
        if (second == nullptr || first.m_order != Order::MOVEARBITRARY || second->m_order != Order::MOVEARBITRARY ||
            first.m_target == nullptr || second->m_target == nullptr)
        {
            return false;
        }
        // A squad's first fighter steers for it.
        const ISquad* squad = m_owner->GetISquadPtr();
        const Entity* mover = squad != nullptr ? squad->GetFirstFighter() : m_owner;
        const IShipPhysics* physics = mover != nullptr ? mover->GetIShipPhysicsPtr() : nullptr;
        if (physics == nullptr)
        {
            return false;
        }
        IMove::MoveSegment segment;
        const GalaxyPosition from = MakeMoveSegmentForOrder(first.m_target, first, segment).GetDestinationPosition(false);
        const GalaxyPosition to = MakeMoveSegmentForOrder(second->m_target, *second, segment).GetDestinationPosition(false);
        const Vector3 leg = from.GetVectorTo(to);
        const float length = leg.GetLength();
        const IShipPhysics::State& state = physics->GetState();
        // The next leg must be at least as long as both the stopping distance and the turn radius.
        // With Stopping 300 and TurnRadius 200, a leg of 250 is refused.
        if (length < state.Stopping || length < state.TurnRadius)
        {
            return false;
        }
        // Rounding can push the dot product of two unit vectors slightly past 1, where an arc
        // cosine is undefined, hence the clamp. The angle is between the mover's present facing
        // and the leg from the first waypoint to the second: a cosine of 0.8 is about 0.64 radians
        // and passes, 0.6 is about 0.93 and does not.
        const float cosine = Math::Clamp(Vector3::Dot(leg.GetNormalized(), ISpatial::ForwardOf(mover)), -1.0f, 1.0f);
        return Math::ArcCos(cosine) <= FORTY_FIVE_DEGREES;
    }
}
