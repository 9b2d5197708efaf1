/*
 * Tests the lasting smoke and fire effects that hits leave on a damaged unit: how many a given
 * hull allows, when they wind down, and what ends them. Hits add effects through
 * SpawnPersistentDamageEffect, while repairs and death take effect in world.Tick. Two views are
 * compared throughout: the counts the unit holds, and the shared pool, which keeps a wound-down
 * effect until EffectSystems::RenderAll. A test that expects the pool to shrink must therefore
 * call RenderAll first.
 */
#include "Engine/Core/Core.h"
#include "Engine/Math/RandomStream.h"
#include "Game/Entity/Interfaces/IDamage.h"
#include "Game/Render/Effect/AttachedEffect.h"
#include "Game/Render/Effect/EffectTestFixture.h"

#include <vector>

namespace Kvar::Test
{
    namespace
    {
        constexpr unsigned UNIT = TestKind::Frigate | TestKind::Damage;

        // Three kinds of damage effect: up to 4 below 80 % hull, 1 below
        // 50 %, and one without a threshold that never shows.
        class PersistentDamageEffectsTest : public EffectTest
        {
        protected:
            PersistentDamageEffectsTest()
            {
                // The position in this list is the index that Held reads back, so {2, 1, 0} means
                // two smoke, one fire and no third kind. Reordering the list changes the meaning
                // of every expected vector.
                world.constants.persistentDamageEffects = {Definition(u"Smoke", 4, 0.8f), Definition(u"Fire", 1, 0.5f),
                                                           Definition(u"Never", 3, 0.0f)};
                // Both streams start from fixed, different seeds, so the choices drawn by the hits
                // repeat from run to run.
                g_Core.GetDeterministicRandomStream().Seed(11);
                g_Core.GetRandomStream().Seed(7);
            }

            // The threshold is a fraction of full hull, despite the field's name: 0.8 stands for
            // 80 %.
            static PersistentDamageEffectDefinition Definition(const char16_t* name, unsigned max, float threshold)
            {
                PersistentDamageEffectDefinition def;
                def.effectName.SetName(name);
                def.maxNumEffects = max;
                def.minHullDamagePercentage = threshold;
                return def;
            }

            // With a maximum of 100 hull points, the hull argument reads directly as a percentage.
            TestEntity& Unit(float hull, bool hasEffects = true)
            {
                TestEntity& unit = world.Create(UNIT);
                unit.baseMaxHullPoints = 100.0f;
                unit.SetCurrentHullPoints(hull);
                unit.hasPersistentDamageEffects = hasEffects;
                return unit;
            }

            static void Hit(TestEntity& unit, int times = 1)
            {
                for (int i = 0; i < times; ++i)
                {
                    unit.SpawnPersistentDamageEffect(0.0f, nullptr, GalaxyPositionOffset(),
                                                     GalaxyOrientation(GalaxyOrientation::LOCAL_SPACE, Matrix33()));
                }
            }

            static std::vector<int> Held(const TestEntity& unit)
            {
                return {unit.GetNumPersistentDamageEffects(0), unit.GetNumPersistentDamageEffects(1),
                        unit.GetNumPersistentDamageEffects(2)};
            }

            // Copies the pool's pointers, so a test can walk them while the pool changes; a
            // missing list counts as empty. The effects still belong to the pool, so the pointers
            // must not be used once RenderAll has dropped them.
            static std::vector<AttachedEffect*> Pooled()
            {
                std::vector<AttachedEffect*> effects;
                if (const auto* list = g_AttachedPersistentDamageEffectSystem.GetEffects())
                {
                    effects.assign(list->begin(), list->end());
                }
                return effects;
            }
        };
    }

    TEST_F(PersistentDamageEffectsTest, HitsAddEffectsUpToTheCountTheHullDamageAsks)
    {
        struct Case
        {
            const char* name;
            float hull;
            std::vector<int> expected;
        };
        // At 40 %: ceil((1 - 0.4 / 0.8) x 4) = 2 smoke, ceil((1 - 0.4 / 0.5) x 1) = 1 fire.
        const Case cases[] = {
            {"full hull", 100.0f, {0, 0, 0}},
            {"just below the smoke threshold", 79.0f, {1, 0, 0}},
            {"40 %", 40.0f, {2, 1, 0}},
            {"empty hull", 0.0f, {4, 1, 0}},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.name);
            TestEntity& unit = Unit(c.hull);
            // Twenty hits are far more than the five effects an empty hull allows, so the counts
            // show the limit and not the number of hits. At 79 % the smoke limit is ceil((1 - 0.79
            // / 0.8) x 4) = ceil(0.05) = 1.
            Hit(unit, 20);
            EXPECT_EQ(Held(unit), c.expected);
            // The pool is shared by the cases, so each unit lets go of its effects before the next
            // one is made.
            unit.ClearPersistentDamageEffects();
        }
        capture.ExpectNone();
    }

    TEST_F(PersistentDamageEffectsTest, EffectsAreKeptAliveAttachedToTheUnitAndLeaveTheGameStreamAlone)
    {
        TestEntity& unit = Unit(40.0f);
        // A copy, so drawing from it later leaves the real stream where it is.
        RandomStream game = g_Core.GetDeterministicRandomStream();
        const int32_t visualSeed = g_Core.GetRandomStream().GetSeed();
        Hit(unit, 3);
        // Proves that the hits did draw random numbers; without this, an unmoved game stream would
        // show little.
        EXPECT_NE(visualSeed, g_Core.GetRandomStream().GetSeed());
        // The game stream is where it was: the same state and the same next draws.
        RandomStream& after = g_Core.GetDeterministicRandomStream();
        EXPECT_EQ(game.GetSeed(), after.GetSeed());
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_EQ(game.NextUnit(), after.NextUnit());
        }

        const std::vector<AttachedEffect*> effects = Pooled();
        // Three hits fill exactly the 2 smoke and 1 fire allowed at 40 %.
        ASSERT_EQ(3u, effects.size());
        for (AttachedEffect* effect : effects)
        {
            EXPECT_TRUE(effect->NeedsToBeKeptAlive());
            EXPECT_EQ(&unit, effect->GetSpawnInfo().entity);
            EXPECT_NE(nullptr, effect->GetReference());
        }
        unit.ClearPersistentDamageEffects();
        capture.ExpectNone();
    }

    TEST_F(PersistentDamageEffectsTest, NothingIsAddedToAHiddenUnitOrOneWithoutSuchEffects)
    {
        // An empty hull would allow five effects, so the zero counts below come from the hidden
        // state and the missing effects flag alone.
        TestEntity& hidden = Unit(0.0f);
        hidden.SetArePersistentEffectsShown(false);
        TestEntity& plain = Unit(0.0f, false);
        const int32_t visualSeed = g_Core.GetRandomStream().GetSeed();
        Hit(hidden, 5);
        Hit(plain, 5);
        EXPECT_EQ(Held(hidden), (std::vector<int>{0, 0, 0}));
        EXPECT_EQ(Held(plain), (std::vector<int>{0, 0, 0}));
        EXPECT_TRUE(Pooled().empty());
        // The visual stream has not moved either: such a hit ends before it draws a number.
        EXPECT_EQ(visualSeed, g_Core.GetRandomStream().GetSeed());
        capture.ExpectNone();
    }

    TEST_F(PersistentDamageEffectsTest, RepairsWindDownTheOldestEffectOnePerFastUpdateWhileShown)
    {
        TestEntity& unit = Unit(0.0f);
        Hit(unit, 20);
        ASSERT_EQ(Held(unit), (std::vector<int>{4, 1, 0}));
        std::vector<AttachedEffect*> smoke;
        for (AttachedEffect* effect : Pooled())
        {
            // Smoke is recognised by the address of its definition's name, so the constants list
            // must not be rebuilt during the test. The pool lists effects in the order they were
            // added, which makes smoke[0] the oldest.
            if (effect->GetSpawnInfo().definition == &world.constants.persistentDamageEffects[0].effectName)
            {
                smoke.push_back(effect);
            }
        }
        ASSERT_EQ(4u, smoke.size());

        // At 40 % two smoke effects and the fire stay.
        unit.SetCurrentHullPoints(40.0f);
        unit.SetArePersistentEffectsShown(false);
        world.Tick();
        // Nothing winds down while the unit is hidden, though two smoke effects are already too
        // many.
        EXPECT_EQ(Held(unit), (std::vector<int>{4, 1, 0}));
        unit.SetArePersistentEffectsShown(true);
        world.Tick();
        EXPECT_EQ(Held(unit), (std::vector<int>{3, 1, 0}));
        EXPECT_TRUE(smoke[0]->m_IsStopped);
        EXPECT_FALSE(smoke[1]->m_IsStopped);
        EXPECT_EQ(nullptr, smoke[0]->GetReference());
        // The first update takes smoke from 3 to 2; the second must leave it there, as 2 is what
        // 40 % allows.
        world.Tick();
        world.Tick();
        EXPECT_EQ(Held(unit), (std::vector<int>{2, 1, 0}));
        EXPECT_TRUE(smoke[1]->m_IsStopped);
        EXPECT_FALSE(smoke[2]->m_IsStopped);

        // Fully repaired: the rest go, one per update and kind.
        unit.SetCurrentHullPoints(100.0f);
        world.Tick();
        // Both kinds lose one in the same update: smoke goes from 2 to 1 and fire from 1 to 0.
        EXPECT_EQ(Held(unit), (std::vector<int>{1, 0, 0}));
        world.Tick();
        EXPECT_EQ(Held(unit), (std::vector<int>{0, 0, 0}));
        // The pool drops the wound-down effects on its next pass.
        EffectSystems::RenderAll();
        EXPECT_TRUE(Pooled().empty());
        capture.ExpectNone();
    }

    TEST_F(PersistentDamageEffectsTest, DeathAndReleaseEndEveryEffect)
    {
        TestEntity& dying = Unit(0.0f);
        TestEntity& released = Unit(0.0f);
        Hit(dying, 20);
        Hit(released, 20);
        // Two units with 4 smoke and 1 fire each.
        ASSERT_EQ(10u, Pooled().size());

        dying.deathDuration = 100.0f;
        dying.SetIsDead();
        world.Tick();
        EXPECT_EQ(Held(dying), (std::vector<int>{0, 0, 0}));
        EffectSystems::RenderAll();
        // The five left belong to the other unit, which is still whole.
        EXPECT_EQ(5u, Pooled().size());

        // The pool destroys the released unit's effects and tells the holder.
        world.ReleaseEntity(released);
        // ReleaseEntity marks the unit and ProcessReleases carries the release out, so from here
        // on the test looks at the pool and no longer at the unit.
        world.ProcessReleases();
        EffectSystems::RenderAll();
        EXPECT_TRUE(Pooled().empty());
        capture.ExpectNone();
    }

    // The holder counts what it holds and clears an empty one without a look
    // at its vectors: effects wound down and then taken again still all end
    // with the unit.
    TEST_F(PersistentDamageEffectsTest, EffectsTakenAgainAfterSomeWoundDownAllEndWithTheUnit)
    {
        TestEntity& unit = Unit(0.0f);
        Hit(unit, 20);
        ASSERT_EQ(Held(unit), (std::vector<int>{4, 1, 0}));
        unit.SetCurrentHullPoints(100.0f);
        world.Tick();
        // One update at full hull takes one effect of each kind: 4 to 3 and 1 to 0. The next hits
        // fill both up again.
        ASSERT_EQ(Held(unit), (std::vector<int>{3, 0, 0}));
        unit.SetCurrentHullPoints(0.0f);
        Hit(unit, 20);
        ASSERT_EQ(Held(unit), (std::vector<int>{4, 1, 0}));

        unit.deathDuration = 100.0f;
        unit.SetIsDead();
        world.Tick();
        EXPECT_EQ(Held(unit), (std::vector<int>{0, 0, 0}));
        // Effects wound down earlier may still be in the pool beside the newer ones; both must be
        // stopped and hold no reference.
        for (const AttachedEffect* effect : Pooled())
        {
            EXPECT_TRUE(effect->m_IsStopped);
            EXPECT_EQ(nullptr, effect->GetReference());
        }
        EffectSystems::RenderAll();
        EXPECT_TRUE(Pooled().empty());
        capture.ExpectNone();
    }

    TEST_F(PersistentDamageEffectsTest, AUnitBeingReleasedGetsNoNewEffect)
    {
        TestEntity& unit = Unit(0.0f);
        world.ReleaseEntity(unit);
        // The hits fall between the release call and its processing, when the unit still exists
        // but must take no effect, even with an empty hull.
        Hit(unit, 5);
        EXPECT_EQ(Held(unit), (std::vector<int>{0, 0, 0}));
        EXPECT_TRUE(Pooled().empty());
        world.ProcessReleases();
        capture.ExpectNone();
    }
}
