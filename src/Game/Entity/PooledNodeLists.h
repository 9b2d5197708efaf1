#pragma once
// The lists of game objects whose nodes come from a pool of their own, with
// the number of nodes each pool holds before it goes on from the heap. All
// lists of one of these kinds share that pool, their sentinels included, so a
// count limits all of them together. The owners instantiate them with their
// value types:
//
//     MoveSegmentList<IMove::MoveSegment> m_Segments;
//
// Each kind has its own tag, so two kinds never share a pool even where their
// value types happen to match.

#include "Engine/DataStructures/List.h"

namespace Kvar
{
    namespace PooledNodeLists
    {
        inline constexpr int SHIP_REQUEST_COUNT = 3750;     // a ship builder's requests
        inline constexpr int MOVE_SEGMENT_COUNT = 10000;    // the segments of an entity's move
        inline constexpr int ORDER_SEGMENT_COUNT = 10000;   // an entity's queued orders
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
