#pragma once
// What the device runs with (DeviceSettings) and what the owner asks for
// (PreferredDeviceSettings, built from the video settings). The device
// layer turns the second into the first by choosing the best of the
// configurations the adapters offer (D3D9Enum).

#include <cstdint>

namespace Kvar
{
    // One configuration of the device, compared field by field. The default
    // is all zero but the adapter format, the swap effect and windowed.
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

    struct PreferredDeviceSettings
    {
        bool windowed = true;
        int adapterOrdinal = 0;
        // Format codes of the device layer (D3D9::FormatToText).
        int adapterFormat = 3;
        int backBufferFormat = 2;
        int depthStencilFormat = 39;
        int fullScreenWidth = 640;
        int fullScreenHeight = 480;
        int refreshRate = 60;
        int windowedWidth = 640;
        int windowedHeight = 480;
        int multiSampleType = 0;
        uint32_t multiSampleQuality = 0;
        bool useSystemCursor = false;
        // Nothing fills it from a setting: the cursor is free in full screen.
        bool clipCursorInFullScreen = false;
    };
}
