#include "Game/Entity/PooledNodeLists.h"

#include "Support/ReportCapture.h"

#include <gtest/gtest.h>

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

        template <class L>
        int CapacityOf()
        {
            return int(L::Factory::GetPool().GetFixedElementMaxCount());
        }
    }

    TEST(PooledNodeLists, EachKindHasItsCountPlusTheSentinelAndAPoolOfItsOwn)
    {
        ReportCapture capture;
        EXPECT_EQ(3751, CapacityOf<ShipRequestList<int>>());
        EXPECT_EQ(10001, CapacityOf<MoveSegmentList<int>>());
        EXPECT_EQ(10001, CapacityOf<OrderSegmentList<int>>());
        EXPECT_EQ(4036, CapacityOf<CollisionBubbleList<int>>());
        EXPECT_EQ(1501, CapacityOf<ImposterList<int>>());
        EXPECT_NE(&MoveSegmentList<int>::Factory::GetPool(), &OrderSegmentList<int>::Factory::GetPool())
            << "the same value type in two kinds keeps two pools";
        EXPECT_TRUE(MoveSegmentList<int>::Factory::GetPool().GetCanExceedMaxNumElements());
        capture.ExpectNone();
    }

    // Value nodes and sentinels of every list of the kind count together.
    TEST(PooledNodeLists, AFullNodePoolGoesOnFromTheHeapWarningOnceAndReusesTheLastFreedSlot)
    {
        ReportCapture capture;
        const Pool& pool = Segments::Factory::GetPool();
        {
            Segments first;
            Segments second;
            for (int i = 0; i < 4999; ++i)
            {
                first.PushBack(StandInMoveSegment{float(i), 0, 1});
                second.PushBack(StandInMoveSegment{0, float(i), 2});
            }
            EXPECT_EQ(10000u, pool.GetFixedElementCount());
            first.PushBack(StandInMoveSegment{});
            EXPECT_EQ(10001u, pool.GetFixedElementCount());
            capture.ExpectNone();

            second.PushBack(StandInMoveSegment{});
            second.PushBack(StandInMoveSegment{});
            capture.Expect({FALLBACK});
            EXPECT_EQ(2u, pool.GetDynamicElementCount());
            second.Erase(second.GetIterator(second.Size() - 1));
            second.Erase(second.GetIterator(second.Size() - 1));
            EXPECT_EQ(0u, pool.GetDynamicElementCount()) << "heap nodes go back to the heap";
            EXPECT_EQ(10001u, pool.GetFixedElementCount());

            first.Erase(first.GetIterator(10));
            StandInMoveSegment* releasedLast = &*first.GetIterator(20);
            first.Erase(first.GetIterator(20));
            EXPECT_EQ(releasedLast, &first.PushBack(StandInMoveSegment{}));
            second.PushBack(StandInMoveSegment{});
            second.PushBack(StandInMoveSegment{});
            capture.ExpectNone(); // a second overflow of the pool says nothing
            EXPECT_EQ(1u, pool.GetDynamicElementCount());
        }
        EXPECT_EQ(0u, pool.GetFixedElementCount());
        EXPECT_EQ(0u, pool.GetDynamicElementCount());
        capture.ExpectNone();
    }
}
