#pragma once
// The graphics adapters and what they offer: display modes and, per device
// type, the device combinations (adapter format, back buffer format,
// windowed or not, depth stencil formats, multisample types). The platform
// fills it (GraphicsDeviceFactory::Enumerate); the program's platform has no
// adapter, so nothing is ever chosen.
//
// FindBestDeviceSettings scores every combination against the preferred
// settings and builds the DeviceSettings of the best one (the earlier on a
// tie). The score weighs, in falling order: the adapter asked for, a
// hardware device, the windowed flag, how close the formats are, then one
// point each for the full-screen size, the refresh rate, the multisample
// type and the depth stencil format being offered.

#include "Engine/DataStructures/DynamicVector.h"

#include <cstdint>

namespace Kvar
{
    struct DeviceSettings;
    struct PreferredDeviceSettings;
    class GraphicsDeviceFactory;

    struct DisplayMode
    {
        int width = 0;
        int height = 0;
        int refreshRate = 0;
        int format = 0;

        friend constexpr bool operator==(const DisplayMode&, const DisplayMode&) = default;
    };

    namespace DeviceType
    {
        constexpr int HAL = 0;
        constexpr int REF = 1;
        constexpr int SW = 2;
        constexpr int NULLREF = 3;
    }

    struct D3D9EnumMultiSample
    {
        int type = 0;
        uint32_t qualityLevels = 0;
        // Depth stencil formats that cannot be used with this type.
        DynamicVector<int, 1> conflictingDepthStencilFormats;
    };

    struct D3D9EnumDeviceCombo
    {
        int adapterFormat = 0;
        int backBufferFormat = 0;
        bool windowed = false;
        DynamicVector<int, 1> depthStencilFormats;
        DynamicVector<D3D9EnumMultiSample, 1> multiSamples;

        bool OffersMultiSampleType(int type) const;
        bool OffersDepthStencilFormat(int format) const;
    };

    struct D3D9EnumDeviceInfo
    {
        int deviceType = DeviceType::HAL;
        DynamicVector<D3D9EnumDeviceCombo, 1> deviceCombos;
    };

    struct D3D9EnumAdapterInfo
    {
        int adapterOrdinal = 0;
        DisplayMode desktopDisplayMode;
        DynamicVector<DisplayMode, 1> displayModes;
        DynamicVector<D3D9EnumDeviceInfo, 1> deviceInfos;
    };

    class D3D9Enum
    {
    public:
        DynamicVector<D3D9EnumAdapterInfo, 1>& GetAdapters() { return m_Adapters; }
        const DynamicVector<D3D9EnumAdapterInfo, 1>& GetAdapters() const { return m_Adapters; }
        void Clear() { m_Adapters.Clear(); }

        // The desktop modes come from the factory (windowed combinations
        // count only in the desktop's format). False when nothing was
        // considered: the output is then untouched.
        bool FindBestDeviceSettings(GraphicsDeviceFactory& factory, const PreferredDeviceSettings& preferred,
                                    DeviceSettings& settings) const;
        const D3D9EnumAdapterInfo* FindAdapter(int adapterOrdinal) const;
        const D3D9EnumDeviceCombo* FindDeviceCombo(int adapterOrdinal, int deviceType, int backBufferFormat,
                                                   bool windowed) const;

        static float ScoreDeviceCombo(const D3D9EnumAdapterInfo& adapter, const D3D9EnumDeviceInfo& deviceInfo,
                                      const D3D9EnumDeviceCombo& combo, const PreferredDeviceSettings& preferred);
        static void BuildDeviceSettings(const D3D9EnumAdapterInfo& adapter, const D3D9EnumDeviceInfo& deviceInfo,
                                        const D3D9EnumDeviceCombo& combo, const PreferredDeviceSettings& preferred,
                                        DeviceSettings& settings);
        // How near format b is to a, 0 to 1 by bits per colour channel.
        static float FormatCloseness(int a, int b);
        static int GetDepthBits(int format);
        static int GetStencilBits(int format);

    private:
        DynamicVector<D3D9EnumAdapterInfo, 1> m_Adapters;
    };
}
