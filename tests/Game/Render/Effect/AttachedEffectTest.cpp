/*
 * Exercises effects attached to an entity: first single effects made through the weapon and buff
 * systems, then a ship's exhaust, where one holder keeps an effect for each matching point of the
 * mesh. Two steps drive the tests separately: simulations.Update ages the particles, while
 * EffectSystems::UpdateAll and RenderAll carry the effects through their lives. Creating an effect
 * plays nothing; a render pass starts it, and a finished or stopped effect stays counted until a
 * later pass removes it. Kept-alive effects also need a renewal after their start before a
 * simulation exists, so the exhaust holder is set up, updated to spawn, taken through a pass and
 * updated again.
 */
#include "EffectTestFixture.h"

#include "Engine/Render/Mesh/Mesh.h"
#include "Game/Render/Effect/ExhaustParticleEffect.h"
#include "Game/Render/Effect/ExhaustParticleEffectMeshDefData.h"
#include "Game/Render/Particle/ParticleSimulation.h"
#include "Game/Render/Particle/ParticleSimulationDefinition.h"
#include "Game/Render/Particle/ParticleRunFixture.h"

#include <initializer_list>

namespace Kvar::Test
{
    namespace
    {
        // Registers one finite and one endless simulation under names, so that tests can tell an
        // effect that ends by itself from one that runs until it is stopped.
        class AttachedEffectTest : public EffectTest
        {
        protected:
            AttachedEffectTest()
            {
                // Short enough that one step of 0.2 leaves the simulation alive and a second one,
                // at 0.4 in total, ends it.
                spark.m_TotalLifeTime = 0.3f;
                ParticleRun::AddStillPoint(spark, 100.0f);
                simulations.Add(spark, u"Spark");
                exhaust.m_HasInfiniteLifeTime = true;
                ParticleRun::AddStillPoint(exhaust, 100.0f);
                simulations.Add(exhaust, u"Exhaust");
            }

            ParticleSimulationDefinition spark;
            ParticleSimulationDefinition exhaust;
            // The references find their definitions by name, so these strings must match those
            // given to simulations.Add; unknownRef matches neither on purpose. Tests pass them by
            // address, and as members they last for the whole test body.
            const ParticleSimulationDefinitionRef sparkRef{u"Spark"};
            const ParticleSimulationDefinitionRef exhaustRef{u"Exhaust"};
            const ParticleSimulationDefinitionRef unknownRef{u"NoSuchEffect"};
        };

        // A loaded mesh (of no file) with points of the names, at x = index,
        // facing along the galaxy's axes.
        void SetPoints(Mesh& mesh, std::initializer_list<const char16_t*> names)
        {
            // Loading happens once per mesh; another call on the same mesh only replaces its
            // points.
            if (!mesh.GetData().IsLoaded())
            {
                mesh.GetData().LoadFromFile(u"TestShip.mesh");
            }
            auto& points = mesh.GetData().GetPoints();
            points.SetSize(int(names.size()));
            int i = 0;
            for (const char16_t* name : names)
            {
                points[i].m_Name = name;
                points[i].m_Position = Vector3(float(i), 0.0f, 0.0f);
                points[i].m_Orientation = Matrix33();
                ++i;
            }
        }

        // Returns -1 when the effect has no simulation, which keeps a lost simulation apart from a
        // running one that holds no particles. The effect itself must not be null.
        int CountParticles(AttachedEffect* effect)
        {
            const ParticleSimulation* simulation = effect->GetSimulation().GetSimulation();
            return simulation != nullptr ? simulation->GetParticleCount() : -1;
        }
    }

    TEST_F(AttachedEffectTest, AOneShotPlaysItsSimulationOnceAndEndsWithIt)
    {
        TestEntity& ship = world.Create(0u);
        MarkExamined(ship, camera.frame);
        AttachedEffect* effect = g_AttachedWeaponsFireEffectSystem.CreateEffect(0.0f, Record(&ship, 0, &sparkRef));
        ASSERT_NE(nullptr, effect);
        EXPECT_EQ(0, simulations.GetLiveCount());
        EffectSystems::RenderAll();
        EXPECT_EQ(1, simulations.GetLiveCount());
        // 0.2 of the 0.3 lifetime has passed, so the following render pass must keep the effect.
        simulations.Update(0.2f);
        EffectSystems::RenderAll();
        EXPECT_EQ(1, g_AttachedWeaponsFireEffectSystem.GetNumEffects());
        simulations.Update(0.2f);
        EXPECT_EQ(0, simulations.GetLiveCount());
        // The simulation is already gone, but the effect leaves its system only when a pass
        // notices that.
        EffectSystems::RenderAll();
        EXPECT_EQ(0, g_AttachedWeaponsFireEffectSystem.GetNumEffects());
    }

    TEST_F(AttachedEffectTest, AnUnresolvableOneShotEndsInTheRenderPassThatStartsIt)
    {
        TestEntity& ship = world.Create(0u);
        MarkExamined(ship, camera.frame);
        g_AttachedWeaponsHitEffectSystem.CreateEffect(0.0f, Record(&ship, 0, &unknownRef));
        g_AttachedWeaponsHitEffectSystem.CreateEffect(0.0f, Record(&ship, 0, nullptr));
        EffectSystems::RenderAll();
        // Two effects were created but one unknown name is counted: the null reference has no name
        // to look up. Both still have to end in this single pass.
        EXPECT_EQ(1, simulations.unknownNameCount);
        EXPECT_EQ(0, g_AttachedWeaponsHitEffectSystem.GetNumEffects());
    }

    TEST_F(AttachedEffectTest, AKeptAliveEffectRunsWhileRenewedAndEndsWhenStopped)
    {
        TestEntity& ship = world.Create(0u);
        AttachedEffect* effect = g_AttachedBuffEffectSystem.CreateEffect(0.0f, Record(&ship, 1, &exhaustRef));
        ASSERT_NE(nullptr, effect);
        // Before its start a renewal does nothing; the start plays no simulation.
        effect->KeepAlive();
        EffectSystems::RenderAll();
        EXPECT_EQ(0, simulations.GetLiveCount());
        effect->KeepAlive();
        EXPECT_EQ(1, simulations.GetLiveCount());
        // Renewing a running effect must reuse its simulation, hence a created count that stays at
        // 1.
        effect->KeepAlive();
        EXPECT_EQ(1, simulations.createdCount);

        effect->Stop();
        // Stopping ends the simulation at once, while the effect stays in its system until the
        // next render pass.
        EXPECT_EQ(0, simulations.GetLiveCount());
        EXPECT_EQ(1, g_AttachedBuffEffectSystem.GetNumEffects());
        EffectSystems::RenderAll();
        EXPECT_EQ(0, g_AttachedBuffEffectSystem.GetNumEffects());
    }

    TEST_F(AttachedEffectTest, AKeptAliveEffectStoppedBeforeItsDelayIsReleasedUnstarted)
    {
        TestEntity& ship = world.Create(0u);
        RecordingHolder holder;
        AttachedEffect* effect = g_AttachedBuffEffectSystem.CreateEffect(0.5f, Record(&ship, 1, &exhaustRef));
        effect->SetReference(&holder);
        // Starts as true so that the final check can pass only if the callback ran and read false.
        bool wasStarted = true;
        // The started flag is read during the release, because the effect pointer should not be
        // used once the system has let go of it.
        holder.onReleased = [&](EffectWithReference*) { wasStarted = effect->m_IsStarted; };
        effect->Stop();
        // A step of 1.0 goes past the 0.5 delay, so the effect would be due to start had it not
        // been stopped.
        EffectSystems::UpdateAll(1.0f);
        EffectSystems::RenderAll();
        EXPECT_EQ(0, g_AttachedBuffEffectSystem.GetNumEffects());
        ASSERT_EQ(1u, holder.released.size());
        EXPECT_FALSE(wasStarted);
    }

    TEST_F(AttachedEffectTest, AnEffectUnderAParentIsReleasedWithItsEntity)
    {
        TestEntity& ship = world.Create(0u);
        MarkExamined(ship, camera.frame);
        EffectParent parent;
        g_AttachedWeaponsHitEffectSystem.CreateEffect(0.0f, Record(&ship, 0, &sparkRef), &parent);
        EffectSystems::UpdateAll(1.0f);
        EffectSystems::RenderAll();
        // The system passes do not start an effect that hangs under a parent, even with no delay
        // and after a full step.
        EXPECT_EQ(0, simulations.createdCount);
        // Removing the entity has to clear both sides: the system's count and the parent's list of
        // children.
        EffectSystems::OnEntityRemoved(ship, EffectSystems::REMOVAL_KIND_RELEASE);
        EXPECT_EQ(0, g_AttachedWeaponsHitEffectSystem.GetNumEffects());
        EXPECT_EQ(0, parent.GetChildCount());
    }

    // Gives the ship a mesh with two exhaust points around an unrelated one, so that slot numbers
    // and mesh point indices differ: slot 1 belongs to point 2. The radius of 2 puts the limit of
    // 50 radii at a distance of 100.
    class ExhaustTest : public AttachedEffectTest
    {
    protected:
        ExhaustTest()
            : ship(world.Create(TestKind::Mesh | TestKind::RigidBody | TestKind::ShipPhysics))
        {
            SetPoints(mesh, {u"Exhaust", u"Flair-Light", u"Exhaust"});
            capture.TakeAll();
            ship.hasMesh = true;
            ship.currentMesh = &mesh;
            ship.radius = 2.0f;
        }

        void SetSpeed(float speed)
        {
            ship.SetLinearVelocity(Vector3(0.0f, 0.0f, speed));
            // A step of zero time leaves the ship where it is, so distances set by a test still
            // hold.
            ship.Integrate(0.0f);
        }

        // Set up, spawned, started and renewed once, so that every slot
        // holds a running simulation.
        void StartExhaust(ExhaustParticleEffect& effect)
        {
            effect.Setup(&shared, &exhaustRef);
            effect.Update(CameraID::Main);
            EffectSystems::UpdateAll(1.0f);
            EffectSystems::RenderAll();
            effect.Update(CameraID::Main);
        }

        Mesh mesh{Mesh::TextureOptions()};
        TestEntity& ship;
        ExhaustParticleEffectMeshDefData shared;
    };

    TEST_F(ExhaustTest, SetupFindsTheExhaustPointsOnceForEveryShipOfTheDefinition)
    {
        ExhaustParticleEffect first(&ship);
        ExhaustParticleEffect second(&ship);
        first.Setup(&shared, &exhaustRef);
        second.Setup(&shared, &exhaustRef);
        EXPECT_EQ(2, first.GetSlotCount());
        ASSERT_EQ(2, shared.meshPointIndices.Size());
        // Points 0 and 2 carry the exhaust name; the light at index 1 is skipped.
        EXPECT_EQ(0, shared.meshPointIndices[0]);
        EXPECT_EQ(2, shared.meshPointIndices[1]);
        // The indices are shared by both holders and counted by reference: the first Teardown must
        // leave them for the second holder, and the last one empties them.
        EXPECT_EQ(2, shared.setupReferenceCount);
        first.Teardown();
        EXPECT_EQ(1, shared.setupReferenceCount);
        EXPECT_EQ(2, shared.meshPointIndices.Size());
        second.Teardown();
        EXPECT_EQ(0, shared.setupReferenceCount);
        EXPECT_EQ(0, shared.meshPointIndices.Size());
        EXPECT_EQ(0, second.GetSlotCount());
    }

    TEST_F(ExhaustTest, SlotsSpawnKeptAliveColouredEffectsAtTheirPoints)
    {
        ExhaustParticleEffect effect(&ship);
        effect.SetColor(Color(0.25f, 0.5f, 0.75f, 1.0f));
        StartExhaust(effect);
        ASSERT_EQ(2, effect.GetSlotCount());
        for (int i = 0; i < 2; ++i)
        {
            AttachedEffect* slot = effect.GetSlot(i);
            ASSERT_NE(nullptr, slot);
            EXPECT_EQ(&effect, slot->GetReference());
            EXPECT_TRUE(slot->NeedsToBeKeptAlive());
            // Slot i sits on mesh point 2 * i, and SetPoints places each point at x = index, so
            // the offsets are 0 and 2.
            EXPECT_EQ(Vector3(float(2 * i), 0.0f, 0.0f), slot->GetSpawnInfo().offset.m_Offset);
            EXPECT_TRUE(slot->GetSimulation().m_NeedsToUseShipPhysics);
            EXPECT_EQ(0.75f, slot->GetSimulation().GetParticleColor().b);
        }
        EXPECT_EQ(2, simulations.GetLiveCount());
        SetSpeed(10.0f);
        // At speed 10 and well within 50 radii the exhaust emits, which the read of the first
        // particle below depends on.
        SetCameraDistance(ship, 10.0f);
        effect.Update(CameraID::Main);
        simulations.Update(0.1f);
        const ParticleSimulation* simulation = effect.GetSlot(0)->GetSimulation().GetSimulation();
        ASSERT_NE(nullptr, simulation);
        const Particle* particle = *simulation->GetGroup(0)->GetParticles().ConstBegin();
        EXPECT_EQ(0.25f, particle->m_Color.r);
        EXPECT_EQ(0.5f, particle->m_Color.g);
    }

    TEST_F(ExhaustTest, StandingStillEmitsNothingNearIsUnlimitedAndFarAwayOneParticle)
    {
        ExhaustParticleEffect effect(&ship);
        SetSpeed(10.0f);
        SetCameraDistance(ship, 1000.0f); // beyond 50 radii
        StartExhaust(effect);
        effect.Update(CameraID::Main);
        simulations.Update(0.1f);
        simulations.Update(0.1f);
        // Two steps have run, yet the far-away limit holds the count at one.
        EXPECT_EQ(1, CountParticles(effect.GetSlot(0)));

        SetCameraDistance(ship, 100.0f); // within 50 radii
        effect.Update(CameraID::Main);
        simulations.Update(0.1f);
        const int nearCount = CountParticles(effect.GetSlot(0));
        EXPECT_GT(nearCount, 5);

        SetSpeed(1.0f);
        effect.Update(CameraID::Main);
        simulations.Update(0.1f);
        // Speed 1 counts as standing still: the count does not grow, but the particles already
        // emitted stay and both effects remain alive.
        EXPECT_EQ(nearCount, CountParticles(effect.GetSlot(0)));
        EXPECT_EQ(2, g_AttachedExhaustEffectSystem.GetNumEffects());
    }

    TEST_F(ExhaustTest, ASlotWhosePointTheCurrentMeshLacksSpawnsNothing)
    {
        ExhaustParticleEffect effect(&ship);
        effect.Setup(&shared, &exhaustRef);
        Mesh smaller{Mesh::TextureOptions()};
        SetPoints(smaller, {u"Exhaust"});
        capture.TakeAll();
        ship.currentMesh = &smaller;
        effect.Update(CameraID::Main);
        EXPECT_NE(nullptr, effect.GetSlot(0));
        // The shared indices still come from the first mesh. Index 2 does not exist in a mesh of
        // one point, so slot 1 must stay empty instead of reading past the end.
        EXPECT_EQ(nullptr, effect.GetSlot(1));
        // The smaller mesh is declared after the holder and is destroyed before it, so teardown
        // and release are done here while the ship's current mesh still exists.
        effect.Teardown();
        EffectSystems::ReleaseAll();
    }

    TEST_F(ExhaustTest, AShipQueuedForReleaseOrOutsideTheGalaxySpawnsNothing)
    {
        ExhaustParticleEffect effect(&ship);
        effect.Setup(&shared, &exhaustRef);
        // Setup has already made the slots, so an empty slot 0 shows that the spawn itself was
        // refused.
        world.ReleaseEntity(ship);
        effect.Update(CameraID::Main);
        EXPECT_EQ(nullptr, effect.GetSlot(0));
        EXPECT_EQ(0, g_AttachedExhaustEffectSystem.GetNumEffects());
        effect.Teardown();
    }

    TEST_F(ExhaustTest, ReleasedEffectsEmptyTheirSlotsAndTheNextUpdateSpawnsAgain)
    {
        ExhaustParticleEffect effect(&ship);
        effect.Setup(&shared, &exhaustRef);
        effect.Update(CameraID::Main);
        EffectSystems::ReleaseAll();
        // The holder must forget effects released behind its back, or its slots would point at
        // effects that are gone.
        EXPECT_EQ(nullptr, effect.GetSlot(0));
        EXPECT_EQ(nullptr, effect.GetSlot(1));
        effect.Update(CameraID::Main);
        EXPECT_NE(nullptr, effect.GetSlot(0));
        EXPECT_EQ(2, g_AttachedExhaustEffectSystem.GetNumEffects());
    }

    TEST_F(ExhaustTest, AHolderDestroyedWhileItsEffectsLiveDetachesFromThem)
    {
        {
            // The inner scope destroys the holder while the global system still owns its two
            // effects.
            ExhaustParticleEffect effect(&ship);
            StartExhaust(effect);
        }
        EXPECT_EQ(2, g_AttachedExhaustEffectSystem.GetNumEffects());
        // Destroying the holder stops the simulations immediately and clears the back references,
        // so the effects that remain cannot call a dead holder.
        EXPECT_EQ(0, simulations.GetLiveCount());
        for (const AttachedEffect* slot : *g_AttachedExhaustEffectSystem.GetEffects())
        {
            EXPECT_EQ(nullptr, slot->GetReference());
        }
        // Stopped: they go in the next pass, telling no one.
        EffectSystems::RenderAll();
        EXPECT_EQ(0, g_AttachedExhaustEffectSystem.GetNumEffects());
    }
}
