/*
 * Exercises the wrapper that plays one particle simulation on an entity, and the hyperspace and
 * atmosphere entry effects built on it. The fixture registers a short and an endless definition by
 * name, and the wrapper starts them through references holding those names. Two times matter: the
 * particles live by the game time given to simulations.Update, while the limit of a kept-alive
 * simulation runs on the real time of the fake clock. The wrapper's controller also feeds the
 * particles a colour and an interpolant, which is taken from the ship's speed or the distance to a
 * planet when that option is on.
 */
#include "EffectTestFixture.h"

#include "Engine/Archive/ArchiveForm.h"
#include "Game/Entity/Support/EntityArchive.h"
#include "Game/Render/Effect/AtmosphereEntryEffect.h"
#include "Game/Render/Effect/HyperspaceEffectSet.h"
#include "Game/Render/Particle/ParticleRunFixture.h"
#include "Game/Render/Particle/ParticleSimulation.h"
#include "Game/Render/Particle/ParticleSimulationDefinition.h"
#include "Support/ArchiveRoundTrip.h"
#include "Support/FakeClock.h"

namespace Kvar::Test
{
    namespace
    {
        class EffectParticleSimulationTest : public EffectTest
        {
        protected:
            EffectParticleSimulationTest()
            {
                // A life of 0.4 s lets a test cross its end with two updates of 0.3 s, while the
                // endless definition ends only by a stop or a keep-alive limit.
                shortLife.m_TotalLifeTime = 0.4f;
                ParticleRun::AddStillPoint(shortLife, 100.0f);
                simulations.Add(shortLife, u"Short");
                endless.m_HasInfiniteLifeTime = true;
                ParticleRun::AddStillPoint(endless, 100.0f);
                simulations.Add(endless, u"Endless");
            }

            // The four options are 0 or 1 and go by position, so a test for a later one has to
            // spell out the zeros before it. The offset and the orientation are left at their
            // defaults.
            void Init(EffectParticleSimulation& simulation, Entity* entity, int keptAlive, int overrideColor = 0,
                      int shipPhysics = 0, int distanceToTarget = 0)
            {
                simulation.Init(entity, GalaxyPositionOffset(), GalaxyOrientation(), keptAlive, overrideColor,
                                shipPhysics, distanceToTarget);
            }

            // Advances the real clock to the time and steps every simulation
            // by a little game time, so only the real time tells.
            void StepAt(uint32_t milliseconds)
            {
                clock.SetRealTime(milliseconds);
                // A case takes three of these steps, 0.03 s of game time in all, so even the short
                // life of 0.4 s can't be what ends the simulation.
                simulations.Update(0.01f);
            }

            FakeClock clock;
            ParticleSimulationDefinition shortLife;
            ParticleSimulationDefinition endless;
            const ParticleSimulationDefinitionRef shortRef{u"Short"};
            const ParticleSimulationDefinitionRef endlessRef{u"Endless"};
        };
    }

    TEST_F(EffectParticleSimulationTest, AKeptAliveSimulationEndsOnceItsLimitPassedWithoutRenewal)
    {
        TestEntity& ship = world.Create(0u);
        struct Case
        {
            const ParticleSimulationDefinitionRef* definition;
            uint32_t aliveAtMs;
            uint32_t endedAtMs;
        };
        // A life of 0.4 s is kept for 1 s at least; an infinite one for 10 s.
        const Case cases[] = {{&shortRef, 900, 1100}, {&endlessRef, 9900, 10100}};
        for (const Case& c : cases)
        {
            EffectParticleSimulation simulation;
            Init(simulation, &ship, 1);
            // The first case leaves the clock at 2000 ms, so each case sets it back to zero before
            // its first start.
            clock.SetRealTime(0);
            simulation.StartAndKeepAlive(*c.definition, 0.0f);
            ASSERT_TRUE(simulation.IsRunning());
            StepAt(c.aliveAtMs);
            EXPECT_TRUE(simulation.IsRunning()) << Narrow(c.definition->GetName().Get());
            // Renewing restarts the limit.
            simulation.StartAndKeepAlive(*c.definition, 0.0f);
            // For the short life the renewal came at 900 ms. At 1800 ms only 900 ms have passed
            // since then and it still runs, while at 2000 ms it is 1100 ms and the limit of 1 s is
            // over. Without the renewal it would have ended before 1800 ms. The endless one is
            // checked the same way at 19800 and 20000 ms.
            StepAt(2 * c.aliveAtMs);
            EXPECT_TRUE(simulation.IsRunning());
            StepAt(c.aliveAtMs + c.endedAtMs);
            EXPECT_FALSE(simulation.IsRunning());
            // Calling again later starts a new one.
            simulation.StartAndKeepAlive(*c.definition, 0.0f);
            EXPECT_TRUE(simulation.IsRunning());
        }
        // Two cases with two creations each, the first start and the one after the end. The
        // renewal in between keeps the running simulation and creates none.
        EXPECT_EQ(4, simulations.createdCount);
    }

    TEST_F(EffectParticleSimulationTest, StartWhileRunningChangesNothingAndTheLifeEndsIt)
    {
        TestEntity& ship = world.Create(0u);
        EffectParticleSimulation simulation;
        Init(simulation, &ship, 0);
        simulation.Start(shortRef, 0.0f);
        const ParticleSimulation* running = simulation.GetSimulation();
        simulation.Start(shortRef, 0.0f);
        // The same pointer and a creation count of 1 show that the second Start neither replaced
        // nor restarted the simulation.
        EXPECT_EQ(running, simulation.GetSimulation());
        EXPECT_EQ(1, simulations.createdCount);
        // After 0.3 s the life of 0.4 s still runs, and after 0.6 s it is over. Without the
        // keep-alive option the game time alone decides.
        simulations.Update(0.3f);
        EXPECT_TRUE(simulation.IsRunning());
        simulations.Update(0.3f);
        EXPECT_FALSE(simulation.IsRunning());
    }

    TEST_F(EffectParticleSimulationTest, OnlyTheColourOptionRecoloursTheParticlesAndAlphaStays)
    {
        TestEntity& ship = world.Create(0u);
        Color plainColor;
        // The order matters: the run without the option stores the definition's own colour, and
        // the second run compares its alpha with it.
        for (int overrideColor : {0, 1})
        {
            EffectParticleSimulation simulation;
            Init(simulation, &ship, 0, overrideColor);
            if (overrideColor == 1)
            {
                simulation.SetParticleColor(Color(0.1f, 0.2f, 0.3f, 0.9f));
            }
            // The recolouring is done by one affector on the controller, present only when the
            // option is on. The count is thus 0 or 1, the same as the option.
            EXPECT_EQ(overrideColor, simulation.GetController().GetNumAffectors());
            simulation.Start(endlessRef, 0.0f);
            simulations.Update(0.1f);
            // The update before this has to have emitted a particle, because the first one is read
            // without a check for an empty list.
            const Particle* particle = *simulation.GetSimulation()->GetGroup(0)->GetParticles().ConstBegin();
            if (overrideColor == 0)
            {
                plainColor = particle->m_Color;
                // Makes sure the plain red isn't 0.1 by chance, or the check of the second run
                // would prove nothing.
                EXPECT_NE(0.1f, plainColor.r);
            }
            else
            {
                EXPECT_EQ(0.1f, particle->m_Color.r);
                EXPECT_EQ(0.2f, particle->m_Color.g);
                EXPECT_EQ(0.3f, particle->m_Color.b);
                // The alpha of 0.9 given to SetParticleColor is dropped, and the particle keeps
                // the one of the plain run.
                EXPECT_EQ(plainColor.a, particle->m_Color.a);
            }
            simulation.Stop();
        }
    }

    TEST_F(EffectParticleSimulationTest, TheShipsSpeedOverAThousandIsTheInterpolant)
    {
        TestEntity& ship = world.Create(TestKind::RigidBody | TestKind::ShipPhysics);
        EffectParticleSimulation simulation;
        Init(simulation, &ship, 0, 0, 1);
        EXPECT_EQ(0.0f, simulation.GetController().GetInterpolant());
        // The speed is the length of (0, 150, 200), which is 250, and 250 / 1000 gives the
        // interpolant 0.25.
        ship.SetLinearVelocity(Vector3(0.0f, 150.0f, 200.0f));
        ship.Integrate(0.0f);
        EXPECT_FLOAT_EQ(0.25f, simulation.GetController().GetInterpolant());

        EffectParticleSimulation plain;
        Init(plain, &ship, 0);
        // Without the ship physics option the interpolant is a fixed 1 even though this ship is
        // moving, so the plain simulation can serve as the measure of full force below.
        EXPECT_EQ(1.0f, plain.GetController().GetInterpolant());

        // A force of 0 to 100 pushes with 25 at that speed: a quarter of what
        // the full force gives the same particle.
        ParticleSimulationDefinition pushed;
        pushed.m_HasInfiniteLifeTime = true;
        ParticleRun::AddStillPoint(pushed, 10.0f)->SetName(u"Jet");
        auto* force = ParticleRun::AddAffector<ParticleAffector_LinearForceInDirection>(pushed);
        force->m_MinForce = 0.0f;
        force->m_MaxForce = 100.0f;
        // The affector finds its emitter by name, so this must match the name given to the still
        // point above. Otherwise no particle would be pushed.
        force->AddAttachedEmitterName(u"Jet");
        simulations.Add(pushed, u"Pushed");
        simulation.Start(ParticleSimulationDefinitionRef(u"Pushed"), 0.0f);
        plain.Start(ParticleSimulationDefinitionRef(u"Pushed"), 0.0f);
        simulations.Update(0.5f);
        const auto firstSpeed = [](const EffectParticleSimulation& effect) {
            return (*effect.GetSimulation()->GetGroup(0)->GetParticles().ConstBegin())->m_Velocity.x;
        };
        // If nothing were pushed, both speeds would be zero and the comparison below would hold
        // for the wrong reason.
        ASSERT_GT(firstSpeed(plain), 0.0f);
        EXPECT_FLOAT_EQ(0.25f * firstSpeed(plain), firstSpeed(simulation));
        // Before the definition goes.
        simulations.DestroyAll();
    }

    TEST_F(EffectParticleSimulationTest, AnEntryVehicleGivesHowFarItIsIntoTheAtmosphere)
    {
        // Without a mesh the atmosphere is 0.75 of the planet's radius deep.
        TestEntity& planet = world.Create(TestKind::Planet);
        // Chosen so that 0.75 of the radius gives a depth of exactly 50, which keeps the fractions
        // below simple.
        planet.radius = 50.0f / 0.75f;
        TestEntity& vehicle = world.Create(TestKind::EntryVehicle);
        vehicle.radius = 1.0f;
        vehicle.Launch(&planet, nullptr, GalaxyPositionOffset());
        EffectParticleSimulation simulation;
        Init(simulation, &vehicle, 0, 0, 0, 1);
        struct Case
        {
            float centreDistance;
            float interpolant;
        };
        // The vehicle's own radius of 1 is taken off the height. 51 above the surface leaves 50,
        // the full depth, and gives 0. 26 leaves 25, half the depth, and gives 0.5. At 1 the
        // vehicle touches the surface and gives 1.
        for (const Case c : {Case{planet.radius + 51.0f, 0.0f}, Case{planet.radius + 26.0f, 0.5f},
                             Case{planet.radius + 1.0f, 1.0f}})
        {
            vehicle.basis.m_Position = GalaxyPosition(0, 0, 0, Vector3(c.centreDistance, 0.0f, 0.0f));
            EXPECT_FLOAT_EQ(c.interpolant, simulation.GetController().GetInterpolant()) << c.centreDistance;
        }
        // No atmosphere above the planet's surface.
        planet.radius = 0.0f;
        // A radius of zero makes the depth zero as well. That is reported and answered with 0,
        // with no division by the depth.
        EXPECT_EQ(0.0f, simulation.GetController().GetInterpolant());
        capture.Expect({u"maxDistance > 0.f"});
    }

    TEST_F(EffectParticleSimulationTest, SaveLoadSaveGivesTheSameBytesWithTheEntitySavedAsItsID)
    {
        TestEntity& ship = world.Create(0u);
        EffectParticleSimulation original;
        // Both the keep-alive and the colour option are on and the offset is not zero, so a field
        // lost in saving or loading would show in the comparison.
        original.Init(&ship, GalaxyPositionOffset(GalaxyPositionOffset::LOCAL_SPACE, Vector3(1.0f, 2.0f, 3.0f)),
                      GalaxyOrientation(GalaxyOrientation::LOCAL_SPACE, Matrix33()), 1, 1, 0, 0);
        for (ArchiveForm form : {ArchiveForm::Text, ArchiveForm::Binary})
        {
            const std::string bytes = WriteArchiveFile(original, u"effect", form, false);
            EffectParticleSimulation loaded;
            // The archive holds only the entity's ID, so a load needs this order: create the map,
            // register the entities under their IDs, read, then resolve the fixups. The pointer
            // can be relied on only after ResolveFixups. Null is registered as -1.
            g_EntityArchive.CreateUIDMap();
            g_EntityArchive.RegisterEntity(nullptr, -1);
            g_EntityArchive.RegisterEntity(&ship, ship.GetEntityID());
            ReadArchiveFile(bytes, loaded, u"effect", false);
            g_EntityArchive.ResolveFixups();
            g_EntityArchive.DestroyUIDMap();
            EXPECT_EQ(&ship, loaded.GetEntity());
            EXPECT_TRUE(loaded.m_NeedsToBeKeptAlive);
            EXPECT_TRUE(loaded.m_NeedsToOverrideParticleColor);
            // Comparing the bytes of a second save covers each saved field, including those
            // without a check of their own here.
            EXPECT_EQ(bytes, WriteArchiveFile(loaded, u"effect", form, false));
            if (form == ArchiveForm::Text)
            {
                // The ID is looked for in the text form only, since the binary form doesn't spell
                // it out.
                EXPECT_NE(std::string::npos, bytes.find("entityID " + std::to_string(ship.GetEntityID())));
            }
        }
        EffectParticleSimulation traced;
        // The earlier map was destroyed in the loop, and the traced object is loaded too, so it
        // needs a map of its own.
        g_EntityArchive.CreateUIDMap();
        g_EntityArchive.RegisterEntity(nullptr, -1);
        g_EntityArchive.RegisterEntity(&ship, ship.GetEntityID());
        ExpectSameTrace(original, traced);
        g_EntityArchive.ResolveFixups();
        g_EntityArchive.DestroyUIDMap();
    }

    TEST_F(EffectParticleSimulationTest, AHyperspaceSetRenewsOnlyItsEnabledSimulationsAndResetStopsBoth)
    {
        TestEntity& ship = world.Create(0u);
        HyperspaceEffectSet set;
        set.Init(&ship);
        EXPECT_TRUE(set.m_IsInitialized);
        EXPECT_TRUE(set.GetSecond().m_NeedsToBeKeptAlive);
        set.KeepAlive(shortRef, endlessRef);
        // Init sets up both simulations but enables neither, so KeepAlive passes over them and
        // creates nothing.
        EXPECT_EQ(0, simulations.GetLiveCount());
        // Besides setting the place of the first simulation, this enables it, as the next
        // KeepAlive shows. The second is enabled through its flag further down.
        set.SetFirst(&ship, GalaxyPositionOffset(GalaxyPositionOffset::LOCAL_SPACE, Vector3(0.0f, 0.0f, 5.0f)),
                     GalaxyOrientation(GalaxyOrientation::LOCAL_SPACE, Matrix33()));
        set.KeepAlive(shortRef, endlessRef);
        EXPECT_TRUE(set.GetFirst().IsRunning());
        EXPECT_FALSE(set.GetSecond().IsRunning());
        EXPECT_EQ(5.0f, set.GetFirst().GetEntityOffset().m_Offset.z);
        set.m_IsSecondEnabled = true;
        set.KeepAlive(shortRef, endlessRef);
        // The first is renewed and the second created, so two are live and not three.
        EXPECT_EQ(2, simulations.GetLiveCount());
        set.Reset();
        EXPECT_EQ(0, simulations.GetLiveCount());
        EXPECT_FALSE(set.m_IsFirstEnabled);
    }

    TEST_F(EffectParticleSimulationTest, ThePlayersHyperspaceEffectPlaysAsABuffEffectOfAShipInTheGalaxy)
    {
        TestWorld players(1);
        TestEntity& ship = players.Create(0u);
        ship.SetPlayerIndex(0, 0);
        players.Player(0).hyperspaceEffect = &shortRef;
        // The buff effect goes through the usual culling, so the ship must have the examined mark
        // of the current frame.
        MarkExamined(ship, camera.frame);
        HyperspaceEffectSet::PlayPlayerEffect(&ship);
        ASSERT_EQ(1, g_AttachedBuffEffectSystem.GetNumEffects());
        const AttachedEffect* effect = *g_AttachedBuffEffectSystem.GetEffects()->ConstBegin();
        EXPECT_EQ(&shortRef, effect->GetSpawnInfo().definition);
        EXPECT_FALSE(effect->NeedsToBeKeptAlive());
        players.ReleaseEntity(ship);
        HyperspaceEffectSet::PlayPlayerEffect(&ship);
        // Still the one effect of the first call: a ship released from the galaxy gets no new one.
        EXPECT_EQ(1, g_AttachedBuffEffectSystem.GetNumEffects());
        capture.TakeAll();
    }

    TEST_F(EffectParticleSimulationTest, AnAtmosphereEntryEffectStopsItsSimulationWhenItGoes)
    {
        TestEntity& vehicle = world.Create(TestKind::EntryVehicle);
        {
            // The inner scope is the point of the test. The effect is never stopped by hand, so
            // the live count can fall from 1 to 0 only through its destructor at the closing
            // brace.
            AtmosphereEntryEffect entry;
            Init(entry.GetSimulation(), &vehicle, 0, 0, 0, 1);
            entry.GetSimulation().Start(endlessRef, 0.0f);
            EXPECT_EQ(1, simulations.GetLiveCount());
        }
        EXPECT_EQ(0, simulations.GetLiveCount());
    }
}
