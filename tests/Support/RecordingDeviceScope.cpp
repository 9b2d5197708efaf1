#include "Support/RecordingDeviceScope.h"

#include "Engine/Core/Core.h"
#include "Engine/File/DataFileSystem.h"
#include "Engine/Render/PipelineEffect/PipelineEffectID.h"

#include <gtest/gtest.h>

namespace Kvar::Test
{
    RecordingDeviceScope::RecordingDeviceScope(std::initializer_list<D3D9DeviceChangeCallback*> callbacks,
                                               RecordingDeviceSetup setup)
        : m_Factory(std::move(setup)), m_Layer(m_Factory)
    {
        // Effect files are empty: what an effect offers is the table's.
        for (int id = 0; id < PipelineEffectID::EnumSize; ++id)
        {
            m_Folder.WriteBytes("PipelineEffect/" + ToUtf8(PipelineEffectID::ToName(id)), "");
        }
        if (DataFileSystem* dataFiles = g_Core.GetDataFileSystem())
        {
            // The folder leaves the search paths when it goes.
            dataFiles->AddSearchPath(m_Folder.Path().c_str());
        }
        m_pPreviousLayer = g_Core.GetD3D9();
        g_Core.SetD3D9(&m_Layer);
        for (D3D9DeviceChangeCallback* callback : callbacks)
        {
            m_Layer.RegisterDeviceChangeCallback(callback);
        }
        EXPECT_TRUE(m_Layer.CreateDevice()) << "the recording factory makes a device";
        m_pDevice = m_Factory.GetDevice();
    }

    RecordingDeviceScope::~RecordingDeviceScope()
    {
        ReleaseDevice();
        g_Core.SetD3D9(m_pPreviousLayer);
    }

    void RecordingDeviceScope::ReleaseDevice()
    {
        if (m_pDevice == nullptr)
        {
            return;
        }
        // The callbacks release their objects while they are told; what is
        // left would leak on a real device.
        m_Layer.DestroyDeviceObjects();
        EXPECT_EQ(0, m_pDevice->LiveObjectCount()) << "device objects left when the device went";
        m_Layer.ReleaseDevice();
        m_pDevice = nullptr;
    }

    EffectDeclaration RecordingDeviceScope::Effect(std::vector<std::string> techniques,
                                                   std::vector<std::string> parameters)
    {
        return EffectDeclaration{std::move(techniques), std::move(parameters), 1};
    }
}
