#include "Engine/DataStructures/BinaryHeap.h"

#include "ContainerProbes.h"
#include "Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace Kvar::Test
{
    namespace
    {
        struct SearchNode
        {
            float cost;
        };

        struct ByCost
        {
            float operator()(const SearchNode* node) const { return node->cost; }
        };

        struct ByValue
        {
            float operator()(int value) const { return static_cast<float>(value); }
        };
    }

    TEST(BinaryHeap, PopsInAscendingKeyOrder)
    {
        ReportCapture capture;
        BinaryHeap<int, ByValue> heap;
        heap.Initialize(3);
        heap.Push(3);
        heap.Push(1);
        heap.Push(2);
        EXPECT_EQ(heap.Top(), 1);

        std::vector<int> values;
        SeededStream stream(17);
        for (int i = 0; i < 300; ++i)
        {
            values.push_back(stream.RandomIndex(50));
        }
        BinaryHeap<int, ByValue> big;
        big.Initialize(300);
        for (int value : values)
        {
            big.Push(value);
        }
        std::sort(values.begin(), values.end());
        std::vector<int> popped;
        while (!big.IsEmpty())
        {
            popped.push_back(big.Top());
            big.Pop();
        }
        EXPECT_EQ(popped, values);
        capture.ExpectNone();
    }

    TEST(BinaryHeap, LimitsAreReported)
    {
        ReportCapture capture;
        BinaryHeap<int, ByValue> heap;
        heap.Initialize(1);
        heap.Push(5);
        heap.Push(6);
        capture.Expect({u"m_Size != m_Nodes.Size()"});
        EXPECT_EQ(heap.Size(), 1);
        EXPECT_EQ(heap.IndexOf(5), 0);
        EXPECT_EQ(heap.IndexOf(6), -1);
        heap.Pop();
        EXPECT_TRUE(heap.IsEmpty());
        heap.Pop();
        capture.Expect({u"m_Size > 0"});
    }

    TEST(BinaryHeap, AKeyChangedInPlaceIsCaughtAtTheNextChange)
    {
        ReportCapture capture;
        SearchNode nodes[3] = {{1.0f}, {2.0f}, {3.0f}};
        BinaryHeap<SearchNode*, ByCost> heap;
        heap.Initialize(4);
        for (SearchNode& node : nodes)
        {
            heap.Push(&node);
        }
        capture.ExpectNone();
        nodes[2].cost = 0.5f;
        SearchNode late{4.0f};
        heap.Push(&late);
        const std::vector<std::u16string> texts = capture.TakeTexts();
        ASSERT_GE(texts.size(), 2u);
        EXPECT_EQ(texts[0], u"false");
        EXPECT_EQ(texts[1], u"Verify()");
    }

    // A node whose key fell moves up past every strictly larger key and
    // stops below an equal one.
    TEST(BinaryHeap, ARepositionedNodeRisesToItsPlace)
    {
        ReportCapture capture;
        SearchNode nodes[4] = {{1.0f}, {2.0f}, {3.0f}, {4.0f}};
        BinaryHeap<SearchNode*, ByCost> heap;
        heap.Initialize(4);
        for (SearchNode& node : nodes)
        {
            heap.Push(&node);
        }
        nodes[3].cost = 1.0f;
        heap.Reposition(heap.IndexOf(&nodes[3]));
        EXPECT_EQ(heap.Top(), &nodes[0]);
        EXPECT_EQ(heap.IndexOf(&nodes[3]), 1);
        nodes[2].cost = 0.5f;
        heap.Reposition(heap.IndexOf(&nodes[2]));
        EXPECT_EQ(heap.Top(), &nodes[2]);
        capture.ExpectNone();
        heap.Reposition(7);
        capture.Expect({u"index >= 0 && index < m_Size"});
    }
}
