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

        struct PlacedNode
        {
            float cost;
            int slot = -1;
        };

        struct ByPlacedCost
        {
            float operator()(const PlacedNode* node) const { return node->cost; }
        };

        struct KeepSlot
        {
            void operator()(PlacedNode* node, int index) const { node->slot = index; }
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

    // Every node knows its slot through pushes, repositions and pops, and
    // -1 once out; the pops still come in key order, equal keys as the heap
    // without the hook orders them.
    TEST(BinaryHeap, APlacedNodeAlwaysKnowsItsSlot)
    {
        ReportCapture capture;
        std::vector<PlacedNode> nodes(120);
        std::vector<SearchNode> plain(nodes.size());
        BinaryHeap<PlacedNode*, ByPlacedCost, KeepSlot> heap;
        BinaryHeap<SearchNode*, ByCost> reference;
        heap.Initialize(int(nodes.size()));
        reference.Initialize(int(nodes.size()));
        SeededStream stream(5);
        auto expectSlotsMatch = [&] {
            for (PlacedNode& node : nodes)
            {
                ASSERT_EQ(node.slot, heap.IndexOf(&node));
            }
        };
        for (size_t i = 0; i < nodes.size(); ++i)
        {
            nodes[i].cost = plain[i].cost = float(stream.RandomIndex(20));
            heap.Push(&nodes[i]);
            reference.Push(&plain[i]);
            if (i % 3 == 2)
            {
                // A key that falls, as a shorter way to an open node makes it.
                const size_t k = size_t(stream.RandomIndex(int(i + 1)));
                nodes[k].cost = plain[k].cost = nodes[k].cost - 5.0f;
                heap.Reposition(nodes[k].slot);
                reference.Reposition(reference.IndexOf(&plain[k]));
            }
            expectSlotsMatch();
        }
        while (!heap.IsEmpty())
        {
            PlacedNode* top = heap.Top();
            ASSERT_EQ(top - nodes.data(), reference.Top() - plain.data());
            heap.Pop();
            reference.Pop();
            EXPECT_EQ(top->slot, -1);
            expectSlotsMatch();
        }
        capture.ExpectNone();
    }
}
