// The user-interface hub on real players, planets and frigates of a
// mission game: presses and releases through the game object (clicks,
// band boxes, the right press that cancels one), click selections and their
// priority tiers, orders from right clicks captured from the command
// system's local loop, the pending targeted mode, the cursor's picture and
// released entities. The entity under the cursor is the one a HUD window
// reports (the picker's own picking needs camera 0).

#include "Support/MissionGame.h"

#include "Game/Core/Game.h"
#include "Game/Core/GameEventFocusAnswers.h"
#include "Game/Entity/Entity.h"
#include "Game/Interaction/Cursor.h"
#include "Game/Interaction/InputUpdateState.h"
#include "Game/Interaction/Selection.h"
#include "Game/Interaction/UserActionNotices.h"
#include "Game/Interaction/UserActionSystem.h"
#include "Game/Interaction/UserInterface.h"
#include "Game/Network/CommandSystem.h"
#include "Game/Network/GameCommands.h"
#include "Game/Player/IPlayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace Kvar
{
    namespace
    {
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
                m.World().GetPlayer(0)->GetIPlayerPtr()->AddDetectedOrbitBody(*planet);
                m.capture.TakeAll();
            }

            ~UserInterfaceTest() override
            {
                g_UserInterface.SetEntityUnderCursorForHUD(nullptr);
                g_UserInterface.GetBandBoxedEntities().Clear();
                g_UserInterface.SetCursorActionMode(CursorActionMode::None);
                g_Selection.SelectOnly(nullptr);
                g_Selection.OnEntityReleased(g_Selection.GetLastSubSelectedEntity());
                g_Selection.SetListeners(nullptr, nullptr);
                g_UserActionSystem.SetInputUpdateState(nullptr);
                g_Game.userInterface = m_pPreviousHub;
                for (int button = 0; button < Cursor::BUTTON_COUNT; ++button)
                {
                    g_Cursor.SetButtonState(button, Cursor::InputState::Up);
                }
                g_Cursor.SetPosition(Point());
                g_Game.commandSystem.Reset();
                g_Game.commandSystem.ShutDown();
                m.capture.TakeAll();
            }

            Entity& Ship(const char16_t* definition = u"FrigateLight", int player = 0)
            {
                Entity& ship = m.Ship(definition, player, planet);
                m.capture.TakeAll();
                return ship;
            }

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
            static void Click(int button, Point at = Point(200, 200))
            {
                Press(button, at);
                Release(button, at);
            }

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
                std::vector<Entity*> selected = Selected();
                std::sort(expected.begin(), expected.end());
                std::sort(selected.begin(), selected.end());
                return expected == selected;
            }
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
        const Point down(100, 100);
        // Moves along one axis: no band box grows from them.
        for (const Row& row : {Row{Point(105, 100), true}, Row{Point(100, 95), true}, Row{Point(106, 100), false},
                               Row{Point(100, 94), false}})
        {
            g_Selection.SelectOnly(nullptr);
            g_UserInterface.SetEntityUnderCursorForHUD(&ship);
            Press(LEFT, down);
            Release(LEFT, row.release);
            EXPECT_EQ(row.isClick, g_Selection.IsSelected(&ship)) << row.release.x << ", " << row.release.y;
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
        g_UserInterface.GetBandBoxedEntities().AddIfAbsent(&first);
        g_UserInterface.GetBandBoxedEntities().AddIfAbsent(&second);

        Press(LEFT, Point(100, 100));
        EXPECT_TRUE(g_UserInterface.IsBandBoxOn());
        g_Cursor.SetPosition(Point(102, 110));
        EXPECT_FALSE(g_UserInterface.IsBandBoxActive());
        g_Cursor.SetPosition(Point(97, 97));
        EXPECT_TRUE(g_UserInterface.IsBandBoxActive());
        EXPECT_EQ(Rectangle(97, 97, 100, 100), g_UserInterface.GetBandBox());
        Release(LEFT, Point(97, 97));
        EXPECT_TRUE(IsSelection({&first, &second}));
        EXPECT_FALSE(g_UserInterface.IsBandBoxFinished());

        // Two pixels wide: no band box, a click on empty space.
        Press(LEFT, Point(100, 100));
        Release(LEFT, Point(102, 103));
        EXPECT_TRUE(Selected().empty());
    }

    TEST_F(UserInterfaceTest, WithTheModifierABandBoxLeavesTheSelectionAndARightPressCancelsIt)
    {
        Entity& boxed = Ship();
        Entity& kept = Ship();
        Select({&kept});
        g_UserInterface.GetBandBoxedEntities().AddIfAbsent(&boxed);

        input.isModifierHeld = true;
        Press(LEFT, Point(100, 100));
        Release(LEFT, Point(120, 120));
        EXPECT_EQ(std::vector<Entity*>{&kept}, Selected());
        input.isModifierHeld = false;

        Press(LEFT, Point(100, 100));
        g_Cursor.SetPosition(Point(120, 120));
        Press(RIGHT, Point(120, 120));
        EXPECT_FALSE(g_UserInterface.IsBandBoxOn());
        Release(LEFT, Point(120, 120));
        Release(RIGHT, Point(120, 120));
        EXPECT_EQ(std::vector<Entity*>{&kept}, Selected());
    }

    TEST_F(UserInterfaceTest, AClickInEmptySpaceEmptiesTheSelectionOrEndsThePendingMode)
    {
        Entity& ship = Ship();
        Select({&ship});
        g_UserInterface.SetCursorActionMode(CursorActionMode::Move);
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
        Click(LEFT);
        EXPECT_EQ(std::vector<Entity*>{&light}, Selected());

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
        g_UserInterface.SelectByClick(group, true);
        EXPECT_TRUE(IsSelection({&light, &raider}));

        // Without priorities the whole group, in order; with the modifier a toggle.
        g_UserInterface.SelectByClick(group, false);
        EXPECT_EQ(3u, Selected().size());
        input.isModifierHeld = true;
        EntityList one;
        one.PushBack(&raider);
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
        Select({planet});
        g_UserInterface.SetCursorActionModePlaceModule(planet, EntityDefName(u"ModuleFactory"));
        input.isModifierHeld = true;
        g_UserInterface.UpdateCursorState();
        EXPECT_EQ(CursorRenderState::Focus, g_Cursor.GetRenderState());

        input.isModifierHeld = false;
        g_UserInterface.UpdateCursorState();
        EXPECT_EQ(CursorRenderState::ModulePlacement, g_Cursor.GetRenderState());
        g_UserInterface.SetEntityUnderCursorForHUD(&star);
        g_UserInterface.UpdateCursorState();
        EXPECT_EQ(CursorRenderState::InvalidAction, g_Cursor.GetRenderState());
        m.capture.TakeAll();

        // Releasing the building planet ends the placement.
        g_UserInterface.OnEntityReleased(planet);
        EXPECT_EQ(CursorActionMode::None, g_UserInterface.GetCursorActionMode());
        g_UserInterface.SetCursorActionMode(CursorActionMode::None);
        g_UserInterface.UpdateCursorState();
        EXPECT_EQ(CursorRenderState::Normal, g_Cursor.GetRenderState());
    }

    TEST_F(UserInterfaceTest, TheCursorStatesOfModesAndOrdersFollowTheirTables)
    {
        const int states[] = {1, 2, 3, 4, 5, 9, 10, 11, 12};
        int i = 0;
        for (int mode = CursorActionMode::None; mode < CursorActionMode::EnumSize; ++mode)
        {
            EXPECT_EQ(states[i++], UserInterface::GetCursorStateForMode(mode));
        }
        EXPECT_EQ(CursorRenderState::RightClickAttack,
                  UserInterface::GetCursorStateForDefaultOrder(CursorActionMode::Attack));
        EXPECT_EQ(CursorRenderState::RightClickMove, UserInterface::GetCursorStateForDefaultOrder(CursorActionMode::Move));
        EXPECT_EQ(CursorRenderState::Normal, UserInterface::GetCursorStateForDefaultOrder(CursorActionMode::Ping));
        EXPECT_EQ(-1, UserInterface::GetCursorStateForMode(9));
        EXPECT_EQ(-1, UserInterface::GetCursorStateForDefaultOrder(9));
        m.capture.Expect({u"false", u"false"});
    }

    TEST_F(UserInterfaceTest, AReleasedEntityLeavesTheHubAndItsBandBox)
    {
        Entity& ship = Ship();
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
        g_UserInterface.SetCursorActionMode(CursorActionMode::Ping);
        EXPECT_FALSE(answers.IsTargetedActionPending());
        g_UserInterface.SetCursorActionMode(CursorActionMode::Move);
        EXPECT_TRUE(answers.IsTargetedActionPending());

        answers.SetPendingActionTarget(enemy);
        EXPECT_EQ(CursorActionMode::None, g_UserInterface.GetCursorActionMode());
        answers.ClearSelectionForEvent();
        EXPECT_FALSE(answers.HasSelection());
        m.capture.TakeAll();
    }
}
