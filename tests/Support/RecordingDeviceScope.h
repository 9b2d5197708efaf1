#pragma once
// A recording graphics device for the length of a test: the device layer
// (a D3D9 with a factory of recording devices) is attached to g_Core, the
// given callbacks are registered, and the device is made, which tells them
// created, then reset. A data folder holds an empty file for every
// pipeline effect, so the effect system loads each one; what each declares
// comes from the setup's table. The scope's end releases the device (lost,
// then destroyed), detaches the layer and checks that every device object
// was released.
//
//     Kvar::Test::RecordingDeviceScope scope({&g_PipelineEffectSystem, &prim2D}, setup);
//     ... scope.Device().Log() ...

#include "Support/RecordingGraphicsDevice.h"
#include "Support/TempFolder.h"

#include "Engine/DirectX/D3D9.h"

#include <initializer_list>
#include <vector>

namespace Kvar
{
    class D3D9DeviceChangeCallback;
}

namespace Kvar::Test
{
    class RecordingDeviceScope
    {
    public:
        explicit RecordingDeviceScope(std::initializer_list<D3D9DeviceChangeCallback*> callbacks,
                                      RecordingDeviceSetup setup = RecordingDeviceSetup());
        ~RecordingDeviceScope();
        RecordingDeviceScope(const RecordingDeviceScope&) = delete;
        RecordingDeviceScope& operator=(const RecordingDeviceScope&) = delete;

        RecordingGraphicsDevice& Device() const { return *m_pDevice; }
        D3D9& Layer() { return m_Layer; }
        // Releases the device now (lost, destroyed); the scope's end then
        // only detaches.
        void ReleaseDevice();

        // An effect declaring the techniques, the parameters and one pass.
        static EffectDeclaration Effect(std::vector<std::string> techniques, std::vector<std::string> parameters);

    private:
        TempFolder m_Folder;
        RecordingDeviceFactory m_Factory;
        D3D9 m_Layer;
        RecordingGraphicsDevice* m_pDevice = nullptr;
        D3D9* m_pPreviousLayer = nullptr;
    };
}
