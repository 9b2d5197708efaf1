/*
 * Exercises DynamicVector in two modes: with a second template argument of 1 it grows when full,
 * with 0 it holds only what SetMaxSize reserved. Much of the checking turns on count versus
 * capacity: slots beyond Size are live, default-constructed objects, so Probe counters tally whole
 * blocks and not just elements in use. Refused operations are matched by the text of the failed
 * condition, and each Expect names only the reports made since the one before it.
 */
#include "Engine/DataStructures/DynamicVector.h"

#include "ContainerProbes.h"
#include "Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <vector>

namespace Kvar::Test
{
    namespace
    {
        template <int G>
        std::vector<int> Values(const DynamicVector<int, G>& v)
        {
            // Stops at End, so stale or default slots beyond the count never enter a comparison.
            return std::vector<int>(v.Begin(), v.End());
        }

        // Appends without clearing, so a test that compares exact contents has to start from an
        // empty vector.
        template <int G>
        void Fill(DynamicVector<int, G>& v, std::initializer_list<int> values)
        {
            for (int value : values)
            {
                v.Add(value);
            }
        }
    }

    TEST(DynamicVector, GrowingVectorDoublesPlusOne)
    {
        ResetStats();
        DynamicVector<Probe, 1> v;
        std::vector<int> capacities;
        for (int i = 0; i < 8; ++i)
        {
            // Probe's int constructor leaves defaultConstructed alone, so these temporaries do not
            // disturb the slot count checked below.
            v.Add(Probe(i));
            capacities.push_back(v.GetMaxSize());
        }
        // A full vector goes from n to 2n + 1 slots: 0, 1, 3, 7, 15. The adds that allocate are
        // therefore the first, second, fourth and eighth.
        EXPECT_EQ(capacities, (std::vector<int>{1, 3, 3, 7, 7, 7, 7, 15}));
        // Four blocks, every slot of each default-constructed: 1 + 3 + 7 + 15.
        EXPECT_EQ(Stats().defaultConstructed, 26);
        // The slots of a new block already exist, so elements are assigned into them and the copy
        // constructor has no part in growth.
        EXPECT_EQ(Stats().copyConstructed, 0);
        for (int i = 0; i < 8; ++i)
        {
            EXPECT_EQ(v[i].value, i);
        }
    }

    TEST(DynamicVector, AddingOneOfItsOwnElementsSurvivesTheGrowth)
    {
        DynamicVector<std::vector<int>, 1> v;
        v.Add(std::vector<int>{1, 2, 3});
        ASSERT_EQ(v.GetMaxSize(), 1);
        // The argument refers into the very block this Add has to replace, since the capacity of 1
        // is used up. Its value must be taken before the old block is released, or v[1] would be
        // read from freed memory.
        v.Add(v[0]);
        ASSERT_EQ(v.Size(), 2);
        EXPECT_EQ(v[0], (std::vector<int>{1, 2, 3}));
        EXPECT_EQ(v[1], (std::vector<int>{1, 2, 3}));
    }

    TEST(DynamicVector, ReservedVectorNeverMovesAndRefusesTheEleventh)
    {
        ReportCapture capture;
        DynamicVector<int, 0> v;
        v.SetMaxSize(10, false);
        const int* block = v.Begin();
        for (int i = 0; i < 10; ++i)
        {
            v.Add(i);
            EXPECT_EQ(v.Begin(), block);
        }
        capture.ExpectNone();
        int& refused = v.Add(10);
        capture.Expect({u"false"});
        EXPECT_EQ(v.Size(), 10);
        EXPECT_EQ(v.GetMaxSize(), 10);
        EXPECT_EQ(v.Begin(), block);
        // A refused Add still returns a reference. It must point outside the ten slots, so that a
        // caller writing through it cannot overwrite an element.
        EXPECT_TRUE(&refused < block || &refused >= block + 10);
        EXPECT_EQ(Values(v), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));

        // With nothing reserved the capacity is 0, so even the first Add is refused.
        DynamicVector<int, 0> unreserved;
        unreserved.Add(1);
        capture.Expect({u"false"});
        EXPECT_EQ(unreserved.Size(), 0);
    }

    TEST(DynamicVector, IndexIsCheckedAgainstTheCountNotTheCapacity)
    {
        ReportCapture capture;
        DynamicVector<int, 1> v;
        Fill(v, {5, 6});
        ASSERT_EQ(v.GetMaxSize(), 3);
        v[-1] = 1;
        capture.Expect({u"i >= 0"});
        // Two adds leave a capacity of 3, so slot 2 exists in the block but lies beyond the count.
        // A check against the capacity would let this write through.
        v[2] = 1;
        capture.Expect({u"i < m_CurrentSize"});
        v[50] = 1;
        capture.Expect({u"i < m_CurrentSize"});
        EXPECT_EQ(Values(v), (std::vector<int>{5, 6}));

        DynamicVector<int, 1> empty;
        EXPECT_EQ(empty[0], 0);
        capture.Expect({u"i < m_CurrentSize"});
    }

    TEST(DynamicVector, SetMaxSizeReplacesTheBlock)
    {
        ReportCapture capture;
        DynamicVector<int, 1> v;
        Fill(v, {1, 2, 3});
        const int* oldBlock = v.Begin();

        v.SetMaxSize(v.GetMaxSize(), true);
        // Keeping the elements needs the old and new blocks alive at the same time, so the two
        // addresses have to differ.
        EXPECT_NE(v.Begin(), oldBlock) << "a positive capacity always allocates";
        EXPECT_EQ(Values(v), (std::vector<int>{1, 2, 3}));
        capture.ExpectNone();

        v.SetMaxSize(2, true);
        // Shrinking while keeping is reported yet done: the capacity drops from 3 to 2 and the
        // last element is lost.
        capture.Expect({u"newMaxSize >= m_MaxSize"});
        EXPECT_EQ(v.GetMaxSize(), 2);
        EXPECT_EQ(Values(v), (std::vector<int>{1, 2})) << "only what fits is kept";

        v.SetMaxSize(-1, false);
        // A negative capacity is refused outright, leaving block and elements alone.
        capture.Expect({u"newMaxSize >= 0"});
        EXPECT_EQ(v.GetMaxSize(), 2);
        EXPECT_EQ(Values(v), (std::vector<int>{1, 2}));

        v.SetMaxSize(5, false);
        EXPECT_EQ(v.Size(), 0);
        EXPECT_EQ(v.GetMaxSize(), 5);

        for (bool keep : {false, true})
        {
            Fill(v, {4});
            // Zero releases the block whether or not keep is set. On the second pass Fill has
            // grown the capacity from 0 to 1, so this is a shrink with keep, but zero is exempt
            // from the newMaxSize >= m_MaxSize report, as the ExpectNone below confirms.
            v.SetMaxSize(0, keep);
            EXPECT_EQ(v.Begin(), nullptr);
            EXPECT_EQ(v.Size(), 0);
            EXPECT_EQ(v.GetMaxSize(), 0);
        }
        capture.ExpectNone();
    }

    TEST(DynamicVector, DiscardingSetMaxSizeLeavesDefaultSlots)
    {
        DynamicVector<Probe, 1> v;
        for (int i = 1; i <= 3; ++i)
        {
            v.Add(Probe(i));
        }
        v.SetMaxSize(4, false);
        ASSERT_EQ(v.Size(), 0);
        for (int i = 0; i < 4; ++i)
        {
            // Goes through Begin because the count is 0, and operator[] would report each of these
            // slots.
            EXPECT_EQ(v.Begin()[i].value, 0);
        }
    }

    TEST(DynamicVector, EraseKeepsOrderAndEraseUnorderedMovesTheLast)
    {
        struct Case
        {
            bool unordered;
            int position;
            std::vector<int> after;
            int returnedValue; // -1: End()
        };
        // Each case starts from {1, 2, 3}. Erasing position 0 in order shifts the rest down to {2,
        // 3}; unordered, the last element fills the gap and gives {3, 2}.
        const Case cases[] = {
            {false, 0, {2, 3}, 2},
            {false, 1, {1, 3}, 3},
            {false, 2, {1, 2}, -1},
            {true, 0, {3, 2}, 3},
            {true, 2, {1, 2}, -1},
        };
        for (const Case& c : cases)
        {
            DynamicVector<int, 1> v;
            Fill(v, {1, 2, 3});
            int* it = v.Begin() + c.position;
            int* result = c.unordered ? v.EraseUnordered(it) : v.Erase(it);
            // Both forms return the position that was erased, which now holds the element that
            // took its place, or equals the new End if the last one went.
            EXPECT_EQ(result, it);
            EXPECT_EQ(Values(v), c.after);
            if (c.returnedValue < 0)
            {
                EXPECT_EQ(result, v.End());
            }
            else
            {
                EXPECT_EQ(*result, c.returnedValue);
            }
        }
    }

    TEST(DynamicVector, ErasingOutsideTheElementsIsRefused)
    {
        ReportCapture capture;
        DynamicVector<int, 1> v;
        // On an empty vector the count check reports alone; the range check does not add a second
        // report.
        v.EraseUnordered(v.Begin());
        capture.Expect({u"m_CurrentSize > 0"});
        Fill(v, {1, 2});
        v.Erase(v.End());
        // With two elements this is End again, so both forms must reject the past-the-end
        // position.
        v.EraseUnordered(v.Begin() + 2);
        capture.Expect({u"(it >= Begin()) && (it < End())", u"(it >= Begin()) && (it < End())"});
        EXPECT_EQ(Values(v), (std::vector<int>{1, 2}));
    }

    TEST(DynamicVector, FindAndRemoveTakeTheFirstMatch)
    {
        DynamicVector<int, 1> v;
        EXPECT_EQ(v.Find(4), v.End());
        Fill(v, {7, 4, 9, 4});
        EXPECT_EQ(v.Find(4), v.Begin() + 1);
        v.Remove(4);
        EXPECT_EQ(Values(v), (std::vector<int>{7, 9, 4}));
        v.Remove(5);
        EXPECT_EQ(Values(v), (std::vector<int>{7, 9, 4}));
    }

    TEST(DynamicVector, AssignmentCopiesTheCapacityAndOnlyTheElementsInUse)
    {
        DynamicVector<Probe, 1> source;
        source.SetMaxSize(7, false);
        source.Add(Probe(1));
        source.Add(Probe(2));

        ResetStats();
        DynamicVector<Probe, 1> copy;
        copy = source;
        EXPECT_EQ(copy.Size(), 2);
        EXPECT_EQ(copy.GetMaxSize(), 7);
        EXPECT_EQ(Stats().defaultConstructed, 7);
        // All seven slots are built, but only the two in use are assigned; copying the whole block
        // would give 7 here.
        EXPECT_EQ(Stats().assigned, 2);
        EXPECT_EQ(copy[1].value, 2);

        ResetStats();
        const auto& alias = copy;
        copy = alias;
        // Self-assignment must leave the vector as it is, with no element assigned and the block's
        // capacity kept.
        EXPECT_EQ(Stats().assigned, 0);
        EXPECT_EQ(copy.GetMaxSize(), 7);

        DynamicVector<Probe, 1> empty;
        // The capacity is copied too, so assigning an empty vector gives up the block.
        copy = empty;
        EXPECT_EQ(copy.Begin(), nullptr);
        EXPECT_EQ(copy.GetMaxSize(), 0);

        const DynamicVector<Probe, 1> constructed(source);
        EXPECT_NE(constructed.Begin(), source.Begin());
        EXPECT_EQ(constructed.GetMaxSize(), 7);

        // The inner assignment refills copy and returns a reference to it, so it is copy itself
        // that is moved from and left without a block.
        DynamicVector<Probe, 1> moved(std::move(copy = source));
        EXPECT_EQ(moved.Size(), 2);
        EXPECT_EQ(copy.Begin(), nullptr);
    }

    TEST(DynamicVector, ClearKeepsTheBlockAndAddNewResetsTheSlot)
    {
        DynamicVector<int, 1> v;
        Fill(v, {5, 6});
        const int* block = v.Begin();
        v.Clear();
        EXPECT_EQ(v.Size(), 0);
        EXPECT_EQ(v.Begin()[0], 5) << "clearing resets nothing";
        // The slot still holds the 5 from before Clear, so AddNew has to reset it to show 0.
        EXPECT_EQ(v.AddNew(), 0);
        EXPECT_EQ(v.Add(8), 8);
        EXPECT_EQ(v.Begin(), block);
        EXPECT_EQ(Values(v), (std::vector<int>{0, 8}));
    }

    TEST(DynamicVector, ReleasingTheBlockDestroysEverySlot)
    {
        {
            DynamicVector<Probe, 1> v;
            v.SetMaxSize(7, false);
            v.Add(Probe(1));
            v.Add(Probe(2));
            // The temporaries passed to Add are already gone, so the count that follows covers the
            // seven slots alone, five of them never filled.
            ResetStats();
        }
        EXPECT_EQ(Stats().destroyed, 7);
    }
}
