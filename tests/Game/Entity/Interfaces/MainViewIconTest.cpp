// Main-view icons: the shared visibility rule, the push-out from the orbit
// body's icon, the rotation, the rally point, the icon list's limit, the
// layering step and the overlay pass.

#include "Game/Entity/Interfaces/IMainViewIcon.h"

#include "Engine/Core/Settings.h"
#include "Engine/Math/Math.h"
#include "Engine/Time/TimeSystem.h"
#include "Engine/Window/PaintItems.h"
#include "Engine/Window/WindowPainter.h"
#include "Game/Render/MainViewIconList.h"
#include "Support/ReportCapture.h"
#include "Support/TestGalaxyView.h"
#include "Support/TestMainView.h"
#include "Support/TestWorld.h"

#include <gtest/gtest.h>

#include <memory>

namespace Kvar
{
    namespace
    {
        using Kvar::Test::TestEntity;
        namespace TestKind = Kvar::Test::TestKind;

        constexpr float PI = 3.14159265f;

        // Each test gets a fresh world, camera and main view, with one planet as the orbit body.
        // The order of the members matters: planet is a reference taken from world in the
        // initializer list, so world must be declared before it. The capture comes first and so
        // outlives the other members, which are destroyed in reverse order.
        class MainViewIconTest : public ::testing::Test
        {
        protected:
            MainViewIconTest()
                : planet(world.Create(TestKind::Planet))
            {
                planet.hasMainViewIcon = true;
            }
            // The painter is global, so items left in it would be counted by a later test. The
            // flush runs before the world and its entities are destroyed.
            ~MainViewIconTest() override { g_WindowPainter.Flush(); }

            // The planet's projection this frame.
            void PlaceBodyOnScreen(const Point& point)
            {
                RenderVisibility& visibility = planet.IRender::GetVisibility(CameraID::Main);
                // The point counts only while this stamp equals the camera's present frame; a test
                // makes it stale by advancing camera.frame.
                visibility.m_ScreenSpaceFrame = camera.frame;
                visibility.m_IsOnScreen = true;
                visibility.m_ScreenPoint = point;
            }
            TestEntity& ShipWithID(int entityID)
            {
                // The caller chooses the ID because it decides the direction of the push; the
                // parent is what makes the planet the ship's orbit body.
                TestEntity& ship = world.CreateWithID(TestKind::Frigate, 1.0f, entityID);
                ship.hasMainViewIcon = true;
                ship.SetParent(&planet);
                return ship;
            }

            Kvar::Test::ReportCapture capture;
            Kvar::Test::TestWorld world;
            Kvar::Test::TestCamera camera;
            Kvar::Test::TestMainView mainView;
            TestEntity& planet;
        };

        TEST_F(MainViewIconTest, AnIconOverItsOrbitBodyIsPushedOutByTheRestOfItsWidth)
        {
            PlaceBodyOnScreen(Point(100, 100));
            // ID 10 takes the middle one of the 20 directions: 180 degrees, straight down.
            const TestEntity& ship = ShipWithID(10);
            struct Case
            {
                const char* name;
                Point center;
                Rectangle expected;
            };
            // The body's icon covers 88 to 112 on both axes. A centre strictly inside it is moved
            // along the ship's direction by 24 minus its distance from the body's point: from
            // (100, 100) by 24 to y = 124, and from (100, 110) by 24 - 10 = 14, again to y = 124.
            // With 12 pixels to each side that gives 112 to 136. A centre on the edge, at x = 112,
            // stays where it is.
            const Case cases[] = {
                {"on the body's point: a full width", Point(100, 100), Rectangle(88, 112, 112, 136)},
                {"10 pixels below it: 14 more", Point(100, 110), Rectangle(88, 112, 112, 136)},
                {"30 pixels beside a 24-pixel icon: outside it", Point(130, 100), Rectangle(118, 88, 142, 112)},
                {"on the rectangle's edge: not strictly inside", Point(112, 100), Rectangle(100, 88, 124, 112)},
            };
            for (const Case& c : cases)
            {
                SCOPED_TRACE(c.name);
                EXPECT_EQ(c.expected,
                          IMainViewIcon::GetIconRectangle(&planet, CameraID::Main, Point(24, 24), c.center, ship));
            }
            capture.ExpectNone();
        }

        TEST_F(MainViewIconTest, NoPushWithoutAVisibleBodyIconOnScreenThisFrame)
        {
            PlaceBodyOnScreen(Point(100, 100));
            const TestEntity& ship = ShipWithID(10);
            const Rectangle unmoved(88, 88, 112, 112);
            EXPECT_EQ(unmoved, IMainViewIcon::GetIconRectangle(nullptr, CameraID::Main, Point(24, 24), Point(100, 100), ship));

            // The planet is still on screen with this frame's stamp, so only the visibility of its
            // own icon can stop the push.
            planet.iconNeedsGalaxyView = false;
            EXPECT_EQ(unmoved, IMainViewIcon::GetIconRectangle(&planet, CameraID::Main, Point(24, 24), Point(100, 100), ship));
            planet.iconNeedsGalaxyView = true;

            // The planet's projection now belongs to the previous frame and no longer counts,
            // although its on-screen flag is still set.
            ++camera.frame;
            EXPECT_EQ(unmoved, IMainViewIcon::GetIconRectangle(&planet, CameraID::Main, Point(24, 24), Point(100, 100), ship));
            capture.ExpectNone();
        }

        TEST_F(MainViewIconTest, IDsTwentyApartFanOutTheSameWay)
        {
            PlaceBodyOnScreen(Point(100, 100));
            const TestEntity& three = ShipWithID(3);
            const TestEntity& twentyThree = ShipWithID(23);
            const TestEntity& four = ShipWithID(4);
            // All three ships ask for the same spot, so only the ID can make the results differ;
            // 23 leaves 3 when divided by 20. For ID 3 a push of 24 pixels at 82 degrees goes 23.8
            // right and 3.3 up. Without the fractions the centre lands on (123, 97), the middle of
            // the rectangle expected below.
            const auto place = [&](const TestEntity& ship) {
                return IMainViewIcon::GetIconRectangle(&planet, CameraID::Main, Point(24, 24), Point(100, 100), ship);
            };
            EXPECT_EQ(place(three), place(twentyThree));
            EXPECT_NE(place(three), place(four));
            // 3 of 20: 82 degrees from straight up, turning right.
            EXPECT_EQ(Rectangle(111, 85, 135, 109), place(three));
            capture.ExpectNone();
        }

        TEST_F(MainViewIconTest, TheRotationIsTheForwardAxisAngleInTheScreenPlane)
        {
            // The camera looks along +z with x to the right and y up.
            struct Case
            {
                const char* name;
                Vector3 forward;
                float expected;
            };
            // The expected values fit the arc cosine of the axis's x part, negated when the axis
            // points up: x = 1 gives 0, x = -1 gives PI, and x = 0 gives PI / 2 or, pointing up,
            // -PI / 2. An axis along the line of sight leaves nothing in the screen plane and ends
            // at PI / 2 without a report.
            const Case cases[] = {
                {"heading at the camera: no in-plane part", Vector3(0.0f, 0.0f, -1.0f), PI / 2.0f},
                {"to the right", Vector3(1.0f, 0.0f, 0.0f), 0.0f},
                {"up: negated", Vector3(0.0f, 1.0f, 0.0f), -PI / 2.0f},
                {"to the left", Vector3(-1.0f, 0.0f, 0.0f), PI},
            };
            for (const Case& c : cases)
            {
                SCOPED_TRACE(c.name);
                GalaxyBasis basis;
                // The second vector must not be parallel to the first, so a heading along z takes
                // y as its up vector and the others take z.
                basis.m_Orientation = Matrix33::CreateOrientation(c.forward, std::abs(c.forward.z) > 0.5f
                                                                                 ? Vector3(0.0f, 1.0f, 0.0f)
                                                                                 : Vector3(0.0f, 0.0f, 1.0f));
                EXPECT_NEAR(c.expected, IMainViewIcon::GetIconRotation(camera, basis), 1e-5f);
            }
            capture.ExpectNone();
        }

        // The test moves the global clock by hand, at 100 ticks to a second. Set at 10 seconds,
        // the rally point is still recent at 13.99 but not at 14.0, so a difference of exactly
        // four seconds already counts as old.
        TEST_F(MainViewIconTest, ARallyPointStaysRecentForFourGameSeconds)
        {
            TestEntity& ship = ShipWithID(10);
            EXPECT_FALSE(ship.IsRallyPointRecentlySet());
            g_TimeSystem.SetGameTime(1000, 10.0);
            ship.MarkRallyPointSet();
            g_TimeSystem.SetGameTime(1399, 13.99);
            EXPECT_TRUE(ship.IsRallyPointRecentlySet());
            g_TimeSystem.SetGameTime(1400, 14.0);
            EXPECT_FALSE(ship.IsRallyPointRecentlySet());
            // Each setting of the clock writes a report line, so all three have to be expected
            // here.
            capture.Expect({u"TimeSystem: GameTime Set. [Tick=1000] [Seconds=10.00]\n",
                            u"TimeSystem: GameTime Set. [Tick=1399] [Seconds=13.99]\n",
                            u"TimeSystem: GameTime Set. [Tick=1400] [Seconds=14.00]\n"});
        }

        TEST_F(MainViewIconTest, TheSharedRuleFollowsTheSwitchesTheBodyAndTheMesh)
        {
            TestEntity& ship = ShipWithID(10);
            TestEntity& loose = world.Create(TestKind::Frigate);
            TestEntity& meshShip = world.Create(TestKind::Frigate | TestKind::Mesh);
            meshShip.SetParent(&planet);
            // The last flag keeps an icon whose orbit body is out of range. It does not lift the
            // other conditions tried with it below: the view switch, the missing orbit body and
            // the active front end.
            const auto visible = [&](TestEntity& entity, bool needsView, bool atCulledBody) {
                return IMainViewIcon::IsIconVisibleByRule(entity, CameraID::Main, needsView, atCulledBody);
            };
            EXPECT_TRUE(visible(ship, true, false));
            EXPECT_FALSE(visible(ship, false, true));
            EXPECT_FALSE(visible(loose, true, true)) << "no orbit body and no mesh";

            meshShip.hasMesh = true;
            EXPECT_FALSE(visible(meshShip, true, false)) << "the mesh is drawn instead";
            meshShip.hasMesh = false;
            EXPECT_TRUE(visible(meshShip, true, false));

            // The body seen beyond its visibility range this frame.
            RenderVisibility& body = planet.IRender::GetVisibility(CameraID::Main);
            body.m_DistanceFrame = camera.frame;
            body.m_DistanceToCamera = planet.GetVisibilityDistance() + 1.0f;
            EXPECT_FALSE(visible(ship, true, false));
            EXPECT_TRUE(visible(ship, true, true));
            // A body exactly at its visibility distance is still in range; only a greater distance
            // hides the icons around it.
            body.m_DistanceToCamera = planet.GetVisibilityDistance();
            EXPECT_TRUE(visible(ship, true, false));

            mainView.isFrontEndActive = true;
            EXPECT_FALSE(visible(ship, true, true));
            capture.ExpectNone();
        }

        TEST_F(MainViewIconTest, TheIconListTakes1999IconsAFrameAndWarnsOnce)
        {
            auto list = std::make_unique<MainViewIconList>();
            // DrawIcon takes no queue argument and reaches the list through this installed
            // pointer. The previous queue is kept because it must be put back before the list is
            // destroyed.
            const MainViewIconQueue* previous = MainViewIconQueue::Install(list.get());
            TestEntity& plain = world.Create(TestKind::Frigate);
            TestEntity& last = ShipWithID(500);
            TestEntity& refused = ShipWithID(501);
            // Fills every place but one with the same ship; the list counts each call and does not
            // merge repeated entities.
            for (int i = 0; i < MainViewIconList::MAX_ICONS - 1; ++i)
            {
                list->AddMainViewIcon(CameraID::Main, plain, Rectangle(), 1.0f, 0.0f, 1.0f, 0);
            }
            last.DrawIcon(CameraID::Main, Point(10, 10), 1.0f);
            EXPECT_EQ(MainViewIconList::MAX_ICONS, list->GetIconCount(CameraID::Main));
            // Being accepted by the list is what leaves a valid cache in the entity's record. The
            // refused ship below must end up without one.
            EXPECT_TRUE(last.IMainViewIcon::GetVisibility(CameraID::Main).IsCacheValid());

            refused.DrawIcon(CameraID::Main, Point(10, 10), 1.0f);
            refused.DrawIcon(CameraID::Main, Point(10, 10), 1.0f);
            capture.Expect({u"*** Warning: MaxNum MainView Icons Exceeded ***\n"});
            EXPECT_EQ(MainViewIconList::MAX_ICONS, list->GetIconCount(CameraID::Main));
            EXPECT_FALSE(refused.IMainViewIcon::GetVisibility(CameraID::Main).IsCacheValid());

            // The next frame starts empty.
            ++camera.frame;
            EXPECT_EQ(0, list->GetIconCount(CameraID::Main));
            refused.DrawIcon(CameraID::Main, Point(10, 10), 1.0f);
            ASSERT_EQ(1, list->GetIconCount(CameraID::Main));
            EXPECT_EQ(&refused, static_cast<TestEntity*>(list->GetIcon(CameraID::Main, 0).entity));
            EXPECT_TRUE(list->GetIcon(CameraID::Main, 0).isUnitIcon);
            MainViewIconQueue::Install(const_cast<MainViewIconQueue*>(previous));
            capture.ExpectNone();
        }

        TEST_F(MainViewIconTest, TheSharedDrawingQueuesTheFadeAlphaAndRotatesOnRequest)
        {
            Kvar::Test::RecordingIconQueue icons;
            TestEntity& ship = ShipWithID(10);
            // The ship points up, so the first icon's rotation of 0 shows that the heading is
            // ignored until iconRotates is set.
            ship.basis.m_Orientation = Matrix33::CreateOrientation(Vector3(0.0f, 1.0f, 0.0f), Vector3(0.0f, 0.0f, 1.0f));
            // The fade comes from the visibility record and is queued beside the alpha argument,
            // not multiplied into it: 0.5 and 0.75 arrive separately.
            ship.IMainViewIcon::GetVisibility(CameraID::Main).fadeAlpha = 0.5f;
            ship.DrawIcon(CameraID::Main, Point(50, 60), 0.75f);
            ship.iconRotates = true;
            ship.DrawIcon(CameraID::Main, Point(50, 60), 0.75f);
            ASSERT_EQ(2u, icons.icons.size());
            EXPECT_EQ(Rectangle(38, 48, 62, 72), icons.icons[0].rectangle);
            EXPECT_EQ(0.75f, icons.icons[0].alpha);
            EXPECT_EQ(0.5f, icons.icons[0].fadeAlpha);
            EXPECT_EQ(0, icons.icons[0].cacheValue);
            EXPECT_EQ(0.0f, icons.icons[0].rotation);
            EXPECT_NEAR(-PI / 2.0f, icons.icons[1].rotation, 1e-5f);
            capture.ExpectNone();
        }

        TEST_F(MainViewIconTest, LayeredItemsGoToThePainterUnlessHidden)
        {
            TestEntity& ship = ShipWithID(10);
            ship.iconUniqueID = 7;
            LayeredItem list;
            g_WindowPainter.Flush();

            // A fourth argument of 0 adds the HUD's standard item, and the main view records that
            // call; with 1 only the entity's own item goes in. The same list is passed to every
            // call and is refilled, not extended: its size falls from 2 to 1.
            EXPECT_TRUE(IMainViewIcon::AddLayeredItemsForCamera(ship, list, CameraID::Main, 0, 1.0f));
            EXPECT_EQ(7, list.key);
            // The HUD's standard icon item first, then the entity's own.
            EXPECT_EQ(2, list.subItems.Size());
            EXPECT_EQ(1, g_WindowPainter.GetLayeredItemCount());
            EXPECT_EQ((std::vector<std::string>{"standard 10"}), mainView.calls);

            EXPECT_TRUE(IMainViewIcon::AddLayeredItemsForCamera(ship, list, CameraID::Main, 1, 1.0f));
            EXPECT_EQ(1, list.subItems.Size());

            g_Settings.SetBool(Settings::Index::ShowMainViewIcons, false);
            EXPECT_FALSE(IMainViewIcon::AddLayeredItemsForCamera(ship, list, CameraID::Main, 1, 1.0f));
            mainView.debugOptions.insert(int(MainViewInterface::DebugOption::KeepIconsWithoutSetting));
            EXPECT_TRUE(IMainViewIcon::AddLayeredItemsForCamera(ship, list, CameraID::Main, 1, 1.0f));
            // The settings are global, so the change would otherwise stay in force for later
            // tests.
            g_Settings.SetBool(Settings::Index::ShowMainViewIcons, true);
            mainView.debugOptions.insert(int(MainViewInterface::DebugOption::HideUnitItems));
            EXPECT_FALSE(IMainViewIcon::AddLayeredItemsForCamera(ship, list, CameraID::Main, 1, 1.0f));
            // A planet is not a unit.
            EXPECT_TRUE(IMainViewIcon::AddLayeredItemsForCamera(planet, list, CameraID::Main, 1, 1.0f));
            // Of the six calls so far, four returned true and queued one item each; the two that
            // returned false queued nothing.
            EXPECT_EQ(4, g_WindowPainter.GetLayeredItemCount());

            // The option that hides unit items is still set, so the check of the ID is reported
            // even for a unit whose items are hidden.
            ship.iconUniqueID = -1;
            IMainViewIcon::AddLayeredItemsForCamera(ship, list, CameraID::Main, 1, 1.0f);
            capture.Expect({u"layeredItemInfo.m_UniqueID != -1"});
            capture.ExpectNone();
        }

        TEST_F(MainViewIconTest, TheOverlayPassDrawsOverThisFramesUncachedValueIcons)
        {
            TestEntity& ship = ShipWithID(10);
            TestEntity& other = ShipWithID(11);
            Kvar::Test::RecordingIconQueue icons;
            // Both ships get the same rectangle in the same frame. Apart from their IDs only the
            // last argument differs, and it decides which of them gets an overlay.
            ship.SetCache(ship.IMainViewIcon::GetVisibility(CameraID::Main), Rectangle(10, 10, 30, 30), 0);
            other.SetCache(other.IMainViewIcon::GetVisibility(CameraID::Main), Rectangle(10, 10, 30, 30), 1);
            const std::vector<Entity*> none;
            const std::vector<Entity*> shown{&ship, &other};
            g_WindowPainter.Flush();

            IMainViewIcon::RenderOverlays(CameraID::Main, none, shown);
            EXPECT_EQ(0, g_WindowPainter.GetLayeredItemCount()) << "no HUD, no overlays";

            mainView.isHUDShown = true;
            mainView.heldInputs.insert(int(MainViewInterface::HeldInput::ShowAllBars));
            IMainViewIcon::RenderOverlays(CameraID::Main, none, shown);
            ASSERT_EQ(1, g_WindowPainter.GetLayeredItemCount());
            const LayeredItem* item = g_WindowPainter.GetLayeredItem(0);
            ASSERT_NE(nullptr, item);
            EXPECT_EQ(IMainViewIcon::ICON_OVERLAY_UNIQUE_ID, item->key);
            // Bars, then empty entries for the badge (no capital ship) and the name (no planet).
            ASSERT_EQ(3, item->subItems.Size());
            EXPECT_EQ(IMainViewIcon::EMPTY_ITEM_KIND, item->subItems[1].kind);
            EXPECT_EQ(IMainViewIcon::EMPTY_ITEM_KIND, item->subItems[2].kind);
            // Only ship 10 appears here; ship 11 was cached with the value 1 and is passed over.
            EXPECT_EQ((std::vector<std::string>{"bars 10 1"}), mainView.calls);
            capture.ExpectNone();
        }
    }
}
