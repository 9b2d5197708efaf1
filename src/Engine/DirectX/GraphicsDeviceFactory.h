#pragma once
// Where the device layer gets its device. The program's factory
// (NoGraphicsDeviceFactory) makes none, since no machine this runs on has a
// graphics device; tests hand the layer a factory of recording devices.

namespace Kvar
{
    class GraphicsDevice;
    struct DeviceSettings;

    class GraphicsDeviceFactory
    {
    public:
        // NULL when no device can be made for these settings.
        virtual GraphicsDevice* CreateDevice(const DeviceSettings& settings) = 0;
        // Takes back a device this factory made, once every object made on
        // it has been released.
        virtual void ReleaseDevice(GraphicsDevice* device) = 0;

    protected:
        ~GraphicsDeviceFactory() = default;
    };

    class NoGraphicsDeviceFactory final : public GraphicsDeviceFactory
    {
    public:
        GraphicsDevice* CreateDevice(const DeviceSettings&) override { return nullptr; }
        void ReleaseDevice(GraphicsDevice*) override {}

        // The program's factory; stateless, so it needs no construction.
        static GraphicsDeviceFactory& Get();
    };
}
