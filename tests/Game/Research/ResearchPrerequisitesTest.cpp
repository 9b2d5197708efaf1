/*
 * Pins how a prerequisite list is written as text, searched, summed and limited in size. The first
 * test fills a list by hand, compares the exact text it writes, reads it back through the archive
 * helper, then looks up subjects and checks the checksum. The second feeds in a body with one
 * entry too many and checks what survives. A report capture stands first in each test, so that it
 * also sees what the list itself reports.
 */
#include "Game/Research/ResearchPrerequisites.h"

#include "Support/ArchiveRoundTrip.h"
#include "Support/ReportCapture.h"
#include "Support/TextBody.h"

#include <gtest/gtest.h>

namespace Kvar
{
    TEST(ResearchPrerequisites, WritesCountThenSubjectAndLevelObjects)
    {
        Kvar::Test::ReportCapture capture;
        ResearchPrerequisites prerequisites;
        prerequisites.prerequisites.Add(ResearchPrerequisite(EntityDefName(u"ResearchA"), 2));
        prerequisites.prerequisites.Add(ResearchPrerequisite(EntityDefName(u"ResearchB"), 1));
        // The count comes first, then one object per entry in the order they were added, each a
        // tab deeper than the list.
        EXPECT_EQ("researchPrerequisites\r\n"
                  "\tNumResearchPrerequisites 2\r\n"
                  "\tResearchPrerequisite\r\n"
                  "\t\tSubject \"ResearchA\"\r\n"
                  "\t\tLevel 2\r\n"
                  "\tResearchPrerequisite\r\n"
                  "\t\tSubject \"ResearchB\"\r\n"
                  "\t\tLevel 1\r\n",
                  Kvar::Test::WriteTextBody(prerequisites, u"researchPrerequisites"));
        Kvar::Test::ExpectArchiveRoundTrip(prerequisites, u"researchPrerequisites");
        EXPECT_TRUE(prerequisites.HasSubject(EntityDefName(u"ResearchB")));
        // Subjects are matched with regard to case.
        EXPECT_FALSE(prerequisites.HasSubject(EntityDefName(u"researchb")));
        // 'R'+'e'+... of both names plus the levels.
        uint32_t expected = 3;
        for (const char16_t* name : {u"ResearchA", u"ResearchB"})
        {
            for (const char16_t* c = name; *c != u'\0'; ++c)
            {
                expected += *c;
            }
        }
        // The sum starts at 3, the levels 2 + 1, and adds the UTF-16 code unit of each character
        // in both names.
        EXPECT_EQ(expected, prerequisites.GetCheckSum());
        capture.ExpectNone();
    }

    TEST(ResearchPrerequisites, AThirdEntryIsReadDroppedAndFailsTheRead)
    {
        Kvar::Test::ReportCapture capture;
        ResearchPrerequisites prerequisites;
        EXPECT_FALSE(Kvar::Test::ReadTextBody(prerequisites, "NumResearchPrerequisites 3\r\n"
                                                             "ResearchPrerequisite\r\n\tSubject \"A\"\r\n\tLevel 1\r\n"
                                                             "ResearchPrerequisite\r\n\tSubject \"B\"\r\n\tLevel 2\r\n"
                                                             "ResearchPrerequisite\r\n\tSubject \"C\"\r\n\tLevel 3\r\n"));
        ASSERT_EQ(2, prerequisites.prerequisites.Size());
        // Level 2 here belongs to subject B, so the surplus entry C, with level 3, has not
        // overwritten the last one kept.
        EXPECT_EQ(2, prerequisites.prerequisites[1].level);
        capture.ExpectWhat({u"NumResearchPrerequisites exceeds the maximum allowed. 3 requested but only 2 allowed. If a "
                        u"larger number is needed bug a programmer!\n"});
    }
}
