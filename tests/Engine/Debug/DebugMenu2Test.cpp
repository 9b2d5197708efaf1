// The game menu's framework: the lines of a page with its keys, the red
// line without a page, the parent a page keeps from its first opening, the
// switches' texts and colours, and keys that choose entries.

#include "Engine/Debug/BoolDebugMenuItem.h"
#include "Engine/Debug/DebugMenu2.h"
#include "Engine/Debug/DebugMenuKeyTable.h"
#include "Engine/Debug/DebugMenuPage.h"
#include "Support/DebugTextCapture.h"
#include "Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Kvar
{
    namespace
    {
        // Counts calls by direction, and counts updates separately, so a test can tell choosing an
        // entry from the work done for it each frame.
        struct CountingItem final : DebugMenuItem2
        {
            CountingItem() : DebugMenuItem2(u"Count") {}
            void Execute(bool forward) override { forward ? ++forwards : ++backwards; }
            void Update() override { ++updates; }
            int forwards = 0;
            int backwards = 0;
            int updates = 0;
        };

        // Drops the colours, so whole pages compare as plain lists; the tests check single colours
        // on their own.
        std::vector<std::u16string> Texts(const Kvar::Test::DebugTextCapture::Block& block)
        {
            std::vector<std::u16string> texts;
            for (const auto& line : block.lines)
            {
                texts.push_back(line.text);
            }
            return texts;
        }
    }

    TEST(DebugMenu2, APageShowsItsTitleItsKeyedEntriesAndTheParentItWasFirstOpenedFrom)
    {
        Kvar::Test::ReportCapture capture;
        DebugMenu2 menu;
        DebugMenuPage root(&menu, u"Root", false);
        DebugMenuPage galaxy(&menu, u"Change Galaxy", true);
        DebugMenuPage overlays(&menu, u"Overlays", true);
        DebugMenuPage entity(&menu, u"Change Entity", true);
        BoolDebugMenuItem damage(u"Damage Disabled");
        CountingItem counting;
        root.AddItem(&galaxy);
        root.AddItem(&overlays);
        galaxy.AddItem(&entity);
        galaxy.AddItem(&damage);
        // The same page is an entry of two pages, so which of them becomes its parent depends on
        // the order of opening and not on the order of adding.
        overlays.AddItem(&entity);
        entity.AddItem(&counting);

        Kvar::Test::DebugTextCapture text;
        // No current page has been set yet, so this render has only the red line to show.
        menu.SetVisible(true);
        menu.Render();
        ASSERT_EQ(1u, text.Blocks().size());
        EXPECT_EQ((std::vector<std::u16string>{std::u16string(40, u' '), u"No Debug Menu Page Available", u""}),
                  Texts(text.Blocks()[0]));
        EXPECT_EQ(Color(1.0f, 0.0f, 0.0f, 1.0f), text.Blocks()[0].lines[1].color);

        menu.SetCurrentPage(&root);
        // Executing a page's entry makes that page current and, the first time, records the page
        // it was opened from. Root thus becomes the parent of galaxy, and galaxy the parent of
        // entity.
        galaxy.Execute(true);
        entity.Execute(true);
        // Reopened from elsewhere, the page keeps its first parent.
        menu.SetCurrentPage(&root);
        overlays.Execute(true);
        entity.Execute(true);
        EXPECT_EQ(&galaxy, entity.GetParent());
        EXPECT_EQ(&root, overlays.GetParent());
        EXPECT_EQ(nullptr, root.GetParent());
        // Returns to a page that has a subpage, a switch and a parent, so that one render shows
        // all three kinds of line.
        galaxy.Execute(true);
        menu.Render();
        ASSERT_EQ(2u, text.Blocks().size());
        const Kvar::Test::DebugTextCapture::Block& block = text.Blocks()[1];
        EXPECT_EQ(Point(5, 5), block.position);
        EXPECT_FALSE(block.isSplit);
        // Keys follow the order in which entries were added: a for the first, b for the second.
        // The last entry, under <, carries the parent's title.
        EXPECT_EQ((std::vector<std::u16string>{std::u16string(40, u' '), u"    Change Galaxy", u"",
                                               u"[a] Change Entity",
                                               u"[b] Damage Disabled                false", u"", u"[<] Root", u""}),
                  Texts(block));
        EXPECT_EQ(Color(1.0f, 1.0f, 0.0f, 1.0f), block.lines[1].color);
        EXPECT_EQ(Color(0.83f, 0.83f, 0.83f, 1.0f), block.lines[4].color);
        damage.Execute(false);
        EXPECT_TRUE(damage.m_Value) << "a switch flips whatever the direction";
        EXPECT_EQ(Color(0.0f, 0.5f, 0.0f, 1.0f), damage.GetColor());
        capture.ExpectNone();
    }

    TEST(DebugMenu2, EntriesUpdateEveryFrameAndKeysChooseThemWhileShown)
    {
        Kvar::Test::ReportCapture capture;
        DebugMenu2 menu;
        DebugMenuPage root(&menu, u"Root", false);
        DebugMenuPage page(&menu, u"Page", true);
        CountingItem counting;
        root.AddItem(&page);
        page.AddItem(&counting);
        menu.SetCurrentPage(&root);
        // The result tells whether the key was used. A hidden menu must also leave the page alone,
        // or the next 'a' would already act on the entry of the second page.
        EXPECT_FALSE(menu.OnKey(u'a', false)) << "hidden";
        menu.SetVisible(true);
        EXPECT_TRUE(menu.OnKey(u'a', false));
        EXPECT_EQ(&page, menu.GetCurrentPage());
        // The same key now means something else: on root it opened the page, here it runs the
        // page's first entry.
        EXPECT_TRUE(menu.OnKey(u'a', false));
        // The second argument asks for the backward direction, so it reaches the entry as
        // Execute(false).
        EXPECT_TRUE(menu.OnKey(u'a', true));
        // The page has one entry, so b belongs to nothing and is refused.
        EXPECT_FALSE(menu.OnKey(u'b', false));
        EXPECT_EQ(1, counting.forwards);
        EXPECT_EQ(1, counting.backwards);
        menu.SetVisible(false);
        Kvar::Test::DebugTextCapture text;
        // Render has to be called even while the menu is hidden, because it is what updates the
        // entries; hidden, it only skips the drawing. The count of 1 also shows that the keys
        // pressed before caused no update.
        menu.Render();
        EXPECT_TRUE(text.Blocks().empty());
        EXPECT_EQ(1, counting.updates);
        menu.SetVisible(true);
        EXPECT_TRUE(menu.OnKey(u'<', false));
        EXPECT_EQ(&root, menu.GetCurrentPage());
        // Root has no parent, so there is nowhere to go back to and the key is refused.
        EXPECT_FALSE(menu.OnKey(u'<', false));
        capture.ExpectNone();
    }

    TEST(DebugMenu2, TheKeyTable)
    {
        // The first and last index of each run: lower case from 0, upper case from 26, digits from
        // 52. Checking both directions keeps GetKey and FindKey inverse to each other.
        const struct
        {
            int index;
            char16_t key;
        } cases[] = {{0, u'a'}, {25, u'z'}, {26, u'A'}, {51, u'Z'}, {52, u'0'}, {61, u'9'}};
        for (const auto& c : cases)
        {
            EXPECT_EQ(c.key, DebugMenuKeyTable::GetKey(c.index));
            EXPECT_EQ(c.index, DebugMenuKeyTable::FindKey(c.key));
        }
        // 62 is the first index past the digits and gives a space instead of a key; a character
        // outside the table gives -1.
        EXPECT_EQ(u' ', DebugMenuKeyTable::GetKey(62));
        EXPECT_EQ(-1, DebugMenuKeyTable::FindKey(u','));
    }
}
