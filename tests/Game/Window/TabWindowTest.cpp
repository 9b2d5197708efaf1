/*
 * Drives a real tab window under a small screen and checks its layout, selection, painting and
 * teardown. A definition read from a data file gives the sizes; AddTab then pairs each page with a
 * button, SelectTab moves the active index, and Paint is where a change in a page's enabled state
 * takes effect. The pages record the calls they get, and the report capture shows which checks
 * inside the window fired. Tabs have to be removed before the window is destroyed, so the fixture
 * does that in its destructor.
 */
#include "Game/Window/TabWindow.h"

#include "Engine/Window/FocusWindow.h"
#include "Game/Window/BrushAnimationSystem.h"
#include "Game/Window/FixedIconAndTextTabContentWindow.h"
#include "Game/Window/TabWindowButton.h"
#include "Game/Window/TabWindowCallback.h"
#include "KitTestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Kvar
{
    namespace
    {
        // A page that can be switched off and records what it was told.
        struct Page : FixedIconAndTextTabContentWindow
        {
            explicit Page(const char16_t* windowName) : FixedIconAndTextTabContentWindow(windowName) {}
            bool IsTabEnabled() override { return isEnabled; }
            void OnTabActivated() override { events.push_back("activated"); }
            void OnTabDeactivated() override { events.push_back("deactivated"); }
            void PaintTabButtonIndicator(const Rectangle& area) override { indicatorAreas.push_back(area); }
            // Flipping this tells the window nothing: the tab's button sees it at once through
            // IsTabEnabled, while the active tab moves on only at the next Paint.
            bool isEnabled = true;
            std::vector<std::string> events;
            std::vector<Rectangle> indicatorAreas;
        };

        struct Closer : TabWindowCallback
        {
            void OnTabWindowClosed() override { ++closed; }
            int closed = 0;
        };

        struct Screen : FocusWindow, Window
        {
            Screen() : Window(u"Screen")
            {
                // The screen plays both parts, window and focus window, so both pointers lead back
                // to this one object, and the focus taken by a tab's button can be read from the
                // screen.
                owner = this;
                focusWindow = this;
            }
        };

        // A tab window for three tabs from "KitTabs.window", under a screen
        // at (100, 50); the screen's own area is what it moves by 5, 7.
        class TabWindowTest : public Kvar::Test::KitTestWorld
        {
        protected:
            TabWindowTest()
            {
                Kvar::Test::SubObjectsDef def(
                    {{u"tabWindow", &tabs}, {u"page0", &pages[0]}, {u"page1", &pages[1]}, {u"page2", &pages[2]}});
                Read(def, u"KitTabs");
                screen.SetArea(Rectangle(100, 50, 700, 550));
                screen.AddChild(&tabs);
            }
            ~TabWindowTest() override
            {
                // Members die in reverse order of declaration, pages before tabs, so the window
                // has to let go of the pages here while they still exist. It would also report
                // tabs left in it at its own destruction.
                tabs.RemoveAllTabs();
                screen.RemoveChild(&tabs);
            }

            void AddThree()
            {
                for (Page& page : pages)
                {
                    tabs.AddTab(&page);
                }
            }

            std::vector<bool> Visible() const
            {
                return {pages[0].isVisible, pages[1].isVisible, pages[2].isVisible};
            }

            Screen screen;
            Closer closer;
            // Room for exactly as many tabs as there are pages, so a fourth AddTab is the first to
            // be refused.
            TabWindow tabs{&closer, 3};
            Page pages[3]{Page(u"page0"), Page(u"page1"), Page(u"page2")};
        };
    }

    TEST_F(TabWindowTest, ThreePagesMakeTheFirstActiveAndStackTheirButtons)
    {
        AddThree();
        EXPECT_EQ(3, tabs.GetTabCount());
        EXPECT_EQ(0, tabs.activeTab);
        EXPECT_EQ(&pages[0], tabs.GetActiveContent());
        EXPECT_EQ((std::vector<bool>{true, false, false}), Visible());
        EXPECT_EQ(Rectangle(105, 57, 705, 557), tabs.area);
        // buttonTopLeftOffset (10, 40), buttonSize (64, 30).
        for (int i = 0; i < 3; ++i)
        {
            // Tab 0 starts at 105 + 10 = 115 and 57 + 40 = 97 and ends 64 right and 30 below, at
            // (179, 127). Each further tab sits one button height lower, while the pages share one
            // area, as only one is visible at a time.
            EXPECT_EQ(Rectangle(115, 97 + 30 * i, 179, 127 + 30 * i), tabs.tabButtons[i]->area) << i;
            EXPECT_EQ(Rectangle(195, 97, 605, 457), pages[i].area) << i;
        }
        EXPECT_EQ(&tabs.def.activeButtonInternals, tabs.tabButtons[0]->sharedInternals);
        EXPECT_EQ(&tabs.def.nonActiveButtonInternals, tabs.tabButtons[1]->sharedInternals);
        EXPECT_EQ(tabs.tabButtons[0], screen.GetFocused());
        EXPECT_EQ(u"Page 1", std::u16string(tabs.tabButtons[1]->GetText()));
        // The page hears of a deactivation before its first activation, so OnTabDeactivated must
        // cope with a page that was never active.
        EXPECT_EQ((std::vector<std::string>{"deactivated", "activated"}), pages[0].events);
        EXPECT_EQ(Rectangle(575, 57, 605, 87), tabs.closeButton.area);
        capture.ExpectNone();
    }

    TEST_F(TabWindowTest, AnyPressOfATabSelectsItAndTheCloseButtonTellsTheOwner)
    {
        AddThree();
        tabs.tabButtons[2]->OnCursorButtonClicked(Point(), 1);
        EXPECT_EQ(2, tabs.activeTab);
        EXPECT_EQ((std::vector<bool>{false, false, true}), Visible());
        EXPECT_EQ(&tabs.def.nonActiveButtonInternals, tabs.tabButtons[0]->sharedInternals);
        EXPECT_EQ(&tabs.def.activeButtonInternals, tabs.tabButtons[2]->sharedInternals);
        tabs.SelectTabOfContent(&pages[1]);
        EXPECT_EQ(1, tabs.activeTab);
        tabs.closeButton.OnCursorButtonClicked(Point(), 0);
        EXPECT_EQ(1, closer.closed);
        capture.TakeAll(); // the press lines
        // The window's own press handler accepts the close button alone. Handing it a tab button
        // raises the check, so tab selection travels by another path than OnButtonPressed.
        tabs.OnButtonPressed(tabs.tabButtons[0], 1);
        capture.Expect({u"screenButton == &closeButton"});
    }

    TEST_F(TabWindowTest, ADisabledActivePageGivesWayAtTheNextPaint)
    {
        AddThree();
        pages[0].isEnabled = false;
        EXPECT_FALSE(tabs.tabButtons[0]->IsEnabled());
        // Nothing has moved until this Paint, which finds tab 0 disabled and goes on to tab 1.
        tabs.Paint(Point());
        EXPECT_EQ(1, tabs.activeTab);
        EXPECT_EQ((std::vector<bool>{false, true, false}), Visible());

        for (Page& page : pages)
        {
            page.isEnabled = false;
        }
        // With no enabled page left to move to, Paint ends on -1 and hides the last page as well.
        tabs.Paint(Point());
        EXPECT_EQ(-1, tabs.activeTab);
        EXPECT_EQ(nullptr, tabs.GetActiveContent());
        EXPECT_EQ((std::vector<bool>{false, false, false}), Visible());
        capture.ExpectNone();
    }

    TEST_F(TabWindowTest, PaintDrawsTheTitleAndTheIndicatorsOfTheOtherPages)
    {
        AddThree();
        tabs.Paint(Point());
        const std::vector<const FontTextInfo*> texts = QueuedTexts();
        ASSERT_EQ(1u, texts.size());
        EXPECT_EQ(u"Tabs", std::u16string(texts[0]->text.Get()));
        EXPECT_EQ(Rectangle(205, 57, 505, 87), texts[0]->area);
        EXPECT_EQ(int(FontID::TabbedScreenTitle), texts[0]->fontIndex);
        EXPECT_TRUE(pages[0].indicatorAreas.empty()) << "the active page shows the animation instead";
        // Button 1 covers (115, 127) to (179, 157); the indicator starts 50 right and 2 down from
        // its corner and is 12 by 12, so (165, 129) to (177, 141). Tab 2 gives the same 30 lower.
        EXPECT_EQ((std::vector<Rectangle>{Rectangle(165, 129, 177, 141)}), pages[1].indicatorAreas);
        EXPECT_EQ((std::vector<Rectangle>{Rectangle(165, 159, 177, 171)}), pages[2].indicatorAreas);
        capture.ExpectNone();
    }

    TEST_F(TabWindowTest, TheActiveTabShowsTheCurrentFrameOfItsIndicatorAnimation)
    {
        for (const char* texture : {"CoinDrop.dds", "Overlay.dds", "TabIndicator.dds", "ReadyMarker.dds"})
        {
            data.AddTexture(texture);
        }
        data.AddFixture("BrushAnimation.brushanimations");
        BrushAnimationSystem animations;
        animations.Load();
        tabs.animations = &animations;
        AddThree();
        tabs.Paint(Point());
        const BrushAnimationSystem::AnimationFrameBrushes& frames =
            animations.GetFrames(BrushAnimationType::TabWindowActiveButtonIndicator);
        std::vector<Rectangle> frameAreas;
        for (int i = 0; i < g_WindowPainter.GetBrushCount(); ++i)
        {
            const BrushInfo* info = g_WindowPainter.GetBrushInfo(i);
            // Queued brush infos point at the brush itself, so an address inside the frame array
            // marks the current animation frame, whichever it is, and leaves out other brushes.
            if (info->brush >= frames.GetData() && info->brush < frames.GetData() + frames.Size())
            {
                frameAreas.push_back(info->area);
            }
        }
        EXPECT_EQ((std::vector<Rectangle>{Rectangle(165, 99, 177, 111)}), frameAreas) << "over tab 0's indicator";
        // The queue still points into the frame array, so it is emptied before Clear gives the
        // frames up.
        g_WindowPainter.Flush();
        animations.Clear();
        capture.ExpectNone();
    }

    TEST_F(TabWindowTest, RemoveAllTabsDetachesThePagesAliveAndLeavesNoActiveTab)
    {
        AddThree();
        tabs.RemoveAllTabs();
        EXPECT_EQ(0, tabs.GetTabCount());
        EXPECT_EQ(-1, tabs.activeTab);
        EXPECT_EQ(nullptr, tabs.GetActiveContent());
        for (Page& page : pages)
        {
            EXPECT_EQ(nullptr, page.parent);
            EXPECT_FALSE(page.isVisible);
        }
        ASSERT_EQ(1, tabs.children.Size()) << "only the close button is left";
        EXPECT_EQ(&tabs.closeButton, tabs.children[0]);

        // The pages can be added again.
        AddThree();
        EXPECT_EQ(0, tabs.activeTab);
        capture.ExpectNone();
    }

    TEST_F(TabWindowTest, ATabBeyondTheMaximumOrABadIndexIsRefusedAfterOneReport)
    {
        AddThree();
        Page fourth(u"page3");
        // The refusal leaves the page untouched: no index, no parent and no event.
        EXPECT_EQ(-1, tabs.AddTab(&fourth));
        capture.Expect({u"tabButtons.Size() < tabButtons.GetMaxSize()"});
        EXPECT_EQ(3, tabs.GetTabCount());
        EXPECT_EQ(nullptr, fourth.parent);
        EXPECT_TRUE(fourth.events.empty());

        // With three tabs the valid range is -1 to 2, so 3 and -2 are the nearest values outside
        // it. A refused index leaves tab 0 active.
        for (int bad : {3, -2, 100})
        {
            tabs.SelectTab(bad);
            capture.Expect({u"index >= -1 && index < tabButtons.Size()"});
            EXPECT_EQ(0, tabs.activeTab) << bad;
            EXPECT_TRUE(pages[0].isVisible);
        }
        tabs.SelectTab(-1);
        EXPECT_EQ(-1, tabs.activeTab);
        capture.ExpectNone();
    }

    TEST_F(TabWindowTest, APlaceholderTakesAnIndexAndAPlaceButShowsNothing)
    {
        EXPECT_EQ(0, tabs.AddTab(&pages[0]));
        // A null page still uses up an index and a slot 30 high, so tab 2 starts at 97 + 2 * 30 =
        // 157. The placeholder's button exists but has no parent, which keeps it out of the
        // window's children.
        EXPECT_EQ(1, tabs.AddTab(nullptr));
        EXPECT_EQ(2, tabs.AddTab(&pages[2]));
        EXPECT_EQ(Rectangle(115, 157, 179, 187), tabs.tabButtons[2]->area);
        EXPECT_EQ(nullptr, tabs.tabButtons[1]->parent);
        EXPECT_FALSE(tabs.tabButtons[1]->IsEnabled());
        EXPECT_EQ(5, tabs.children.Size()) << "close button, then button and page of tabs 0 and 2";
        capture.ExpectNone();
    }

    TEST(TabWindowLifetime, ATabWindowDestroyedWithTabsReportsAndStillDeletesItsButtons)
    {
        Kvar::Test::ReportCapture capture;
        // Declared outside the inner scope so that the page outlives the window and its parent
        // pointer can be read afterwards.
        FixedIconAndTextTabContentWindow page(u"page");
        {
            TabWindow tabs(nullptr, 2);
            tabs.AddTab(&page);
        }
        capture.Expect({u"tabButtons.Size() == 0"});
        EXPECT_EQ(nullptr, page.parent);
    }
}
