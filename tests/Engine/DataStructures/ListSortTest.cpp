/*
 * Checks the list operations that reorder nodes, namely sorting, reversing and shuffling, and the
 * search for an element's neighbours. Iterators taken before a reorder must still stand on the
 * same element afterwards, which holds because nodes are relinked and not copied. ExpectOwnedBy
 * walks the raw links to confirm that the ring is closed and still belongs to its list. Shuffles
 * run on streams whose draws are known, and their result is compared with a reference order built
 * from those same draws.
 */
#include "Engine/DataStructures/List.h"

#include "ContainerProbes.h"
#include "Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace Kvar::Test
{
    namespace
    {
        // key orders the element; tag tells equal keys apart.
        struct Keyed
        {
            int key = 0;
            int tag = 0;
            // Both fields count, so comparing whole sequences also catches equal keys that changed
            // places.
            bool operator==(const Keyed& other) const { return key == other.key && tag == other.tag; }
        };

        using KeyedList = List<Keyed>;
        using IntList = List<int>;

        // The tag is left out on purpose: elements with the same key are ties, and their order
        // then depends on the sort being stable.
        bool ByKey(const Keyed& a, const Keyed& b)
        {
            return a.key < b.key;
        }

        // Takes the list by const reference, so it reads through the const iterators and leaves
        // the list unchanged.
        template <class T>
        std::vector<T> Values(const List<T>& list)
        {
            return std::vector<T>(list.ConstBegin(), list.ConstEnd());
        }

        IntList Make(std::initializer_list<int> values)
        {
            IntList list;
            for (int value : values)
            {
                list.PushBack(value);
            }
            return list;
        }

        void ExpectOwnedBy(const KeyedList& list)
        {
            // The end position is the sentinel node, where the ring of links both starts and
            // closes.
            const ListLinks<Keyed>* root = list.ConstEnd().GetInternalNodePtr();
            EXPECT_EQ(root->m_pOwnerList, &list);
            int count = 0;
            // The walk ends on returning to the sentinel. For each element, the next node must
            // point back to it, which for the last element tests the sentinel's own back link.
            for (const ListLinks<Keyed>* node = root->m_pNext; node != root; node = node->m_pNext)
            {
                EXPECT_EQ(node->m_pOwnerList, &list);
                EXPECT_EQ(node->m_pNext->m_pPrev, node);
                ++count;
            }
            EXPECT_EQ(count, list.Size());
        }

        // Serves as a template argument that gives the pooled list type below a pool of its own.
        struct TagSort {};
    }

    TEST(ListSort, IsStableAndKeepsPositionsOnTheirElements)
    {
        KeyedList list;
        list.PushBack({5, 1});
        list.PushBack({3, 0});
        list.PushBack({5, 2});
        list.PushBack({1, 0});
        // Stands on the second five, tag 2, before sorting; afterwards it must have travelled with
        // that element to index 3.
        KeyedList::Iterator fiveB = list.GetIterator(2);
        list.Sort(ByKey);
        EXPECT_EQ(Values(list), (std::vector<Keyed>{{1, 0}, {3, 0}, {5, 1}, {5, 2}}));
        EXPECT_EQ(list.Size(), 4);
        EXPECT_EQ(fiveB->tag, 2);
        EXPECT_EQ(list.GetIndexOf(fiveB), 3);
        ExpectOwnedBy(list);
        // The list still accepts its own positions afterwards.
        list.Insert(fiveB, {4, 9});
        // The insertion went before fiveB, so the 4 sits at index 3 between the two fives. Insert
        // follows the position and not the sort order.
        EXPECT_EQ(list.GetIterator(3)->key, 4);

        KeyedList one;
        one.PushBack({7, 0});
        one.Sort(ByKey);
        EXPECT_EQ(one.Begin()->key, 7);

        KeyedList same;
        // Nine equal keys leave nothing to sort, so the tags must come out as 0 to 8 unchanged.
        for (int tag = 0; tag < 9; ++tag)
        {
            same.PushBack({2, tag});
        }
        same.Sort(ByKey);
        int expectedTag = 0;
        for (const Keyed& element : same)
        {
            EXPECT_EQ(element.tag, expectedTag++);
        }
    }

    TEST(ListSort, MatchesAStableSortOnLargeListsWithManyTies)
    {
        for (int count : {2, 3, 17, 1000, 5000})
        {
            SeededStream stream(static_cast<unsigned>(count));
            std::vector<Keyed> reference;
            KeyedList list;
            for (int i = 0; i < count; ++i)
            {
                // Keys come from just 40 values, so long lists are full of ties; the tag records
                // the order of insertion.
                const Keyed element{stream.RandomIndex(40), i};
                reference.push_back(element);
                list.PushBack(element);
            }
            // Captured by reference, so the count is right even if the sort copies the comparison
            // object.
            int comparisons = 0;
            list.Sort([&comparisons](const Keyed& a, const Keyed& b) {
                ++comparisons;
                return a.key < b.key;
            });
            // A stable sort has exactly one correct result, so the two sequences can be compared
            // element by element.
            std::stable_sort(reference.begin(), reference.end(), ByKey);
            EXPECT_EQ(Values(list), reference) << "count " << count;
            ExpectOwnedBy(list);
            EXPECT_GT(comparisons, 0);
        }
    }

    TEST(ListSort, PooledListSortTakesNoNode)
    {
        using PooledList = List<int, ListNodeFactory_Pool<int, 100, TagSort, 1>>;
        Pool& pool = PooledList::Factory::GetPool();
        PooledList list;
        for (int value : {4, 2, 9, 1})
        {
            list.PushBack(value);
        }
        // Four nodes are in use here. Sorting has to manage with them, so a pooled list can be
        // sorted even when its pool has no room left.
        const uint32_t before = pool.GetFixedElementCount();
        list.Sort([](int a, int b) { return a < b; });
        EXPECT_EQ(pool.GetFixedElementCount(), before);
        EXPECT_EQ(std::vector<int>(list.ConstBegin(), list.ConstEnd()), (std::vector<int>{1, 2, 4, 9}));
    }

    TEST(ListReverse, RelinksInPlace)
    {
        IntList empty;
        // With no elements the sentinel links to itself, and turning the links round must leave it
        // that way.
        empty.Reverse();
        EXPECT_EQ(empty.Size(), 0);
        EXPECT_EQ(empty.Begin(), empty.End());

        IntList list = Make({1, 2, 3, 4});
        // The iterator is on the node holding 3 and must stay there although its neighbours swap
        // sides.
        IntList::Iterator three = list.GetIterator(2);
        list.Reverse();
        EXPECT_EQ(Values(list), (std::vector<int>{4, 3, 2, 1}));
        EXPECT_EQ(*three, 3);
        EXPECT_EQ(*list.ConstLast(), 1);
        // Appending lands after the 1, which shows that the sentinel's links were turned along
        // with those of the elements.
        list.PushBack(0);
        EXPECT_EQ(Values(list), (std::vector<int>{4, 3, 2, 1, 0}));
    }

    TEST(ListShuffle, FollowsTheStreamOneDrawPerElement)
    {
        IntList empty;
        ScriptedStream none({});
        IntList::Shuffle(none, empty);
        EXPECT_TRUE(none.Ranges().empty());

        IntList single = Make({8});
        ScriptedStream once({0});
        IntList::Shuffle(once, single);
        // A single element still costs one draw, with a range of 1. Skipping it would shift later
        // results that use the same stream.
        EXPECT_EQ(once.Ranges(), (std::vector<int>{1}));
        EXPECT_EQ(Values(single), (std::vector<int>{8}));

        IntList abc = Make({10, 11, 12});
        // Draw 2 takes 12 and leaves 10, 11; the two draws of 0 then take 10 and 11 in turn.
        ScriptedStream draws({2, 0, 0});
        IntList::Shuffle(draws, abc);
        EXPECT_EQ(Values(abc), (std::vector<int>{12, 10, 11}));
        EXPECT_EQ(draws.Ranges(), (std::vector<int>{3, 2, 1}));

        // Both sides of the stack scratch's size, and a long list on the heap.
        for (int count : {5, 64, 128, 129, 3000})
        {
            IntList list;
            for (int i = 0; i < count; ++i)
            {
                list.PushBack(i);
            }
            SeededStream stream(static_cast<unsigned>(count) + 3u);
            IntList::Shuffle(stream, list);
            // The elements are 0 to count - 1, so the shuffled list is itself the order of indices
            // and needs no mapping. Draws has to be read after the shuffle that made them.
            EXPECT_EQ(Values(list), ReferenceShuffleOrder(count, stream.Draws())) << "count " << count;
            EXPECT_EQ(list.Size(), count);
        }
    }

    TEST(ListShuffle, AnOutOfRangeDrawIsReportedAndLosesNoElement)
    {
        ReportCapture capture;
        IntList list = Make({1, 2, 3});
        // Three elements remain for the first draw and two for the second, so 7 and -2 are both
        // out of range; 0 is valid for the last one.
        ScriptedStream bad({7, -2, 0});
        IntList::Shuffle(bad, list);
        capture.Expect({u"(k >= 0) && (k < remaining)", u"(k >= 0) && (k < remaining)"});
        std::vector<int> values = Values(list);
        // Which element replaces a bad draw is left open; sorting first checks merely that none is
        // lost or doubled.
        std::sort(values.begin(), values.end());
        EXPECT_EQ(values, (std::vector<int>{1, 2, 3}));
    }

    TEST(FindNeighbours, WrapsAtBothEnds)
    {
        struct Case
        {
            std::vector<int> range;
            int value;
            int previous; // -1: the range's end
            int next;
        };
        // A value not in the range, like 9, gets the last element as previous and the first as
        // next. A lone element is its own neighbour on both sides, and an empty range yields the
        // end twice.
        const Case cases[] = {
            {{1, 2, 3}, 2, 1, 3},
            {{1, 2, 3}, 1, 3, 2},
            {{1, 2, 3}, 3, 2, 1},
            {{1, 2, 3}, 9, 3, 1},
            {{1}, 1, 1, 1},
            {{}, 1, -1, -1},
            {{1, 2, 2, 3}, 2, 1, 2},
        };
        for (const Case& c : cases)
        {
            IntList list;
            for (int value : c.range)
            {
                list.PushBack(value);
            }
            IntList::ConstIterator previous;
            IntList::ConstIterator next;
            // The two iterators are results, filled in by reference.
            FindNeighbours(list.ConstBegin(), list.ConstEnd(), c.value, previous, next);
            // -1 marks the empty range, where there is no element to dereference.
            if (c.previous < 0)
            {
                EXPECT_EQ(previous, list.ConstEnd());
                EXPECT_EQ(next, list.ConstEnd());
            }
            else
            {
                EXPECT_EQ(*previous, c.previous) << "value " << c.value;
                EXPECT_EQ(*next, c.next) << "value " << c.value;
            }
        }
        // The second 2 of (1, 2, 2, 3) follows the first one.
        IntList twos = Make({1, 2, 2, 3});
        IntList::ConstIterator previous;
        IntList::ConstIterator next;
        FindNeighbours(twos.ConstBegin(), twos.ConstEnd(), 2, previous, next);
        // Comparing positions and not values tells the second 2 from the first, which is the
        // match.
        EXPECT_EQ(next, twos.ConstGetIterator(2));
    }

    TEST(FindNeighbours, OnlyAcceptedElementsAreNeighbours)
    {
        // Odd elements only; the value itself may be even.
        const auto isOdd = [](int value) { return value % 2 != 0; };
        IntList list = Make({1, 2, 3, 4, 5, 6});
        IntList::ConstIterator previous;
        IntList::ConstIterator next;
        // The search starts at the 4, which the condition itself rejects, and takes the nearest
        // accepted element on either side.
        FindNeighboursIf(list.ConstBegin(), list.ConstEnd(), 4, isOdd, previous, next);
        EXPECT_EQ(*previous, 3);
        EXPECT_EQ(*next, 5);
        // Nothing follows 6, so the search wraps to 1; going back from it, 5 is accepted at once.
        FindNeighboursIf(list.ConstBegin(), list.ConstEnd(), 6, isOdd, previous, next);
        EXPECT_EQ(*previous, 5);
        EXPECT_EQ(*next, 1);
        // Going back from 1 wraps to 6, which is even and skipped, so 5 is the previous one; going
        // forward skips 2.
        FindNeighboursIf(list.ConstBegin(), list.ConstEnd(), 1, isOdd, previous, next);
        EXPECT_EQ(*previous, 5);
        EXPECT_EQ(*next, 3);
    }
}
