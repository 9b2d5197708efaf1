#pragma once
// For the 2-D drawing benchmarks: the effect files in a data folder and the
// tests' recording device made (its log off, so buffer locks map memory),
// with the pipeline effects and Prim2D on it, for the object's life.

#include "Engine/Core/Core.h"
#include "Engine/DirectX/D3D9.h"
#include "Engine/File/DataFileSystem.h"
#include "Engine/Render/PipelineEffect/PipelineEffectSystem.h"
#include "Engine/Render/Prim2D.h"
#include "Support/RecordingGraphicsDevice.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace Kvar
{
    class Prim2DBenchDevice
    {
    public:
        explicit Prim2DBenchDevice(const char* folderName)
            : m_Folder(std::filesystem::temp_directory_path() / folderName), m_Factory(Setup()), m_Layer(m_Factory)
        {
            std::filesystem::create_directories(m_Folder / "PipelineEffect");
            for (int id = 0; id < PipelineEffectID::EnumSize; ++id)
            {
                std::ofstream(m_Folder / "PipelineEffect" / Test::ToUtf8(PipelineEffectID::ToName(id)));
            }
            std::u16string path;
            for (char c : m_Folder.string())
            {
                path += c == '/' ? u'\\' : char16_t(static_cast<unsigned char>(c));
            }
            g_Core.GetDataFileSystem()->AddSearchPath(path.c_str());
            g_Core.SetD3D9(&m_Layer);
            m_Layer.RegisterDeviceChangeCallback(&g_PipelineEffectSystem);
            m_Layer.RegisterDeviceChangeCallback(&g_Prim2D);
            m_Layer.CreateDevice();
            m_Factory.GetDevice()->SetLogging(false);
        }

        ~Prim2DBenchDevice()
        {
            m_Layer.ReleaseDevice();
            m_Layer.UnregisterDeviceChangeCallback(&g_Prim2D);
            m_Layer.UnregisterDeviceChangeCallback(&g_PipelineEffectSystem);
            g_Core.SetD3D9(nullptr);
            std::filesystem::remove_all(m_Folder);
        }

        Prim2DBenchDevice(const Prim2DBenchDevice&) = delete;
        Prim2DBenchDevice& operator=(const Prim2DBenchDevice&) = delete;

        // For a benchmark that records one frame (logging back on) to prove
        // that a speed change draws the same.
        Test::RecordingGraphicsDevice& GetDevice() { return *m_Factory.GetDevice(); }

    private:
        static Test::RecordingDeviceSetup Setup()
        {
            Test::RecordingDeviceSetup setup;
            setup.backBufferWidth = 1024;
            setup.backBufferHeight = 768;
            setup.effects[u"Prim2D.fx"] = Test::EffectDeclaration{{"RenderWithPixelShader"}, {"g_TextureDiffuse0"}, 1};
            return setup;
        }

        std::filesystem::path m_Folder;
        Test::RecordingDeviceFactory m_Factory;
        D3D9 m_Layer;
    };
}
