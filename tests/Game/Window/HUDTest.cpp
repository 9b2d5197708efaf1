// The HUD root (g_HUD) run by the HUD driver: the escape action's priority,
// the full-screen screens' routing, the focus actions, the paint toggles,
// the fog, its saved object, and the rename window.

#include "Engine/Archive/Archive.h"
#include "Game/Core/GameEventFocusAction.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IName.h"
#include "Game/HUD/ChangeNameWindow.h"
#include "Game/HUD/ChatWindow.h"
#include "Game/HUD/HUD.h"
#include "Game/HUD/HUDScreen.h"
#include "Game/Interaction/CursorActionMode.h"
#include "Game/Interaction/GameInterfaceHooks.h"
#include "Game/Interaction/UserActionSystem.h"
#include "Game/Program/Game.h"
#include "Game/Program/GameNetworkServices.h"
#include "Game/Window/Screens/EscapeMenuScreen.h"
#include "Support/ArchiveRoundTrip.h"
#include "Support/HUDDriver.h"
#include "Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Kvar
{
    namespace
    {
        using HUDTestLog = std::vector<std::string>;

        // A screen that logs its opens and closes.
        class HUDTestScreen final : public HUDScreen
        {
        public:
            HUDTestScreen(const char* name, HUDTestLog& log) : m_Name(name), m_Log(log) {}
            bool IsOpen() const override { return isOpen; }
            void Open() override
            {
                if (!isOpen)
                {
                    isOpen = true;
                    m_Log.push_back(std::string("open ") + m_Name + " " + std::to_string(page));
                }
            }
            void Close() override
            {
                if (isOpen)
                {
                    isOpen = false;
                    m_Log.push_back(std::string("close ") + m_Name);
                }
            }
            int GetPage() const override { return page; }
            void SetPage(int newPage) override { page = newPage; }

            bool isOpen = false;
            int page = 0;

        private:
            const char* m_Name;
            HUDTestLog& m_Log;
        };

        class HUDTestNamed final : public Entity, public IName
        {
        public:
            HUDTestNamed() : Entity(nullptr), IName(this) { SetEntityID(7); }
            KVAR_ENTITY_ACCESSORS(IName)
        };

        class HUDTest : public ::testing::Test
        {
        protected:
            HUDTest()
                : escape("escape", log), player("player", log), npc("npc", log), research("research", log),
                  relationships("relationships", log), gameOver("gameOver", log)
            {
                HUD& hud = driver.Hud();
                hud.SetScreen(HUD::Screen::EscapeMenu, &escape);
                hud.SetScreen(HUD::Screen::Player, &player);
                hud.SetScreen(HUD::Screen::NPC, &npc);
                hud.SetScreen(HUD::Screen::Research, &research);
                hud.SetScreen(HUD::Screen::Relationships, &relationships);
                hud.SetScreen(HUD::Screen::GameOverDialog, &gameOver);
            }

            ~HUDTest() override
            {
                g_UserActionSystem.SetCursorActionMode(CursorActionMode::None);
                // The chat's debug lines may come; no report may.
                for (const Kvar::Test::CapturedReport& report : capture.TakeAll())
                {
                    EXPECT_FALSE(report.isError) << Kvar::Test::Narrow(report.text);
                }
            }

            HUDTestLog Take() { return std::exchange(log, {}); }

            Kvar::Test::ReportCapture capture;
            Kvar::Test::HUDDriver driver{1024, 768};
            HUDTestLog log;
            HUDTestScreen escape;
            HUDTestScreen player;
            HUDTestScreen npc;
            HUDTestScreen research;
            HUDTestScreen relationships;
            HUDTestScreen gameOver;
        };
    }

    TEST_F(HUDTest, TheEscapeActionClosesTheFirstOpenThingOfItsPriorityList)
    {
        HUD& hud = driver.Hud();
        HUDTestNamed ship;

        // The dialog before the escape menu: one at a time.
        gameOver.isOpen = true;
        escape.isOpen = true;
        hud.DoEscapeAction(false);
        EXPECT_EQ((HUDTestLog{"close gameOver"}), Take());
        hud.DoEscapeAction(false);
        EXPECT_EQ((HUDTestLog{"close escape"}), Take());

        // The chat entry before any screen; screens in the table's order.
        research.isOpen = player.isOpen = relationships.isOpen = npc.isOpen = true;
        hud.GetChatWindow()->OpenTextEntry();
        hud.DoEscapeAction(false);
        EXPECT_FALSE(hud.GetChatWindow()->IsTextEntryOpen());
        EXPECT_TRUE(Take().empty());
        for (const char* expected : {"close research", "close player", "close relationships", "close npc"})
        {
            hud.DoEscapeAction(false);
            EXPECT_EQ((HUDTestLog{expected}), Take());
        }

        // Then rename, then a pending targeted action. (The grid's pages
        // other than the main one need a selection that offers them.)
        hud.ToggleRenameWindow(&ship);
        hud.DoEscapeAction(false);
        EXPECT_FALSE(hud.IsRenameWindowOpen());
        EXPECT_EQ(nullptr, hud.GetRenameWindow()->GetEntity());
        g_UserActionSystem.SetCursorActionMode(CursorActionMode::Ping);
        ASSERT_EQ(CursorActionMode::Ping, g_UserActionSystem.GetCursorActionMode());
        hud.DoEscapeAction(false);
        EXPECT_EQ(CursorActionMode::None, g_UserActionSystem.GetCursorActionMode());

        // Nothing open: nothing happens.
        hud.DoEscapeAction(false);
        EXPECT_TRUE(Take().empty());

        // The on-screen button toggles the menu, whatever the chat entry does.
        hud.GetChatWindow()->OpenTextEntry();
        hud.DoEscapeAction(true);
        EXPECT_EQ((HUDTestLog{"open escape 0"}), Take());
        EXPECT_TRUE(hud.GetChatWindow()->IsTextEntryOpen());
        hud.DoEscapeAction(true);
        EXPECT_EQ((HUDTestLog{"close escape"}), Take());
    }

    TEST_F(HUDTest, ScreensOpenOneAtATimeAndToggleByPage)
    {
        HUD& hud = driver.Hud();
        hud.ToggleResearchScreen(0);
        EXPECT_EQ((HUDTestLog{"open research 0"}), Take());
        hud.ToggleResearchScreen(0);
        EXPECT_EQ((HUDTestLog{"close research"}), Take());

        // Another page: closed and opened again on it.
        hud.ToggleResearchScreen(1);
        Take();
        hud.ToggleResearchScreen(0);
        EXPECT_EQ((HUDTestLog{"close research", "open research 0"}), Take());
        // -1 closes whatever page, and opens on the page last shown.
        hud.ToggleResearchScreen(-1);
        EXPECT_EQ((HUDTestLog{"close research"}), Take());
        hud.ToggleResearchScreen(-1);
        EXPECT_EQ((HUDTestLog{"open research 0"}), Take());
        // Diplomacy (3) has no page: the page stays.
        hud.OpenResearchScreen(3);
        EXPECT_EQ((HUDTestLog{"close research", "open research 0"}), Take());

        // Never two full-screen screens.
        hud.OpenNPCScreen(1);
        hud.OpenPlayerScreen(4);
        EXPECT_EQ((HUDTestLog{"close research", "open npc 1", "close npc", "open player 4"}), Take());
        hud.OpenEscapeMenu(HUD::ESCAPE_MENU_NETWORK_PAGE);
        EXPECT_EQ((HUDTestLog{"close player", "open escape 3"}), Take());
        hud.ToggleRelationshipsScreen();
        EXPECT_EQ((HUDTestLog{"close escape", "open relationships 0"}), Take());
        EXPECT_TRUE(hud.IsFullScreenWindowOpen());
        hud.ToggleRelationshipsScreen();
        EXPECT_FALSE(hud.IsFullScreenWindowOpen());
    }

    TEST_F(HUDTest, EachFocusActionOpensItsScreen)
    {
        HUD& hud = driver.Hud();
        struct Row
        {
            GameEventFocusAction action;
            HUDTestLog opened;
        };
        const Row rows[] = {
            {GameEventFocusAction(GameEventFocusActionType::OpenResearchWindow, -1, ResearchField::Fleet),
             {"open research 5"}},
            {GameEventFocusAction(GameEventFocusActionType::OpenPlayerWindow, 3), {"open player 3"}},
            {GameEventFocusAction(GameEventFocusActionType::OpenPirateWindow, -1), {"open npc 0"}},
            {GameEventFocusAction(GameEventFocusActionType::OpenMarketWindow, -1), {"open npc 1"}},
            {GameEventFocusAction(GameEventFocusActionType::OpenRelationshipWindow, -1), {"open relationships 0"}},
        };
        for (const Row& row : rows)
        {
            hud.ExecuteFocusAction(row.action);
            HUDTestLog opened;
            for (const std::string& line : Take())
            {
                if (line.rfind("open", 0) == 0)
                {
                    opened.push_back(line);
                }
            }
            EXPECT_EQ(row.opened, opened) << int(row.action.type);
            hud.CloseFullScreenWindows(true);
            Take();
        }
    }

    TEST_F(HUDTest, TheChatWindowFollowsItsDebugSwitchOnEveryPaint)
    {
        ChatWindow& chat = *driver.Hud().GetChatWindow();
        driver.Frame();
        EXPECT_TRUE(chat.isVisible);
        driver.Services().switchesOn = {HUDServices::DebugSwitch::ShowChatWindow};
        driver.Frame();
        EXPECT_FALSE(chat.isVisible);
        driver.Services().switchesOn.clear();
        driver.Frame();
        EXPECT_TRUE(chat.isVisible);
    }

    TEST_F(HUDTest, TheFogReachesFullStrengthInTwoSecondsAndClearsInTwo)
    {
        HUD& hud = driver.Hud();
        driver.SetRealTime(0);
        hud.RenderFogOfWar(true);
        driver.SetRealTime(1000);
        hud.RenderFogOfWar(true);
        EXPECT_FLOAT_EQ(0.5f, hud.GetFogValue());
        driver.SetRealTime(2000);
        hud.RenderFogOfWar(false);
        EXPECT_FLOAT_EQ(1.0f, hud.GetFogValue());
        driver.SetRealTime(3000);
        hud.RenderFogOfWar(false);
        EXPECT_FLOAT_EQ(0.5f, hud.GetFogValue());
        driver.SetRealTime(4000);
        hud.RenderFogOfWar(false);
        EXPECT_FLOAT_EQ(0.0f, hud.GetFogValue());
        driver.SetRealTime(6000);
        hud.RenderFogOfWar(false);
        EXPECT_FLOAT_EQ(0.0f, hud.GetFogValue());

        // Fully fogged (the main menu after a game), the next game's view clears in two seconds.
        hud.SetFullyFogged();
        EXPECT_FLOAT_EQ(1.0f, hud.GetFogValue());
        hud.RenderFogOfWar(false);
        driver.SetRealTime(7000);
        hud.RenderFogOfWar(false);
        EXPECT_FLOAT_EQ(0.5f, hud.GetFogValue());
    }

    TEST_F(HUDTest, TheSavedObjectHoldsTheEmpireWindowsPins)
    {
        // A started HUD reads back into itself: its empire window is the one object.
        for (ArchiveForm form : {ArchiveForm::Text, ArchiveForm::Binary})
        {
            Kvar::Test::ExpectArchiveRoundTripPass(driver.Hud(), driver.Hud(), driver.Hud(), u"hud", form, false);
        }
        const std::string text =
            Kvar::Test::WriteArchiveFile(driver.Hud(), u"hud", ArchiveForm::Text, false);
        EXPECT_NE(std::string::npos, text.find("empireWindow")) << text;
        EXPECT_NE(std::string::npos, text.find("pinnedEntities")) << text;
    }

    TEST_F(HUDTest, EnterCommitsANameThatIsNotEmptyAndEveryCloseLetsTheEntityGo)
    {
        HUD& hud = driver.Hud();
        HUDTestNamed ship;
        ship.SetName(u"Old");
        ChangeNameWindow& rename = *hud.GetRenameWindow();

        hud.ToggleRenameWindow(&ship);
        EXPECT_TRUE(hud.IsTextEntryActive());
        EXPECT_EQ(std::u16string(u"Old"), rename.GetEntry().text.Get());
        // Placed above the bottom centre of the 1024 x 768 HUD by its definition.
        EXPECT_EQ(Rectangle(512 - 120, 768 - 220, 512 + 120, 768 - 220 + 24), rename.area);
        // Other keys edit; only Enter commits.
        driver.Key(1);
        driver.Key(1);
        driver.Key(1);
        driver.Type(u"Nova");
        EXPECT_TRUE(rename.IsOpen());
        driver.Key(2);
        EXPECT_FALSE(rename.IsOpen());
        ASSERT_EQ(1u, driver.Services().renameCommands.size());
        EXPECT_EQ(7, driver.Services().renameCommands[0].entityID);
        EXPECT_EQ(std::u16string(u"Nova"), driver.Services().renameCommands[0].newName.Get());

        // An empty name sends nothing, and still closes.
        hud.ToggleRenameWindow(&ship);
        rename.GetEntry().SetText(u"");
        driver.Key(2);
        EXPECT_FALSE(rename.IsOpen());
        EXPECT_EQ(1u, driver.Services().renameCommands.size());

        // A selection change and the entity's release close it.
        hud.ToggleRenameWindow(&ship);
        hud.GetSelectionListener().OnSelectionChanged();
        EXPECT_FALSE(rename.IsOpen());
        hud.ToggleRenameWindow(&ship);
        hud.OnEntityReleased(ship);
        EXPECT_EQ(nullptr, rename.GetEntity());
        // Without an entity there is nothing to rename: it stays closed.
        hud.ToggleRenameWindow(nullptr);
        EXPECT_FALSE(rename.IsOpen());
    }

    TEST_F(HUDTest, TheGamesHooksOpenTheHUDAndShowTheNetworkPageWhileStarved)
    {
        HUD& hud = driver.Hud();
        GameInterfaceHooks hooks;
        hud.Hide();
        driver.Hud().AddChatSystemMessage(u"old game");
        research.isOpen = true;
        hooks.OpenHUDForNewGame();
        EXPECT_TRUE(hud.isVisible);
        EXPECT_EQ(0, hud.GetChatWindow()->GetList().GetItemCount());
        EXPECT_EQ((HUDTestLog{"close research"}), Take());

        // The page the starving opened closes at the next tick; one the
        // player chose (closed and opened again) stays. The real menu keeps the flag.
        EscapeMenuScreen& menu = *hud.GetEscapeMenu();
        hud.SetScreen(HUD::Screen::EscapeMenu, &menu);
        hooks.OpenStarvingNetworkPage();
        EXPECT_TRUE(menu.IsOpen());
        EXPECT_EQ(EscapeMenuScreen::NetworkStatus, menu.GetPage());
        hooks.CloseStarvingNetworkPage();
        EXPECT_FALSE(menu.IsOpen());
        hooks.OpenStarvingNetworkPage();
        hud.ToggleEscapeMenu(-1);
        hud.OpenEscapeMenu(0);
        hooks.CloseStarvingNetworkPage();
        EXPECT_TRUE(menu.IsOpen());
        EXPECT_EQ(EscapeMenuScreen::Quit, menu.GetPage());

        // The network's lag and migration notice opens the same page.
        hud.CloseFullScreenWindows(true);
        GameNetworkServices(g_Game).ShowNetworkPage();
        EXPECT_TRUE(menu.IsOpen());
        EXPECT_EQ(EscapeMenuScreen::NetworkStatus, menu.GetPage());

        // The tutorial's view closes the rename and full-screen windows.
        HUDTestNamed ship;
        hud.ToggleRenameWindow(&ship);
        EXPECT_TRUE(hud.GetTutorialView().CloseRenameWindow());
        EXPECT_FALSE(hud.GetTutorialView().CloseRenameWindow());
        hud.GetTutorialView().CloseFullScreenWindows();
        EXPECT_FALSE(menu.IsOpen());
        driver.Hud().AddChatSystemMessage(u"done");
    }

    TEST(HUDLifeTest, StartUpTwiceAndShutDownWithoutStartUpReportOrDoNothing)
    {
        Kvar::Test::ReportCapture capture;
        {
            Kvar::Test::HUDDriver driver(800, 600);
            Kvar::Test::RecordingHUDServices other;
            ChatWindow* chat = driver.Hud().GetChatWindow();
            driver.Hud().StartUp(driver.Defs(), other);
            // One report per window the HUD creates.
            capture.Expect({u"pPtr == NULL", u"pPtr == NULL", u"pPtr == NULL", u"pPtr == NULL", u"pPtr == NULL",
                            u"pPtr == NULL", u"pPtr == NULL", u"pPtr == NULL", u"pPtr == NULL",
                            u"pPtr == NULL", u"pPtr == NULL", u"! m_IsStartedUp"});
            EXPECT_EQ(chat, driver.Hud().GetChatWindow());
            EXPECT_EQ(&driver.Services(), driver.Hud().GetServices());
            // One definition per window; the action grid's is the bottom bar's, and
            // the escape menu's load and watch pages share the panel's and the selector's.
            EXPECT_EQ(19, driver.Defs().GetFileCount());
            // Hidden as the front end leaves it: the next start-up must not inherit that.
            driver.Hud().Hide();
        }
        EXPECT_FALSE(g_HUD.IsStartedUp());
        EXPECT_TRUE(g_HUD.isVisible);
        EXPECT_EQ(nullptr, g_HUD.GetChatWindow());
        // A second shut-down and a release before any start-up do nothing.
        g_HUD.ShutDown();
        HUDTestNamed ship;
        g_HUD.OnEntityReleased(ship);
        capture.ExpectNone();

        // A HUD destroyed while started says so and still takes its windows back.
        WindowDefs defs;
        {
            Kvar::Test::RecordingHUDServices services;
            HUD started;
            started.StartUp(defs, services);
            capture.TakeAll();
        }
        capture.Expect({u"!m_IsStartedUp"});
        EXPECT_EQ(0, defs.GetFileCount());
    }
}
