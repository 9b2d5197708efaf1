#pragma once
// The front end on its own: a fake clock, the settings it reads (no
// background galaxy unless a test turns it on, no movies unless a test turns
// them on), a window data folder (whose "Movie" folder a test fills), the
// string table of its messages, and recording stand-ins for camera 0, the
// HUD and the movie player. Frame() runs the front end's frame and paints
// its tree as the game does.

#include "Engine/Core/Settings.h"
#include "Engine/Render/MoviePlayer.h"
#include "Engine/Sound/SoundSystem.h"
#include "Engine/Window/WindowPainter.h"
#include "Game/HUD/GameHUD.h"
#include "Game/Render/GameCameraSystem.h"
#include "Game/Window/Screens/FrontEnd.h"
#include "Game/Window/Screens/FrontEndScreen.h"
#include "Game/Window/WindowDefs.h"
#include "Support/FakeClock.h"
#include "Support/ReportCapture.h"
#include "Support/ScopedEnvironment.h"
#include "Support/ScopedSettings.h"
#include "Support/TempFolder.h"
#include "Support/TestStringTable.h"
#include "Support/WindowDataFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace Kvar::Test
{
    class RecordingFrontEndCamera final : public GameCameraSystem
    {
    public:
        void EnterFrontEnd() override { calls.push_back("EnterFrontEnd"); }
        void LeaveFrontEnd() override { calls.push_back("LeaveFrontEnd"); }
        void ShowGalaxy(Galaxy* galaxy) override { calls.push_back(galaxy != nullptr ? "ShowGalaxy" : "ShowGalaxy NULL"); }
        void ZoomToEntity(int cameraID, Entity& entity, bool transition, bool useDistance, float distance) override
        {
            zooms.push_back({cameraID, &entity, transition, useDistance, distance});
        }

        struct Zoom
        {
            int cameraID;
            Entity* entity;
            bool transition;
            bool useDistance;
            float distance;
        };
        std::vector<std::string> calls;
        std::vector<Zoom> zooms;
    };

    class RecordingFrontEndHUD final : public GameHUD
    {
    public:
        Window* GetWindow() override { return &window; }
        void StartScreenFade() override { ++fadeCount; }
        void SetFullyFogged() override { ++fullFogCount; }

        Window window{u"HUD"};
        int fadeCount = 0;
        int fullFogCount = 0;
    };

    // Records what it is asked to play and finishes only when told.
    class TestMoviePlayer final : public MoviePlayer
    {
    public:
        void Play(const char16_t* path, MoviePlayerCallback* callback) override
        {
            MoviePlayer::Play(path, callback);
            files.emplace_back(path);
        }
        void Update() override {}
        void FinishMovie() { Finish(); }

        std::vector<std::u16string> files;
    };

    class FrontEndTestWorld : public ::testing::Test
    {
    protected:
        FrontEndTestWorld()
        {
            data.AddWindowFile("SteamMainmenuScreen.window", ReadContentSetFile("Window/SteamMainmenuScreen.window"));
            // The logo screens draw the content set's brushes.
            data.AddWindowFile("FrontEnd.brushes", ReadContentSetFile("Window/FrontEnd.brushes"));
            data.AddTexture("ScreenArt.tga");
            g_SoundSystem.SetPlayInterfaceSounds(false);
            g_Settings.SetBool(Settings::Index::GS_CREATE_GALAXY_FOR_FRONTEND, false);
            g_Settings.SetBool(Settings::Index::ShowIntroMovies, false);
            FrontEndServices services;
            services.cameraSystem = &camera;
            services.hud = &hud;
            services.moviePlayer = &movies;
            services.windowDefs = &defs;
            frontEnd.SetServices(services);
            frontEnd.SetArea(Rectangle(0, 0, 1280, 1024));
        }
        ~FrontEndTestWorld() override
        {
            frontEnd.Leave();
            frontEnd.DestroyScreens();
            g_WindowPainter.Flush();
            g_SoundSystem.SetPlayInterfaceSounds(m_WerePlayingInterfaceSounds);
        }

        static std::string ReadContentSetFile(const std::string& path)
        {
            std::ifstream in(std::string(KVAR_TEST_SOURCE_DIR) + "/../samples/Game/" + path, std::ios::binary);
            return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }

        // The game's frame at the given real time: the switch, then the paint.
        void Frame(uint32_t milliseconds)
        {
            clock.SetRealTime(milliseconds);
            frontEnd.Update();
            frontEnd.PaintTree(Point(-1, -1));
            g_WindowPainter.Flush();
        }

        FakeClock clock;
        ReportCapture reports;
        TempFolder userFolder;
        ScopedEnvironmentVariable userData{"KVAR_USER_DATA_ROOT", userFolder.Native().c_str()};
        ScopedSettings settings{Settings::Index::GS_CREATE_GALAXY_FOR_FRONTEND, Settings::Index::ShowIntroMovies,
                                Settings::Index::ShowOpeningCinematic};
        WindowDataFolder data;
        TestStringTable strings{{
            {"IDS_ORVIXGAMEJOINFAIL_TOOSOON", "Wait %d seconds."},
            {"IDS_MESSAGEWINDOW_TITLETEXT_ORVIXJOINCUSTOMGAMEERROR", "Cannot join"},
            {"IDS_MAINMENU_TITLE", "Title"},
            {"IDS_MAINMENU_SINGLEPLAYER", "1"},
            {"IDS_MAINMENU_MULTIPLAYER", "2"},
            {"IDS_MAINMENU_ORVIX", "3"},
            {"IDS_MAINMENU_OPTIONS", "4"},
            {"IDS_MAINMENU_QUIT", "5"},
        }};
        WindowDefs defs;
        RecordingFrontEndCamera camera;
        RecordingFrontEndHUD hud;
        TestMoviePlayer movies;
        FrontEnd frontEnd;

    private:
        bool m_WerePlayingInterfaceSounds = g_SoundSystem.GetPlayInterfaceSounds();
    };
}
