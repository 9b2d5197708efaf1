// The HUD's bars and game event line run by the HUD driver on the content
// set's definitions over a test world: where the bars and the caps go on
// screens of several sizes, the values the top bar shows (with and without
// the pending requests), the entity panel's items, hover and allegiance
// lines, and the game event line's fade and place.

#include "Engine/Window/WindowPainter.h"
#include "Game/Core/GameEvent.h"
#include "Game/Core/LocalGameEventSystem.h"
#include "Game/HUD/BottomUserInputGridWindow.h"
#include "Game/HUD/BottomWindow.h"
#include "Game/HUD/ChangeNameWindow.h"
#include "Game/HUD/ChatWindow.h"
#include "Game/HUD/EmpireWindow.h"
#include "Game/HUD/GameEventWindow.h"
#include "Game/HUD/GameOverWindow.h"
#include "Game/HUD/HUD.h"
#include "Game/Window/Screens/EscapeMenuScreen.h"
#include "Game/Window/Screens/NPCScreen.h"
#include "Game/Window/Screens/PlayerScreen.h"
#include "Game/Window/Screens/RelationshipsScreen.h"
#include "Game/Window/Screens/ResearchScreen.h"
#include "Game/HUD/HUDScreen.h"
#include "Game/HUD/InfoCard.h"
#include "Game/HUD/PlaybackWindow.h"
#include "Game/HUD/QuickMarketWindow.h"
#include "Game/HUD/ScuttleWindow.h"
#include "Game/HUD/TopWindow.h"
#include "Game/HUD/TutorialWindow.h"
#include "Game/Player/PlayerRankingType.h"
#include "Game/Player/PlayerSetupSlotStatus.h"
#include "Support/GameEventDataFixture.h"
#include "Support/HUDDriver.h"
#include "Support/InfoCardTexts.h"
#include "Support/ReportCapture.h"
#include "Game/Interaction/Selection.h"
#include "Game/Window/HUDColor.h"
#include "Support/TestEntity.h"
#include "Support/TestPlayer.h"
#include "Support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Kvar
{
    namespace
    {
        // Holds copies of the text, area and colour, so a result stays usable after a later frame
        // has filled the painter's queue again.
        struct HUDBarsText
        {
            std::u16string text;
            Rectangle area;
            Color colour;
        };

        // The texts queued by the last frame, in queue order.
        std::vector<HUDBarsText> QueuedTexts()
        {
            std::vector<HUDBarsText> texts;
            const PaintItem* items = g_WindowPainter.GetPaintItems();
            for (int i = 0; i < g_WindowPainter.GetPaintItemCount(); ++i)
            {
                if (items[i].kind == PaintItemKind::FontText)
                {
                    // The item's index counts within the font texts, not within the paint items,
                    // so it must not be replaced by the loop's i.
                    const FontTextInfo* info = g_WindowPainter.GetFontTextInfo(items[i].index);
                    texts.push_back({info->text.Get(), info->area, info->colour});
                }
            }
            return texts;
        }

        // The one text queued over the area; fails when there is not exactly one.
        HUDBarsText TextIn(const Rectangle& area)
        {
            std::vector<HUDBarsText> found;
            for (const HUDBarsText& text : QueuedTexts())
            {
                if (text.area == area)
                {
                    found.push_back(text);
                }
            }
            EXPECT_EQ(1u, found.size());
            // A fatal gtest assertion cannot be used in a function that returns a value. The empty
            // result lets the caller go on after the failed count without reading past the end.
            return found.empty() ? HUDBarsText{} : found[0];
        }

        // The texts queued inside the area, left to right as queued.
        std::vector<HUDBarsText> TextsWithin(const Rectangle& area)
        {
            std::vector<HUDBarsText> found;
            for (const HUDBarsText& text : QueuedTexts())
            {
                // The edges count as inside, so a text that fills the area exactly is found too.
                if (text.area.left >= area.left && text.area.right <= area.right && text.area.top >= area.top &&
                    text.area.bottom <= area.bottom)
                {
                    found.push_back(text);
                }
            }
            return found;
        }

        // For checking that a text is absent: TextIn would itself fail the test when it finds
        // nothing.
        bool HasTextIn(const Rectangle& area)
        {
            for (const HUDBarsText& text : QueuedTexts())
            {
                if (text.area == area)
                {
                    return true;
                }
            }
            return false;
        }

        // Sets up a world of two players in which player 0 is local, human and named. Each test
        // builds its own HUDDriver, because the screen size is fixed when the driver is made.
        // Top() and Bottom() go through the global g_HUD and dereference what it returns, so they
        // may be used only while a driver is running the HUD; after ShutDown() those getters
        // return null.
        class HUDBarsTest : public ::testing::Test
        {
        protected:
            HUDBarsTest()
            {
                world.localPlayerIndex = 0;
                world.Player(0).SetName(u"Avon");
                world.playerSetup.GetSlot(0).status = PlayerSetupSlotStatus::Human;
            }

            ~HUDBarsTest() override
            {
                // Runs after the test body, when the test's local driver is already gone, so
                // reports from its shut-down are looked at as well. Only errors fail the test;
                // other reports are let through.
                for (const Kvar::Test::CapturedReport& report : capture.TakeAll())
                {
                    EXPECT_FALSE(report.isError) << Kvar::Test::Narrow(report.text);
                }
            }

            TopWindow& Top() { return *g_HUD.GetTopWindow(); }
            BottomWindow& Bottom() { return *g_HUD.GetBottomWindow(); }
            // The empire window lies over the top bar and flushes the painter
            // when it paints (its rows are clipped to it): the top bar's items
            // are read from a frame with the empire window closed.
            void FrameUnderTheEmpireWindow(Kvar::Test::HUDDriver& driver)
            {
                // The helper does not set this back. Call it again after each change of values,
                // because the texts are queued while a frame is painted and QueuedTexts() sees the
                // last frame only.
                g_HUD.GetEmpireWindow()->isVisible = false;
                driver.Frame();
            }

            // Declared before the world, so reports raised while the world is being built are
            // caught too.
            Kvar::Test::ReportCapture capture;
            Kvar::Test::TestWorld world{2};
        };
    }

    TEST_F(HUDBarsTest, TheHUDHangsItsWindowsInTheirOrderAndTakesThemBack)
    {
        Kvar::Test::HUDDriver driver(1024, 768);
        HUD& hud = driver.Hud();
        // The order matters as well as the set: a later child lies over an earlier one, as the
        // empire window does over the top bar.
        const std::vector<Window*> expected = {hud.GetPlaybackWindow(), hud.GetTopWindow(),    hud.GetEmpireWindow(),
                                               hud.GetBottomWindow(),   hud.GetRenameWindow(), hud.GetScuttleWindow(),
                                               hud.GetQuickMarketWindow(), hud.GetPlayerScreen(),
                                               hud.GetNPCScreen(), hud.GetResearchScreen(), hud.GetRelationshipsScreen(),
                                               hud.GetTutorialWindow(),
                                               hud.GetChatWindow(),     hud.GetGameEventWindow(),
                                               hud.GetEscapeMenu(),     hud.GetGameOverWindow()};
        // Fatal, because the loop below indexes hud.children with the same counter.
        ASSERT_EQ(expected.size(), size_t(hud.children.Size()));
        for (size_t i = 0; i < expected.size(); ++i)
        {
            EXPECT_NE(nullptr, expected[i]);
            EXPECT_EQ(expected[i], hud.children[int(i)]) << i;
        }
        // The bar's own children: the grid's window first, then the picture and the six action buttons.
        BottomWindow& bar = *hud.GetBottomWindow();
        // The six action buttons take places 2 to 7, which puts the entity panel at 8. A child
        // added in front of them shifts all these indices.
        ASSERT_EQ(13, bar.children.Size());
        EXPECT_EQ(hud.GetActionGridWindow(), bar.children[0]);
        EXPECT_EQ(&bar.GetPictureWindow(), bar.children[1]);
        for (int i = 0; i < BottomWindow::ACTION_BUTTON_COUNT; ++i)
        {
            EXPECT_EQ(&bar.GetActionButton(i), bar.children[2 + i]) << i;
        }
        EXPECT_EQ(&bar.GetEntityInfoWindow(), bar.children[8]);
        // Shut down by hand so that the getters can be checked while the driver still exists. The
        // reference bar must not be used from here on.
        hud.ShutDown();
        EXPECT_EQ(nullptr, hud.GetActionGridWindow());
        EXPECT_EQ(0, hud.children.Size());
        EXPECT_EQ(nullptr, hud.GetTopWindow());
        EXPECT_EQ(nullptr, hud.GetBottomWindow());
        EXPECT_EQ(nullptr, hud.GetGameEventWindow());
        EXPECT_EQ(nullptr, hud.GetTutorialWindow());
        EXPECT_EQ(nullptr, hud.GetGameOverWindow());
        EXPECT_EQ(0, driver.Defs().GetFileCount());
        // The driver's own shut-down then does nothing.
    }

    TEST_F(HUDBarsTest, BarsCentreByIntegerHalvingAndTheCapsChooseTheirPlaceByTheGap)
    {
        // The set's bars: top 640 x 40, bottom 1000 x 170; caps high-resolution above a gap of 120.
        struct Row
        {
            int width;
            int height;
            int topLeft;
            // The values fit halving the width before taking off half the bar: for 881 that is 440
            // - 500 = -60. Halving the difference of -119 would give -59. The top bar follows the
            // same way, 440 - 320 = 120.
            int bottomLeft;
            // Each cap looks at its own gap, and a gap of exactly 120 is still low. On a width of
            // 881 the top bar spans 120 to 760, which leaves 120 on the left and 881 - 760 = 121
            // on the right.
            bool isLeftHigh;
            bool isRightHigh;
        };
        const Row rows[] = {
            {1023, 768, 191, 11, true, true},
            {1024, 600, 192, 12, true, true},
            {880, 700, 120, -60, false, false},
            // Odd: the left gap is 120 (low), the right one 121 (high).
            {881, 700, 120, -60, false, true},
            {882, 700, 121, -59, true, true},
        };
        for (const Row& row : rows)
        {
            // Built anew for each row and destroyed at the end of the pass, so only one driver
            // runs the HUD at a time.
            Kvar::Test::HUDDriver driver(row.width, row.height);
            SCOPED_TRACE(row.width);
            EXPECT_EQ(Rectangle(row.topLeft, 0, row.topLeft + 640, 40), Top().area);
            // The bar is wider than the narrow screens. There its left edge is negative and it
            // runs off both sides instead of being shrunk.
            EXPECT_EQ(Rectangle(row.bottomLeft, row.height - 170, row.bottomLeft + 1000, row.height), Bottom().area);

            const TopBarCapWindow& left = Top().GetLeftCap();
            const TopBarCapWindow& right = Top().GetRightCap();
            EXPECT_EQ(row.isLeftHigh, left.IsHighResolution());
            EXPECT_EQ(row.isRightHigh, right.IsHighResolution());
            // A high cap is 200 x 56 and touches the bar's outer edge; a low one is 100 x 40 and
            // sits in the corner of the screen, apart from the bar.
            EXPECT_EQ(row.isLeftHigh ? Rectangle(row.topLeft - 200, 0, row.topLeft, 56) : Rectangle(0, 0, 100, 40),
                      left.area);
            const int barRight = row.topLeft + 640;
            EXPECT_EQ(row.isRightHigh ? Rectangle(barRight, 0, barRight + 200, 56)
                                      : Rectangle(row.width - 100, 0, row.width, 40),
                      right.area);
            // Only the left cap in its high place shows the player.
            EXPECT_EQ(row.isLeftHigh, left.ShowsPlayer());
            EXPECT_FALSE(right.ShowsPlayer());
            FrameUnderTheEmpireWindow(driver);
            // The row of width 881 separates the two caps: the right one is high and the left one
            // low, and the name must not appear.
            bool isNameShown = false;
            for (const HUDBarsText& text : QueuedTexts())
            {
                isNameShown = isNameShown || text.text == u"Avon";
            }
            EXPECT_EQ(row.isLeftHigh, isNameShown);
        }
    }

    TEST_F(HUDBarsTest, TheEmpireColumnEndsAboveTheGameEventLineWhileTheBottomBarReachesUnderIt)
    {
        // The set's column is 220 wide, the bar 1000; the event line's top is 230 above the bottom.
        struct Row
        {
            int width;
            // With the bar's left edge at or before 220 the column stops at 768 - 230 = 538. A
            // width of 1440 gives 720 - 500 = 220, still under; 1442 gives 721 - 500 = 221, so the
            // column may run down to 768.
            int bottom;
        };
        const Row rows[] = {
            {1024, 768 - 230},
            // The bar's left edge exactly at the column's width still reaches under it.
            {1440, 768 - 230},
            {1442, 768},
        };
        for (const Row& row : rows)
        {
            SCOPED_TRACE(row.width);
            Kvar::Test::HUDDriver driver(row.width, 768);
            // The window itself spans the whole screen width; only its bottom edge depends on
            // where the bar lies.
            EXPECT_EQ(Rectangle(0, 0, row.width, row.bottom), g_HUD.GetEmpireWindow()->area);
        }
    }

    TEST_F(HUDBarsTest, TheTopBarShowsTheInterfacesValuesUnlessTheSimulationsAreForced)
    {
        Kvar::Test::HUDDriver driver(1024, 768);
        Kvar::Test::TestPlayer& player = world.Player(0);
        player.AddResourceAmount(Resource::Credits, 1000.0f, ResourceChangeContext::Enum(0));
        // Shown with the pending change as 1000 - 250 = 750, and without it as 1000.
        player.GetPendingResourceChanges(Resource::Credits)->Add(-250.0f);
        PlayerEconomyShipSlots& slots = player.GetShipSlotRecord();
        // Free supply is 10 - 4 - 2 = 4. The pending 2.5 brings it to 1.5, shown as 1.
        slots.maxSupplySlots = 10.0f;
        slots.supplySlotsUsedByFrigates = 4.0f;
        slots.supplySlotsUsedByCapitalShips = 2.0f;
        slots.pendingSupplySlotsUsedByFrigates.Add(2.5f);
        // Free capital ship slots are 3 - 1 = 2, or 1 once the pending one is taken off.
        slots.maxCapitalShipSlots = 3;
        slots.usedCapitalShipSlots = 1;
        slots.pendingUsedCapitalShipSlots.Add(1);

        struct Row
        {
            bool isForced;
            bool hasMigrated;
            const char16_t* credits;
            const char16_t* supply;
            const char16_t* capital;
        };
        // Either flag alone is enough to leave the pending amounts out, so the last two rows
        // expect the same texts.
        const Row rows[] = {
            {false, false, u"750", u"1", u"1"},
            {true, false, u"1000", u"4", u"2"},
            {false, true, u"1000", u"4", u"2"},
        };
        for (const Row& row : rows)
        {
            world.forceShowSimulationValues = row.isForced;
            world.hasHostMigrated = row.hasMigrated;
            FrameUnderTheEmpireWindow(driver);
            // textArea is relative to the summary's own area, so it is moved by that area's corner
            // before TextIn compares it exactly. The two slot displays queue their text over their
            // whole area and need no such step.
            Rectangle credits = Top().GetSummary(Resource::Credits).textArea;
            credits.Offset(Top().GetSummary(Resource::Credits).area.GetTopLeft());
            EXPECT_EQ(row.credits, TextIn(credits).text);
            EXPECT_EQ(row.supply, TextIn(Top().GetShipSlots().area).text);
            EXPECT_EQ(row.capital, TextIn(Top().GetCapitalShipSlots().area).text);
        }
    }

    TEST_F(HUDBarsTest, SlotsUsedUpWarnForCapitalShipsButNotForSupply)
    {
        Kvar::Test::HUDDriver driver(1024, 768);
        PlayerEconomyShipSlots& slots = world.Player(0).GetShipSlotRecord();
        const Color white = Color::GetNamedColor(135);
        const Color red = Color::GetNamedColor(112);
        struct Row
        {
            float maxSupply;
            float usedSupply;
            // Both counts are unsigned. With 2 slots and 3 used the result has to be -1, so the
            // difference must not be taken in unsigned arithmetic, where it would wrap to a huge
            // number.
            unsigned int maxCapital;
            unsigned int usedCapital;
            const char16_t* supply;
            Color supplyColour;
            const char16_t* capital;
            Color capitalColour;
        };
        // At zero the supply text stays white while the capital ship text is already red. In the
        // second row 10 - 10.5 = -0.5 is shown as -1, where cutting off the fraction would show 0,
        // and the supply text turns red too. In the third row 10 - 7.5 = 2.5 becomes 2.
        const Row rows[] = {
            {10.0f, 10.0f, 2, 2, u"0", white, u"0", red},
            // Rounded down, with its sign.
            {10.0f, 10.5f, 2, 3, u"-1", red, u"-1", red},
            {10.0f, 7.5f, 3, 1, u"2", white, u"2", white},
        };
        for (const Row& row : rows)
        {
            slots.maxSupplySlots = row.maxSupply;
            slots.supplySlotsUsedByFrigates = row.usedSupply;
            slots.maxCapitalShipSlots = row.maxCapital;
            slots.usedCapitalShipSlots = row.usedCapital;
            FrameUnderTheEmpireWindow(driver);
            const HUDBarsText supply = TextIn(Top().GetShipSlots().area);
            EXPECT_EQ(row.supply, supply.text);
            EXPECT_EQ(row.supplyColour, supply.colour);
            const HUDBarsText capital = TextIn(Top().GetCapitalShipSlots().area);
            EXPECT_EQ(row.capital, capital.text);
            EXPECT_EQ(row.capitalColour, capital.colour);
        }

        // Without a local player the values are not drawn at all.
        world.localPlayerIndex = -1;
        FrameUnderTheEmpireWindow(driver);
        EXPECT_FALSE(HasTextIn(Top().GetShipSlots().area));
        EXPECT_FALSE(HasTextIn(Top().GetCapitalShipSlots().area));
        EXPECT_FALSE(HasTextIn(Top().GetSummary(Resource::Metal).area));
    }

    TEST_F(HUDBarsTest, HoveringAValueShowsTheEconomyCardOfItsKind)
    {
        Kvar::Test::HUDDriver driver(1024, 768);
        struct Row
        {
            Rectangle area;
            int mode;
            // The resource the card is about in mode 0, and -1 in the other modes. The rows share
            // one driver, so the second row also checks that the Metal set by the first is cleared
            // again.
            int resource;
        };
        const Row rows[] = {
            {Top().GetSummary(Resource::Metal).area, 0, Resource::Metal},
            {Top().GetShipSlots().area, 1, -1},
            {Top().GetCapitalShipSlots().area, 2, -1},
        };
        for (const Row& row : rows)
        {
            EXPECT_TRUE(driver.Hover(row.area.GetCenter()));
            EXPECT_EQ(row.mode, Top().GetEconomyCard().mode);
            EXPECT_EQ(row.resource, Top().GetEconomyCard().resource);
        }
        // The summary area runs from the top left corner of Credits to the bottom right corner of
        // Crystal.
        EXPECT_EQ(Rectangle(Top().GetSummary(Resource::Credits).area.GetTopLeft().x,
                            Top().GetSummary(Resource::Credits).area.top,
                            Top().GetSummary(Resource::Crystal).area.right,
                            Top().GetSummary(Resource::Crystal).area.bottom),
                  Top().GetResourceSummaryArea());
    }

    TEST_F(HUDBarsTest, TheEntityPanelShowsTheRankingsWithNothingSubSelectedAndTheLaterGroupWinsTheHover)
    {
        Kvar::Test::HUDDriver driver(1024, 768);
        BottomEntityInfoWindow& panel = Bottom().GetEntityInfoWindow();
        using Type = BottomEntityInfoType;

        // A null entity stands for nothing sub-selected; the rankings then come from the player
        // alone.
        const BottomEntityInfoWindow::ShownItems rankings = BottomEntityInfoWindow::GetShownItems(nullptr, &world.Player(0));
        for (int type = 0; type < Type::EnumSize; ++type)
        {
            // Relies on the ranking types being neighbours in the enum, from Military to Economy.
            // A type put between them would be expected to show as well.
            const bool isRanking = type >= Type::MilitaryPlayerRanking && type <= Type::EconomyPlayerRanking;
            EXPECT_EQ(isRanking, rankings[type]) << type;
        }
        // A player not ranked yet shows the table's "no rank" text.
        driver.Frame();
        // The areas are nested: infoAreas are relative to the panel and textArea to the item. Both
        // are copied here, so moving them to screen coordinates leaves the panel unchanged.
        Rectangle military = panel.infoAreas[Type::MilitaryPlayerRanking];
        military.Offset(panel.area.GetTopLeft());
        Rectangle text = panel.textArea;
        text.Offset(military.GetTopLeft());
        const std::vector<HUDBarsText> unranked = TextsWithin(text);
        ASSERT_EQ(unranked.size(), 1u);
        EXPECT_EQ(u"-", unranked[0].text);

        // Every item over the same place: the groups in order, the first of a group.
        for (Rectangle& area : panel.infoAreas)
        {
            // This changes the live panel, so it comes after the frame whose text was read above.
            // With all the areas equal, only the order of the groups can decide which item is
            // hovered.
            area = Rectangle(0, 0, 20, 10);
        }
        const Point topLeft = panel.area.GetTopLeft();
        // Sets each flag to false before switching on the listed types, so an item left out of the
        // list is surely not shown.
        auto shown = [](std::initializer_list<Type::Enum> types) {
            BottomEntityInfoWindow::ShownItems items;
            for (bool& item : items)
            {
                item = false;
            }
            for (Type::Enum type : types)
            {
                items[type] = true;
            }
            return items;
        };
        struct Row
        {
            BottomEntityInfoWindow::ShownItems items;
            Point offset;
            int hovered;
        };
        // Antimatter and hull win over the planet items, and the rankings win over the ship's
        // shield. Inside a group the first shown item wins, as PlanetBonus does over PlanetHealth
        // and the civilian ranking over the economy one. For the edges, an area 20 wide still
        // contains x = 20 but not x = 21.
        const Row rows[] = {
            {shown({Type::PlanetHealth, Type::ShipHull, Type::ShipShield, Type::ShipAntimatter}), Point(5, 5),
             Type::ShipAntimatter},
            {shown({Type::PlanetBonus, Type::PlanetHealth, Type::ShipHull}), Point(5, 5), Type::ShipHull},
            {shown({Type::PlanetBonus, Type::PlanetHealth}), Point(5, 5), Type::PlanetBonus},
            {shown({Type::EconomyPlayerRanking, Type::CivilianPlayerRanking, Type::ShipShield}), Point(5, 5),
             Type::CivilianPlayerRanking},
            // Edges are inside.
            {shown({Type::ShipHull}), Point(20, 10), Type::ShipHull},
            {shown({Type::ShipHull}), Point(0, 0), Type::ShipHull},
            {shown({Type::ShipHull}), Point(21, 10), -1},
            {shown({}), Point(5, 5), -1},
        };
        for (const Row& row : rows)
        {
            EXPECT_EQ(row.hovered,
                      panel.FindHoveredType(Point(topLeft.x + row.offset.x, topLeft.y + row.offset.y), row.items));
        }
    }

    TEST_F(HUDBarsTest, TheEntityPanelColoursEachValueAndLeavesTheMaximumNormal)
    {
        Kvar::Test::HUDDriver driver(1024, 768);
        BottomEntityInfoWindow& panel = Bottom().GetEntityInfoWindow();
        // g_HUDColor is global, so it is copied here and put back at the end, otherwise later
        // tests would see the changed colours.
        const HUDColor saved = g_HUDColor;
        g_HUDColor.minHull = Color(1.0f, 0.0f, 0.0f, 1.0f);
        g_HUDColor.middleHull = Color(1.0f, 1.0f, 0.0f, 1.0f);
        g_HUDColor.maxHull = Color(0.0f, 1.0f, 0.0f, 1.0f);
        g_HUDColor.normal = Color(0.5f, 0.5f, 0.5f, 1.0f);
        // The Damage kind gives the entity the part that GetIDamagePtr() returns; without it there
        // would be no hull to set.
        Kvar::Test::TestEntity& unit = world.Create(Kvar::Test::TestKind::Frigate | Kvar::Test::TestKind::Damage);
        unit.baseMaxHullPoints = 200.0f;
        unit.SetPlayerIndex(0, 0);
        unit.hasUserInterface = true;
        // 50 of 200 points is a ratio of 0.25, hence "25%" for the value and "200" for the
        // maximum.
        unit.GetIDamagePtr()->SetCurrentHullPoints(50.0f);
        // Selected before the frame, because the panel picks its items from the sub-selected
        // entity as it is painted.
        g_Selection.SelectOnly(&unit);
        driver.Frame();
        Rectangle text = panel.textArea;
        text.Offset(panel.infoAreas[BottomEntityInfoType::ShipHull].GetTopLeft());
        text.Offset(panel.area.GetTopLeft());
        const std::vector<HUDBarsText> hull = TextsWithin(text);
        ASSERT_EQ(hull.size(), 2u);
        EXPECT_EQ(hull[0].text, u"25%");
        EXPECT_EQ(hull[0].colour, g_HUDColor.GetHullColor(0.25f, panel.alpha));
        // Makes sure the two colours really differ. If they were equal, the colour checks would
        // also pass for a panel that draws everything in the normal colour.
        EXPECT_NE(hull[0].colour, g_HUDColor.GetNormal(panel.alpha));
        EXPECT_EQ(hull[1].text, u"200");
        EXPECT_EQ(hull[1].colour, g_HUDColor.GetNormal(panel.alpha));
        EXPECT_LE(hull[0].area.right, hull[1].area.left);
        // g_Selection is global and outlives this test's world, so the unit is deselected and then
        // also released as the last sub-selected entity. Otherwise the selection could keep a
        // pointer to a unit that no longer exists.
        g_Selection.SelectOnly(nullptr);
        g_Selection.OnEntityReleased(g_Selection.GetLastSubSelectedEntity());
        g_HUDColor = saved;
    }

    // The ranking card lists the group's overall rank and then its three parts.
    TEST_F(HUDBarsTest, TheEntityPanelsRankingCardListsTheGroupAndItsParts)
    {
        Kvar::Test::HUDDriver driver(1024, 768);
        BottomEntityInfoWindow& panel = Bottom().GetEntityInfoWindow();
        // Only two of the four ranks are set, so the card has to show numbers and the text for a
        // missing rank side by side.
        world.Player(0).GetRankingInfo(PlayerRankingType::Military).number = 2;
        world.Player(0).GetRankingInfo(PlayerRankingType::Fleet).number = 1;
        Rectangle military = panel.infoAreas[BottomEntityInfoType::MilitaryPlayerRanking];
        military.Offset(panel.area.GetTopLeft());
        // FillDetailedInfoCard is not told which item to describe. It goes by the item under the
        // cursor, so the hover has to come first.
        panel.OnCursorOver(military.GetCenter());
        std::vector<std::u16string> texts;
        for (const Kvar::Test::DrawnCardText& text :
             Kvar::Test::DrawnCardTexts([&](InfoCard& card) { panel.FillDetailedInfoCard(card); }))
        {
            // The label, the separator and the value are drawn as separate texts. The list is
            // therefore the heading followed by three texts for each of four lines, 13 in all.
            texts.push_back(text.text);
        }
        // A part not ranked yet shows the "no rank" text.
        EXPECT_EQ(texts, (std::vector<std::u16string>{u"Military", u"Overall", u": ", u"2", u"Fleet", u": ", u"1",
                                                      u"Defences", u": ", u"-", u"Capital ships", u": ", u"-"}));
    }

    TEST_F(HUDBarsTest, TheEntityPanelShowsWhatTheSubSelectedUnitHas)
    {
        namespace Kind = Kvar::Test::TestKind;
        using Type = BottomEntityInfoType;
        struct Row
        {
            unsigned kinds;
            float maxShield;
            float maxAntiMatter;
            // Listed in enum order, since the loop below collects the shown types by rising index
            // and the two vectors are compared as they are.
            std::vector<int> shown;
        };
        const Row rows[] = {
            // A connection is the test entity without a damage part.
            {Kind::Connection, 0.0f, 0.0f, {}},
            {Kind::Frigate | Kind::Damage, 0.0f, 0.0f, {Type::ShipHull}},
            {Kind::Frigate | Kind::Damage, 100.0f, 0.0f, {Type::ShipHull, Type::ShipShield}},
            {Kind::Frigate | Kind::Damage | Kind::AntiMatter, 0.0f, 50.0f, {Type::ShipHull, Type::ShipAntimatter}},
        };
        for (const Row& row : rows)
        {
            Kvar::Test::TestEntity& unit = world.Create(row.kinds);
            // Set in each row, the connection included. That row still expects nothing, so a hull
            // maximum alone does not bring up the hull item; the damage part is needed.
            unit.baseMaxHullPoints = 200.0f;
            unit.baseMaxShieldPoints = row.maxShield;
            unit.baseMaxAntiMatter = row.maxAntiMatter;
            const BottomEntityInfoWindow::ShownItems items =
                BottomEntityInfoWindow::GetShownItems(&unit, &world.Player(0));
            // No ranking appears in any row although the player is passed in, because a
            // sub-selected entity takes the place of the rankings.
            std::vector<int> shown;
            for (int type = 0; type < Type::EnumSize; ++type)
            {
                if (items[type])
                {
                    shown.push_back(type);
                }
            }
            EXPECT_EQ(row.shown, shown) << row.kinds;
        }
    }

    TEST_F(HUDBarsTest, AllegianceLinesShowDecimalsOnlyWhenTheMaximumDiffersAndGainsFromOne)
    {
        Kvar::Test::HUDDriver driver(1024, 768);
        struct Row
        {
            float maxAllegiance;
            float allegiance;
            // Shown without its sign and always with two decimals: -0.02 becomes "2.00%".
            float rate;
            std::vector<std::u16string> values;
            // The label depends on which side of 1 the allegiance lies: 0.75 loses 25%, 1.1 gains
            // 10%. Exactly 1 counts as gained, with 0%.
            const char16_t* incomeLabel;
        };
        // Maximum and current use whole percents when they are equal, as in the first and third
        // rows. When they differ both get two decimals, even where one of them is a whole number,
        // as with 90.00% beside 75.00%.
        const Row rows[] = {
            {0.8f, 0.8f, 0.01f, {u"80%", u"80%", u"1.00%", u"20%", u"20%"}, u"Tax income lost:"},
            {0.9f, 0.75f, -0.02f, {u"90.00%", u"75.00%", u"2.00%", u"25%", u"25%"}, u"Tax income lost:"},
            {1.0f, 1.0f, 0.0f, {u"100%", u"100%", u"0.00%", u"0%", u"0%"}, u"Tax income gained:"},
            {1.2f, 1.1f, 0.0f, {u"120.00%", u"110.00%", u"0.00%", u"10%", u"10%"}, u"Tax income gained:"},
        };
        for (const Row& row : rows)
        {
            const auto lines = BottomEntityInfoWindow::GetAllegianceLines(row.maxAllegiance, row.allegiance, row.rate);
            std::vector<std::u16string> values;
            for (const BottomEntityInfoWindow::Line& line : lines)
            {
                values.emplace_back(line.value.Get());
            }
            EXPECT_EQ(row.values, values) << row.allegiance;
            // Fatal, because the next line reads lines[3].
            ASSERT_EQ(5, lines.Size());
            EXPECT_EQ(std::u16string(row.incomeLabel), lines[3].label.Get());
        }
    }

    TEST_F(HUDBarsTest, TheGameEventLineFadesAfterItsVisibleTimeAndMovesOnlyUnderAFullScreenScreen)
    {
        Kvar::Test::HUDDriver driver(1024, 768);
        GameEventWindow& line = *g_HUD.GetGameEventWindow();
        // The set's definition: 5 s in full, then 2 of fading.
        struct AlphaRow
        {
            float fadeTime;
            float age;
            float alpha;
        };
        // At age 6 one of the two fading seconds has passed: 1 - 1 / 2 = 0.5. At age 9 the same
        // sum would give -1, so the result is held at 0. With a fade time of 0 there is nothing to
        // divide by, and the line goes straight from full to gone after 5 s.
        const AlphaRow alphas[] = {{2.0f, 5.0f, 1.0f}, {2.0f, 6.0f, 0.5f}, {2.0f, 9.0f, 0.0f}, {0.0f, 5.0f, 1.0f},
                                   {0.0f, 5.01f, 0.0f}};
        for (const AlphaRow& row : alphas)
        {
            // Changes the window's own definition, so the fade time of the last row, 0, stays in
            // force for the rest of this test.
            line.GetDef().messageFadeTime = row.fadeTime;
            EXPECT_FLOAT_EQ(row.alpha, line.ComputeAlpha(100.0f, 100.0f + row.age)) << row.age;
        }

        // Floating: 600 x 24, its top 230 above the HUD's bottom; embedded:
        // 60 above the bottom of the 1024 x 768 content area at the top.
        struct AreaRow
        {
            int hudHeight;
            bool isFullScreenOpen;
            Rectangle area;
        };
        // The left edge is (1024 - 600) / 2 = 212. Floating at height 768 the top is 768 - 230 =
        // 538; embedded it is 768 - 60 = 708. At height 998 the floating top is 768, just clear of
        // the content area, so the line stays floating even under a full-screen screen. At 997 it
        // would be 767 and overlap, so the line moves.
        const AreaRow areas[] = {
            {768, false, Rectangle(212, 538, 812, 562)},
            {768, true, Rectangle(212, 708, 812, 732)},
            // The content area ends exactly at the floating area's top.
            {998, true, Rectangle(212, 768, 812, 792)},
            {997, true, Rectangle(212, 708, 812, 732)},
        };
        for (const AreaRow& row : areas)
        {
            EXPECT_EQ(row.area, line.ComputeArea(Rectangle(0, 0, 1024, row.hudHeight), row.isFullScreenOpen))
                << row.hudHeight;
        }
        // It never takes the cursor.
        driver.Frame();
        // Returning false for presses, clicks and hovering lets the cursor reach the windows
        // beneath the line.
        EXPECT_FALSE(line.OnCursorButtonDown(line.area.GetCenter(), 0));
        EXPECT_FALSE(line.OnCursorButtonClicked(line.area.GetCenter(), 0));
        EXPECT_FALSE(line.OnCursorOver(line.area.GetCenter()));
    }

    TEST_F(HUDBarsTest, TheNewestEventShowsInTheLineAndItsEntityIsUnderTheCursorOnItsButton)
    {
        Kvar::Test::HUDDriver driver(1024, 768);
        LocalGameEventSystem& events = driver.Services().gameEvents;
        Kvar::Test::ReadGameEventDataFixture(events);
        // The fixture's listed categories have no brushes here.
        capture.TakeAll();
        events.SetGalaxy(&world);
        // The clock is set before the events are added, so both carry the time of 10 seconds and
        // their ages below count from there.
        Kvar::Test::SetGameTimeQuietly(1000, 10.0);
        Kvar::Test::TestEntity& ship = world.Create(Kvar::Test::TestKind::Frigate);
        events.AddGameEvent(GameEvent(GameEventType::ResearchComplete, u"Research done"));
        events.AddGameEvent(GameEvent(GameEventType::Ping, u"Look here", &ship));

        // Equal times: the lower category (Ping) keeps the line.
        Kvar::Test::SetGameTimeQuietly(1500, 15.0);
        driver.Frame();
        GameEventWindow& line = *g_HUD.GetGameEventWindow();
        const HUDBarsText shown = TextIn(line.area);
        EXPECT_EQ(u"Look here", shown.text);
        // The event is 15 - 10 = 5 seconds old, the last moment at which it is shown in full.
        EXPECT_FLOAT_EQ(1.0f, shown.colour.a);
        Kvar::Test::SetGameTimeQuietly(1600, 16.0);
        driver.Frame();
        // At 16 seconds the age is 6, one second into a fade of two, which gives half.
        EXPECT_FLOAT_EQ(0.5f, TextIn(line.area).colour.a);

        // The entity of the button's current event, on the button only.
        BottomGameEventCategoryButton& ping = Bottom().GetCategoryButton(0);
        EXPECT_EQ(&ship, Bottom().GetGameEventEntityUnderCursor(ping.area.GetCenter()));
        EXPECT_EQ(nullptr, Bottom().GetGameEventEntityUnderCursor(Bottom().GetCategoryButton(2).area.GetCenter()));
        // The corner of the button's area already counts as off the button, unlike the entity
        // panel's items, whose edges are inside.
        EXPECT_EQ(nullptr, Bottom().GetGameEventEntityUnderCursor(ping.area.GetTopLeft()));
        EXPECT_EQ(Rectangle(ping.area.left, ping.area.top, Bottom().GetCategoryButton(3).area.right,
                            Bottom().GetCategoryButton(3).area.bottom),
                  Bottom().GetGameEventCategoryButtonsArea());
        // The event system was given pointers to the ship and the world, so it is told to let go
        // of both while they still exist.
        events.OnEntityReleased(ship);
        events.SetGalaxy(nullptr);
    }
}
