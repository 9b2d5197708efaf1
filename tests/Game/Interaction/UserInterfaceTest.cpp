// The user-interface hub on real players, planets and frigates of a
// mission game: presses and releases through the game object (clicks,
// band boxes, the right press that cancels one), click selections and their
// priority tiers, orders from right clicks captured from the command
// system's local loop, the pending targeted mode, the cursor's picture and
// released entities. The entity under the cursor is mostly the one a HUD
// window reports; the frame tests run the hub's own picking, band box and
// marks over a scripted camera 0, which also hangs over the orbit body a
// right click in space moves to.

#include "Support/MissionGame.h"
#include "Support/TestGalaxyView.h"
#include "Support/TestRoutes.h"

#include "Engine/Core/Settings.h"
#include "Engine/Window/MainWindow.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/ISpatial.h"
#include "Game/Entity/Interfaces/IUserInterface.h"
#include "Game/Interaction/Cursor.h"
#include "Game/Interaction/InputUpdateState.h"
#include "Game/Interaction/Selection.h"
#include "Game/Interaction/UserActionNotices.h"
#include "Game/Interaction/UserActionSystem.h"
#include "Game/HUD/DetailedInfoCardWindow.h"
#include "Game/Interaction/UserInterface.h"
#include "Game/Network/CommandSystem.h"
#include "Game/Network/GameCommands.h"
#include "Game/Network/SetCapitalShipsMoveToTargetCommand.h"
#include "Game/Player/IPlayer.h"
#include "Game/Program/Game.h"
#include "Game/Program/GameEventFocusAnswers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace Kvar
{
    namespace
    {
        // Stands in for the frame's input state, so a test holds or frees the modifier by setting
        // a field instead of sending keys.
        class ScriptedInput final : public InputUpdateState
        {
        public:
            bool IsModifierKeyHeld() const override { return isModifierHeld; }
            bool isModifierHeld = false;
        };

        constexpr int LEFT = 0;
        constexpr int RIGHT = 1;

        // Player 0 is this machine's; the game object hands presses and
        // releases to the global hub.
        class UserInterfaceTest : public ::testing::Test
        {
        protected:
            // Wires the global systems to this mission: commands are installed before the command
            // system starts, and the galaxy is set before any order can be given. The hub that the
            // game had is remembered for the destructor. Reports made by the setup are thrown
            // away, so a test sees its own.
            UserInterfaceTest()
            {
                m.World().localPlayerIndex = 0;
                InstallGameCommands();
                g_Game.commandSystem.StartUp();
                g_Game.commandSystem.SetGalaxy(&m.World());
                m_pPreviousHub = g_Game.userInterface;
                g_Game.userInterface = &g_UserInterface;
                g_UserActionSystem.SetInputUpdateState(&input);
                g_Selection.SetListeners(&UserActionNotices::GetSelectionListener(), nullptr);
                planet = &m.Planet(0);
                // The local player has to know the planet before the test's orders and selections
                // deal with it.
                m.World().GetPlayer(0)->GetIPlayerPtr()->AddDetectedOrbitBody(*planet);
                m.capture.TakeAll();
            }

            // The hub, selection, cursor and command system are globals and outlive the test, so
            // everything a test may leave in them is taken out here. The body runs before the
            // members are destroyed, so the entities still exist while the globals let go of them.
            ~UserInterfaceTest() override
            {
                g_UserInterface.SetEntityUnderCursorForHUD(nullptr);
                g_UserInterface.GetBandBoxedEntities().Clear();
                g_UserInterface.SetCursorActionMode(CursorActionMode::None);
                g_Selection.SelectOnly(nullptr);
                // Emptying the selection does not by itself forget the entity that was
                // sub-selected last, so that one is handed in as released before the mission
                // destroys it.
                g_Selection.OnEntityReleased(g_Selection.GetLastSubSelectedEntity());
                g_Selection.SetListeners(nullptr, nullptr);
                // The input is a member of this fixture, so the global must not keep its address.
                g_UserActionSystem.SetInputUpdateState(nullptr);
                g_Game.userInterface = m_pPreviousHub;
                // A test may leave a button down, and the next one would then start in the middle
                // of a drag.
                for (int button = 0; button < Cursor::BUTTON_COUNT; ++button)
                {
                    g_Cursor.SetButtonState(button, Cursor::InputState::Up);
                }
                g_Cursor.SetPosition(Point());
                g_Game.commandSystem.Reset();
                g_Game.commandSystem.ShutDown();
                m.capture.TakeAll();
            }

            // Places the ship at the fixture's planet, for the local player unless told otherwise,
            // and discards the reports of its creation.
            Entity& Ship(const char16_t* definition = u"FrigateLight", int player = 0)
            {
                Entity& ship = m.Ship(definition, player, planet);
                m.capture.TakeAll();
                return ship;
            }

            // OnCursorDown receives the button but no position, so the cursor has to be moved
            // first; the press is then recorded at that point. Release works the same way.
            static void Press(int button, Point at)
            {
                g_Cursor.SetPosition(at);
                g_Game.OnCursorDown(button);
            }
            static void Release(int button, Point at)
            {
                g_Cursor.SetPosition(at);
                g_Game.OnCursorUp(button);
            }
            // Press and release at one point, which is always within the click distance and gives
            // a band box no size.
            static void Click(int button, Point at = Point(200, 200))
            {
                Press(button, at);
                Release(button, at);
            }

            // Starts from an empty selection, so the result does not depend on what an earlier
            // step selected.
            static void Select(std::initializer_list<Entity*> entities)
            {
                g_Selection.SelectOnly(nullptr);
                for (Entity* entity : entities)
                {
                    g_Selection.AddEntity(entity);
                }
            }
            static std::vector<Entity*> Selected()
            {
                const EntityList& selected = g_Selection.GetSelectedEntities();
                return std::vector<Entity*>(selected.begin(), selected.end());
            }
            // The selection keeps its own order: compared as sets.
            static bool IsSelection(std::vector<Entity*> expected)
            {
                // Sorts both copies by address, so the comparison ignores order but still notices
                // a missing, extra or repeated entity.
                std::vector<Entity*> selected = Selected();
                std::sort(expected.begin(), expected.end());
                std::sort(selected.begin(), selected.end());
                return expected == selected;
            }
            // Orders are counted where they wait in the command system; the tests never let them
            // run, so the count just grows.
            static int SentCount() { return g_Game.commandSystem.GetPendingCommands().Size(); }

            Kvar::Test::MissionGame m;
            ScriptedInput input;
            Entity* planet = nullptr;

        private:
            UserInterfaceHub* m_pPreviousHub = nullptr;
        };
    }

    TEST_F(UserInterfaceTest, AReleaseWithinFivePixelsOfItsPressIsAClick)
    {
        Entity& ship = Ship();
        struct Row
        {
            Point release;
            bool isClick;
        };
        // The limit is inclusive: 105 - 100 = 5 is still a click and 106 - 100 = 6 is not. The
        // other two rows check the same in the negative direction, 95 and 94.
        const Point down(100, 100);
        // Moves along one axis: no band box grows from them.
        for (const Row& row : {Row{Point(105, 100), true}, Row{Point(100, 95), true}, Row{Point(106, 100), false},
                               Row{Point(100, 94), false}})
        {
            // Each round starts unselected, so a ship selected by the round before cannot pass for
            // a click.
            g_Selection.SelectOnly(nullptr);
            g_UserInterface.SetEntityUnderCursorForHUD(&ship);
            Press(LEFT, down);
            Release(LEFT, row.release);
            EXPECT_EQ(row.isClick, g_Selection.IsSelected(&ship)) << row.release.x << ", " << row.release.y;
            // The release resets the remembered press to (-1, -1) whether or not it was a click,
            // so an old press cannot pair with a later release.
            EXPECT_EQ(Point(-1, -1), g_UserInterface.GetCursorDownPoint(LEFT));
            EXPECT_FALSE(g_UserInterface.IsBandBoxOn());
        }
    }

    TEST_F(UserInterfaceTest, ABandBoxOfThreePixelsReplacesTheSelectionAndOneOfTwoIsAClick)
    {
        Entity& first = Ship();
        Entity& second = Ship();
        Entity& kept = Ship();
        Select({&kept});
        // No frame runs in this test, so nothing collects entities under the box; the list is
        // filled by hand with what a frame would have found.
        g_UserInterface.GetBandBoxedEntities().AddIfAbsent(&first);
        g_UserInterface.GetBandBoxedEntities().AddIfAbsent(&second);

        Press(LEFT, Point(100, 100));
        EXPECT_TRUE(g_UserInterface.IsBandBoxOn());
        // 2 wide and 10 high: both sides must reach three pixels, so the long side does not make
        // up for the short one. The box is on since the press but not yet active.
        g_Cursor.SetPosition(Point(102, 110));
        EXPECT_FALSE(g_UserInterface.IsBandBoxActive());
        // 3 by 3, and dragged up and to the left. The rectangle still comes out with its smaller
        // corner first.
        g_Cursor.SetPosition(Point(97, 97));
        EXPECT_TRUE(g_UserInterface.IsBandBoxActive());
        EXPECT_EQ(Rectangle(97, 97, 100, 100), g_UserInterface.GetBandBox());
        Release(LEFT, Point(97, 97));
        // The boxed ships replace the selection, so the third ship, selected before, is no longer
        // in it.
        EXPECT_TRUE(IsSelection({&first, &second}));
        EXPECT_FALSE(g_UserInterface.IsBandBoxFinished());

        // Two pixels wide: no band box, a click on empty space.
        Press(LEFT, Point(100, 100));
        // The move of 2 and 3 pixels is too small for a band box and short enough for a click.
        // With nothing under the cursor, that click empties the selection.
        Release(LEFT, Point(102, 103));
        EXPECT_TRUE(Selected().empty());
    }

    TEST_F(UserInterfaceTest, WithTheModifierABandBoxLeavesTheSelectionAndARightPressCancelsIt)
    {
        Entity& boxed = Ship();
        Entity& kept = Ship();
        Select({&kept});
        g_UserInterface.GetBandBoxedEntities().AddIfAbsent(&boxed);

        // The box of 20 by 20 is large enough to be active, so it is the modifier that keeps the
        // boxed ship from being selected.
        input.isModifierHeld = true;
        Press(LEFT, Point(100, 100));
        Release(LEFT, Point(120, 120));
        EXPECT_EQ(std::vector<Entity*>{&kept}, Selected());
        input.isModifierHeld = false;

        Press(LEFT, Point(100, 100));
        g_Cursor.SetPosition(Point(120, 120));
        // The right press ends the band box while the left button is still down.
        Press(RIGHT, Point(120, 120));
        EXPECT_FALSE(g_UserInterface.IsBandBoxOn());
        // With the box cancelled, this release selects nothing. It is also 20 pixels from its
        // press and so no click, which would have emptied the selection.
        Release(LEFT, Point(120, 120));
        Release(RIGHT, Point(120, 120));
        EXPECT_EQ(std::vector<Entity*>{&kept}, Selected());
    }

    TEST_F(UserInterfaceTest, AClickInEmptySpaceEmptiesTheSelectionOrEndsThePendingMode)
    {
        Entity& ship = Ship();
        Select({&ship});
        g_UserInterface.SetCursorActionMode(CursorActionMode::Move);
        // The pending mode takes this click for itself, so the selection survives it. The same
        // click below, with no mode pending, empties the selection.
        Click(LEFT);
        // Nothing to move to without a camera over an orbit body; the mode ends.
        EXPECT_EQ(CursorActionMode::None, g_UserInterface.GetCursorActionMode());
        EXPECT_EQ(std::vector<Entity*>{&ship}, Selected());
        EXPECT_EQ(0, SentCount());
        Click(LEFT);
        EXPECT_TRUE(Selected().empty());
    }

    TEST_F(UserInterfaceTest, TheModifierClickLeavesTheSelectionAndThePendingModeAsTheyAre)
    {
        Entity& ship = Ship();
        Entity& other = Ship();
        Select({&ship});
        g_UserInterface.SetCursorActionMode(CursorActionMode::Attack);
        g_UserInterface.SetEntityUnderCursorForHUD(&other);
        // The ship under the cursor would be a target for the pending attack and a new selection
        // for a plain click; with the modifier held the click does neither.
        input.isModifierHeld = true;
        Click(LEFT);
        EXPECT_EQ(CursorActionMode::Attack, g_UserInterface.GetCursorActionMode());
        EXPECT_EQ(std::vector<Entity*>{&ship}, Selected());
        EXPECT_EQ(0, SentCount());
    }

    TEST_F(UserInterfaceTest, ClickingOneOfSeveralSelectsItAloneAndAGroupStepsDownItsPriorityTiers)
    {
        Entity& light = Ship(u"FrigateLight");
        Entity& raider = Ship(u"FrigateRaider");
        Entity& colony = Ship(u"FrigateColony");
        Select({&light, &colony});
        g_UserInterface.SetEntityUnderCursorForHUD(&light);
        // Two are selected and the clicked one is among them: it stays alone instead of the click
        // leaving both.
        Click(LEFT);
        EXPECT_EQ(std::vector<Entity*>{&light}, Selected());

        // The colony ship comes first in the list, so choosing the two combat ships first shows
        // that the priority decides and not the order of the group.
        EntityList group;
        group.PushBack(&colony);
        group.PushBack(&light);
        group.PushBack(&raider);
        g_Selection.SelectOnly(nullptr);
        // The combat ships first, then the tier below, then round again.
        g_UserInterface.SelectByClick(group, true);
        EXPECT_TRUE(IsSelection({&light, &raider}));
        g_UserInterface.SelectByClick(group, true);
        EXPECT_TRUE(IsSelection({&colony}));
        // The tiers are used up after the colony ship, so the same call returns to the first one.
        // Repeated clicks on one group thus walk through its tiers in a circle.
        g_UserInterface.SelectByClick(group, true);
        EXPECT_TRUE(IsSelection({&light, &raider}));

        // Without priorities the whole group, in order; with the modifier a toggle.
        g_UserInterface.SelectByClick(group, false);
        EXPECT_EQ(3u, Selected().size());
        input.isModifierHeld = true;
        EntityList one;
        one.PushBack(&raider);
        // With the modifier the entity's own state is flipped: the raider was among the three
        // selected, so it is taken out and two remain.
        g_UserInterface.SelectByClick(one, true);
        EXPECT_FALSE(g_Selection.IsSelected(&raider));
        EXPECT_EQ(2u, Selected().size());
    }

    TEST_F(UserInterfaceTest, ARightClickSendsTheDefaultOrderAndNothingWhenNothingCanAct)
    {
        Entity& ship = Ship();
        Entity& star = m.Star();
        m.capture.TakeAll();
        // Nothing selected can act on the star: nothing is sent.
        g_Selection.SelectOnly(nullptr);
        g_UserInterface.SetEntityUnderCursorForHUD(&star);
        Click(RIGHT);
        EXPECT_EQ(0, SentCount());

        Select({&ship});
        Entity& enemy = Ship(u"FrigateLight", 1);
        CursorActionRecord order;
        // The hub is asked beforehand which order it would give, so the expected count follows its
        // answer: none for CursorActionMode::None, otherwise exactly one command.
        g_UserInterface.GetDefaultOrder(&enemy, order);
        const CursorActionMode::Enum enemyOrder = order.GetMode();
        g_UserInterface.SetEntityUnderCursorForHUD(&enemy);
        Click(RIGHT);
        EXPECT_EQ(enemyOrder == CursorActionMode::None ? 0 : 1, SentCount());
        m.capture.TakeAll();
    }

    TEST_F(UserInterfaceTest, TheCursorShowsFocusWithTheModifierAndInvalidActionWhereTheModeCannotAct)
    {
        Entity& star = m.Star();
        m.capture.TakeAll();
        // The planet is both the selection and the builder of the module, so its release further
        // down concerns the pending mode.
        Select({planet});
        g_UserInterface.SetCursorActionModePlaceModule(planet, EntityDefName(u"ModuleFactory"));
        // A mode is pending as well, so this shows that the modifier's picture takes precedence
        // over that of the mode.
        input.isModifierHeld = true;
        g_UserInterface.UpdateCursorState();
        EXPECT_EQ(CursorRenderState::Focus, g_Cursor.GetRenderState());

        input.isModifierHeld = false;
        g_UserInterface.UpdateCursorState();
        EXPECT_EQ(CursorRenderState::ModulePlacement, g_Cursor.GetRenderState());
        // Over empty space the placement picture showed; the star is no target for placing a
        // module, so the picture changes while the mode stays pending.
        g_UserInterface.SetEntityUnderCursorForHUD(&star);
        g_UserInterface.UpdateCursorState();
        EXPECT_EQ(CursorRenderState::InvalidAction, g_Cursor.GetRenderState());
        m.capture.TakeAll();

        // Releasing the building planet ends the placement.
        g_UserInterface.OnEntityReleased(planet);
        EXPECT_EQ(CursorActionMode::None, g_UserInterface.GetCursorActionMode());
        g_UserInterface.SetCursorActionMode(CursorActionMode::None);
        // The star is still reported under the cursor, but with no mode pending there is no
        // invalid action to show.
        g_UserInterface.UpdateCursorState();
        EXPECT_EQ(CursorRenderState::Normal, g_Cursor.GetRenderState());
    }

    TEST_F(UserInterfaceTest, TheCursorStatesOfModesAndOrdersFollowTheirTables)
    {
        // Expected cursor states in the order of the modes, starting with None. The values jump
        // from 5 to 9, so a state cannot be computed from the mode's number. A new mode needs a
        // new entry here, as the loop runs to EnumSize.
        const int states[] = {1, 2, 3, 4, 5, 9, 10, 11, 12};
        int i = 0;
        for (int mode = CursorActionMode::None; mode < CursorActionMode::EnumSize; ++mode)
        {
            EXPECT_EQ(states[i++], UserInterface::GetCursorStateForMode(mode));
        }
        EXPECT_EQ(CursorRenderState::RightClickAttack,
                  UserInterface::GetCursorStateForDefaultOrder(CursorActionMode::Attack));
        EXPECT_EQ(CursorRenderState::RightClickMove, UserInterface::GetCursorStateForDefaultOrder(CursorActionMode::Move));
        // A ping has no right-click picture and gets the normal cursor without a report; a value
        // outside the enum below gives -1 and is reported.
        EXPECT_EQ(CursorRenderState::Normal, UserInterface::GetCursorStateForDefaultOrder(CursorActionMode::Ping));
        EXPECT_EQ(-1, UserInterface::GetCursorStateForMode(9));
        EXPECT_EQ(-1, UserInterface::GetCursorStateForDefaultOrder(9));
        // One report from each of the two functions for the value 9.
        m.capture.Expect({u"false", u"false"});
    }

    TEST_F(UserInterfaceTest, AReleasedEntityLeavesTheHubAndItsBandBox)
    {
        Entity& ship = Ship();
        // The ship is put into the three places where the hub can refer to it: under the cursor,
        // in the band box and as the user of the pending ability. One release must clear them all,
        // or a pointer to a destroyed entity would remain.
        g_UserInterface.SetEntityUnderCursorForHUD(&ship);
        g_UserInterface.GetBandBoxedEntities().AddIfAbsent(&ship);
        g_UserInterface.SetCursorActionModeUseAbility(&ship, 0);
        g_UserInterface.OnEntityReleased(&ship);
        EXPECT_EQ(nullptr, g_UserInterface.GetEntityUnderCursorForHUD());
        EXPECT_TRUE(g_UserInterface.GetBandBoxedEntities().IsEmpty());
        EXPECT_EQ(CursorActionMode::None, g_UserInterface.GetCursorActionMode());
    }
}

namespace Kvar
{
    TEST_F(UserInterfaceTest, AGameEventHandsItsEntityToAPendingAttackOrMoveAndEndsTheMode)
    {
        GameEventFocusAnswers answers;
        Entity& ship = Ship();
        Entity& enemy = Ship(u"FrigateLight", 1);
        g_UserInterface.SetCursorActionMode(CursorActionMode::Move);
        // Without a sub-selected entity nothing waits for a target.
        EXPECT_FALSE(answers.IsTargetedActionPending());
        Select({&ship});
        // With the ship selected, a ping is still not an action that an event's entity can
        // complete; move is, as the next check shows.
        g_UserInterface.SetCursorActionMode(CursorActionMode::Ping);
        EXPECT_FALSE(answers.IsTargetedActionPending());
        g_UserInterface.SetCursorActionMode(CursorActionMode::Move);
        EXPECT_TRUE(answers.IsTargetedActionPending());

        // Giving the target completes the pending move, so the mode ends here just as it does
        // after a click.
        answers.SetPendingActionTarget(enemy);
        EXPECT_EQ(CursorActionMode::None, g_UserInterface.GetCursorActionMode());
        answers.ClearSelectionForEvent();
        EXPECT_FALSE(answers.HasSelection());
        m.capture.TakeAll();
    }
}

namespace Kvar
{
    namespace
    {
        // The hub installed over the mission game and a scripted camera 0 on
        // a 1024 x 768 screen, whose drawn icons the frame picks from.
        class UserInterfaceFrameTest : public UserInterfaceTest
        {
        protected:
            // Runs after the base fixture is complete, so the world it hands to the hub exists.
            // The window gets a fixed area because picking and edge scrolling depend on where the
            // cursor lies in it.
            UserInterfaceFrameTest()
            {
                g_MainWindow.SetArea(Rectangle(0, 0, 1024, 768));
                g_UserInterface.Install(&m.World());
            }

            ~UserInterfaceFrameTest() override
            {
                // A frame over nothing leaves no entity in the picker's slots.
                camera.icons.clear();
                // Clearing the scripted icons first makes this pass find nothing, so the picker
                // forgets the ships before the base fixture and the mission go.
                g_UserInterface.GetPicker().UpdateEntityUnderCursor(Point(), false, false);
                g_DetailedInfoCardWindow.Hide();
                // Done while the mission is still alive, since this destructor runs before that of
                // the base class.
                g_UserInterface.Uninstall();
                g_MainWindow.SetArea(m_MainArea);
            }

            // The game object's frame: the hub's update, then the hover update.
            static void Frame(Point cursor)
            {
                // The order is that of the game: the cursor moves, Update works out what lies
                // under it, and UpdateHover then shows or hides the card for that result.
                g_Cursor.SetPosition(cursor);
                g_UserInterface.Update();
                g_UserInterface.UpdateHover();
            }

            static bool IsBoxMarked(const Entity& entity) { return entity.GetIUserInterfacePtr()->isBoxMarked; }
            static bool IsMarkedSelected(const Entity& entity) { return entity.GetIUserInterfacePtr()->IsSelected(); }

            Kvar::Test::TestCamera camera;

        private:
            // Initialised before the constructor's body sets the test area, so it holds the area
            // the window had before.
            Rectangle m_MainArea = g_MainWindow.area;
        };
    }

    TEST_F(UserInterfaceFrameTest, AFramePicksTheIconUnderTheCursorAndABandBoxMarksAndSelectsWhatCameraZeroDraws)
    {
        Entity& ship = Ship();
        Entity& other = Ship();
        Entity& enemy = Ship(u"FrigateLight", 1);
        // Screen rectangles that the scripted camera gives for each ship. The first two lie inside
        // the box dragged below, from (100, 100) to (400, 400); the third, at 700, lies outside
        // it.
        camera.icons = {{&ship, Rectangle(190, 190, 210, 210)},
                        {&other, Rectangle(300, 300, 320, 320)},
                        {&enemy, Rectangle(700, 700, 720, 720)}};

        // The cursor is in the middle of the first icon, so the pick comes from the icon and not
        // from a ray or a HUD window.
        Frame(Point(200, 200));
        EXPECT_EQ(&ship, g_UserInterface.GetEntityUnderCursor());
        EXPECT_EQ(UserInterface::PICK_SOURCE_ICON, g_UserInterface.GetPickSource());
        EXPECT_EQ(&ship, g_UserInterface.GetMouseOverEntity());
        // The hovered entity's card shows, and goes with the next pass over nothing.
        EXPECT_TRUE(g_DetailedInfoCardWindow.IsShowing(ship));
        // (250, 250) lies between the icons, so the same two steps must clear the pick and hide
        // the card that the last frame showed.
        Frame(Point(250, 250));
        EXPECT_EQ(nullptr, g_UserInterface.GetEntityUnderCursor());
        EXPECT_FALSE(g_DetailedInfoCardWindow.isVisible);

        // A left press on empty space starts a band box; while it is dragged
        // nothing is under the cursor and the frame marks what it covers.
        Press(LEFT, Point(100, 100));
        // Asserted because everything below depends on it: without a box the frame would pick
        // normally and collect nothing.
        ASSERT_TRUE(g_UserInterface.IsBandBoxOn());
        Frame(Point(400, 400));
        EXPECT_EQ(nullptr, g_UserInterface.GetEntityUnderCursor());
        const EntityList& boxed = g_UserInterface.GetBandBoxedEntities().GetEntities();
        // Compared in order, which here is the order in which the camera lists its icons.
        EXPECT_EQ((std::vector<Entity*>{&ship, &other}), std::vector<Entity*>(boxed.begin(), boxed.end()));
        EXPECT_TRUE(IsBoxMarked(ship));
        EXPECT_TRUE(IsBoxMarked(other));
        // The marks follow the box during the drag, before anything is selected; the ship outside
        // it stays unmarked.
        EXPECT_FALSE(IsBoxMarked(enemy));

        // The release uses what the last frame collected, so a frame has to run between the last
        // move and the release.
        Release(LEFT, Point(400, 400));
        EXPECT_TRUE(IsSelection({&ship, &other}));
        // The next frame marks the new selection; the box is gone.
        Frame(Point(400, 400));
        EXPECT_TRUE(g_UserInterface.GetBandBoxedEntities().IsEmpty());
        EXPECT_TRUE(IsMarkedSelected(ship));
        EXPECT_TRUE(IsMarkedSelected(other));
        EXPECT_FALSE(IsMarkedSelected(enemy));

        // Cursor inside the screen, away from its edges: camera 0 never strafed.
        for (const Kvar::Test::TestCamera::Move& move : camera.moves)
        {
            EXPECT_EQ(std::u16string::npos, move.what.find(u"Strafe"));
        }
        m.capture.TakeAll();
    }

    TEST_F(UserInterfaceFrameTest, ARightClickInSpaceMovesToTheCursorInTheCamerasOrbitBodyAndNothingActsWithoutAMover)
    {
        Entity& ship = Ship();
        // Camera 0 hangs over the planet, inside its camera range (its
        // radius 5 times 4); the ray through the cursor meets the planet's
        // plane 300 along x.
        m.World().constants.planetRadiusMultiplier = 4.0f;
        camera.zoomFocusEntity = planet;
        camera.position = ISpatial::PositionOf(planet) + Vector3(0.0f, 8.0f, 0.0f);
        // From a height of 8 this ray falls 8 while it travels 300 along x, so it meets the
        // planet's plane at an offset of (300, 0, 0).
        camera.pickDirection = Vector3(300.0f, -8.0f, 0.0f).GetNormalized();
        // Both conditions are asserted first: if the camera had no orbit body or stood outside its
        // range, a missing order below would prove nothing about movers.
        ASSERT_EQ(planet, g_UserInterface.GetCameraControl().GetCameraOrbitBody());
        ASSERT_TRUE(g_UserInterface.GetCameraControl().IsCameraInsideOrbitBody(planet));

        // Nothing selected can move: no order, and a pending move ends.
        g_UserInterface.SetCursorActionMode(CursorActionMode::Move);
        Frame(Point(600, 300));
        Click(RIGHT, Point(600, 300));
        // The target is valid, so it is the empty selection alone that keeps the order from being
        // sent.
        EXPECT_EQ(0, SentCount());
        EXPECT_EQ(CursorActionMode::None, g_UserInterface.GetCursorActionMode());

        Select({&ship});
        Frame(Point(600, 300));
        // With an entity under the cursor the right click would be an order on that entity, not a
        // move to a place.
        ASSERT_EQ(nullptr, g_UserInterface.GetMouseOverEntity());
        Click(RIGHT, Point(600, 300));
        ASSERT_EQ(1, SentCount());
        const auto& move =
            static_cast<const SetCapitalShipsMoveToTargetCommand&>(*g_Game.commandSystem.GetPendingCommands()[0]);
        EXPECT_EQ(CommandID::SetCapitalShipsMoveToTarget, move.GetCommandID());
        EXPECT_EQ(planet->GetEntityID(), move.targetID);
        EXPECT_EQ(std::vector<int>{ship.GetEntityID()}, std::vector<int>(move.moverIDs.begin(), move.moverIDs.end()));
        // The place is given as the planet plus an offset, so the target is the planet's id and
        // the offset is the 300 worked out above. The tolerance allows for rounding in the
        // normalised ray.
        EXPECT_TRUE(move.useTargetOffset);
        EXPECT_NEAR(300.0f, move.targetOffset.x, 0.01f);
        EXPECT_NEAR(0.0f, move.targetOffset.y, 0.01f);
        EXPECT_NEAR(0.0f, move.targetOffset.z, 0.01f);

        // Outside the camera range nothing is sent.
        camera.position = ISpatial::PositionOf(planet) + Vector3(0.0f, 100000.0f, 0.0f);
        Click(RIGHT, Point(600, 300));
        EXPECT_EQ(1, SentCount());
        m.capture.TakeAll();
    }

    // What the galaxy view's previews ask the hub: the target a click would
    // take in the pending mode at the camera's orbit body, held while the
    // right button is down, and the grid with the modifier as held now.
    TEST_F(UserInterfaceFrameTest, ThePreviewsSeeTheTargetOfThePendingModeAndTheGridOfTheModifier)
    {
        Entity& ship = Ship();
        m.World().constants.planetRadiusMultiplier = 4.0f;
        camera.zoomFocusEntity = planet;
        camera.position = ISpatial::PositionOf(planet) + Vector3(0.0f, 8.0f, 0.0f);
        camera.pickDirection = Vector3(300.0f, -8.0f, 0.0f).GetNormalized();
        Select({&ship});
        // The preview asks about a pending mode, so a mode must be set and the frame run before
        // the target is read; no click follows.
        g_UserInterface.SetCursorActionMode(CursorActionMode::Move);
        Frame(Point(600, 300));
        ASSERT_EQ(nullptr, g_UserInterface.GetMouseOverEntity());

        const CursorTarget target = g_UserInterface.GetCursorTargetForMode();
        EXPECT_EQ(&ship, target.actingEntity);
        // The ray is the one from the move test, so the target is again the planet with an offset
        // of 300 along x, marked as a location.
        EXPECT_EQ(planet, target.targetEntity);
        EXPECT_TRUE(target.isLocation);
        EXPECT_NEAR(300.0f, target.offset.x, 0.01f);
        // Dragging with the right button turns the camera, not the target.
        g_Cursor.SetButtonState(RIGHT, Cursor::InputState::Down);
        camera.pickDirection = Vector3(100.0f, -8.0f, 0.0f).GetNormalized();
        // The new ray would give 100, yet the target stays at 300 while the button is down. After
        // the button goes up, the same call follows the ray again.
        EXPECT_NEAR(300.0f, g_UserInterface.GetCursorTargetForMode().offset.x, 0.01f);
        g_Cursor.SetButtonState(RIGHT, Cursor::InputState::Up);
        EXPECT_NEAR(100.0f, g_UserInterface.GetCursorTargetForMode().offset.x, 0.01f);
        // Nothing pending: nothing acts.
        g_UserInterface.SetCursorActionMode(CursorActionMode::None);
        // The ship is still selected; the missing mode alone leaves the preview without an actor.
        EXPECT_EQ(nullptr, g_UserInterface.GetCursorTargetForMode().actingEntity);

        // Both questions below concern what the local player may see at this planet, so it is
        // marked as explored for player 0.
        Kvar::Test::MarkExplored(*planet, 0);
        // The settings are global and may or may not be in use already. They are set up only if
        // needed and shut down below in that same case, so the test leaves them as it found them.
        const bool wasSetUp = g_Settings.IsSetUp();
        if (!wasSetUp)
        {
            g_Settings.SetUp();
        }
        const bool grid = g_Settings.GetBool(Settings::Index::ShowTacticalGrid);
        const bool well = g_Settings.GetBool(Settings::Index::ShowGravWell);
        // Both options are switched off, so a grid or gravity well that shows can come from the
        // modifier alone.
        g_Settings.SetBool(Settings::Index::ShowTacticalGrid, false);
        g_Settings.SetBool(Settings::Index::ShowGravWell, false);
        input.isModifierHeld = false;
        EXPECT_FALSE(g_UserInterface.ShouldShowTacticalGrid(CursorActionMode::None, planet));
        EXPECT_FALSE(g_UserInterface.ShouldShowGravityWell(planet, CursorActionMode::None));
        // No frame runs between the two groups of checks: the hub reads the modifier when asked,
        // so the answers change at once.
        input.isModifierHeld = true;
        EXPECT_TRUE(g_UserInterface.ShouldShowTacticalGrid(CursorActionMode::None, planet));
        EXPECT_TRUE(g_UserInterface.ShouldShowGravityWell(planet, CursorActionMode::None));
        input.isModifierHeld = false;
        // Put back before a possible shutdown. The checks in between are EXPECTs, which do not
        // leave the test on failure, so these lines are reached even when one of them fails.
        g_Settings.SetBool(Settings::Index::ShowTacticalGrid, grid);
        g_Settings.SetBool(Settings::Index::ShowGravWell, well);
        if (!wasSetUp)
        {
            g_Settings.ShutDown();
        }
        m.capture.TakeAll();
    }
}
