/*
 * Sets a bomber of player 0 against a planet of player 1 and checks when bombs fall, what damage
 * they book, what effects they leave and which planets count as targets. The fixture builds the
 * same scene for each test: bomber 50 units from the planet, 40 damage, one bomb per 10 seconds. A
 * test then changes a number or applies a buff, moves game time to just before or exactly at a
 * limit and calls TryBomb. Reports left uncollected fail the test on teardown.
 */
#include "Engine/Core/Core.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/Render/Mesh/Mesh.h"
#include "Game/Entity/Interfaces/BuffTestSetup.h"
#include "Game/Entity/Interfaces/IBombPlanet.h"
#include "Support/ReportCapture.h"
#include "Support/TestWorld.h"

#include <gtest/gtest.h>

#include <vector>

namespace Kvar::Test::PlanetBombingTests
{
    namespace
    {
        constexpr unsigned BOMBER = TestKind::Frigate | TestKind::Bomber | TestKind::Buffs;

        class PlanetBombingTest : public ::testing::Test
        {
        protected:
            PlanetBombingTest()
            {
                IBuffDef slow = PlainBuff();
                slow.entityModifiers.Add(Modifier(BuffEntityModifierType::PlanetBombingCooldown, 0.5f));
                IBuffDef disarm = PlainBuff();
                disarm.entityBoolModifiers.Add(BuffEntityBoolModifierType::DisableWeapons);
                definitions.Add("Buff_Slow", slow);
                definitions.Add("Buff_Disarm", disarm);
                IBuffDef absorb = PlainBuff();
                absorb.entityModifiers.Add(Modifier(BuffEntityModifierType::PlanetBombingDamageAbsorption, 1.0f));
                definitions.Add("Buff_Absorb", absorb);
                definitions.Load();
                world.Player(0).enemies.insert(1);
                planet.SetPlayerIndex(1, 0);
                // Hull impacts lie 10 from the planet's centre and shield impacts 15, so the
                // distance tells which of the two was hit.
                planet.SetPlanetMeshes(10.0f, 15.0f);
                bomber.SetPlayerIndex(0, 0);
                // The bomber must share the planet's gravity well: an enemy planet outside it is
                // refused even without a range check.
                bomber.SetParent(&planet);
                bomber.basis.m_Position = GalaxyPosition() + Vector3(50.0f, 0.0f, 0.0f);
                IBombPlanetDefinition& def = bomber.bombPlanetDefinition;
                def.canBomb = true;
                def.baseDamage.SetAllLevels(40.0f);
                def.basePopulationKilled.SetAllLevels(2.0f);
                def.bombingFreqTime = 10.0f;
                def.baseRange = 100.0f;
                def.bombTransitTime = 2.0f;
                def.bombEffectCount = 0;
            }
            // Runs while the members are still alive, so capture can be read. A test that provokes
            // a report has to collect it first with Expect or TakeAll.
            ~PlanetBombingTest() override { capture.ExpectNone(); }

            void Apply(TestEntity& entity, const char16_t* buff)
            {
                entity.ApplyBuff(EntityDefName(buff), nullptr, nullptr, nullptr, nullptr, 0, 0.0f, 0.0f);
                world.Tick();
                world.Tick();
            }

            // What the planet's owner booked as bombing damage taken: 40 a bomb.
            float DamageTaken() { return world.Player(1).miscStats[14]; }

            // Declared first, so it is built before the definitions and the world and destroyed
            // after them.
            ReportCapture capture;
            BuffDefinitions definitions;
            TestWorld world{2};
            TestEntity& planet = world.Create(TestKind::Planet | TestKind::Buffs);
            TestEntity& bomber = world.Create(BOMBER);
        };
    }

    TEST_F(PlanetBombingTest, ResearchScalesDamagePopulationAndRange)
    {
        // Positive adjustments are added to a factor of 1: damage 40 x (1 + 0.5) = 60, population
        // 2 x (1 + 1.0) = 4.
        TestPlayer& player = world.Player(0);
        player.research[ResearchFloatModifierType::BombingDamageAsDamageDealerAdjustment] = 0.5f;
        player.research[ResearchFloatModifierType::BombingPopulationKilledAsDamageDealerAdjustment] = 1.0f;
        player.research[ResearchFloatModifierType::BombingRangeAdjustment] = -0.5f;
        // Without levels every level bombs the same.
        for (int level : {0, 2})
        {
            bomber.bombingLevel = level;
            EXPECT_FLOAT_EQ(bomber.GetBombingDamage(), 60.0f);
            EXPECT_FLOAT_EQ(bomber.GetBombingPopulationKilled(), 4.0f);
        }
        // A negative range adjustment divides instead: 100 / (1 + 0.5) is about 66.7, where 100 x
        // (1 - 0.5) would give 50.
        EXPECT_FLOAT_EQ(bomber.GetBombingRange(), 100.0f / 1.5f);
    }

    TEST_F(PlanetBombingTest, TheCooldownStretchesWithTheBuffModifier)
    {
        // The modifier of 0.5 makes the period 10 x (1 + 0.5) = 15 seconds. At 14.9 the bomber
        // counts as bombing because it has a target, yet nothing has fallen.
        Apply(bomber, u"Buff_Slow");
        bomber.SetTarget(&planet);
        world.TickUntil(14.9);
        bomber.TryBomb();
        EXPECT_FALSE(planet.HasBeenBombed());
        EXPECT_TRUE(bomber.IsBombing());
        world.TickUntil(15.0);
        bomber.TryBomb();
        // The second period runs from the drop at 15.0, so 29.9 is too early and the total stays
        // at one bomb.
        world.TickUntil(29.9);
        bomber.TryBomb();
        EXPECT_FLOAT_EQ(DamageTaken(), 40.0f);
        world.TickUntil(30.0);
        bomber.TryBomb();
        // The damage is booked inside the TryBomb call, without waiting for the 2 seconds of
        // bombTransitTime.
        EXPECT_FLOAT_EQ(DamageTaken(), 80.0f);
        EXPECT_FLOAT_EQ(world.Player(0).miscStats[13], 80.0f);
        EXPECT_EQ(planet.GetLastBomberPlayerIndex(), 0);
    }

    TEST_F(PlanetBombingTest, DisabledWeaponsSpendTheCooldownAndDropNothing)
    {
        Apply(bomber, u"Buff_Disarm");
        // With the fixture's count of 0 the effect list would be empty anyway; 2 gives the last
        // check its meaning.
        bomber.bombPlanetDefinition.bombEffectCount = 2;
        bomber.SetTarget(&planet);
        world.TickUntil(10.0);
        bomber.TryBomb();
        // The attempt is recorded as a bombing, so the next one has to wait a full period although
        // nothing fell.
        EXPECT_FLOAT_EQ(bomber.GetLastTimeBombed(), 10.0f);
        EXPECT_FALSE(planet.HasBeenBombed());
        EXPECT_TRUE(bomber.bombEffects.empty());
    }

    TEST_F(PlanetBombingTest, ASalvoSpreadsOverHalfThePeriodAndDrawsItsImpactsOnTheGameStream)
    {
        bomber.bombPlanetDefinition.bombEffectCount = 4;
        // Half of 8 seconds shared among 4 effects puts the starts one second apart: 0, 1, 2 and
        // 3.
        bomber.bombPlanetDefinition.bombingFreqTime = 8.0f;
        bomber.bombPlanetDefinition.bombEffectAngleVariance = 10.0f;
        for (bool absorbed : {false, true})
        {
            if (absorbed)
            {
                // Applied before the streams are copied, so that draws made during its ticks stay
                // out of the comparison.
                Apply(planet, u"Buff_Absorb");
            }
            bomber.bombEffects.clear();
            // A copy of the game stream as it stands before the drop. Repeating the expected draws
            // on it must bring it to the same place as the real stream.
            RandomStream expected = g_Core.GetDeterministicRandomStream();
            const RandomStream visual = g_Core.GetRandomStream();
            bomber.SetTarget(&planet);
            bomber.DropBomb();
            // One deviation per effect from the game stream; nothing shown
            // from the visual one without bomb points.
            for (int i = 0; i < 4; ++i)
            {
                // The factor turns the 10 degrees of bombEffectAngleVariance into radians; the
                // base direction is +x, the side on which the bomber stands.
                expected.GetRandomDeviation(Vector3(1.0f, 0.0f, 0.0f), 10.0f * 0.017453293f);
            }
            EXPECT_EQ(expected.RandomFloat(0.0f, 1.0f), g_Core.GetDeterministicRandomStream().RandomFloat(0.0f, 1.0f));
            RandomStream visualAfter = g_Core.GetRandomStream();
            RandomStream visualBefore = visual;
            EXPECT_EQ(visualBefore.RandomFloat(0.0f, 1.0f), visualAfter.RandomFloat(0.0f, 1.0f));
            ASSERT_EQ(bomber.bombEffects.size(), 4u);
            for (int i = 0; i < 4; ++i)
            {
                const IBombPlanet::BombEffect& effect = bomber.bombEffects[size_t(i)];
                EXPECT_FLOAT_EQ(effect.startDelay, float(i));
                EXPECT_EQ(effect.hullHit, !absorbed);
                EXPECT_EQ(effect.shieldsHit, absorbed);
                EXPECT_FLOAT_EQ(effect.impact.GetOffsetVector(Matrix33()).GetLength(), absorbed ? 15.0f : 10.0f);
                EXPECT_EQ(effect.muzzleOffset, Vector3());
                EXPECT_FLOAT_EQ(effect.beamDuration, 2.0f);
                EXPECT_GT(effect.travelSpeed, 0.0f);
            }
        }
    }

    TEST_F(PlanetBombingTest, BombPointsAreCollectedOncePerDefinitionAndTakenInTurn)
    {
        Mesh mesh{Mesh::TextureOptions()};
        TestEntity& first = world.Create(BOMBER | TestKind::Mesh);
        first.bombPlanetDefinition.canBomb = true;
        // Without a mesh: an error and nothing set up.
        IBombPlanet::BombMeshData shared;
        first.SetupMeshData(&shared);
        capture.Expect({u"No mesh found to setup bomb effect points: "});
        first.hasMesh = true;
        first.currentMesh = &mesh;
        first.SetupMeshData(&shared);
        // Not loaded yet: nothing.
        EXPECT_EQ(shared.setupReferenceCount, 0);
        mesh.GetData().LoadFromFile(u"Bomber.mesh");
        const char16_t* names[] = {u"Bomb", u"Weapon", u"Bomb"};
        mesh.GetData().GetPoints().SetSize(3);
        for (int i = 0; i < 3; ++i)
        {
            mesh.GetData().GetPoints()[i].m_Name = names[i];
            mesh.GetData().GetPoints()[i].m_Position = Vector3(float(i), 0.0f, 0.0f);
            mesh.GetData().GetPoints()[i].m_Orientation = Matrix33();
        }
        capture.TakeAll();
        // Picks mesh points 0 and 2, the ones named Bomb, and counts the first user of the shared
        // data.
        first.SetupMeshData(&shared);
        TestEntity& second = world.Create(BOMBER | TestKind::Mesh);
        second.hasMesh = true;
        second.currentMesh = &mesh;
        second.bombPlanetDefinition.canBomb = true;
        // The second user raises the count to 2 but adds no points: the list keeps 2 entries
        // instead of growing to 4.
        second.SetupMeshData(&shared);
        EXPECT_EQ(shared.setupReferenceCount, 2);
        ASSERT_EQ(shared.bombEffectPointIndices.Size(), 2);
        Vector3 offset;
        Matrix33 orientation;
        // Index 3 wraps round the 2 entries: 3 % 2 = 1, the second entry, which is mesh point 2 at
        // x = 2.
        second.GetBombPointInfo(3, offset, orientation);
        EXPECT_EQ(offset, Vector3(2.0f, 0.0f, 0.0f));
        second.ReleaseMeshData();
        first.ReleaseMeshData();
        EXPECT_EQ(shared.setupReferenceCount, 0);
        EXPECT_EQ(shared.bombEffectPointIndices.Size(), 0);
        capture.TakeAll();
    }

    TEST_F(PlanetBombingTest, OnlyAnEnemyPlanetInReachIsATarget)
    {
        // The last argument asks for the range check. The qualified name calls IBombPlanet's own
        // version, even where TestEntity has an override.
        EXPECT_TRUE(bomber.IBombPlanet::IsValidTarget(&planet, false, true));
        EXPECT_FALSE(bomber.IBombPlanet::IsValidTarget(&bomber, false, false)) << "not a planet";
        TestEntity& own = world.Create(TestKind::Planet);
        own.SetPlayerIndex(0, 0);
        EXPECT_FALSE(bomber.IBombPlanet::IsValidTarget(&own, false, false)) << "not an enemy";
        TestEntity& far = world.Create(TestKind::Planet);
        far.SetPlayerIndex(1, 0);
        EXPECT_FALSE(bomber.IBombPlanet::IsValidTarget(&far, false, false)) << "another gravity well";
        // With a reach of 10 against a distance of 50, the planet passes without the range check
        // and fails with it.
        bomber.bombPlanetDefinition.baseRange = 10.0f;
        EXPECT_TRUE(bomber.IBombPlanet::IsValidTarget(&planet, false, false));
        EXPECT_FALSE(bomber.IBombPlanet::IsValidTarget(&planet, false, true)) << "out of range";
        EXPECT_TRUE(IBombPlanet::HasBombingCapability(&bomber));
        EXPECT_FALSE(IBombPlanet::HasBombingCapability(&planet));
    }

    // A bomber that attacks reaches as far as its attacker: to the planet's
    // surface (its own size does not count), plus the automatic-attack
    // distance.
    TEST_F(PlanetBombingTest, AnAttackingBomberReachesAsFarAsItsAttacker)
    {
        TestEntity& attacker = world.Create(BOMBER | TestKind::Armed);
        attacker.SetPlayerIndex(0, 0);
        attacker.SetParent(&planet);
        attacker.basis.m_Position = GalaxyPosition() + Vector3(50.0f, 0.0f, 0.0f);
        attacker.bombPlanetDefinition = bomber.bombPlanetDefinition;
        // Distance to the planet's centre less its radius. A range equal to this is enough; one
        // unit less is not.
        const float toSurface = 50.0f - planet.GetRadius();
        attacker.bombPlanetDefinition.baseRange = toSurface - 1.0f;
        attacker.SetUpAttackMobility(false, AutoAttackRange::None);
        EXPECT_FALSE(attacker.IBombPlanet::IsValidTarget(&planet, false, true)) << "one short of the surface";
        attacker.bombPlanetDefinition.baseRange = toSurface;
        EXPECT_TRUE(attacker.IBombPlanet::IsValidTarget(&planet, false, true));
        attacker.bombPlanetDefinition.baseRange = 1.0f;
        attacker.SetUpAttackMobility(false, AutoAttackRange::LocalArea);
        EXPECT_TRUE(attacker.IBombPlanet::IsValidTarget(&planet, false, true)) << "the local area is in reach";
    }

    // A unit bombing a planet is in combat until its bombing cooldown runs
    // out or it drops the target, though no weapon fires and nothing hits it.
    TEST_F(PlanetBombingTest, BombingCountsAsCombat)
    {
        TestEntity& attacker = world.Create(BOMBER | TestKind::Armed);
        attacker.SetPlayerIndex(0, 0);
        attacker.SetParent(&planet);
        attacker.basis.m_Position = bomber.basis.m_Position;
        attacker.bombPlanetDefinition = bomber.bombPlanetDefinition;
        world.TickUntil(5.0);
        EXPECT_FALSE(attacker.IAttacker::IsInCombat());
        attacker.SetTarget(&planet);
        EXPECT_TRUE(attacker.IAttacker::IsInCombat());
        attacker.ClearTarget();
        EXPECT_FALSE(attacker.IAttacker::IsInCombat());
        attacker.SetTarget(&planet);
        // The bomb falls at 10.0 although the target was set at 5.0: the period counts from the
        // last bombing time, initially 0, and not from SetTarget.
        world.TickUntil(10.0);
        attacker.TryBomb();
        EXPECT_FLOAT_EQ(DamageTaken(), 40.0f);
        EXPECT_TRUE(attacker.IAttacker::IsInCombat());
        EXPECT_FALSE(attacker.IsAnyWeaponCoolingDown());
        // The bomb at 10.0 started a period that ended at 20.0, so the target, though still set,
        // no longer means combat.
        world.TickUntil(21.0);
        EXPECT_FALSE(attacker.IAttacker::IsInCombat()) << "the cooldown is over";
    }

    TEST_F(PlanetBombingTest, WithoutAPlanetNoBombFalls)
    {
        world.TickUntil(20.0);
        // The period is long over, so the missing target alone stops the bomb. Unlike with
        // disabled weapons, the last bombing time stays 0.
        bomber.TryBomb();
        EXPECT_FALSE(planet.HasBeenBombed());
        EXPECT_EQ(bomber.GetLastTimeBombed(), 0.0f);
        capture.Expect({u"IsValidTarget(target, false, false)"});
    }

    TEST_F(PlanetBombingTest, ABomberSavesAndLoads)
    {
        // Bombs once before saving, so that the save holds a target and a nonzero bombing time.
        bomber.SetTarget(&planet);
        world.TickUntil(10.0);
        bomber.TryBomb();
        ExpectSaveLoadSave(world);
    }
}
