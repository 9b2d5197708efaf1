/*
 * Tests a binary min-heap of fixed capacity whose keys come from a functor and which can tell its
 * nodes their slot through a second functor. Besides pop order and reported limits, the tests fix
 * the exact slot of each node, because that decides which of several equal keys comes out first.
 * For this a simple heap that moves nodes by swapping serves as the model and is driven with the
 * same random steps. Keys live in the nodes, so a test lowers a key first and then calls
 * Reposition.
 */
#include "Engine/DataStructures/BinaryHeap.h"

#include "Engine/Debug/GccWarnings.h"

#include "ContainerProbes.h"
#include "Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace Kvar::Test
{
    namespace
    {
        struct SearchNode
        {
            float cost;
        };

        // The heap holds pointers and reads the key through them, so changing a node's cost
        // changes its key without the heap noticing.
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

        // The hook the heap calls with a node's new slot, and with -1 when the node leaves. It
        // makes the slot readable without a search by IndexOf.
        struct KeepSlot
        {
            void operator()(PlacedNode* node, int index) const { node->slot = index; }
        };

        struct ByValue
        {
            float operator()(int value) const { return static_cast<float>(value); }
        };

        // The heap as first written: a node moves by swapping with its
        // parent or its smaller child (the left one on a tie) while the
        // other's key is strictly larger. Equal keys come out in the order
        // this gives, which the route search's answers depend on.
        class SwappingHeap
        {
        public:
            struct Entry
            {
                float key;
                int id;
            };

            void Push(float key, int id)
            {
                m_Entries.push_back({key, id});
                SiftUp(m_Entries.size() - 1);
            }
            // Moves upwards only, so the new key must not be larger than the old one. A key that
            // rose would stay above smaller children.
            void Reposition(size_t i, float key)
            {
                m_Entries[i].key = key;
                SiftUp(i);
            }
            void Pop()
            {
                // The last entry takes the root's place and then sinks. The heap must not be empty
                // here, as back() needs an element.
                m_Entries[0] = m_Entries.back();
                m_Entries.pop_back();
                size_t i = 0;
                for (;;)
                {
                    const size_t left = 2 * i + 1;
                    if (left >= m_Entries.size())
                    {
                        return;
                    }
                    size_t child = left;
                    // The comparison is strict, so the left child wins a tie. With <= the right
                    // one would rise, and equal keys would come out in another order.
                    if (left + 1 < m_Entries.size() && m_Entries[left + 1].key < m_Entries[left].key)
                    {
                        child = left + 1;
                    }
                    // Stops on an equal key too. For keys 2 over 2 and 3 the node stays where it
                    // is.
                    if (!(m_Entries[i].key > m_Entries[child].key))
                    {
                        return;
                    }
                    std::swap(m_Entries[i], m_Entries[child]);
                    i = child;
                }
            }
            // In slot order.
            const std::vector<Entry>& Entries() const { return m_Entries; }

        private:
            void SiftUp(size_t i)
            {
                // The parent of slot 4 is slot 1, and that of slots 1 and 2 is slot 0. The test
                // for i > 0 has to come first, because i is unsigned and 0 - 1 would wrap to a
                // huge index.
                while (i > 0 && m_Entries[(i - 1) / 2].key > m_Entries[i].key)
                {
                    std::swap(m_Entries[(i - 1) / 2], m_Entries[i]);
                    i = (i - 1) / 2;
                }
            }

            std::vector<Entry> m_Entries;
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
        // 300 values drawn from 50 possible ones force many duplicates. The fixed seed gives the
        // same values in each run.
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
        // Top is read before Pop, as Pop returns nothing here. The sorted input is the expected
        // result, which also shows that no duplicate was lost.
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
        // The push beyond the capacity is refused: the size stays 1, the first value keeps slot 0
        // and the refused one is not found, which IndexOf answers with -1.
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
#if defined(NDEBUG)
        GTEST_SKIP() << "a release build leaves the order check out";
#endif
        ReportCapture capture;
        SearchNode nodes[3] = {{1.0f}, {2.0f}, {3.0f}};
        BinaryHeap<SearchNode*, ByCost> heap;
        heap.Initialize(4);
        for (SearchNode& node : nodes)
        {
            heap.Push(&node);
        }
        capture.ExpectNone();
        // Falls below the root's 1.0 without a call to Reposition, so the order is now broken.
        // Nothing notices until the next push, whose own node, with a cost of 4.0, would be in
        // order.
        nodes[2].cost = 0.5f;
        SearchNode late{4.0f};
        heap.Push(&late);
        const std::vector<std::u16string> texts = capture.TakeTexts();
        // An ASSERT, as the two lines below index into the texts. More than two reports are
        // allowed; the first comes from inside the order check, the second from the caller that
        // saw it fail.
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
        // The node starts in slot 3 under slot 1. Its new 1.0 is smaller than the 2.0 there, so it
        // rises to slot 1, and stops below the root's equal 1.0. The first node therefore stays on
        // top.
        nodes[3].cost = 1.0f;
        heap.Reposition(heap.IndexOf(&nodes[3]));
        EXPECT_EQ(heap.Top(), &nodes[0]);
        EXPECT_EQ(heap.IndexOf(&nodes[3]), 1);
        nodes[2].cost = 0.5f;
        heap.Reposition(heap.IndexOf(&nodes[2]));
        EXPECT_EQ(heap.Top(), &nodes[2]);
        capture.ExpectNone();
        // g++ -O3 cannot see that the heap never holds more than its 4 slots,
        // so it follows the refused index into the sift (-Warray-bounds).
        KVAR_GCC_IGNORE_BEGIN("-Warray-bounds")
        heap.Reposition(7);
        KVAR_GCC_IGNORE_END
        capture.Expect({u"index >= 0 && index < m_Size"});
    }

    // Every node knows its slot through pushes, repositions and pops, and
    // -1 once out; the pops still come in key order, equal keys as the heap
    // without the hook orders them.
    TEST(BinaryHeap, APlacedNodeAlwaysKnowsItsSlot)
    {
        ReportCapture capture;
        // Sized once and not grown afterwards. The heaps keep pointers into both vectors, and a
        // reallocation would leave them dangling.
        std::vector<PlacedNode> nodes(120);
        std::vector<SearchNode> plain(nodes.size());
        BinaryHeap<PlacedNode*, ByPlacedCost, KeepSlot> heap;
        BinaryHeap<SearchNode*, ByCost> reference;
        heap.Initialize(int(nodes.size()));
        reference.Initialize(int(nodes.size()));
        SeededStream stream(5);
        // An ASSERT inside a lambda leaves just the lambda, so the test itself goes on after a
        // mismatch.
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
                // One heap uses the slot stored in the node, the other searches with IndexOf. The
                // results can agree only if the stored slot is right.
                heap.Reposition(nodes[k].slot);
                reference.Reposition(reference.IndexOf(&plain[k]));
            }
            expectSlotsMatch();
        }
        while (!heap.IsEmpty())
        {
            PlacedNode* top = heap.Top();
            // The heaps hold different node types, so the position in the vector serves as
            // identity. Comparing costs alone would not notice equal keys coming out in a
            // different order.
            ASSERT_EQ(top - nodes.data(), reference.Top() - plain.data());
            heap.Pop();
            reference.Pop();
            EXPECT_EQ(top->slot, -1);
            expectSlotsMatch();
        }
        capture.ExpectNone();
    }

    // With few distinct keys (most of them ties) and falling keys, every
    // push, reposition and pop leaves each node in the slot the swapping
    // heap gives it: the same tops, ties included, and each node told its
    // slot.
    TEST(BinaryHeap, NodesTakeTheSlotsOfTheSwappingHeap)
    {
        ReportCapture capture;
        for (unsigned seed = 1; seed <= 6; ++seed)
        {
            SCOPED_TRACE(seed);
            SeededStream stream(seed);
            std::vector<PlacedNode> nodes(200);
            BinaryHeap<PlacedNode*, ByPlacedCost, KeepSlot> heap;
            heap.Initialize(int(nodes.size()));
            SwappingHeap reference;
            size_t pushed = 0;
            // Compares slot by slot after each step, so a difference shows at the step that caused
            // it and not at some later pop.
            const auto expectSameSlots = [&] {
                ASSERT_EQ(size_t(heap.Size()), reference.Entries().size());
                for (int i = 0; i < heap.Size(); ++i)
                {
                    const PlacedNode* node = heap.GetNode(i);
                    ASSERT_EQ(node - nodes.data(), reference.Entries()[size_t(i)].id);
                    ASSERT_EQ(node->slot, i);
                }
            };
            // Runs until the nodes are used up and the heap is drained. The last branch cannot
            // meet an empty heap: if it is empty here, nodes are left and the first branch is
            // taken.
            while (pushed < nodes.size() || !heap.IsEmpty())
            {
                // 0 to 2 push while nodes are left, 3 repositions if there is more than a root,
                // and the rest pop. Once the nodes are used up, 0 to 2 pop as well, which lets the
                // loop end.
                const int action = stream.RandomIndex(6);
                if (pushed < nodes.size() && (action < 3 || heap.IsEmpty()))
                {
                    PlacedNode& node = nodes[pushed++];
                    node.cost = float(stream.RandomIndex(4));
                    heap.Push(&node);
                    reference.Push(node.cost, int(pushed - 1));
                }
                else if (action == 3 && heap.Size() > 1)
                {
                    // Adding 1 skips the root, which has nowhere to rise to. With 5 nodes this
                    // picks one of the slots 1 to 4.
                    const int slot = 1 + stream.RandomIndex(heap.Size() - 1);
                    PlacedNode& node = *heap.GetNode(slot);
                    // Takes off 0, 1 or 2, so the key falls or stays equal but does not rise,
                    // which is what the upward move needs. The model keeps its own copy of the key
                    // and is therefore handed the new one.
                    node.cost -= float(stream.RandomIndex(3));
                    heap.Reposition(slot);
                    reference.Reposition(size_t(slot), node.cost);
                }
                else
                {
                    PlacedNode* top = heap.Top();
                    heap.Pop();
                    reference.Pop();
                    EXPECT_EQ(top->slot, -1);
                }
                expectSameSlots();
            }
        }
        capture.ExpectNone();
    }
}
