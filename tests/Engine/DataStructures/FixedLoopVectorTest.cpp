/*
 * Drives a fixed-capacity ring through pushes, removals, capacity changes and archive round trips,
 * and compares what it holds, oldest first, with plain vectors. Values copies the ring out by
 * iterating it. Tests that provoke mistakes hold a ReportCapture, whose Expect takes the reports
 * gathered since the previous check, so it must come right after the calls it judges. Archive
 * tests record a trace with one TraceArchive, or write it by hand, and replay it through a second
 * one into another ring.
 */
#include "Engine/DataStructures/FixedLoopVector.h"

#include "Support/ReportCapture.h"
#include "Support/TraceArchive.h"

#include <gtest/gtest.h>

#include <vector>

namespace Kvar::Test
{
    namespace
    {
        template <class T, int N>
        std::vector<T> Values(FixedLoopVector<T, N>& ring)
        {
            std::vector<T> values;
            for (const T& value : ring)
            {
                values.push_back(value);
            }
            return values;
        }
    }

    TEST(FixedLoopVector, PushDropsTheOldestOnceFull)
    {
        ReportCapture capture;
        FixedLoopVector<int, 3> ring;
        // Push answers whether an old value had to go: three pushes fill the ring and return
        // false, the fourth drops 1 and returns true.
        EXPECT_FALSE(ring.Push(1));
        EXPECT_FALSE(ring.Push(2));
        EXPECT_FALSE(ring.Push(3));
        EXPECT_TRUE(ring.Push(4));
        EXPECT_EQ(Values(ring), (std::vector<int>{2, 3, 4}));
        EXPECT_EQ(ring.Back(), 4);
        // Index 0 means the oldest value still held, not a fixed slot, so it reads 2 after 1 was
        // dropped.
        EXPECT_EQ(ring[0], 2);
        EXPECT_EQ(ring.Size(), 3);
        // Keep pushing around the ring several times.
        for (int value = 5; value < 20; ++value)
        {
            // The ring stays full here, so after pushing 7 it must hold 5, 6, 7. Fifteen pushes
            // through three slots wrap the start index several times.
            EXPECT_TRUE(ring.Push(value));
            EXPECT_EQ(Values(ring), (std::vector<int>{value - 2, value - 1, value}));
        }
        capture.ExpectNone();
    }

    TEST(FixedLoopVector, MistakesAreReportedAndTouchNothing)
    {
        ReportCapture capture;
        FixedLoopVector<int, 2> ring;
        // Removing from an empty ring is reported and the size stays at zero; the later pushes
        // rely on that.
        ring.PopFront();
        capture.Expect({u"m_CurrentSize >= 1"});
        (void)ring.Back();
        capture.Expect({u"m_CurrentSize >= 1"});
        ring.PushBack(1);
        ring.PushBack(2);
        // PushBack refuses a value when the ring is full, whereas Push makes room by dropping the
        // oldest. The 3 is lost and 1, 2 stay.
        ring.PushBack(3);
        capture.Expect({u"Size() < MaxSize()"});
        EXPECT_EQ(Values(ring), (std::vector<int>{1, 2}));
        (void)ring[2];
        capture.Expect({u"i < Size()"});

        ring.PopFront();
        EXPECT_EQ(Values(ring), (std::vector<int>{2}));
        capture.ExpectNone();

        // A default-made iterator has index -1 and belongs to no ring. Advancing it and reading it
        // report through different conditions, in that order, and the read gives a default 0.
        FixedLoopVector<int, 2>::Iterator unplaced;
        ++unplaced;
        EXPECT_EQ(*unplaced, 0);
        capture.Expect({u"m_Index != -1", u"m_Index >= 0"});

        FixedLoopVector<int, 2> other;
        // Positions of two different rings are never equal; comparing them is a mistake that is
        // reported and answers false.
        EXPECT_FALSE(ring.Begin() == other.Begin());
        capture.Expect({u"m_pVector == rhs.m_pVector"});
    }

    TEST(FixedLoopVector, ResetLowersTheCapacity)
    {
        ReportCapture capture;
        FixedLoopVector<float, 100> ring;
        EXPECT_EQ(ring.MaxSize(), 100);
        ring.Reset(10);
        // Twenty-five pushes into room for ten leave the last ten, 15 to 24, although the type has
        // slots for a hundred.
        for (int i = 0; i < 25; ++i)
        {
            ring.Push(static_cast<float>(i));
        }
        EXPECT_EQ(ring.Size(), 10);
        EXPECT_EQ(ring[0], 15.0f);
        EXPECT_EQ(ring.Back(), 24.0f);
        capture.ExpectNone();
        // A capacity above the template's size is reported and cut to 100; a negative one is
        // reported and becomes 0.
        ring.Reset(101);
        capture.Expect({u"maxSize <= MAX_SIZE"});
        EXPECT_EQ(ring.MaxSize(), 100);
        ring.Reset(-4);
        capture.Expect({u"maxSize >= 0"});
        EXPECT_EQ(ring.MaxSize(), 0);
        // With no room the pushed value itself is the one dropped, so Push returns true and the
        // size remains 0.
        EXPECT_TRUE(ring.Push(1.0f)) << "a ring of no room drops every value at once";
        EXPECT_EQ(ring.Size(), 0);
    }

    TEST(FixedLoopVector, ArchiveRoundTripKeepsSlotsAndOrder)
    {
        FixedLoopVector<int, 4> ring;
        // Six pushes into four slots drop 10 and 20, so the start index has moved and the round
        // trip has a wrapped ring to restore.
        for (int value = 1; value <= 6; ++value)
        {
            ring.Push(value * 10);
        }
        TraceArchive written;
        ring.Write(written);
        const std::vector<TraceEntry>& entries = written.GetTrace();
        // Three header entries come first, then one entry for each of the four values held.
        ASSERT_EQ(entries.size(), 7u);
        EXPECT_TRUE(entries[0].label == u"beginIndex");
        EXPECT_EQ(entries[0].bits, (std::vector<uint64_t>{uint64_t(ring.GetBeginIndex())}));
        EXPECT_TRUE(entries[1].label == u"currentSize");
        EXPECT_EQ(entries[1].bits, (std::vector<uint64_t>{4}));
        EXPECT_TRUE(entries[2].label == u"maxSize");
        EXPECT_EQ(entries[2].bits, (std::vector<uint64_t>{4}));
        EXPECT_TRUE(entries[3].label == u"value");
        // The first value written is 30, the oldest one left.
        EXPECT_EQ(entries[3].bits, (std::vector<uint64_t>{30}));

        FixedLoopVector<int, 4> copy;
        TraceArchive read(entries);
        copy.Read(read);
        // The replaying archive keeps its own trace of what was read. Matching it with the written
        // one shows that Read asks for the same labels and operations in the same order as Write.
        EXPECT_EQ("", FirstDifference(entries, read.GetTrace()));
        EXPECT_TRUE(read.ReplayConsumed());
        EXPECT_FALSE(read.HasReadFailed());
        EXPECT_EQ(copy.GetBeginIndex(), ring.GetBeginIndex());
        EXPECT_EQ(copy.MaxSize(), 4);
        EXPECT_EQ(Values(copy), (std::vector<int>{30, 40, 50, 60}));
        // One more push proves that the restored start index and size work together: 30 is dropped
        // and 70 lands at the end.
        EXPECT_TRUE(copy.Push(70));
        EXPECT_EQ(Values(copy), (std::vector<int>{40, 50, 60, 70}));

        FixedLoopVector<float, 3> reals;
        reals.Push(0.5f);
        TraceArchive realWritten;
        reals.Write(realWritten);
        // Entry 3 is the first value after the header; its operation follows the element type,
        // Float here.
        EXPECT_TRUE(realWritten.GetTrace()[3].operation == u"Float");
        FixedLoopVector<float, 3> realCopy;
        TraceArchive realRead(realWritten.GetTrace());
        realCopy.Read(realRead);
        EXPECT_EQ(realCopy.Back(), 0.5f);
    }

    TEST(FixedLoopVector, StoredNumbersThatDoNotFitAreCutToTheRing)
    {
        ReportCapture capture;
        TraceArchive written;
        // The header is written by hand in the order Read expects, with numbers a ring of three
        // cannot have. 4000000000 is above the largest 32-bit signed int, so it also shows that
        // the check is made on unsigned numbers.
        written.WriteUnsignedInt(u"beginIndex", 900);
        written.WriteUnsignedInt(u"currentSize", 50);
        written.WriteUnsignedInt(u"maxSize", 4000000000u);
        for (unsigned int i = 0; i < 3; ++i)
        {
            written.WriteUnsignedInt(u"value", 7 + i);
        }
        FixedLoopVector<int, 3> ring;
        TraceArchive read(written.GetTrace());
        ring.Read(read);
        // The capacity is judged first, since the size and the start index are then measured
        // against the capacity already cut to 3.
        capture.Expect({u"maxSize <= static_cast<unsigned int>(MAX_SIZE)", u"currentSize <= maxSize",
                        u"beginIndex <= maxSize"});
        EXPECT_TRUE(read.HasReadFailed());
        EXPECT_EQ(ring.MaxSize(), 3);
        // The size 50 is cut to 3, which matches the three values supplied, so they are still read
        // in order although the read counts as failed.
        EXPECT_EQ(Values(ring), (std::vector<int>{7, 8, 9}));
    }

    // A size within the ring that the rest of the input cannot hold reads
    // nothing: the values would be taken from whatever follows.
    TEST(FixedLoopVector, SizeBeyondTheInputLeavesTheRingEmpty)
    {
        ReportCapture capture;
        TraceArchive written;
        written.WriteUnsignedInt(u"beginIndex", 0);
        written.WriteUnsignedInt(u"currentSize", 3);
        written.WriteUnsignedInt(u"maxSize", 3);
        written.WriteUnsignedInt(u"value", 7);
        FixedLoopVector<int, 3> ring;
        // The value pushed beforehand makes the later size of 0 meaningful: Read must also discard
        // what the ring held.
        ring.Push(1);
        TraceArchive read(written.GetTrace());
        ring.Read(read);
        capture.Expect(
            {u"Invalid count 'currentSize' = 3: negative, or more items than the rest of the input can hold.\n"});
        EXPECT_TRUE(read.HasReadFailed());
        EXPECT_EQ(ring.Size(), 0);
        // The refused size does not spoil the capacity, which was valid and is still taken over.
        EXPECT_EQ(ring.MaxSize(), 3);
    }
}
