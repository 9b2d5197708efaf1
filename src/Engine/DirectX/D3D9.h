#pragma once
// The graphics device layer of the main window.
//
// A change of the video settings goes: the owner fills the preferred
// settings and marks a change pending -> ApplyPendingSettings chooses the
// best configuration the adapters offer (D3D9Enum) -> ChangeDevice, which
// moves the host window between its windowed and full-screen styles, resets
// the device (same adapter, type and behaviour) or releases it so that the
// next frame makes it again, sizes a windowed window to the back buffer and
// tells the platform whether the display must stay on. Nothing matches
// without adapters, so nothing changes.
//
// RenderFrame applies pending settings, makes the device when one is
// needed, calls the render callback (Core), presents, and takes a pending
// screenshot. A frame with nothing to draw (no device, a window being
// sized, minimized or inactive, a device change under way) sleeps 50 ms.
//
// The device-change callbacks (at most 20) are told, in registration order,
// when device objects must be created, reset, lost or destroyed, always in
// the order created, reset, (lost, reset)*, lost, destroyed.
//
// The device comes from the layer's GraphicsDeviceFactory, the window from
// the platform's host window. The program's factory enumerates no adapter
// and makes no device, and its host window has no window: the layer keeps
// its bookkeeping and drives nothing.
//
// D3D9 gets its device from a GraphicsDeviceFactory. The program's
// (NoGraphicsDeviceFactory) makes none, so every renderer takes its no-device
// path silently: effects have no technique and no passes, the batchers collect
// and drop their batches, a viewport change starts nothing. Renderers reach
// the device through g_Core.GetGraphicsDevice() and check every device result
// with DirectXVerify. A program that draws without a screen (the headless
// player's --render) takes NullGraphicsDeviceFactory, whose device draws
// nowhere and answers as a device does. Tests use the recording device of tests/Support
// (RecordingDeviceScope attaches one to g_Core for a test): locks hand out CPU
// memory, every draw, state, viewport and effect call is a line of one ordered
// log, effects declare techniques and parameters from a table per file name,
// image files answer their format, size and mip levels from a second table,
// and any call can be made to fail. A new device operation goes into
// GraphicsDevice and the recording device together.
//
// A video settings change goes preferred settings ->
// D3D9::ApplyPendingSettings -> D3D9Enum::FindBestDeviceSettings (the
// factory's adapters; none in the program, so nothing changes) ->
// D3D9::ChangeDevice, which moves the host window (Platform/HostWindow.h)
// between its styles, resets the device or releases it for the next
// RenderFrame to make again, sizes a windowed window and sets the keep-awake
// request (Platform/KeepAwake.h). Tests drive the flow with TestHostWindow,
// TestSleepAndKeepAwake and adapters given to the recording factory
// (StandardAdapter). Screenshots are saved by the device and announced through
// ChatSystemMessages; the skybox series uses SkyboxSeries and
// ScreenShotDebugVariables (TestScreenShotServices stands in for all three).
// The option lists (ResolutionList, RefreshRateList, MultiSampleTypeList) are
// windows holding their text lists (DeviceOptionList.h). Input devices come from Platform/InputDevices.h
// (TestInputDevices scripts them); TestStringTable loads g_StringSystem with a
// test's entries. Debug text leaves through DebugTextRender (the debug tools
// install its renderer) and camera 0's tiled screenshots and marker projection
// through ViewCamera (the galaxy view installs it); without them nothing is
// drawn.

#include "Engine/DataStructures/FixedVector.h"
#include "Engine/Debug/Verify.h"
#include "Engine/DirectX/D3D9Enum.h"
#include "Engine/DirectX/DeviceSettings.h"
#include "Engine/Platform/HostWindow.h"
#include "Engine/String/FixedString.h"

#include <cstdint>

namespace Kvar
{
    class ChatSystemMessages;
    class D3D9DeviceChangeCallback;
    class D3D9RenderCallback;
    class GraphicsDevice;
    class GraphicsDeviceFactory;
    class ScreenShotDebugVariables;
    class SkyboxSeries;

    class D3D9
    {
    public:
        // What the owner asks of the device, built from the video settings.
        using PreferredSettings = PreferredDeviceSettings;
        // A frame with nothing to draw waits this long.
        static constexpr uint32_t IDLE_FRAME_SLEEP_MS = 50;

        static constexpr int MODE_WINDOWED = 1;
        static constexpr int MODE_FULL_SCREEN = 2;
        static constexpr int MAX_CALLBACK_COUNT = 20;

        // The program's factory, which makes no device, unless another is given.
        D3D9();
        explicit D3D9(GraphicsDeviceFactory& factory);
        ~D3D9();
        D3D9(const D3D9&) = delete;
        D3D9& operator=(const D3D9&) = delete;

        int GetMode() const { return m_CurrentSettings.windowed ? MODE_WINDOWED : MODE_FULL_SCREEN; }
        bool IsWindowed() const { return m_CurrentSettings.windowed; }
        const DeviceSettings& GetCurrentSettings() const { return m_CurrentSettings; }

        PreferredSettings& GetPreferredSettings() { return m_PreferredSettings; }
        void SetSettingsChangePending() { m_IsSettingsChangePending = true; }
        bool IsSettingsChangePending() const { return m_IsSettingsChangePending; }

        // A pending change: the best configuration for the preferred settings
        // becomes current through ChangeDevice (not forced). When none
        // matches nothing changes. Either way the keyboard counts as
        // acquired afterwards.
        void ApplyPendingSettings();
        // The new settings become current (with the main window as the
        // device window); true at once when they were already and force is
        // false, without touching the window or the callbacks.
        bool ChangeDevice(const DeviceSettings& settings, bool force);

        // One frame; see the header's note.
        void RenderFrame();
        // A frame outside the game's frame loop (saving, loading screens);
        // never nested.
        void ForceRender();

        GraphicsDevice* GetDevice() const { return m_pDevice; }
        // The factory's device for the current settings, when it makes one:
        // the callbacks are told created, then reset. True when a device exists.
        bool CreateDevice();
        // The callbacks are told lost, then destroyed, and the device goes
        // back to its factory.
        void ReleaseDevice();
        void* GetMainWindow() const { return m_MainWindow; }
        void SetMainWindow(void* window) { m_MainWindow = window; }
        bool NeedsDevice() const { return m_NeedsDevice; }
        int GetChangingDeviceCount() const { return m_ChangingDeviceCount; }
        void SetRenderCallback(D3D9RenderCallback* callback) { m_pRenderCallback = callback; }

        // At most MAX_CALLBACK_COUNT; another is reported and not kept. With a
        // device, a new callback would at once be told created and reset.
        void RegisterDeviceChangeCallback(D3D9DeviceChangeCallback* callback);
        void UnregisterDeviceChangeCallback(D3D9DeviceChangeCallback* callback);
        int GetDeviceChangeCallbackCount() const { return m_Callbacks.Size(); }
        bool AreDeviceObjectsCreated() const { return m_AreDeviceObjectsCreated; }
        bool AreDeviceObjectsReset() const { return m_AreDeviceObjectsReset; }

        // The four announcements, each to every callback in registration
        // order, kept in step: reset only when not reset yet (asserted), lost
        // only when reset, destroyed only when created.
        void CreateDeviceObjects();
        void ResetDeviceObjects();
        void LoseDeviceObjects();
        void DestroyDeviceObjects();

        // The host window's messages: while any is set, or a device change
        // is under way, no frame is drawn.
        void SetMinimized(bool isMinimized) { m_IsMinimized = isMinimized; }
        void SetSizing(bool isSizing) { m_IsSizing = isSizing; }
        void SetInactive(bool isInactive) { m_IsInactive = isInactive; }

        // The adapters the factory reported; filled before the first change.
        const D3D9Enum& GetEnumeration();

        bool IsCursorShown() const { return m_ShowCursor; }
        // Unless the setting "UseSystemCursor" is on, the device's cursor
        // follows.
        void ShowCursor(bool showCursor);
        // Full screen with clipping on: the cursor stays in the window.
        // Otherwise it is free.
        void ClipCursor();
        bool UsesDeviceCursor() const { return m_UseDeviceCursor; }
        bool ClipsCursorInFullScreen() const { return m_ClipCursorInFullScreen; }

        // Named: the "ScreenShot" user folder, the name and ".bmp". Unnamed:
        // the first free "ScreenShot_%d" name once the frame is taken. The
        // frame's back buffer is saved there and, once saved, announced in
        // the chat. With the debug variable "TakeScreenshotsWithAllSkyboxes"
        // on, one screenshot a frame walks through every skybox, then one
        // more with the skybox hidden.
        void RequestScreenShot(const char16_t* name);
        // Later subsystems the screenshots reach; NULL ones are absent.
        void SetScreenShotServices(ChatSystemMessages* chat, SkyboxSeries* skyboxes,
                                   ScreenShotDebugVariables* debugVariables);
        // The chat alone (the HUD's, given while the game runs); the other
        // services stay as they were.
        void SetScreenShotChat(ChatSystemMessages* chat) { m_pChat = chat; }
        // The debug variables alone (the game's debug menu); the previous
        // ones are returned.
        ScreenShotDebugVariables* SetScreenShotDebugVariables(ScreenShotDebugVariables* debugVariables)
        {
            ScreenShotDebugVariables* previous = m_pScreenShotDebugVariables;
            m_pScreenShotDebugVariables = debugVariables;
            return previous;
        }
        // The skyboxes alone (the galaxy view's); the previous ones are returned.
        SkyboxSeries* SetScreenShotSkyboxes(SkyboxSeries* skyboxes)
        {
            SkyboxSeries* previous = m_pSkyboxes;
            m_pSkyboxes = skyboxes;
            return previous;
        }
        int GetScreenShotSeriesCount() const { return m_ScreenShotSeriesCount; }
        bool IsScreenShotPending() const { return m_IsScreenShotPending; }
        bool IsScreenShotNamed() const { return m_IsScreenShotNamed; }
        const FixedString<260>& GetScreenShotPath() const { return m_ScreenShotPath; }
        // The next "ScreenShot_%d.bmp" of the folder that names nothing
        // (neither a file nor a folder); the
        // counter starts at 0 with the program and goes up on every try, so
        // each name is tried once per run.
        FixedString<260> FindFreeScreenShotPath(const char16_t* folder);

        // The layer's own format codes, device types and multisample types,
        // as the settings log names them.
        static const char16_t* FormatToText(int format);
        static int GetColorChannelBits(int format);
        // The size of one texel in bits; 4 for the half-byte compressed
        // format, 0 for a format the layer does not know.
        static int GetBitsPerPixel(int format);
        static const char16_t* DeviceTypeToText(int deviceType);
        // The string-table id that names the multisample type.
        static const char16_t* MultiSampleTypeToText(int multiSampleType);

    private:
        void LogSettings(const DeviceSettings& settings) const;
        void SaveWindowedState(Platform::HostWindow& window);
        void TakeScreenShot();
        void EnsureEnumerated();

        void* m_MainWindow = nullptr;
        GraphicsDeviceFactory* m_pFactory = nullptr;
        GraphicsDevice* m_pDevice = nullptr;
        bool m_IsMinimized = false;
        bool m_IsSizing = false;
        bool m_IsInactive = false;
        int m_ChangingDeviceCount = 0;
        bool m_NeedsDevice = false;
        bool m_AreDeviceObjectsCreated = false;
        bool m_AreDeviceObjectsReset = false;
        bool m_IsWithinForceRender = false;
        D3D9Enum m_Enumeration;
        bool m_IsEnumerated = false;
        DeviceSettings m_CurrentSettings;
        Platform::WindowPlacement m_WindowedPlacement;
        bool m_WasWindowedTopmost = false;
        uint32_t m_WindowedStyle = 0;
        bool m_ClipCursorInFullScreen = false;
        D3D9RenderCallback* m_pRenderCallback = nullptr;
        FixedVector<D3D9DeviceChangeCallback*, MAX_CALLBACK_COUNT> m_Callbacks;
        bool m_UseDeviceCursor = false;
        bool m_ShowCursor = true;
        bool m_IsScreenShotPending = false;
        bool m_IsScreenShotNamed = false;
        FixedString<260> m_ScreenShotPath;
        int m_ScreenShotCounter = 0;
        int m_ScreenShotSeriesCount = 0;
        ChatSystemMessages* m_pChat = nullptr;
        SkyboxSeries* m_pSkyboxes = nullptr;
        ScreenShotDebugVariables* m_pScreenShotDebugVariables = nullptr;
        bool m_IsSettingsChangePending = false;
        PreferredSettings m_PreferredSettings;
    };

    // The device-result check: nothing when the call succeeded (result not
    // negative); otherwise "DirectXAssert: [%s]\nContext: %s\nHR: (%s)-%s"
    // is reported as an assertion the first time in the run and written to
    // the debug output after that.
    void DirectXAssert(int32_t result, const char16_t* file, int line, const char16_t* conditionText,
                       const char16_t* callText);

    namespace Detail
    {
        inline bool DirectXVerifyCheck(int32_t result, const char16_t* file, int line, const char16_t* callText)
        {
            DirectXAssert(result, file, line, u"!FAILED(dxVerifyHR)", callText);
            return result >= 0;
        }
    }
}

// A device call checked by the device-result assertion, with the call's own
// source text as the context; true when it succeeded.
#define DirectXVerify(call) \
    ::Kvar::Detail::DirectXVerifyCheck((call), KVAR_WIDEN_LITERAL(__FILE__), __LINE__, KVAR_WIDEN_LITERAL(#call))
