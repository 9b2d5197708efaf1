#pragma once
// The lists of game objects whose nodes come from a pool of their own, with
// the number of nodes each pool holds before it goes on from the heap. All
// lists of one of these kinds share that pool (their sentinels live in the
// lists and take none), so a count limits all of them together. The owners
// instantiate them with their value types:
//
//     MoveSegmentList<IMove::MoveSegment> m_Segments;
//
// Each kind has its own tag, so two kinds never share a pool even where their
// value types happen to match.
//
// The move and order queues are held by every unit, and at the entity pools'
// capacities there are several times more units than queued segments: each
// unit keeps, while it is doing anything, its current segment in the pool,
// every tick. That node per unit of the owning entity pools comes on top of
// the queued segments' count, so a full galaxy of working units takes no node
// from the heap.

#include "Engine/DataStructures/List.h"
#include "Game/Entity/EntityPool.h"

#include <cstddef>

namespace Kvar
{
    namespace PooledNodeLists
    {
        // The entity pools whose classes carry a move queue (IMove) and an
        // order queue (IOrder).
        inline constexpr EntityPoolKind::Enum MOVE_QUEUE_OWNERS[] = {
            EntityPoolKind::CapitalShip, EntityPoolKind::EntryVehicle, EntityPoolKind::Frigate,
            EntityPoolKind::Squad,       EntityPoolKind::Fighter,      EntityPoolKind::SpaceMine,
            EntityPoolKind::StarBase,
        };
        inline constexpr EntityPoolKind::Enum ORDER_QUEUE_OWNERS[] = {
            EntityPoolKind::CapitalShip, EntityPoolKind::Frigate,   EntityPoolKind::PlanetModule,
            EntityPoolKind::Squad,       EntityPoolKind::SpaceMine, EntityPoolKind::StarBase,
        };

        template <size_t N>
        constexpr int CountUnits(const EntityPoolKind::Enum (&owners)[N])
        {
            int count = 0;
            for (EntityPoolKind::Enum kind : owners)
            {
                count += int(EntityPool::CAPACITIES[size_t(kind)]);
            }
            return count;
        }

        // Segments queued behind the units' current ones, all units together.
        inline constexpr int QUEUED_SEGMENT_COUNT = 10000;

        inline constexpr int SHIP_REQUEST_COUNT = 3750; // a ship builder's requests
        // The segments of an entity's move, with every mover's current segment.
        inline constexpr int MOVE_SEGMENT_COUNT = QUEUED_SEGMENT_COUNT + CountUnits(MOVE_QUEUE_OWNERS);
        // An entity's queued orders, with every order taker's current order.
        inline constexpr int ORDER_SEGMENT_COUNT = QUEUED_SEGMENT_COUNT + CountUnits(ORDER_QUEUE_OWNERS);
        inline constexpr int COLLISION_BUBBLE_COUNT = 4035; // an orbit body's collision bubbles
        inline constexpr int IMPOSTER_COUNT = 1500;         // a formation's imposters
        inline constexpr int FIND_PATH_CACHE_ITEM_COUNT = 10000; // the routes a player found in a tick

        struct ShipRequestTag;
        struct MoveSegmentTag;
        struct OrderSegmentTag;
        struct CollisionBubbleTag;
        struct ImposterTag;
        struct FindPathCacheItemTag;
    }

    template <class T>
    using ShipRequestList =
        List<T, ListNodeFactory_Pool<T, PooledNodeLists::SHIP_REQUEST_COUNT, PooledNodeLists::ShipRequestTag, 1>>;
    template <class T>
    using MoveSegmentList =
        List<T, ListNodeFactory_Pool<T, PooledNodeLists::MOVE_SEGMENT_COUNT, PooledNodeLists::MoveSegmentTag, 1>>;
    template <class T>
    using OrderSegmentList =
        List<T, ListNodeFactory_Pool<T, PooledNodeLists::ORDER_SEGMENT_COUNT, PooledNodeLists::OrderSegmentTag, 1>>;
    template <class T>
    using CollisionBubbleList =
        List<T,
             ListNodeFactory_Pool<T, PooledNodeLists::COLLISION_BUBBLE_COUNT, PooledNodeLists::CollisionBubbleTag, 1>>;
    template <class T>
    using ImposterList =
        List<T, ListNodeFactory_Pool<T, PooledNodeLists::IMPOSTER_COUNT, PooledNodeLists::ImposterTag, 1>>;
    template <class T>
    using FindPathCacheItemList = List<
        T, ListNodeFactory_Pool<T, PooledNodeLists::FIND_PATH_CACHE_ITEM_COUNT, PooledNodeLists::FindPathCacheItemTag, 1>>;
}
