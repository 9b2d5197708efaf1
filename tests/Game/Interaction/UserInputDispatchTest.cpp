// The input update on scripted devices: keys and buttons act on release,
// the modifiers of a binding decide which input a press reaches, a pending
// rebinding takes the next release, the cursor buttons reach the game (and
// are swapped by the setting), the global and debug inputs act, and handled
// releases count as the local player's user actions. Real players of a
// mission game stand behind the user actions; the hot-key groups record.

#include "Support/MissionGame.h"
#include "Support/ScopedEnvironment.h"
#include "Support/TempFolder.h"
#include "Support/TestInputDevices.h"

#include "Engine/Core/Settings.h"
#include "Engine/Input/DirectInput.h"
#include "Engine/Input/KeyCode.h"
#include "Engine/Debug/DebugMenu.h"
#include "Game/Debug/GameDebugMenu.h"
#include "Game/HUD/GalaxyChatMessages.h"
#include "Game/HUD/HotKeyGroups.h"
#include "Game/Interaction/Cursor.h"
#include "Game/Interaction/UserActionSystem.h"
#include "Game/Interaction/UserInputSystem.h"
#include "Game/Network/GameNetwork.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/PlayerMiscStats.h"
#include "Game/Program/Game.h"
#include "Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <string>
#include <vector>

namespace Kvar
{
    namespace
    {
        using ID = UserInputID;
        using Calls = std::vector<std::string>;

        class DispatchedHotKeys final : public HotKeyGroups
        {
        public:
            void MapHotKeyGroup(int group) override { calls.push_back("Map " + std::to_string(group)); }
            void SelectHotKeyGroup(int group) override { calls.push_back("Select " + std::to_string(group)); }
            Calls calls;
        };

        class RecordingChat final : public GalaxyChatMessages
        {
        public:
            void AddChatSystemMessage(const char16_t* text) override { lines.emplace_back(text); }
            std::vector<std::u16string> lines;
        };

        class ClientConnection final : public GameNetwork
        {
        public:
            bool IsGameClientConnected() const override { return isConnected; }
            bool isConnected = false;
        };

        // The keyboard and mouse of the test, read by the device layer at
        // each update, and an input system of its own on the defaults.
        class UserInputDispatchTest : public ::testing::Test
        {
        protected:
            UserInputDispatchTest()
            {
                devices.hasKeyboard = true;
                devices.hasMouse = true;
                g_DirectInput.Create(devices);
                system->SetDefaultMappings();
                g_UserActionSystem.SetHotKeyGroups(&hotKeys);
                m_pPreviousNetwork = g_Game.networkSystem;
                g_Game.networkSystem = &connection;
                m.World().localPlayerIndex = 0;
                m.World().SetChatMessages(&chat);
                m.capture.TakeAll();
            }

            ~UserInputDispatchTest() override
            {
                m.World().SetChatMessages(nullptr);
                g_Game.networkSystem = m_pPreviousNetwork;
                g_UserActionSystem.SetHotKeyGroups(nullptr);
                g_DirectInput.Release();
                for (int button = 0; button < Cursor::BUTTON_COUNT; ++button)
                {
                    g_Cursor.SetButtonState(button, Cursor::InputState::Up);
                }
                g_Settings.SetBool(Settings::Index::AreMouseButtonsSwapped, false);
                m.capture.TakeAll();
            }

            // Binds the key to the input alone, with the modifiers given.
            void Bind(ID::Enum id, int key, bool isCtrlDown = false)
            {
                UserInputSystem::UserInputMappings& mappings = *system->GetMappings(id);
                mappings.m_Mappings.Clear();
                UserInputSystem::AddMapping(mappings, UserInputDevice::KEYBOARD, unsigned(key), false, isCtrlDown,
                                            false);
            }

            // One device update with the key held or not.
            void Key(int key, bool isDown)
            {
                devices.SetKey(key, isDown);
                system->Update();
            }
            void Tap(int key)
            {
                Key(key, true);
                Key(key, false);
            }
            void Mouse(int button, bool isDown)
            {
                devices.SetMouseButton(button, isDown);
                system->Update();
            }

            bool IsDown(ID::Enum id) { return system->GetUserInput(id)->m_IsDown; }
            float UserActions()
            {
                return m.World().GetPlayer(0)->GetIPlayerPtr()->GetMiscStat(PlayerMiscStats::USER_ACTIONS);
            }

            Kvar::Test::MissionGame m;
            Kvar::Test::TestInputDevices devices;
            Kvar::Test::TempFolder folder;
            Kvar::Test::ScopedEnvironmentVariable root{"KVAR_USER_DATA_ROOT", folder.Native().c_str()};
            std::unique_ptr<UserInputSystem> system = std::make_unique<UserInputSystem>();
            DispatchedHotKeys hotKeys;
            RecordingChat chat;
            ClientConnection connection;

        private:
            GameNetwork* m_pPreviousNetwork = nullptr;
        };
    }

    TEST_F(UserInputDispatchTest, APressRunsNothingAndTheModifiersOfTheBindingDecideWhatTheReleaseRuns)
    {
        // One key maps group 3 with Ctrl and selects it without.
        Bind(ID::ActionMapHotKeyGroup3, KeyCode::Digit3, true);
        Bind(ID::ActionSelectHotKeyGroup3, KeyCode::Digit3);

        Key(KeyCode::LeftControl, true);
        Key(KeyCode::Digit3, true);
        // The selection ignores modifiers: both are down, nothing ran.
        EXPECT_TRUE(IsDown(ID::ActionMapHotKeyGroup3));
        EXPECT_TRUE(IsDown(ID::ActionSelectHotKeyGroup3));
        EXPECT_EQ(Calls{}, hotKeys.calls);
        Key(KeyCode::Digit3, false);
        // The lower id takes the release; the selection never hears it.
        EXPECT_EQ(Calls{"Map 3"}, hotKeys.calls);
        EXPECT_TRUE(IsDown(ID::ActionSelectHotKeyGroup3));
        Key(KeyCode::LeftControl, false);

        hotKeys.calls.clear();
        Tap(KeyCode::Digit3);
        EXPECT_EQ(Calls{"Select 3"}, hotKeys.calls);
        EXPECT_FALSE(IsDown(ID::ActionMapHotKeyGroup3));
        // Each handled release counted once for the local player.
        EXPECT_EQ(2.0f, UserActions());
    }

    TEST_F(UserInputDispatchTest, APendingRebindingTakesTheNextReleaseWhileThePressStillReachesTheCursor)
    {
        system->m_RemapUserInputID = ID::ActionTogglePaused;
        Mouse(0, true);
        EXPECT_TRUE(g_Cursor.IsButtonDown(0));
        Mouse(0, false);
        EXPECT_EQ(ID::Invalid, system->m_RemapUserInputID);
        const UserInputSystem::UserInputMappings& mappings = *system->GetMappings(ID::ActionTogglePaused);
        ASSERT_EQ(2, mappings.m_Mappings.Size());
        EXPECT_EQ(UserInputDevice::MOUSE_BUTTONS, mappings.m_Mappings[1].m_Device);
        EXPECT_EQ(0u, mappings.m_Mappings[1].m_DeviceInputID);
        // The release reached no input: the cursor's button input stays down.
        EXPECT_TRUE(IsDown(ID::CURSOR_BUTTON_0));
        m.capture.TakeAll();
    }

    TEST_F(UserInputDispatchTest, SwappedButtonsSwapTheFirstTwoButNeverTheMiddleOne)
    {
        struct Row
        {
            bool isSwapped;
            int physical;
            int logical;
        };
        for (const Row& row : {Row{false, 0, 0}, Row{false, 1, 1}, Row{true, 0, 1}, Row{true, 1, 0}})
        {
            g_Settings.SetBool(Settings::Index::AreMouseButtonsSwapped, row.isSwapped);
            EXPECT_EQ(row.logical, UserInputSystem::GetMouseButtonIndex(row.physical)) << row.physical;
            Mouse(row.physical, true);
            EXPECT_TRUE(g_Cursor.IsButtonDown(row.logical)) << row.physical;
            EXPECT_FALSE(g_Cursor.IsButtonDown(1 - row.logical)) << row.physical;
            Mouse(row.physical, false);
            EXPECT_FALSE(g_Cursor.IsButtonDown(row.logical)) << row.physical;
        }
        Mouse(2, true);
        EXPECT_TRUE(g_Cursor.IsButtonDown(2));
        Mouse(2, false);
        EXPECT_EQ(-1, UserInputSystem::GetMouseButtonIndex(2));
        m.capture.Expect({u"false"});
    }

    // The cursor stands where the system's cursor is before a press passes
    // on, so the press lands there; a platform with no position to tell
    // leaves it where it was.
    TEST_F(UserInputDispatchTest, ThePressLandsWhereTheSystemsCursorStands)
    {
        const Point before = g_Cursor.GetPosition();
        Mouse(0, true);
        Mouse(0, false);
        EXPECT_EQ(before, g_Cursor.GetPosition());
        devices.hasCursor = true;
        devices.cursorX = 40;
        devices.cursorY = 50;
        Mouse(0, true);
        EXPECT_EQ(Point(40, 50), g_Cursor.GetPosition());
        EXPECT_TRUE(g_Cursor.IsButtonDown(0));
        devices.cursorX = 41;
        Mouse(0, false);
        EXPECT_EQ(Point(41, 50), g_Cursor.GetPosition());
        g_Cursor.SetPosition(before);
    }

    TEST_F(UserInputDispatchTest, TheHUDToggleBeforeTheGalaxyStartsIsNeitherHandledNorCounted)
    {
        Bind(ID::ToggleHUD, KeyCode::H);
        m.World().isStartedUp = false;
        Tap(KeyCode::H);
        EXPECT_FALSE(system->HandleGlobalActions(*system->GetUserInput(ID::ToggleHUD)));
        m.World().isStartedUp = true;
        EXPECT_EQ(0.0f, UserActions());
        Tap(KeyCode::H);
        EXPECT_EQ(1.0f, UserActions());
    }

    TEST_F(UserInputDispatchTest, DebugInputsThatChangeHowThisMachinePlaysAreRefusedInAConnectedGame)
    {
        // A key no default binding uses.
        constexpr int KEY = 0x64;
        GameDebugMenu menu(g_Game);
        g_UserActionSystem.SetDebugMenuState(&menu);
        const struct
        {
            ID::Enum id;
            int which;
            const char16_t* off;
            const char16_t* on;
        } cases[] = {
            {ID::DEBUG_IGNORESENSORS, GameDebugMenu::Switch::AllEntitiesVisible, u"Fog of War: OFF",
             u"Fog of War: ON"},
            {ID::DEBUG_TOGGLEPLAYERAI, GameDebugMenu::Switch::AIDisabled, u"Player AI: OFF", u"Player AI: ON"},
            {ID::DEBUG_TOGGLE_DISABLEMINIMUMDISTANCETOTARGET, GameDebugMenu::Switch::MinDistanceDisabled,
             u"MinDistTarget: OFF", u"MinDistTarget: ON"},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(Kvar::Test::Narrow(c.off));
            chat.lines.clear();
            Bind(c.id, KEY);
            connection.isConnected = true;
            Tap(KEY);
            EXPECT_FALSE(menu.IsOn(c.which));
            EXPECT_TRUE(chat.lines.empty());

            connection.isConnected = false;
            Tap(KEY);
            EXPECT_TRUE(menu.IsOn(c.which));
            Tap(KEY);
            EXPECT_FALSE(menu.IsOn(c.which));
            EXPECT_EQ((std::vector<std::u16string>{c.off, c.on}), chat.lines);
            system->GetMappings(c.id)->m_Mappings.Clear();
        }
        g_UserActionSystem.SetDebugMenuState(nullptr);
    }

    // The engine menu's keys reach it only while it is open; its toggle and
    // keys go through the game menu's answers.
    TEST_F(UserInputDispatchTest, TheEngineMenuOpensAndTakesItsKeysThroughTheGameMenu)
    {
        GameDebugMenu menu(g_Game);
        g_UserActionSystem.SetDebugMenuState(&menu);
        constexpr int TOGGLE = 0x64;
        constexpr int NEXT = 0x65;
        Bind(ID::DEBUGMENU_TOGGLEOPENCLOSE, TOGGLE);
        Bind(ID::DEBUGMENU_NEXT, NEXT);
        Tap(NEXT);
        EXPECT_EQ(0, g_DebugMenu.GetSelectedBranch()) << "closed";
        Tap(TOGGLE);
        ASSERT_TRUE(g_DebugMenu.IsVisible());
        Tap(NEXT);
        EXPECT_EQ(1, g_DebugMenu.GetSelectedBranch());
        Tap(TOGGLE);
        EXPECT_FALSE(g_DebugMenu.IsVisible());
        g_DebugMenu.~DebugMenu();
        new (&g_DebugMenu) DebugMenu();
        g_UserActionSystem.SetDebugMenuState(nullptr);
    }

    TEST_F(UserInputDispatchTest, TheModifierKeyAndTheUpdateCounterAreTheDevicesOwn)
    {
        const int before = system->GetInputUpdateCounter();
        EXPECT_FALSE(system->IsModifierKeyHeld());
        Key(KeyCode::RightShift, true);
        EXPECT_TRUE(system->IsModifierKeyHeld());
        EXPECT_TRUE(system->IsShiftHeld());
        Key(KeyCode::RightShift, false);
        EXPECT_FALSE(system->IsModifierKeyHeld());
        EXPECT_EQ(before + 2, system->GetInputUpdateCounter());
    }
}
