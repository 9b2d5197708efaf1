// One frame of the window tree's drawing: 4,000 textured rectangles over
// four textures through Prim2D, on a device whose buffer locks map memory
// (the tests' recording device with its log switched off). Two shapes of
// frame: long runs per texture (1,000 rectangles, so the 999-rectangle cache
// also fills) and short runs (10 rectangles, 400 batches). The figure to
// watch is ns per rectangle: 1e9 / items_per_second.

#include "Engine/Core/Core.h"
#include "Engine/DirectX/D3D9.h"
#include "Engine/File/DataFileSystem.h"
#include "Engine/Render/PipelineEffect/PipelineEffectSystem.h"
#include "Engine/Render/Prim2D.h"
#include "Engine/Render/Texture/Texture.h"
#include "Support/RecordingGraphicsDevice.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace Kvar
{
    namespace
    {
        constexpr int RECTANGLES_PER_FRAME = 4000;

        class BenchTexture final : public Texture
        {
        public:
            DeviceTexture* GetDeviceTexture() override { return nullptr; }
            void OnDeviceCreated() override {}
            void OnDeviceDestroyed() override {}
            void OnDeviceReset() override {}
            void OnDeviceLost() override {}
            int GetWidth() const override { return 256; }
            int GetHeight() const override { return 256; }
        };

        // The effect files in a data folder, the recording device made and
        // the batcher on it, for the benchmark's life.
        class Frame
        {
        public:
            Frame()
                : m_Folder(std::filesystem::temp_directory_path() / "kvar-prim2d-bench"),
                  m_Factory(Setup()), m_Layer(m_Factory)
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

            ~Frame()
            {
                m_Layer.ReleaseDevice();
                g_Core.SetD3D9(nullptr);
                std::filesystem::remove_all(m_Folder);
            }

            void Draw(int runLength)
            {
                g_Prim2D.Start(PipelineEffectID::PRIM2D, &m_Textures[0]);
                const Color color(1.0f, 0.5f, 0.25f, 1.0f);
                const TextureQuad texCoords;
                for (int i = 0; i < RECTANGLES_PER_FRAME; ++i)
                {
                    if (i % runLength == 0)
                    {
                        g_Prim2D.SetTexture(&m_Textures[(i / runLength) % 4]);
                    }
                    const int x = (i * 7) % 1000;
                    const int y = (i * 13) % 700;
                    g_Prim2D.DrawTexturedRectangle(Rectangle(x, y, x + 24, y + 16), 0.0f, color, texCoords);
                }
                g_Prim2D.Stop();
                g_Prim2D.SetNumFlushes(0);
            }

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
            BenchTexture m_Textures[4];
        };

        void Prim2DFrame(benchmark::State& state)
        {
            Frame frame;
            const int runLength = int(state.range(0));
            for (auto _ : state)
            {
                frame.Draw(runLength);
            }
            state.SetItemsProcessed(int64_t(state.iterations()) * RECTANGLES_PER_FRAME);
        }
    }

    BENCHMARK(Prim2DFrame)->Arg(1000)->Arg(10)->Unit(benchmark::kMicrosecond);
}

BENCHMARK_MAIN();
