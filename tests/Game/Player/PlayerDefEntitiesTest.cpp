/*
 * Checks the text layout of a race's entity lists and how an overfull page is read. Expected text
 * is put together with Group, which builds the block of label, count and names that pages,
 * research and star bases share. The first test compares a written file with such text and then
 * sends the lists through a round trip. The second starts from the text and reads it into a
 * FrigateInfo.
 */
#include "Game/Player/PlayerDefEntities.h"

#include "Engine/Archive/FileArchive.h"
#include "Engine/Archive/FileArchiveSystem.h"

#include "Support/ArchiveRoundTrip.h"
#include "Support/ReportCapture.h"
#include "Support/TempFolder.h"
#include "Support/TextBody.h"

#include <gtest/gtest.h>

#include <string>

namespace Kvar::PlayerDefEntitiesTests
{
    namespace
    {
        const std::string TEXT_HEADER = Kvar::Test::TEXT_FILE_HEADER;

        // Puts the label at the given depth and the count and names one tab deeper. With one tab,
        // Page:1 and {"Second"}, the label gets one tab, and count 1 and entityDefName "Second"
        // get two. An empty list gives the label and count 0.
        std::string Group(const std::string& tabs, const std::string& label, std::initializer_list<const char*> names)
        {
            std::string text = tabs + label + "\r\n" + tabs + "\tcount " + std::to_string(names.size()) + "\r\n";
            for (const char* name : names)
            {
                text += tabs + "\tentityDefName \"" + name + "\"\r\n";
            }
            return text;
        }
    }

    TEST(PlayerDefEntities, WritesPagesResearchAndStarBasesAsNestedObjects)
    {
        Kvar::Test::ReportCapture capture;
        PlayerDefEntities entities;
        entities.planetModuleInfo.pages[0].Add(EntityDefName(u"ModuleFactory"));
        entities.planetModuleInfo.pages[1].Add(EntityDefName(u"ModuleCannon"));
        entities.capitalShipInfo.page[0].Add(EntityDefName(u"CapitalColony"));
        entities.frigateInfo.pages[0].Add(EntityDefName(u"FrigateScout"));
        entities.frigateInfo.notOnPage.Add(EntityDefName(u"FrigateCargo"));
        entities.researchInfo.names.Add(EntityDefName(u"ResearchArmor"));
        entities.starBaseInfo.names.Add(EntityDefName(u"StarBase"));
        // Pages sit at two tabs inside their info object, while researchInfo and starBaseInfo are
        // groups themselves and sit at one. The empty second frigate page is written too. Derived
        // lists such as allNames and roleGroups have no key in the text.
        const std::string expected = TEXT_HEADER + "entities\r\n" + "\tplanetModuleInfo\r\n" +
                                     Group("\t\t", "Page:0", {"ModuleFactory"}) +
                                     Group("\t\t", "Page:1", {"ModuleCannon"}) + "\tcapitalShipInfo\r\n" +
                                     Group("\t\t", "Page:0", {"CapitalColony"}) + "\tfrigateInfo\r\n" +
                                     Group("\t\t", "Page:0", {"FrigateScout"}) + Group("\t\t", "Page:1", {}) +
                                     Group("\t\t", "NotOnPage", {"FrigateCargo"}) +
                                     Group("\t", "researchInfo", {"ResearchArmor"}) +
                                     Group("\t", "starBaseInfo", {"StarBase"});
        EXPECT_EQ(expected, Kvar::Test::WriteArchiveFile(entities, u"entities", ArchiveForm::Text, false));
        Kvar::Test::ExpectArchiveRoundTrip(entities, u"entities");
        capture.ExpectNone();
    }

    // A page of eleven names keeps nine and reads past the other two, so
    // the next page still reads its own names.
    TEST(PlayerDefEntities, OverfullPageKeepsNineAndStaysInStep)
    {
        Kvar::Test::ReportCapture capture;
        // Here frigateInfo is the root object, so its pages sit at one tab. Group takes the count
        // from the names, so it says 11 and eleven names do follow.
        const std::string file =
            TEXT_HEADER + "frigateInfo\r\n" +
            Group("\t", "Page:0", {"F0", "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10"}) +
            Group("\t", "Page:1", {"Second"}) + Group("\t", "NotOnPage", {});
        PlayerDefEntities::FrigateInfo info;
        Kvar::Test::ReadObjectDroppingItems(file, info, u"frigateInfo");
        capture.ExpectWhat({u"count exceeds the maximum allowed. 11 requested but only 9 allowed. If a larger number is "
                        u"needed bug a programmer!\n"});
        ASSERT_EQ(9, info.pages[0].Size());
        // The ninth name is the last one kept; F9 and F10 are dropped and must not show up on the
        // next page.
        EXPECT_EQ(std::u16string(u"F8"), info.pages[0][8].GetText());
        ASSERT_EQ(1, info.pages[1].Size());
        EXPECT_EQ(std::u16string(u"Second"), info.pages[1][0].GetText());
    }
}
