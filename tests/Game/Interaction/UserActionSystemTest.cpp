// The user action dispatcher on real players, planets and frigates: its gate,
// the grid pages and their latch, the targeted modes and the selection's
// changes, and the commands each handler sends, captured from the command
// system's local loop of the program's g_Game. The faces the dispatcher
// reaches (HUD, cameras, hot-key groups, debug menus, input update, front
// end, network) are recording stand-ins.

#include "Game/Entity/Interfaces/CombatTestSetup.h"
#include "Support/AudibleSoundWorld.h"
#include "Support/MissionGame.h"
#include "Support/PointMeshFolder.h"
#include "Support/RecordDefinitions.h"

#include "Engine/Core/Settings.h"
#include "Game/Debug/DebugMenuState.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IAttacker.h"
#include "Game/Entity/Support/AutoAttackRange.h"
#include "Game/Entity/Types/FrigateDef.h"
#include "Game/Entity/Types/Weapon.h"
#include "Game/Entity/Types/WeaponDef.h"
#include "Game/Galaxy/PirateRaidSystem.h"
#include "Game/HUD/HotKeyGroups.h"
#include "Game/HUD/UserActionCameras.h"
#include "Game/HUD/UserActionHUD.h"
#include "Game/Interaction/ButtonPressAmount.h"
#include "Game/Interaction/InputUpdateState.h"
#include "Game/Interaction/Selection.h"
#include "Game/Interaction/UserActionNotices.h"
#include "Game/Interaction/UserActionSystem.h"
#include "Game/Network/ChangeAutoAttackRangeCommand.h"
#include "Game/Network/CommandNetwork.h"
#include "Game/Network/CommandSystem.h"
#include "Game/Network/ControlCommands.h"
#include "Game/Network/CreateFleetCommand.h"
#include "Game/Network/EconomyCommands.h"
#include "Game/Network/GameCommands.h"
#include "Game/Network/GameNetwork.h"
#include "Game/Network/MoveToRallyPointCommand.h"
#include "Game/Network/RenameEntityCommand.h"
#include "Game/Network/SetCapitalShipsAttackTargetCommand.h"
#include "Game/Network/SetCapitalShipsMoveToTargetCommand.h"
#include "Game/Network/SetCapitalShipsStopCommand.h"
#include "Game/Network/SetGroupHyperspaceStateCommand.h"
#include "Game/Network/ToggleScuttleCapitalShipCommand.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/ResourceChangeContext.h"
#include "Game/Program/Game.h"
#include "Game/Tutorial/GalaxyTutorial.h"
#include "Game/Window/GameFrontEnd.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace Kvar
{
    namespace
    {
        using ID = UserInputID;
        using Calls = std::vector<std::string>;

        // Makes one log entry of name, space and number. A bool arrives as 0 or 1, so
        // DoEscapeAction(true) is logged as "Escape 1"; the tests compare these strings exactly.
        std::string Call(const char* name, int value)
        {
            return std::string(name) + " " + std::to_string(value);
        }

        // Works in two directions: what the dispatcher tells the HUD is logged in calls, and what
        // it asks is answered from the public fields a test has set. Grid refreshes are only
        // counted, so that they do not get between the entries of calls.
        class RecordingHUD final : public UserActionHUD
        {
        public:
            bool IsModalWindowOpen() const override { return isModalOpen; }
            void DoEscapeAction(bool toggleMenu) override { calls.push_back(Call("Escape", toggleMenu)); }
            void ToggleEscapeMenu(int page) override { calls.push_back(Call("EscapeMenu", page)); }
            void ToggleNPCScreen(int page) override { calls.push_back(Call("NPCScreen", page)); }
            void ToggleResearchScreen(int field) override { calls.push_back(Call("Research", field)); }
            void RefreshActionGrid() override { ++gridRefreshes; }
            int GetActionGridCellAction(int column, int row, bool rightClick) const override
            {
                // Only one cell answers, and only for the button it was set up for; -1 stands for
                // an empty cell. With column 2, row 0 and a left click set, a right click on the
                // same cell still finds nothing. The defaults of -1 leave the whole grid empty.
                return column == cellColumn && row == cellRow && rightClick == cellRightClick ? cellAction : -1;
            }
            bool IsEntityPinned(const Entity& entity) const override
            {
                return std::find(pinned.begin(), pinned.end(), &entity) != pinned.end();
            }
            void SetEntityPinned(Entity& entity, bool isPinned) override
            {
                // Removing the entity before adding it keeps it in the list at most once, so the
                // size of pinned is the number of pinned entities even when one is pinned twice.
                std::erase(pinned, &entity);
                if (isPinned)
                {
                    pinned.push_back(&entity);
                }
            }
            void GetEntitiesOfKind(int kind, EntityList& out) const override
            {
                // The kind is logged but does not filter: the caller gets ofKind as the test
                // filled it, in that order. Logging from a const method is the reason calls is
                // mutable.
                calls.push_back(Call("EntitiesOfKind", kind));
                for (Entity* entity : ofKind)
                {
                    out.PushBack(entity);
                }
            }
            const ButtonPressAmount* GetButtonPressAmount(Amount amount) const override
            {
                return &amounts[size_t(amount)];
            }

            bool isModalOpen = false;
            int gridRefreshes = 0;
            int cellColumn = -1;
            int cellRow = -1;
            bool cellRightClick = false;
            int cellAction = -1;
            std::vector<Entity*> pinned;
            std::vector<Entity*> ofKind;
            // Indexed by the numeric value of Amount without a check. The tests use five amounts,
            // Buy, Sell, BucketQuantity, BucketPrice and ChangeBounty, so a further enum value
            // needs a further slot here.
            ButtonPressAmount amounts[5];
            mutable Calls calls;
        };

        class TestInputUpdate final : public InputUpdateState
        {
        public:
            bool IsModifierKeyHeld() const override { return isModifierHeld; }
            int GetInputUpdateCounter() const override { return counter; }
            bool isModifierHeld = false;
            // Stands for the number of the current input update. It moves only when a test sets
            // it, so several presses in a row count as one update until then.
            int counter = -1;
        };

        // Cameras and hot keys keep logs of their own, apart from the HUD's. A test can tell which
        // face an action reached, but not the order of calls across two faces.
        class RecordingCameras final : public UserActionCameras
        {
        public:
            void ZoomInstant(int level) override { calls.push_back(Call("ZoomInstant", level)); }
            void FocusOnSelection() override { calls.push_back("Focus"); }
            void SetMainCameraFreeRotate(bool isEnabled) override { calls.push_back(Call("FreeRotate", isEnabled)); }
            Calls calls;
        };

        class RecordingHotKeys final : public HotKeyGroups
        {
        public:
            void MapHotKeyGroup(int group) override { calls.push_back(Call("Map", group)); }
            void SelectHotKeyGroup(int group) override { calls.push_back(Call("Select", group)); }
            Calls calls;
        };

        class TestDebugMenus final : public DebugMenuState
        {
        public:
            bool IsGameDebugMenuOpen() const override { return isGameMenuOpen; }
            // Fixed at false: the gate test works through the game debug menu and the profiler,
            // which have flags.
            bool IsEngineDebugMenuOpen() const override { return false; }
            bool IsProfilerVisible() const override { return isProfilerVisible; }
            bool isGameMenuOpen = false;
            bool isProfilerVisible = false;
        };

        class TestFrontEnd final : public GameFrontEnd
        {
        public:
            bool IsScreenShownOrPending() const override { return isScreenShown; }
            bool isScreenShown = false;
        };

        // A networked game as this machine sees it: connected to a host that
        // receives what it sends.
        class TestConnection final : public GameNetwork, public CommandNetwork
        {
        public:
            // One flag answers all three questions, so connected and disconnected cannot both
            // hold, and the game network and the command network agree at each moment.
            bool IsGameClientConnected() const override { return isConnected; }
            bool IsGameClientDisconnected() const override { return !isConnected; }
            bool IsClientConnected() const override { return isConnected; }
            // The bytes are dropped and only the number of sends is kept; which command went out
            // has to be asked of the command system.
            void SendToHost(const uint8_t*, int) override { ++sentToHost; }
            bool isConnected = false;
            int sentToHost = 0;
        };

        // The interface sounds the actions play, heard on the test backend.
        class ActionSounds
        {
        public:
            ActionSounds()
            {
                // The text opens with the UTF-8 byte order mark and the TXT line. The T after \xBF
                // is no hex digit and so ends the escape. numEffects must equal the number of
                // names in the loop below: a fourth sound needs a 4 here.
                std::string effects = "\xEF\xBB\xBFTXT\r\nnumEffects 3\r\n";
                for (const char* name : {"BUTTONPRESS", "UI_COMMON_SETRALLY", "EFFECT_COINDROP"})
                {
                    // Each effect may play 16 times at once and has no respawn time. A count of 1
                    // after two presses therefore comes from the action and not from a limit in
                    // this file.
                    effects += std::string("effect\r\n\tname \"") + name + "\"\r\n\tfileName \"" + name +
                               ".wav\"\r\n\ttype \"UI\"\r\n\tis3D FALSE\r\n\tpriority 128\r\n"
                               "\tthreshold 0.000000\r\n\tminAttenuationDist 0.000000\r\n"
                               "\tmaxNumPlayingSimultaneously 16\r\n\tisLooping FALSE\r\n\tisResident FALSE\r\n"
                               "\tminRespawnTime 0.000000\r\n\tfadeInTime 0.000000\r\n\tfadeOutTime 0.000000\r\n"
                               "\talternateGroup \"\"\r\n";
                    sounds.data.AddAudioFile(std::string(name) + ".wav");
                }
                // Music and dialogue come from fixture files, since the tests count interface
                // effects only. All three sound data files are in place before Start.
                sounds.data.AddFixture("SoundMusic.sounddata");
                sounds.data.AddFixture("SoundDialogue.sounddata");
                sounds.data.AddGameInfo("SoundEffects.sounddata", effects);
                EXPECT_TRUE(sounds.Start());
                Kvar::Test::AudibleSoundWorld::UpdateUntilAudible();
            }
            static int Playing(const char16_t* name) { return Kvar::Test::AudibleSoundWorld::Playing(name); }

        private:
            Kvar::Test::AudibleSoundWorld sounds;
        };

        // Player 0 is this machine's; every face records, and the selection
        // tells the user actions of each change.
        class UserActionSystemTest : public ::testing::Test
        {
        protected:
            // The body runs after all members are built, so the mission game and the faces exist
            // when the globals are pointed at them. What is set here on g_Game, g_UserActionSystem
            // and g_Selection outlives a test, and the destructor has to take it back piece by
            // piece.
            UserActionSystemTest()
            {
                World().localPlayerIndex = 0;
                InstallGameCommands();
                g_Game.commandSystem.StartUp();
                g_Game.commandSystem.SetGalaxy(&World());
                g_Game.commandSystem.SetNetwork(&connection);
                // The two pointers replaced below are remembered first; the destructor puts them
                // back rather than setting them to null.
                m_pPreviousFrontEnd = g_Game.frontEnd;
                m_pPreviousNetwork = g_Game.networkSystem;
                g_Game.frontEnd = &frontEnd;
                g_Game.networkSystem = &connection;
                g_UserActionSystem.SetHUD(&hud);
                g_UserActionSystem.SetInputUpdateState(&input);
                g_UserActionSystem.SetCameras(&cameras);
                g_UserActionSystem.SetHotKeyGroups(&hotKeys);
                g_UserActionSystem.SetDebugMenuState(&debugMenus);
                // Through this listener the dispatcher learns of selection changes. Without it,
                // modes and grid pages would stay on after their entity had left the selection.
                g_Selection.SetListeners(&UserActionNotices::GetSelectionListener(), nullptr);
                g_UserActionSystem.SetCursorActionMode(CursorActionMode::None);
                g_UserActionSystem.SetActionGridState(ActionGridState::Main);
                // The HUD is already installed when the page is set to Main above, so a refresh
                // from that would be counted. Each test starts from 0.
                hud.gridRefreshes = 0;
                planet = &m.Planet(0);
                // Player 0 sees what stands at its planet.
                World().GetPlayer(0)->GetIPlayerPtr()->AddDetectedOrbitBody(*planet);
                m.capture.TakeAll();
            }

            // Runs before the members are destroyed, so the globals let go of the faces, the
            // connection and the world while these still exist.
            ~UserActionSystemTest() override
            {
                g_Selection.SelectOnly(nullptr);
                // Emptying the selection does not make it forget the entity that was sub-selected
                // last. It is released by hand, so that no pointer into this test's world reaches
                // the next one.
                g_Selection.OnEntityReleased(g_Selection.GetLastSubSelectedEntity());
                g_Selection.SetListeners(nullptr, nullptr);
                g_UserActionSystem.SetCursorActionMode(CursorActionMode::None);
                g_UserActionSystem.SetHUD(nullptr);
                g_UserActionSystem.SetInputUpdateState(nullptr);
                g_UserActionSystem.SetCameras(nullptr);
                g_UserActionSystem.SetHotKeyGroups(nullptr);
                g_UserActionSystem.SetDebugMenuState(nullptr);
                // The page returns to Main after the HUD has been taken out, so this change does
                // not touch the recording HUD.
                g_UserActionSystem.SetActionGridState(ActionGridState::Main);
                g_Game.frontEnd = m_pPreviousFrontEnd;
                g_Game.networkSystem = m_pPreviousNetwork;
                g_Game.commandSystem.Reset();
                g_Game.commandSystem.SetNetwork(nullptr);
                g_Game.commandSystem.ShutDown();
                m.capture.TakeAll();
            }

            Kvar::Test::TestWorld& World() { return m.World(); }

            // Every ship is put at player 0's planet, whoever owns it. The planet was reported as
            // detected in the constructor, so an enemy ship made here can serve as a target.
            // Taking the reports afterwards drops all collected so far, not just those of the new
            // ship: make the ships before the step whose reports matter.
            Entity& Ship(const char16_t* definition = u"FrigateArmed", int player = 0)
            {
                Entity& ship = m.Ship(definition, player, planet);
                // Names of new ships come from a string table no test loads.
                m.capture.TakeAll();
                return ship;
            }

            void Select(std::initializer_list<Entity*> entities)
            {
                // Selecting goes through an empty selection and then adds one entity after the
                // other, and the listener is told along the way. A mode or page that needs its
                // entity can thus already end at the first step. The first entity added becomes
                // the sub-selected one.
                g_Selection.SelectOnly(nullptr);
                for (Entity* entity : entities)
                {
                    g_Selection.AddEntity(entity);
                }
            }

            static bool Execute(UserInputID::Enum id, bool checkOpenWindows = true)
            {
                // The result tells whether the action was accepted, not whether a command was
                // sent: a market press with an amount of 0 returns true and sends nothing.
                // checkOpenWindows is true as for a key press and false for a press that comes
                // from the grid button itself.
                return g_UserActionSystem.ExecuteUserAction(id, checkOpenWindows);
            }

            // The commands the local loop queued for the simulation, in order.
            static const CommandVector& Sent() { return g_Game.commandSystem.GetPendingCommands(); }
            template <class T>
            static const T& SentAs(int index)
            {
                // The cast is unchecked, and as the method returns a value it can only use EXPECT,
                // which does not stop it. Callers therefore assert the number of commands first
                // and must know the class at that index.
                EXPECT_GT(Sent().Size(), index);
                return static_cast<const T&>(*Sent()[index]);
            }
            static std::vector<int> IDs(const EntityIDList& list)
            {
                // Copied into a vector so that a list can be compared with braces, order included.
                // Where the expected list has two or more elements, the tests put it in
                // parentheses, because the macro would otherwise split it at the comma.
                return std::vector<int>(list.begin(), list.end());
            }
            static int IDOf(const Entity* entity) { return entity->GetEntityID(); }

            // Armed frigates ("FrigateArmed": a gun on a hull with a weapon
            // point) besides the mission game's unarmed ones and "CapitalA".
            static void AddRecords(Kvar::Test::RecordDefinitions& records)
            {
                // Static, since it is passed to the MissionGame constructor at a time when the
                // later members of the fixture are not built yet.
                Kvar::Test::MissionGame::AddCapitalShipRecords(records);
                records.Register<Weapon, WeaponDef>(EntityType::Weapon);
                records.Add<WeaponDef>(EntityType::Weapon, u"Weapon");
                FrigateDef& armed = records.Add<FrigateDef>(EntityType::Frigate, u"FrigateArmed");
                armed.frigateDef.MaxHullPoints.SetAllLevels(100.0f);
                armed.frigateDef.roles.Add(FrigateRoleType::Light);
                armed.shipPhysicsDef.maxAccelerationLinear = 10.0f;
                armed.maxAntiMatter = 0.0f;
                armed.weaponOwnerDef.m_weaponDefs.Add(Kvar::Test::Gun(40.0f, 5000.0f));
                armed.weaponOwnerDef.m_TargetCountPerBank[WeaponBank::FRONT] = 1;
                // Bombing lets this frigate attack a planet. In the planet attack test it is named
                // as an attacker, while the colony ship is only sent there.
                armed.bombPlanetDef.canBomb = true;
                armed.bombPlanetDef.baseRange = 100000.0f;
                MeshNameInfo<10>& mesh = armed.changeMeshDef.meshNameInfos.AddEmpty();
                // Has to match the name under which ArmedHull puts its mesh into the folder. That
                // mesh has the point "Weapon-0" for the gun; with another name the gun would have
                // no hull to sit on.
                mesh.meshName = u"HullArmed";
                mesh.criteriaType = MeshLevelSourceType::None;
            }

                // The sounds and the hull's mesh folder are declared before the mission game on
                // purpose: they are ready when the game is built and are destroyed only after it.
                ActionSounds sounds;
            struct ArmedHull
            {
                // The wrapper exists so that the mesh is added during member construction. In the
                // fixture's constructor body it would come after the mission game was built.
                ArmedHull() { folder.Add("HullArmed", {u"Weapon-0"}, 40.0f); }
                Kvar::Test::PointMeshFolder folder;
            } hull;
            Kvar::Test::MissionGame m{Kvar::Test::MissionGame::AttackClass::Real, AddRecords};
            RecordingHUD hud;
            TestInputUpdate input;
            RecordingCameras cameras;
            RecordingHotKeys hotKeys;
            TestDebugMenus debugMenus;
            TestFrontEnd frontEnd;
            TestConnection connection;
            Entity* planet = nullptr;

        private:
            GameFrontEnd* m_pPreviousFrontEnd = nullptr;
            GameNetwork* m_pPreviousNetwork = nullptr;
        };
    }

    // ---- The gate -------------------------------------------------------------

    TEST_F(UserActionSystemTest, GateRefusesByOpenWindowsMenusFrontEndAndRange)
    {
        struct Row
        {
            const char* what;
            bool modal;
            bool debugMenu;
            bool profiler;
            bool frontEndScreen;
            UserInputID::Enum id;
            bool checkOpenWindows;
            bool passes;
        };
        // A modal window or a debug menu lets some ids through and can be passed with
        // checkOpenWindows false. The front end refuses even with false, as its row shows. The
        // last two ids lie just outside the user actions and are refused with nothing open.
        const Row rows[] = {
            {"nothing open", false, false, false, false, ID::ActionOpenMarketScreen, true, true},
            {"modal: market refused", true, false, false, false, ID::ActionOpenMarketScreen, true, false},
            {"modal: escape passes", true, false, false, false, ID::ActionDoEscapeAction, true, true},
            {"modal: game menu passes", true, false, false, false, ID::ActionOpenGameMenuScreen, true, true},
            {"modal: a grid button's own press passes", true, false, false, false, ID::ActionOpenMarketScreen, false,
             true},
            {"debug menu: market refused", false, true, false, false, ID::ActionOpenMarketScreen, true, false},
            {"debug menu: game menu passes", false, true, false, false, ID::ActionOpenGameMenuScreen, true, true},
            {"profiler: market refused", false, false, true, false, ID::ActionOpenMarketScreen, true, false},
            {"profiler: game menu passes", false, false, true, false, ID::ActionOpenGameMenuScreen, true, true},
            {"front end: escape refused", false, false, false, true, ID::ActionDoEscapeAction, false, false},
            {"below the range", false, false, false, false, ID::EnableZOffset, true, false},
            {"above the range", false, false, false, false, ID::DEBUGMENU_TOGGLEOPENCLOSE, true, false},
        };
        for (const Row& row : rows)
        {
            // Each row sets all four states, so nothing carries over from the row before.
            hud.isModalOpen = row.modal;
            debugMenus.isGameMenuOpen = row.debugMenu;
            debugMenus.isProfilerVisible = row.profiler;
            frontEnd.isScreenShown = row.frontEndScreen;
            hud.calls.clear();
            EXPECT_EQ(row.passes, Execute(row.id, row.checkOpenWindows)) << row.what;
            // A passed action must leave a HUD call and a refused one none. This holds because
            // each id that passes in the table ends at the HUD; a row with, say, a camera action
            // would need another check.
            EXPECT_EQ(row.passes, !hud.calls.empty()) << row.what;
        }
        // Refusals are silent: not even the ids outside the range report.
        m.capture.ExpectNone();
    }

    TEST_F(UserActionSystemTest, PlaybackLeavesTheScreensAndRefusesTheMarket)
    {
        World().isPlayingBackRecording = true;
        // Buying would change the recorded game and is refused, while opening the market screen
        // only reaches the HUD and still works during playback.
        EXPECT_FALSE(Execute(ID::ActionBuyMetal));
        EXPECT_TRUE(Execute(ID::ActionOpenMarketScreen));
        EXPECT_EQ(Calls{"NPCScreen 1"}, hud.calls);
        EXPECT_TRUE(Sent().IsEmpty());
    }

    TEST_F(UserActionSystemTest, GameSpeedIsRefusedSilentlyInAConnectedGame)
    {
        connection.isConnected = true;
        EXPECT_FALSE(Execute(ID::ActionIncreaseGameSpeed));
        EXPECT_EQ(0, ActionSounds::Playing(u"BUTTONPRESS"));
        // The dispatcher is global and the fixture does not reset its last action, so it may still
        // hold one from an earlier test. The check therefore only asks that the refused action was
        // not recorded.
        EXPECT_EQ(ID::Invalid == g_UserActionSystem.GetLastExecutedUserAction() ||
                      g_UserActionSystem.GetLastExecutedUserAction() != ID::ActionIncreaseGameSpeed,
                  true);

        connection.isConnected = false;
        const int speed = g_Game.m_SimulationStepsPerFrame;
        EXPECT_TRUE(Execute(ID::ActionIncreaseGameSpeed));
        EXPECT_EQ(1, ActionSounds::Playing(u"BUTTONPRESS"));
        EXPECT_GT(g_Game.m_SimulationStepsPerFrame, speed);
        // The speed belongs to the global game and the fixture does not restore it, so the test
        // takes its one step back itself.
        g_Game.ChangeGameSpeed(false);
    }

    // ---- Pages, modes and the selection ---------------------------------------

    TEST_F(UserActionSystemTest, APlanetPageChangesOncePerInputUpdate)
    {
        Select({planet});
        // Selecting the planet may already have refreshed the grid; from here on only the page
        // changes count.
        hud.gridRefreshes = 0;
        input.counter = 40;
        // The key and the grid button in one input update.
        hud.cellColumn = 2;
        // The button's name gives its place: LeftClickActionGridButton20 is column 2, row 0. The
        // cell holds the same action as the key, so both presses below ask for the same page.
        hud.cellRow = 0;
        hud.cellAction = ID::ActionPlanetOpenUpgradeManagement;
        EXPECT_TRUE(Execute(ID::ActionPlanetOpenUpgradeManagement));
        EXPECT_TRUE(Execute(ID::LeftClickActionGridButton20));
        EXPECT_EQ(ActionGridState::PlanetUpgradeManagement, g_UserActionSystem.GetActionGridState());
        // Both presses were accepted, but only the first changed the page: one refresh.
        EXPECT_EQ(1, hud.gridRefreshes);

        // The close in the same update is latched too; the next update closes.
        EXPECT_TRUE(Execute(ID::ActionPlanetCloseUpgradeManagement));
        EXPECT_EQ(ActionGridState::PlanetUpgradeManagement, g_UserActionSystem.GetActionGridState());
        // The close at update 40 returned true and changed nothing, because the page had already
        // been opened in that update. With the counter at 41 the same press takes effect.
        input.counter = 41;
        EXPECT_TRUE(Execute(ID::ActionPlanetCloseUpgradeManagement));
        EXPECT_EQ(ActionGridState::Main, g_UserActionSystem.GetActionGridState());
        // Closing a page that does not show is not offered.
        EXPECT_FALSE(Execute(ID::ActionPlanetCloseUpgradeManagement));
    }

    TEST_F(UserActionSystemTest, EachPageIsValidForItsSelection)
    {
        Entity& frigate = Ship();
        Entity& theirs = Ship(u"FrigateArmed", 1);
        struct Row
        {
            const char* what;
            Entity* selected;
            ActionGridState::Enum page;
            bool valid;
        };
        const Row rows[] = {
            {"main without a selection", nullptr, ActionGridState::Main, true},
            {"tactics of an own frigate", &frigate, ActionGridState::ManageTactics, true},
            {"tactics of another player's frigate", &theirs, ActionGridState::ManageTactics, false},
            {"tactics of a planet", planet, ActionGridState::ManageTactics, false},
            {"internals of a frigate", &frigate, ActionGridState::ManageInternals, false},
            {"upgrades of an own planet", planet, ActionGridState::PlanetUpgradeManagement, true},
            {"upgrades of a frigate", &frigate, ActionGridState::PlanetUpgradeManagement, false},
            {"star base upgrades of a planet", planet, ActionGridState::StarBaseUpgradeManagement, false},
        };
        for (const Row& row : rows)
        {
            // Emptied first, so the row without an entity is asked with nothing selected.
            Select({});
            if (row.selected != nullptr)
            {
                Select({row.selected});
            }
            // This only asks whether the page would be valid and opens nothing. The answer depends
            // on the kind of entity and on its owner: tactics hold for the own frigate, but
            // neither for player 1's frigate nor for the planet.
            EXPECT_EQ(row.valid, g_UserActionSystem.IsActionGridStateValid(row.page)) << row.what;
        }
        // 11 is no page. The answer is false and, unlike the refusals above, it is reported once,
        // with the text "false"; Expect takes that report.
        EXPECT_FALSE(g_UserActionSystem.IsActionGridStateValid(ActionGridState::Enum(11)));
        m.capture.Expect({u"false"});
    }

    TEST_F(UserActionSystemTest, ASelectionChangeLeavesAPageThatNoLongerHolds)
    {
        Entity& frigate = Ship();
        Select({&frigate});
        EXPECT_TRUE(Execute(ID::ACTION_CAPITALSHIP_OPENMANAGETACTICS));
        EXPECT_EQ(ActionGridState::ManageTactics, g_UserActionSystem.GetActionGridState());
        // A planet is not valid for the tactics page, as the test before this one shows, so the
        // listener falls back to Main without a close action.
        Select({planet});
        EXPECT_EQ(ActionGridState::Main, g_UserActionSystem.GetActionGridState());
    }

    TEST_F(UserActionSystemTest, SelectionChangesCancelEachModeWhenItsRowSays)
    {
        Entity& frigate = Ship();
        struct Row
        {
            const char* what;
            UserInputID::Enum start;
            // An initializer_list does not own its elements. It works as a member here because the
            // rows are brace-initialised as aggregates, which keeps the arrays behind the lists
            // alive as long as the rows. A constructor in Row would break this.
            std::initializer_list<Entity*> before;
            // Added to the selection when adds, else selected instead.
            bool adds;
            std::initializer_list<Entity*> after;
            CursorActionMode::Enum mode;
            bool cancelled;
        };
        // The first two rows start alike. Adding the planet keeps the frigate as an attacker and
        // the mode stays; selecting the planet instead leaves nobody to attack and ends it. A ping
        // needs no entity and outlasts the replacement.
        const Row rows[] = {
            {"attack keeps its attackers", ID::ACTION_CAPITALSHIP_ATTACK, {&frigate}, true, {planet},
             CursorActionMode::Attack, false},
            {"attack without attackers", ID::ACTION_CAPITALSHIP_ATTACK, {&frigate}, false, {planet},
             CursorActionMode::Attack, true},
            {"move without movers", ID::ACTION_CAPITALSHIP_MOVE, {&frigate}, false, {planet}, CursorActionMode::Move,
             true},
            {"rally point without a builder", ID::ActionSetRallyPoint, {planet}, false, {&frigate},
             CursorActionMode::SetRallyPoint, true},
            {"a ping stays", ID::ActionPing, {&frigate}, false, {planet}, CursorActionMode::Ping, false},
        };
        for (const Row& row : rows)
        {
            Select(row.before);
            // The mode is started through its action and not set directly, so the row also shows
            // that the selection before it allows the action.
            ASSERT_TRUE(Execute(row.start)) << row.what;
            ASSERT_EQ(row.mode, g_UserActionSystem.GetCursorActionMode()) << row.what;
            if (row.adds)
            {
                for (Entity* entity : row.after)
                {
                    g_Selection.AddEntity(entity);
                }
            }
            else
            {
                Select(row.after);
            }
            EXPECT_EQ(row.cancelled ? CursorActionMode::None : row.mode, g_UserActionSystem.GetCursorActionMode())
                << row.what;
            // Rows that keep their mode would hand it on to the next row, so it is cleared by
            // hand.
            g_UserActionSystem.SetCursorActionMode(CursorActionMode::None);
        }
    }

    TEST_F(UserActionSystemTest, TheAbilityAndModuleModesFollowTheirEntity)
    {
        Entity& frigate = Ship();
        Entity& other = Ship();
        Select({&frigate});
        g_UserActionSystem.SetCursorActionModeUseAbility(&frigate, 0);
        // Adding a ship leaves the sub-selected ability user as it was.
        g_Selection.AddEntity(&other);
        EXPECT_EQ(CursorActionMode::UseAbility, g_UserActionSystem.GetCursorActionMode());
        // The other ship was selected already. The mode ends because the frigate, which was to use
        // the ability, has left the selection.
        Select({&other});
        EXPECT_EQ(CursorActionMode::None, g_UserActionSystem.GetCursorActionMode());

        Select({planet});
        g_UserActionSystem.SetCursorActionModePlaceModule(planet, EntityDefName(u"ModuleFactory"));
        g_Selection.AddEntity(&frigate);
        EXPECT_EQ(CursorActionMode::PlaceModule, g_UserActionSystem.GetCursorActionMode());
        EXPECT_EQ(planet, g_UserActionSystem.GetCursorActionRecord().GetPlanet());
        Select({&frigate});
        EXPECT_EQ(CursorActionMode::None, g_UserActionSystem.GetCursorActionMode());
        // Cancelling also clears the record, so the dispatcher keeps no pointer to the planet once
        // the mode is over.
        EXPECT_EQ(nullptr, g_UserActionSystem.GetCursorActionRecord().GetPlanet());
    }

    TEST_F(UserActionSystemTest, MovePressedTwiceKeepsTheModeAndSoundsOnce)
    {
        Entity& frigate = Ship();
        Select({&frigate});
        EXPECT_TRUE(Execute(ID::ACTION_CAPITALSHIP_MOVE));
        // The second press is accepted like the first, so only the unchanged mode and the sound
        // count of 1 show that it did nothing more.
        EXPECT_TRUE(Execute(ID::ACTION_CAPITALSHIP_MOVE));
        EXPECT_EQ(CursorActionMode::Move, g_UserActionSystem.GetCursorActionMode());
        EXPECT_EQ(1, ActionSounds::Playing(u"BUTTONPRESS"));
    }

    TEST_F(UserActionSystemTest, AnEmptyGridCellStillCountsAsExecuted)
    {
        // No cell is set up, so the HUD answers -1. The press still returns true, sounds and is
        // recorded.
        EXPECT_TRUE(Execute(ID::RightClickActionGridButton31));
        EXPECT_EQ(ID::RightClickActionGridButton31, g_UserActionSystem.GetLastExecutedUserAction());
        EXPECT_EQ(1, ActionSounds::Playing(u"BUTTONPRESS"));

        // A cell's right-click action runs through the gate like a key.
        hud.cellColumn = 3;
        hud.cellRow = 1;
        hud.cellRightClick = true;
        // Button 31 is column 3, row 1, and the cell answers to the right click only.
        hud.cellAction = ID::ActionSelectHotKeyGroup4;
        EXPECT_TRUE(Execute(ID::RightClickActionGridButton31));
        EXPECT_EQ(Calls{"Select 4"}, hotKeys.calls);
        // Although the cell's own action ran, the dispatcher keeps the id of the grid button as
        // the last executed one.
        EXPECT_EQ(ID::RightClickActionGridButton31, g_UserActionSystem.GetLastExecutedUserAction());
    }

    // ---- Orders -----------------------------------------------------------------

    TEST_F(UserActionSystemTest, AnAttackQueuesWhileTheModifierKeyIsHeld)
    {
        Entity& a = Ship();
        Entity& b = Ship();
        Entity& enemy = Ship(u"FrigateArmed", 1);
        // The colony ship has no weapon; it is selected with the two armed frigates but must be
        // missing from the attackers.
        Entity& colony = Ship(u"FrigateColony");
        Select({&a, &b, &colony});
        for (const bool held : {false, true})
        {
            input.isModifierHeld = held;
            g_UserActionSystem.AttackTarget(&enemy, nullptr);
        }
        ASSERT_EQ(2, Sent().Size());
        for (int i = 0; i < 2; ++i)
        {
            const auto& attack = SentAs<SetCapitalShipsAttackTargetCommand>(i);
            // Checks the id as well, since SentAs casts whatever stands at that index.
            EXPECT_EQ(CommandID::SetCapitalShipsAttackTarget, attack.GetCommandID());
            EXPECT_EQ((std::vector<int>{IDOf(&a), IDOf(&b)}), IDs(attack.attackerIDs));
            EXPECT_EQ(std::vector<int>{IDOf(&enemy)}, IDs(attack.targetIDs));
            // The first attack went out without the modifier key and replaces earlier orders. The
            // second was given with the key held, so stopAllOrders is false and it queues behind
            // them.
            EXPECT_EQ(i == 0, attack.stopAllOrders);
            EXPECT_EQ(0, attack.GetSenderPlayerIndex());
        }
        // The test flag only answers.
        bool valid = false;
        // With the flag passed, the answer is written into it and nothing is sent: the queue stays
        // at 2.
        g_UserActionSystem.AttackTarget(&enemy, &valid);
        EXPECT_TRUE(valid);
        EXPECT_EQ(2, Sent().Size());
    }

    TEST_F(UserActionSystemTest, AnAttackOnAPlanetSendsTheOthersThere)
    {
        Entity& enemyPlanet = m.Planet(1, 50000.0f);
        World().GetPlayer(0)->GetIPlayerPtr()->AddDetectedOrbitBody(enemyPlanet);
        // Made through the mission game directly, because Ship() would put it at player 0's own
        // planet. That is also why the reports are taken by hand afterwards.
        Entity& bomber = m.Ship(u"FrigateArmed", 0, &enemyPlanet);
        Entity& colony = Ship(u"FrigateColony");
        m.capture.TakeAll();
        Select({&bomber, &colony});
        g_UserActionSystem.AttackTarget(&enemyPlanet, nullptr);
        ASSERT_EQ(2, Sent().Size()) << World().GameEvents().lines.size();
        const auto& attack = SentAs<SetCapitalShipsAttackTargetCommand>(0);
        EXPECT_EQ(std::vector<int>{IDOf(&bomber)}, IDs(attack.attackerIDs));
        EXPECT_EQ(std::vector<int>{IDOf(&enemyPlanet)}, IDs(attack.targetIDs));
        // One order becomes two commands, the attack first. The move carries no offset and -1 for
        // the sub-selected ship, whereas MoveToLocation in the test of the local player's orders
        // sends both.
        const auto& move = SentAs<SetCapitalShipsMoveToTargetCommand>(1);
        EXPECT_EQ(std::vector<int>{IDOf(&colony)}, IDs(move.moverIDs));
        EXPECT_EQ(IDOf(&enemyPlanet), move.targetID);
        EXPECT_EQ(-1, move.subSelectedID);
        EXPECT_FALSE(move.useTargetOffset);
    }

    TEST_F(UserActionSystemTest, AnUnreachablePlanetRefusesTheMoveWithItsReasons)
    {
        // No lane leads to the other planet: the first mover's reason shows
        // once, and the others' checks post nothing.
        Entity& other = m.Planet(0, 50000.0f);
        Select({&Ship(), &Ship()});
        // Starts as true, so that the false below must have been written by the call.
        bool valid = true;
        g_UserActionSystem.MoveToTarget(&valid, &other);
        EXPECT_FALSE(valid);
        // The check with a flag posts no event. Only the real order below tells the player, and
        // with two ships refused it still posts a single NoValidPath.
        EXPECT_TRUE(World().GameEvents().events.empty());
        g_UserActionSystem.MoveToTarget(nullptr, &other);
        EXPECT_TRUE(Sent().IsEmpty());
        ASSERT_EQ(1u, World().GameEvents().events.size());
        EXPECT_EQ(GameEventType::NoValidPath, World().GameEvents().events[0].type);
        m.capture.TakeAll();
    }

    TEST_F(UserActionSystemTest, OrdersNameOnlyTheLocalPlayersEntities)
    {
        Entity& own = Ship();
        Entity& theirs = Ship(u"FrigateArmed", 1);
        Select({&own, &theirs});
        EXPECT_TRUE(Execute(ID::ACTION_CAPITALSHIP_STOP));
        // A location travels as a target and an offset: the planet is the target, and (1, 2, 3)
        // goes out as targetOffset with useTargetOffset set.
        g_UserActionSystem.MoveToLocation(planet, Vector3(1.0f, 2.0f, 3.0f));
        ASSERT_EQ(2, Sent().Size());
        EXPECT_EQ(std::vector<int>{IDOf(&own)}, IDs(SentAs<SetCapitalShipsStopCommand>(0).entityIDs));
        const auto& move = SentAs<SetCapitalShipsMoveToTargetCommand>(1);
        EXPECT_EQ(std::vector<int>{IDOf(&own)}, IDs(move.moverIDs));
        EXPECT_EQ(IDOf(planet), move.targetID);
        EXPECT_TRUE(move.useTargetOffset);
        EXPECT_EQ(Vector3(1.0f, 2.0f, 3.0f), move.targetOffset);
        EXPECT_EQ(IDOf(&own), move.subSelectedID);
        // The modifier key is not held, so the move replaces earlier orders.
        EXPECT_TRUE(move.stopAllOrders);
    }

    TEST_F(UserActionSystemTest, ClearingTheRallyPointSendsNoTarget)
    {
        Select({planet});
        ASSERT_TRUE(g_UserActionSystem.IsUserActionAvailable(ID::ActionClearRallyPoint, true));
        EXPECT_TRUE(Execute(ID::ActionClearRallyPoint));
        ASSERT_EQ(1, Sent().Size());
        const auto& rally = SentAs<MoveToRallyPointCommand>(0);
        EXPECT_EQ(IDOf(planet), rally.shipBuilderID);
        EXPECT_EQ(0, rally.rallySettingPlayerIndex);
        // -1 stands for no target, and that is how a rally point is cleared: the same command as
        // for setting one, with nothing to go to.
        EXPECT_EQ(-1, rally.targetID);
        EXPECT_FALSE(rally.useTargetOffset);
        EXPECT_EQ(1, ActionSounds::Playing(u"UI_COMMON_SETRALLY"));

        // Not while a ship that moves is selected with the planet.
        Entity& frigate = Ship();
        Select({planet, &frigate});
        // Asked without the page check, so the refusal comes from the selection and not from the
        // grid page.
        EXPECT_FALSE(g_UserActionSystem.IsUserActionAvailable(ID::ActionClearRallyPoint, false));
    }

    // ---- Tactics ------------------------------------------------------------------

    TEST_F(UserActionSystemTest, TacticsCommandsAndTheirDisplayedStates)
    {
        Entity& a = Ship();
        Entity& b = Ship();
        Entity& cargo = Ship(u"FrigateCargo");
        EXPECT_EQ(UserActionSystem::RANGE_EMPTY, g_UserActionSystem.GetAutoAttackRangeState());

        Select({&a, &b, &cargo});
        // The ranges are set on the ships directly, with no command. Ranges 0 and 1 differ, which
        // gives RANGE_MIXED.
        a.GetIAttackerPtr()->AdoptAutoAttackRange(AutoAttackRange::Enum(0));
        b.GetIAttackerPtr()->AdoptAutoAttackRange(AutoAttackRange::Enum(1));
        EXPECT_EQ(UserActionSystem::RANGE_MIXED, g_UserActionSystem.GetAutoAttackRangeState());
        Select({&b});
        b.GetIAttackerPtr()->AdoptAutoAttackRange(AutoAttackRange::Enum(2));
        // The displayed state is not the range itself: a ship at range 2 shows as 3.
        EXPECT_EQ(3, g_UserActionSystem.GetAutoAttackRangeState());

        Select({&a, &b, &cargo});
        // The page is set directly here. The fleet action does not depend on it, as the next test
        // runs it from Main.
        g_UserActionSystem.SetActionGridState(ActionGridState::ManageTactics);
        EXPECT_TRUE(Execute(ID::ACTION_CAPITALSHIP_CHANGEAUTOATTACKRANGE));
        EXPECT_TRUE(Execute(ID::ActionCreateFleet));
        ASSERT_EQ(2, Sent().Size());
        // The cargo ship takes no tactics.
        EXPECT_EQ((std::vector<int>{IDOf(&a), IDOf(&b)}), IDs(SentAs<ChangeAutoAttackRangeCommand>(0).entityIDs));
        const auto& fleet = SentAs<CreateFleetCommand>(1);
        // The sub-selected ship leads, and it is listed among the fleet's ships as well.
        EXPECT_EQ(IDOf(g_Selection.GetSubSelectedEntity()), fleet.leaderID);
        EXPECT_EQ((std::vector<int>{IDOf(&a), IDOf(&b)}), IDs(fleet.shipIDs));
    }

    // The tutorial hears that an action was executed and which, and nothing
    // of a refused one.
    TEST_F(UserActionSystemTest, AnExecutedActionIsToldToTheTutorialWithItsInput)
    {
        Entity& a = Ship();
        Select({&a});
        const GalaxyTutorialEvents& events = World().GetTutorial().GetEvents();
        // 5 is a raw input id below the user actions. The gate refuses it before the tutorial is
        // told, so the event must still be missing afterwards.
        EXPECT_FALSE(Execute(UserInputID::Enum(5))) << "outside the user actions";
        EXPECT_FALSE(events.HasHappened(GalaxyTutorialEventType::UserActionExecuted));

        EXPECT_TRUE(Execute(ID::ActionCreateFleet));
        EXPECT_TRUE(events.HasHappened(GalaxyTutorialEventType::UserActionExecuted));
        EXPECT_EQ(int(ID::ActionCreateFleet), events.m_UserInputID);
        EXPECT_EQ(ID::ActionCreateFleet, g_UserActionSystem.GetLastExecutedUserAction());
    }

    // The short-cut turns group hyperspace off only when every mover has it on.
    TEST_F(UserActionSystemTest, GroupHyperspaceIsSwitchedOnUnlessEveryMoverHasItOn)
    {
        Entity& a = Ship();
        Entity& b = Ship();
        Entity& c = Ship();
        a.GetIFormationMemberPtr()->SetMoveWithFormation(true);
        b.GetIFormationMemberPtr()->SetMoveWithFormation(true);
        c.GetIFormationMemberPtr()->SetMoveWithFormation(false);
        Select({&a, &b, &c});
        // Two of three movers have it on, which gives state 1; with all three on, the state below
        // is 2. The short-cut turns 1 into a command to switch on and 2 into one to switch off.
        EXPECT_EQ(1, g_UserActionSystem.GetGroupHyperspaceState());
        EXPECT_TRUE(Execute(ID::ActionToggleGroupHyperspaceShortCut));

        // The command sent above is only pending and has changed no ship, so the last ship's flag
        // is set by hand to reach the next state.
        c.GetIFormationMemberPtr()->SetMoveWithFormation(true);
        EXPECT_EQ(2, g_UserActionSystem.GetGroupHyperspaceState());
        EXPECT_TRUE(Execute(ID::ActionToggleGroupHyperspaceShortCut));

        ASSERT_EQ(2, Sent().Size());
        EXPECT_TRUE(SentAs<SetGroupHyperspaceStateCommand>(0).isEnabled);
        EXPECT_FALSE(SentAs<SetGroupHyperspaceStateCommand>(1).isEnabled);
        EXPECT_EQ((std::vector<int>{IDOf(&a), IDOf(&b), IDOf(&c)}),
                  IDs(SentAs<SetGroupHyperspaceStateCommand>(1).entityIDs));
    }

    // ---- Economy and interface --------------------------------------------------------

    TEST_F(UserActionSystemTest, PauseNestsAloneAndAsksTheHostWhenConnected)
    {
        // Alone, the toggle works on a count: it takes one off while the game is paused and adds
        // one when it is not. From 2 the three presses give 1, 0 and 1, so the game is still
        // paused after the first.
        g_Game.m_PauseCount = 2;
        EXPECT_TRUE(Execute(ID::ActionTogglePaused));
        EXPECT_EQ(1, g_Game.m_PauseCount);
        EXPECT_TRUE(g_Game.IsPaused());
        EXPECT_TRUE(Execute(ID::ActionTogglePaused));
        EXPECT_EQ(0, g_Game.m_PauseCount);
        EXPECT_TRUE(Execute(ID::ActionTogglePaused));
        EXPECT_EQ(1, g_Game.m_PauseCount);
        // The count is global and not restored by the fixture, and the connected case has to start
        // from an unpaused game.
        g_Game.m_PauseCount = 0;

        connection.isConnected = true;
        EXPECT_TRUE(Execute(ID::ActionTogglePaused));
        // When connected, the press leaves the local count alone and sends one TogglePaused to the
        // host instead.
        EXPECT_EQ(0, g_Game.m_PauseCount);
        EXPECT_EQ(1, connection.sentToHost);
        EXPECT_EQ(1, g_Game.commandSystem.GetSentCount(CommandID::TogglePaused));
    }

    TEST_F(UserActionSystemTest, MarketPressesSendTheirActionResourceAndAmount)
    {
        // Each amount is different, so a press that read the wrong one would show in the value.
        // The large amount applies while the modifier key is held: the crystal price goes down by
        // 100 with it, the metal price up by 10 without it.
        hud.amounts[size_t(UserActionHUD::Amount::BucketPrice)].m_SmallAmount = 10.0f;
        hud.amounts[size_t(UserActionHUD::Amount::BucketPrice)].m_LargeAmount = 100.0f;
        hud.amounts[size_t(UserActionHUD::Amount::Sell)].m_SmallAmount = 7.0f;
        hud.amounts[size_t(UserActionHUD::Amount::Buy)].m_SmallAmount = 3.0f;
        input.isModifierHeld = true;
        EXPECT_TRUE(Execute(ID::ActionDecreaseMarketBucketPriceCrystal));
        input.isModifierHeld = false;
        EXPECT_TRUE(Execute(ID::ActionIncreaseMarketBucketPriceMetal));
        EXPECT_TRUE(Execute(ID::ActionBuyMetal));
        // Neither the price changes nor the purchase drop a coin; the sale below is the first to
        // do so.
        EXPECT_EQ(0, ActionSounds::Playing(u"EFFECT_COINDROP"));
        EXPECT_TRUE(Execute(ID::ActionSellCrystal));
        EXPECT_EQ(1, ActionSounds::Playing(u"EFFECT_COINDROP"));

        struct Expected
        {
            int action;
            int resource;
            float value;
        };
        // Lowering a price is no action of its own but AdjustBucketRate with a negative value.
        const Expected expected[] = {
            {ChangeMarketCommand::AdjustBucketRate, Resource::Crystal, -100.0f},
            {ChangeMarketCommand::AdjustBucketRate, Resource::Metal, 10.0f},
            {ChangeMarketCommand::Buy, Resource::Metal, 3.0f},
            {ChangeMarketCommand::Sell, Resource::Crystal, 7.0f},
        };
        ASSERT_EQ(4, Sent().Size());
        for (int i = 0; i < 4; ++i)
        {
            const auto& market = SentAs<ChangeMarketCommand>(i);
            EXPECT_EQ(expected[i].action, market.action) << i;
            EXPECT_EQ(expected[i].resource, market.resource) << i;
            // Compared exactly: these are small whole numbers, which a float holds without
            // rounding.
            EXPECT_EQ(expected[i].value, market.value) << i;
            EXPECT_EQ(0, market.playerIndex) << i;
        }

        // A definition's amount of 0 or less would still be booked: nothing goes out, no coin drops.
        for (const float none : {0.0f, -5.0f})
        {
            for (UserActionHUD::Amount amount : {UserActionHUD::Amount::Buy, UserActionHUD::Amount::Sell,
                                                 UserActionHUD::Amount::BucketQuantity, UserActionHUD::Amount::BucketPrice})
            {
                hud.amounts[size_t(amount)].m_SmallAmount = none;
            }
            for (ID::Enum id : {ID::ActionBuyMetal, ID::ActionSellCrystal, ID::ActionDecreaseMarketBucketAmountMetal,
                          ID::ActionIncreaseMarketBucketPriceCrystal})
            {
                // Accepted all the same. That differs from the lost player below, whose press is
                // refused with false.
                EXPECT_TRUE(Execute(id));
            }
        }
        // Eight presses, four ids at two amounts, have added nothing to the four commands from
        // before.
        EXPECT_EQ(4, Sent().Size());
        EXPECT_EQ(1, ActionSounds::Playing(u"EFFECT_COINDROP"));

        // A player who lost trades no more.
        World().GetPlayer(0)->GetIPlayerPtr()->SetLost(0);
        EXPECT_FALSE(Execute(ID::ActionBuyMetal));
    }

    TEST_F(UserActionSystemTest, NoBountyTargetWithoutARaidCycle)
    {
        EXPECT_EQ(-1, g_UserActionSystem.GetBountyTargetPlayer());
        // Without a raid system there is no target, given as -1. The press still counts as
        // executed but sends no command.
        EXPECT_TRUE(Execute(ID::ActionIncreaseBountyOnHighestEnemy));
        EXPECT_TRUE(Sent().IsEmpty());
    }

    TEST_F(UserActionSystemTest, TheBountyGoesOnTheHighestBountyElseTheLowestEligiblePlayer)
    {
        struct Raids final : PirateRaidSystem
        {
            // Only the state is scripted: a raid cycle that waits for its warning is enough for
            // bounties to be open.
            int GetState() const override { return PirateRaidSystem::STATE_WAITING_FOR_WARNING; }
        } raids;
        World().pirateRaids = &raids;
        // The local player needs credits to place a bounty; 1000 covers the small amounts of 50
        // used here.
        World().GetPlayer(0)->GetIPlayerPtr()->AddResourceAmount(Resource::Credits, 1000.0f,
                                                                 ResourceChangeContext::Invalid);
        hud.amounts[size_t(UserActionHUD::Amount::ChangeBounty)].m_SmallAmount = 50.0f;
        // Nobody carries a bounty: the first eligible player.
        EXPECT_EQ(1, g_UserActionSystem.GetBountyTargetPlayer());
        // Called directly, so the first command names player 2 although player 1 would be the
        // target at this point.
        g_UserActionSystem.IncreaseBountyOnPlayer(2);
        // The pending bounty counts on this machine at once.
        EXPECT_EQ(2, g_UserActionSystem.GetBountyTargetPlayer());
        EXPECT_TRUE(Execute(ID::ActionIncreaseBountyOnHighestEnemy));
        ASSERT_EQ(2, Sent().Size());
        // Index 1 is the command of the key press. It went to player 2, whose bounty from the
        // first command is still pending, and not to player 1.
        const auto& bounty = SentAs<ChangePlayerBountyCommand>(1);
        EXPECT_EQ(0, bounty.playerChangingBounty);
        EXPECT_EQ(2, bounty.bountyPlayerIndex);
        EXPECT_EQ(50.0f, bounty.delta);
        // The raid system is a local of this test and the world outlives it, so the pointer is
        // taken out before the test ends.
        World().pirateRaids = nullptr;
    }

    TEST_F(UserActionSystemTest, PinningAllThenUnpinningEmptiesTheSelection)
    {
        Entity& a = Ship();
        Entity& b = Ship();
        Select({&a, &b, planet});
        // One of three is pinned. A mixed selection is pinned as a whole and stays selected; only
        // when all are pinned does the next press unpin them and empty the selection.
        hud.pinned = {&b};
        EXPECT_TRUE(Execute(ID::ActionToggleIsPinned));
        EXPECT_EQ(3u, hud.pinned.size());
        EXPECT_EQ(3, g_Selection.GetSelectedEntities().Size());
        EXPECT_TRUE(Execute(ID::ActionToggleIsPinned));
        EXPECT_TRUE(hud.pinned.empty());
        EXPECT_TRUE(g_Selection.GetSelectedEntities().IsEmpty());
        // Nothing selected: nothing to pin.
        EXPECT_FALSE(Execute(ID::ActionToggleIsPinned));
    }

    TEST_F(UserActionSystemTest, SelectOwnedReplacesTheSelection)
    {
        Entity& a = Ship();
        Entity& b = Ship();
        Select({planet});
        // The HUD hands the ships over in this order, and the first of them becomes the
        // sub-selected one.
        hud.ofKind = {&b, &a};
        EXPECT_TRUE(Execute(ID::SelectOwnedCapitalShips));
        EXPECT_EQ(Calls{"EntitiesOfKind 2"}, hud.calls);
        EXPECT_EQ(2, g_Selection.GetSelectedEntities().Size());
        EXPECT_FALSE(g_Selection.IsSelected(planet));
        EXPECT_EQ(&b, g_Selection.GetSubSelectedEntity());

        // An empty answer replaces the selection too, so nothing stays selected.
        hud.ofKind.clear();
        EXPECT_TRUE(Execute(ID::SelectOwnedStarbases));
        EXPECT_TRUE(g_Selection.GetSelectedEntities().IsEmpty());
        EXPECT_EQ(nullptr, g_Selection.GetSubSelectedEntity());
    }

    TEST_F(UserActionSystemTest, ScreensCamerasAndHotKeysReachTheirFaces)
    {
        Entity& frigate = Ship();
        Select({&frigate});
        for (const auto id : {ID::ActionOpenMarketScreen, ID::ActionOpenMarketScreen, ID::ActionOpenPirateScreen,
                              ID::ActionOpenResearchFleetScreen, ID::ActionOpenNetworkStatusScreen})
        {
            EXPECT_TRUE(Execute(id));
        }
        EXPECT_TRUE(Execute(ID::ActionDoEscapeAction, false));
        // The second market press asks for page 1 again: the dispatcher does not track whether the
        // screen is open and leaves the toggling to the HUD. Page 0 of the same screen belongs to
        // the pirates.
        EXPECT_EQ((Calls{"NPCScreen 1", "NPCScreen 1", "NPCScreen 0", "Research 5", "EscapeMenu 3", "Escape 1"}),
                  hud.calls);
        EXPECT_TRUE(Execute(ID::ActionCameraZoomInstant2));
        EXPECT_TRUE(Execute(ID::ActionCameraFocus));
        EXPECT_TRUE(Execute(ID::ActionMapHotKeyGroup7));
        EXPECT_EQ((Calls{"ZoomInstant 2", "Focus"}), cameras.calls);
        EXPECT_EQ(Calls{"Map 7"}, hotKeys.calls);
        EXPECT_TRUE(Sent().IsEmpty());
    }

    TEST_F(UserActionSystemTest, EachScuttlePressSendsTheToggleAgain)
    {
        Entity& frigate = Ship();
        Select({&frigate});
        EXPECT_TRUE(Execute(ID::ActionToggleScuttle));
        // Both presses send the same toggle for the same ship; the dispatcher neither drops the
        // second one nor turns it into a cancel.
        EXPECT_TRUE(Execute(ID::ActionToggleScuttle));
        ASSERT_EQ(2, Sent().Size());
        EXPECT_EQ(IDOf(&frigate), SentAs<ToggleScuttleCapitalShipCommand>(1).entityID);
        // A frigate has no name to change.
        EXPECT_FALSE(Execute(ID::ActionOpenRenameWindow));
    }

    TEST_F(UserActionSystemTest, ARenameSendsAtMostTwentyFiveCharacters)
    {
        Entity& frigate = Ship(u"CapitalA");
        Select({&frigate});
        ASSERT_TRUE(g_UserActionSystem.CanRename());
        // The name has 30 characters, 26 letters and 4 digits. The first 25 end at Y, so Z and the
        // digits are cut off, and the cut is not reported.
        g_UserActionSystem.RenameSubSelected(u"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123");
        ASSERT_EQ(1, Sent().Size());
        const auto& rename = SentAs<RenameEntityCommand>(0);
        EXPECT_EQ(IDOf(&frigate), rename.entityID);
        // Both sides become strings, so the characters are compared and not two pointers.
        EXPECT_EQ(std::u16string(u"ABCDEFGHIJKLMNOPQRSTUVWXY"), std::u16string(rename.newName.Get()));
        m.capture.ExpectNone();
    }
}
