/*
 * Checks a recording archive that shows whether the Read and Write of a class agree. An archive
 * made without arguments records the writes; a second one, made from that trace, answers reads
 * with the recorded values and records the reads in turn. FirstDifference then compares both
 * traces and returns an empty string if they match.
 */
#include "Engine/Archive/Archivable.h"
#include "Engine/Archive/Archive.h"

#include "Support/ReportCapture.h"
#include "Support/TraceArchive.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Kvar
{
    namespace
    {
        // Writes two values, but reads them in the other order: the kind of
        // slip that misreads every later value of a binary file.
        class Swapped : public Archivable
        {
        public:
            void Read(Archive& archive) override
            {
                archive.ReadInt(u"height", m_Height);
                archive.ReadInt(u"width", m_Width);
            }
            void Write(Archive& archive) override
            {
                archive.WriteInt(u"width", m_Width);
                archive.WriteInt(u"height", m_Height);
            }

            int m_Width = 0;
            int m_Height = 0;
        };

        // A count decides how many items follow; the replay must feed it back.
        class Counted : public Archivable
        {
        public:
            void Read(Archive& archive) override
            {
                // The count has to come before the items, since the loop below takes its bound
                // from the value just read.
                archive.ReadInt(u"count", m_Count);
                for (int i = 0; i < m_Count; ++i)
                {
                    archive.ReadFloat(u"item", m_Items[i]);
                }
            }
            void Write(Archive& archive) override
            {
                archive.WriteInt(u"count", m_Count);
                for (int i = 0; i < m_Count; ++i)
                {
                    archive.WriteFloat(u"item", m_Items[i]);
                }
            }

            int m_Count = 0;
            // The loops index this array by m_Count without a check, so a count may not exceed 4.
            float m_Items[4] = {};
        };
    }

    TEST(TraceArchive, NamesTheFirstCallThatDiffers)
    {
        // Both members stay 0, so the recorded bits agree and the label alone gives the swap away.
        Swapped swapped;
        Kvar::Test::TraceArchive written;
        swapped.Write(written);
        Kvar::Test::TraceArchive read(written.GetTrace());
        swapped.Read(read);
        EXPECT_EQ("call 0: written Int \"width\" bits 0, read Int \"height\" bits 0",
                  Kvar::Test::FirstDifference(written.GetTrace(), read.GetTrace()));
    }

    TEST(TraceArchive, ReplaysWrittenValuesSoReadsFollowTheSamePath)
    {
        Counted original;
        original.m_Count = 3;
        // Negative zero shows whether the replay keeps the exact bits.
        original.m_Items[2] = -0.0f;
        original.m_Items[1] = 2.5f;
        Kvar::Test::TraceArchive written;
        original.Write(written);
        Counted copy;
        Kvar::Test::TraceArchive read(written.GetTrace());
        copy.Read(read);
        EXPECT_EQ("", Kvar::Test::FirstDifference(written.GetTrace(), read.GetTrace()));
        // One count and three items were recorded; a reader that stopped sooner would leave some
        // of them unused.
        EXPECT_TRUE(read.ReplayConsumed());
        EXPECT_EQ(3, copy.m_Count);
        EXPECT_EQ(2.5f, copy.m_Items[1]);
        // -0.0f == 0.0f is true, so an equality check would not notice a lost sign.
        EXPECT_TRUE(std::signbit(copy.m_Items[2]));
    }
}
