#pragma once

namespace Kvar
{
    // Told by the graphics device layer when the objects that live on the
    // device must be created, released or rebuilt. The layer keeps the order
    // created, reset, (lost, reset)*, lost, destroyed.
    class D3D9DeviceChangeCallback
    {
    public:
        virtual void OnDeviceCreated() = 0;
        virtual void OnDeviceDestroyed() = 0;
        virtual void OnDeviceReset() = 0;
        virtual void OnDeviceLost() = 0;

    protected:
        ~D3D9DeviceChangeCallback() = default;
    };
}
