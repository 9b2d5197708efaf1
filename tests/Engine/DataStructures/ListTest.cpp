/*
 * Exercises a doubly linked list whose nodes form a ring through a sentinel stored in the list
 * object itself, and whose nodes come from the heap or from a pool shared by lists of the same
 * type. Make builds a list, Values copies it out, and ExpectIntact walks the raw links after
 * operations that could break them. Each node names its owning list, which lets the list refuse
 * positions that belong elsewhere. ReportCapture collects the reports of such mistakes, and each
 * Expect takes those since the previous check. Archive tests replay a recorded trace into a list
 * that already holds values.
 */
#include "Engine/DataStructures/List.h"

#include "ContainerProbes.h"
#include "Support/ReportCapture.h"
#include "Support/TraceArchive.h"

#include "Engine/DataStructures/DynamicArray.h"

#include <gtest/gtest.h>

#include <vector>

namespace Kvar::Test::ListTests
{
    namespace
    {
        using IntList = List<int>;

        // The second template parameter is the node factory, so this also accepts pooled lists.
        template <class T, class F>
        std::vector<T> Values(const List<T, F>& list)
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

        // Walks the ring both ways and checks the links, the size and that
        // every node names this list as its owner.
        template <class T, class F>
        void ExpectIntact(const List<T, F>& list)
        {
            // The sentinel is reached through the end position; both walks start from it and stop
            // on coming back to it.
            const ListLinks<T>* root = list.ConstEnd().GetInternalNodePtr();
            int forward = 0;
            for (const ListLinks<T>* node = root->m_pNext; node != root; node = node->m_pNext)
            {
                EXPECT_EQ(node->m_pNext->m_pPrev, node);
                EXPECT_EQ(node->m_pOwnerList, &list);
                ++forward;
            }
            // The forward walk never tests the first node's back link. Counting backwards covers
            // it, since this loop ends at the right count only if that link leads to the sentinel.
            int backward = 0;
            for (const ListLinks<T>* node = root->m_pPrev; node != root; node = node->m_pPrev)
            {
                ++backward;
            }
            EXPECT_EQ(root->m_pOwnerList, &list);
            EXPECT_EQ(forward, list.Size());
            EXPECT_EQ(backward, list.Size());
        }

        // Each tag makes a separate factory type with its own pool, so the pool counts checked in
        // one test are not disturbed by the lists of another.
        struct TagInsert {};
        struct TagOverflow {};
        struct TagStrict {};
        struct TagShared {};
        struct TagOther {};
    }

    TEST(List, EmptyListIsItsOwnSentinel)
    {
        IntList list;
        EXPECT_EQ(list.Begin(), list.End());
        // Without elements there is no last one, and the end is returned in its place.
        EXPECT_EQ(list.ConstLast(), list.ConstEnd());
        list.Clear();
        EXPECT_EQ(list.Size(), 0);
        // A position that is not an element gives the size minus one, which is -1 for an empty
        // list.
        EXPECT_EQ(list.GetIndexOf(list.ConstEnd()), -1);
        // Popping from an empty list is allowed and silent; it returns the end, which is also the
        // beginning here.
        EXPECT_EQ(list.PopFront(), list.Begin());
        ExpectIntact(list);
    }

    TEST(List, InsertionPutsTheValueBeforeThePosition)
    {
        IntList list = Make({2, 4});
        // Stands on the 4. The 3 goes in before it, and the iterator must still read 4 after the
        // further pushes.
        IntList::Iterator second = list.GetIterator(1);
        IntList::Iterator inserted = list.Insert(second, 3);
        EXPECT_EQ(*inserted, 3);
        list.PushFront(1);
        list.PushBack(5);
        EXPECT_EQ(Values(list), (std::vector<int>{1, 2, 3, 4, 5}));
        EXPECT_EQ(*second, 4) << "other positions stay valid";
        EXPECT_EQ(*list.ConstLast(), 5);
        // Without an argument PushBack appends a default value and returns a reference to it.
        EXPECT_EQ(list.PushBack(), 0);
        EXPECT_EQ(list.Size(), 6);
        ExpectIntact(list);
    }

    TEST(List, PositionsOfAnotherListAreRefused)
    {
        ReportCapture capture;
        IntList list = Make({1, 2});
        IntList other = Make({8, 9});
        list.Insert(other.Begin(), 5);
        // A default-made iterator belongs to no list, so it fails the same ownership check as a
        // position of another list.
        list.Insert(IntList::Iterator(), 5);
        capture.Expect({u"where.GetInternalNodePtr()->m_pOwnerList == this",
                        u"where.GetInternalNodePtr()->m_pOwnerList == this"});
        // The target position is valid here; what is wrong is a source range that begins in one
        // list and ends in another. Walking it would never meet its end, so the owners are
        // compared first.
        list.Insert(list.End(), other.ConstBegin(), list.ConstEnd());
        capture.Expect({u"srcBegin.GetInternalNodePtr()->m_pOwnerList == srcEnd.GetInternalNodePtr()->m_pOwnerList"});
        list.Erase(other.Begin());
        capture.Expect({u"where.GetInternalNodePtr()->m_pOwnerList == this"});
        EXPECT_EQ(Values(list), (std::vector<int>{1, 2}));
        EXPECT_EQ(Values(other), (std::vector<int>{8, 9}));
        ExpectIntact(list);
        ExpectIntact(other);
    }

    TEST(List, EraseReturnsWhatFollowed)
    {
        IntList list = Make({1, 2, 3, 4, 5});
        // Index 1 holds the 2, and the returned position is on the 3 that followed it, so a loop
        // can continue from there.
        IntList::Iterator next = list.Erase(list.GetIterator(1));
        EXPECT_EQ(*next, 3);
        // The sentinel cannot be removed. Erase returns what follows it in the ring, which is the
        // first element.
        EXPECT_EQ(list.Erase(list.End()), list.Begin()) << "erasing End() changes nothing";
        // The list is now 1, 3, 4, 5, so index 3 is the last element and the end follows it.
        EXPECT_EQ(list.Erase(list.GetIterator(3)), list.End());
        EXPECT_EQ(Values(list), (std::vector<int>{1, 3, 4}));
        // The end of the range is not erased: indices 0 and 1 go, and the 4 at index 2 stays.
        list.Erase(list.Begin(), list.GetIterator(2));
        EXPECT_EQ(Values(list), (std::vector<int>{4}));
        // The last element is popped and the returned position is the end. Reading it gives a
        // default value, not the 4 that was removed.
        EXPECT_EQ(*list.PopFront(), 0) << "End() dereferences to a default value";
        EXPECT_EQ(list.Size(), 0);
        ExpectIntact(list);
    }

    TEST(List, RemovingNeedsTheValueUnlessItIsOptional)
    {
        ReportCapture capture;
        IntList list = Make({4, 7, 4});
        // Just the first of the two fours is taken, so the later one remains behind the 7.
        list.Remove(4);
        EXPECT_EQ(Values(list), (std::vector<int>{7, 4}));
        capture.ExpectNone();
        list.Remove(9);
        // Remove expects the value to be there and reports when it is not; RemoveIfPresent is for
        // callers who cannot know.
        capture.Expect({u"i != End()"});
        list.RemoveIfPresent(9);
        list.RemoveIfPresent(7);
        EXPECT_EQ(Values(list), (std::vector<int>{4}));
        // The unique pushes return null when the value is already in the list, and otherwise a
        // pointer to the new element. From 4 the list grows to 4, 5 and then to 3, 4, 5.
        EXPECT_EQ(list.PushBackUnique(4), nullptr);
        EXPECT_EQ(*list.PushBackUnique(5), 5);
        EXPECT_EQ(*list.PushFrontUnique(3), 3);
        EXPECT_EQ(list.PushFrontUnique(5), nullptr);
        EXPECT_EQ(Values(list), (std::vector<int>{3, 4, 5}));
        EXPECT_TRUE(list.Contains(5));
        EXPECT_FALSE(list.Contains(6));
        EXPECT_EQ(*list.ConstFind(4), 4);
        EXPECT_EQ(Find(list.Begin(), list.End(), 5), list.GetIterator(2));
        // A failed search returns the end of the range it was given, which here is the end of the
        // list.
        EXPECT_EQ(Find(list.ConstBegin(), list.ConstEnd(), 6), list.ConstEnd());
    }

    TEST(List, PositionalAccess)
    {
        ReportCapture capture;
        const IntList list = Make({10, 11, 12, 13, 14});
        IntList mutableList = list;
        struct Case
        {
            int index;
            int expected;
        };
        // Indices 3 and 4 lie in the second half of the list. An index outside it, on either side,
        // gives the first element without a report.
        for (const Case& c : {Case{0, 10}, Case{2, 12}, Case{3, 13}, Case{4, 14}, Case{-1, 10}, Case{5, 10}, Case{99, 10}})
        {
            EXPECT_EQ(*mutableList.GetIterator(c.index), c.expected) << "index " << c.index;
        }
        capture.ExpectNone();
        // The const version also falls back to the first element, but accepts just -1 silently: 5
        // and -2 are both reported.
        EXPECT_EQ(*list.ConstGetIterator(-1), 10);
        capture.ExpectNone();
        EXPECT_EQ(*list.ConstGetIterator(5), 10);
        capture.Expect({u"index < Size()"});
        EXPECT_EQ(*list.ConstGetIterator(-2), 10);
        capture.Expect({u"index >= -1"});

        EXPECT_EQ(list.GetIndexOf(list.ConstBegin()), 0);
        EXPECT_EQ(list.GetIndexOf(list.ConstGetIterator(3)), 3);
        // The end gives 4, the size minus one, the same as a position that is never met. A result
        // of 4 therefore does not prove that the position is the last element.
        EXPECT_EQ(list.GetIndexOf(list.ConstEnd()), 4);
        EXPECT_EQ(list.GetIndexOf(mutableList.Begin()), 4) << "a node of another list is never met";
    }

    TEST(List, CopiesAreDeepAndEqualityIsOrdered)
    {
        IntList list = Make({1, 2, 3});
        IntList copy(list);
        EXPECT_TRUE(copy == list);
        *copy.Begin() = 9;
        EXPECT_EQ(*list.Begin(), 1);
        EXPECT_FALSE(copy == list);
        // The target holds three nodes of its own here; they must give way without leaving the
        // ring broken.
        copy = list;
        EXPECT_TRUE(copy == list);
        ExpectIntact(copy);

        // The same values in another order differ, and so do lists where one is the beginning of
        // the other.
        EXPECT_FALSE(Make({1, 2}) == Make({2, 1}));
        EXPECT_FALSE(Make({1, 2}) == Make({1, 2, 3}));
        EXPECT_TRUE(IntList() == IntList());

        const IntList& alias = list;
        // Assigning a list to itself must not clear it before copying, or nothing would be left to
        // copy.
        list = alias;
        EXPECT_EQ(Values(list), (std::vector<int>{1, 2, 3}));
        list.Append(Make({4}));
        EXPECT_EQ(Values(list), (std::vector<int>{1, 2, 3, 4}));
    }

    TEST(List, AppendingAListToItselfCopiesItAsItStood)
    {
        IntList list = Make({1, 2, 3});
        // The source grows while it is being copied, so the copy has to stop at what was there
        // before the call or it would never reach the end.
        list.Append(list);
        EXPECT_EQ(Values(list), (std::vector<int>{1, 2, 3, 1, 2, 3}));
        // The position is inside the source range: the first two elements, 1 and 2, are inserted
        // before the element at index 1. The range must be read as it stood, or the new elements
        // would be copied again.
        list.Insert(list.GetIterator(1), list.ConstBegin(), list.ConstGetIterator(2));
        EXPECT_EQ(Values(list), (std::vector<int>{1, 1, 2, 2, 3, 1, 2, 3}));
        ExpectIntact(list);
    }

    TEST(List, AnIteratorWithNoNodeGoesNowhere)
    {
        ReportCapture capture;
        IntList::Iterator unplaced;
        // Reading and advancing each report once; the read gives a default value and the iterator
        // stays without a node.
        EXPECT_EQ(*unplaced, 0);
        ++unplaced;
        capture.Expect({u"m_pNode != NULL", u"m_pNode != NULL"});
        IntList list = Make({1});
        // Both forms of Erase report once and leave the list as it was, although the second has a
        // valid end.
        list.Erase(unplaced);
        list.Erase(unplaced, list.End());
        capture.Expect({u"m_pNode != NULL", u"m_pNode != NULL"});
        // The list does hold a 1, but a search that starts from no node cannot reach it and
        // answers with the end.
        EXPECT_EQ(Find(unplaced, list.End(), 1), list.End());
        capture.Expect({u"m_pNode != NULL"});
        EXPECT_EQ(list.Size(), 1);
    }

    TEST(List, ElementsAreDestroyedWithTheirNodes)
    {
        {
            List<Probe> list;
            for (int i = 1; i <= 3; ++i)
            {
                list.PushBack(Probe(i));
            }
            // Clears the counts left by the temporaries passed to PushBack, so the next check sees
            // the erased element alone.
            ResetStats();
            list.Erase(list.GetIterator(1));
            EXPECT_EQ(Stats().destroyedValues, (std::vector<int>{2}));
            // As the last step in the scope, this leaves the list's destruction as what gets
            // recorded: 1 and then 3, front to back.
            ResetStats();
        }
        // The two elements: the sentinel holds none.
        EXPECT_EQ(Stats().destroyedValues, (std::vector<int>{1, 3}));
    }

    TEST(List, IntegerListsArchiveAsACountAndItems)
    {
        IntList ids = Make({12, -1, 40});
        TraceArchive written;
        // The caller names both labels, and the count goes first so that a reader knows how many
        // items follow.
        IntList::Write(u"removeEntityIdCount", u"removeEntityId", written, ids);
        const std::vector<TraceEntry>& entries = written.GetTrace();
        ASSERT_EQ(entries.size(), 4u);
        EXPECT_TRUE(entries[0].label == u"removeEntityIdCount");
        EXPECT_TRUE(entries[0].operation == u"UnsignedInt");
        EXPECT_EQ(entries[0].bits, (std::vector<uint64_t>{3}));
        EXPECT_TRUE(entries[2].label == u"removeEntityId");
        // Entry 2 is the second item, -1. Items are written as 32-bit unsigned numbers, which
        // turns it into 0xFFFFFFFF, and reading must bring it back as -1.
        EXPECT_EQ(entries[2].bits, (std::vector<uint64_t>{0xFFFFFFFFu}));

        // The four values already in the list must be replaced, not added to.
        IntList read = Make({7, 7, 7, 7});
        TraceArchive replay(entries);
        IntList::Read(u"removeEntityIdCount", u"removeEntityId", replay, read);
        EXPECT_EQ(Values(read), (std::vector<int>{12, -1, 40}));
        EXPECT_TRUE(replay.ReplayConsumed());

        TraceArchive emptyWritten;
        emptyWritten.WriteUnsignedInt(u"count", 0);
        TraceArchive emptyReplay(emptyWritten.GetTrace());
        // The list still holds 12, -1, 40 from the read above, so an empty result shows that a
        // count of zero clears it as well.
        IntList::Read(u"count", u"item", emptyReplay, read);
        EXPECT_EQ(read.Size(), 0);
        EXPECT_FALSE(emptyReplay.HasReadFailed());
    }

    TEST(List, IntegerListCountBeyondTheInputLeavesTheListEmpty)
    {
        Kvar::Test::ReportCapture capture;
        TraceArchive written;
        // The count is the largest 32-bit signed int, so it is not negative, yet a single item
        // follows. It must be refused against what the input can still supply.
        written.WriteUnsignedInt(u"removeEntityIdCount", 0x7FFFFFFF);
        written.WriteUnsignedInt(u"removeEntityId", 5);
        IntList read = Make({7, 7});
        TraceArchive replay(written.GetTrace());
        IntList::Read(u"removeEntityIdCount", u"removeEntityId", replay, read);
        capture.Expect({u"Invalid count 'removeEntityIdCount' = 2147483647: negative, or more items than the rest "
                        u"of the input can hold.\n"});
        // The old sevens are gone too: a failed read leaves an empty list, not the previous
        // contents.
        EXPECT_EQ(read.Size(), 0);
        EXPECT_TRUE(replay.HasReadFailed());
    }

    TEST(List, PooledListsDrawEveryNodeFromTheirFactorysPool)
    {
        using PooledList = List<int, ListNodeFactory_Pool<int, 8, TagShared, 1>>;
        using OtherList = List<int, ListNodeFactory_Pool<int, 8, TagOther, 1>>;
        // The pool belongs to the factory type and not to one list, so both lists below draw on
        // the same eight places.
        Pool& pool = PooledList::Factory::GetPool();
        const Pool& otherPool = OtherList::Factory::GetPool();
        ASSERT_NE(&pool, &otherPool);
        EXPECT_EQ(pool.GetFixedElementMaxCount(), 8u);
        // A pool element is a whole node, links included, not just the int it carries.
        EXPECT_EQ(pool.GetElementSize(), sizeof(ListNode<int>));
        {
            PooledList a;
            PooledList b;
            // Making a list costs no pool element, so empty lists never use up the pool.
            EXPECT_EQ(pool.GetFixedElementCount(), 0u) << "the sentinels live in the lists";
            a.PushBack(1);
            b.PushBack(2);
            b.PushBack(3);
            EXPECT_EQ(pool.GetFixedElementCount(), 3u);
            EXPECT_EQ(otherPool.GetFixedElementCount(), 0u);
            b.Erase(b.Begin());
            // The erased node goes straight back to the pool, leaving one from each list.
            EXPECT_EQ(pool.GetFixedElementCount(), 2u);
        }
        // Destroying the lists returned their nodes. The pool itself outlives them, so leftovers
        // would be seen by the next list of this type.
        EXPECT_EQ(pool.GetFixedElementCount(), 0u);
        EXPECT_EQ(pool.GetDynamicElementCount(), 0u);
    }

    TEST(List, AFullPoolFallsBackToTheHeapAndSaysSoOnce)
    {
        static const std::u16string fallback =
            u"*** Pool's Allocated Space has been used up.  new / delete is being used as a fallback. ***\n";
        ReportCapture capture;
        {
            using OverflowList = List<int, ListNodeFactory_Pool<int, 2, TagOverflow, 1>>;
            OverflowList list;
            list.PushBack(1);
            list.PushBack(2);
            capture.ExpectNone();
            // The pool has two places and both are taken, so this node comes from the heap and the
            // message appears. The fourth push also uses the heap but stays silent.
            list.PushBack(3);
            capture.Expect({fallback});
            list.PushBack(4);
            capture.ExpectNone();
            EXPECT_EQ(Values(list), (std::vector<int>{1, 2, 3, 4}));
            // The dynamic count covers the nodes for 3 and 4, the ones living outside the pool.
            EXPECT_EQ(OverflowList::Factory::GetPool().GetDynamicElementCount(), 2u);
        }
        {
            using StrictList = List<int, ListNodeFactory_Pool<int, 1, TagStrict, 0>>;
            StrictList list;
            list.PushBack(1);
            list.PushBack(2);
            list.PushBack(3);
            // With 0 as the last argument going past the limit is a mistake: the second and the
            // third push both report it. The fallback message appears with the first of them
            // alone, yet all three values are stored.
            capture.Expect({u"m_CanExceedMaxNumElements", fallback, u"m_CanExceedMaxNumElements"});
            EXPECT_EQ(Values(list), (std::vector<int>{1, 2, 3}));
            list.Clear();
            // Clear has to free heap nodes as heap nodes and return pool nodes to the pool; the
            // count shows that the two heap nodes are gone.
            EXPECT_EQ(StrictList::Factory::GetPool().GetDynamicElementCount(), 0u);
        }
        capture.ExpectNone();
    }

    TEST(List, PooledListInsertsAndErasesLikeAnyOther)
    {
        using PooledList = List<int, ListNodeFactory_Pool<int, 100, TagInsert, 1>>;
        PooledList list;
        for (int i = 0; i < 50; ++i)
        {
            list.PushBack(i);
        }
        for (PooledList::Iterator it = list.Begin(); it != list.End();)
        {
            // Erase already returns the following position, so the iterator is advanced only when
            // nothing was erased. Advancing in both cases would skip an element.
            it = (*it % 3 == 0) ? list.Erase(it) : ++it;
        }
        // Seventeen of the numbers 0 to 49 are multiples of three, from 0 to 48, which leaves 33.
        EXPECT_EQ(list.Size(), 33);
        PooledList copy(list);
        EXPECT_TRUE(copy == list);
        ExpectIntact(copy);
    }

    // A list's end lives in the list object: a list copied into a growing
    // container, or held as another list's element, must link its nodes to
    // its own sentinel, never to the one of the list it was copied from.
    TEST(List, ListsHeldByValueKeepTheirOwnEnds)
    {
        std::vector<IntList> lists;
        // Eighty lists make the vector move its contents several times while it grows. Even
        // indices hold two values and odd ones are empty, since an empty list has nothing but its
        // sentinel to get wrong.
        for (int i = 0; i < 40; ++i)
        {
            lists.push_back(Make({i, i + 1}));
            lists.push_back(IntList());
        }
        for (int i = 0; i < 40; ++i)
        {
            EXPECT_EQ(Values(lists[2 * i]), (std::vector<int>{i, i + 1}));
            ExpectIntact(lists[2 * i]);
            ExpectIntact(lists[2 * i + 1]);
        }
        // This list was copied while empty, so its sentinel must link to itself before the first
        // push. Index 3 staying empty shows that the push did not reach another list.
        lists[1].PushBack(5);
        EXPECT_EQ(Values(lists[1]), (std::vector<int>{5}));
        EXPECT_TRUE(lists[3].IsEmpty());

        DynamicArray<IntList> array;
        array.SetSize(2);
        array[0].PushBack(1);
        // The first list already has a node when the array is resized, and it must keep both the
        // value and correct links.
        array.Resize(3);
        array[1].PushBack(2);
        array[2].PushBack(3);
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_EQ(Values(array[i]), (std::vector<int>{i + 1}));
            ExpectIntact(array[i]);
        }

        List<IntList> nested;
        nested.PushBack(Make({1, 2}));
        nested.PushBack(IntList());
        // The inner list is changed in place through the outer iterator, so its links have to be
        // right after it was copied into the outer node.
        nested.Begin()->PushBack(3);
        nested.GetIterator(1)->PushBack(4);
        EXPECT_EQ(Values(*nested.Begin()), (std::vector<int>{1, 2, 3}));
        EXPECT_EQ(Values(*nested.ConstLast()), (std::vector<int>{4}));
        // Each inner list is checked on its own, then the outer ring that carries them.
        for (const IntList& inner : nested)
        {
            ExpectIntact(inner);
        }
        ExpectIntact(nested);
        EXPECT_TRUE(nested.End()->IsEmpty()) << "the outer end is no inner list";
    }
}
