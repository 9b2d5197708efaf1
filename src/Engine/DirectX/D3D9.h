#pragma once
// The graphics device layer of the main window. This build has no graphics
// device and no window: the layer keeps its bookkeeping and drives nothing.
//
// What it keeps: the device settings it was last asked to run with (a video
// settings change goes preferred settings -> ApplyPendingSettings ->
// ChangeDevice -> current settings), the cursor and screenshot requests, and
// the list of device-change callbacks (at most 20) that the resource systems
// register. The callbacks would be told, in registration order, when device
// objects must be created, reset, lost or destroyed; with no device the
// layer never has objects to announce, so no callback is ever called.
//
// Every device operation (creating, resetting and presenting the device,
// moving the window between its styles, clipping and drawing the cursor,
// saving the back buffer) does nothing, and a frame renders nothing.
//
// The device itself comes from the layer's GraphicsDeviceFactory: the
// program's makes none, so the layer never has objects to announce. With a
// factory that makes one (the tests' recording device), CreateDevice
// announces created and reset to the callbacks and ReleaseDevice lost and
// destroyed; the renderers reach the device through g_Core.

#include "Engine/DataStructures/FixedVector.h"
#include "Engine/Debug/Verify.h"
#include "Engine/String/FixedString.h"

#include <cstdint>

namespace Kvar
{
    class D3D9DeviceChangeCallback;
    class D3D9RenderCallback;
    class GraphicsDevice;
    class GraphicsDeviceFactory;

    // One configuration of the device, compared field by field.
    struct DeviceSettings
    {
        int adapterOrdinal = 0;
        int deviceType = 0;
        int adapterFormat = 1;
        uint32_t behaviorFlags = 0;
        // The presentation parameters.
        int backBufferWidth = 0;
        int backBufferHeight = 0;
        int backBufferFormat = 0;
        int backBufferCount = 0;
        int multiSampleType = 0;
        uint32_t multiSampleQuality = 0;
        int swapEffect = 1;
        void* deviceWindow = nullptr;
        bool windowed = true;
        bool enableAutoDepthStencil = false;
        int autoDepthStencilFormat = 0;
        uint32_t flags = 0;
        int fullScreenRefreshRate = 0;
        uint32_t presentationInterval = 0;

        friend bool operator==(const DeviceSettings&, const DeviceSettings&) = default;
    };

    class D3D9
    {
    public:
        // What the owner asks of the device, built from the video settings.
        struct PreferredSettings
        {
            bool windowed = true;
            int adapterOrdinal = 0;
            int deviceChoices[3] = {0, 0, 0};
            int fullScreenWidth = 0;
            int fullScreenHeight = 0;
            int refreshRate = 0;
            int windowedWidth = 0;
            int windowedHeight = 0;
            int multiSampleType = 0;
            int further = 0;
            bool useSystemCursor = false;
            bool clipCursorInFullScreen = false;
        };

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

        // A pending change: the configuration the preferred settings describe
        // becomes current through ChangeDevice. With no adapters to choose
        // from, the configuration is taken as asked.
        void ApplyPendingSettings();
        // The new settings become current (with the main window as the
        // device window); true when they were already and force is false.
        // Without a device nothing else happens, except that the layer
        // notes that it needs one.
        bool ChangeDevice(const DeviceSettings& settings, bool force);

        // One frame: pending settings applied, then, with a device, the
        // render callback. Without one, nothing is rendered.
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

        bool IsCursorShown() const { return m_ShowCursor; }
        void ShowCursor(bool showCursor) { m_ShowCursor = showCursor; }
        bool UsesDeviceCursor() const { return m_UseDeviceCursor; }
        bool ClipsCursorInFullScreen() const { return m_ClipCursorInFullScreen; }

        // Named: the "ScreenShot" user folder, the name and ".bmp". Unnamed:
        // the first free "ScreenShot_%d" name once the frame is taken.
        void RequestScreenShot(const char16_t* name);
        bool IsScreenShotPending() const { return m_IsScreenShotPending; }
        bool IsScreenShotNamed() const { return m_IsScreenShotNamed; }
        const FixedString<260>& GetScreenShotPath() const { return m_ScreenShotPath; }
        // The next "ScreenShot_%d.bmp" of the folder that names no file; the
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
        DeviceSettings m_CurrentSettings;
        bool m_ClipCursorInFullScreen = false;
        D3D9RenderCallback* m_pRenderCallback = nullptr;
        FixedVector<D3D9DeviceChangeCallback*, MAX_CALLBACK_COUNT> m_Callbacks;
        bool m_UseDeviceCursor = false;
        bool m_ShowCursor = true;
        bool m_IsScreenShotPending = false;
        bool m_IsScreenShotNamed = false;
        FixedString<260> m_ScreenShotPath;
        int m_ScreenShotCounter = 0;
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
