/*
 * Checks a set of widgets read from one window file: where they land, how they react to keys and
 * clicks, and what they queue for painting. A fixture starts the settings in a temporary folder,
 * reads the definitions and widgets by name, then puts the widgets under one parent that is also
 * their focus group. Tests call the widgets directly and look at their fields, the items waiting
 * in the window painter and the report lines in the capture. Reports a test causes are taken out
 * before it expects none or counts new ones. The last test works without the fixture, on archive
 * round trips.
 */
#include "Engine/Core/Settings.h"
#include "Engine/Window/FocusWindow.h"
#include "Engine/Window/KeyEvent.h"
#include "Engine/Window/WindowDebugOptions.h"
#include "Game/Window/BoolSettingCheckBox.h"
#include "Game/Window/FixedTextScreenLabel.h"
#include "Game/Window/ScreenCheckBoxDef.h"
#include "Game/Window/ScreenLabelCallback.h"
#include "Game/Window/ScreenScrollBar.h"
#include "Game/Window/ScreenScrollBarCallback.h"
#include "Game/Window/ScreenScrollBarDef.h"
#include "Game/Window/ScreenTextEntry.h"
#include "Game/Window/ScreenTextEntryDef.h"
#include "Game/Window/ScreenTextList.h"
#include "KitTestWorld.h"
#include "Support/ArchiveRoundTrip.h"
#include "Support/ScopedEnvironment.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Kvar
{
    namespace
    {
        // A panel owning a focus group, as screens do.
        struct Panel : FocusWindow, Window
        {
            // The panel is both the window and the focus group, so it names itself as owner and as
            // focus window. Children added to it can then be focused through SetFocused on the
            // same object.
            Panel() : Window(u"Panel")
            {
                owner = this;
                focusWindow = this;
            }
        };

        // Notes the bar's position at the moment of each call, so a test can check the number and
        // order of notifications as well as the final position.
        struct ScrollListener : ScreenScrollBarCallback
        {
            void OnScrollBarPositionChanged(ScreenScrollBar* bar) override
            {
                positions.push_back(bar->scrollBar.position);
            }
            std::vector<int> positions;
        };

        // The widgets of "KitWidgets.window" under a panel at (100, 200),
        // with the settings set up in a temporary user folder.
        class ScreenWidgetsTest : public Kvar::Test::KitTestWorld
        {
        protected:
            // The order matters: settings first, then the read that fills the members through the
            // pointers in the table, then the panel's area, and last the children, whose expected
            // areas are offset from the panel's corner.
            ScreenWidgetsTest()
            {
                g_Settings.SetUp();
                capture.TakeAll(); // the new settings file's line
                Kvar::Test::SubObjectsDef def({{u"checkBoxDef", &checkBoxDef},
                                               {u"checkBox", &checkBox},
                                               {u"bareCheckBox", &bareCheckBox},
                                               {u"label", &label},
                                               {u"scrollBarDef", &scrollBarDef},
                                               {u"scrollBar", &scrollBar},
                                               {u"textEntryDef", &textEntryDef},
                                               {u"textEntry", &textEntry},
                                               {u"textList", &textList}});
                Read(def, u"KitWidgets");
                panel.SetArea(Rectangle(100, 200, 900, 800));
                // The definitions are plain records and not windows, so they are read above but
                // not added here. The destructor walks the same list, and a widget added to one
                // must be added to the other.
                for (Window* child : std::vector<Window*>{&checkBox, &bareCheckBox, &label, &scrollBar, &textEntry,
                                                          &textList})
                {
                    panel.AddChild(child);
                }
            }
            // The widgets are declared after the panel and so are destroyed before it. Removing
            // them here keeps the panel from holding pointers to dead children. The setting is put
            // back to false while the settings are still up, because they are global and outlive
            // the test.
            ~ScreenWidgetsTest() override
            {
                for (Window* child : std::vector<Window*>{&checkBox, &bareCheckBox, &label, &scrollBar, &textEntry,
                                                          &textList})
                {
                    panel.RemoveChild(child);
                }
                g_Settings.SetBool(Settings::Index::ShowTeamColors, false);
                g_Settings.ShutDown();
            }

            // Reads the file anew on each call, so a test can keep an earlier copy and compare it
            // with what is on disk later.
            std::string SettingsFile() const
            {
                return userFolder.ReadBytes("Pellimor Games/Quorvath/Setting/plenthar.user.setting");
            }

            Kvar::Test::TempFolder userFolder;
            // Declared after the folder whose path it uses. As a member it is in place before the
            // constructor's body runs, which is where the settings are set up and their file is
            // made.
            Kvar::Test::ScopedEnvironmentVariable userRoot{"KVAR_USER_DATA_ROOT", userFolder.Native().c_str()};
            Panel panel;
            ScreenCheckBoxDef checkBoxDef;
            // Both boxes share one definition but are bound to different settings, so flipping one
            // leaves the other's setting alone.
            BoolSettingCheckBox checkBox{u"teamColors", &checkBoxDef, Settings::Index::ShowTeamColors};
            BoolSettingCheckBox bareCheckBox{u"bare", &checkBoxDef, Settings::Index::UseSystemCursor};
            FixedTextScreenLabel label{u"label"};
            ScreenScrollBarDef scrollBarDef;
            ScreenScrollBar scrollBar{u"volume", &scrollBarDef};
            ScreenTextEntryDef textEntryDef;
            ScreenTextEntry textEntry{u"name", &textEntryDef, 12};
            ScreenTextList textList{u"list"};
        };
    }

    TEST_F(ScreenWidgetsTest, DefinitionsPlaceTheWidgetsUnderTheirParent)
    {
        // The panel's corner is (100, 200), so this box sits 5 to the right and 6 down from it,
        // 200 wide and 20 high.
        EXPECT_EQ(Rectangle(105, 206, 305, 226), checkBox.area);
        EXPECT_EQ(Rectangle(100, 200, 200, 220), label.area);
        EXPECT_EQ(Rectangle(110, 300, 310, 320), scrollBar.area);
        // The label's width comes off the left of the widget's area: 110 + 60 = 170, while the
        // right edge stays at 310. The text entry below does the same with 110 + 50 = 160.
        EXPECT_EQ(Rectangle(170, 300, 310, 320), scrollBar.scrollBar.area) << "right of the 60-pixel label";
        EXPECT_EQ(Rectangle(110, 330, 310, 350), textEntry.area);
        EXPECT_EQ(Rectangle(160, 330, 310, 350), textEntry.textEntry.area) << "right of the 50-pixel label";
        EXPECT_EQ(Rectangle(400, 210, 600, 410), textList.area);
        EXPECT_EQ(3, textList.itemSpacing);
        EXPECT_EQ(int(FontID::ListItem), textList.fontIndex);
        // The tag argument picks the constructor that starts with the chat font. No definition is
        // read for this list.
        EXPECT_EQ(int(FontID::ChatListItem), ScreenTextList(u"chat", ScreenTextList::ChatFont{}).fontIndex);
        EXPECT_EQ(16, checkBoxDef.boxWidth);
        EXPECT_EQ(int(FontID::Label), scrollBarDef.labelFontId);
        EXPECT_EQ(int(FontID::TextEntry), textEntryDef.textEntryFontId);
        capture.ExpectNone();
    }

    TEST_F(ScreenWidgetsTest, SpaceOnAFocusedSettingBoxFlipsTheSettingAndRewritesTheFile)
    {
        const std::string before = SettingsFile();
        ASSERT_NE(std::string::npos, before.find("ShowTeamColors FALSE"));
        KeyEvent space;
        space.kind = 14;
        // Focus goes to the other box first, so the refusal below is due to focus and not to the
        // key. The unchanged file and the empty capture show that nothing was saved either.
        panel.SetFocused(&bareCheckBox);
        EXPECT_FALSE(checkBox.OnKey(space)) << "not focused: not handled";
        EXPECT_FALSE(g_Settings.GetBool(Settings::Index::ShowTeamColors));
        EXPECT_EQ(before, SettingsFile());
        capture.ExpectNone();

        panel.SetFocused(&checkBox);
        EXPECT_TRUE(checkBox.OnKey(space));
        EXPECT_TRUE(g_Settings.GetBool(Settings::Index::ShowTeamColors));
        EXPECT_TRUE(checkBox.IsChecked(&checkBox));
        EXPECT_NE(std::string::npos, SettingsFile().find("ShowTeamColors TRUE"));
        capture.TakeAll(); // "Settings Saved: ..."

        KeyEvent enter;
        enter.kind = 2;
        KeyEvent other;
        other.kind = 0;
        // The setting is TRUE here. Enter turns it to FALSE, the other key is not handled and
        // changes nothing, and the click at (110, 210), inside the box's area, turns it back to
        // TRUE. The space key's report was already taken, which leaves two reports for these two
        // flips.
        EXPECT_TRUE(checkBox.OnKey(enter));
        EXPECT_FALSE(checkBox.OnKey(other));
        EXPECT_TRUE(checkBox.OnCursorButtonClicked(Point(110, 210), 1));
        EXPECT_TRUE(g_Settings.GetBool(Settings::Index::ShowTeamColors)) << "flipped twice more";
        EXPECT_EQ(2u, capture.TakeAll().size()) << "saved on every flip";
    }

    TEST_F(ScreenWidgetsTest, ACheckBoxIsOneLayeredItemAndWithoutTextDrawsOnlyItsBox)
    {
        AddSkin();
        // Turned on so that the two boxes need different overlays. The bare box is bound to
        // another setting, and the test relies on that one being off.
        g_Settings.SetBool(Settings::Index::ShowTeamColors, true);
        checkBox.Paint(Point());
        bareCheckBox.Paint(Point());
        const std::vector<const LayeredItem*> items = LayeredItems();
        ASSERT_EQ(2u, items.size());
        // The box part takes the definition's width of 16 from the left edge, 105 + 16 = 121, and
        // the widget's full height. The text checked below starts at 125, leaving a gap of 4.
        const Rectangle box(105, 206, 121, 226);
        struct Case
        {
            const LayeredItem* item;
            Brush* overlay;
            bool hasText;
        };
        // The items come in paint order, so the first belongs to the box with text. Each has three
        // parts: the box, the overlay for its state, and the text. The third part is there even
        // without text, with a negative index.
        for (const Case& c : {Case{items[0], FindBrush(u"On"), true}, Case{items[1], FindBrush(u"Off"), false}})
        {
            EXPECT_EQ(4, c.item->key);
            ASSERT_EQ(3, c.item->subItems.Size());
            EXPECT_EQ(FindBrush(u"Box"), g_WindowPainter.GetBrushInfo(c.item->subItems[0].index)->brush);
            EXPECT_EQ(c.overlay, g_WindowPainter.GetBrushInfo(c.item->subItems[1].index)->brush);
            EXPECT_EQ(c.hasText, c.item->subItems[2].index >= 0);
        }
        EXPECT_EQ(box, g_WindowPainter.GetBrushInfo(items[0]->subItems[0].index)->area);
        const FontTextInfo* text = g_WindowPainter.GetFontTextInfo(items[0]->subItems[2].index);
        EXPECT_EQ(u"Team colours", std::u16string(text->text.Get()));
        EXPECT_EQ(Rectangle(125, 206, 305, 226), text->area);
        EXPECT_EQ(1, g_WindowPainter.GetFontTextCount()) << "the bare box stores no text";
        capture.TakeAll(); // the settings save
    }

    TEST_F(ScreenWidgetsTest, ALabelPaintsItsCallbacksTextCentredAndNothingWithoutText)
    {
        // The alpha set on the label must turn up as the fourth part of the queued text's colour.
        label.SetAlpha(0.5f);
        label.Paint(Point());
        const std::vector<const FontTextInfo*> texts = QueuedTexts();
        ASSERT_EQ(1u, texts.size());
        EXPECT_EQ(u"Ok", std::u16string(texts[0]->text.Get()));
        EXPECT_EQ(label.area, texts[0]->area);
        EXPECT_EQ(2, texts[0]->format.m_HorizontalAlignment);
        EXPECT_EQ(2, texts[0]->format.m_VerticalAlignment);
        EXPECT_EQ(Color(1, 1, 1, 0.5f), texts[0]->colour);
        // Empties the painter's queue, so the count of 0 further down speaks for the second label
        // alone.
        g_WindowPainter.Flush();

        struct Silent : ScreenLabelCallback
        {
            const char16_t* GetLabelText(ScreenLabel*) override { return nullptr; }
        } silent;
        // Declared after its callback and so destroyed before it, which keeps the pointer it was
        // given valid for its whole life.
        ScreenLabel quiet(u"quiet", &silent);
        quiet.Paint(Point());
        EXPECT_EQ(0, g_WindowPainter.GetPaintItemCount());
        capture.ExpectNone();
    }

    TEST_F(ScreenWidgetsTest, SetRangeClampsThePositionTellsTheOwnerAndLeavesNoPage)
    {
        ScrollListener listener;
        // The listener is local to the test while the bar belongs to the fixture, so the pointer
        // has to be cleared before the test ends.
        scrollBar.callback = &listener;
        struct Case
        {
            int minimum;
            int maximum;
            int position;
            int expected;
        };
        // The cases are a position above the range, one below it, one inside it, and a range of a
        // single value, where 9 becomes 5.
        const Case cases[] = {{0, 10, 15, 10}, {0, 10, -3, 0}, {0, 10, 4, 4}, {5, 5, 9, 5}};
        for (const Case& c : cases)
        {
            // Set to a value other than 0 before every call, so the 0 checked below must come from
            // SetRange.
            scrollBar.scrollBar.pageSize = 7;
            scrollBar.SetRange(c.minimum, c.maximum, c.position);
            EXPECT_EQ(c.expected, scrollBar.scrollBar.position) << c.position;
            EXPECT_EQ(c.minimum, scrollBar.scrollBar.minimum);
            EXPECT_EQ(c.maximum, scrollBar.scrollBar.maximum);
            EXPECT_EQ(0, scrollBar.scrollBar.pageSize);
        }
        // The owner hears the clamped positions: 10 and not 15, 0 and not -3. Each differs from
        // the one before, so this list does not tell whether an unchanged position is reported
        // too.
        EXPECT_EQ((std::vector<int>{10, 0, 4, 5}), listener.positions);

        // The child bar's own moves reach the owner too.
        scrollBar.SetRange(0, 100, 50);
        scrollBar.scrollBar.StepForward(false);
        EXPECT_EQ(55, listener.positions.back());
        // Clears the pointer to the local listener, and the next step then shows that the bar
        // moves without an owner to tell.
        scrollBar.callback = nullptr;
        scrollBar.scrollBar.StepForward(false);
        capture.ExpectNone();
    }

    // The label ends where the child begins: 110 to 170 beside the bar and 110 to 160 beside the
    // entry. Two texts in all also means that the empty entry queues none of its own.
    TEST_F(ScreenWidgetsTest, LabelledWidgetsPaintTheirLabelsLeftOfTheirChild)
    {
        scrollBar.Paint(Point());
        textEntry.Paint(Point());
        const std::vector<const FontTextInfo*> texts = QueuedTexts();
        ASSERT_EQ(2u, texts.size());
        EXPECT_EQ(u"Volume", std::u16string(texts[0]->text.Get()));
        EXPECT_EQ(Rectangle(110, 300, 170, 320), texts[0]->area);
        EXPECT_EQ(u"Name", std::u16string(texts[1]->text.Get()));
        EXPECT_EQ(Rectangle(110, 330, 160, 350), texts[1]->area);
        EXPECT_EQ(int(FontID::TextEntry), textEntry.textEntry.fontIndex);
        capture.ExpectNone();
    }

    TEST_F(ScreenWidgetsTest, ATextEntryTakesTheMaximumLengthItWasGiven)
    {
        EXPECT_EQ(12, textEntry.textEntry.maxLength);
        // Focus lands on the inner entry and not on the labelled widget around it.
        textEntry.FocusTextEntry();
        EXPECT_EQ(&textEntry.textEntry, panel.GetFocused());
        KeyEvent typed;
        typed.kind = 0;
        typed.character = u'x';
        typed.repeatCount = 1;
        // Twenty characters against a limit of 12: the first 12 are kept, and the other 8 are
        // refused with one report each.
        for (int i = 0; i < 20; ++i)
        {
            textEntry.textEntry.OnKey(typed);
        }
        EXPECT_EQ(12, textEntry.textEntry.text.GetLength());
        EXPECT_EQ(8u, capture.TakeAll().size()) << "one line for every character refused";
    }

    // The few widget records that are also written come back as they were.
    TEST(ScreenWidgetRecords, TheWritableRecordsComeBackAsTheyWere)
    {
        Kvar::Test::ReportCapture capture;
        ScreenScrollBarDef def;
        def.labelFontId = FontID::Label;
        def.labelWidth = 60;
        Kvar::Test::ExpectArchiveRoundTrip(def, u"scrollBarDef");

        for (ArchiveForm form : {ArchiveForm::Text, ArchiveForm::Binary})
        {
            ScreenCheckBox box(u"box", nullptr, nullptr);
            // Four different numbers, so that two sides swapped in reading or writing would show.
            box.definitionArea = Rectangle(1, 2, 30, 40);
            box.text = u"IDS_TEAMCOLORS";
            ScreenCheckBox fresh(u"fresh", nullptr, nullptr);
            ScreenCheckBox again(u"again", nullptr, nullptr);
            Kvar::Test::ExpectArchiveRoundTripPass(box, fresh, again, u"checkBox", form, false);
            EXPECT_EQ(box.definitionArea, fresh.definitionArea);
            // The text comes back as the identifier that was stored, not as a looked-up string.
            EXPECT_EQ(std::u16string(u"IDS_TEAMCOLORS"), fresh.text.Get());

            ScreenScrollBar bar(u"bar", nullptr);
            bar.definitionArea = Rectangle(5, 6, 70, 80);
            bar.text = u"IDS_VOLUME";
            ScreenScrollBar freshBar(u"freshBar", nullptr);
            ScreenScrollBar againBar(u"againBar", nullptr);
            Kvar::Test::ExpectArchiveRoundTripPass(bar, freshBar, againBar, u"scrollBar", form, false);
            EXPECT_EQ(bar.definitionArea, freshBar.definitionArea);
        }
        capture.ExpectNone();
    }
}
