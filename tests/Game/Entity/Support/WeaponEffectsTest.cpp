#include "Engine/Core/Core.h"
#include "Engine/Math/RandomStream.h"
#include "Game/Entity/Interfaces/IBombPlanet.h"
#include "Game/Entity/Interfaces/IDamage.h"
#include "Game/Entity/Support/WeaponEffects.h"
#include "Game/Entity/Support/WeaponEffectsDef.h"
#include "Engine/Render/Mesh/Mesh.h"
#include "Game/Render/Effect/BeamEffect.h"
#include "Game/Render/Effect/EffectSystems.h"
#include "Game/Render/Effect/EffectTestFixture.h"
#include "Game/Render/Particle/ParticleRunFixture.h"
#include "Game/Render/Particle/ParticleSimulationDefinition.h"
#include "Game/Render/Particle/ParticleSimulationDefinitionRef.h"
#include "Support/ReportCapture.h"
#include "Support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace Kvar::Test
{
    TEST(WeaponEffects, BurstSpacesDelaysHitsAndMuzzleSounds)
    {
        ReportCapture capture;
        WeaponEffectsDef beam;
        beam.burstCount = 3;
        beam.burstDelay = 0.2f;
        std::vector<WeaponEffects::Shot> shots = WeaponEffects::PlanBurst(beam, nullptr, false, false, 0.1f, 0.0f, false);
        ASSERT_EQ(shots.size(), 3u);
        EXPECT_FLOAT_EQ(shots[0].delay, 0.1f);
        EXPECT_FLOAT_EQ(shots[1].delay, 0.3f);
        EXPECT_FLOAT_EQ(shots[2].delay, 0.5f);

        WeaponEffectsDef gun;
        gun.burstCount = 9;
        gun.burstDelay = 0.25f;
        gun.muzzleSoundMinRespawnTime = 0.5f;
        shots = WeaponEffects::PlanBurst(gun, nullptr, true, true, 0.0f, 1.0f, true);
        std::vector<int> hits;
        std::vector<int> sounds;
        std::vector<int> shieldImpacts;
        for (size_t i = 0; i < shots.size(); ++i)
        {
            if (shots[i].showsHit)
            {
                hits.push_back(int(i));
            }
            if (shots[i].playsMuzzleSound)
            {
                sounds.push_back(int(i));
            }
            if (shots[i].showsShieldImpact)
            {
                shieldImpacts.push_back(int(i));
            }
            EXPECT_FALSE(shots[i].showsCriticalHit);
        }
        EXPECT_EQ(hits, (std::vector<int>{0, 4, 8}));
        EXPECT_EQ(sounds, (std::vector<int>{0, 2, 4, 6, 8}));
        EXPECT_EQ(shieldImpacts, (std::vector<int>{0, 8}));
        capture.ExpectNone();
    }

    TEST(WeaponEffects, CriticalHitsGrowWithHullDamageAndDrawOnlyVisually)
    {
        ReportCapture capture;
        TestWorld world(0);
        TestEntity& target = world.Create(TestKind::Frigate);
        target.baseMaxHullPoints = 100.0f;
        target.SetCurrentHullPoints(100.0f);
        EXPECT_FLOAT_EQ(WeaponEffects::GetCriticalHitChance(target), 0.05f);
        target.SetCurrentHullPoints(20.0f);
        EXPECT_FLOAT_EQ(WeaponEffects::GetCriticalHitChance(target), 0.2f);
        target.baseMaxHullPoints = 0.0f;
        EXPECT_FLOAT_EQ(WeaponEffects::GetCriticalHitChance(target), 0.05f);

        // Many salvoes at a wreck: criticals show, the game stream never moves.
        target.baseMaxHullPoints = 100.0f;
        target.SetCurrentHullPoints(0.0f);
        WeaponEffectsDef gun;
        gun.burstCount = 4;
        gun.burstDelay = 0.1f;
        const int32_t gameSeed = g_Core.GetDeterministicRandomStream().GetSeed();
        const int32_t visualSeed = g_Core.GetRandomStream().GetSeed();
        int criticals = 0;
        for (int salvo = 0; salvo < 100; ++salvo)
        {
            for (const WeaponEffects::Shot& shot : WeaponEffects::PlanBurst(gun, &target, true, false, 0.0f, 0.0f, true))
            {
                criticals += shot.showsCriticalHit ? 1 : 0;
            }
        }
        EXPECT_GT(criticals, 5);
        EXPECT_LT(criticals, 60);
        EXPECT_EQ(g_Core.GetDeterministicRandomStream().GetSeed(), gameSeed);
        EXPECT_NE(g_Core.GetRandomStream().GetSeed(), visualSeed);
        capture.ExpectNone();
    }

    TEST(WeaponEffects, PersistentEffectCountFollowsHullDamage)
    {
        struct Case
        {
            float hull;
            float maxHull;
            float minHullDamagePercentage;
            unsigned int maxNumEffects;
            int expected;
        };
        const Case cases[] = {
            {40.0f, 100.0f, 0.8f, 4, 2}, {100.0f, 100.0f, 0.8f, 4, 0}, {0.0f, 100.0f, 0.8f, 4, 4},
            {10.0f, 100.0f, 0.0f, 4, 0}, {10.0f, 0.0f, 0.8f, 4, 0},   {90.0f, 100.0f, 0.5f, 3, 0},
        };
        for (const Case& c : cases)
        {
            EXPECT_EQ(IDamage::GetDesiredPersistentEffectCount(c.hull, c.maxHull, c.minHullDamagePercentage,
                                                               c.maxNumEffects),
                      c.expected)
                << c.hull << " of " << c.maxHull;
        }
    }

    namespace
    {
        // A shooter and a target facing the same way, camera 0 active.
        class WeaponEffectsSpawn : public EffectTest
        {
        protected:
            WeaponEffectsSpawn()
            {
                shooter.basis.m_Position = GalaxyPosition(0, 0, 0, Vector3(0.0f, 0.0f, 0.0f));
                target.basis.m_Position = GalaxyPosition(0, 0, 0, Vector3(0.0f, 0.0f, 500.0f));
                target.baseMaxHullPoints = 100.0f;
                target.SetCurrentHullPoints(100.0f);
            }

            // A target mesh of n surface vertices on a ring.
            void GiveTargetVertices(int n)
            {
                DynamicArray<MeshVertex>& vertices = targetMesh.GetData().GetVertices();
                vertices.SetSize(n);
                for (int i = 0; i < n; ++i)
                {
                    const float angle = float(i) * 0.7f;
                    vertices[i].m_Position = Vector3(std::cos(angle) * 10.0f, float(i), std::sin(angle) * 10.0f);
                    vertices[i].m_Normal = Vector3(std::cos(angle), 0.0f, std::sin(angle));
                }
                target.hasMesh = true;
                target.currentMesh = &targetMesh;
            }

            TestEntity& shooter = world.Create(TestKind::Frigate);
            TestEntity& target = world.Create(TestKind::Frigate | TestKind::Damage | TestKind::Mesh);
            Mesh targetMesh{Mesh::TextureOptions()};
        };
    }

    // Each shot of a burst is its own beam, one burst delay after the last.
    TEST_F(WeaponEffectsSpawn, ABeamBurstOfThreeGivesThreeBeamsOneDelayApart)
    {
        WeaponEffectsDef beam;
        beam.weaponType = WeaponType::Beam;
        beam.burstCount = 3;
        beam.burstDelay = 0.2f;
        beam.beamWidth = 2.0f;
        WeaponEffects::HitInfo hit;
        WeaponEffects::InitHitInfo(hit, &target, 1, &shooter, false);
        WeaponEffects::ChooseImpactPoint(hit, false);
        WeaponEffects::FireRecord record;
        BeamEffect* created = nullptr;
        WeaponEffects::InitFireRecord(record, beam, &shooter, &target, true, false, &hit, Vector3(), Matrix33(), 0.1f,
                                      0.0f, 1.5f, &created, true, false);
        const int32_t gameSeed = g_Core.GetDeterministicRandomStream().GetSeed();
        WeaponEffects::SpawnWeaponEffects(record);
        EXPECT_EQ(g_Core.GetDeterministicRandomStream().GetSeed(), gameSeed);
        // The beams look for their (unnamed) textures; nothing else is reported.
        for (const std::u16string& report : capture.TakeTexts())
        {
            EXPECT_EQ(report.rfind(u"*** TextureSystem could not find file", 0), 0u);
        }
        ASSERT_NE(g_BeamEffectSystem.GetEffects(), nullptr);
        std::vector<float> delays;
        for (const BeamEffect* effect : *g_BeamEffectSystem.GetEffects())
        {
            delays.push_back(effect->m_StartDelay);
        }
        ASSERT_EQ(delays.size(), 3u);
        EXPECT_FLOAT_EQ(delays[0], 0.1f);
        EXPECT_FLOAT_EQ(delays[1], 0.3f);
        EXPECT_FLOAT_EQ(delays[2], 0.5f);
        EXPECT_NE(created, nullptr);
        // Beams and projectiles show only where the view drew one of the two.
        EXPECT_FALSE(WeaponEffects::IsVisible(record));
        MarkVisible(target, camera.GetPassStamp());
        EXPECT_TRUE(WeaponEffects::IsVisible(record));
        capture.ExpectNone();
    }

    // With synchronized targeting the first impact point serves every shot;
    // without it each shot draws its own, from the visual stream only.
    TEST_F(WeaponEffectsSpawn, SynchronizedTargetingSharesOneImpactPoint)
    {
        GiveTargetVertices(64);
        const int32_t gameSeed = g_Core.GetDeterministicRandomStream().GetSeed();
        for (bool synchronized : {true, false})
        {
            SCOPED_TRACE(synchronized ? "synchronized" : "each shot its own");
            WeaponEffects::HitInfo hit;
            WeaponEffects::InitHitInfo(hit, &target, 6, &shooter, synchronized);
            std::vector<Vector3> points;
            for (int shot = 0; shot < 6; ++shot)
            {
                WeaponEffects::ChooseImpactPoint(hit, false);
                points.push_back(hit.impactOffset.m_Offset);
            }
            const bool allSame = std::all_of(points.begin(), points.end(), [&](const Vector3& p) { return p == points[0]; });
            EXPECT_EQ(allSame, synchronized);
            EXPECT_FALSE(hit.firstCalculation);
        }
        EXPECT_EQ(g_Core.GetDeterministicRandomStream().GetSeed(), gameSeed);
        capture.ExpectNone();
    }

    // A critical hit shows one of the constants' critical-hit looks with one
    // of their sounds, drawn visually; with no looks listed, none shows and
    // nothing extra is drawn.
    TEST_F(WeaponEffectsSpawn, ACriticalHitShowsALookAndSoundFromTheConstants)
    {
        ParticleSimulationDefinition flash;
        flash.m_HasInfiniteLifeTime = true;
        ParticleRun::AddStillPoint(flash, 10.0f);
        simulations.Add(flash, u"Flash");
        const ParticleSimulationDefinitionRef flashName(u"Flash");
        // A wreck in view: a critical hit in about a quarter of the salvoes.
        target.SetCurrentHullPoints(0.0f);
        MarkExamined(target, camera.GetPassStamp());
        WeaponEffectsDef gun;
        gun.weaponType = WeaponType::Projectile;
        gun.burstCount = 1;
        const int32_t gameSeed = g_Core.GetDeterministicRandomStream().GetSeed();
        auto salvoes = [&](int count) {
            for (int salvo = 0; salvo < count; ++salvo)
            {
                WeaponEffects::HitInfo hit;
                WeaponEffects::InitHitInfo(hit, &target, 1, &shooter, false);
                WeaponEffects::ChooseImpactPoint(hit, false);
                WeaponEffects::FireRecord record;
                WeaponEffects::InitFireRecord(record, gun, &shooter, &target, true, false, &hit, Vector3(), Matrix33(),
                                              0.0f, 0.0f, 1.5f, nullptr, true, false);
                WeaponEffects::SpawnWeaponEffects(record);
            }
        };
        auto criticalEffects = [] {
            std::vector<std::u16string> sounds;
            if (const auto* list = g_AttachedWeaponsCriticalEffectSystem.GetEffects())
            {
                for (const AttachedEffect* effect : *list)
                {
                    sounds.emplace_back(effect->GetSpawnInfo().soundName);
                }
            }
            return sounds;
        };

        salvoes(40);
        EXPECT_TRUE(criticalEffects().empty());

        world.constants.criticalHitEffects = {&flashName};
        world.constants.criticalHitSounds = {u"Crack", u"Boom"};
        salvoes(40);
        const std::vector<std::u16string> sounds = criticalEffects();
        // About ten of forty; the draw is the visual stream's, so the count
        // is the same on every run.
        EXPECT_GT(sounds.size(), 2u);
        EXPECT_LT(sounds.size(), 25u);
        for (const std::u16string& sound : sounds)
        {
            EXPECT_TRUE(sound == u"Crack" || sound == u"Boom");
        }
        EXPECT_EQ(g_Core.GetDeterministicRandomStream().GetSeed(), gameSeed);
        capture.ExpectNone();
    }

    // A bomb of a salvo is shown as a weapon effect from the bomber's bomb
    // point to the planet's surface point, when the view can see either.
    TEST_F(WeaponEffectsSpawn, ABombEffectIsShownThroughTheWeaponEffects)
    {
        TestEntity& bomber = world.Create(TestKind::Frigate | TestKind::Bomber);
        bomber.bombPlanetDefinition.canBomb = true;
        bomber.bombPlanetDefinition.bombEffectsDef.weaponType = WeaponType::Beam;
        bomber.bombPlanetDefinition.bombEffectsDef.burstCount = 1;
        IBombPlanet::BombEffect effect;
        effect.bomber = &bomber;
        effect.planet = &target;
        effect.impact = GalaxyPositionOffset(0, Vector3(0.0f, 0.0f, -10.0f));
        effect.startDelay = 0.25f;
        effect.beamDuration = 2.0f;

        bomber.IBombPlanet::SpawnBombEffect(effect);
        EXPECT_TRUE(g_BeamEffectSystem.GetEffects() == nullptr || g_BeamEffectSystem.GetEffects()->Size() == 0)
            << "out of view";
        MarkVisible(target, camera.GetPassStamp());
        bomber.IBombPlanet::SpawnBombEffect(effect);
        for (const std::u16string& report : capture.TakeTexts())
        {
            EXPECT_EQ(report.rfind(u"*** TextureSystem could not find file", 0), 0u);
        }
        ASSERT_NE(g_BeamEffectSystem.GetEffects(), nullptr);
        ASSERT_EQ(g_BeamEffectSystem.GetEffects()->Size(), 1);
        EXPECT_FLOAT_EQ((*g_BeamEffectSystem.GetEffects()->ConstBegin())->m_StartDelay, 0.25f);
        capture.ExpectNone();
    }
}
