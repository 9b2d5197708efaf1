/*
 * Fires cannon shells at planets and checks their flight, impact, announcement and saving. Fire
 * gives a shell its start, player and target. An Update then raises the speed, moves the shell
 * toward the planet's centre and, when it hits, applies the buff, shakes the camera, shows the
 * effects and releases the shell. Buff definitions have to be loaded before entities use them and
 * must outlast them. Updates are called by hand, so world ticks are run separately where a buff
 * has to take effect.
 */
#include "Engine/String/StringSystem.h"
#include "Game/Entity/Interfaces/BuffTestSetup.h"
#include "Game/Entity/Interfaces/ICannonShell.h"
#include "Game/Render/Effect/EffectTestFixture.h"
#include "Support/TestStringTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Kvar::Test
{
    namespace
    {
        constexpr unsigned PLANET = TestKind::Planet | TestKind::Buffs;

        class CannonShellTest : public EffectTest
        {
        protected:
            CannonShellTest()
            {
                // Absorption of 1.0 is the one difference between the two buffs. Buff_Hit modifies
                // nothing and serves as a mark that an impact applied its buff.
                IBuffDef absorb = PlainBuff();
                absorb.entityModifiers.Add(Modifier(BuffEntityModifierType::PlanetBombingDamageAbsorption, 1.0f));
                definitions.Add("Buff_Hit", PlainBuff());
                definitions.Add("Buff_Absorb", absorb);
                definitions.Load();
            }

            // The world's buffs go before the definitions they were made from.
            ~CannonShellTest() override { world.ReleaseAll(); }

            TestEntity& Planet()
            {
                TestEntity& planet = world.Create(PLANET);
                // The two sizes differ so that an explosion's distance tells where it was placed:
                // 15 with absorption, 10 without.
                planet.SetPlanetMeshes(10.0f, 15.0f);
                MarkExamined(planet, camera.frame);
                MarkVisible(planet, camera.frame);
                return planet;
            }

            TestEntity& Shell(float startingSpeed, float maxSpeed, float acceleration)
            {
                TestEntity& shell = world.Create(TestKind::CannonShell);
                ICannonShellDefinition& def = shell.cannonShellDefinition;
                def.startingSpeed = startingSpeed;
                def.maxSpeed = maxSpeed;
                def.acceleration = acceleration;
                def.buffToApplyOnImpact = EntityDefName(u"Buff_Hit");
                def.planetImpactCameraShakeMaxSize = 2.0f;
                def.planetImpactCameraShakeStrength = 3.0f;
                def.planetImpactCameraShakeDuration = 4.0f;
                return shell;
            }

            // The planets stay at the galaxy's origin, so x is the signed distance from the
            // target's centre.
            static GalaxyBasis At(float x)
            {
                GalaxyBasis basis;
                basis.m_Position = GalaxyPosition() + Vector3(x, 0.0f, 0.0f);
                return basis;
            }

            // A member of this class is destroyed before the world it inherits, so the destructor
            // has to empty the world first.
            BuffDefinitions definitions;
        };
    }

    TEST_F(CannonShellTest, SpeedGrowsToItsCapAndTheShellFliesAtTheCentre)
    {
        TestEntity& planet = Planet();
        // A cap below the starting speed takes over at the first update.
        TestEntity& capped = Shell(10.0f, 5.0f, 1.0f);
        capped.Fire(At(100.0f), -1, &planet, nullptr);
        EXPECT_EQ(capped.GetParent(), &planet);
        // The qualified name runs the shell's own Update and nothing else of the entity, without a
        // world tick.
        capped.ICannonShell::Update(0.1f);
        EXPECT_EQ(capped.GetSpeed(), 5.0f);
        // The speed is settled before the move: 10.1 is cut to 5, and 100 - 5 leaves 95. A step is
        // the speed itself, not the speed times 0.1.
        EXPECT_FLOAT_EQ(capped.basis.m_Position.GetVectorTo(GalaxyPosition()).GetLength(), 95.0f);

        TestEntity& growing = Shell(10.0f, 100.0f, 50.0f);
        growing.Fire(At(-100.0f), -1, &planet, nullptr);
        growing.ICannonShell::Update(0.1f);
        // Acceleration does count the time passed: 10 + 50 * 0.1 = 15, well under the cap of 100.
        EXPECT_FLOAT_EQ(growing.GetSpeed(), 15.0f);
        EXPECT_FALSE(world.IsEntityBeingReleased(growing));
        capture.ExpectNone();
    }

    // A step longer than the way left must not carry the shell beyond the planet and leave it
    // flying. From 20 away a step of 1000 hits at once, while a step of 20 ends on the centre and
    // hits at the next update.
    TEST_F(CannonShellTest, PassingTheCentreHitsHoweverFarTheStepGoes)
    {
        struct Case
        {
            const char* name;
            float start;
            float speed;
        };
        // Far past the centre; exactly onto it and then hit from there; at
        // the centre already (no direction left).
        const Case cases[] = {{"far past", 20.0f, 1000.0f}, {"onto the centre", 20.0f, 20.0f}, {"at the centre", 0.0f, 1.0f}};
        for (const Case& c : cases)
        {
            TestEntity& planet = Planet();
            TestEntity& shell = Shell(c.speed, c.speed, 0.0f);
            shell.Fire(At(c.start), -1, &planet, nullptr);
            shell.ICannonShell::Update(0.1f);
            // A released shell is still in the world, so the check keeps it from being updated
            // again and perhaps hitting twice.
            if (!world.IsEntityBeingReleased(shell))
            {
                shell.ICannonShell::Update(0.1f);
            }
            EXPECT_TRUE(world.IsEntityBeingReleased(shell)) << c.name;
            // The buff is merged into the planet by the creation flush of a tick, so it is not
            // looked up right after the impact.
            world.Tick();
            world.Tick();
            EXPECT_NE(planet.GetBuffOfType(EntityDefName(u"Buff_Hit")), nullptr) << c.name;
        }
        // One shake per case: the extra update in the second case does not make a second hit.
        EXPECT_EQ(camera.shakes.size(), 3u);
        capture.ExpectNone();
    }

    TEST_F(CannonShellTest, AnAbsorbedImpactFlashesTheShieldAndExplodesOnIt)
    {
        TestEntity& planet = Planet();
        TestEntity& bare = Planet();
        planet.ApplyBuff(EntityDefName(u"Buff_Absorb"), nullptr, nullptr, nullptr, nullptr, 0, 0.0f, 0.0f);
        // The ticks put the absorption in force before the shell arrives.
        world.Tick();
        world.Tick();
        for (TestEntity* target : {&planet, &bare})
        {
            TestEntity& shell = Shell(1000.0f, 1000.0f, 0.0f);
            shell.Fire(At(50.0f), -1, target, nullptr);
            shell.ICannonShell::Update(0.1f);
        }
        // An assertion, since two distances are read by index below.
        ASSERT_EQ(g_AttachedBuffEffectSystem.GetNumEffects(), 2);
        std::vector<float> distances;
        for (const AttachedEffect* effect : *g_AttachedBuffEffectSystem.GetEffects())
        {
            // With a default orientation the length is the distance from the planet's centre. The
            // absorbing planet is hit first, so its effect comes first in the list.
            distances.push_back(effect->GetSpawnInfo().offset.GetOffsetVector(Matrix33()).GetLength());
        }
        EXPECT_FLOAT_EQ(distances[0], 15.0f);
        EXPECT_FLOAT_EQ(distances[1], 10.0f);
        EXPECT_EQ(g_ShieldEffectSystem.GetNumEffects(), 1);
        capture.ExpectNone();
    }

    TEST_F(CannonShellTest, APlanetBeingReleasedGetsTheBuffAndFlashButNoExplosion)
    {
        TestEntity& planet = Planet();
        planet.ApplyBuff(EntityDefName(u"Buff_Absorb"), nullptr, nullptr, nullptr, nullptr, 0, 0.0f, 0.0f);
        world.Tick();
        world.Tick();
        TestEntity& shell = Shell(1000.0f, 1000.0f, 0.0f);
        shell.Fire(At(50.0f), -1, &planet, nullptr);
        // This marks the planet, which stays usable until ProcessReleases, so the shell still has
        // a valid target in the update below. An explosion is not attached to an entity that is
        // about to go.
        world.ReleaseEntity(planet);
        shell.ICannonShell::Update(0.1f);
        EXPECT_EQ(g_AttachedBuffEffectSystem.GetNumEffects(), 0);
        EXPECT_EQ(g_ShieldEffectSystem.GetNumEffects(), 1);
        EXPECT_EQ(camera.shakes.size(), 1u);
        EXPECT_TRUE(world.IsEntityBeingReleased(shell));
        // The tick's end: the creation flush merges the buff, then the releases.
        world.FlushCreatedEntities();
        world.ProcessReleases();
        capture.ExpectNone();
    }

    // Fire is not called, so there is no target. The shell goes without an impact, as the missing
    // shake shows.
    TEST_F(CannonShellTest, AShellWithoutATargetIsReleasedAtItsNextUpdate)
    {
        TestEntity& shell = Shell(1.0f, 1.0f, 0.0f);
        shell.ICannonShell::Update(0.1f);
        EXPECT_TRUE(world.IsEntityBeingReleased(shell));
        EXPECT_TRUE(camera.shakes.empty());
        capture.ExpectNone();
    }

    TEST_F(CannonShellTest, OnlyAnotherPlayersShellIsAnnounced)
    {
        TestStringTable strings(std::vector<std::pair<std::string, std::string>>{{"IDS_GAMEMESSAGE_CANNONSHELLDETECTED", "Shell from %s"}});
        // A separate world with two players, so the helpers that create in the fixture's world are
        // not used. The local player is 0, so of the shells from 0 and 1 the second makes the one
        // event.
        TestWorld game(2);
        game.localPlayerIndex = 0;
        TestEntity& planet = game.Create(PLANET);
        for (int player : {0, 1})
        {
            TestEntity& shell = game.Create(TestKind::CannonShell);
            shell.Fire(At(50.0f), player, &planet, &planet);
        }
        ASSERT_EQ(game.GameEvents().events.size(), 1u);
        EXPECT_EQ(game.GameEvents().events[0].type, GameEventType::CannonShellDetected);
        capture.ExpectNone();
    }

    TEST_F(CannonShellTest, AShellInFlightSavesAndLoads)
    {
        TestEntity& planet = Planet();
        TestEntity& shell = Shell(2.0f, 10.0f, 1.0f);
        shell.Fire(At(50.0f), -1, &planet, nullptr);
        // One update takes the shell off its starting values, with the speed at 2.1 and 47.9 left
        // to the centre, so the saved state differs from that of a shell just fired.
        shell.ICannonShell::Update(0.1f);
        ExpectSaveLoadSave(world);
        capture.ExpectNone();
    }
}
