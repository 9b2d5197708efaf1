/*
 * Manages the life of the Direct3D device and draws each frame with it. RenderFrame applies
 * pending settings, makes a missing device again, then draws, presents and takes a requested
 * screenshot. ChangeDevice moves the window between windowed and full-screen mode and either
 * resets the device in place or releases it and sets m_NeedsDevice, which leaves the creation to
 * RenderFrame. Registered callbacks follow the device through created, reset, lost and destroyed,
 * and two flags keep these calls paired. The tables at the top turn format and multisample codes
 * into names for the settings log.
 */
#include "Engine/DirectX/D3D9.h"

#include "Engine/Core/Settings.h"
#include "Engine/Debug/Report.h"
#include "Engine/DirectX/ChatSystemMessages.h"
#include "Engine/DirectX/D3D9DeviceChangeCallback.h"
#include "Engine/DirectX/D3D9RenderCallback.h"
#include "Engine/DirectX/GraphicsDevice.h"
#include "Engine/DirectX/GraphicsDeviceFactory.h"
#include "Engine/DirectX/ScreenShotDebugVariables.h"
#include "Engine/DirectX/SkyboxSeries.h"
#include "Engine/File/Directories.h"
#include "Engine/File/FileSystem.h"
#include "Engine/Input/DirectInput.h"
#include "Engine/Platform/FileOperations.h"
#include "Engine/Platform/KeepAwake.h"
#include "Engine/String/String.h"
#include "Engine/String/StringSystem.h"

namespace Kvar
{
    namespace
    {
        // The codes are a numbering of their own, not D3DFORMAT values: A8R8G8B8 is 2 here and 21
        // there. bitsPerChannel is the narrowest colour channel without alpha, so R5G6B5 has 5 and
        // A8R3G3B2 has 2; compressed and depth formats have 0.
        struct FormatInfo
        {
            int code;
            const char16_t* name;
            int bitsPerChannel;
        };

        constexpr FormatInfo FORMATS[] = {
            {1, u"R8G8B8", 8},        {2, u"A8R8G8B8", 8},        {3, u"X8R8G8B8", 8},      {4, u"R5G6B5", 5},
            {5, u"X1R5G5B5", 5},      {6, u"A1R5G5B5", 5},        {7, u"A4R4G4B4", 4},      {8, u"R3G3B2", 2},
            {10, u"A8R3G3B2", 2},     {11, u"X4R4G4B4", 4},       {12, u"A2B10G10R10", 10}, {13, u"A8B8G8R8", 8},
            {16, u"A2R10G10B10", 10}, {17, u"A16B16G16R16", 16},  {33, u"DXT1", 0},         {34, u"DXT2", 0},
            {35, u"DXT3", 0},         {36, u"DXT4", 0},           {37, u"DXT5", 0},         {38, u"D16_LOCKABLE", 0},
            {39, u"D32", 0},          {40, u"D15S1", 0},          {41, u"D24S8", 0},        {42, u"D24X8", 0},
            {43, u"D24X4S4", 0},      {44, u"D16", 0},            {45, u"D32F_LOCKABLE", 0}, {46, u"D24FS8", 0},
        };

        // Searches by code because the numbering has gaps (8 is followed by 10, 17 by 33), so a
        // code cannot serve as an index. Null means the code is not listed.
        const FormatInfo* FindFormat(int format)
        {
            for (const FormatInfo& info : FORMATS)
            {
                if (info.code == format)
                {
                    return &info;
                }
            }
            return nullptr;
        }

        // Indexed by the multisample type, so the order matters: 0 is none, 1 is nonmaskable, and
        // from 2 on the index is the number of samples.
        constexpr const char16_t* MULTISAMPLE_TYPE_NAMES[] = {
            u"IDSMultisampleNone",          u"IDSMultisampleNonmaskable",     u"IDSMultisampleTwoSamples",
            u"IDSMultisampleThreeSamples",  u"IDSMultisampleFourSamples",     u"IDSMultisampleFiveSamples",
            u"IDSMultisampleSixSamples",    u"IDSMultisampleSevenSamples",    u"IDSMultisampleEightSamples",
            u"IDSMultisampleNineSamples",   u"IDSMultisampleTenSamples",      u"IDSMultisampleElevenSamples",
            u"IDSMultisampleTwelveSamples", u"IDSMultisampleThirteenSamples", u"IDSMultisampleFourteenSamples",
            u"IDSMultisampleFifteenSamples", u"IDSMultisampleSixteenSamples",
        };

        // Shared by the whole process and never set back: DirectXAssert raises a full report for
        // the first failed call only.
        bool s_HasReportedDeviceResult = false;

        // The settings log goes to the debug output only: it reports nothing.
        template <class... Args>
        void LogLine(const char16_t* format, const Args&... args)
        {
            ReportText text;
            String::Format(text, format, args...);
            DebugOutput(KVAR_WIDEN_LITERAL(__FILE__), __LINE__, text.Get(), false);
        }
    }

    D3D9::D3D9()
        : m_pFactory(&NoGraphicsDeviceFactory::Get())
    {
    }

    // Only the address is kept, so the factory must outlive this object, whose destructor may
    // still hand the device back to it.
    D3D9::D3D9(GraphicsDeviceFactory& factory)
        : m_pFactory(&factory)
    {
    }

    D3D9::~D3D9()
    {
        ReleaseDevice();
    }

    bool D3D9::CreateDevice()
    {
        if (m_pDevice != nullptr)
        {
            return true;
        }
        m_pDevice = m_pFactory->CreateDevice(m_CurrentSettings);
        if (m_pDevice == nullptr)
        {
            // m_NeedsDevice is left as it was, so a failed creation that RenderFrame asked for is
            // tried again on the next frame.
            return false;
        }
        m_NeedsDevice = false;
        // Callbacks hear of the creation before the first reset, the same order that a late
        // registration gets.
        CreateDeviceObjects();
        ResetDeviceObjects();
        return true;
    }

    void D3D9::ReleaseDevice()
    {
        if (m_pDevice == nullptr)
        {
            return;
        }
        // The callbacks must let go of their objects while the device still exists; only then does
        // the factory take it back.
        DestroyDeviceObjects();
        m_pFactory->ReleaseDevice(m_pDevice);
        m_pDevice = nullptr;
    }

    const D3D9Enum& D3D9::GetEnumeration()
    {
        EnsureEnumerated();
        return m_Enumeration;
    }

    void D3D9::EnsureEnumerated()
    {
        if (m_IsEnumerated)
        {
            return;
        }
        // Set whatever the enumeration finds, so the adapters are listed once and an empty result
        // is not tried again.
        m_IsEnumerated = true;
        m_pFactory->Enumerate(m_Enumeration);
    }

    void D3D9::ApplyPendingSettings()
    {
        if (!m_IsSettingsChangePending)
        {
            return;
        }
        // Cleared before the search: a request that matches no device is dropped rather than tried
        // again each frame.
        m_IsSettingsChangePending = false;
        EnsureEnumerated();
        DeviceSettings chosen;
        if (m_Enumeration.FindBestDeviceSettings(*m_pFactory, m_PreferredSettings, chosen))
        {
            // Copied before ChangeDevice, since a successful reset in there calls ClipCursor,
            // which reads this option.
            m_ClipCursorInFullScreen = m_PreferredSettings.clipCursorInFullScreen;
            m_UseDeviceCursor = !m_PreferredSettings.useSystemCursor;
            ChangeDevice(chosen, false);
        }
        g_DirectInput.SetKeyboardAcquired(true);
    }

    void D3D9::LogSettings(const DeviceSettings& settings) const
    {
        LogLine(u"D3D9 - ChangeDevice...\n");
        LogLine(u"  DeviceType.......... %s\n", DeviceTypeToText(settings.deviceType));
        LogLine(u"  AdapterOrdinal.......%d\n", settings.adapterOrdinal);
        LogLine(u"  AdapterFormat....... %s\n", FormatToText(settings.adapterFormat));
        // The behaviour flags have no names in this system.
        LogLine(u"  BehaviorFlags....... %s\n", u"");
        LogLine(u"  BackBufferSize.....  %d x %d\n", settings.backBufferWidth, settings.backBufferHeight);
        LogLine(u"  BackBufferFormat.... %s\n", FormatToText(settings.backBufferFormat));
        LogLine(u"  DepthStencilFormat.. %s (%s)\n", FormatToText(settings.autoDepthStencilFormat),
                         settings.enableAutoDepthStencil ? u"Enabled" : u"Disabled");
        LogLine(u"  MultiSampleType..... %s (Quality=%d)\n", MultiSampleTypeToText(settings.multiSampleType),
                         int(settings.multiSampleQuality));
        LogLine(u"  IsWindowed.......... %d\n", settings.windowed ? 1 : 0);
    }

    void D3D9::SaveWindowedState(Platform::HostWindow& window)
    {
        m_WindowedPlacement = window.GetPlacement();
        m_WasWindowedTopmost = window.IsTopmost();
        // The style is put back later by a plain SetStyle, so the minimized and maximized bits are
        // removed to keep the window from returning in either state.
        m_WindowedStyle = window.GetStyle() & ~(Platform::WindowStyle::MINIMIZE | Platform::WindowStyle::MAXIMIZE);
    }

    // Applies the settings to window and device. With force the device is released even when
    // nothing differs. A failed reset does not show in the return value: it leaves m_pDevice null
    // and m_NeedsDevice true.
    bool D3D9::ChangeDevice(const DeviceSettings& settings, bool force)
    {
        LogSettings(settings);
        const DeviceSettings old = m_CurrentSettings;
        m_CurrentSettings = settings;
        // Replaces the caller's window before the comparison, so that a different window in the
        // argument alone does not count as a change.
        m_CurrentSettings.deviceWindow = m_MainWindow;
        if (m_CurrentSettings == old && !force)
        {
            return true;
        }
        // A counter rather than a flag, because this method calls itself when the window does not
        // get the wanted size. While it is above zero RenderFrame presents nothing.
        ++m_ChangingDeviceCount;
        Verify(m_ChangingDeviceCount >= 0);

        // A reference, so after the nested call below it shows the nested settings, while old
        // stays a copy of the state before the change.
        const DeviceSettings& now = m_CurrentSettings;
        Platform::HostWindow& window = Platform::GetHostWindow();
        const bool hasWindow = window.Exists();
        if (hasWindow)
        {
            if (old.windowed && !now.windowed)
            {
                // Must come before Hide and SetStyle, or the full-screen popup style would be
                // saved as the windowed one.
                SaveWindowedState(window);
                window.Hide();
                window.SetStyle(Platform::WindowStyle::POPUP | Platform::WindowStyle::SYSMENU);
            }
            if (!now.windowed)
            {
                Platform::WindowPlacement placement = window.GetPlacement();
                if (placement.restoreToMaximized)
                {
                    // Cleared before Restore, so that the window comes back at its normal size and
                    // not maximized.
                    placement.restoreToMaximized = false;
                    window.SetPlacement(placement);
                    window.Restore();
                }
            }
            if (!old.windowed && now.windowed)
            {
                // Only the style returns here. Placement and topmost state follow further down,
                // once the device has been reset or released.
                window.SetStyle(m_WindowedStyle);
            }
        }

        // Direct3D 9 fixes adapter, device type and behaviour flags at creation, so only changes
        // in the other settings can use Reset. Going from 800 x 600 to 1024 x 768 resets the
        // device; going from adapter 0 to adapter 1 makes a new one.
        if (!force && m_pDevice != nullptr && now.adapterOrdinal == old.adapterOrdinal &&
            now.deviceType == old.deviceType && now.behaviorFlags == old.behaviorFlags)
        {
            // Reset fails while resources in the default pool are still alive, so the callbacks
            // release them first.
            LoseDeviceObjects();
            if (DirectXVerify(m_pDevice->Reset(m_CurrentSettings)))
            {
                ClipCursor();
                ResetDeviceObjects();
            }
            else
            {
                // A device that cannot be reset is made again by the next frame.
                ReleaseDevice();
                m_NeedsDevice = true;
            }
        }
        else
        {
            // Nothing is created here: RenderFrame sees the missing device and m_NeedsDevice and
            // calls CreateDevice.
            ReleaseDevice();
            Verify(m_pDevice == NULL);
            m_NeedsDevice = true;
        }

        bool result = true;
        if (hasWindow && now.windowed)
        {
            if (!old.windowed)
            {
                window.SetPlacement(m_WindowedPlacement);
                window.SetTopmost(m_WasWindowedTopmost);
            }
            int width = 0;
            int height = 0;
            if (window.GetClientSize(width, height) &&
                (width != now.backBufferWidth || height != now.backBufferHeight))
            {
                if (window.IsMinimized() || window.IsMaximized())
                {
                    window.Restore();
                }
                window.SetClientSize(now.backBufferWidth, now.backBufferHeight);
                // Measured again because the system may not grant the size. If 1600 x 1200 was
                // asked for and the client area came out as 1600 x 1100, the back buffer has to
                // become 1600 x 1100 too.
                if (window.GetClientSize(width, height) &&
                    (width != now.backBufferWidth || height != now.backBufferHeight))
                {
                    DeviceSettings real = m_CurrentSettings;
                    real.backBufferWidth = width;
                    real.backBufferHeight = height;
                    // The nested settings equal the size just measured, so the nested call finds
                    // nothing to correct and the recursion ends there.
                    result = ChangeDevice(real, false);
                }
            }
            if (!window.IsVisible())
            {
                window.Show();
            }
        }

        uint32_t executionState = Platform::ExecutionState::CONTINUOUS;
        if (m_CurrentSettings.windowed)
        {
            executionState |= Platform::ExecutionState::DISPLAY_REQUIRED;
        }
        Platform::SetThreadExecutionState(executionState);

        --m_ChangingDeviceCount;
        Verify(m_ChangingDeviceCount >= 0);
        return result;
    }

    void D3D9::RenderFrame()
    {
        ApplyPendingSettings();
        if (m_pDevice == nullptr)
        {
            // Keeps the game loop from spinning at full speed while there is nothing to draw on.
            Platform::Sleep(IDLE_FRAME_SLEEP_MS);
            if (m_NeedsDevice)
            {
                // Forced, because the settings equal the current ones and the call would otherwise
                // return before it fits the window to them.
                ChangeDevice(m_CurrentSettings, true);
                CreateDevice();
            }
            if (m_pDevice == nullptr)
            {
                // m_NeedsDevice is still set if the creation failed, so each later frame tries
                // again.
                return;
            }
        }
        if (m_IsMinimized || m_IsSizing || m_IsInactive || m_ChangingDeviceCount > 0)
        {
            Platform::Sleep(IDLE_FRAME_SLEEP_MS);
            return;
        }
        if (m_NeedsDevice)
        {
            return;
        }
        if (m_pRenderCallback != nullptr)
        {
            m_pRenderCallback->OnFrame(m_IsWithinForceRender ? 1.0f : 0.0f);
        }
        DirectXVerify(m_pDevice->Present());
        // The early returns above leave a request pending, so it waits for a frame that has really
        // been drawn.
        if (m_IsScreenShotPending)
        {
            TakeScreenShot();
        }
    }

    void D3D9::ForceRender()
    {
        // A nested call is reported but still renders.
        VerifyText(!m_IsWithinForceRender, u"!internalState.isWithinForceRender");
        m_IsWithinForceRender = true;
        RenderFrame();
        m_IsWithinForceRender = false;
    }

    void D3D9::ShowCursor(bool showCursor)
    {
        // Stored even when no device exists or the system cursor is in use; in both cases the
        // device is not told.
        m_ShowCursor = showCursor;
        if (g_Settings.GetValue(Settings::Index::UseSystemCursor).GetBool())
        {
            return;
        }
        if (m_pDevice != nullptr)
        {
            m_pDevice->ShowCursor(showCursor);
        }
    }

    void D3D9::ClipCursor()
    {
        Platform::HostWindow& window = Platform::GetHostWindow();
        if (m_CurrentSettings.windowed || !m_ClipCursorInFullScreen)
        {
            // A null rectangle frees the cursor, which lifts the clip left from full-screen mode
            // after a reset to a window.
            window.ClipCursor(nullptr);
            return;
        }
        const Platform::WindowRect rect = window.GetWindowRect();
        window.ClipCursor(&rect);
    }

    // Keeps the bare pointer, so a callback must be unregistered before it is destroyed. A null or
    // surplus one is reported and not added.
    void D3D9::RegisterDeviceChangeCallback(D3D9DeviceChangeCallback* callback)
    {
        if (!Verify(callback != NULL))
        {
            return;
        }
        if (!VerifyText(m_Callbacks.Size() < MAX_CALLBACK_COUNT, u"m_CurrentSize < MAX_SIZE"))
        {
            return;
        }
        m_Callbacks.Add(callback);
        // A callback that comes after the device was made gets the two calls it missed, so that it
        // has its objects before the first lost call.
        if (m_pDevice != nullptr)
        {
            callback->OnDeviceCreated();
            callback->OnDeviceReset();
        }
    }

    // Sends no lost or destroyed call: the one leaving has to release its own device objects.
    void D3D9::UnregisterDeviceChangeCallback(D3D9DeviceChangeCallback* callback)
    {
        m_Callbacks.Remove(callback);
    }

    void D3D9::CreateDeviceObjects()
    {
        if (m_AreDeviceObjectsCreated)
        {
            return;
        }
        // Set before the loop, so a creation asked for again from within a callback does not
        // announce the device twice.
        m_AreDeviceObjectsCreated = true;
        for (D3D9DeviceChangeCallback* callback : m_Callbacks)
        {
            callback->OnDeviceCreated();
        }
    }

    void D3D9::ResetDeviceObjects()
    {
        // A second reset without a loss in between is reported, yet the callbacks are still
        // called.
        VerifyText(!m_AreDeviceObjectsReset, u"!internalState.areDeviceObjectsReset");
        for (D3D9DeviceChangeCallback* callback : m_Callbacks)
        {
            callback->OnDeviceReset();
        }
        m_AreDeviceObjectsReset = true;
    }

    void D3D9::LoseDeviceObjects()
    {
        // After a failed Reset, ChangeDevice has already announced the loss; this test keeps the
        // ReleaseDevice that follows from announcing it again.
        if (!m_AreDeviceObjectsReset)
        {
            return;
        }
        m_AreDeviceObjectsReset = false;
        for (D3D9DeviceChangeCallback* callback : m_Callbacks)
        {
            callback->OnDeviceLost();
        }
    }

    void D3D9::DestroyDeviceObjects()
    {
        // Objects still in the reset state are lost first, so a callback hears of the loss before
        // the destruction.
        LoseDeviceObjects();
        if (!m_AreDeviceObjectsCreated)
        {
            return;
        }
        m_AreDeviceObjectsCreated = false;
        for (D3D9DeviceChangeCallback* callback : m_Callbacks)
        {
            callback->OnDeviceDestroyed();
        }
    }

    // Only notes the request; RenderFrame saves the picture after a later Present. The name comes
    // without extension: "harbour" becomes harbour.bmp in the screenshot folder.
    void D3D9::RequestScreenShot(const char16_t* name)
    {
        m_IsScreenShotPending = true;
        if (name == nullptr)
        {
            // A name given by a request that is still pending stays in force.
            return;
        }
        FixedString<260> fileName;
        String::Format(fileName, u"%s.bmp", name);
        FileSystem::MakePath(m_ScreenShotPath, g_Directories.GetPath(Directories::Index::ScreenShot).Get(),
                             fileName.Get());
        m_IsScreenShotNamed = true;
    }

    void D3D9::SetScreenShotServices(ChatSystemMessages* chat, SkyboxSeries* skyboxes,
                                     ScreenShotDebugVariables* debugVariables)
    {
        // NULL ones are skipped.
        m_pChat = chat;
        m_pSkyboxes = skyboxes;
        m_pScreenShotDebugVariables = debugVariables;
    }

    FixedString<260> D3D9::FindFreeScreenShotPath(const char16_t* folder)
    {
        // Only a path where nothing is counts as free: saving over a folder
        // of that name would fail.
        FixedString<260> path;
        for (;;)
        {
            FixedString<64> fileName;
            // The counter is a member and goes on between calls, so numbers already tried are not
            // tested again. At 5, with ScreenShot_5.bmp present and 6 free, it returns
            // ScreenShot_6.bmp and stands at 7.
            String::Format(fileName, u"ScreenShot_%d.bmp", m_ScreenShotCounter++);
            FileSystem::MakePath(path, folder, fileName.Get());
            FindData data;
            if (!Platform::GetFindData(path.Get(), data))
            {
                return path;
            }
        }
    }

    // Runs once for each frame presented while a request is pending. With the skybox series on and
    // 3 skyboxes it saves four pictures: the first three calls each switch the skybox after
    // saving, the third also hides it, and the fourth saves the view without it, shows it again
    // and ends the request.
    void D3D9::TakeScreenShot()
    {
        // Without a name a fresh path is looked up for each picture, so those of a series do not
        // replace one another.
        if (!m_IsScreenShotNamed)
        {
            m_ScreenShotPath =
                FindFreeScreenShotPath(g_Directories.GetPath(Directories::Index::ScreenShot).Get());
        }
        // The text is announced only once the file is there; a failed save
        // is reported by the check.
        if (DirectXVerify(m_pDevice->SaveBackBuffer(m_ScreenShotPath.Get())) && m_pChat != nullptr)
        {
            FixedString<512> message;
            String::Format(message, g_StringSystem.GetString(u"IDSScreenShotSaved"), m_ScreenShotPath.Get());
            m_pChat->AddSystemMessage(message.Get());
        }

        const bool isSeries =
            m_pScreenShotDebugVariables != nullptr && m_pScreenShotDebugVariables->IsTakeScreenshotsWithAllSkyboxesOn();
        bool isDone = !isSeries;
        if (isSeries)
        {
            ++m_ScreenShotSeriesCount;
            const int skyboxCount = m_pSkyboxes != nullptr ? m_pSkyboxes->GetSkyboxCount() : 0;
            if (m_ScreenShotSeriesCount <= skyboxCount)
            {
                // m_pSkyboxes cannot be null here: the series count is at least 1, and without
                // skyboxes the limit is 0.
                m_pSkyboxes->SwitchToNextSkybox();
                if (m_ScreenShotSeriesCount == skyboxCount)
                {
                    m_pScreenShotDebugVariables->SetHideSkybox(true);
                }
            }
            else
            {
                m_pScreenShotDebugVariables->SetHideSkybox(false);
                isDone = true;
            }
        }
        // Until then the pending flag stays set, and that is what makes the next frame take the
        // next picture of the series.
        if (isDone)
        {
            m_IsScreenShotPending = false;
            m_ScreenShotSeriesCount = 0;
            // The name was this request's: a later unnamed request must not
            // save over it.
            m_IsScreenShotNamed = false;
        }
    }

    const char16_t* D3D9::FormatToText(int format)
    {
        const FormatInfo* info = FindFormat(format);
        return info != nullptr ? info->name : u"???";
    }

    int D3D9::GetColorChannelBits(int format)
    {
        const FormatInfo* info = FindFormat(format);
        // 0 stands for an unknown code as well as for a compressed or depth format, so it does not
        // tell them apart.
        return info != nullptr ? info->bitsPerChannel : 0;
    }

    // The compressed formats give an average: DXT1 stores a block of 4 x 4 pixels in 8 bytes, so
    // 64 / 16 = 4 bits, and DXT2 to DXT5 use 16 bytes, so 8 bits. An unknown code gives 0.
    int D3D9::GetBitsPerPixel(int format)
    {
        switch (format)
        {
        case 1: return 24;
        case 2: case 3: case 12: case 13: case 16: case 39: case 41: case 42: case 43: case 45: case 46: return 32;
        case 4: case 5: case 6: case 7: case 10: case 11: case 38: case 40: case 44: return 16;
        case 8: case 34: case 35: case 36: case 37: return 8;
        case 17: return 64;
        case 33: return 4;
        default: return 0;
        }
    }

    const char16_t* D3D9::DeviceTypeToText(int deviceType)
    {
        switch (deviceType)
        {
        case 0: return u"HAL";
        case 1: return u"REF";
        case 2: return u"SW";
        case 3: return u"NULLREF";
        default: return u"???";
        }
    }

    const char16_t* D3D9::MultiSampleTypeToText(int multiSampleType)
    {
        const int count = int(sizeof(MULTISAMPLE_TYPE_NAMES) / sizeof(MULTISAMPLE_TYPE_NAMES[0]));
        return multiSampleType >= 0 && multiSampleType < count ? MULTISAMPLE_TYPE_NAMES[multiSampleType] : u"???";
    }

    void DirectXAssert(int32_t result, const char16_t* file, int line, const char16_t* conditionText,
                       const char16_t* callText)
    {
        // An HRESULT signals failure by its sign, so success codes other than zero, such as
        // S_FALSE (1), pass as well.
        if (result >= 0)
        {
            return;
        }
        ReportText text;
        // The cast shows the result in its usual form: -2147467259 is printed as 0x80004005.
        String::Format(text, u"DirectXAssert: [%s]\nContext: %s\nHR: (%s)-%s", conditionText, callText,
                       String::FormatTemp(u"0x%08x", uint32_t(result)), u"Unknown error");
        // RenderFrame checks Present on each drawn frame, so a lasting failure would raise a
        // report per frame. After the first one, failures go to the debug output only.
        if (!s_HasReportedDeviceResult)
        {
            s_HasReportedDeviceResult = true;
            ReportAssert(file, line, text.Get());
            return;
        }
        DebugOutput(file, line, text.Get(), true);
    }
}
