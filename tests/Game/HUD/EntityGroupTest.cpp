// The entity group record: both archive forms give back what was written,
// an owner of -1 included, reading drops this machine's view, and a stored
// group of more items than a group holds is refused. Building groups the
// living entities by definition and owner, planets always alone.

#include "Engine/Archive/FileArchive.h"
#include "Engine/Archive/FileArchiveSystem.h"
#include "Game/HUD/EntityGroup.h"
#include "Support/ArchiveRoundTrip.h"
#include "Support/ReportCapture.h"
#include "Support/TempFolder.h"
#include "Support/TestEntity.h"
#include "Support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>

namespace Kvar
{
    namespace
    {
        // Builds one filled item for the archive and sorting tests. Definition, owner and count
        // vary by caller, while the remaining numbers are fixed, non-zero and all different, so a
        // field that was dropped or swapped in an archive would not pass for another. The
        // selection flag and the entity pointer keep their defaults.
        EntityGroupItem GroupItem(const char16_t* def, int player, int count)
        {
            EntityGroupItem item;
            item.defType = EntityDefName(def);
            item.playerIndex = player;
            item.count = count;
            item.hull = 120.5f;
            item.maxHull = 200.0f;
            item.shield = 30.0f;
            item.maxShield = 60.0f;
            item.shipSlots = 8.0f;
            item.civilianModuleSlots = 1.0f;
            item.tacticalModuleSlots = 2.0f;
            return item;
        }
    }

    TEST(EntityGroupTest, TheRecordRoundTripsInBothFormsWithNoOwner)
    {
        Kvar::Test::ReportCapture capture;
        EntityGroup group;
        group.GetItems().Add(GroupItem(u"FrigateA", -1, 3));
        group.GetItems().Add(GroupItem(u"FrigateB", 2, 40));
        Kvar::Test::ExpectArchiveRoundTrip(group, u"lastDetectedEntityGroup");
        // A group with no items has to survive the round trip too.
        EntityGroup empty;
        Kvar::Test::ExpectArchiveRoundTrip(empty, u"lastDetectedEntityGroup");

        // The view of this machine stays behind when a slot is read again.
        const std::string text =
            Kvar::Test::WriteArchiveFile(group, u"group", ArchiveForm::Text, false);
        EntityGroup read;
        // The target is made dirty on purpose, with a stale selected item and the overflow flag
        // set, so the checks below prove that reading clears old state.
        read.GetItems().AddEmpty().containsSelected = true;
        read.SetOverflowed();
        Kvar::Test::ReadArchiveFile(text, read, u"group", false);
        // Two and not three: the stale item was replaced, not added to. The assert also guards the
        // indexing that follows.
        ASSERT_EQ(read.GetItems().Size(), 2);
        EXPECT_EQ(read.GetItems()[0].playerIndex, -1);
        EXPECT_FALSE(read.GetItems()[0].containsSelected);
        EXPECT_FALSE(read.HasOverflowed());
        capture.ExpectNone();
    }

    TEST(EntityGroupTest, AStoredGroupOfMoreItemsThanAGroupHoldsIsRefused)
    {
        Kvar::Test::ReportCapture capture;
        EntityGroup full;
        // Fills the group exactly to its limit. Owners cycle from 0 to 9 and counts run from 1 up,
        // so the last item has owner 4 and count 25.
        for (int i = 0; i < EntityGroup::MAX_ITEMS; ++i)
        {
            full.GetItems().Add(GroupItem(u"FrigateA", i % 10, i + 1));
        }
        std::string text = Kvar::Test::WriteArchiveFile(full, u"group", ArchiveForm::Text, false);
        // One more item than the group holds: the count and a copy of the last item.
        const std::string countKey = "entityGroupItemCount 25";
        const size_t count = text.find(countKey);
        ASSERT_NE(count, std::string::npos);
        text.replace(count, countKey.size(), "entityGroupItemCount 26");
        // The line ending in the search text keeps it from matching entityGroupItemCount, and
        // rfind picks the last item's heading.
        const size_t lastItem = text.rfind("entityGroupItem\r\n");
        ASSERT_NE(lastItem, std::string::npos);
        // Steps back to the start of the heading's line, so the copied block keeps any
        // indentation.
        const size_t lineStart = text.rfind('\n', lastItem) + 1;
        // tacticalModuleSlots is taken as the item's closing field; the block runs to just past
        // that line's newline and so consists of whole lines.
        size_t itemEnd = text.find("tacticalModuleSlots", lastItem);
        itemEnd = text.find('\n', itemEnd) + 1;
        // substr makes its own copy before the insert changes the text. Count and items now agree
        // at 26, so the refusal comes from the limit and not from a missing item.
        text.insert(itemEnd, text.substr(lineStart, itemEnd - lineStart));

        Kvar::Test::TempFolder folder;
        folder.WriteBytes("group", text);
        FileArchiveSystem archives;
        FileArchive* archive = archives.OpenForRead(folder.Path("group").c_str(), false);
        ASSERT_NE(archive, nullptr);
        EntityGroup read;
        archive->ReadObject(u"group", read);
        EXPECT_TRUE(archive->HasReadFailed());
        archives.CloseArchive(archive);
        // The failed read leaves the group at its limit, neither empty nor grown past it.
        EXPECT_EQ(read.GetItems().Size(), EntityGroup::MAX_ITEMS);
        // A report is expected in this test, so it is taken and inspected instead of ending with
        // ExpectNone.
        const std::vector<std::u16string> reports = capture.TakeWhats();
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_NE(reports[0].find(u"exceeds the maximum allowed. 26 requested but only 25 allowed."),
                  std::u16string::npos);
    }

    TEST(EntityGroupTest, SortingByOwnerKeepsTheOrderWithinAnOwner)
    {
        EntityGroup group;
        group.GetItems().Add(GroupItem(u"FrigateA", 2, 40));
        group.GetItems().Add(GroupItem(u"FrigateB", 1, 3));
        group.GetItems().Add(GroupItem(u"FrigateC", 2, 5));
        group.GetItems().Add(GroupItem(u"FrigateD", -1, 1));
        group.SortByPlayer();
        // Owners went in as 2, 1, 2, -1. The unowned item comes first, then owner 1, then A before
        // C as they were added, although their counts are 40 and 5.
        const char16_t* order[] = {u"FrigateD", u"FrigateB", u"FrigateA", u"FrigateC"};
        for (int i = 0; i < 4; ++i)
        {
            EXPECT_EQ(std::u16string(group.GetItems()[i].defType.GetText()), order[i]);
        }
    }

    TEST(EntityGroupTest, BuildingGroupsByOwnerAndLeavesPlanetsDeadAndDebrisOut)
    {
        namespace TestKind = Kvar::Test::TestKind;
        Kvar::Test::ReportCapture capture;
        Kvar::Test::TestWorld world(3);
        EntityList entities;
        // Creates an entity of the given kinds, sets its owner and appends it, so the list order
        // is the order of the calls below.
        const auto add = [&](unsigned kinds, int player) -> Entity& {
            Kvar::Test::TestEntity& entity = world.Create(kinds);
            entity.GetIPlayerOwnedPtr()->SetPlayerIndex(player, 0);
            entities.PushBack(&entity);
            return entity;
        };
        // Player 2's frigates go in before player 1's, so player 1 can only come first in the
        // result through the sort by owner.
        for (int i = 0; i < 40; ++i)
        {
            add(TestKind::Frigate, 2);
        }
        for (int i = 0; i < 3; ++i)
        {
            add(TestKind::Frigate, 1);
        }
        Entity& first = add(TestKind::Planet, 2);
        Entity& second = add(TestKind::Planet, 2);
        add(TestKind::Frigate, 1).GetIDamagePtr()->SetIsDead(false);
        // It shares kind and owner with the three frigates above, so only its debris kind keeps it
        // out of their count.
        add(TestKind::Frigate | TestKind::Debris, 1);

        EntityGroup group;
        group.Build(entities, true);
        const EntityGroup::Items& items = group.GetItems();
        // One item for player 1's frigates, one for player 2's and one for each planet.
        ASSERT_EQ(items.Size(), 4);
        EXPECT_EQ(items[0].playerIndex, 1);
        EXPECT_EQ(items[0].count, 3);
        // An item that stands for several entities points at none of them, whereas each planet's
        // item carries its entity.
        EXPECT_EQ(items[0].entity, nullptr);
        // The sort keeps the order within an owner: the frigates, then each planet alone.
        EXPECT_EQ(items[1].count, 40);
        EXPECT_EQ(items[2].entity, &first);
        EXPECT_EQ(items[3].entity, &second);
        EXPECT_EQ(items[3].count, 1);
        EXPECT_FALSE(group.HasOverflowed());

        // Without grouping every entity is an item of its own: the 26th overflows.
        EntityGroup ungrouped;
        ungrouped.Build(entities, false);
        // The 40 and 3 frigates and the two planets make 45 candidates, so the list stops at its
        // limit and the flag records that some were left out.
        EXPECT_EQ(ungrouped.GetItems().Size(), EntityGroup::MAX_ITEMS);
        EXPECT_TRUE(ungrouped.HasOverflowed());
        // Overflowing while building is only flagged, not reported, unlike reading a stored group
        // that is too large.
        capture.ExpectNone();
    }
}
