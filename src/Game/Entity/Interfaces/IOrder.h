#pragma once
// What a unit has been told to do: a queue of orders, the front one the
// current order. Pushes build one segment and hand it to PushNewOrder, which
// clears the queue first unless the clear mode is 2 (mode 0 also takes the
// unit out of its formation), fixes the segment's formation direction, and
// either appends it (started only when it is the only order) or puts it in
// front and starts it at once. Only the front order is ever started;
// starting turns it into moves or hands its target to the attacker, the
// bomber or an ability (those through OrderActions). The order AI watches
// the front order and pops it once it is finished.
//
// A running jump is never lost: clearing or popping while the owner's drive
// is busy keeps a copy of the front order aimed at the jump's destination
// and puts it back in front.
//
// Segments come from one pool shared by every queue. Saved: the order AI's
// keys, the segments front first, the pre-auto-action target and offset and
// the last known formation direction.
//
// IOrder (src/Game/Entity/Interfaces/IOrder.h) is a unit's queue of orders
// (segments from a pool of 10,000 shared by every queue); only the front order
// is ever started, by turning it into moves or handing its target to the
// combat parts. Those parts are reached only through OrderActions
// (Interfaces/OrderActions.h), which the combat subsystems install; the
// default answers neutrally (automatic attacks not allowed, starts and stops
// do nothing, ability slots looked up in the container's definition). A clear
// or a pop while the owner's drive is busy keeps a copy of the front order
// aimed at the jump's destination, so a running jump is never lost. The order
// geometry (formation direction, an order's move segment, the drawn plan,
// waypoint chaining) is IOrderMovePlanning.cpp. The per-entity OrderAI
// (src/Game/AI/) runs the front order's routine on every update, pops the
// order once its routine is done and finishes every routine when the queue
// is cleared. FrigateRoles.h holds the role queries every later subsystem asks.
// IEntryVehicle lands a craft on a planet; the galaxy updates entry vehicles
// on every 10th tick (MotionPasses::RunEntryVehicleStep), and a vehicle whose
// planet was released is released at its next update. TestWorld::OrderStep and
// EntryVehicleStep run those steps in tests; the world's release step removes
// orders aimed at a released entity and detaches its own.

#include "Engine/Archive/Archivable.h"
#include "Engine/Math/Vector3.h"
#include "Game/AI/OrderAI.h"
#include "Game/Entity/EntityList.h"
#include "Game/Entity/Interfaces/IMove.h"
#include "Game/Entity/PooledNodeLists.h"
#include "Game/Entity/Support/Order.h"
#include "Game/Space/GalaxyPosition.h"
#include "Game/Space/GalaxyPositionOffset.h"

#include <cstdint>

namespace Kvar
{
    class Archive;
    class Entity;
    class IHyperspace;
    struct StringBuffer;

    class IOrder
    {
    public:
        struct OrderSegment : public Archivable
        {
            OrderSegment() = default;
            OrderSegment(const OrderSegment&) = default;
            OrderSegment& operator=(const OrderSegment&) = default;
            virtual ~OrderSegment() = default;

            void Read(Archive& archive) override;
            void Write(Archive& archive) override;
            uint32_t GetCheckSum() const;
            void Start();

            Entity* m_owner = nullptr;
            int m_order = Order::NONE;
            float m_reachTolerance = 0.0f;
            bool m_willAcceptCloser = true;
            Vector3 m_offset;
            int m_abilityIndex = -1;
            GalaxyPosition m_destinationPos;
            Entity* m_exitGravityWellTarget = nullptr;
            Vector3 formationDirection;
            Entity* m_target = nullptr;

        private:
            template <class IO>
            void Transfer(IO& io);
        };

        using SegmentList = OrderSegmentList<OrderSegment>;

        explicit IOrder(Entity* owner) : m_owner(owner), m_orderAI(owner) {}
        virtual ~IOrder();
        IOrder(const IOrder&) = delete;
        IOrder& operator=(const IOrder&) = delete;

        // Pushes. clearMode 0 clears and leaves the formation, 1 clears, 2 keeps the queue.
        void PushAttackOrder(Entity* target, int clearMode);
        void PushAutoAttackOrder(Entity* target, int clearMode, bool queue);
        void PushBombOrder(Entity* planet, int clearMode);
        void PushAutoBombOrder(Entity* planet, int clearMode, bool queue);
        void PushExploreOrder();
        void PushMoveToleranceOrder(Entity* target, float tolerance, int clearMode);
        void PushForceHyperspaceOrder(Entity* destination);
        void PushExitGravityWellOrder(Entity* target, Entity* exitTarget);
        void PushMoveArbitraryOrder(const Vector3& offset, Entity* target, int clearMode);
        void PushMoveArbitraryAutoOrder(const Vector3& offset, Entity* target, int clearMode);
        void PushUseAbilityOrder(const char16_t* abilityDefName, const Vector3& offset, Entity* target, bool queue,
                                 int clearMode);
        void PushUseAbilityAutoOrder(const char16_t* abilityDefName, const Vector3& offset, Entity* target,
                                     int clearMode);
        void PushDockOrder(int clearMode);
        void PushAutoDockOrder();
        void PushLaunchOrder(int clearMode);
        void PushRetreatOrder(Entity* target);
        void PushRetreatOrderIfNeeded();
        void PushNewOrder(const OrderSegment& segment, bool queue, int clearMode);

        // The queue's upkeep.
        bool CanReceiveOrders() const;
        void ClearOrders(bool newOrderIsManual);
        void ClearOrdersAndLeaveFormation();
        void PopCurrentOrder();
        // Every order on the entity of the kind (-1: every kind).
        void RemoveOrdersWithTarget(const Entity* entity, int order);
        // Whether an order aims at the entity or it is the place to return to.
        bool HoldsTarget(const Entity* entity) const;
        // The owner leaves the game: the queue empties without stops or starts.
        void DetachFromEntity(Entity* entity);
        void StartFirstOrder();
        void StopAllActions();
        bool ShouldRememberPreAutoAction(bool newOrderIsManual) const;
        void CacheCurrentOrbitBody();
        void SetPreAutoAction(Entity* target, const GalaxyPositionOffset& offset);
        // Waypoint chaining, the order AI, the last known formation direction.
        void Update(float elapsed);

        // Queries.
        int GetCurrentOrderType() const;
        Order::Enum GetCurrentOrder() const { return Order::Enum(GetCurrentOrderType()); }
        const OrderSegment* GetFirstOrderSegment() const;
        const OrderSegment* GetSecondOrderSegment() const;
        const OrderSegment* GetFirstOrderSegmentWithTarget() const;
        const OrderSegment* GetLastOrderSegmentWithTarget() const;
        Entity* GetLastOrderTarget() const;
        const char16_t* GetFirstOrderAbilityDefName() const;
        Vector3 GetLastKnownFormationDirection() const;
        bool CanCollideWithOrderTarget() const;
        bool IsAutoOrderWithRangedAbility(int abilityIndex) const;
        GalaxyPosition GetPreAutoActionPosition() const;
        Entity* FindRetreatTarget() const;
        Entity* GetPreAutoActionTarget() const { return m_preAutoActionTarget; }
        const GalaxyPositionOffset& GetPreAutoActionOffset() const { return m_preAutoActionOffset; }
        bool HasBeenDetachedFromEntity() const { return hasBeenDetachedFromEntity; }
        int GetOrderCount() const { return m_orderSegmentList.Size(); }
        const SegmentList& GetOrderSegments() const { return m_orderSegmentList; }
        OrderAI& GetOrderAI() { return m_orderAI; }

        // Order move planning.
        OrderSegment FixOrderSegment(const OrderSegment& segment, const OrderSegment* previousWithTarget) const;
        IMove::MoveSegment& MakeMoveSegmentForOrder(Entity* target, const OrderSegment& order,
                                                    IMove::MoveSegment& segment) const;
        IMove::MoveSegment& MakeExitGravityWellMoveSegment(Entity* destination, const OrderSegment& order,
                                                           IMove::MoveSegment& segment,
                                                           const GalaxyPosition& position, Entity* source) const;
        IMove::MoveSegment& MakeHyperspaceMoveSegment(Entity* destination, Entity* source, const OrderSegment& order,
                                                      IMove::MoveSegment& segment,
                                                      const GalaxyPosition& position) const;
        // The segments drawn for one order, appended to plan.
        void BuildOrderMovePlan(Entity* target, Entity* from, const OrderSegment& order,
                                IMove::SegmentList& plan, GalaxyPosition startPosition) const;
        // 0 not jumping, 1 jumping, 2 an entity in another well, 3 charging to wormhole states.
        static int GetMoveLineKind(const IHyperspace* drive, const Entity* owner, const Entity* entity,
                                   const Entity* other);
        bool ShouldPassThroughFirstWaypoint(const OrderSegment& first) const;

        // The nearest to the owner by its exit point towards each (ties keep the earlier).
        Entity* FindNearestByExitPoint(const EntityList& candidates) const;

        void Load(Archive& archive);
        void Save(Archive& archive) const;
        uint32_t GetCheckSum() const;
        // "Order: <name>" per order, the mission roster's line, the front
        // order's ability, then an attacker's automatic-attack range; false
        // past the last line.
        bool GetDebugText(int line, StringBuffer text) const;

    private:
        // A segment of this owner: the order and its target, every other field at its default.
        OrderSegment MakeSegment(Order::Enum order, Entity* target = nullptr) const;
        // Stops the current order; true with the copy of a running jump's order to keep.
        bool StopCurrentOrder(bool remember, OrderSegment& kept);
        void PutBackKept(bool hasKept, const OrderSegment& kept);
        void StopEntity(Entity& entity);
        void RemoveMatchingOrders(const Entity* entity, int order);
        // A target taken into the queue or remembered is told to the order
        // system, which asks only the holders aiming at an entity when it goes.
        void NoteTarget(const Entity* target);

        Entity* m_owner;
        OrderAI m_orderAI;
        SegmentList m_orderSegmentList;
        Entity* m_preAutoActionTarget = nullptr;
        GalaxyPositionOffset m_preAutoActionOffset;
        bool hasBeenDetachedFromEntity = false;
        Vector3 m_lastKnownFormationDirection;
    };

    // The owner's current order; Order::NONE without an order queue.
    int GetCurrentOrderOf(const Entity* entity);
}
