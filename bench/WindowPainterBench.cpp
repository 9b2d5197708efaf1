// One frame of the interface: a tree of 500 windows painted into the window
// painter (4,000 brush items, one in eight a nine-piece Stretch frame, and
// 200 texts) and flushed through Prim2D. The 200 windows with a label queue
// their frame and label as one layered item, as buttons do, so the frame's
// 4,000 paint items fit the painter's list. Two runs:
//  - on the tests' recording device, log off (buffer locks map memory): the
//    time of a frame, to be well under 1 ms;
//  - without a device (the program's path): the same work up to the device
//    calls, where no heap allocation may happen after the first frame. The
//    recording device builds a text line for every call it records, so only
//    this run counts allocations.
// The counters: allocs_per_frame (must be 0 after the first frame) and
// items_per_second (paint items).

#include "Engine/Render/Prim2D.h"
#include "Engine/Window/Brush.h"
#include "Engine/Window/Window.h"
#include "Engine/Window/WindowPainter.h"
#include "Prim2DBenchDevice.h"

#include "Support/AllocationCount.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace Kvar
{
    namespace
    {
        constexpr int WINDOW_COUNT = 500;
        constexpr int BRUSHES_PER_WINDOW = 8;
        constexpr int TEXT_WINDOWS = 200;

        // Eight brush items over its area (the first a nine-piece frame);
        // the first 200 windows also a label.
        class BenchWindow final : public Window
        {
        public:
            BenchWindow(Brush* frame, Brush* icon, bool hasText)
                : Window(u"Bench"), m_pFrame(frame), m_pIcon(icon), m_HasText(hasText)
            {
            }

            void Paint(const Point&) override
            {
                const BrushInfo frame(m_pFrame, area, GetColor(), BrushDrawMode::Stretch);
                if (m_HasText)
                {
                    FontTextInfo label;
                    label.text = u"Label of a bench window";
                    label.area = area;
                    label.colour = GetColor();
                    label.fontIndex = 0;
                    LayeredItem item;
                    item.Reset(1);
                    item.Add(LayeredItem::SubBrush, g_WindowPainter.AddBrushInfo(frame));
                    item.Add(LayeredItem::SubFontText, g_WindowPainter.AddFontTextInfo(label));
                    g_WindowPainter.AddLayeredItem(item);
                }
                else
                {
                    g_WindowPainter.AddBrushItem(frame);
                }
                for (int i = 1; i < BRUSHES_PER_WINDOW; ++i)
                {
                    Rectangle iconArea(area.left + 2 * i, area.top + 2, area.left + 2 * i + 16, area.top + 18);
                    g_WindowPainter.AddBrush(m_pIcon, iconArea, GetColor());
                }
            }

        private:
            Brush* m_pFrame;
            Brush* m_pIcon;
            bool m_HasText;
        };

        class Tree
        {
        public:
            Tree() : m_Root(u"Root")
            {
                m_Frame.name = u"Frame";
                m_Frame.stretchMargins = MarginsOf(6);
                m_Icon.name = u"Icon";
                for (int state = 0; state < Brush::STATE_COUNT; ++state)
                {
                    m_Frame.states[state].pixelBox = Rectangle(0, 0, 32, 32);
                    m_Frame.states[state].ComputeTexturePieces(m_Frame.stretchMargins, 256, 256);
                    m_Icon.states[state].pixelBox = Rectangle(32, 0, 48, 16);
                    m_Icon.states[state].ComputeTexturePieces(m_Icon.stretchMargins, 256, 256);
                }
                m_Root.area = Rectangle(0, 0, 1024, 768);
                // 20 windows under the root, each the parent of 24 more.
                m_Windows.reserve(WINDOW_COUNT);
                for (int i = 0; i < WINDOW_COUNT; ++i)
                {
                    m_Windows.push_back(std::make_unique<BenchWindow>(&m_Frame, &m_Icon, i < TEXT_WINDOWS));
                    BenchWindow& w = *m_Windows.back();
                    const int x = (i * 37) % 900;
                    const int y = (i * 53) % 700;
                    w.area = Rectangle(x, y, x + 100, y + 40);
                    Window& parent = i % 25 == 0 ? m_Root : static_cast<Window&>(*m_Windows[size_t(i - i % 25)]);
                    parent.AddChild(&w);
                }
            }

            ~Tree()
            {
                m_Frame.ReleaseTextures();
                m_Icon.ReleaseTextures();
            }

            void Frame()
            {
                g_WindowPainter.StartFrame(Point(512, 384), false);
                m_Root.PaintTree(Point(512, 384));
                g_WindowPainter.Flush();
                g_WindowPainter.EndFrame();
                g_Prim2D.SetNumFlushes(0);
            }

        private:
            static Brush::Margins MarginsOf(int width)
            {
                Brush::Margins margins;
                margins.left = margins.right = margins.top = margins.bottom = width;
                return margins;
            }

            Brush m_Frame;
            Brush m_Icon;
            Window m_Root;
            std::vector<std::unique_ptr<BenchWindow>> m_Windows;
        };

        void Run(benchmark::State& state, Tree& tree)
        {
            tree.Frame(); // the first frame takes the painter's stores
            const long long before = Bench::GetAllocationCount();
            for (auto _ : state)
            {
                tree.Frame();
            }
            const double allocations = double(Bench::GetAllocationCount() - before);
            state.counters["allocs_per_frame"] = allocations / double(state.iterations());
            state.SetItemsProcessed(int64_t(state.iterations()) * WINDOW_COUNT * BRUSHES_PER_WINDOW);
        }

        void WindowFrameOnDevice(benchmark::State& state)
        {
            Prim2DBenchDevice device("kvar-window-painter-bench");
            Tree tree;
            Run(state, tree);
        }

        void WindowFrameWithoutDevice(benchmark::State& state)
        {
            Tree tree;
            Run(state, tree);
            if (state.counters["allocs_per_frame"] != 0.0)
            {
                state.SkipWithError("the painter allocated after the first frame");
            }
        }
    }

    BENCHMARK(WindowFrameOnDevice)->Unit(benchmark::kMicrosecond);
    BENCHMARK(WindowFrameWithoutDevice)->Unit(benchmark::kMicrosecond);
}

BENCHMARK_MAIN();
