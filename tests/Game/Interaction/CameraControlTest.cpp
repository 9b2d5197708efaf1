// How the player moves camera 0: drags, edge strafing, focus upkeep, the
// zoom presets, the fighters' focus hand-over and the targets of orders at
// the cursor, over a scripted camera.

#include "Game/Interaction/CameraControl.h"

#include "Engine/Core/Settings.h"
#include "Game/Entity/Interfaces/IFighter.h"
#include "Game/Entity/Interfaces/ISquad.h"
#include "Game/Galaxy/GalaxySystems.h"
#include "Game/Galaxy/SensorSystem.h"
#include "Game/Core/GameplayConstantsSystem.h"
#include "Game/Interaction/CursorActionRecord.h"
#include "Game/Interaction/EntityPicker.h"
#include "Game/Interaction/Selection.h"
#include "Game/Interaction/UserInputSystem.h"
#include "Support/ConstantsDataFolder.h"
#include "Support/ReportCapture.h"
#include "Support/TestEntity.h"
#include "Support/TestGalaxyView.h"
#include "Support/TestRoutes.h"
#include "Support/TestWorld.h"

#include <gtest/gtest.h>

#include <vector>

namespace Kvar
{
    namespace
    {
        using Kvar::Test::TestEntity;
        using Move = Kvar::Test::TestCamera::Move;
        namespace TestKind = Kvar::Test::TestKind;

        // Each test gets a fresh world, scripted camera and installed control. The camera records
        // its moves and exposes its state, so results are read from it and nothing is drawn.
        class CameraControlTest : public ::testing::Test
        {
        protected:
            CameraControlTest()
            {
                // Player 0 sits at this machine, while Unit() gives entities to player 1 by
                // default; a test has to ask for the local player's own.
                world.localPlayerIndex = 0;
                control.SetGalaxy(&world);
                // Installing lets the control react to events in the game. The docking test
                // depends on it: it calls no method of the control and still expects the focus to
                // move.
                control.Install();
            }

            // This body runs before the members are destroyed, so the control is detached while
            // the camera and the world still exist.
            ~CameraControlTest() override
            {
                control.Uninstall();
                selection.SelectOnly(nullptr);
                // Clearing the selection is not enough, since it also remembers the entity last
                // sub-selected. That one is released too, before the world and its entities go.
                selection.OnEntityReleased(selection.GetLastSubSelectedEntity());
            }

            // Places a unit on the x axis, so the difference of two x values is their distance. An
            // owner of -1 leaves it without a player, as the planets in the tests below are.
            TestEntity& Unit(float x, int owner = 1, unsigned kinds = TestKind::Frigate)
            {
                TestEntity& unit = world.Create(kinds);
                unit.hasUserInterface = true;
                unit.basis.m_Position = GalaxyPosition() + Vector3(x, 0.0f, 0.0f);
                if (owner != -1)
                {
                    unit.SetPlayerIndex(owner, 0);
                }
                return unit;
            }

            // The control is built from the selection and the picker, so it is declared after
            // them. The capture is first, to outlast everything that may report.
            Kvar::Test::ReportCapture capture;
            Kvar::Test::TestWorld world{2};
            Kvar::Test::TestCamera camera;
            Selection selection;
            EntityPicker picker;
            CameraControl control{selection, picker};
        };
    }

    TEST_F(CameraControlTest, DragsRotateWithTheRightButtonAndPanWithTheMiddle)
    {
        using B = CameraControl::Buttons;
        // The two axes are separate calls and have separate expectations, because a button pair
        // may answer to just one of them.
        struct Case
        {
            B buttons;
            std::vector<Move> x;
            std::vector<Move> y;
        };
        // A cursor move of 50 rotates by 1 but pans by the full 50. Adding the first button to the
        // right one turns the third axis, for horizontal moves alone. With right and middle both
        // down the right one wins, and the first button alone moves nothing.
        const Case cases[] = {
            {B{false, true, false}, {{u"RotateHorizontal", 1.0f}}, {{u"RotateVertical", 1.0f}}},
            {B{true, true, false}, {{u"RotateThirdAxis", 1.0f}}, {}},
            {B{false, false, true}, {{u"PanHorizontal", 50.0f}}, {{u"PanVertical", 50.0f}}},
            {B{true, false, false}, {}, {}},
            {B{false, true, true}, {{u"RotateHorizontal", 1.0f}}, {{u"RotateVertical", 1.0f}}},
        };
        for (const Case& c : cases)
        {
            // The camera appends its moves to a list, so it is emptied before each axis.
            camera.moves.clear();
            control.OnCursorMoveX(50.0f, c.buttons);
            EXPECT_EQ(c.x, camera.moves);
            camera.moves.clear();
            control.OnCursorMoveY(50.0f, c.buttons);
            EXPECT_EQ(c.y, camera.moves);
        }
        capture.ExpectNone();
    }

    TEST_F(CameraControlTest, TheScreenEdgesStrafeWithinTheAreaUnlessTheRightButtonIsDown)
    {
        // The settings may already be running. They are started here just when they are not, and
        // shut down at the end in that same case, so the global state is left as it was found.
        const bool wasSetUp = g_Settings.IsSetUp();
        if (!wasSetUp)
        {
            g_Settings.SetUp();
            // Drops what starting the settings reports, because the test ends by expecting no
            // reports at all.
            capture.TakeAll();
        }
        const bool enabled = g_Settings.GetBool(Settings::Index::EnableAutoStrafe);
        const int area = g_Settings.GetInt(Settings::Index::AutoStrafeAreaSize);
        g_Settings.SetBool(Settings::Index::EnableAutoStrafe, true);
        g_Settings.SetInt(Settings::Index::AutoStrafeAreaSize, 10);
        struct Case
        {
            Point cursor;
            bool isRightDown;
            std::vector<Move> moves;
        };
        // With an area of 10 on a 1024 by 768 screen the limits are inclusive: x = 10 strafes and
        // 11 does not, 1024 - 10 = 1014 strafes and 1013 does not, and 768 - 10 = 758 is the lower
        // edge. A corner gives both moves, horizontal first.
        const Case cases[] = {
            {{10, 300}, false, {{u"StrafeHorizontal", -1.0f}}},
            {{11, 300}, false, {}},
            {{1014, 300}, false, {{u"StrafeHorizontal", 1.0f}}},
            {{1013, 300}, false, {}},
            {{500, 10}, false, {{u"StrafeVertical", 1.0f}}},
            {{500, 758}, false, {{u"StrafeVertical", -1.0f}}},
            {{0, 0}, false, {{u"StrafeHorizontal", -1.0f}, {u"StrafeVertical", 1.0f}}},
            {{10, 300}, true, {}},
        };
        for (const Case& c : cases)
        {
            // Packs the cursor into one number for the failure message: (1014, 300) becomes
            // 1014300.
            SCOPED_TRACE(c.cursor.x * 1000 + c.cursor.y);
            camera.moves.clear();
            CameraControl::ScrollState state;
            state.cursor = c.cursor;
            state.screenSize = Point(1024, 768);
            state.isRightDown = c.isRightDown;
            control.UpdateKeyboardCamera(state);
            EXPECT_EQ(c.moves, camera.moves);
        }

        // The keys move it too, each frame they are held; a text entry
        // holding the keyboard stops it all.
        UserInput& zoomIn = *g_UserInputSystem.GetUserInput(UserInputID::ActionCameraZoomIn);
        UserInput& left = *g_UserInputSystem.GetUserInput(UserInputID::ActionCameraStrafeLeft);
        // The input objects belong to a global system, so both keys are released again below,
        // before another test can find them held.
        zoomIn.SetIsDown(true);
        left.SetIsDown(true);
        camera.moves.clear();
        CameraControl::ScrollState state;
        // The cursor is well away from all four edges, so every move recorded here comes from the
        // keys.
        state.cursor = Point(500, 300);
        state.screenSize = Point(1024, 768);
        control.UpdateKeyboardCamera(state);
        // The vectors are compared in order: strafing is handled before zooming. The left key
        // gives the same move of -1 as the left edge.
        EXPECT_EQ((std::vector<Move>{{u"StrafeHorizontal", -1.0f}, {u"ZoomStep", 1.0f}}), camera.moves);
        camera.moves.clear();
        // The keys are still down; the flag alone has to silence them.
        state.isKeyboardTaken = true;
        control.UpdateKeyboardCamera(state);
        EXPECT_TRUE(camera.moves.empty());
        zoomIn.SetIsDown(false);
        left.SetIsDown(false);

        g_Settings.SetBool(Settings::Index::EnableAutoStrafe, enabled);
        g_Settings.SetInt(Settings::Index::AutoStrafeAreaSize, area);
        if (!wasSetUp)
        {
            g_Settings.ShutDown();
        }
        capture.ExpectNone();
    }

    TEST_F(CameraControlTest, AFocusThatCannotBeSeenMovesToTheNearestThatCan)
    {
        // The distances from the hidden unit are 100 and 300. The farther unit lies on the
        // negative side, so comparing plain x values would choose wrongly.
        TestEntity& hidden = Unit(0.0f);
        TestEntity& nearer = Unit(100.0f);
        TestEntity& farther = Unit(-300.0f);
        world.FlushCreatedEntities();
        // With no one at this machine everything may be seen; then the
        // followed entity drops out of sight.
        world.localPlayerIndex = -1;
        SensorSystem& sensors = world.GetSystems()->sensors;
        sensors.UpdateVisibility();
        // Removed after the update that made everything visible, so this one unit is lost from
        // sight and the other two stay candidates.
        sensors.RemoveEntity(hidden);
        ASSERT_FALSE(control.IsFocusable(&hidden));
        ASSERT_TRUE(control.IsFocusable(&nearer));

        camera.focusEntity = &hidden;
        // Not while the camera flies on its own.
        camera.isBusy = true;
        // A busy camera keeps even a focus that cannot be seen. The second call, with the flag
        // cleared, differs in nothing else and makes the change.
        control.KeepCameraFocusValid();
        EXPECT_EQ(&hidden, camera.focusEntity);
        camera.isBusy = false;
        control.KeepCameraFocusValid();
        EXPECT_EQ(&nearer, camera.focusEntity);
        (void)farther;

        // The local player's own entities may always be followed.
        world.localPlayerIndex = 0;
        // Created after the visibility update, so the sensors do not list it. Ownership alone has
        // to make it focusable, while the hidden unit of player 1 stays refused.
        TestEntity& own = Unit(5.0f, 0);
        EXPECT_FALSE(sensors.IsPotentiallyVisible(own));
        EXPECT_TRUE(control.IsFocusable(&own));
        EXPECT_FALSE(control.IsFocusable(&hidden));
        capture.TakeAll();
    }

    TEST_F(CameraControlTest, ADockingFighterHandsTheFocusToItsCarrier)
    {
        TestEntity& carrier = Unit(0.0f, 0, TestKind::Frigate);
        TestEntity& squad = Unit(0.0f, 0, TestKind::Squad | TestKind::Parent);
        TestEntity& fighter = Unit(50.0f, 0, TestKind::Fighter);
        // The hand-over follows these links: from the fighter to its squad, and from the squad to
        // its owner, the carrier.
        squad.SetOwner(&carrier);
        squad.AddFighter(&fighter);
        // The fighter is first put in flight, so that the later call is a real change to docked,
        // with the camera already following it.
        fighter.SetIsDocked(false);
        camera.focusEntity = &fighter;
        fighter.SetIsDocked(true);
        EXPECT_EQ(&carrier, camera.focusEntity);

        // Another fighter's docking leaves the focus where it is.
        TestEntity& other = Unit(60.0f, 0, TestKind::Fighter);
        // By now the camera follows the carrier and not this fighter, so its docking has nothing
        // to hand over.
        squad.AddFighter(&other);
        other.SetIsDocked(false);
        other.SetIsDocked(true);
        EXPECT_EQ(&carrier, camera.focusEntity);
        // Both fighters are taken out of the squad before the fixture tears the world down.
        squad.RemoveFighter(&fighter, nullptr);
        squad.RemoveFighter(&other, nullptr);
        capture.TakeAll();
    }

    TEST_F(CameraControlTest, AMovePastAPlanetsMoveAreaStopsAtItsEdge)
    {
        // The planet lies ahead of the camera, its plane level with it.
        TestEntity& planet = Unit(0.0f, -1, TestKind::Planet);
        // Its camera range (four radii) holds the camera.
        planet.radius = 300.0f;
        // The camera at the origin is about 1005 away from this centre, the root of 100² + 1000²,
        // and so inside the range of 4 * 300 = 1200.
        planet.basis.m_Position = GalaxyPosition() + Vector3(0.0f, -100.0f, 1000.0f);
        planet.orbitBodyDefinition.moveAreaRadius = 500.0f;
        // A squad of the local player's moves.
        TestEntity& ship = Unit(0.0f, 0, TestKind::Squad);
        // An order needs someone to carry it out. The selected squad is what the pick returns as
        // the acting entity.
        selection.AddEntity(&ship);
        CursorActionRecord pending;
        pending.SetMode(CursorActionMode::Move);
        camera.position = GalaxyPosition();
        // The ray meets the plane 1000 beyond the planet's centre.
        camera.pickDirection = Vector3(0.0f, -100.0f, 2000.0f).GetNormalized();
        ASSERT_TRUE(control.IsCameraInsideOrbitBody(&planet));

        float inner = 0.0f;
        float outer = 0.0f;
        control.GetPlacementRadii(planet, pending, inner, outer);
        EXPECT_FLOAT_EQ(0.0f, inner);
        EXPECT_FLOAT_EQ(500.0f, outer);
        // From the origin the ray reaches the plane y = -100 at z = 2000. That is 1000 beyond the
        // centre and outside the move area, so the target is pulled back to 500 in the same
        // direction.
        const CursorTarget target = control.PickEntityUnderCursor(CursorActionMode::Move, &planet, Point(1, 1), false,
                                                                  pending);
        EXPECT_EQ(&ship, target.actingEntity);
        EXPECT_EQ(&planet, target.targetEntity);
        EXPECT_TRUE(target.isLocation);
        // The offset is measured from the planet's centre, not from the camera or the galaxy's
        // origin.
        EXPECT_NEAR(0.0f, target.offset.x, 0.01f);
        EXPECT_NEAR(0.0f, target.offset.y, 0.01f);
        EXPECT_NEAR(500.0f, target.offset.z, 0.01f);

        // With the right button held the target does not follow the cursor.
        camera.pickDirection = Vector3(0.0f, -100.0f, 1050.0f).GetNormalized();
        // The new ray would give an offset of 50, but the held button keeps the 500 of the pick
        // before it. The picks therefore depend on each other, and their order must stay.
        const CursorTarget frozen = control.PickEntityUnderCursor(CursorActionMode::Move, &planet, Point(1, 1), true,
                                                                  pending);
        EXPECT_NEAR(500.0f, frozen.offset.z, 0.01f);
        // Released, inside the area: where the ray meets the plane.
        const CursorTarget inside = control.PickEntityUnderCursor(CursorActionMode::Move, &planet, Point(1, 1), false,
                                                                  pending);
        // The ray meets the plane at z = 1050, and 1050 - 1000 = 50 lies inside the area, so
        // nothing is cut off.
        EXPECT_NEAR(50.0f, inside.offset.z, 0.05f);

        // A mode nothing acts for gives no target.
        const CursorTarget none = control.PickEntityUnderCursor(CursorActionMode::Ping, &planet, Point(1, 1), false,
                                                                pending);
        // Without an acting entity the planet under the cursor is not returned either; both ends
        // of the target are empty together.
        EXPECT_EQ(nullptr, none.actingEntity);
        EXPECT_EQ(nullptr, none.targetEntity);
        capture.TakeAll();
    }

    // The zoom presets from the started constants (levels 4000, 20000 and
    // 80000; level 0 scaled by 1.5 for a planet or star in focus and by 2.5
    // for anything else; far beyond 10000).
    TEST_F(CameraControlTest, TheZoomPresetsAndTheFarTestFollowTheConstants)
    {
        // The folder with the constants has to exist before StartUp() reads them, and it is kept
        // until the end of the test.
        Kvar::Test::ConstantsDataFolder data(Kvar::Test::ConstantsDataFolder::ReadFixture());
        g_GameplayConstantsSystem.StartUp();
        capture.TakeAll();
        // Nothing to focus on: the plain level 0 distance.
        control.ZoomInstant(0);
        // With no focus there is no radius to scale, so level 0 falls back on its distance from
        // the constants.
        EXPECT_FLOAT_EQ(4000.0f, camera.desiredZoomDistance);
        EXPECT_EQ(nullptr, camera.focusEntity);

        TestEntity& planet = Unit(0.0f, -1, TestKind::Planet);
        planet.radius = 300.0f;
        TestEntity& ship = Unit(50.0f, 0);
        ship.radius = 40.0f;
        struct Case
        {
            Entity* focus;
            int level;
            float distance;
            bool isFar;
        };
        // At level 0 the distance comes from the radius of the focus: 300 * 1.5 = 450 for the
        // planet and 40 * 2.5 = 100 for the ship. Levels 1 and 2 are fixed distances, and both lie
        // beyond the far limit of 10000.
        const Case cases[] = {
            {&planet, 0, 450.0f, false},
            {&ship, 0, 100.0f, false},
            {&ship, 1, 20000.0f, true},
            {&ship, 2, 80000.0f, true},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.level * 100 + (c.focus == &planet ? 1 : 0));
            camera.focusEntity = c.focus;
            control.ZoomInstant(c.level);
            EXPECT_FLOAT_EQ(c.distance, camera.desiredZoomDistance);
            // The far test reads the desired distance, so it holds as soon as the zoom is asked
            // for, without waiting for the camera to arrive.
            EXPECT_EQ(c.isFar, control.IsCameraFar());
        }
        // The threshold itself is near.
        camera.desiredZoomDistance = 10000.0f;
        // The comparison is strict: exactly 10000 still counts as near, and the next step starts
        // from that.
        EXPECT_FALSE(control.IsCameraFar());
        // With context: near goes all the way out, far comes in to level 1.
        control.ZoomInstantWithContext();
        // Starting near at 10000, the first call goes to level 2. That is far, so the second call
        // comes in to level 1. At 20000 the camera is still far.
        EXPECT_FLOAT_EQ(80000.0f, camera.desiredZoomDistance);
        control.ZoomInstantWithContext();
        EXPECT_FLOAT_EQ(20000.0f, camera.desiredZoomDistance);
        // No such level: reported, and the camera comes to distance 0.
        control.ZoomInstant(3);
        // The failed check for the level is the one report expected. It is taken from the capture
        // here, so the closing ExpectNone covers just the shutdown.
        capture.ExpectWhat({u"false"});
        EXPECT_FLOAT_EQ(0.0f, camera.desiredZoomDistance);
        g_GameplayConstantsSystem.ShutDown();
        capture.ExpectNone();
    }

    // The grid shows in the modes that place something, else only when asked
    // for; the gravity well also for the selected or hovered body or by its
    // setting. Both need the camera inside a body the local player explored.
    TEST_F(CameraControlTest, TheGridAndTheGravityWellShowInsideAnExploredBody)
    {
        // The same care as in the strafing test: the settings are started just when they are not
        // running, and the values changed are put back afterwards.
        const bool wasSetUp = g_Settings.IsSetUp();
        if (!wasSetUp)
        {
            g_Settings.SetUp();
        }
        const bool grid = g_Settings.GetBool(Settings::Index::ShowTacticalGrid);
        const bool well = g_Settings.GetBool(Settings::Index::ShowGravWell);
        g_Settings.SetBool(Settings::Index::ShowTacticalGrid, false);
        g_Settings.SetBool(Settings::Index::ShowGravWell, false);
        capture.TakeAll();
        // Ahead of the camera, within its camera range of four radii.
        TestEntity& planet = Unit(0.0f, -1, TestKind::Planet);
        planet.radius = 300.0f;
        planet.basis.m_Position = GalaxyPosition() + Vector3(0.0f, 0.0f, 1000.0f);
        Kvar::Test::MarkExplored(planet, 0);
        // Explored like the first planet but 5000 away, past the range of 1200, so the distance is
        // the reason it is refused.
        TestEntity& farPlanet = Unit(0.0f, -1, TestKind::Planet);
        farPlanet.radius = 300.0f;
        farPlanet.basis.m_Position = GalaxyPosition() + Vector3(0.0f, 0.0f, 5000.0f);
        Kvar::Test::MarkExplored(farPlanet, 0);
        // Shares the first planet's place and radius and differs in not being explored, so that
        // alone is tested by it.
        TestEntity& unexplored = Unit(0.0f, -1, TestKind::Planet);
        unexplored.radius = 300.0f;
        unexplored.basis.m_Position = planet.basis.m_Position;
        // Stands at the planet's place too, but is a frigate and not a body, so no gravity well
        // may show for it.
        TestEntity& ship = Unit(0.0f, 0);
        ship.basis.m_Position = planet.basis.m_Position;
        camera.position = GalaxyPosition();
        ASSERT_TRUE(control.IsCameraInsideOrbitBody(&planet));

        namespace Mode = CursorActionMode;
        UserInput& gridKey = *g_UserInputSystem.GetUserInput(UserInputID::ShowTacticalGrid);
        struct Case
        {
            const char* name;
            Mode::Enum mode;
            bool isModifierHeld;
            bool isKeyDown;
            bool isSettingOn;
            bool isShown;
        };
        // The ping modes place nothing and behave as if nothing were pending: the grid then needs
        // the modifier, the key or the setting. Move, attack and rally point show it without being
        // asked.
        const Case cases[] = {
            {"nothing pending, nothing asked", Mode::None, false, false, false, false},
            {"nothing pending, modifier", Mode::None, true, false, false, true},
            {"nothing pending, grid key", Mode::None, false, true, false, true},
            {"nothing pending, setting", Mode::None, false, false, true, true},
            {"ping", Mode::Ping, false, false, false, false},
            {"ally attack ping", Mode::PingAllyAttack, false, false, false, false},
            {"ally defend ping, modifier", Mode::PingAllyDefend, true, false, false, true},
            {"move", Mode::Move, false, false, false, true},
            {"attack", Mode::Attack, false, false, false, true},
            {"rally point", Mode::SetRallyPoint, false, false, false, true},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.name);
            gridKey.SetIsDown(c.isKeyDown);
            g_Settings.SetBool(Settings::Index::ShowTacticalGrid, c.isSettingOn);
            EXPECT_EQ(c.isShown, control.ShouldShowTacticalGrid(c.mode, &planet, c.isModifierHeld));
            // The gravity well's own setting is off throughout these rows, yet it follows the
            // grid's result in each: whatever brings up the grid brings up the well.
            EXPECT_EQ(c.isShown, control.ShouldShowGravityWell(&planet, c.mode, c.isModifierHeld));
            // Never outside the camera range, in a body not explored, or without a body.
            EXPECT_FALSE(control.ShouldShowTacticalGrid(c.mode, &farPlanet, c.isModifierHeld));
            EXPECT_FALSE(control.ShouldShowTacticalGrid(c.mode, &unexplored, c.isModifierHeld));
            EXPECT_FALSE(control.ShouldShowTacticalGrid(c.mode, nullptr, c.isModifierHeld));
            EXPECT_FALSE(control.ShouldShowGravityWell(&unexplored, c.mode, c.isModifierHeld));
            EXPECT_FALSE(control.ShouldShowGravityWell(&ship, c.mode, c.isModifierHeld));
        }
        // The key and the grid setting are cleared, because either would show the well and hide
        // the effect of the two reasons tested next.
        gridKey.SetIsDown(false);
        g_Settings.SetBool(Settings::Index::ShowTacticalGrid, false);

        // The gravity well alone: its setting, or the body selected.
        EXPECT_FALSE(control.ShouldShowGravityWell(&planet, Mode::None, false));
        // The dependence runs one way. The well's setting shows the well but not the grid, and it
        // does not lift the limit on distance.
        g_Settings.SetBool(Settings::Index::ShowGravWell, true);
        EXPECT_TRUE(control.ShouldShowGravityWell(&planet, Mode::None, false));
        EXPECT_FALSE(control.ShouldShowGravityWell(&farPlanet, Mode::None, false));
        EXPECT_FALSE(control.ShouldShowTacticalGrid(Mode::None, &planet, false));
        g_Settings.SetBool(Settings::Index::ShowGravWell, false);
        // With both settings off again, selecting the body is the one reason left. The unexplored
        // planet at the same place stays without a well.
        selection.AddEntity(&planet);
        EXPECT_TRUE(control.ShouldShowGravityWell(&planet, Mode::None, false));
        EXPECT_FALSE(control.ShouldShowGravityWell(&unexplored, Mode::None, false));

        // Restored before any shutdown, while the settings still run.
        g_Settings.SetBool(Settings::Index::ShowTacticalGrid, grid);
        g_Settings.SetBool(Settings::Index::ShowGravWell, well);
        if (!wasSetUp)
        {
            g_Settings.ShutDown();
        }
        capture.TakeAll();
    }
}
