// One frame's work of the entity under the cursor at scale: picking among
// 5,000 entities drawn with meshes and 5,000 main-view icons, refilling a
// band box's group over them, and the selection marks.
//  - BM_HoverFrame: UpdateEntityUnderCursor, UpdateBandBoxedEntities and
//    UpdateSelectionHighlights once each. Target (Release): under 1 ms.
//    Floor: one screen-rectangle test per icon (a flat array) and per
//    drawn mesh, 10,000 in all, tens of microseconds; the meshes are still
//    reached by a walk over the rendered entities, each a pointer to chase,
//    and the band box's group and the marks come on top. Where it stands:
//    0.58 to 0.75 ms at a load of 15 on one core (0.76 to 1.03 ms in the
//    same runs before the icon pass tested an icon's distance before its
//    entity); a flat array of the drawn meshes' rectangles would take the
//    remaining entity walks out.
//    The ships share one set of definition parts (119 KB of fixed-capacity
//    records: the planet's 27 KB, the star base upgrade's 23, the unit
//    sound's 16, ...), so a test entity is 17 KB instead of 136 KB, and
//    the 5,000 of them take 100 MB instead of 690.
// A smoke run (Support/SmokeRun.h) makes a fifth of the entities and icons:
// making and releasing the test world's entities was nearly all of it.

#include "Game/Interaction/EntityPicker.h"
#include "Game/Interaction/GroupSelection.h"
#include "Game/Interaction/Selection.h"
#include "Support/TestEntity.h"
#include "Support/TestGalaxyView.h"
#include "Support/TestWorld.h"

#include "Support/SmokeRun.h"

#include <benchmark/benchmark.h>

namespace Kvar
{
    namespace
    {
        const int ENTITY_COUNT = Bench::IsSmokeRun() ? 1000 : 5000;
        const int ICON_COUNT = ENTITY_COUNT;
        constexpr int GRID = 100;

        void BM_HoverFrame(benchmark::State& state)
        {
            // The ships share one set of definition parts: no part is
            // changed, and a copy each would stride every entity 119 KB.
            Test::TestEntityDefinitionParts sharedParts;
            Test::TestWorld world{2};
            world.localPlayerIndex = 0;
            Test::TestCamera camera;
            // A grid of ships ahead of the camera, 10 pixels apart on screen.
            for (int i = 0; i < ENTITY_COUNT; ++i)
            {
                Test::TestEntity& unit = world.Create(Test::TestKind::Frigate, sharedParts);
                unit.hasUserInterface = true;
                unit.radius = 5.0f;
                const int column = i % GRID;
                const int row = i / GRID;
                unit.basis.m_Position =
                    GalaxyPosition() + Vector3(float(column - GRID / 2) * 20.0f, float(row - 25) * 20.0f, 1000.0f);
                unit.SetPlayerIndex(i % 2, 0);
                RenderVisibility& visibility = unit.GetVisibility(CameraID::Main);
                visibility.m_CameraID = CameraID::Main;
                visibility.m_ScreenSpaceFrame = camera.frame;
                visibility.m_FrustumHitFrame = camera.frame;
                visibility.m_IsOnScreen = true;
                visibility.m_ScreenPoint = Point(column * 10, row * 10);
                visibility.m_ScreenRectangle = Rectangle(column * 10 - 4, row * 10 - 4, column * 10 + 4, row * 10 + 4);
                camera.renderedEntities.push_back(&unit);
            }
            for (int i = 0; i < ICON_COUNT; ++i)
            {
                Entity* entity = camera.renderedEntities[size_t(i % ENTITY_COUNT)];
                const int x = (i * 37) % 1024;
                const int y = (i * 53) % 768;
                camera.icons.push_back({entity, Rectangle(x, y, x + 16, y + 16)});
            }
            camera.pickDirection = Vector3(0.0f, 0.0f, 1.0f);
            Selection selection;
            for (int i = 0; i < 50; ++i)
            {
                selection.AddEntity(camera.renderedEntities[size_t(i * 2)]);
            }
            EntityPicker picker;
            GroupSelection boxed;
            float now = 0.0f;
            for (auto _ : state)
            {
                picker.UpdateEntityUnderCursor(Point(512, 384), false, false);
                EntityPicker::UpdateBandBoxedEntities(boxed, true, Rectangle(300, 200, 700, 500));
                EntityPicker::UpdateSelectionHighlights(selection, boxed, &world, now);
                now += 0.016f;
                benchmark::DoNotOptimize(picker.GetEntityUnderCursor());
            }
            state.counters["boxed"] = float(boxed.GetEntities().Size());
            selection.SelectOnly(nullptr);
            for (Entity* entity : camera.renderedEntities)
            {
                selection.OnEntityReleased(entity);
            }
        }
        BENCHMARK(BM_HoverFrame)->Unit(benchmark::kMicrosecond);
    }
}

BENCHMARK_MAIN();
