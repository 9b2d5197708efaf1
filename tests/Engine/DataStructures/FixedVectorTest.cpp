/*
 * Checks a vector with a fixed number of slots, where the count says how many are elements and the
 * slots behind it keep whatever was last stored there. Values reads just the counted part, while
 * GetData looks at slots past the count. Misuse is checked through a ReportCapture, whose Expect
 * takes the reports since the previous check. Probe counts constructions, assignments and
 * destructions in shared statistics, so ResetStats has to run directly before the step being
 * measured. The shuffle tests feed known draws in and read back the ranges asked for.
 */
#include "Engine/DataStructures/FixedVector.h"

#include "ContainerProbes.h"
#include "Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <vector>

namespace Kvar::Test
{
    namespace
    {
        template <class T, int N>
        std::vector<T> Values(const FixedVector<T, N>& v)
        {
            return std::vector<T>(v.Begin(), v.End());
        }
    }

    TEST(FixedVector, NewVectorIsEmptyWithZeroedScalars)
    {
        const FixedVector<int, 10> v;
        EXPECT_EQ(v.Size(), 0);
        for (int i = 0; i < 10; ++i)
        {
            // GetData bypasses the count, so all ten slots can be read although the vector is
            // empty.
            EXPECT_EQ(v.GetData()[i], 0);
        }
        const FixedVector<int, 10> one(42);
        EXPECT_EQ(Values(one), (std::vector<int>{42}));
    }

    TEST(FixedVector, FullVectorRefusesMore)
    {
        ReportCapture capture;
        FixedVector<int, 1> v;
        v.Add(3);
        capture.ExpectNone();
        // A refused Add or AddEmpty still returns a reference that can be assigned to, but it is
        // not an element: writing 9 through it leaves the 3 alone.
        v.Add(4) = 9;
        v.AddEmpty() = 9;
        // The null result here comes from the lack of room, with a report; a value already present
        // also gives null, but without one.
        EXPECT_EQ(v.AddUnique(5), nullptr);
        capture.Expect({u"m_CurrentSize < MAX_SIZE", u"m_CurrentSize < MAX_SIZE", u"m_CurrentSize < MAX_SIZE"});
        EXPECT_EQ(Values(v), (std::vector<int>{3}));
    }

    TEST(FixedVector, IndexIsCheckedAgainstTheCount)
    {
        ReportCapture capture;
        FixedVector<int, 5> v;
        v.Add(1);
        v.Add(2);
        v[-1] = 7;
        capture.Expect({u"i >= 0"});
        // Index 2 lies within the five slots but past the count of two, and the count is what
        // decides.
        EXPECT_EQ(v[2], 0);
        capture.Expect({u"i < m_CurrentSize"});
        v[5] = 7;
        capture.Expect({u"i < m_CurrentSize"});
        EXPECT_EQ(Values(v), (std::vector<int>{1, 2}));
    }

    TEST(FixedVector, RemoveAtShiftsDownAndLeavesTheOldLastInItsSlot)
    {
        ReportCapture capture;
        FixedVector<char, 4> v;
        v.Add('a');
        v.Add('b');
        v.Add('c');
        // RemoveAt returns the same position, which now holds the element that followed, so a loop
        // can go on from it without advancing.
        char* position = v.RemoveAt(v.Begin() + 1);
        EXPECT_EQ(position, v.Begin() + 1);
        EXPECT_EQ(*position, 'c');
        EXPECT_EQ(Values(v), (std::vector<char>{'a', 'c'}));
        // The shift copies 'c' down into slot 1 and does not clear slot 2, which is now outside
        // the count.
        EXPECT_EQ(v.GetData()[2], 'c');

        FixedVector<char, 4> single('x');
        char* afterOnly = single.RemoveAt(single.Begin());
        EXPECT_EQ(afterOnly, single.End());
        EXPECT_EQ(single.Size(), 0);
        // The vector is already empty, so the count is reported before the position is looked at.
        // With elements present, End() fails the position check instead.
        single.RemoveAt(single.Begin());
        capture.Expect({u"m_CurrentSize > 0"});
        v.RemoveAt(v.End());
        capture.Expect({u"(position >= Begin()) && (position < End())"});
        EXPECT_EQ(Values(v), (std::vector<char>{'a', 'c'}));
    }

    TEST(FixedVector, RemoveAndAddUniqueLookForTheFirstEqual)
    {
        FixedVector<int, 6> v;
        for (int value : {4, 7, 4})
        {
            v.Add(value);
        }
        // The first of the two fours goes; the later one stays and moves down behind the 7.
        v.Remove(4);
        EXPECT_EQ(Values(v), (std::vector<int>{7, 4}));
        v.Remove(9);
        EXPECT_EQ(Values(v), (std::vector<int>{7, 4}));
        EXPECT_EQ(v.AddUnique(7), nullptr);
        EXPECT_EQ(v.Size(), 2);
        int* added = v.AddUnique(8);
        ASSERT_NE(added, nullptr);
        EXPECT_EQ(added, v.Begin() + 2);
        EXPECT_EQ(*added, 8);
    }

    TEST(FixedVector, AssignmentTouchesOnlyTheNewCount)
    {
        FixedVector<int, 5> target;
        for (int value : {1, 2, 3, 4, 5})
        {
            target.Add(value);
        }
        FixedVector<int, 5> source;
        for (int value : {7, 8, 9})
        {
            source.Add(value);
        }
        target = source;
        EXPECT_EQ(Values(target), (std::vector<int>{7, 8, 9}));
        // Slots 3 and 4 still hold the 4 and 5 from before, since assignment copies as many
        // elements as the source counts.
        EXPECT_EQ(target.GetData()[3], 4);
        EXPECT_EQ(target.GetData()[4], 5);

        ResetStats();
        FixedVector<Probe, 3> probes;
        probes.Add(Probe(1));
        // Reset again so that the assignment made by Add does not enter the counts below.
        ResetStats();
        const auto& alias = probes;
        probes = alias;
        // Assigning a vector to itself through another name must copy nothing.
        EXPECT_EQ(Stats().assigned, 0);
        const FixedVector<Probe, 3> copy(probes);
        // The copy first default-constructs its three slots and then assigns the one counted
        // element, so no copy constructor runs.
        EXPECT_EQ(Stats().defaultConstructed, 3);
        EXPECT_EQ(Stats().assigned, 1);
        EXPECT_EQ(Stats().copyConstructed, 0);
    }

    TEST(FixedVector, AddEmptyHandsOutTheSlotAsItIs)
    {
        FixedVector<int, 3> v;
        v.Add(11);
        v.Add(12);
        v.Clear();
        // Clear resets the count and leaves the slots, so AddEmpty hands back 11 and 12. The third
        // slot was never written and reads 0. A caller must set the value itself.
        EXPECT_EQ(v.AddEmpty(), 11);
        EXPECT_EQ(v.AddEmpty(), 12);
        EXPECT_EQ(v.AddEmpty(), 0);
    }

    TEST(FixedVector, GetShuffledDrawsOncePerElementWithShrinkingRanges)
    {
        FixedVector<char, 5> v;
        for (char c : {'a', 'b', 'c'})
        {
            v.Add(c);
        }
        // Draw 2 of a, b, c takes c and leaves a, b; draw 0 takes a; the last draw takes b. The
        // ranges shrink 3, 2, 1 with the elements left.
        ScriptedStream stream({2, 0, 0});
        const FixedVector<char, 5> shuffled = v.GetShuffled(stream);
        EXPECT_EQ(Values(shuffled), (std::vector<char>{'c', 'a', 'b'}));
        EXPECT_EQ(stream.Ranges(), (std::vector<int>{3, 2, 1}));
        EXPECT_EQ(Values(v), (std::vector<char>{'a', 'b', 'c'}));

        ScriptedStream untouched({});
        EXPECT_EQ((FixedVector<char, 5>().GetShuffled(untouched).Size()), 0);
        EXPECT_TRUE(untouched.Ranges().empty());
    }

    TEST(FixedVector, GetShuffledMatchesTakingTheKthOfThoseLeft)
    {
        for (int count : {1, 2, 7, 64, 200})
        {
            FixedVector<int, 200> v;
            for (int i = 0; i < count; ++i)
            {
                v.Add(1000 + i);
            }
            SeededStream stream(static_cast<unsigned>(count) * 7919u);
            const FixedVector<int, 200> shuffled = v.GetShuffled(stream);
            // The reference order is built from the draws the shuffle really made, so it can only
            // be computed after GetShuffled has run.
            const std::vector<int> order = ReferenceShuffleOrder(count, stream.Draws());
            ASSERT_EQ(shuffled.Size(), count);
            for (int i = 0; i < count; ++i)
            {
                // Values start at 1000, so an index returned in place of an element would show up.
                EXPECT_EQ(shuffled[i], 1000 + order[i]) << "count " << count << " position " << i;
            }
        }
    }

    TEST(FixedVector, DestructionTakesEverySlotFromTheLast)
    {
        {
            FixedVector<Probe, 4> v;
            v.Add(Probe(1));
            for (int i = 0; i < 4; ++i)
            {
                // All four slots are marked, although one is counted, because all of them are live
                // objects.
                v.GetData()[i].value = i + 1;
            }
            // Resetting as the last step in the scope leaves the destruction of v as the sole
            // thing recorded. Array members are destroyed from the last to the first, hence 4, 3,
            // 2, 1.
            ResetStats();
        }
        EXPECT_EQ(Stats().destroyedValues, (std::vector<int>{4, 3, 2, 1}));
    }
}
