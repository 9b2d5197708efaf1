#include "Engine/Core/Core.h"
#include "Engine/Math/RandomStream.h"
#include "Game/Entity/Interfaces/IDamage.h"
#include "Game/Entity/Support/WeaponEffects.h"
#include "Game/Entity/Support/WeaponEffectsDef.h"
#include "Support/ReportCapture.h"
#include "Support/TestWorld.h"

#include <gtest/gtest.h>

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
}
