#include "Engine/DataStructures/FixedLoopVector.h"

#include "ContainerProbes.h"
#include "Support/ReportCapture.h"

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
        EXPECT_FALSE(ring.Push(1));
        EXPECT_FALSE(ring.Push(2));
        EXPECT_FALSE(ring.Push(3));
        EXPECT_TRUE(ring.Push(4));
        EXPECT_EQ(Values(ring), (std::vector<int>{2, 3, 4}));
        EXPECT_EQ(ring.Back(), 4);
        EXPECT_EQ(ring[0], 2);
        EXPECT_EQ(ring.Size(), 3);
        // Keep pushing around the ring several times.
        for (int value = 5; value < 20; ++value)
        {
            EXPECT_TRUE(ring.Push(value));
            EXPECT_EQ(Values(ring), (std::vector<int>{value - 2, value - 1, value}));
        }
        capture.ExpectNone();
    }

    TEST(FixedLoopVector, MistakesAreReportedAndTouchNothing)
    {
        ReportCapture capture;
        FixedLoopVector<int, 2> ring;
        ring.PopFront();
        capture.Expect({u"m_CurrentSize >= 1"});
        (void)ring.Back();
        capture.Expect({u"m_CurrentSize >= 1"});
        ring.PushBack(1);
        ring.PushBack(2);
        ring.PushBack(3);
        capture.Expect({u"Size() < MaxSize()"});
        EXPECT_EQ(Values(ring), (std::vector<int>{1, 2}));
        (void)ring[2];
        capture.Expect({u"i < Size()"});

        ring.PopFront();
        EXPECT_EQ(Values(ring), (std::vector<int>{2}));
        capture.ExpectNone();

        FixedLoopVector<int, 2>::Iterator unplaced;
        ++unplaced;
        EXPECT_EQ(*unplaced, 0);
        capture.Expect({u"m_Index != -1", u"m_Index >= 0"});

        FixedLoopVector<int, 2> other;
        EXPECT_FALSE(ring.Begin() == other.Begin());
        capture.Expect({u"m_pVector == rhs.m_pVector"});
    }

    TEST(FixedLoopVector, ResetLowersTheCapacity)
    {
        ReportCapture capture;
        FixedLoopVector<float, 100> ring;
        EXPECT_EQ(ring.MaxSize(), 100);
        ring.Reset(10);
        for (int i = 0; i < 25; ++i)
        {
            ring.Push(static_cast<float>(i));
        }
        EXPECT_EQ(ring.Size(), 10);
        EXPECT_EQ(ring[0], 15.0f);
        EXPECT_EQ(ring.Back(), 24.0f);
        capture.ExpectNone();
        ring.Reset(101);
        capture.Expect({u"maxSize <= MAX_SIZE"});
        EXPECT_EQ(ring.MaxSize(), 100);
        ring.Reset(-4);
        capture.Expect({u"maxSize >= 0"});
        EXPECT_EQ(ring.MaxSize(), 0);
        EXPECT_TRUE(ring.Push(1.0f)) << "a ring of no room drops every value at once";
        EXPECT_EQ(ring.Size(), 0);
    }

    TEST(FixedLoopVector, ArchiveRoundTripKeepsSlotsAndOrder)
    {
        FixedLoopVector<int, 4> ring;
        for (int value = 1; value <= 6; ++value)
        {
            ring.Push(value * 10);
        }
        RecordingArchive archive;
        ring.Write(archive);
        std::vector<ArchiveEntry>& entries = archive.Entries();
        ASSERT_EQ(entries.size(), 7u);
        EXPECT_TRUE(entries[0].label == u"beginIndex");
        EXPECT_EQ(entries[0].number, static_cast<unsigned>(ring.GetBeginIndex()));
        EXPECT_TRUE(entries[1].label == u"currentSize");
        EXPECT_EQ(entries[1].number, 4u);
        EXPECT_TRUE(entries[2].label == u"maxSize");
        EXPECT_EQ(entries[2].number, 4u);
        EXPECT_TRUE(entries[3].label == u"value");
        EXPECT_EQ(entries[3].number, 30u);

        FixedLoopVector<int, 4> copy;
        copy.Read(archive);
        EXPECT_EQ(archive.Remaining(), 0u);
        EXPECT_EQ(copy.GetBeginIndex(), ring.GetBeginIndex());
        EXPECT_EQ(copy.MaxSize(), 4);
        EXPECT_EQ(Values(copy), (std::vector<int>{30, 40, 50, 60}));
        EXPECT_TRUE(copy.Push(70));
        EXPECT_EQ(Values(copy), (std::vector<int>{40, 50, 60, 70}));

        FixedLoopVector<float, 3> reals;
        reals.Push(0.5f);
        RecordingArchive realArchive;
        reals.Write(realArchive);
        EXPECT_EQ(realArchive.Entries()[3].op, "float");
        FixedLoopVector<float, 3> realCopy;
        realCopy.Read(realArchive);
        EXPECT_EQ(realCopy.Back(), 0.5f);
    }

    TEST(FixedLoopVector, StoredNumbersThatDoNotFitAreCutToTheRing)
    {
        ReportCapture capture;
        RecordingArchive archive;
        archive.WriteUnsignedInt(u"beginIndex", 900);
        archive.WriteUnsignedInt(u"currentSize", 50);
        archive.WriteUnsignedInt(u"maxSize", 4000000000u);
        for (int i = 0; i < 3; ++i)
        {
            archive.WriteUnsignedInt(u"value", 7 + i);
        }
        FixedLoopVector<int, 3> ring;
        ring.Read(archive);
        capture.Expect({u"maxSize <= static_cast<unsigned int>(MAX_SIZE)", u"currentSize <= maxSize",
                        u"beginIndex <= maxSize"});
        EXPECT_EQ(ring.MaxSize(), 3);
        EXPECT_EQ(Values(ring), (std::vector<int>{7, 8, 9}));
    }
}
