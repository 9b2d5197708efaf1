/*
 * Keeps at most one device that draws nothing, together with the made-up adapter it belongs to.
 * Enumerate describes that adapter's modes and combinations, CreateDevice makes the device with
 * the back buffer size of the settings, and ReleaseDevice takes it back. The pointer to the live
 * device ties them together: while it is set, no second device is made.
 */
#include "Engine/DirectX/NullGraphicsDeviceFactory.h"

#include "Engine/DirectX/D3D9Enum.h"
#include "Engine/DirectX/DeviceSettings.h"
#include "Engine/DirectX/NullGraphicsDevice.h"

namespace Kvar
{
    namespace
    {
        constexpr int X8R8G8B8 = 3;
        constexpr int A8R8G8B8 = DeviceFormat::A8R8G8B8;
        constexpr int D32 = 39;
        constexpr DisplayMode DESKTOP{1280, 1024, 60, X8R8G8B8};
    }

    // With no device out, the null pointer makes ReleaseDevice return at once, so the object count
    // of an earlier release stays.
    NullGraphicsDeviceFactory::~NullGraphicsDeviceFactory() { ReleaseDevice(m_pDevice); }

    GraphicsDevice* NullGraphicsDeviceFactory::CreateDevice(const DeviceSettings& settings)
    {
        if (m_pDevice != nullptr)
        {
            return nullptr;
        }
        m_pDevice = new NullGraphicsDevice(settings.backBufferWidth, settings.backBufferHeight);
        return m_pDevice;
    }

    void NullGraphicsDeviceFactory::ReleaseDevice(GraphicsDevice* device)
    {
        // A null pointer or a device made elsewhere is left alone and not deleted.
        if (device == nullptr || device != m_pDevice)
        {
            return;
        }
        // The count lives in the device, so it is read before the delete.
        m_ObjectsLeftAtRelease = m_pDevice->GetLiveObjectCount();
        delete m_pDevice;
        m_pDevice = nullptr;
    }

    void NullGraphicsDeviceFactory::Enumerate(D3D9Enum& enumeration)
    {
        enumeration.Clear();
        D3D9EnumAdapterInfo adapter;
        adapter.desktopDisplayMode = DESKTOP;
        adapter.displayModes.Add({1024, 768, 60, X8R8G8B8});
        adapter.displayModes.Add(DESKTOP);
        D3D9EnumDeviceInfo hal;
        for (bool windowed : {true, false})
        {
            D3D9EnumDeviceCombo combo;
            combo.adapterFormat = X8R8G8B8;
            combo.backBufferFormat = A8R8G8B8;
            combo.windowed = windowed;
            combo.depthStencilFormats.Add(D32);
            hal.deviceCombos.Add(combo);
        }
        adapter.deviceInfos.Add(hal);
        enumeration.GetAdapters().Add(adapter);
    }

    int32_t NullGraphicsDeviceFactory::GetAdapterDisplayMode(int adapterOrdinal, DisplayMode& mode)
    {
        if (adapterOrdinal != 0)
        {
            return DeviceResults::FAIL;
        }
        mode = DESKTOP;
        return DeviceResults::OK;
    }
}
