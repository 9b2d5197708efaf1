/*
 * Checks the node pools behind the queue lists: their sizes, which unit pools those sizes count,
 * and what happens when one runs full. Lists of the same kind and value type draw from one static
 * pool, so a list in one test can change what another sees. The overflow test therefore uses a
 * value type of its own and reads the counts from the pool while its lists are alive.
 */
#include "Game/Entity/PooledNodeLists.h"

#include "Game/Entity/EntityClassFactory.h"
#include "Game/Entity/Types/EntityTypeCatalogue.h"
#include "Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>

namespace Kvar::Test
{
    namespace
    {
        const std::u16string FALLBACK =
            u"*** Pool's Allocated Space has been used up.  new / delete is being used as a fallback. ***\n";

        // Stand-ins for the segments of a move, until movement exists; used
        // by no other test, so this test sees the pool's one warning.
        struct StandInMoveSegment
        {
            float x = 0;
            float y = 0;
            int kind = 0;
        };

        using Segments = MoveSegmentList<StandInMoveSegment>;

        // Asks the factory's pool directly, so no list has to be built to learn the size.
        template <class L>
        int CapacityOf()
        {
            return int(L::Factory::GetPool().GetFixedElementMaxCount());
        }

        // Takes the array by reference, so its length is deduced and an owner added to the list is
        // searched without a change here.
        template <size_t N>
        bool IsListed(const EntityPoolKind::Enum (&owners)[N], EntityPoolKind::Enum kind)
        {
            return std::find(std::begin(owners), std::end(owners), kind) != std::end(owners);
        }
    }

    TEST(PooledNodeLists, EachKindHasItsCountAndAPoolOfItsOwn)
    {
        ReportCapture capture;
        EXPECT_EQ(3750, CapacityOf<ShipRequestList<int>>());
        // 10,000 queued segments, then a current segment for each of 32,785
        // movers and 18,585 order takers.
        EXPECT_EQ(42785, CapacityOf<MoveSegmentList<int>>());
        // Made up like the move pool: 10,000 + 18,585 = 28,585.
        EXPECT_EQ(28585, CapacityOf<OrderSegmentList<int>>());
        EXPECT_EQ(4035, CapacityOf<CollisionBubbleList<int>>());
        EXPECT_EQ(1500, CapacityOf<ImposterList<int>>());
        EXPECT_NE(&MoveSegmentList<int>::Factory::GetPool(), &OrderSegmentList<int>::Factory::GetPool())
            << "the same value type in two kinds keeps two pools";
        EXPECT_TRUE(MoveSegmentList<int>::Factory::GetPool().GetCanExceedMaxNumElements());
        capture.ExpectNone();
    }

    // A unit class that holds a queue but whose pool the queue's node pool
    // does not count would take its nodes from the heap once the galaxy is full.
    TEST(PooledNodeLists, TheMoveAndOrderNodePoolsCountExactlyThePoolsOfTheClassesHoldingTheQueues)
    {
        // Indexed by pool kind and gathered over all rows, because several entity types may share
        // a pool and one holder is enough.
        bool poolHoldsMovers[EntityPoolKind::EnumSize] = {};
        bool poolHoldsOrderTakers[EntityPoolKind::EnumSize] = {};
        for (const EntityTypeCatalogue::Row& row : EntityTypeCatalogue::GetTable())
        {
            // Types without a class row, or with neither queue, have no say about the pools and
            // are skipped.
            const EntityClassFactory::Row* classRow = EntityClassFactory::GetRow(row.type);
            if (classRow == nullptr || (!classRow->hasMoveQueue && !classRow->hasOrderQueue))
            {
                continue;
            }
            const char16_t* name = EntityTypeToString(row.type);
            const std::u16string type = name != nullptr ? name : u"?";
            // The pool kind is used as an index below and has a meaning only for types that are
            // allocated from a pool.
            ASSERT_EQ(EntityTypeCatalogue::Allocation::Pool, row.allocation) << std::string(type.begin(), type.end());
            poolHoldsMovers[row.pool] = poolHoldsMovers[row.pool] || classRow->hasMoveQueue;
            poolHoldsOrderTakers[row.pool] = poolHoldsOrderTakers[row.pool] || classRow->hasOrderQueue;
            // Equality checks both directions for each type: a holder must be listed, and a type
            // that has only the other queue must not sit in a listed pool.
            EXPECT_EQ(classRow->hasMoveQueue, IsListed(PooledNodeLists::MOVE_QUEUE_OWNERS, row.pool))
                << std::string(type.begin(), type.end());
            EXPECT_EQ(classRow->hasOrderQueue, IsListed(PooledNodeLists::ORDER_QUEUE_OWNERS, row.pool))
                << std::string(type.begin(), type.end());
        }
        // The loop above cannot notice a listed pool that no row uses, so the lists are now walked
        // from their own side.
        for (EntityPoolKind::Enum kind : PooledNodeLists::MOVE_QUEUE_OWNERS)
        {
            EXPECT_TRUE(poolHoldsMovers[kind]) << "pool " << int(kind) << " is counted but holds no mover";
        }
        for (EntityPoolKind::Enum kind : PooledNodeLists::ORDER_QUEUE_OWNERS)
        {
            EXPECT_TRUE(poolHoldsOrderTakers[kind]) << "pool " << int(kind) << " is counted but holds no order taker";
        }
    }

    // The value nodes of every list of the kind count together; the lists'
    // sentinels take none.
    TEST(PooledNodeLists, AFullNodePoolGoesOnFromTheHeapWarningOnceAndReusesTheLastFreedSlot)
    {
        ReportCapture capture;
        const Pool& pool = Segments::Factory::GetPool();
        // Read from the pool, so the test still fills it exactly if the size changes.
        const uint32_t capacity = pool.GetFixedElementMaxCount();
        {
            Segments first;
            Segments second;
            // One value short of full.
            const int values = int(capacity) - 1;
            // Alternates between the two lists, even values to the first and odd ones to the
            // second, to show that they fill the same pool.
            for (int i = 0; i < values; ++i)
            {
                (i % 2 == 0 ? first : second).PushBack(StandInMoveSegment{float(i), 0, 1 + i % 2});
            }
            // Two lists are alive and the count is still exactly the number of values, so their
            // sentinels are not in it.
            EXPECT_EQ(capacity - 1, pool.GetFixedElementCount());
            // Takes the last slot. A pool that is full but not exceeded must not warn yet.
            first.PushBack(StandInMoveSegment{});
            EXPECT_EQ(capacity, pool.GetFixedElementCount());
            capture.ExpectNone();

            // Both values go to the heap, but the warning is expected only once.
            second.PushBack(StandInMoveSegment{});
            second.PushBack(StandInMoveSegment{});
            capture.Expect({FALLBACK});
            EXPECT_EQ(2u, pool.GetDynamicElementCount());
            // The two heap nodes were pushed last, so erasing the end of the list twice removes
            // exactly those and leaves the fixed slots full.
            second.Erase(second.GetIterator(second.Size() - 1));
            second.Erase(second.GetIterator(second.Size() - 1));
            EXPECT_EQ(0u, pool.GetDynamicElementCount()) << "heap nodes go back to the heap";
            EXPECT_EQ(capacity, pool.GetFixedElementCount());

            first.Erase(first.GetIterator(10));
            // The address is noted before the erase and afterwards only compared, never read
            // through.
            StandInMoveSegment* releasedLast = &*first.GetIterator(20);
            first.Erase(first.GetIterator(20));
            // Two slots are free now, and the one freed last must be handed out first.
            EXPECT_EQ(releasedLast, &first.PushBack(StandInMoveSegment{}));
            // The first push takes the slot left by the earlier erase, and the second finds the
            // pool full again, which leaves one node on the heap.
            second.PushBack(StandInMoveSegment{});
            second.PushBack(StandInMoveSegment{});
            capture.ExpectNone(); // a second overflow of the pool says nothing
            EXPECT_EQ(1u, pool.GetDynamicElementCount());
        }
        // Both lists have gone out of scope and must have returned every node, fixed and heap
        // alike.
        EXPECT_EQ(0u, pool.GetFixedElementCount());
        EXPECT_EQ(0u, pool.GetDynamicElementCount());
        capture.ExpectNone();
    }
}
