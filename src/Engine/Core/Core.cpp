/*
 * Drives the engine's frame and turns stored video settings into requests to the graphics device.
 * StartUp and ShutDown bracket the run and turn away a call made in the wrong state. In between,
 * OnFrame does the texture work and the frame count before it hands over to the functor, and keeps
 * the deterministic stream's lock count raised meanwhile. The client size links the window to the
 * device: the window side stores it, and GetDeviceSettings passes it on as the windowed size.
 */
#include "Engine/Core/Core.h"

#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/Core/SafeNew.h"
#include "Engine/Core/Settings.h"
#include "Engine/Debug/DebugTextRender.h"
#include "Engine/Window/ProfilerCard.h"
#include "Engine/File/DataFileSystem.h"
#include "Engine/File/Directories.h"
#include "Engine/Network/SocketSystem.h"
#include "Engine/Network/UPnP.h"
#include "Engine/Platform/HostWindow.h"
#include "Engine/Render/GammaRamp.h"
#include "Engine/Render/MoviePlayer.h"
#include "Engine/Render/Texture/TextureSystem.h"
#include "Engine/String/StringSystem.h"
#include "Engine/Window/BrushSystem.h"
#include "Engine/Input/XInputPads.h"

namespace Kvar
{
    Core::Core()
    {
        // Both streams start from the same seed, so they give equal sequences until their draws
        // differ.
        m_DeterministicRandomStream.Seed(DETERMINISTIC_SEED);
        m_RandomStream.Seed(DETERMINISTIC_SEED);

        SafeNew(m_pProfilerCard);
        SafeNew(m_pFileArchiveSystem);
        SafeNew(m_pBrushSystem);
        SafeNew(m_pXInputPads);
        SafeNew(m_pMoviePlayer);
        SafeNew(m_pUPnP);
        SafeNew(m_pGammaRamp);
        SafeNew(m_pSocketSystem);
        SafeNew(m_pDataFileSystem);
        SafeNew(m_pStringList);
    }

    Core::~Core()
    {
        Verify(! m_IsStarted);
        Verify(m_NumLockDeterministicRandomStream == 0);
        m_MainWindow = NULL;

        SafeDelete(m_pSocketSystem);
        SafeDelete(m_pGammaRamp);
        SafeDelete(m_pUPnP);
        SafeDelete(m_pXInputPads);
        SafeDelete(m_pMoviePlayer);
        SafeDelete(m_pFileArchiveSystem);
        SafeDelete(m_pBrushSystem);
        SafeDelete(m_pProfilerCard);
        SafeDelete(m_pDataFileSystem);
        SafeDelete(m_pStringList);
    }

    void Core::StartUp()
    {
        // A second call stops here, so settings and strings are not loaded again over a running
        // core.
        if (!Verify(! m_IsStarted))
        {
            return;
        }
        g_Settings.SetUp();
        g_StringSystem.Load();
        m_IsStarted = true;
    }

    void Core::ShutDown()
    {
        if (!Verify(m_IsStarted))
        {
            return;
        }
        // Cleared before the settings go down, as StartUp sets it only after they are up:
        // IsStarted is never true while the settings are being set up or shut down.
        m_IsStarted = false;
        g_Settings.ShutDown();
    }

    void Core::OnFrame(float frameTime)
    {
        if (m_IsTextureReloadRequested)
        {
            // Cleared before the reload, so a request made while the textures reload is kept for
            // the next frame.
            m_IsTextureReloadRequested = false;
            g_TextureSystem.ReloadAllTextures();
        }

        // From here to the matching decrement there must be no early return: the count would stay
        // raised, and the destructor checks that it is 0.
        ++m_NumLockDeterministicRandomStream;

        const float now = g_TimeSystem.GetRealTime();
        if (now - m_LastLoaderStepTime > LOADER_STEP_INTERVAL)
        {
            g_TextureSystem.GetBackgroundLoader().Step();
            // Set to now rather than moved on by the interval, so a long stall is followed by one
            // step and not a burst. With the last step at 10.0, a frame at 10.5 does nothing, one
            // at 10.52 steps, and the next step comes after 11.02.
            m_LastLoaderStepTime = now;
        }

        // The rate counts from the first frame: before it the timer has not
        // run, and reading it would be a report on every frame of the first
        // second.
        if (!m_FrameRateTimer.IsValid())
        {
            m_FrameRateTimer.Start();
        }
        const float elapsed = m_FrameRateTimer.GetElapsedTime();
        if (elapsed > 1.0f)
        {
            // The current frame is not in the count yet; it becomes the first of the next period.
            // With frames 0.04 seconds apart, the 27th comes at 1.04 with a count of 26, which
            // gives 26 / 1.04 = 25. Until the first period ends the rate stays 0.
            m_FramesPerSecond = float(double(m_FrameCount) / double(elapsed));
            m_FrameCount = 0;
            m_FrameRateTimer.Start();
        }
        ++m_FrameCount;

        if (m_pFunctor != NULL)
        {
            m_pFunctor->Render(frameTime);
        }

        --m_NumLockDeterministicRandomStream;
    }

    void Core::RenderFPS() const
    {
        DebugTextRender::StringList lines;
        DebugTextRender::PrintWithColors(lines, u"FPS: %.2f", double(m_FramesPerSecond));
        DebugTextRender::RenderStrings(lines, Point(5, 5), DebugTextRender::Placement::TopLeft, false, char16_t(32));
    }

    FixedString<260> Core::GetDirectoryPath(int index) const
    {
        return g_Directories.GetPath(index);
    }

    // Fills the caller's object and returns the same one. The full-screen size comes from the
    // settings, the windowed size from the client size last stored, and the formats and the sample
    // quality are fixed here.
    D3D9::PreferredSettings& Core::GetDeviceSettings(D3D9::PreferredSettings& settings) const
    {
        using I = Settings::Index;
        settings.windowed = g_Settings.GetValue(I::VideoIsWindowed).GetBool();
        settings.adapterOrdinal = g_Settings.GetInt(I::VideoAdapterOrdinal);
        settings.adapterFormat = 3;
        settings.backBufferFormat = 2;
        settings.depthStencilFormat = 39;
        settings.fullScreenWidth = g_Settings.GetInt(I::VideoFullScreenWidth);
        settings.fullScreenHeight = g_Settings.GetInt(I::VideoFullScreenHeight);
        settings.refreshRate = g_Settings.GetInt(I::VideoRefreshRate);
        settings.windowedWidth = m_ClientWidth;
        settings.windowedHeight = m_ClientHeight;
        settings.multiSampleType = g_Settings.GetInt(I::VideoMultiSampleType);
        settings.multiSampleQuality = 0;
        settings.useSystemCursor = g_Settings.GetValue(I::UseSystemCursor).GetBool();
        return settings;
    }

    void Core::ToggleFullScreen()
    {
        if (m_pD3D9 == NULL)
        {
            return;
        }
        D3D9::PreferredSettings settings;
        GetDeviceSettings(settings);
        const bool runsWindowed = m_pD3D9->IsWindowed();
        // Reverses what the device is doing now, not the stored setting, which is left unchanged.
        settings.windowed = !runsWindowed;
        if (runsWindowed)
        {
            // Keep the window's size as the windowed size for the way back.
            UpdateClientSize();
        }
        m_pD3D9->GetPreferredSettings() = settings;
        m_pD3D9->SetSettingsChangePending();
        m_pD3D9->ApplyPendingSettings();
    }

    void Core::ApplyVideoSettings()
    {
        // A windowed device is left alone. For a full-screen one the stored settings decide
        // everything, including whether it stays full screen, so this can undo an earlier toggle.
        if (m_pD3D9 == NULL || m_pD3D9->IsWindowed())
        {
            return;
        }
        GetDeviceSettings(m_pD3D9->GetPreferredSettings());
        m_pD3D9->SetSettingsChangePending();
        m_pD3D9->ApplyPendingSettings();
    }

    void Core::SetClientSize(int width, int height)
    {
        m_ClientWidth = width;
        m_ClientHeight = height;
    }

    void Core::UpdateClientSize()
    {
        // Without a window (this platform) the size kept is the last one the
        // main window reported through SetClientSize.
        int width = 0;
        // Read into locals, so the stored size survives when there is no window to ask.
        int height = 0;
        if (Platform::GetHostWindow().GetClientSize(width, height))
        {
            m_ClientWidth = width;
            m_ClientHeight = height;
        }
    }
}
