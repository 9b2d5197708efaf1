// The program started on the content set reaches the main menu through the
// logo screens of its front end, with the background galaxy of the
// "FrontEnd" scenario behind them, on a recording device under a manual
// clock; and quits from the main menu. Keys typed into the host window
// reach the shown screen's widgets.

#include "Engine/Core/Core.h"
#include "Engine/Core/Settings.h"
#include "Engine/File/DataFileSystem.h"
#include "Engine/Input/DirectInput.h"
#include "Engine/Input/KeyCode.h"
#include "Engine/Platform/HostWindow.h"
#include "Engine/Render/PipelineEffect/PipelineEffectID.h"
#include "Engine/Render/Texture/TextureSystem.h"
#include "Engine/String/StringSystem.h"
#include "Engine/Time/TimeSystem.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IParent.h"
#include "Game/Entity/Interfaces/ISpatial.h"
#include "Game/Entity/Interfaces/IUserInterface.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/HUD/HUD.h"
#include "Game/HUD/MainViewInterface.h"
#include "Game/Program/Game.h"
#include "Game/Program/GameProgram.h"
#include "Game/Render/GalaxyViewCameraControl.h"
#include "Game/Window/MessageWindow.h"
#include "Game/Window/Screens/EscapeMenuScreen.h"
#include "Game/Window/Screens/MainMenuScreen.h"
#include "Game/Window/Screens/MultiPlayerGameLobbyScreen.h"
#include "Game/Window/Screens/MultiPlayerSetupScreen.h"
#include "Game/Window/Screens/OptionsScreen.h"
#include "Game/Window/Screens/OrvixGameLobbyScreen.h"
#include "Game/Window/Screens/OrvixLobbyScreen.h"
#include "Game/Window/Screens/SinglePlayerGameLobbyScreen.h"
#include "Game/Window/Screens/SinglePlayerSetupScreen.h"
#include "Game/Window/Screens/StatsScreen.h"
#include "Support/FakeClock.h"
#include "Support/RecordingDeviceScope.h"
#include "Support/RecordingGraphicsDevice.h"
#include "Support/ReportCapture.h"
#include "Support/ScopedEnvironment.h"
#include "Support/TempFolder.h"
#include "Support/TestAudioBackend.h"
#include "Support/TestHostWindow.h"
#include "Support/TestInputDevices.h"
#include "Support/TestSleepAndKeepAwake.h"
#include "Support/TestTextMeasurer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace Kvar
{
    namespace
    {
        // Sets the front end's settings as it is entered (start-up step
        // 32), after the start-up has read the user's settings.
        class FrontEndSettings final : public GameStepObserver
        {
        public:
            void OnGameStep(GameStepList::Enum list, int step) override
            {
                if (list == GameStepList::StartUp && step == 32)
                {
                    g_Settings.SetBool(Settings::Index::ShowIntroMovies, false);
                    g_Settings.SetBool(Settings::Index::GS_CREATE_GALAXY_FOR_FRONTEND, withBackgroundGalaxy);
                }
            }

            bool withBackgroundGalaxy = true;
        };

        class FrontEndProgramTest : public ::testing::Test
        {
        protected:
            FrontEndProgramTest()
                : m_UserData("KVAR_USER_DATA_ROOT", m_Folder.Native("user").c_str())
                , m_WorkingFolder(m_Folder.Native())
            {
                m_Factory.Setup().adapters = {Kvar::Test::StandardAdapter()};
                // A link to the content set: the search path dies with the folder.
                m_Folder.MakeLink("data", std::string(KVAR_TEST_SOURCE_DIR) + "/../samples/Game");
                g_Core.GetDataFileSystem()->AddSearchPath(m_Folder.Path("data").c_str());
                // The content set's effect files name their effects only: each
                // compiles to the technique every effect has.
                for (int id = 0; id < PipelineEffectID::EnumSize; ++id)
                {
                    m_Factory.Setup().effects[PipelineEffectID::ToName(id)] =
                        Kvar::Test::RecordingDeviceScope::Effect({"RenderWithPixelShader"}, {"g_TextureDiffuse0"});
                }
            }

            ~FrontEndProgramTest() override
            {
                if (m_Program.IsStarted())
                {
                    m_Program.ShutDown();
                }
                g_Settings.SetDefaults(0);
                // The string table outlives the program's shut-down; the next
                // test's program loads its own.
                g_StringSystem.Unload();
            }

            // The core outlives the programs of earlier tests, whose clocks
            // went further than the real time: this test's clock goes on
            // from the later of the two, as a real clock would.
            static uint32_t StartTime()
            {
                const float frameRateStart =
                    g_Core.GetFrameRateTimer().IsValid() ? g_Core.GetFrameRateTimer().GetStartTime() : 0.0f;
                return uint32_t(std::max(g_TimeSystem.GetRealTime(), frameRateStart) * 1000.0f) + 1000;
            }

            // Started with the movies off and a device made by the first frame.
            void StartUp(bool withBackgroundGalaxy)
            {
                m_Settings.withBackgroundGalaxy = withBackgroundGalaxy;
                m_Program.SetStepObserver(&m_Settings);
                m_Program.StartUp();
                D3D9& layer = m_Program.GetDeviceLayer();
                PreferredDeviceSettings& preferred = layer.GetPreferredSettings();
                preferred.windowed = true;
                preferred.windowedWidth = 800;
                preferred.windowedHeight = 600;
                layer.SetSettingsChangePending();
            }

            // Milliseconds from the test's start: the clock goes on from the
            // real time the game's timers started at.
            void Frame(uint32_t milliseconds)
            {
                m_Clock.SetRealTime(m_Start + milliseconds);
                m_Program.RunFrame();
            }

            FrontEnd& GetFrontEnd() { return g_Game.m_FrontEnd; }

            // From the main menu, Enter typed into the host window presses
            // the focused multiplayer button; the LAN setup screen opens with
            // its game name entry emptied and focused.
            TextEntry& EnterLanSetupWithTheGameNameFocused(uint32_t& now)
            {
                auto* menu = dynamic_cast<MainMenuScreen*>(GetFrontEnd().GetScreen(FrontEndScreenIndex::MainMenu));
                auto* setup =
                    dynamic_cast<MultiPlayerSetupScreen*>(GetFrontEnd().GetScreen(FrontEndScreenIndex::MultiPlayerSetup));
                EXPECT_TRUE(menu != nullptr && setup != nullptr);
                menu->SetFocused(&menu->multiPlayerButton);
                m_Window.PostCharacter(u'\r');
                Frame(now += 100);
                EXPECT_TRUE(m_Window.keyMessages.empty());
                for (int i = 0; i < 10; ++i)
                {
                    Frame(now += 100);
                }
                EXPECT_EQ(FrontEndScreenIndex::MultiPlayerSetup, GetFrontEnd().GetCurrentScreen());
                TextEntry& name = setup->newGamePage.gameNameAndPasswordEntryWindow.gameNameTextEntry.textEntry;
                name.SetText(u"");
                setup->newGamePage.gameNameAndPasswordEntryWindow.gameNameTextEntry.FocusTextEntry();
                EXPECT_EQ(&name, setup->GetFocused());
                return name;
            }

            // A fresh user folder: the start-up makes the user's setting files
            // and says so; nothing else is reported.
            static void TakeStartUpReports(Kvar::Test::ReportCapture& capture)
            {
                const std::u16string created = u" not found... New Version being created.\n";
                for (const std::u16string& text : capture.TakeTexts())
                {
                    const bool isFirstRun =
                        text.rfind(u"Settings Saved: ", 0) == 0 ||
                        (text.size() > created.size() && text.compare(text.size() - created.size(), created.size(), created) == 0);
                    EXPECT_TRUE(isFirstRun) << Kvar::Test::Narrow(text);
                }
            }

            // Through the three logos, each shown just over 10 seconds, to
            // the main menu. The first frame makes the device and every
            // texture, font and mesh on it, and reports nothing.
            void RunToMainMenu(Kvar::Test::ReportCapture* capture = nullptr)
            {
                Frame(0);
                if (capture != nullptr)
                {
                    EXPECT_EQ(std::vector<std::u16string>(), capture->TakeTexts());
                }
                ASSERT_NE(nullptr, m_Factory.GetDevice());
                ASSERT_EQ(FrontEndScreenIndex::DeveloperLogo, GetFrontEnd().GetCurrentScreen());
                uint32_t opened = 0;
                // A millisecond either side of the display time (real time is a float).
                for (int next : {0, 2, 3})
                {
                    Frame(opened + 9999);
                    EXPECT_EQ(-1, GetFrontEnd().GetScreenToOpen());
                    Frame(opened + 10002);
                    EXPECT_EQ(next, GetFrontEnd().GetScreenToOpen());
                    opened += 10202;
                    Frame(opened);
                    ASSERT_EQ(next, GetFrontEnd().GetCurrentScreen());
                }
                if (capture != nullptr)
                {
                    capture->ExpectNone();
                }
            }

            FrontEndSettings m_Settings;
            const uint32_t m_Start = StartTime();
            Kvar::Test::FakeClock m_Clock;
            Kvar::Test::TempFolder m_Folder;
            Kvar::Test::ScopedEnvironmentVariable m_UserData;
            Kvar::Test::ScopedWorkingDirectory m_WorkingFolder;
            Kvar::Test::TestHostWindow m_Window;
            Kvar::Test::TestSleepAndKeepAwake m_Waits;
            Kvar::Test::TestAudioBackend m_Audio;
            // What a device's fonts measure: the recording device's fonts draw nothing.
            Kvar::Test::TestTextMeasurer m_Measurer{8, 16};
            Kvar::Test::RecordingDeviceFactory m_Factory;
            GameProgram m_Program{m_Factory};
        };
    }

    TEST_F(FrontEndProgramTest, TheLogosLeadToTheMainMenuOverTheBackgroundGalaxyAndQuitClosesTheWindow)
    {
        Kvar::Test::ReportCapture capture;
        StartUp(true);
        TakeStartUpReports(capture);
        EXPECT_EQ(&g_Game.m_FrontEnd, g_Game.frontEnd);
        RunToMainMenu(&capture);

        // The background galaxy runs the game clock and its star system stands behind the screens.
        Galaxy* galaxy = g_Game.frontEnd->GetPreviewGalaxy();
        ASSERT_NE(nullptr, galaxy);
        EXPECT_LT(0, g_TimeSystem.GetGameTimeTick());
        const EntityList* stars = galaxy->GetStarEntities();
        ASSERT_TRUE(stars != nullptr && stars->Size() == 1);
        const IParent* star = (*stars->begin())->GetIParentPtr();
        ASSERT_NE(nullptr, star);
        std::vector<Entity*> planets(star->GetChildren().begin(), star->GetChildren().end());
        ASSERT_EQ(3u, planets.size());
        // Its drawn planets, star and sky hold their meshes' textures.
        for (const char16_t* texture : {u"MeshPlanet", u"MeshStar", u"MeshSky"})
        {
            EXPECT_NE(nullptr, g_TextureSystem.FindFileTexture(texture)) << Kvar::Test::Narrow(texture);
        }

        // Screen 7 shows the planet at position 1, from 1.4 of its radius.
        GetFrontEnd().ChangeScreen(FrontEndScreenIndex::MultiPlayerGameLobby);
        ASSERT_NE(nullptr, GalaxyViewCameraControl::Get());
        EXPECT_EQ(planets[1], GalaxyViewCameraControl::Get()->GetFocusEntity());
        EXPECT_TRUE(MainViewInterface::Get().IsFrontEndScreenActive());
        const ISpatial* spatial = planets[1]->GetISpatialPtr();
        ASSERT_NE(nullptr, spatial);
        EXPECT_FLOAT_EQ(1.4f * spatial->GetRadius(), planets[1]->GetIUserInterfacePtr()->GetMinZoomDistance());

        // Quitting from the menu asks the window to close, and the runner stops.
        auto* menu = dynamic_cast<MainMenuScreen*>(GetFrontEnd().GetScreen(FrontEndScreenIndex::MainMenu));
        ASSERT_NE(nullptr, menu);
        EXPECT_FALSE(m_Program.IsCloseRequested());
        menu->OnButtonPressed(&menu->quitButton, 1);
        EXPECT_TRUE(m_Program.IsCloseRequested());
        EXPECT_EQ(1, m_Window.closeRequestCount);
        // The logo screens drew the front end's brushes: nothing was reported.
        for (const std::u16string& text : capture.TakeTexts())
        {
            EXPECT_TRUE(text.empty()) << std::string(text.begin(), text.end());
        }

        m_Program.ShutDown();
        EXPECT_FALSE(GetFrontEnd().IsOpen());
        EXPECT_EQ(nullptr, GetFrontEnd().GetScreen(0));
        // Every texture the galaxy, the brushes and the meshes took was given back.
        EXPECT_EQ(0, g_TextureSystem.GetFileTextureCount());
        capture.TakeAll();
    }

    TEST_F(FrontEndProgramTest, WithoutTheBackgroundGalaxyTheGameClockStands)
    {
        Kvar::Test::ReportCapture capture;
        StartUp(false);
        TakeStartUpReports(capture);
        const int tick = g_TimeSystem.GetGameTimeTick();
        RunToMainMenu(&capture);
        EXPECT_EQ(nullptr, g_Game.frontEnd->GetPreviewGalaxy());
        EXPECT_EQ(tick, g_TimeSystem.GetGameTimeTick());
        EXPECT_TRUE(MainViewInterface::Get().IsFrontEndScreenActive());
        // The camera's side offset asks which screen shows.
        EXPECT_EQ(FrontEndScreenIndex::MainMenu, MainViewInterface::Get().GetFrontEndScreenIndex());
        m_Program.ShutDown();
        capture.TakeAll();
    }

    // The main menu's options lead to the options screen on the program's
    // device lists, painted on the content set; its close leads back and
    // saves the settings. The HUD's escape menu holds the option pages too.
    TEST_F(FrontEndProgramTest, TheOptionsScreenRunsOnTheProgramsListsAndTheEscapeMenuHasTheOptionPages)
    {
        Kvar::Test::ReportCapture capture;
        StartUp(false);
        TakeStartUpReports(capture);
        RunToMainMenu(&capture);
        ASSERT_NE(nullptr, g_HUD.GetEscapeMenu());
        ASSERT_NE(nullptr, g_HUD.GetEscapeMenu()->optionPages);
        EXPECT_EQ(&m_Program.GetResolutionList(), &g_HUD.GetEscapeMenu()->optionPages->videoPage.lists.resolutions);

        auto* menu = dynamic_cast<MainMenuScreen*>(GetFrontEnd().GetScreen(FrontEndScreenIndex::MainMenu));
        auto* options = dynamic_cast<OptionsScreen*>(GetFrontEnd().GetScreen(FrontEndScreenIndex::Options));
        ASSERT_TRUE(menu != nullptr && options != nullptr);
        EXPECT_EQ(&m_Program.GetResolutionList(), &options->videoPage.lists.resolutions);
        EXPECT_EQ(&m_Program.GetMultiSampleTypeList(), &options->videoPage.lists.multiSampleTypes);
        // The screens' tab windows draw their active indicator from the game's animations.
        EXPECT_EQ(&g_Game.brushAnimationSystem, options->tabWindow.animations);
        ASSERT_NE(nullptr, g_Game.GetStatsScreen());
        EXPECT_EQ(&g_Game.brushAnimationSystem, g_Game.GetStatsScreen()->tabWindow.animations);
        menu->OnButtonPressed(&menu->optionsButton, 1);
        uint32_t now = 40000;
        for (int i = 0; i < 10; ++i)
        {
            Frame(now += 100);
        }
        EXPECT_EQ(FrontEndScreenIndex::Options, GetFrontEnd().GetCurrentScreen());
        EXPECT_TRUE(options->isVisible);

        options->tabWindow.OnButtonPressed(&options->tabWindow.closeButton, 1);
        for (int i = 0; i < 10; ++i)
        {
            Frame(now += 100);
        }
        EXPECT_EQ(FrontEndScreenIndex::MainMenu, GetFrontEnd().GetCurrentScreen());
        int saves = 0;
        for (const std::u16string& text : capture.TakeTexts())
        {
            if (text.rfind(u"Settings Saved: ", 0) == 0)
            {
                ++saves;
            }
            else
            {
                EXPECT_TRUE(text.empty()) << std::string(text.begin(), text.end());
            }
        }
        EXPECT_EQ(1, saves);
        m_Program.ShutDown();
        capture.TakeAll();
    }

    // The three screens that hold the profile page name its tab from their
    // own definitions; the three lobbies' player tables draw the ready marks
    // from the game's animations that their definition names.
    TEST_F(FrontEndProgramTest, TheProfileTabIsNamedOnItsThreeScreensAndTheTablesShowReadiness)
    {
        Kvar::Test::ReportCapture capture;
        StartUp(false);
        TakeStartUpReports(capture);
        RunToMainMenu(&capture);

        auto* single = dynamic_cast<SinglePlayerSetupScreen*>(GetFrontEnd().GetScreen(FrontEndScreenIndex::SinglePlayerSetup));
        auto* lan = dynamic_cast<MultiPlayerSetupScreen*>(GetFrontEnd().GetScreen(FrontEndScreenIndex::MultiPlayerSetup));
        auto* online = dynamic_cast<OrvixLobbyScreen*>(GetFrontEnd().GetScreen(FrontEndScreenIndex::OrvixLobby));
        ASSERT_TRUE(single != nullptr && lan != nullptr && online != nullptr);
        for (PlayerSetupContentWindow* page : {&single->playerSetupPage, &lan->playerSetupPage, &online->playerSetupPage})
        {
            ASSERT_NE(nullptr, page->GetTabButtonText());
            EXPECT_EQ(u"Profile", std::u16string(page->GetTabButtonText()));
        }

        auto* singleLobby =
            dynamic_cast<SinglePlayerGameLobbyScreen*>(GetFrontEnd().GetScreen(FrontEndScreenIndex::SinglePlayerGameLobby));
        auto* lanLobby =
            dynamic_cast<MultiPlayerGameLobbyScreen*>(GetFrontEnd().GetScreen(FrontEndScreenIndex::MultiPlayerGameLobby));
        auto* onlineLobby =
            dynamic_cast<OrvixGameLobbyScreen*>(GetFrontEnd().GetScreen(FrontEndScreenIndex::OrvixGameLobby));
        ASSERT_TRUE(singleLobby != nullptr && lanLobby != nullptr && onlineLobby != nullptr);
        for (PlayerSetupWindow* table :
             {&singleLobby->playerSetupWindow, &lanLobby->playerSetupWindow, &onlineLobby->playerSetupWindow})
        {
            EXPECT_EQ(&g_Game.brushAnimationSystem, table->animations);
            EXPECT_EQ(BrushAnimationType::PlayerSetupReadyToStartTrue, table->readyToStartButtonDef.readyAnimationTrue);
            EXPECT_EQ(BrushAnimationType::PlayerSetupReadyToStartFalse, table->readyToStartButtonDef.readyAnimationFalse);
        }
        capture.ExpectNone();
        m_Program.ShutDown();
        capture.TakeAll();
    }

    // Typed characters and editing keys from the host window edit the
    // focused entry of the shown screen, and Enter presses its focused
    // button; a control character that types nothing is dropped.
    TEST_F(FrontEndProgramTest, HostWindowKeysPressTheFocusedButtonAndTypeIntoTheShownScreensEntries)
    {
        Kvar::Test::ReportCapture capture;
        StartUp(false);
        TakeStartUpReports(capture);
        RunToMainMenu(&capture);
        uint32_t now = 40000;
        // The message box over the menu takes Enter and closes; the menu's button is not pressed.
        auto* menu = dynamic_cast<MainMenuScreen*>(GetFrontEnd().GetScreen(FrontEndScreenIndex::MainMenu));
        ASSERT_NE(nullptr, menu);
        menu->SetFocused(&menu->multiPlayerButton);
        g_MessageWindow.Show(u"Title", u"Message", 0);
        ASSERT_TRUE(g_MessageWindow.IsOpen());
        m_Window.PostCharacter(u'\r');
        Frame(now += 100);
        EXPECT_FALSE(g_MessageWindow.IsOpen());
        EXPECT_EQ(-1, GetFrontEnd().GetScreenToOpen());
        EXPECT_EQ(FrontEndScreenIndex::MainMenu, GetFrontEnd().GetCurrentScreen());

        TextEntry& name = EnterLanSetupWithTheGameNameFocused(now);
        capture.TakeAll();

        m_Window.PostText(u"Fleeta");
        m_Window.PostCharacter(0x08);
        m_Window.PostKeyDown(Platform::HostKey::LEFT);
        m_Window.PostCharacter(u'x');
        m_Window.PostCharacter(0x01);
        m_Window.PostKeyDown(Platform::HostKey::END);
        m_Window.PostCharacter(u'z', 2);
        Frame(now += 100);
        EXPECT_EQ(std::u16string(u"Fleextzz"), std::u16string(name.text.Get()));

        // The password entry, once focused, takes the keys instead.
        auto* setup = dynamic_cast<MultiPlayerSetupScreen*>(GetFrontEnd().GetScreen(FrontEndScreenIndex::MultiPlayerSetup));
        ASSERT_NE(nullptr, setup);
        ScreenTextEntry& passwordField = setup->newGamePage.gameNameAndPasswordEntryWindow.gamePasswordTextEntry;
        TextEntry& password = passwordField.textEntry;
        password.SetText(u"");
        passwordField.FocusTextEntry();
        m_Window.PostText(u"pw");
        Frame(now += 100);
        EXPECT_EQ(std::u16string(u"pw"), std::u16string(password.text.Get()));
        EXPECT_EQ(std::u16string(u"Fleextzz"), std::u16string(name.text.Get()));
        capture.ExpectNone();
        m_Program.ShutDown();
        capture.TakeAll();
    }

    // The keyboard's hot keys stay the user inputs' while windows take the
    // host window's keys: a key no window wants changes nothing, the debug
    // menu's hot key still opens it, and while it shows its page keys come
    // before the focused entry; other keys still reach the entry.
    TEST_F(FrontEndProgramTest, AKeyNoWindowWantsLeavesTheHotKeysAndTheShownDebugMenuTakesItsPageKeysFirst)
    {
        Kvar::Test::ReportCapture capture;
        // The platform's input backend with a keyboard: the program's
        // start-up makes its keyboard device of it, and its shut-down lets
        // it go.
        Kvar::Test::TestInputDevices devices;
        devices.hasKeyboard = true;
        StartUp(false);
        ASSERT_TRUE(g_DirectInput.HasKeyboard());
        TakeStartUpReports(capture);
        RunToMainMenu(&capture);
        uint32_t now = 40000;
        TextEntry& name = EnterLanSetupWithTheGameNameFocused(now);
        capture.TakeAll();

        // F1 types nothing and no window takes it.
        m_Window.PostKeyDown(0x70);
        Frame(now += 100);
        EXPECT_TRUE(name.text.IsEmpty());
        EXPECT_FALSE(g_Game.debugMenu.IsVisible());

        // Ctrl+Shift+` released opens the game's debug menu.
        devices.SetKey(KeyCode::LeftControl, true);
        devices.SetKey(KeyCode::LeftShift, true);
        Frame(now += 100);
        devices.SetKey(KeyCode::Grave, true);
        Frame(now += 100);
        devices.SetKey(KeyCode::Grave, false);
        Frame(now += 100);
        devices.SetKey(KeyCode::LeftControl, false);
        devices.SetKey(KeyCode::LeftShift, false);
        Frame(now += 100);
        ASSERT_TRUE(g_Game.debugMenu.IsVisible());

        // "a" names the root page's first entry; Backspace is no page key.
        const DebugMenuPage* root = g_Game.debugMenu.GetCurrentPage();
        name.SetText(u"q");
        m_Window.PostCharacter(u'a');
        m_Window.PostCharacter(0x08);
        Frame(now += 100);
        EXPECT_NE(root, g_Game.debugMenu.GetCurrentPage());
        EXPECT_TRUE(name.text.IsEmpty());
        g_Game.debugMenu.SetCurrentPage(const_cast<DebugMenuPage*>(root));
        g_Game.debugMenu.SetVisible(false);

        m_Program.ShutDown();
        EXPECT_FALSE(g_DirectInput.HasKeyboard());
        capture.TakeAll();
    }
}
