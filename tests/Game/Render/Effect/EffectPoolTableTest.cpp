/*
 * Checks what sets the beam, trail, path, missile and shield pools apart: their capacities, what
 * they need before they create an effect, and which entity's release ends it. One source and one
 * target serve all five kinds, so changing the camera or a mark of the target shows which
 * condition a kind depends on.
 */
#include "EffectTestFixture.h"

#include <string>

namespace Kvar::Test
{
    namespace
    {
        using EffectPoolTableTest = EffectTest;
    }

    TEST_F(EffectPoolTableTest, TheFiveFlightAndSurfaceKindsHaveTheirCapacities)
    {
        EXPECT_EQ(1000, LinearPathEffectSystem::MAX_NUM_EFFECTS);
        EXPECT_EQ(1000, BeamEffectSystem::MAX_NUM_EFFECTS);
        EXPECT_EQ(1000, ShieldEffectSystem::MAX_NUM_EFFECTS);
        EXPECT_EQ(1000, MissileEffectSystem::MAX_NUM_EFFECTS);
        EXPECT_EQ(250, TrailEffectSystem::MAX_NUM_EFFECTS);
        // The memory is that of the full capacity plus the system object itself, however many
        // trails are alive.
        EXPECT_EQ(g_TrailEffectSystem.GetPool().GetElementSize() * 250u + sizeof(g_TrailEffectSystem),
                  g_TrailEffectSystem.GetMemorySize());
    }

    TEST_F(EffectPoolTableTest, BeamsAndTrailsNeedOnlyAnActiveCameraTheFlightsAndShieldsTheVisibleMark)
    {
        TestEntity& source = world.Create(0u);
        TestEntity& target = world.Create(0u);
        BeamEffectSpawnInfo beam;
        beam.Init(nullptr, nullptr, Color(), Color(), 1.0f, &source, GalaxyPositionOffset(), &target,
                  GalaxyPositionOffset(), 1.0f, nullptr, 0.0f);
        const ExhaustTrailEffect::TrailSpawnInfo trail{&source};
        LinearPathEffectSpawnInfo path;
        path.Init(nullptr, &source, &target, GalaxyPositionOffset(), GalaxyPosition(), GalaxyOrientation(), 1.0f,
                  true);
        MissileEffectSpawnInfo missile;
        missile.Init(nullptr, &source, &target, GalaxyPositionOffset(), GalaxyOrientation(), GalaxyPositionOffset(),
                     0.0f, 1.0f, 1.0f, 1.0f);
        ShieldEffectSpawnInfo shield;
        shield.Init(&target, Vector3(), 0.0f, u"");

        // Neither entity has a mark yet, so the camera is the only thing that changes between the
        // refusals and the creations of the beam and the trail.
        camera.isActive = false;
        EXPECT_EQ(nullptr, g_BeamEffectSystem.CreateEffect(0.0f, beam));
        EXPECT_EQ(nullptr, g_TrailEffectSystem.CreateEffect(0.0f, trail));
        camera.isActive = true;
        EXPECT_NE(nullptr, g_BeamEffectSystem.CreateEffect(0.0f, beam));
        EXPECT_NE(nullptr, g_TrailEffectSystem.CreateEffect(0.0f, trail));

        // Unmarked: refused; the target's visible mark lets the flights and
        // its shield through, the examined mark does not.
        EXPECT_EQ(nullptr, g_LinearPathEffectSystem.CreateEffect(0.0f, path));
        EXPECT_EQ(nullptr, g_MissileEffectSystem.CreateEffect(0.0f, missile));
        EXPECT_EQ(nullptr, g_ShieldEffectSystem.CreateEffect(0.0f, shield));
        MarkExamined(target, camera.frame);
        EXPECT_EQ(nullptr, g_ShieldEffectSystem.CreateEffect(0.0f, shield));
        // Only the target is marked. The source stays unmarked throughout, so one visible entity
        // of the pair is enough for the path and the missile.
        MarkVisible(target, camera.frame);
        EXPECT_NE(nullptr, g_LinearPathEffectSystem.CreateEffect(0.0f, path));
        EXPECT_NE(nullptr, g_MissileEffectSystem.CreateEffect(0.0f, missile));
        EXPECT_NE(nullptr, g_ShieldEffectSystem.CreateEffect(0.0f, shield));

        // Each ends with the release of one of its entities.
        EffectSystems::OnEntityRemoved(target, EffectSystems::REMOVAL_KIND_RELEASE);
        // The beam, the path, the missile and the shield all refer to the target, so its release
        // ends all four although the source is still there.
        EXPECT_EQ(0, g_BeamEffectSystem.GetNumEffects());
        EXPECT_EQ(0, g_LinearPathEffectSystem.GetNumEffects());
        EXPECT_EQ(0, g_MissileEffectSystem.GetNumEffects());
        EXPECT_EQ(0, g_ShieldEffectSystem.GetNumEffects());
        EXPECT_EQ(1, g_TrailEffectSystem.GetNumEffects()) << "a trail ends with its owner only";
        EffectSystems::OnEntityRemoved(source, EffectSystems::REMOVAL_KIND_RELEASE);
        EXPECT_EQ(0, g_TrailEffectSystem.GetNumEffects());
        // The refusals above are ordinary results: a null return comes without a report.
        capture.ExpectNone();
    }
}
