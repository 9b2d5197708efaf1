// One frame of the window tree's drawing: 4,000 textured rectangles over
// four textures through Prim2D, on a device whose buffer locks map memory
// (the tests' recording device with its log switched off). Two shapes of
// frame: long runs per texture (1,000 rectangles, so the 999-rectangle cache
// also fills) and short runs (10 rectangles, 400 batches). The figure to
// watch is ns per rectangle: 1e9 / items_per_second.

#include "Engine/Render/Prim2D.h"
#include "Engine/Render/Texture/Texture.h"
#include "Prim2DBenchDevice.h"

#include <benchmark/benchmark.h>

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

        // The frame's textures, drawn on the bench device.
        class Frame
        {
        public:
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
            Prim2DBenchDevice m_Device{"kvar-prim2d-bench"};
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
