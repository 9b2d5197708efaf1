/*
 * Keeps an entity's queue of orders and carries out the one at the front. The Push methods build a
 * segment for PushNewOrder, which may clear older orders, inserts the new one and starts it if it
 * is now first. Start turns a segment into moves, attacks or abilities, while Update drives the
 * order AI. PopCurrentOrder ends the front order and starts the next. An order behind a running
 * jump survives a clear. Beside the queue stands a remembered place, m_preAutoActionTarget with
 * its offset, which records where the unit stood before automatic orders drew it away.
 */
#include "Game/Entity/Interfaces/IOrder.h"
#include "Game/Entity/Interfaces/ISquad.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Debug/Verify.h"
#include "Engine/String/FixedString.h"
#include "Engine/String/String.h"
#include "Engine/Time/TimeSystem.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityDef.h"
#include "Game/Entity/Interfaces/ChildAncestorType.h"
#include "Game/Entity/Interfaces/IAttacker.h"
#include "Game/Entity/Interfaces/IChild.h"
#include "Game/Entity/Interfaces/IDamage.h"
#include "Game/Entity/Interfaces/IFleetMember.h"
#include "Game/Entity/Interfaces/IFormationMember.h"
#include "Game/Entity/Interfaces/IHyperspace.h"
#include "Game/Entity/Interfaces/IMission.h"
#include "Game/Entity/Interfaces/IMissionRosterMember.h"
#include "Game/Entity/Interfaces/IName.h"
#include "Game/Entity/Interfaces/IOrbitBody.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Interfaces/IShipPhysics.h"
#include "Game/Entity/Interfaces/ISpatial.h"
#include "Game/Entity/Interfaces/IUserInterface.h"
#include "Game/Entity/Interfaces/OrderActions.h"
#include "Game/Entity/Interfaces/PlanetPredicates.h"
#include "Game/Entity/Support/ArchivableEntityPtr.h"
#include "Game/Entity/Support/EntityArchive.h"
#include "Game/Entity/Support/EntityIDField.h"
#include "Game/Entity/Support/RefusedRead.h"
#include "Game/Entity/Support/SyncCheckSum.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Galaxy/OrderSystem.h"
#include "Game/HUD/GalaxySelectionNotices.h"
#include "Game/Network/CheckSumSystem.h"
#include "Game/Player/IPlayer.h"
#include "Game/Tutorial/GalaxyTutorialEventType.h"
#include "Game/Tutorial/GalaxyTutorialNotices.h"

namespace Kvar
{
    namespace
    {
        // The tutorial hears a move order: the moving entity's owner and the
        // definition of the entity the order names.
        void TellTutorialOfOrder(const Entity* owner, int event, const Entity* named)
        {
            Galaxy* galaxy = owner != nullptr ? owner->GetGalaxy() : nullptr;
            if (galaxy == nullptr)
            {
                return;
            }
            // An entity without a definition, or none at all, is reported under a
            // default-constructed name rather than dropping the event.
            const EntityDefName name = named != nullptr && named->GetDef() != nullptr ? named->GetDef()->name
                                                                                      : EntityDefName();
            galaxy->GetTutorialNotices().NotifyTutorialEvent(event, name,
                                                             IPlayerOwned::GetEntityPlayerOwnerIndex(owner));
        }

        // The well the entity stands in: itself for an orbit body, else its
        // nearest orbit-body ancestor.
        Entity* AncestorOrbitBodyOf(const Entity* entity)
        {
            if (entity == nullptr)
            {
                return nullptr;
            }
            if (const IChild* child = entity->GetIChildPtr())
            {
                // The second argument lets the search start at the entity itself, so an orbit body
                // that is also a child finds itself and not its parent.
                return child->FindAncestorOfType(ChildAncestorType::OrbitBody, true);
            }
            // An entity that is no child has no ancestors to search, so it is either its own well
            // or in none. The cast lets callers holding a const entity get the mutable pointer
            // that orders store.
            return entity->GetIOrbitBodyPtr() != nullptr ? const_cast<Entity*>(entity) : nullptr;
        }

        // The well the entity counts as being in (a jump's destination while it travels).
        Entity* OrbitBodyOf(const Entity* entity)
        {
            if (entity == nullptr)
            {
                return nullptr;
            }
            if (const IChild* child = entity->GetIChildPtr())
            {
                // The child part gives the answer here, and it can differ from AncestorOrbitBodyOf
                // during a jump. Use this one to ask where a unit is bound, the other to ask where
                // it stands.
                return child->GetOrbitBody();
            }
            return AncestorOrbitBodyOf(entity);
        }

        // Null counts as 0, so checksums can add an absent target without a test of their own.
        uint32_t IDOf(const Entity* entity) { return entity != nullptr ? uint32_t(entity->GetEntityID()) : 0u; }

        bool IsAbilityOrder(int order)
        {
            return order == Order::USETARGETABILITY || order == Order::USETARGETABILITYAUTO;
        }

        bool IsFleetFollower(const Entity& owner) { return IFleetMember::IsEntityFollower(&owner); }

        // Outside a formation the result is a default Vector3, so the caller can add it without
        // asking whether the unit belongs to one.
        Vector3 FormationOffsetFor(const Entity& owner, const IOrder::OrderSegment& order)
        {
            const IFormationMember* member = owner.GetIFormationMemberPtr();
            return member != nullptr && member->GetFormation() != nullptr ? member->GetFormationOffsetForOrder(&order)
                                                                           : Vector3();
        }

        bool IsAIControlled(const Entity& playerEntity)
        {
            const IPlayer* player = playerEntity.GetIPlayerPtr();
            return player != nullptr && player->AreUnitsControlledByAI();
        }
    }

    // Accepts null and entities without an order part, answering NONE for both, so callers need no
    // checks of their own.
    int GetCurrentOrderOf(const Entity* entity)
    {
        const IOrder* order = entity != nullptr ? entity->GetIOrderPtr() : nullptr;
        return order != nullptr ? order->GetCurrentOrderType() : int(Order::NONE);
    }

    // ---- the segment record

    template <class IO>
    void IOrder::OrderSegment::Transfer(IO& io)
    {
        TransferEntityPtr(io, u"m_owner", m_owner);
        // Saved unsigned; a missing key reads as -1.
        unsigned int order = unsigned(m_order);
        if constexpr (IO::IS_READING)
        {
            // Set before the read so that a missing key leaves this value in place, not whatever
            // order the segment held earlier.
            order = 0xFFFFFFFFu;
        }
        io.UnsignedInt(u"m_order", order);
        // The casts carry -1 through the unsigned field: it is written as 4294967295 and comes
        // back as -1.
        m_order = int(order);
        TransferEntityPtr(io, u"m_target", m_target);
        TransferEntityPtr(io, u"m_exitGravityWellTarget", m_exitGravityWellTarget);
        io.Float(u"m_reachTolerance", m_reachTolerance);
        io.Bool(u"m_willAcceptCloser", m_willAcceptCloser);
        io.Vector3(u"m_offset", m_offset);
        // The keys are the saved format. This one and destinationPos lack the m_ that their
        // members carry, and matching them to the members would stop existing records from being
        // read.
        io.Int(u"abilityIndex", m_abilityIndex);
        io.Object(u"destinationPos", m_destinationPos);
        io.Vector3(u"formationDirection", formationDirection);
    }

    void IOrder::OrderSegment::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void IOrder::OrderSegment::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    // Every term is added as uint32_t, so the sum wraps instead of overflowing. An ability index
    // of -1 becomes 0xFFFFFFFF, which in effect takes one off the total.
    uint32_t IOrder::OrderSegment::GetCheckSum() const
    {
        uint32_t sum = IDOf(m_owner) + IDOf(m_target) + IDOf(m_exitGravityWellTarget) + uint32_t(m_order);
        sum += CalculateCheckSum(m_reachTolerance) + CalculateVector3CheckSum(m_offset) +
               CalculateVector3CheckSum(formationDirection) + CalculatePositionCheckSum(m_destinationPos);
        sum += (m_willAcceptCloser ? 1u : 0u) + uint32_t(m_abilityIndex);
        return sum;
    }

    // Runs once when the segment becomes current, called by StartFirstOrder after the old actions
    // have been stopped. It only sets things going; following the order through is left to the
    // move part and the order AI.
    void IOrder::OrderSegment::Start()
    {
        VerifyText(!IHyperspace::IsInLockedHyperspaceState(m_owner), u"!IHyperspace::IsInLockedHyperspaceState(m_owner)");
        if (m_owner == nullptr)
        {
            return;
        }
        IMove* move = m_owner->GetIMovePtr();
        OrderActions& actions = OrderActions::Get();
        // Automatic and manual orders share their cases below. The flag adds the permission check
        // for automatic attacks and is passed on, so the action knows which kind began it.
        const bool automatic = IsAutoOrder(m_order);
        switch (m_order)
        {
        case Order::ATTACK:
        case Order::ATTACKAUTO:
            // Permission is asked again here although the push methods ask it too, because a
            // queued order may start long after it was pushed. If it is refused by then, the
            // segment stays in the queue but no attack begins.
            if (!automatic || actions.AreAutoAttacksAllowed(*m_owner))
            {
                actions.StartAttack(*m_owner, m_target, automatic);
            }
            break;
        case Order::BOMB:
        case Order::BOMBAUTO:
            if (!automatic || actions.AreAutoAttacksAllowed(*m_owner))
            {
                actions.StartBombing(*m_owner, m_target, automatic);
            }
            break;
        case Order::MOVETOLERANCE:
            // Only a status of 0 lets the move be pushed; with any other result the order stays
            // current without a move.
            if (move != nullptr && move->GetCanMoveToStatus(m_target, false, true) == 0)
            {
                // A mobile target is chased, not reached once.
                const bool chase = m_target->GetIMovePtr() != nullptr && IsEntityMobile(*m_target) &&
                                   !IsFleetFollower(*m_owner);
                // The chase flag is off for fleet followers, so they make a plain move even
                // towards a mobile target.
                move->PushMoveToPosition(m_target, m_willAcceptCloser, m_reachTolerance, chase, true, true);
                if (chase)
                {
                    // The unit vector runs from the target to the owner, so the remembered spot
                    // lies on the owner's side of the target at the reach tolerance. With the
                    // target at the origin, the owner at (300, 0, 400) and a tolerance of 100, the
                    // vector is (0.6, 0, 0.8) and the offset (60, 0, 80). As it is stored relative
                    // to the target, the spot travels with it.
                    const Vector3 away = ISpatial::PositionOf(m_target).GetVectorTo(ISpatial::PositionOf(m_owner)).GetNormalized();
                    m_owner->GetIOrderPtr()->SetPreAutoAction(
                        m_target, GalaxyPositionOffset(GalaxyPositionOffset::GALAXY_SPACE, away * m_reachTolerance));
                }
                // Updating at once lets the move part act on the new segment in this call instead
                // of waiting for its next turn.
                move->Update();
            }
            break;
        case Order::MOVEARBITRARY:
        case Order::MOVEARBITRARYAUTO:
            if (move != nullptr && move->GetCanMoveToStatus(m_target, false, true) == 0)
            {
                // The formation offset is added when the order starts, not when it is pushed, so
                // it reflects the formation the unit is in at that moment.
                move->PushGoToPosition(m_offset + FormationOffsetFor(*m_owner, *this), m_target);
                move->Update();
            }
            break;
        case Order::USETARGETABILITY:
        case Order::USETARGETABILITYAUTO:
            // A name no slot holds gives -1: nothing to start.
            if (VerifyText(m_abilityIndex >= 0 && m_abilityIndex < 5, u"abilityIndex >= 0 && abilityIndex < 5"))
            {
                actions.StartAbility(*m_owner, m_abilityIndex, m_target, automatic);
            }
            break;
        case Order::DOCK:
        case Order::AUTODOCK:
        case Order::LAUNCH:
            // The squads and the order AI dock and launch; the buttons change.
            if (Galaxy* galaxy = m_owner->GetGalaxy())
            {
                galaxy->GetSelectionNotices().RefreshActionGrid();
            }
            break;
        case Order::FORCEHYPERSPACE:
            if (move != nullptr)
            {
                // Unlike the ordinary moves above, this one is pushed without asking
                // GetCanMoveToStatus first.
                move->PushHyperspaceToPosition(m_target, nullptr, false, true);
                move->Update();
            }
            break;
        case Order::EXITGRAVITYWELL:
            if (move != nullptr)
            {
                move->PushExitGravityWell(m_target, m_exitGravityWellTarget);
                move->Update();
            }
            break;
        case Order::Retreat:
            // OrbitBodyOf counts a travelling unit as being at its destination, so a unit already
            // jumping to the retreat target gets no second move.
            if (move != nullptr && m_target != OrbitBodyOf(m_owner) && move->GetCanMoveToStatus(m_target, false, true) == 0)
            {
                move->PushMoveToPosition(m_target, true, move->GetArrivalDistance(m_target), false, true, true);
                move->Update();
            }
            break;
        // Nothing needs starting for these two, but they need a case of their own because the
        // default treats a type as an error.
        case Order::EXPLORE:
        case Order::ENVOYESPIONAGE:
            break;
        default:
            Verify(false);
            break;
        }
    }

    // ---- the queue

    IOrder::~IOrder()
    {
        // The queue has to be empty before destruction, which DetachFromEntity sees to. An object
        // thrown away after a refused read is excused, since it may hold segments that were loaded
        // but never detached.
        VerifyText(m_orderSegmentList.Size() == 0 || RefusedRead::IsDiscarding(), u"m_orderSegmentList.Size() == 0");
        m_orderSegmentList.Clear();
    }

    // Sets only owner, type and target. The other fields keep the segment's defaults unless the
    // push method fills them in before queuing.
    IOrder::OrderSegment IOrder::MakeSegment(Order::Enum order, Entity* target) const
    {
        OrderSegment segment;
        segment.m_owner = m_owner;
        segment.m_order = order;
        segment.m_target = target;
        return segment;
    }

    void IOrder::PushAttackOrder(Entity* target, int clearMode)
    {
        OrderSegment segment = MakeSegment(Order::ATTACK, target);
        PushNewOrder(segment, true, clearMode);
    }

    void IOrder::PushAutoAttackOrder(Entity* target, int clearMode, bool queue)
    {
        // Refused before a segment is built, so a forbidden automatic attack neither clears the
        // queue nor takes the unit out of its formation.
        if (!OrderActions::Get().AreAutoAttacksAllowed(*m_owner))
        {
            return;
        }
        OrderSegment segment = MakeSegment(Order::ATTACKAUTO, target);
        PushNewOrder(segment, queue, clearMode);
    }

    void IOrder::PushBombOrder(Entity* planet, int clearMode)
    {
        OrderSegment segment = MakeSegment(Order::BOMB, planet);
        PushNewOrder(segment, true, clearMode);
    }

    void IOrder::PushAutoBombOrder(Entity* planet, int clearMode, bool queue)
    {
        if (!OrderActions::Get().AreAutoAttacksAllowed(*m_owner))
        {
            return;
        }
        OrderSegment segment = MakeSegment(Order::BOMBAUTO, planet);
        PushNewOrder(segment, queue, clearMode);
    }

    void IOrder::PushExploreOrder()
    {
        OrderSegment segment = MakeSegment(Order::EXPLORE);
        // Clear mode 0 also makes the unit leave its formation, so exploring is done alone.
        PushNewOrder(segment, true, 0);
    }

    void IOrder::PushMoveToleranceOrder(Entity* target, float tolerance, int clearMode)
    {
        OrderSegment segment = MakeSegment(Order::MOVETOLERANCE, target);
        segment.m_reachTolerance = tolerance;
        // Goes with the tolerance: Start passes both to the move.
        segment.m_willAcceptCloser = true;
        PushNewOrder(segment, true, clearMode);
        TellTutorialOfOrder(m_owner, GalaxyTutorialEventType::MoveToTargetOrdered, target);
    }

    void IOrder::PushForceHyperspaceOrder(Entity* destination)
    {
        OrderSegment segment = MakeSegment(Order::FORCEHYPERSPACE, destination);
        const IMove* move = m_owner->GetIMovePtr();
        // An owner that cannot move gets a tolerance of 0; Start pushes no jump for it either.
        segment.m_reachTolerance = move != nullptr ? move->GetArrivalDistance(destination) : 0.0f;
        segment.m_willAcceptCloser = true;
        // Clear mode 1 drops the older orders but leaves the formation intact, unlike the 0 used
        // for exploring and retreating.
        PushNewOrder(segment, true, 1);
    }

    void IOrder::PushExitGravityWellOrder(Entity* target, Entity* exitTarget)
    {
        VerifyText(target != nullptr, u"target != NULL");
        OrderSegment segment = MakeSegment(Order::EXITGRAVITYWELL, target);
        segment.m_exitGravityWellTarget = exitTarget;
        PushNewOrder(segment, true, 1);
    }

    void IOrder::PushMoveArbitraryOrder(const Vector3& offset, Entity* target, int clearMode)
    {
        OrderSegment segment = MakeSegment(Order::MOVEARBITRARY, target);
        segment.m_offset = offset;
        PushNewOrder(segment, true, clearMode);
        // The event names the moving entity itself, because this kind of order is about a point in
        // space; the tolerance move names its target instead.
        TellTutorialOfOrder(m_owner, GalaxyTutorialEventType::MoveToArbitraryOrdered, m_owner);
    }

    void IOrder::PushMoveArbitraryAutoOrder(const Vector3& offset, Entity* target, int clearMode)
    {
        OrderSegment segment = MakeSegment(Order::MOVEARBITRARYAUTO, target);
        segment.m_offset = offset;
        PushNewOrder(segment, true, clearMode);
    }

    void IOrder::PushUseAbilityOrder(const char16_t* abilityDefName, const Vector3& offset, Entity* target, bool queue,
                                     int clearMode)
    {
        OrderSegment segment = MakeSegment(Order::USETARGETABILITY);
        // The name is turned into a slot index when the order is pushed, so the segment stores and
        // saves a number. A failed lookup still queues the order, and Start then begins nothing.
        segment.m_abilityIndex = OrderActions::Get().FindAbilityIndex(*m_owner, abilityDefName);
        segment.m_offset = offset;
        segment.m_target = target;
        PushNewOrder(segment, queue, clearMode);
    }

    void IOrder::PushUseAbilityAutoOrder(const char16_t* abilityDefName, const Vector3& offset, Entity* target,
                                         int clearMode)
    {
        OrderSegment segment = MakeSegment(Order::USETARGETABILITYAUTO);
        segment.m_abilityIndex = OrderActions::Get().FindAbilityIndex(*m_owner, abilityDefName);
        segment.m_offset = offset;
        segment.m_target = target;
        // Goes to the front of the queue and starts at once. With a clear mode of 2, the orders it
        // displaces stay behind it and resume when it is popped.
        PushNewOrder(segment, false, clearMode);
    }

    void IOrder::PushDockOrder(int clearMode)
    {
        OrderSegment segment = MakeSegment(Order::DOCK);
        PushNewOrder(segment, true, clearMode);
    }

    void IOrder::PushAutoDockOrder()
    {
        OrderSegment segment = MakeSegment(Order::AUTODOCK);
        PushNewOrder(segment, true, 0);
    }

    void IOrder::PushLaunchOrder(int clearMode)
    {
        OrderSegment segment = MakeSegment(Order::LAUNCH);
        PushNewOrder(segment, true, clearMode);
    }

    void IOrder::PushRetreatOrder(Entity* target)
    {
        OrderSegment segment = MakeSegment(Order::Retreat, target);
        PushNewOrder(segment, true, 0);
    }

    // Does nothing if a retreat is already the current order, so repeated calls do not clear and
    // restart it. Without a connected well to flee to, the present orders stay as they are.
    void IOrder::PushRetreatOrderIfNeeded()
    {
        if (GetCurrentOrderType() == Order::Retreat)
        {
            return;
        }
        if (Entity* target = FindRetreatTarget())
        {
            PushRetreatOrder(target);
        }
    }

    // All push methods end here. With queue set, the segment goes to the back and starts only if
    // nothing is ahead of it; otherwise it goes to the front and starts immediately.
    void IOrder::PushNewOrder(const OrderSegment& segment, bool queue, int clearMode)
    {
        const Galaxy* galaxy = m_owner->GetGalaxy();
        CheckSumSystem* log = galaxy != nullptr ? galaxy->GetCheckSumSystem() : nullptr;
        // Logged before the unit is asked whether it can take orders, so refused orders appear in
        // the sync log as well.
        if (log != nullptr && log->IsSyncLogOpen())
        {
            FixedString<256> name;
            m_owner->GetDebugName(name);
            FixedString<512> line;
            String::Format(line, u"PushNewOrder on %s: %s\n", name.Get(), Order::ToName(segment.m_order));
            log->WriteSyncLog(line.Get());
        }
        VerifyText(!IDamage::IsEntityDead(m_owner), u"!IDamage::IsEntityDead(m_owner)");
        VerifyText(!hasBeenDetachedFromEntity, u"!hasBeenDetachedFromEntity");
        // Has to come before the clearing, so that a refused order leaves the queue and formation
        // untouched.
        if (!CanReceiveOrders())
        {
            return;
        }
        // Mode 2 keeps the existing orders, mode 1 clears them, and mode 0 clears them and leaves
        // the formation. Take a queue of two attacks and a new manual move pushed to the back:
        // under mode 2 it becomes third and waits, while under mode 1 it is alone and starts at
        // once.
        if (clearMode != 2)
        {
            ClearOrders(!IsAutoOrder(segment.m_order));
            if (clearMode == 0)
            {
                if (IFormationMember* member = m_owner->GetIFormationMemberPtr())
                {
                    member->LeaveFormation();
                }
            }
        }
        // Looked up after the clearing, so the segment is fitted to the orders that remain: the
        // last queued one with a target, or the one kept for a running jump, or null.
        const OrderSegment fixed = FixOrderSegment(segment, GetLastOrderSegmentWithTarget());
        if (queue)
        {
            m_orderSegmentList.PushBack(fixed);
            NoteTarget(fixed.m_target);
            // A jump's kept order makes the size 2 here, so the new order waits behind it until
            // PopCurrentOrder brings it forward.
            if (m_orderSegmentList.Size() == 1)
            {
                StartFirstOrder();
            }
        }
        else
        {
            m_orderSegmentList.PushFront(fixed);
            NoteTarget(fixed.m_target);
            StartFirstOrder();
        }
        if (IUserInterface* userInterface = m_owner->GetIUserInterfacePtr())
        {
            // Tests the order now at the front, which need not be the one just pushed: an
            // automatic order queued behind a manual one still refreshes the time.
            if (!IsAutoOrder(GetCurrentOrderType()))
            {
                userInterface->lastOrderTime = g_TimeSystem.GetRealTime();
            }
        }
    }

    bool IOrder::CanReceiveOrders() const
    {
        // Death rules out orders for everyone, while being in hyperspace does so only for units of
        // an AI-controlled player. Other players' units may take orders during a jump, which
        // PushNewOrder then queues behind it. An entity without an owning player fails the check
        // but is still allowed orders.
        if (IDamage::IsEntityDead(m_owner))
        {
            return false;
        }
        const Entity* playerEntity = IPlayerOwned::GetEntityPlayerOwner(m_owner);
        if (!VerifyText(playerEntity != nullptr, u"ownerPlayer != NULL"))
        {
            return true;
        }
        return !(IsAIControlled(*playerEntity) && IHyperspace::StateOf(m_owner) != HyperspaceState::None);
    }

    // Ends what the unit is doing without removing anything from the queue; the callers do that.
    // It returns true and fills kept if a jump is under way, and the caller must then hand both to
    // PutBackKept after its removals. The front segment has to be in the list still, as it is
    // copied here and read again by StopEntity.
    bool IOrder::StopCurrentOrder(bool remember, OrderSegment& kept)
    {
        bool hasKept = false;
        if (IHyperspace::StateOf(m_owner) != HyperspaceState::None && !m_orderSegmentList.IsEmpty())
        {
            // The jump goes on; the order that made it stays, aimed at where it leads.
            OrderSegment copy = *m_orderSegmentList.Begin();
            const IMove* move = m_owner->GetIMovePtr();
            const IMove::MoveSegment* jump = move != nullptr ? move->GetHyperspaceMoveSegment() : nullptr;
            if (jump != nullptr)
            {
                // The order may have been aimed beyond this jump, for instance several wells away,
                // so the copy takes the target of the jump segment itself. This is read before
                // StopAllActions tells the move part to stop.
                copy.m_target = jump->m_target;
            }
            // No previous segment is passed, since the kept order will stand first in the queue.
            kept = FixOrderSegment(copy, nullptr);
            hasKept = true;
        }
        if (remember)
        {
            // Taken while the unit still has its old order, so the place recorded is the one it is
            // leaving.
            CacheCurrentOrbitBody();
        }
        m_orderAI.FinishAllRoutines();
        StopAllActions();
        return hasKept;
    }

    // Goes in at the front, making the jump's order current again ahead of any that survived. The
    // target is noted again because it may now be the jump's destination rather than the order's
    // first target.
    void IOrder::PutBackKept(bool hasKept, const OrderSegment& kept)
    {
        if (hasKept)
        {
            m_orderSegmentList.PushFront(kept);
            NoteTarget(kept.m_target);
        }
    }

    void IOrder::ClearOrders(bool newOrderIsManual)
    {
        OrderSegment kept;
        // The question whether to remember is settled before the list is emptied, because the
        // answer depends on the type of the current order.
        const bool hasKept = StopCurrentOrder(ShouldRememberPreAutoAction(newOrderIsManual), kept);
        m_orderSegmentList.Clear();
        PutBackKept(hasKept, kept);
    }

    void IOrder::ClearOrdersAndLeaveFormation()
    {
        ClearOrders(true);
        if (IFormationMember* member = m_owner->GetIFormationMemberPtr())
        {
            member->LeaveFormation();
        }
    }

    // Ends the current order and starts the next one. The front is stopped first and removed
    // afterwards. During a jump the kept copy replaces the removed segment, so the same order
    // starts again with the jump's target and those behind it go on waiting.
    void IOrder::PopCurrentOrder()
    {
        VerifyText(!IHyperspace::IsInLockedHyperspaceState(m_owner), u"!IHyperspace::IsInLockedHyperspaceState(m_owner)");
        OrderSegment kept;
        const bool hasKept = StopCurrentOrder(ShouldRememberPreAutoAction(false), kept);
        if (!m_orderSegmentList.IsEmpty())
        {
            m_orderSegmentList.PopFront();
        }
        PutBackKept(hasKept, kept);
        StartFirstOrder();
    }

    // An order of -1 matches every type. The remembered place is dropped for this entity whichever
    // type was asked for, so GetPreAutoActionPosition falls back to the unit's own position.
    void IOrder::RemoveOrdersWithTarget(const Entity* entity, int order)
    {
        if (entity == nullptr)
        {
            return;
        }
        RemoveMatchingOrders(entity, order);
        // Last: stopping the front may have remembered the entity's own well.
        if (m_preAutoActionTarget == entity)
        {
            m_preAutoActionTarget = nullptr;
        }
    }

    // True if the entity is remembered or is the target of a segment at any depth in the queue,
    // not only of the current one.
    bool IOrder::HoldsTarget(const Entity* entity) const
    {
        if (entity == nullptr)
        {
            return false;
        }
        if (m_preAutoActionTarget == entity)
        {
            return true;
        }
        for (const OrderSegment& segment : m_orderSegmentList)
        {
            if (segment.m_target == entity)
            {
                return true;
            }
        }
        return false;
    }

    // Tells the order system which entity this owner now points at. Code here that sets a target
    // in the queue or the remembered place calls it, and new code that does so should too.
    void IOrder::NoteTarget(const Entity* target)
    {
        if (m_owner != nullptr)
        {
            OrderSystem::NoteTarget(*m_owner, target);
        }
    }

    void IOrder::RemoveMatchingOrders(const Entity* entity, int order)
    {
        auto hits = [entity, order](const OrderSegment& segment) {
            return segment.m_target == entity && (order == -1 || segment.m_order == order);
        };
        if (m_orderSegmentList.IsEmpty())
        {
            return;
        }
        OrderSegment kept;
        bool hasKept = false;
        // Tested before anything is erased, as only a hit at the front interrupts the unit.
        // Removing orders further back leaves the current one running.
        const bool frontHit = hits(*m_orderSegmentList.Begin());
        if (frontHit)
        {
            hasKept = StopCurrentOrder(ShouldRememberPreAutoAction(false), kept);
        }
        for (SegmentList::Iterator i = m_orderSegmentList.Begin(); i != m_orderSegmentList.End();)
        {
            // Erase returns the iterator after the removed segment, so the loop steps forward only
            // when it keeps one; advancing after an erase as well would skip a neighbour.
            i = hits(*i) ? m_orderSegmentList.Erase(i) : ++i;
        }
        if (!frontHit)
        {
            return;
        }
        // Put back after the loop, which would otherwise erase the kept segment again if the jump
        // leads to this same entity.
        PutBackKept(hasKept, kept);
        // A unit in a jump keeps what it is doing. Nor is the new front started if it still points
        // at the entity, which happens when only one type was removed: taking out ATTACK can leave
        // a MOVETOLERANCE to the same target.
        if (IHyperspace::StateOf(m_owner) == HyperspaceState::None && !m_orderSegmentList.IsEmpty() &&
            m_orderSegmentList.Begin()->m_target != entity)
        {
            StartFirstOrder();
        }
    }

    // Empties the queue without stopping actions or starting anything, and leaves it as the
    // destructor requires. The flag makes PushNewOrder report any order that arrives afterwards.
    void IOrder::DetachFromEntity(Entity* entity)
    {
        VerifyText(entity == m_owner, u"entity == m_owner");
        m_orderSegmentList.Clear();
        hasBeenDetachedFromEntity = true;
    }

    void IOrder::StartFirstOrder()
    {
        if (m_orderSegmentList.IsEmpty())
        {
            return;
        }
        // Stopping comes first because Start pushes new moves and actions, which a later stop
        // would cancel. The order AI's routine comes last, once those are in place.
        StopAllActions();
        m_orderSegmentList.Begin()->Start();
        m_orderAI.StartCurrentRoutine();
    }

    // The ability slot is read from this queue and not from the entity passed in, so a squad's
    // fighters are stopped with the squad's own ability index. From StartFirstOrder that is the
    // order about to begin, from StopCurrentOrder the one that is ending; -1 means the front is no
    // ability order.
    void IOrder::StopEntity(Entity& entity)
    {
        const OrderSegment* first = GetFirstOrderSegment();
        const int abilityIndex = first != nullptr && IsAbilityOrder(first->m_order) ? first->m_abilityIndex : -1;
        OrderActions::Get().StopActions(entity, abilityIndex);
        if (IMove* move = entity.GetIMovePtr())
        {
            move->Stop();
        }
    }

    // A squad's fighters are stopped along with it, or they would carry on with the old order
    // after the squad has changed to a new one.
    void IOrder::StopAllActions()
    {
        StopEntity(*m_owner);
        if (const ISquad* squad = m_owner->GetISquadPtr())
        {
            for (Entity* fighter : squad->GetFighters())
            {
                StopEntity(*fighter);
            }
        }
    }

    // Decides whether the place the unit is leaving replaces the remembered one. A manual order
    // always renews it. Otherwise it is renewed only when a manual order is ending: an ATTACK
    // giving way to an ATTACKAUTO stores the spot, but the next ATTACKAUTO does not, so a run of
    // automatic orders keeps the place where it began. Attackers that follow a fleet never renew
    // it here.
    bool IOrder::ShouldRememberPreAutoAction(bool newOrderIsManual) const
    {
        if (m_owner->GetIAttackerPtr() != nullptr && IsFleetFollower(*m_owner))
        {
            return false;
        }
        if (newOrderIsManual)
        {
            return true;
        }
        const int current = GetCurrentOrderType();
        return current != Order::NONE && !IsAutoOrder(current);
    }

    void IOrder::CacheCurrentOrbitBody()
    {
        Entity* body = AncestorOrbitBodyOf(m_owner);
        if (body == nullptr)
        {
            m_preAutoActionTarget = nullptr;
            m_preAutoActionOffset = GalaxyPositionOffset();
            return;
        }
        // A well already remembered was noted when it was taken (or when the
        // holder joined the order list, or was loaded), and the note stays
        // while it is held: the idle units renew their well every step.
        if (body != m_preAutoActionTarget)
        {
            m_preAutoActionTarget = body;
            NoteTarget(body);
        }
        // Runs from the well to the unit: a well at (100, 0, 0) and a unit at (130, 0, 40) give
        // (30, 0, 40).
        m_preAutoActionOffset = GalaxyPositionOffset(GalaxyPositionOffset::GALAXY_SPACE,
                                                     ISpatial::PositionOf(body).GetVectorTo(ISpatial::PositionOf(m_owner)));
    }

    void IOrder::SetPreAutoAction(Entity* target, const GalaxyPositionOffset& offset)
    {
        m_preAutoActionTarget = target;
        NoteTarget(target);
        m_preAutoActionOffset = offset;
    }

    void IOrder::Update(float elapsed)
    {
        if (const OrderSegment* first = GetFirstOrderSegment(); first != nullptr && ShouldPassThroughFirstWaypoint(*first))
        {
            IMove* move = m_owner->GetIMovePtr();
            IMove::MoveSegment* front = move != nullptr ? move->GetFirstMoveSegment() : nullptr;
            // Turns the stop at the first waypoint into a pass through it, so the unit keeps going
            // towards its next order. Moves with a tolerance are left alone. The flags are
            // switched together, and once switched the test fails, so later updates do not repeat
            // the change.
            if (front != nullptr && front->m_goToPosition && !front->m_useTolerance)
            {
                front->m_goToPosition = false;
                front->m_goThruPosition = true;
            }
        }
        m_orderAI.FastUpdate(elapsed);
        // Copied on each update because the segment is gone once its order is popped. When no
        // order has a target, the last direction simply stays.
        if (const OrderSegment* withTarget = GetFirstOrderSegmentWithTarget())
        {
            m_lastKnownFormationDirection = withTarget->formationDirection;
        }
    }

    // ---- queries

    int IOrder::GetCurrentOrderType() const
    {
        return m_orderSegmentList.IsEmpty() ? int(Order::NONE) : m_orderSegmentList.ConstBegin()->m_order;
    }

    const IOrder::OrderSegment* IOrder::GetFirstOrderSegment() const
    {
        return m_orderSegmentList.IsEmpty() ? nullptr : &*m_orderSegmentList.ConstBegin();
    }

    // Two segments are needed; with fewer the result is null, and the step past the first never
    // runs off the end.
    const IOrder::OrderSegment* IOrder::GetSecondOrderSegment() const
    {
        if (m_orderSegmentList.Size() < 2)
        {
            return nullptr;
        }
        SegmentList::ConstIterator i = m_orderSegmentList.ConstBegin();
        ++i;
        return &*i;
    }

    const IOrder::OrderSegment* IOrder::GetFirstOrderSegmentWithTarget() const
    {
        for (const OrderSegment& segment : m_orderSegmentList)
        {
            if (segment.m_target != nullptr)
            {
                return &segment;
            }
        }
        return nullptr;
    }

    // Walks the whole list without an early exit, so the match nearest the back wins. PushNewOrder
    // uses it to fit a new order onto the end of the queue.
    const IOrder::OrderSegment* IOrder::GetLastOrderSegmentWithTarget() const
    {
        const OrderSegment* last = nullptr;
        for (const OrderSegment& segment : m_orderSegmentList)
        {
            if (segment.m_target != nullptr)
            {
                last = &segment;
            }
        }
        return last;
    }

    Entity* IOrder::GetLastOrderTarget() const
    {
        const OrderSegment* last = GetLastOrderSegmentWithTarget();
        return last != nullptr ? last->m_target : nullptr;
    }

    const char16_t* IOrder::GetFirstOrderAbilityDefName() const
    {
        const OrderSegment* first = GetFirstOrderSegment();
        // An index of -1 is the ordinary case of an order without an ability and passes quietly,
        // whereas any other negative value is reported. Both give an empty string, which
        // GetDebugText takes to mean there is no ability row.
        if (first == nullptr || first->m_abilityIndex == -1)
        {
            return u"";
        }
        if (!VerifyText(first->m_abilityIndex >= 0, u"firstOrder.m_abilityIndex >= 0"))
        {
            return u"";
        }
        return OrderActions::Get().GetAbilityDefName(*m_owner, first->m_abilityIndex);
    }

    Vector3 IOrder::GetLastKnownFormationDirection() const
    {
        // The limit applies to the squared length, so vectors shorter than about 0.32 count as no
        // direction. A unit vector passes with 1, while a zero vector makes the unit's own forward
        // stand in.
        if (m_lastKnownFormationDirection.GetLengthSquared() > 0.1f)
        {
            return m_lastKnownFormationDirection;
        }
        return ISpatial::ForwardOf(m_owner);
    }

    // Only ability orders can switch off collision with the target; with any other order, or none,
    // it stays on.
    bool IOrder::CanCollideWithOrderTarget() const
    {
        const OrderSegment* first = GetFirstOrderSegment();
        if (first == nullptr || !IsAbilityOrder(first->m_order))
        {
            return true;
        }
        return OrderActions::Get().CanCollideWithAbilityTarget(*m_owner, first->m_abilityIndex);
    }

    bool IOrder::IsAutoOrderWithRangedAbility(int abilityIndex) const
    {
        return IsAutoOrder(GetCurrentOrderType()) && OrderActions::Get().HasAbilityRange(*m_owner, abilityIndex);
    }

    // Gives the place to return to after automatic action. It is worked out anew on each call from
    // the target's present position, so a remembered target that moves takes the place along with
    // it.
    GalaxyPosition IOrder::GetPreAutoActionPosition() const
    {
        if (m_preAutoActionTarget == nullptr)
        {
            return ISpatial::PositionOf(m_owner);
        }
        const ISpatial* spatial = m_preAutoActionTarget->GetISpatialPtr();
        Matrix33 orientation = spatial != nullptr ? spatial->GetOrientation() : Matrix33();
        // The target's attack facing is asked of its attacker once attackers aim.
        if (const IMove* move = m_preAutoActionTarget->GetIMovePtr())
        {
            orientation = move->GetDesiredOrientation();
        }
        const GalaxyPosition position = m_preAutoActionOffset.GetPosition(ISpatial::PositionOf(m_preAutoActionTarget), orientation);
        Entity* ownerBody = OrbitBodyOf(m_owner);
        Entity* targetBody = OrbitBodyOf(m_preAutoActionTarget);
        const IHyperspace* drive = m_owner->GetIHyperspacePtr();
        // When the two are in different wells, the unit cannot fly straight there. The answer is
        // then the point in its own well from which it jumps towards the other. Without a
        // hyperspace drive, the plain position is returned.
        if (ownerBody != nullptr && targetBody != nullptr && ownerBody != targetBody && drive != nullptr)
        {
            return drive->GetHyperspaceExitPoint(*ownerBody, *targetBody, ISpatial::PositionOf(m_owner));
        }
        return position;
    }

    Entity* IOrder::FindRetreatTarget() const
    {
        Entity* body = OrbitBodyOf(m_owner);
        const int playerIndex = IPlayerOwned::GetEntityPlayerOwnerIndex(m_owner);
        const IOrbitBody* orbitBody = body != nullptr ? body->GetIOrbitBodyPtr() : nullptr;
        if (orbitBody == nullptr || playerIndex == -1)
        {
            return nullptr;
        }
        const IsPlanetFriendly friendly(playerIndex);
        const IsPlanetNeutral neutral(playerIndex);
        const IsPlanetAny any(playerIndex);
        // Tried in order of preference, and the first kind that yields a candidate ends the
        // search. A distant friendly well therefore beats a near neutral one, and any connected
        // well at all is taken only when both others fail.
        for (const IsPlanetValid* predicate : {static_cast<const IsPlanetValid*>(&friendly),
                                               static_cast<const IsPlanetValid*>(&neutral),
                                               static_cast<const IsPlanetValid*>(&any)})
        {
            EntityList candidates;
            orbitBody->CollectConnectedOrbitBodies(candidates, nullptr, *predicate);
            if (Entity* found = FindNearestByExitPoint(candidates))
            {
                return found;
            }
        }
        return nullptr;
    }

    // Compares how far the unit must fly inside its own well to reach each jump point, not how far
    // away the candidates are. An empty list gives null.
    Entity* IOrder::FindNearestByExitPoint(const EntityList& candidates) const
    {
        const GalaxyPosition ownerPosition = ISpatial::PositionOf(m_owner);
        const Entity* body = OrbitBodyOf(m_owner);
        const IHyperspace* drive = m_owner->GetIHyperspacePtr();
        float best = 3.4028235e38f;
        Entity* nearest = nullptr;
        for (Entity* candidate : candidates)
        {
            // Without a drive or a well the exit point is the unit's own position, so every
            // distance is 0 and the first candidate wins.
            const GalaxyPosition exitPoint = drive != nullptr && body != nullptr
                                                 ? drive->GetHyperspaceExitPoint(*body, *candidate, ownerPosition)
                                                 : ownerPosition;
            const float distance = ownerPosition.GetVectorTo(exitPoint).GetLength();
            // Strictly less, so the earlier candidate wins a tie: distances of 500, 300 and 300
            // pick the second.
            if (distance < best)
            {
                best = distance;
                nearest = candidate;
            }
        }
        return nearest;
    }

    // ---- state

    void IOrder::Load(Archive& archive)
    {
        m_orderAI.Load(archive);
        // Reading replaces the queue, so segments from before the load must not remain ahead of
        // the saved ones.
        m_orderSegmentList.Clear();
        const int count = EntityIDField::ReadCount(archive, u"orderSegmentCount");
        // Stops as soon as a read fails, so a damaged count does not go on adding empty segments.
        for (int i = 0; i < count && !archive.HasReadFailed(); ++i)
        {
            // The segment is read in its final place in the list, not into a temporary that is
            // copied in afterwards.
            OrderSegment& segment = m_orderSegmentList.PushBack(OrderSegment());
            archive.ReadObject(u"orderSegment", segment);
        }
        m_preAutoActionTarget = nullptr;
        // The file holds an ID, not a pointer. The member's address is registered with that ID to
        // be filled in later, and until then the pointer is null.
        g_EntityArchive.AddFixup(&m_preAutoActionTarget, EntityIDField::Read(archive, u"preAutoActionTarget"));
        archive.ReadObject(u"preAutoActionOffset", m_preAutoActionOffset);
        archive.ReadVector3(u"lastKnownFormationDirection", m_lastKnownFormationDirection);
    }

    // Writes in the sequence that Load reads: order AI, count, segments, remembered target,
    // offset, direction. A change to one needs the same change in the other.
    void IOrder::Save(Archive& archive) const
    {
        m_orderAI.Save(archive);
        unsigned int count = unsigned(m_orderSegmentList.Size());
        archive.WriteUnsignedInt(u"orderSegmentCount", count);
        for (const OrderSegment& segment : m_orderSegmentList)
        {
            // Write is not a const method, as it shares Transfer with Read, so a const segment has
            // to be copied before it can be written.
            OrderSegment copy = segment;
            archive.WriteObject(u"orderSegment", copy);
        }
        EntityIDField::Write(archive, u"preAutoActionTarget", m_preAutoActionTarget);
        GalaxyPositionOffset offset = m_preAutoActionOffset;
        archive.WriteObject(u"preAutoActionOffset", offset);
        Vector3 direction = m_lastKnownFormationDirection;
        archive.WriteVector3(u"lastKnownFormationDirection", direction);
    }

    // Covers the same state that Save writes. A field added to one belongs in the other if peers
    // are to notice a difference in it.
    uint32_t IOrder::GetCheckSum() const
    {
        uint32_t sum = m_orderAI.GetCheckSum();
        for (const OrderSegment& segment : m_orderSegmentList)
        {
            sum += segment.GetCheckSum();
        }
        sum += IDOf(m_preAutoActionTarget) + uint32_t(m_preAutoActionOffset.m_Space) +
               CalculateVector3CheckSum(m_preAutoActionOffset.m_Offset) +
               CalculateVector3CheckSum(m_lastKnownFormationDirection);
        return sum;
    }

    // Fills in one row per call and returns false when the row does not exist. Rows follow each
    // other without gaps: first the orders, then mission, ability and attack range where the unit
    // has them. With two orders, a roster membership and an ability, these last three are rows 2,
    // 3 and 4.
    bool IOrder::GetDebugText(int line, StringBuffer text) const
    {
        if (line < 0)
        {
            return false;
        }
        if (line < m_orderSegmentList.Size())
        {
            const OrderSegment& segment = *m_orderSegmentList.ConstGetIterator(line);
            String::Format(text, u"Order: %s", Order::ToName(segment.m_order));
            return true;
        }
        int next = m_orderSegmentList.Size();
        if (const IMissionRosterMember* member = m_owner->GetIMissionRosterMemberPtr())
        {
            if (line == next)
            {
                const Entity* mission = member->GetMission();
                const Entity* target = mission != nullptr ? mission->GetIMissionPtr()->GetTarget() : nullptr;
                const IName* name = target != nullptr ? target->GetINamePtr() : nullptr;
                String::Format(text, u"ID: %d Mission Type: %s Mission Target:%s",
                               mission != nullptr ? mission->GetEntityID() : -1,
                               mission != nullptr ? MissionType::ToName(member->GetMissionType()) : u"None",
                               name != nullptr ? name->GetName().Get() : u"None");
                return true;
            }
            // Moves on only because this unit has a mission row; for others, the next kind takes
            // the same number.
            ++next;
        }
        const char16_t* ability = GetFirstOrderAbilityDefName();
        if (ability[0] != u'\0')
        {
            if (line == next)
            {
                String::Format(text, u"Ability Type: %s", ability);
                return true;
            }
            ++next;
        }
        const IAttacker* attacker = m_owner->GetIAttackerPtr();
        if (line == next && attacker != nullptr)
        {
            String::Format(text, u"AutoAttackRange: %s", AutoAttackRange::ToName(attacker->GetAutoAttackRange()));
            return true;
        }
        return false;
    }
}
