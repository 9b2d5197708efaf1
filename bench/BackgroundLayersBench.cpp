// One frame of the background layers of 300 planets at the pools' default
// capacities ("MaxAsteroidCount" 10,000 asteroids, "MaxDustCloudParticleCount"
// 5,000 dust particles, both used up): every field spun, every cloud drawn
// and every planet's 20 elevator stations brought to their counts and their
// cars placed, on the tests' recording device with its log switched off.
// Target (Release): under 2 ms a frame, and no allocation after the first.

#include "Engine/Core/Core.h"
#include "Engine/DirectX/D3D9.h"
#include "Engine/File/DataFileSystem.h"
#include "Engine/Math/Matrix33.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Render/Color.h"
#include "Engine/Render/PipelineEffect/PipelineEffectSystem.h"
#include "Engine/Render/Prim3D.h"
#include "Game/Render/BackgroundLayers.h"
#include "Game/Render/PlanetLayers.h"
#include "Support/AllocationCount.h"
#include "Support/RecordingGraphicsDevice.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

namespace Kvar
{
    namespace
    {
        // The pool shares in FillDefinitions are derived from this number, so the pools still fill
        // when it changes.
        constexpr int PLANETS = 300;
        constexpr int STATIONS = 20;

        // The effect files in a data folder and the recording device made,
        // with the pipeline effects and Prim3D on it.
        class Device
        {
        public:
            // The order matters: the files and the search path come first, then the callbacks are
            // registered, and only then is the device created, so that the effect system and
            // Prim3D are told about it.
            Device()
                : m_Folder(std::filesystem::temp_directory_path() / "kvar-background-bench"), m_Factory(Setup()),
                  m_Layer(m_Factory)
            {
                std::filesystem::create_directories(m_Folder / "PipelineEffect");
                for (int id = 0; id < PipelineEffectID::EnumSize; ++id)
                {
                    // The temporary stream creates an empty file and closes it at the end of the
                    // statement. One is made for each effect id.
                    std::ofstream(m_Folder / "PipelineEffect" / Test::ToUtf8(PipelineEffectID::ToName(id)));
                }
                std::u16string path;
                for (char c : m_Folder.string())
                {
                    // Going through unsigned char keeps a byte above 127 from being sign-extended:
                    // 0xC3 becomes 0x00C3 and not 0xFFC3.
                    path += c == '/' ? u'\\' : char16_t(static_cast<unsigned char>(c));
                }
                g_Core.GetDataFileSystem()->AddSearchPath(path.c_str());
                g_Core.SetD3D9(&m_Layer);
                m_Layer.RegisterDeviceChangeCallback(&g_PipelineEffectSystem);
                m_Layer.RegisterDeviceChangeCallback(&g_Prim3D);
                m_Layer.CreateDevice();
                // Has to follow CreateDevice, which makes the device. With logging on, the
                // recording itself would add to the time and the allocations being measured.
                m_Factory.GetDevice()->SetLogging(false);
            }

            // Takes things down in reverse: the device goes while both callbacks are still
            // registered, then they are removed, and g_Core lets go of m_Layer before that member
            // is destroyed.
            ~Device()
            {
                m_Layer.ReleaseDevice();
                m_Layer.UnregisterDeviceChangeCallback(&g_Prim3D);
                m_Layer.UnregisterDeviceChangeCallback(&g_PipelineEffectSystem);
                g_Core.SetD3D9(nullptr);
                std::filesystem::remove_all(m_Folder);
            }

            // g_Core holds the address of m_Layer, and the destructor deletes the folder, so a
            // copy would break both.
            Device(const Device&) = delete;
            Device& operator=(const Device&) = delete;

        private:
            // Static because it runs in the constructor's initialiser list, before the object is
            // complete. The effect files are empty, so the technique and parameter names of the
            // additive particle effect are declared here instead.
            static Test::RecordingDeviceSetup Setup()
            {
                Test::RecordingDeviceSetup setup;
                setup.effects[u"Particle_Additive.fx"] = Test::EffectDeclaration{
                    {"RenderWithPixelShader"}, {"g_WorldViewProjection", "g_TextureDiffuse0", "g_TextureDiffuse1"}, 1};
                return setup;
            }

            // Members are initialised in this order whatever the initialiser list says. The layer
            // must stay behind the factory that it is constructed from.
            std::filesystem::path m_Folder;
            Test::RecordingDeviceFactory m_Factory;
            D3D9 m_Layer;
        };

        // One template of one cluster, one cloud of one clump, both asking
        // for a little more than their pool's share, so the pools fill.
        void FillDefinitions(BackgroundLayers& layers)
        {
            // The definitions refer to each other by name: the cluster finds its meshes through
            // "Rocks" and the clump its textures through "Haze", while the benchmark asks for
            // "Belt" and "Thin". A renamed entry has to be changed in both places.
            AsteroidMeshGroup& group = layers.asteroids.meshGroups.AddNew();
            group.name = u"Rocks";
            AsteroidTemplate& belt = layers.asteroids.templates.AddNew();
            belt.name = u"Belt";
            AsteroidTemplateCluster& cluster = belt.clusters.AddNew();
            cluster.meshGroupName = u"Rocks";
            // 10,000 / 300 is 33 in whole numbers, and the added one makes 34. Over 300 planets
            // that asks for 10,200 asteroids, a little more than the pool holds.
            cluster.asteroidCount = 10000 / PLANETS + 1;
            cluster.minDistance = 0.1f;
            cluster.maxDistance = 0.3f;
            cluster.maxZOffset = 0.1f;
            cluster.maxAngle = 360.0f;
            cluster.minAngularSpeed = 0.1f;
            cluster.maxAngularSpeed = 0.5f;

            DustCloudTextureGroup& haze = layers.dustClouds.textureGroups.AddNew();
            haze.name = u"Haze";
            haze.textureNames.AddNew();
            DustCloudTemplate& thin = layers.dustClouds.templates.AddNew();
            thin.name = u"Thin";
            DustCloudClumpTemplate& clump = thin.clumps.AddNew();
            clump.instanceCount = 1;
            clump.textureGroupName = u"Haze";
            clump.minDistance = 0.1f;
            clump.maxDistance = 0.5f;
            clump.radius = 300.0f;
            clump.minParticleWidth = 50.0f;
            clump.maxParticleWidth = 100.0f;
            // Equal bounds take the chance out of the count: 5,000 / 300 + 1 is 17 for each cloud,
            // or 5,100 particles over 300 planets.
            clump.minParticles = clump.maxParticles = 5000 / PLANETS + 1;
            layers.dustClouds.fullVisibilityDistance = 0.5f;
            layers.dustClouds.fullAlphaDistance = 1.5f;

            layers.elevators.numCars = 4;
            layers.elevators.maxTravelTime = 6.0f;
            layers.elevators.carPathMinTDelta = 0.2f;
            RandomStream paths;
            paths.Seed(3);
            // The settings above are filled in before the paths are built, and the fixed seed
            // gives the same paths on each run.
            layers.elevators.BuildCarPaths(paths);
        }

        void BM_BackgroundLayersFrame(benchmark::State& state)
        {
            // Declared first so that it is destroyed last, after the layers and planets that draw
            // through it.
            Device device;
            BackgroundLayers layers;
            layers.GetAsteroidPool().Initialize(10000);
            layers.GetDustPool().Initialize(5000);
            FillDefinitions(layers);
            std::vector<std::unique_ptr<PlanetLayers>> planets;
            RandomStream stream;
            stream.Seed(17);
            for (int i = 0; i < PLANETS; ++i)
            {
                // Each planet is allocated separately, so its address stays the same while the
                // vector grows.
                PlanetLayers& planet = *planets.emplace_back(std::make_unique<PlanetLayers>());
                layers.dustClouds.CreateCloud(u"Thin", planet.dustCloud, stream, layers.GetDustPool(), 500.0f, 6000.0f);
                layers.asteroids.CreateField(u"Belt", planet.asteroidField, stream, layers.GetAsteroidPool(), 500.0f,
                                             6000.0f);
            }
            int counts[PlanetElevatorSet::KIND_COUNT];
            PlanetElevatorSet::SpreadCount(STATIONS, counts);
            const Matrix33 axes;
            float seconds = 0.0f;
            int tick = 0;
            // One frame moves time on by 0.05 seconds and 5 ticks, then updates and draws each
            // planet in turn.
            auto frame = [&] {
                seconds += 0.05f;
                tick += 5;
                for (int i = 0; i < PLANETS; ++i)
                {
                    PlanetLayers& planet = *planets[size_t(i)];
                    // Sets the planets on a grid of 20 columns and 15 rows, 1,000 apart. Planet
                    // 299 is in column 19 and row 14, which puts it at (19000, 0, 19000).
                    const Vector3 toPlanet(float(i % 20) * 1000.0f, 0.0f, 5000.0f + float(i / 20) * 1000.0f);
                    Asteroids::UpdateField(planet.asteroidField, planet.asteroidField.lastUpdateTime - seconds);
                    // Stored after the update, because the call above still needs the time of the
                    // previous frame.
                    planet.asteroidField.lastUpdateTime = seconds;
                    BackgroundLayers::RenderCloud(planet.dustCloud, toPlanet, axes, Color(1.0f, 1.0f, 1.0f, 0.5f));
                    planet.elevatorSet.Update(counts, seconds, 500.0f, stream);
                    layers.RenderCars(planet.elevatorSet, toPlanet, axes, tick);
                }
            };
            // One frame runs before the counter is read, so what is allocated once on first use
            // does not count against the steady frames.
            frame();

            const long long allocationsBefore = Bench::GetAllocationCount();
            for (auto _ : state)
            {
                frame();
            }
            const long long allocations = Bench::GetAllocationCount() - allocationsBefore;
            state.counters["asteroids"] = double(layers.GetAsteroidPool().GetFixedElementCount());
            state.counters["particles"] = double(layers.GetDustPool().GetFixedElementCount());
            // The division is by at least one, so the counter stays finite if no iteration ran.
            state.counters["allocationsPerFrame"] =
                double(allocations) / double(std::max<int64_t>(state.iterations(), 1));
            // The planets go before the pools are shut down, because their clouds and fields were
            // created from those pools.
            planets.clear();
            layers.GetAsteroidPool().Shutdown();
            layers.GetDustPool().Shutdown();
        }
        BENCHMARK(BM_BackgroundLayersFrame)->Unit(benchmark::kMillisecond);
    }
}

BENCHMARK_MAIN();
