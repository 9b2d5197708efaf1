// One frame of the particle system: UpdateAll and the render pass (the
// billboard pass; no mesh groups) over 40,000 particles in 2,000
// simulations, each group acted on by five affectors, drawn on the tests'
// recording device with its log switched off. The target is 8 ms a frame,
// half a frame at 60 Hz.

#include "Engine/Core/Core.h"
#include "Engine/DirectX/D3D9.h"
#include "Engine/File/DataFileSystem.h"
#include "Engine/Render/PipelineEffect/PipelineEffectSystem.h"
#include "Engine/Render/Prim3D.h"
#include "Engine/Time/TimeSystem.h"
#include "Game/Render/Particle/ParticleAffector.h"
#include "Game/Render/Particle/ParticleEmitterKinds.h"
#include "Game/Render/Particle/ParticleSimulationController.h"
#include "Game/Render/Particle/ParticleSimulationDefinition.h"
#include "Game/Render/Particle/ParticleSimulationSystem.h"
#include "Game/Space/GalaxyBasis.h"
#include "Support/RecordingGraphicsDevice.h"

#include "Support/BenchCamera.h"

#include <benchmark/benchmark.h>

#include <deque>
#include <filesystem>
#include <fstream>

namespace Kvar
{
    namespace
    {
        // Times whole particle frames at a constant load. Frame sets up the effect files, the
        // device and one shared definition, starts the global simulation system with 2,000
        // simulations and runs one Step to fill them; the timed loop then repeats Step. The
        // particles are given a lifetime too long to end during a run, so each iteration handles
        // the same number. The core, the time system and the simulation system are globals, so two
        // Frame objects must not exist at once.
        constexpr int SIMULATIONS = 2000;
        constexpr int PARTICLES_PER_SIMULATION = 20;

        class BenchController final : public ParticleSimulationController
        {
        public:
            explicit BenchController(int index)
            {
                // A flat grid of 50 columns and 40 rows, 20 units apart: index 1999 sits at x
                // 50980, y 50780. The camera has the grid's corner as its x and y and lies 1,000
                // units away in z.
                m_Basis.m_Position =
                    GalaxyPosition(0, 0, 0, Vector3(50000.0f + float(index % 50) * 20.0f,
                                                    50000.0f + float(index / 50) * 20.0f, 50000.0f));
            }
            ~BenchController() override = default;

            bool GetBasis(GalaxyBasis& basis) override
            {
                basis = m_Basis;
                return true;
            }
            Entity* GetRenderEntity() const override { return nullptr; }

        private:
            GalaxyBasis m_Basis;
        };

        // The effect files in a data folder, the recording device made, the
        // simulation system started with 2,000 simulations of one definition
        // (half its particles attached, half not; all camera facing) and
        // brought to 40,000 particles.
        class Frame
        {
        public:
            Frame()
                : m_Folder(std::filesystem::temp_directory_path() / "kvar-particle-bench"),
                  m_Factory(Setup()), m_Layer(m_Factory)
            {
                std::filesystem::create_directories(m_Folder / "PipelineEffect");
                for (int id = 0; id < PipelineEffectID::EnumSize; ++id)
                {
                    // The unnamed stream creates an empty file and closes it at once; nothing is
                    // written to it.
                    std::ofstream(m_Folder / "PipelineEffect" / Test::ToUtf8(PipelineEffectID::ToName(id)));
                }
                std::u16string path;
                for (char c : m_Folder.string())
                {
                    // Slashes become backslashes, so a/b turns into a\b. Going through unsigned
                    // char keeps a byte above 127 from being sign-extended into a large 16-bit
                    // value.
                    path += c == '/' ? u'\\' : char16_t(static_cast<unsigned char>(c));
                }
                g_Core.GetDataFileSystem()->AddSearchPath(path.c_str());
                g_Core.SetD3D9(&m_Layer);
                // Both callbacks are registered before CreateDevice, so that they are in place
                // when the device comes up.
                m_Layer.RegisterDeviceChangeCallback(&g_PipelineEffectSystem);
                m_Layer.RegisterDeviceChangeCallback(&g_Prim3D);
                m_Layer.CreateDevice();
                // With logging on, the record would grow with each frame and its cost would be
                // part of the timing.
                m_Factory.GetDevice()->SetLogging(false);

                m_Definition.m_HasInfiniteLifeTime = true;
                for (bool isAttached : {true, false})
                {
                    ParticleEmitter* emitter = m_Definition.CreateEmitter(ParticleEmitterType::Point);
                    // 20 * 20 / 2 gives a rate of 200, which over the 0.25 s of the first Step
                    // would allow 50 particles. The emit count below caps each emitter at 10, so
                    // the two emitters fill a simulation with 20.
                    emitter->m_EmitRate = 20.0f * PARTICLES_PER_SIMULATION / 2;
                    emitter->m_HasInfiniteEmitCount = false;
                    emitter->m_MaxEmitCount = PARTICLES_PER_SIMULATION / 2;
                    // A million seconds against 0.25 s per frame: no particle expires while the
                    // benchmark runs, which keeps the count at 40,000.
                    emitter->m_ParticleLifeTime = 1.0e6f;
                    emitter->m_ParticleMinStartLinearSpeed = 0.5f;
                    emitter->m_ParticleMaxStartLinearSpeed = 2.0f;
                    emitter->m_ParticleMinStartRotation = 0.0f;
                    emitter->m_ParticleMaxStartRotation = 3.0f;
                    emitter->m_PipelineEffectID = PipelineEffectID::PARTICLE_ADDITIVE;
                    emitter->m_AreParticlesAttached = isAttached;
                }
                for (ParticleAffectorType::Enum kind :
                     {ParticleAffectorType::Drag, ParticleAffectorType::Fade, ParticleAffectorType::Jitter,
                      ParticleAffectorType::LinearForceInDirection, ParticleAffectorType::SizeOscillator})
                {
                    // Affectors are made after both emitters because they attach to the emitter
                    // list as it stands at this moment. Each of the five thus acts on the attached
                    // and the unattached half.
                    m_Definition.CreateAffector(kind)->AttachAllEmitters(m_Definition.GetEmitters());
                }

                // The particle capacity is exactly the number the emitters produce, so a higher
                // emit count needs a larger capacity here too.
                g_ParticleSimulationSystem.StartUp(SIMULATIONS, SIMULATIONS * PARTICLES_PER_SIMULATION);
                for (int i = 0; i < SIMULATIONS; ++i)
                {
                    // The system gets the controller's address. A deque does not move its elements
                    // when it grows at the end, whereas a vector would leave the earlier addresses
                    // dangling.
                    g_ParticleSimulationSystem.CreateSimulation(&m_Definition, &m_Controllers.emplace_back(i));
                }
                // Emits all the particles before timing starts, so the timed frames see a full
                // system.
                Step();
            }

            ~Frame()
            {
                // The simulations were created with pointers to the definition and the
                // controllers, so they are shut down while those members still exist. The core
                // then drops its pointer to the device layer before that layer is destroyed.
                g_ParticleSimulationSystem.Shutdown();
                m_Layer.ReleaseDevice();
                g_Core.SetD3D9(nullptr);
                std::filesystem::remove_all(m_Folder);
            }

            void Step()
            {
                // A frame of five simulation ticks: one adds its 0.05 s.
                for (int tick = 0; tick < 5; ++tick)
                {
                    g_TimeSystem.AdvanceGameTime();
                    g_ParticleSimulationSystem.AccumulateTime(0.05f);
                }
                // The five ticks only add up time, 0.25 s in all; the particles are updated once
                // and then drawn once.
                g_ParticleSimulationSystem.UpdateAll();
                g_ParticleSimulationSystem.Render(m_Camera);
            }

            int GetParticleCount() const { return g_ParticleSimulationSystem.GetParticleCount(); }

        private:
            static Test::RecordingDeviceSetup Setup()
            {
                Test::RecordingDeviceSetup setup;
                // Declares the one effect that both emitters use, with its technique and parameter
                // names, under the file name the device will be asked for.
                setup.effects[u"Particle_Additive.fx"] = Test::EffectDeclaration{
                    {"RenderWithPixelShader"}, {"g_WorldViewProjection", "g_TextureDiffuse0", "g_TextureDiffuse1"}, 1};
                return setup;
            }

            std::filesystem::path m_Folder;
            // Must stay above the device layer: members are initialised in this order, and the
            // layer is constructed from the factory.
            Test::RecordingDeviceFactory m_Factory;
            D3D9 m_Layer;
            ParticleSimulationDefinition m_Definition;
            std::deque<BenchController> m_Controllers;
            Bench::BenchCamera m_Camera{GalaxyPosition(0, 0, 0, Vector3(50000.0f, 50000.0f, 49000.0f))};
        };

        void ParticleFrame(benchmark::State& state)
        {
            Frame frame;
            // Stops the run if the setup produced another count, since the times would then
            // describe a different load.
            if (frame.GetParticleCount() != SIMULATIONS * PARTICLES_PER_SIMULATION)
            {
                state.SkipWithError("the frame does not hold 40,000 particles");
                return;
            }
            for (auto _ : state)
            {
                frame.Step();
            }
            state.counters["particles"] = double(frame.GetParticleCount());
            // Counts each particle once per frame, so the reported rate is particles per second.
            state.SetItemsProcessed(int64_t(state.iterations()) * SIMULATIONS * PARTICLES_PER_SIMULATION);
        }
    }

    BENCHMARK(ParticleFrame)->Unit(benchmark::kMillisecond);
}

BENCHMARK_MAIN();
