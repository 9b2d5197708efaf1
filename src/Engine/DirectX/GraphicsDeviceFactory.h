#pragma once
// Where the device layer gets its device. The program's factory
// (NoGraphicsDeviceFactory) makes none, since no machine this runs on has a
// graphics device; tests hand the layer a factory of recording devices.

#include <cstdint>

namespace Kvar
{
    class D3D9Enum;
    class GraphicsDevice;
    struct DeviceSettings;
    struct DisplayMode;

    class GraphicsDeviceFactory
    {
    public:
        // NULL when no device can be made for these settings.
        virtual GraphicsDevice* CreateDevice(const DeviceSettings& settings) = 0;
        // Takes back a device this factory made, once every object made on
        // it has been released.
        virtual void ReleaseDevice(GraphicsDevice* device) = 0;
        // The adapters, their display modes and device combinations.
        virtual void Enumerate(D3D9Enum& enumeration) = 0;
        // The adapter's current desktop mode; a result as the device's.
        virtual int32_t GetAdapterDisplayMode(int adapterOrdinal, DisplayMode& mode) = 0;

    protected:
        ~GraphicsDeviceFactory() = default;
    };

    class NoGraphicsDeviceFactory final : public GraphicsDeviceFactory
    {
    public:
        GraphicsDevice* CreateDevice(const DeviceSettings&) override { return nullptr; }
        void ReleaseDevice(GraphicsDevice*) override {}
        // No adapter: no configuration is ever chosen.
        void Enumerate(D3D9Enum&) override {}
        int32_t GetAdapterDisplayMode(int, DisplayMode&) override { return 0; }

        // The program's factory; stateless, so it needs no construction.
        static GraphicsDeviceFactory& Get();
    };
}
