// The research screen's combat page, the largest block grid, filled: three
// blocks of 20 x 10 subject buttons, every cell a subject of the local
// player, each one past the first column needing its left neighbour (an
// arrow each), painted with the window tree on the recording device as a
// frame of the open screen does.
//  - BM_ResearchFieldPagePaint: one paint of the page (buttons with their
//    upgrade status, block backdrops, arrows) and the painter's flush.
//    Target (Release): under 1 ms per paint.

#include "Engine/Window/Window.h"
#include "Engine/Window/WindowPainter.h"
#include "Engine/Render/Prim2D.h"
#include "Engine/String/String.h"
#include "Game/Entity/EntityDefName.h"
#include "Game/Entity/Types/PlayerDef.h"
#include "Game/Player/IPlayer.h"
#include "Game/Research/ResearchPrerequisites.h"
#include "Game/Window/Screens/ResearchScreen.h"
#include "Prim2DBenchDevice.h"
#include "Support/TestPlayerGame.h"
#include "Support/TestWorld.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace Kvar
{
    namespace
    {
        constexpr int BLOCKS = 3;
        constexpr int COLUMNS = 20;
        constexpr int ROWS = 10;

        std::u16string SubjectName(int block, int x, int y)
        {
            std::u16string name = u"Subject";
            for (int value : {block, x, y})
            {
                name += u'_';
                name += std::u16string(1, char16_t(u'A' + value));
            }
            return name;
        }

        void BM_ResearchFieldPagePaint(benchmark::State& state)
        {
            Prim2DBenchDevice device("kvar-research-screen-bench");
            Test::TestPlayerGame game;
            for (int block = 0; block < BLOCKS; ++block)
            {
                for (int x = 0; x < COLUMNS; ++x)
                {
                    for (int y = 0; y < ROWS; ++y)
                    {
                        const std::u16string name = SubjectName(block, x, y);
                        IResearchSubjectDefinition& def =
                            game.AddSubject(name.c_str(), ResearchField::Combat, 3).researchSubjectDef;
                        def.researchWindowLocation.block = block;
                        def.researchWindowLocation.pos = Point(x, y);
                        if (x > 0)
                        {
                            def.prerequisites.prerequisites.Add(
                                ResearchPrerequisite(EntityDefName(SubjectName(block, x - 1, y).c_str()), 1));
                        }
                    }
                }
            }
            PlayerResearchScreenData::FieldInfo& combat =
                game.Race().playerDef.researchScreenData.fields[ResearchField::Combat];
            for (int block = 0; block < BLOCKS; ++block)
            {
                combat.blocks.AddEmpty().area = Rectangle(0, block * 230, 840, 220);
            }
            game.Start(1);
            game.World().localPlayerIndex = 0;

            Window root(u"Root");
            root.area = Rectangle(0, 0, 1024, 768);
            ResearchScreen screen;
            root.AddChild(&screen);
            screen.tabWindow.def.contentArea = Rectangle(176, 56, 840, 700);
            screen.Rebuild(&game.Player(0));
            screen.SelectField(ResearchField::Combat);
            ResearchTreeContentWindow& page = *screen.GetPageOfField(ResearchField::Combat);
            screen.Open();

            for (auto _ : state)
            {
                g_WindowPainter.StartFrame(Point(512, 384), false);
                page.PaintTree(Point(512, 384));
                g_WindowPainter.Flush();
                g_WindowPainter.EndFrame();
                g_Prim2D.SetNumFlushes(0);
            }
            state.SetItemsProcessed(int64_t(state.iterations()) * BLOCKS * COLUMNS * ROWS);
            root.RemoveChild(&screen);
        }

        BENCHMARK(BM_ResearchFieldPagePaint)->Unit(benchmark::kMillisecond);
    }
}

BENCHMARK_MAIN();
