// One draw of the galaxy view's entity meshes on the recording device (its
// log off): EntityMeshRenderer::Render over the caches of 2,000 visible
// ships, 200 planets and 50 stars (stars with their coronas), every effect
// declaring the parameters the renderer sets, so each setter does its work.
//  - BM_MeshRender: Render(false) once. Target (Release): under 3 ms, and no
//    allocation after the first frame.

#include "Engine/Core/Core.h"
#include "Engine/DirectX/D3D9.h"
#include "Engine/File/DataFileSystem.h"
#include "Engine/Render/Mesh/Mesh.h"
#include "Engine/Render/PipelineEffect/PipelineEffectID.h"
#include "Engine/Render/PipelineEffect/PipelineEffectSystem.h"
#include "Engine/Render/Prim3D.h"
#include "Game/Render/CoronaSystem.h"
#include "Game/Render/EntityMeshRenderer.h"
#include "Game/Render/GalaxyCamera.h"
#include "Game/Render/PostProcess.h"
#include "Support/AllocationCount.h"
#include "Support/RecordingGraphicsDevice.h"
#include "Support/TestEntity.h"
#include "Support/TestGalaxyView.h"
#include "Support/TestWorld.h"

#include "Support/SmokeRun.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

namespace Kvar
{
    namespace
    {
        // A smoke run (Support/SmokeRun.h) makes a fifth of them.
        const int SHIPS = Bench::IsSmokeRun() ? 400 : 2000;
        // The grid in BM_MeshRender is 50 places wide, so 50 stars fill one row and 200 planets
        // fill four.
        constexpr int PLANETS = 200;
        constexpr int STARS = 50;

        // Describes to the recording device what each effect file and image holds, because the
        // files that Device writes to disk are empty.
        Test::RecordingDeviceSetup Setup()
        {
            // All six effects get this one list, whichever of the names each of them is sent. A
            // parameter newly set by the renderer has to be added here, or its setter is measured
            // without a declared parameter.
            const std::vector<std::string> parameters = {
                "g_Light0_Position", "g_Light0_DiffuseLite",    "g_Light0_DiffuseDark", "g_Light_AmbientLite",
                "g_Light_AmbientDark", "g_Light0_Specular",     "g_TextureEnvironmentCube", "g_World",
                "g_WorldViewProjection", "g_TeamColor",         "g_MinShadow",          "colorMultiplier",
                "g_Time",              "g_TextureNoise3D",      "g_GlowColor",          "g_CloudColor",
                "g_TextureDiffuse2",   "g_Radius",              "g_CoronaStartColor",   "g_CoronaEndColor",
                "g_CoronaStartColorDistance", "g_CoronaEndColorDistance"};
            Test::RecordingDeviceSetup setup;
            for (const char16_t* name : {u"GS_Ship.fx", u"GS_Planet.fx", u"GS_Star.fx", u"GS_StarCorona.fx",
                                         u"GS_PlanetCorona.fx", u"Prim3D_Primative.fx"})
            {
                setup.effects[name] = Test::EffectDeclaration{{"RenderWithPixelShader"}, parameters, 1};
            }
            // The key has to match the file that Device creates and, without its extension, the
            // texture name given to the mesh's material.
            setup.images[u"BenchGlow.dds"] = DeviceImageInfo{DeviceFormat::A8R8G8B8, 8, 8, 1};
            return setup;
        }

        // The effect files in a data folder and the recording device made,
        // as the particle benchmark does.
        class Device
        {
        public:
            Device()
                : m_Folder(std::filesystem::temp_directory_path() / "kvar-mesh-render-bench"),
                  m_Factory(Setup()), m_Layer(m_Factory)
            {
                // Makes m_Folder as well as its subfolder, so it must come before the streams
                // below: an ofstream creates no folders and would fail without a word.
                std::filesystem::create_directories(m_Folder / "PipelineEffect");
                // The ship effect wants a self-illumination texture on each material.
                std::ofstream(m_Folder / "BenchGlow.dds");
                // One empty file per effect ID. Each temporary stream closes at the end of its
                // statement, so the files exist before the device is made.
                for (int id = 0; id < PipelineEffectID::EnumSize; ++id)
                {
                    std::ofstream(m_Folder / "PipelineEffect" / Test::ToUtf8(PipelineEffectID::ToName(id)));
                }
                std::u16string path;
                // Rewrites the path with backslashes, so "/tmp/x" becomes "\tmp\x". The cast
                // through unsigned char stops sign extension: byte 0xE9 becomes 0x00E9 and not
                // 0xFFE9 where char is signed.
                for (char c : m_Folder.string())
                {
                    path += c == '/' ? u'\\' : char16_t(static_cast<unsigned char>(c));
                }
                g_Core.GetDataFileSystem()->AddSearchPath(path.c_str());
                g_Core.SetD3D9(&m_Layer);
                // Both systems register before CreateDevice, so they are already on the layer's
                // list when the device comes up.
                m_Layer.RegisterDeviceChangeCallback(&g_PipelineEffectSystem);
                m_Layer.RegisterDeviceChangeCallback(&g_Prim3D);
                m_Layer.CreateDevice();
                m_Factory.GetDevice()->SetLogging(false);
            }

            ~Device()
            {
                // The device goes first, while g_Core still points at the layer. The pointer is
                // then cleared before m_Layer is destroyed as a member, or g_Core would keep a
                // dangling one.
                m_Layer.ReleaseDevice();
                g_Core.SetD3D9(nullptr);
                std::filesystem::remove_all(m_Folder);
            }

        private:
            // Members are built in this order and destroyed in reverse, so m_Factory exists before
            // m_Layer takes it and outlives it.
            std::filesystem::path m_Folder;
            Test::RecordingDeviceFactory m_Factory;
            D3D9 m_Layer;
        };

        void BM_MeshRender(benchmark::State& state)
        {
            // Declared first and so destroyed last: the locals below go while the device still
            // exists.
            Device device;
            Test::TestCamera view;
            Test::TestWorld world(2);
            // One triangle: each draw reaches the device.
            Mesh mesh{Mesh::TextureOptions()};
            mesh.GetData().GetVertices().SetSize(3);
            mesh.GetData().GetMaterials().SetSize(1);
            mesh.GetData().GetTriangles().SetSize(1);
            mesh.GetData().GetTriangles()[0] = MeshTriangle{0, 1, 2, 0};
            mesh.GetData().SetBoundingRadius(50.0f);
            mesh.GetData().GetMaterials()[0].m_SelfIlluminationTextureFileName = u"BenchGlow";

            std::vector<Entity*> meshList;
            // Places an entity on a grid of 50 columns, with integer division giving the row.
            // Index 123 is column 23, row 2: x = 1000 + 23 * 200 = 5600 and y = 1000 + 2 * 200 =
            // 1400. All entities share the one mesh by pointer.
            const auto add = [&](unsigned kinds, int category, int index) {
                Test::TestEntity& entity = world.Create(kinds | Test::TestKind::Mesh);
                entity.hasMesh = true;
                entity.currentMesh = &mesh;
                entity.meshCategory = category;
                entity.radius = 50.0f;
                entity.basis.m_Position =
                    GalaxyPosition(0, 0, 0, Vector3(1000.0f + float(index % 50) * 200.0f,
                                                    1000.0f + float(index / 50) * 200.0f, 5000.0f));
                meshList.push_back(&entity);
            };
            // Each kind counts from index 0, so the first ships stand where the stars and planets
            // do. The list ends with 2,250 entities, or 650 in a smoke run.
            for (int i = 0; i < STARS; ++i)
            {
                add(Test::TestKind::Star, 4, i);
            }
            for (int i = 0; i < PLANETS; ++i)
            {
                add(Test::TestKind::Planet, 3, i);
            }
            for (int i = 0; i < SHIPS; ++i)
            {
                add(Test::TestKind::Frigate, 2, i);
            }
            // Visibility is written by hand before UpdateCaches, stamped with the view's own frame
            // number. The distance is a flat 5000 for every entity, whatever its place on the
            // grid.
            for (Entity* entity : meshList)
            {
                RenderVisibility& visibility = entity->GetIRenderPtr()->GetVisibility(CameraID::Main);
                visibility.m_RenderBasisFrame = view.frame;
                visibility.m_DistanceFrame = view.frame;
                visibility.m_DistanceToCamera = 5000.0f;
            }

            GalaxyCamera camera;
            EntityMeshRenderer renderer(0, &camera);
            CoronaSystem coronas;
            coronas.starInfo.radiusMultiplier = 1.5f;
            coronas.planetInfo.radiusMultiplier = 1.2f;
            PostProcess multipliers;
            // The renderer is given addresses, so coronas and multipliers must stay alive for as
            // long as Render is called.
            renderer.SetSources({&coronas, &multipliers, nullptr});
            // Runs once, outside the timed loop, so the benchmark measures drawing from filled
            // caches and not the filling.
            renderer.UpdateCaches(meshList, {}, -1);
            // The first frame makes whatever the draws keep.
            renderer.Render(false);

            const long long allocationsBefore = Bench::GetAllocationCount();
            for (auto _ : state)
            {
                renderer.Render(false);
            }
            // Read before the counters are set, since adding entries to that map allocates and
            // would be counted as the renderer's.
            const long long allocations = Bench::GetAllocationCount() - allocationsBefore;
            // The cache sizes show whether the entities arrived: a full run with all of them
            // cached reports 2000, 200 and 50.
            state.counters["ships"] = double(renderer.GetCache(EntityMeshRenderer::Ships).size());
            state.counters["planets"] = double(renderer.GetCache(EntityMeshRenderer::Planets).size());
            state.counters["stars"] = double(renderer.GetCache(EntityMeshRenderer::Stars).size());
            // The max keeps the division from zero iterations. 600 allocations over 300 iterations
            // give 2 per frame.
            state.counters["allocationsPerFrame"] =
                double(allocations) / double(std::max<int64_t>(state.iterations(), 1));
            // The caches are emptied and the mesh's render data released by hand here, before
            // Device's destructor releases the device.
            renderer.EmptyCaches();
            mesh.ReleaseRenderData();
        }
        BENCHMARK(BM_MeshRender)->Unit(benchmark::kMillisecond);
    }
}

BENCHMARK_MAIN();
