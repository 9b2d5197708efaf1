#pragma once
// Core: the engine's one global object (g_Core). It owns the engine-wide
// services, the two random streams, the frame-rate count and the slot of the
// frame functor through which the game layer is driven, and it is the
// graphics device's per-frame callback.
//
// Services, each made on the heap by the constructor and deleted by the
// destructor (a pointer is NULL only when its allocation failed, so users
// test for NULL): the file archive system every loader opens its archives
// through, the data file system that finds data files, the socket system, the
// brush system, the profiler card, the game-pad state, the movie player, the
// router port mapper, the gamma ramp and a list of strings shared by the
// network and interface layers.
//
// The deterministic random stream is the simulation's: every machine of a
// networked game draws the same sequence from it, and the game's checksum
// covers its state. Its lock count is raised for the length of each frame,
// so a draw from the render path can be caught. The other stream is free for
// anything the checksum does not cover (effects, particles, debug tools).
//
// Life: constructed first among the program's globals and destroyed last.
// StartUp sets up the settings and loads the string table; ShutDown puts the
// settings down again. The destructor expects a core that was shut down and a
// deterministic stream that is not locked; it reports otherwise and still
// frees everything.
//
// g_Core (Engine/Core/Core.h) owns the engine-wide services on the heap: the
// file archive system, the one data file system, the socket, brush, gamepad,
// movie, port-mapper, gamma and profiler objects, and a shared string list. It
// holds the deterministic random stream, locked for the length of each
// OnFrame, and a second free stream, both seeded with 5. Core::StartUp sets up
// g_Settings (reads "plenthar.user.setting" in the "Setting" user folder,
// version 1208, and rewrites it when missing or old) and loads g_StringSystem
// ("<Language>.str" from the "String" data folder; the language comes from
// KVAR_LANGUAGE and must be a plain name). The 139 settings are listed once in
// Engine/Core/SettingList.h; that list's order is the file format. There is no
// graphics device on these machines: the device layer's object is attached to
// Core only where one exists, and every device operation returns at once
// without it.
//
// Every global is defined in src/Vextrel/Globals.cpp in construction order,
// with a numbered line keeping the place of each one defined elsewhere. Their
// destructors check that the run left things clean (no open file, no open
// archive, settings shut down, Core stopped, every pool empty); a process test
// runs the tool and checks that standard error stays silent, and a forked run
// that leaks each of these sees the reports in reverse order of construction.

#include "Engine/Core/SettingsCallback.h"
#include "Engine/DataStructures/DynamicVector.h"
#include "Engine/DirectX/D3D9.h"
#include "Engine/DirectX/D3D9RenderCallback.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/String/FixedString.h"
#include "Engine/Time/Timer.h"

namespace Kvar
{
    class BrushSystem;
    class DataFileSystem;
    class FileArchiveSystem;
    class GammaRamp;
    class MoviePlayer;
    class ProfilerCard;
    class SocketSystem;
    class UPnP;
    class XInputPads;

    class Core : public D3D9RenderCallback
    {
    public:
        // The game layer's driver: installed with SetFunctor, told to render
        // once per frame.
        class Functor
        {
        public:
            virtual ~Functor() = default;
            virtual bool StartUp() = 0;
            virtual void ShutDown() = 0;
            virtual void Update(float frameTime) = 0;
            virtual void Render(float frameTime) = 0;
        };

        using StringList = DynamicVector<FixedString<256>, 1>;

        static constexpr int DETERMINISTIC_SEED = 5;
        static constexpr int DEFAULT_CLIENT_WIDTH = 640;
        static constexpr int DEFAULT_CLIENT_HEIGHT = 480;
        // Real-time seconds between two steps of the texture background loader.
        static constexpr float LOADER_STEP_INTERVAL = 0.5f;

        Core();
        ~Core() override;
        Core(const Core&) = delete;
        Core& operator=(const Core&) = delete;

        void StartUp();
        void ShutDown();
        bool IsStarted() const { return m_IsStarted; }

        // The per-frame step: texture reload when asked for, the texture
        // loader's step, the frame-rate count, then the functor's Render.
        void OnFrame(float frameTime) override;

        FileArchiveSystem* GetFileArchiveSystem() const { return m_pFileArchiveSystem; }
        DataFileSystem* GetDataFileSystem() const { return m_pDataFileSystem; }
        SocketSystem* GetSocketSystem() const { return m_pSocketSystem; }
        BrushSystem* GetBrushSystem() const { return m_pBrushSystem; }
        ProfilerCard* GetProfilerCard() const { return m_pProfilerCard; }
        XInputPads* GetXInputPads() const { return m_pXInputPads; }
        MoviePlayer* GetMoviePlayer() const { return m_pMoviePlayer; }
        UPnP* GetUPnP() const { return m_pUPnP; }
        GammaRamp* GetGammaRamp() const { return m_pGammaRamp; }
        StringList* GetStringList() const { return m_pStringList; }

        RandomStream& GetDeterministicRandomStream() { return m_DeterministicRandomStream; }
        RandomStream& GetRandomStream() { return m_RandomStream; }
        int GetNumLockDeterministicRandomStream() const { return m_NumLockDeterministicRandomStream; }

        // The full path of an entry of the directories table (a user folder
        // is made on first use).
        FixedString<260> GetDirectoryPath(int index) const;

        // The graphics device is not the core's: the device layer attaches
        // it and takes it away again. NULL while there is none.
        D3D9* GetD3D9() const { return m_pD3D9; }
        void SetD3D9(D3D9* device) { m_pD3D9 = device; }
        // The device the renderers draw on; NULL without one (always, in
        // the tool).
        GraphicsDevice* GetGraphicsDevice() const { return m_pD3D9 != NULL ? m_pD3D9->GetDevice() : NULL; }

        // The preferred device settings, from the video settings and the
        // client size. The int settings need the settings set up.
        D3D9::PreferredSettings& GetDeviceSettings(D3D9::PreferredSettings& settings) const;
        // Both do nothing without a graphics device.
        void ToggleFullScreen();
        void ApplyVideoSettings();

        void* GetMainWindow() const { return m_MainWindow; }
        void SetMainWindow(void* window) { m_MainWindow = window; }
        int GetClientWidth() const { return m_ClientWidth; }
        int GetClientHeight() const { return m_ClientHeight; }
        // The main window reports its client area here when it changes.
        void SetClientSize(int width, int height);
        // Reads the host window's client area; without a window (this
        // platform) the size kept is the last one reported.
        void UpdateClientSize();

        Functor* GetFunctor() const { return m_pFunctor; }
        void SetFunctor(Functor* functor) { m_pFunctor = functor; }

        // Asked by the options screens; the next frame reloads every texture.
        void RequestTextureReload() { m_IsTextureReloadRequested = true; }
        bool IsTextureReloadRequested() const { return m_IsTextureReloadRequested; }

        // Snapshot and saved-game names of a second instance get "-dup" and
        // " - copy"; nothing sets it yet.
        bool IsSecondInstance() const { return m_IsSecondInstance; }

        float GetFramesPerSecond() const { return m_FramesPerSecond; }
        // The line "FPS: %.2f" as a debug text block at (5, 5).
        void RenderFPS() const;
        int GetFrameCount() const { return m_FrameCount; }
        const Timer<0>& GetFrameRateTimer() const { return m_FrameRateTimer; }
        // Real time of the texture loader's last step (0 before the first).
        float GetLastLoaderStepTime() const { return m_LastLoaderStepTime; }

    private:
        FileArchiveSystem* m_pFileArchiveSystem = NULL;
        SocketSystem* m_pSocketSystem = NULL;
        BrushSystem* m_pBrushSystem = NULL;
        DataFileSystem* m_pDataFileSystem = NULL;
        StringList* m_pStringList = NULL;
        bool m_IsSecondInstance = false;
        ProfilerCard* m_pProfilerCard = NULL;
        XInputPads* m_pXInputPads = NULL;
        MoviePlayer* m_pMoviePlayer = NULL;
        D3D9* m_pD3D9 = NULL;
        bool m_IsTextureReloadRequested = false;
        UPnP* m_pUPnP = NULL;
        GammaRamp* m_pGammaRamp = NULL;
        bool m_IsStarted = false;
        void* m_MainWindow = NULL;
        int m_NumLockDeterministicRandomStream = 0;
        RandomStream m_DeterministicRandomStream;
        RandomStream m_RandomStream;
        Timer<0> m_FrameRateTimer;
        int m_FrameCount = 0;
        float m_FramesPerSecond = 0.0f;
        Functor* m_pFunctor = NULL;
        int m_ClientWidth = DEFAULT_CLIENT_WIDTH;
        int m_ClientHeight = DEFAULT_CLIENT_HEIGHT;
        float m_LastLoaderStepTime = 0.0f;
    };

    extern Core g_Core;
}
