// The layers of an entity icon: each operation appends its fixed number of
// entries, the frame and fill follow the cursor, the selection and the busy
// states, the corner numbers sit where their corner says, and the bar rows
// always take six places.

#include "Game/Entity/Interfaces/IFleet.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Support/PlanetUpgrade.h"
#include "Game/Entity/Support/PlanetUpgradeDef.h"
#include "Engine/Time/TimeSystem.h"
#include "Game/Core/GameEvent.h"
#include "Game/Core/LocalGameEventSystem.h"
#include "Game/HUD/BottomWindow.h"
#include "Game/HUD/BusyEntityUnderlay.h"
#include "Game/HUD/HUD.h"
#include "Game/HUD/HUDBar.h"
#include "Game/Interaction/Cursor.h"
#include "Support/GameEventDataFixture.h"
#include "Support/HUDDriver.h"
#include "Game/HUD/HUDIconOverlayDef.h"
#include "HUDIconFixture.h"

#include <cmath>

namespace Kvar
{
    namespace
    {
        using Kvar::Test::TestEntity;
        namespace TestKind = Kvar::Test::TestKind;

        // The world, the view, the report capture and the helpers that look up brushes come from
        // the base fixture. A test renders into a LayeredItem and reads the entries back by index,
        // so the position of an entry is checked along with its content.
        class HUDIconTest : public Kvar::Test::HUDIconFixture
        {
        protected:
            // A 32 by 32 icon away from the origin, so a result that leaves out the icon's own
            // position cannot match. The bar coordinates in the last test are worked out from it.
            const Rectangle area{100, 100, 132, 132};
        };
    }

    TEST_F(HUDIconTest, UnderlaysAlwaysAppendAFrameAndAFill)
    {
        TestEntity& selected = Ship(0);
        selected.isSelected = true;
        TestEntity& sub = Ship(0);
        // Selected as well as sub-selected, so its row shows that the brushes of the sub-selection
        // win over those of the plain selection.
        sub.isSelected = true;
        TestEntity& plain = Ship(0);
        view.subSelected = &sub;

        struct Row
        {
            const char* what;
            Entity* entity;
            Entity* underCursor;
            // Null means the place is appended without a brush. The size is asserted first, so a
            // place with no brush is not mistaken for a missing one.
            const char16_t* frame;
            const char16_t* fill;
        };
        // The second and third rows differ only in the cursor: it changes the frame, while the
        // fill stays that of the selection.
        const Row rows[] = {
            {"no entity", nullptr, nullptr, nullptr, nullptr},
            {"selected under the cursor", &selected, &selected, u"FrameCursorOther", u"FillSelectedOther"},
            {"selected", &selected, nullptr, u"FrameSelectedOther", u"FillSelectedOther"},
            {"sub-selected", &sub, nullptr, u"FrameSubOther", u"FillSubOther"},
            {"neither", &plain, nullptr, nullptr, nullptr},
        };
        for (const Row& row : rows)
        {
            // Set for each row, also back to null, because the view is shared and would otherwise
            // carry the cursor of the row before.
            view.mouseOver = row.underCursor;
            LayeredItem list;
            list.Reset(1);
            HUDIcon::RenderUnderlays(row.entity, list, area, 0.5f, false, false);
            ASSERT_EQ(2, list.subItems.Size()) << row.what;
            EXPECT_EQ(row.frame != nullptr ? FindBrush(row.frame) : nullptr, BrushAt(list, 0)) << row.what;
            EXPECT_EQ(row.fill != nullptr ? FindBrush(row.fill) : nullptr, BrushAt(list, 1)) << row.what;
        }
        // Inside a HUD window the HUD's brushes are taken.
        view.mouseOver = &selected;
        LayeredItem list;
        list.Reset(1);
        HUDIcon::RenderUnderlays(&selected, list, area, 1.0f, true, false);
        EXPECT_EQ(FindBrush(u"FrameHUD"), BrushAt(list, 0));
        EXPECT_EQ(FindBrush(u"FillSelectedHUD"), BrushAt(list, 1));
        capture.ExpectNone();
    }

    TEST_F(HUDIconTest, ADamagedShipOfThisMachinePulsesAndAnEnemyNeverShowsAttacked)
    {
        // The window is far longer than the time simulated: damage dealt at time 1 still counts as
        // recent when the icons are drawn, since nothing ticks in between.
        world.constants.considerBeingDamagedTime = 10.0f;
        world.TickUntil(1.0);
        TestEntity& own = Ship(0);
        own.isSelected = true;
        TestEntity& enemy = Ship(1);
        enemy.isSelected = true;
        own.ApplyDamage(nullptr, 10.0f, true, false, DamageInfo());
        enemy.ApplyDamage(nullptr, 10.0f, true, false, DamageInfo());
        ASSERT_TRUE(own.WasRecentlyDamaged());
        // Without this the enemy's part could pass for the wrong reason: its fill would also be
        // the plain selected one if the damage had simply been forgotten.
        ASSERT_TRUE(enemy.WasRecentlyDamaged());

        LayeredItem list;
        list.Reset(1);
        HUDIcon::RenderUnderlays(&own, list, area, 0.5f, false, false);
        // The pulse replaces the selection's fill, between the attack colours.
        ASSERT_EQ(FindBrush(u"BusyOther"), BrushAt(list, 1));
        // The entry holds only an index, so the colour is fetched from the painter's brush info.
        // Red depends on the moment of the pulse and is checked as a range, while alpha must be
        // the 0.5 passed in.
        const Color pulse = g_WindowPainter.GetBrushInfo(list.subItems[1].index)->colour;
        EXPECT_GE(pulse.r, 0.0f);
        EXPECT_LE(pulse.r, 0.01f + 1e-6f);
        EXPECT_FLOAT_EQ(0.5f, pulse.a);

        // Empties the list for the next icon. Without it the enemy's entries would follow the
        // first two, and index 1 would still be the fill of the own ship.
        list.Reset(1);
        HUDIcon::RenderUnderlays(&enemy, list, area, 0.5f, false, false);
        EXPECT_EQ(FindBrush(u"FillSelectedOther"), BrushAt(list, 1));
        capture.ExpectNone();
    }

    TEST_F(HUDIconTest, TheEntityOfTheGameEventUnderTheCursorPulsesInTheBottomBar)
    {
        // The driver's clock goes on from now: the pulse never runs backwards.
        const float now = g_TimeSystem.GetRealTime();
        Kvar::Test::HUDDriver driver(1024, 768);
        // Rounded up to whole milliseconds: 1.2345 becomes 1235. Cutting it to 1234 would put the
        // clock slightly before the time already reached.
        driver.SetRealTime(uint32_t(std::ceil(now * 1000.0f)));
        LocalGameEventSystem& events = driver.Services().gameEvents;
        Kvar::Test::ReadGameEventDataFixture(events);
        // The fixture's listed categories have no brushes here.
        capture.TakeAll();
        events.SetGalaxy(&world);
        TestEntity& pinged = Ship(1);
        TestEntity& other = Ship(1);
        events.AddGameEvent(GameEvent(GameEventType::Ping, u"Look here", &pinged));
        // The cursor is global, so its position is kept here and put back after the loop.
        // Otherwise later tests would start with it wherever the last row left it.
        const Point previous = g_Cursor.GetPosition();
        const Rectangle button = g_HUD.GetBottomWindow()->GetCategoryButton(0).area;
        struct Row
        {
            const char* what;
            Point cursor;
            const Entity* entity;
            bool pulses;
        };
        // A pulse needs both the event's own entity and the cursor inside the button. Each of the
        // last three rows breaks one of these, and the third shows that the top left corner does
        // not count as inside.
        const Row rows[] = {
            {"the event's entity, cursor on its button", button.GetCenter(), &pinged, true},
            {"another entity, cursor on the button", button.GetCenter(), &other, false},
            {"the event's entity, cursor on the button's edge", button.GetTopLeft(), &pinged, false},
            {"the event's entity, cursor elsewhere", Point(500, 300), &pinged, false},
        };
        for (const Row& row : rows)
        {
            g_Cursor.SetPosition(row.cursor);
            // Filled by GetBusyUnderlay. It is read only in the row that expects a pulse; for the
            // others just the null brush is checked.
            Color colour;
            Brush* brush = HUDIcon::GetBusyUnderlay(*row.entity, 1.0f, false, false, colour);
            EXPECT_EQ(row.pulses ? FindBrush(u"BusyOther") : nullptr, brush) << row.what;
            if (row.pulses)
            {
                // Between the two game event colours.
                EXPECT_GE(colour.r, float(BusyEntityUnderlay::CursorOverGameEventMin) / 100.0f - 1e-6f) << row.what;
                EXPECT_LE(colour.r, float(BusyEntityUnderlay::CursorOverGameEventMax) / 100.0f + 1e-6f) << row.what;
            }
        }
        g_Cursor.SetPosition(previous);
        // The event was made with the address of this entity, so the event system is told that the
        // entity goes while it still has its galaxy.
        events.OnEntityReleased(pinged);
        events.SetGalaxy(nullptr);
        capture.ExpectNone();
    }

    TEST_F(HUDIconTest, AFleetsIconTakesItsFrameAndFillFromItsLeader)
    {
        TestEntity& star = world.Create(TestKind::Star);
        star.radius = 100.0f;
        TestEntity& leader = Ship(0);
        TestEntity& follower = Ship(0);
        leader.AddKinds(TestKind::Orders);
        follower.AddKinds(TestKind::Orders);
        leader.SetParent(&star);
        follower.SetParent(&star);
        EntityList ships;
        // The leader goes in first, and the assertion below confirms that the fleet took it. The
        // rest of the test depends on that, since only this ship is marked.
        ships.PushBack(&leader);
        ships.PushBack(&follower);
        Entity* fleet = IFleet::CreateFleetAt(ships, &star);
        ASSERT_NE(nullptr, fleet);
        ASSERT_EQ(&leader, fleet->GetIFleetPtr()->GetLeader());
        // Neither the fleet nor the follower is selected, so the selected brushes below can only
        // come from the leader.
        leader.isSelected = true;

        LayeredItem list;
        list.Reset(1);
        HUDIcon::RenderUnderlays(fleet, list, area, 1.0f, false, false);
        EXPECT_EQ(FindBrush(u"FrameSelectedOther"), BrushAt(list, 0));
        EXPECT_EQ(FindBrush(u"FillSelectedOther"), BrushAt(list, 1));
        // The leader stays selected here, so the sub-selection has to win for a fleet just as it
        // does for a single ship.
        view.subSelected = &leader;
        list.Reset(1);
        HUDIcon::RenderUnderlays(fleet, list, area, 1.0f, false, false);
        EXPECT_EQ(FindBrush(u"FrameSubOther"), BrushAt(list, 0));
        EXPECT_EQ(FindBrush(u"FillSubOther"), BrushAt(list, 1));
        capture.TakeAll();
    }

    TEST_F(HUDIconTest, NumbersSitInTheirCornerWithTheSmallInsetUpToTheSmallWidth)
    {
        // "x12" measures 18 x 10; every corner but the first is one pixel taller.
        struct Row
        {
            int corner;
            Rectangle iconArea;
            Rectangle text;
            // As the rows show, horizontal 0 is left, 1 right and 2 centre; vertical 0 is top, 1
            // bottom and 2 centre.
            int horizontal;
            int vertical;
        };
        // The normal inset is (3, 2). At the bottom right of a 40 pixel icon the text ends at 40 -
        // 3 = 37 and 40 - 2 = 38, so it starts at 37 - 18 = 19 and 38 - 10 = 28. The last two rows
        // lie on either side of the limit: at width 24 the text ends at 24 - 1 = 23, at width 25
        // it ends at 25 - 3 = 22.
        const Row rows[] = {
            {HUDIcon::BottomRight, Rectangle(0, 0, 40, 40), Rectangle(19, 28, 37, 38), 1, 1},
            {HUDIcon::BottomLeft, Rectangle(0, 0, 40, 40), Rectangle(3, 27, 21, 38), 0, 1},
            {HUDIcon::TopLeft, Rectangle(0, 0, 40, 40), Rectangle(3, 2, 21, 13), 0, 0},
            {HUDIcon::TopRight, Rectangle(0, 0, 40, 40), Rectangle(19, 2, 37, 13), 1, 0},
            {HUDIcon::Centre, Rectangle(0, 0, 40, 40), Rectangle(11, 15, 29, 26), 2, 2},
            // Exactly the small width: the small inset (1, 0).
            {HUDIcon::TopRight, Rectangle(0, 0, 24, 24), Rectangle(5, 0, 23, 11), 1, 0},
            {HUDIcon::TopRight, Rectangle(0, 0, 25, 25), Rectangle(4, 2, 22, 13), 1, 0},
        };
        for (const Row& row : rows)
        {
            LayeredItem list;
            list.Reset(1);
            HUDIcon::RenderNumber(list, u"x12", row.iconArea, Color(1, 0, 0, 1), row.corner);
            ASSERT_EQ(1, list.subItems.Size());
            const FontTextInfo* text = TextAt(list, 0);
            ASSERT_NE(nullptr, text) << row.corner;
            EXPECT_EQ(row.text, text->area) << row.corner << " " << row.iconArea.right;
            EXPECT_EQ(row.horizontal, text->format.m_HorizontalAlignment) << row.corner;
            EXPECT_EQ(row.vertical, text->format.m_VerticalAlignment) << row.corner;
            EXPECT_EQ(Color(1, 0, 0, 1), text->colour);
        }
        // A corner that does not exist still keeps the list aligned.
        LayeredItem list;
        list.Reset(1);
        HUDIcon::RenderNumber(list, u"1", area, Color(1, 1, 1, 1), 5);
        EXPECT_TRUE(IsEmptyAt(list, 0));
        // The bad corner is not passed over in silence: besides the empty entry, one report is
        // expected.
        capture.Expect({u"false"});
    }

    TEST_F(HUDIconTest, CountsAreEmptyForNothingAndAWrongFormatNeverReadsAnArgument)
    {
        EXPECT_EQ(std::u16string(u""), HUDIcon::FormatCount(0).Get());
        EXPECT_EQ(std::u16string(u"x7"), HUDIcon::FormatCount(7).Get());
        EXPECT_EQ(std::u16string(u"3 of 5"), HUDIcon::FormatCountWithMax(3, 5).Get());
        capture.ExpectNone();
        {
            // A translated text asking for a string gets the placeholder and a report.
            Kvar::Test::TestStringTable broken{{{"IDS_HUDICON_NUMENTITIES_FORMAT", "%s!"},
                                               {"IDS_HUDICON_NUMENTITIESWITHMAX_FORMAT", "%d %d %d"}}};
            const std::u16string one = HUDIcon::FormatCount(4).Get();
            const std::u16string two = HUDIcon::FormatCountWithMax(1, 2).Get();
            // The argument is a number, so "%s" must not fetch it as a pointer. The placeholder's
            // own wording is left open; only the "!" after it is checked.
            EXPECT_EQ(u'!', one.back());
            // Position 0 means the text starts with "1 2 ". The third "%d" has no argument left,
            // so what follows is not compared.
            EXPECT_EQ(0u, two.find(u"1 2 "));
            EXPECT_FALSE(capture.TakeAll().empty());
        }
    }

    TEST_F(HUDIconTest, BarRowsAlwaysTakeSixPlaces)
    {
        // The anchor is the middle of the bottom edge: with width 40 the bars start at 120 - 20 =
        // 100, and the lowest row runs from 197 to 200.
        const Point anchor(120, 200);
        const int width = 40;
        // Checks the six places on every call, so the cases below only look at what the places
        // hold.
        const auto render = [&](const Entity* entity) {
            LayeredItem list;
            list.Reset(1);
            HUDIcon::Render(list, entity, anchor, width, 1.0f);
            EXPECT_EQ(HUDBar::RENDERED_ENTRIES, list.subItems.Size());
            return list;
        };

        // No shields: one hull segment over the whole width, then empties.
        TestEntity& plain = Ship(0);
        LayeredItem list = render(&plain);
        ASSERT_NE(nullptr, RectangleAt(list, 0));
        EXPECT_EQ(Rectangle(100, 197, 140, 200), RectangleAt(list, 0)->area);
        for (int i = 1; i < HUDBar::RENDERED_ENTRIES; ++i)
        {
            EXPECT_TRUE(IsEmptyAt(list, i)) << i;
        }

        // Shields: the hull takes three quarters, the shields the rest after the gap.
        TestEntity& shielded = Ship(0, 50.0f);
        // Half of the 50 given to Ship, which is why 4 of the 8 shield pixels are drawn below.
        shielded.SetCurrentShieldPoints(25.0f);
        list = render(&shielded);
        ASSERT_NE(nullptr, RectangleAt(list, 0));
        ASSERT_NE(nullptr, RectangleAt(list, 1));
        EXPECT_EQ(Rectangle(100, 197, 130, 200), RectangleAt(list, 0)->area);
        // 40 - 30 - 2 = 8 pixels, half full.
        EXPECT_EQ(Rectangle(132, 197, 136, 200), RectangleAt(list, 1)->area);

        // Above its maximum: a full bar in the colour of the unclamped fraction.
        TestEntity& repaired = Ship(0);
        repaired.SetCurrentHullPoints(150.0f);
        list = render(&repaired);
        ASSERT_NE(nullptr, RectangleAt(list, 0));
        EXPECT_EQ(40, RectangleAt(list, 0)->area.GetSize().x);
        EXPECT_EQ(g_HUDColor.GetHullColor(1.5f, 1.0f), RectangleAt(list, 0)->colour);

        // Nothing and an enemy planet no one sees: six empty places.
        TestEntity& planet = world.Create(TestKind::Planet);
        planet.SetPlayerIndex(1, 0);
        // Hides the planet from player 0. The assertion that follows makes sure the bars are
        // missing because the planet is unseen.
        world.Player(0).undetected.insert(planet.GetEntityID());
        ASSERT_FALSE(world.IsVisibleToActivePlayer(planet));
        // The casts give both elements one type; a bare nullptr beside a pointer would leave the
        // list's element type undeduced.
        for (const Entity* entity : {static_cast<const Entity*>(nullptr), static_cast<const Entity*>(&planet)})
        {
            list = render(entity);
            for (int i = 0; i < HUDBar::RENDERED_ENTRIES; ++i)
            {
                EXPECT_TRUE(IsEmptyAt(list, i)) << i;
            }
        }
        capture.ExpectNone();
    }

    TEST_F(HUDIconTest, BarsLayRowsBottomUpAndRoundEachPart)
    {
        HUDBar::RowList rows;
        // Each row takes two places: a plain row leaves its second one empty, and the third row,
        // not added here, leaves places 4 and 5 empty.
        HUDBar::AddRow(rows, {0.0f, Color(1, 0, 0, 1)});
        HUDBar::AddSplitRow(rows, {0.5f, Color(0, 1, 0, 1)}, {1.0f, Color(0, 0, 1, 1)});
        LayeredItem list;
        list.Reset(1);
        // Width 11: the first part rounds 8.25 to 8 and draws 4 of it; the
        // second is 11 - 8 - 2 = 1 pixel.
        HUDBar::Render(Point(50, 60), list, rows, 11);
        ASSERT_EQ(6, list.subItems.Size());
        ASSERT_NE(nullptr, RectangleAt(list, 0));
        // A fraction of 0 is still an item, of width 0.
        EXPECT_EQ(Rectangle(45, 57, 45, 60), RectangleAt(list, 0)->area);
        EXPECT_TRUE(IsEmptyAt(list, 1));
        EXPECT_EQ(Rectangle(45, 53, 49, 56), RectangleAt(list, 2)->area);
        // The left edge is 50 - 11 / 2 = 45 in whole numbers. The second part starts at 45 + 8 + 2
        // = 55, after the full 8 pixels of the first and not after the 4 drawn. The second row
        // lies 4 pixels above the first: 3 of height and 1 of gap.
        EXPECT_EQ(Rectangle(55, 53, 56, 56), RectangleAt(list, 3)->area);
        EXPECT_TRUE(IsEmptyAt(list, 4));
        EXPECT_TRUE(IsEmptyAt(list, 5));
        capture.ExpectNone();
    }

    TEST_F(HUDIconTest, OneOverlayEntryChosenByStackLevelAndNoneForAPlainIcon)
    {
        HUDIconOverlayDef overlays;
        overlays.partiallyStacked = BrushRef(u"OverlayPartly");
        overlays.almostFullyStacked = BrushRef(u"OverlayAlmost");
        overlays.fullyStacked = BrushRef(u"OverlayFully");
        // Set although no case here expects it, so that a home overlay chosen by mistake would
        // show up as a wrong brush.
        overlays.homePlanet = BrushRef(u"OverlayHome");
        TestEntity& ship = Ship(0);
        // Indexed by stack level. Level 0 has no brush but still takes its one place.
        const char16_t* expected[] = {nullptr, u"OverlayPartly", u"OverlayAlmost", u"OverlayFully"};
        for (int level = 0; level <= 3; ++level)
        {
            LayeredItem list;
            list.Reset(1);
            HUDIcon::RenderOverlay(false, list, area, 1.0f, ship, level, overlays);
            ASSERT_EQ(1, list.subItems.Size()) << level;
            EXPECT_EQ(expected[level] != nullptr ? FindBrush(expected[level]) : nullptr, BrushAt(list, 0)) << level;
        }
        // A planet in a HUD window that is neither home nor holds an artifact
        // shows its stack level like any other icon, in one entry.
        TestEntity& planet = world.Create(TestKind::Planet);
        LayeredItem list;
        list.Reset(1);
        HUDIcon::RenderOverlay(true, list, area, 1.0f, planet, 2, overlays);
        ASSERT_EQ(1, list.subItems.Size());
        EXPECT_EQ(FindBrush(u"OverlayAlmost"), BrushAt(list, 0));
        list.Reset(1);
        HUDIcon::RenderOverlay(true, list, area, 1.0f, planet, 0, overlays);
        ASSERT_EQ(1, list.subItems.Size());
        EXPECT_TRUE(IsEmptyAt(list, 0));
        capture.ExpectNone();
    }

    TEST_F(HUDIconTest, AHomePlanetWithAKnownArtifactAddsASecondOverlayEntry)
    {
        HUDIconOverlayDef overlays;
        overlays.homePlanet = BrushRef(u"OverlayHome");
        overlays.partiallyStacked = BrushRef(u"OverlayPartly");
        TestEntity& planet = world.Create(TestKind::Planet);
        PlanetUpgradePathDef& home = planet.planetDefinition.planetUpgradeDef.GetPath(PlanetUpgradePathType::Home);
        PlanetUpgradePathStageDef& stage = home.stages.AddEmpty();
        // The reference points into the list, so this fills the stage just added. It replaces the
        // whole stage, so the home flag has to be set after it.
        stage = PlanetUpgradePathStageDef(home.pathType);
        stage.isHomePlanet = true;
        PlanetUpgrade upgrade(&planet, &planet.planetDefinition.planetUpgradeDef);
        // The upgrade is a local while the planet belongs to the world, which outlives the test
        // body. The pointer is therefore cleared before the test ends.
        planet.givenPlanetUpgrade = &upgrade;
        // Lets the player see everything, so the artifact set below counts as known.
        world.isFullVisibilityEnabled = true;

        struct Case
        {
            const char* what;
            bool hasArtifact;
            int entries;
        };
        // The order matters: both cases share the planet and the artifact is never taken away
        // again, so the case without one must run first.
        for (const Case c : {Case{"home", false, 1}, Case{"home with an artifact", true, 2}})
        {
            if (c.hasArtifact)
            {
                planet.artifacts.SetArtifact(1, EntityDefName(u"ArtifactRelic"));
            }
            LayeredItem list;
            list.Reset(1);
            // Level 1 would give a plain icon the partly stacked overlay. Here the home brush
            // takes that first place instead, and without an artifact nothing follows it.
            HUDIcon::RenderOverlay(true, list, area, 1.0f, planet, 1, overlays);
            ASSERT_EQ(c.entries, list.subItems.Size()) << c.what;
            EXPECT_EQ(FindBrush(u"OverlayHome"), BrushAt(list, 0)) << c.what;
        }
        planet.givenPlanetUpgrade = nullptr;
        capture.TakeAll();
    }

    TEST_F(HUDIconTest, BarsAndThemeIconTakeSevenPlacesAndNoThemeBeforeTheSimulation)
    {
        TestEntity& ship = Ship(0);
        // With the simulation stopped the ship gets no theme icon, but its place, index 6 after
        // the six of the bars, is still appended.
        world.isSimulationRunning = false;
        LayeredItem list;
        list.Reset(1);
        HUDIcon::RenderBarsAndThemeIcon(&ship, list, area, 1.0f, true);
        ASSERT_EQ(7, list.subItems.Size());
        // The bars sit "barsOffsetFromIconBottom" above the icon's bottom,
        // as wide as the icon less "barsOffsetFromIconEdge".
        ASSERT_NE(nullptr, RectangleAt(list, 0));
        // The icon spans 100 to 132. The bar is 32 - 4 = 28 wide and centred on 116, so it runs
        // from 102 to 130, and its bottom is 132 - 2 = 130.
        EXPECT_EQ(Rectangle(102, 127, 130, 130), RectangleAt(list, 0)->area);
        EXPECT_TRUE(IsEmptyAt(list, 6));
        capture.ExpectNone();
    }
}
