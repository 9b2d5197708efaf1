#pragma once
// The factory of a program that draws every frame without a screen: one
// adapter of a usual desktop (1280 x 1024, 32-bit colour, a windowed and a
// full-screen combination) and, for the settings the device layer chooses
// from it, a NullGraphicsDevice. One device at a time, as on one adapter.

#include "Engine/DirectX/GraphicsDeviceFactory.h"

namespace Kvar
{
    class NullGraphicsDevice;

    class NullGraphicsDeviceFactory final : public GraphicsDeviceFactory
    {
    public:
        NullGraphicsDeviceFactory() = default;
        ~NullGraphicsDeviceFactory();
        NullGraphicsDeviceFactory(const NullGraphicsDeviceFactory&) = delete;
        NullGraphicsDeviceFactory& operator=(const NullGraphicsDeviceFactory&) = delete;

        GraphicsDevice* CreateDevice(const DeviceSettings& settings) override;
        void ReleaseDevice(GraphicsDevice* device) override;
        void Enumerate(D3D9Enum& enumeration) override;
        int32_t GetAdapterDisplayMode(int adapterOrdinal, DisplayMode& mode) override;

        // The device made and not yet taken back; NULL when none.
        NullGraphicsDevice* GetDevice() const { return m_pDevice; }
        // Device objects its last device still held when it was taken back
        // (0 when every owner released its own).
        int GetObjectsLeftAtRelease() const { return m_ObjectsLeftAtRelease; }

    private:
        NullGraphicsDevice* m_pDevice = nullptr;
        int m_ObjectsLeftAtRelease = 0;
    };
}
