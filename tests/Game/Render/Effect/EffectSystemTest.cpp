/*
 * Covers the rules the effect pools share: when an effect may be created, what happens when a pool
 * is full, how the removal of an entity ends its effects, and what the statistics print. Creation
 * first asks for an active camera, then for the examined mark of the latest pass unless the record
 * or the culling switch waives it. The pools and the culling switch are globals, so their counters
 * outlast a test, and a test that changes the switch has to set it back.
 */
#include "EffectTestFixture.h"

#include "Support/DebugTextCapture.h"

#include <string>

namespace Kvar::Test
{
    namespace
    {
        using EffectSystemTest = EffectTest;

        // The tag is never defined. It only makes this pool a type of its own, with its own list
        // factory, so the test can expect memory that no other pool has touched.
        struct SmallPoolTag;
        using SmallPool = EffectSystem<AttachedEffect, 3, SmallPoolTag>;

        // Every attached pool, to ask each the same.
        template <class Visit>
        void ForEachAttachedPool(Visit&& visit)
        {
            visit(g_AttachedWeaponsFireEffectSystem);
            visit(g_AttachedWeaponsHitEffectSystem);
            visit(g_AttachedWeaponsCriticalEffectSystem);
            visit(g_AttachedPersistentDamageEffectSystem);
            visit(g_AttachedBuffEffectSystem);
            visit(g_AttachedExhaustEffectSystem);
            visit(g_AttachedExplosionEffectSystem);
        }

        // Adds up the seven attached pools only. Beams, paths, shields, missiles and trails are
        // not included.
        int CountAll()
        {
            int count = 0;
            ForEachAttachedPool([&](auto& pool) { count += pool.GetNumEffects(); });
            return count;
        }
    }

    TEST_F(EffectSystemTest, APoolTouchesNoMemoryBeforeItsFirstEffect)
    {
        TestEntity& ship = world.Create(0u);
        SmallPool pool(u"Small");
        EXPECT_EQ(nullptr, pool.GetPool().GetElementBlock());
        EXPECT_EQ(nullptr, SmallPool::EffectList::Factory::GetPool().GetElementBlock());
        // The list itself is missing until the first effect, so a caller has to check GetEffects
        // for null before walking it.
        EXPECT_EQ(nullptr, pool.GetEffects());

        ASSERT_NE(nullptr, pool.CreateEffect(0.0f, AlwaysCreated(&ship)));
        EXPECT_NE(nullptr, pool.GetPool().GetElementBlock());
        EXPECT_NE(nullptr, SmallPool::EffectList::Factory::GetPool().GetElementBlock());
        // The pool is local to the test, so its effect is released while the pool still exists.
        pool.ReleaseAllEffects();
    }

    TEST_F(EffectSystemTest, WithoutAnActiveCameraNoKindCreatesEvenWhenAlwaysCreated)
    {
        TestEntity& ship = world.Create(0u);
        // The ship has the mark it needs, so the missing camera is the only possible reason for
        // the refusals.
        MarkExamined(ship, camera.frame);
        camera.isActive = false;
        ForEachAttachedPool([&](auto& pool) {
            EXPECT_EQ(nullptr, pool.CreateEffect(0.0f, AlwaysCreated(&ship))) << Narrow(pool.GetStatisticsLabel());
            EXPECT_EQ(nullptr, pool.CreateEffect(0.0f, Record(&ship)));
        });
        // Turning culling off waives the mark but not the camera.
        g_IsEffectCullingEnabled = false;
        EXPECT_EQ(nullptr, g_AttachedBuffEffectSystem.CreateEffect(0.0f, Record(&ship)));
        // The switch is global and would otherwise stay off for whatever runs next.
        g_IsEffectCullingEnabled = true;
        EXPECT_EQ(0, CountAll());
    }

    TEST_F(EffectSystemTest, AnAttachedEffectNeedsTheExaminedMarkOfTheLatestPassUnlessCullingIsOff)
    {
        TestEntity& ship = world.Create(0u);
        struct Case
        {
            const char* name;
            int examined;
            int visible;
            bool cullingEnabled;
            bool created;
        };
        // The current pass is 1, so a mark of 1 is fresh, 0 is one pass old and -1 stands for no
        // mark. Only an examined mark that is exactly current counts, and a visible mark doesn't
        // replace it.
        const Case cases[] = {
            {"no mark", -1, -1, true, false},
            {"examined in this pass", 1, -1, true, true},
            {"visible only", -1, 1, true, false},
            {"examined in an earlier pass", 0, 0, true, false},
            {"no mark, culling off", -1, -1, false, true},
        };
        for (const Case& c : cases)
        {
            // The cases share one ship, so both marks are written anew each time and nothing is
            // left from the case before.
            MarkExamined(ship, c.examined);
            MarkVisible(ship, c.visible);
            g_IsEffectCullingEnabled = c.cullingEnabled;
            AttachedEffect* effect = g_AttachedWeaponsFireEffectSystem.CreateEffect(0.0f, Record(&ship));
            g_IsEffectCullingEnabled = true;
            EXPECT_EQ(c.created, effect != nullptr) << c.name;
        }
        // Two of the five cases create an effect. The first of them stays alive although later
        // cases take the ship's mark away, so marks matter at creation only.
        EXPECT_EQ(2, g_AttachedWeaponsFireEffectSystem.GetNumEffects());
    }

    TEST_F(EffectSystemTest, APairIsVisibleWhenEitherCarriesTheCurrentVisibleMark)
    {
        TestEntity& a = world.Create(0u);
        TestEntity& b = world.Create(0u);
        EXPECT_FALSE(IsEntityPairVisible(CameraID::Main, &a, &b));
        MarkVisible(b, camera.frame);
        EXPECT_TRUE(IsEntityPairVisible(CameraID::Main, &a, &b));
        // The second entity may be null, in which case the first decides alone.
        EXPECT_TRUE(IsEntityPairVisibleInMainCamera(&b, nullptr));
        MarkExamined(a, camera.frame);
        // An examined mark is not enough here, unlike for attached effects.
        EXPECT_FALSE(IsEntityPairVisibleInMainCamera(&a, nullptr));
        camera.frame = 2;
        // The mark on b was set in frame 1 and is stale as soon as the camera moves on to frame 2.
        EXPECT_FALSE(IsEntityPairVisible(CameraID::Main, &a, &b));
    }

    TEST_F(EffectSystemTest, TheEffectAfterAFullPoolRecyclesTheOldest)
    {
        TestEntity& ship = world.Create(0u);
        // This pool is global and the deleted count is never reset here, so the test compares with
        // the value it started from.
        const int deletedBefore = g_AttachedBuffEffectSystem.GetNumDeleted();
        RecordingHolder holder;
        AttachedEffect* oldest = nullptr;
        for (int i = 0; i < AttachedBuffEffectSystem::MAX_NUM_EFFECTS; ++i)
        {
            AttachedEffect* effect = g_AttachedBuffEffectSystem.CreateEffect(0.0f, AlwaysCreated(&ship));
            if (i == 0)
            {
                oldest = effect;
                effect->SetReference(&holder);
            }
        }
        EXPECT_EQ(1000, g_AttachedBuffEffectSystem.GetNumEffects());
        // Filling the last free place deletes nothing. Recycling begins with effect 1001.
        EXPECT_EQ(deletedBefore, g_AttachedBuffEffectSystem.GetNumDeleted());

        AttachedEffect* newest = g_AttachedBuffEffectSystem.CreateEffect(0.0f, AlwaysCreated(&ship));
        ASSERT_NE(nullptr, newest);
        EXPECT_EQ(1000, g_AttachedBuffEffectSystem.GetNumEffects());
        EXPECT_EQ(deletedBefore + 1, g_AttachedBuffEffectSystem.GetNumDeleted());
        // The highest count stays at the capacity because the oldest effect goes before the newest
        // is counted.
        EXPECT_EQ(1000, g_AttachedBuffEffectSystem.GetMaxCount());
        // Recycling tells the holder as any release does, so a holder can drop its pointer before
        // the element is reused.
        ASSERT_EQ(1u, holder.released.size());
        EXPECT_EQ(static_cast<EffectWithReference*>(oldest), holder.released[0]);
        // The freed element is the one the newest took: nothing came from the heap.
        EXPECT_EQ(oldest, newest);
        EXPECT_EQ(0u, g_AttachedBuffEffectSystem.GetPool().GetDynamicElementCount());
        // New effects go to the end of the list. The list is therefore in order of age, and the
        // oldest is found at its front.
        EXPECT_EQ(newest, *g_AttachedBuffEffectSystem.GetEffects()->ConstLast());
    }

    TEST_F(EffectSystemTest, OnlyAReleaseOfTheEntityEndsItsEffectsAndTheOthersKeepTheirOrder)
    {
        TestEntity& ship = world.Create(0u);
        TestEntity& other = world.Create(0u);
        AttachedEffect* a = g_AttachedWeaponsHitEffectSystem.CreateEffect(0.0f, AlwaysCreated(&other));
        g_AttachedWeaponsHitEffectSystem.CreateEffect(0.0f, AlwaysCreated(&ship));
        AttachedEffect* b = g_AttachedWeaponsHitEffectSystem.CreateEffect(0.0f, AlwaysCreated(&other));
        g_AttachedExplosionEffectSystem.CreateEffect(0.0f, AlwaysCreated(&ship));
        // The entity is removed for other reasons than a release here, and all four effects, three
        // hits and one explosion, must survive.
        for (int kind : {0, 2, 3})
        {
            EffectSystems::OnEntityRemoved(ship, kind);
            EXPECT_EQ(4, CountAll()) << "kind " << kind;
        }
        EffectSystems::OnEntityRemoved(ship, EffectSystems::REMOVAL_KIND_RELEASE);
        // The ship had one effect in each of two pools and both go, so the call reaches every pool
        // and not just the first match.
        EXPECT_EQ(2, CountAll());
        const auto& effects = *g_AttachedWeaponsHitEffectSystem.GetEffects();
        EXPECT_EQ(a, *effects.ConstBegin());
        EXPECT_EQ(b, *effects.ConstLast());
    }

    TEST_F(EffectSystemTest, TheWorldsReleaseOfAnEntityEndsItsEffects)
    {
        TestEntity& ship = world.Create(0u);
        g_AttachedPersistentDamageEffectSystem.CreateEffect(0.0f, AlwaysCreated(&ship));
        world.ReleaseEntity(ship);
        // The effects are checked after a tick, so the test doesn't demand that they end inside
        // ReleaseEntity.
        world.Tick();
        EXPECT_EQ(0, g_AttachedPersistentDamageEffectSystem.GetNumEffects());
    }

    TEST_F(EffectSystemTest, TheStatisticsAreOneBlockOfALinePerPoolInOrder)
    {
        TestEntity& ship = world.Create(0u);
        g_AttachedBuffEffectSystem.CreateEffect(0.0f, AlwaysCreated(&ship));
        g_AttachedBuffEffectSystem.CreateEffect(0.0f, AlwaysCreated(&ship));
        // The capture has to exist before the statistics are drawn, since it collects the text as
        // it is written.
        DebugTextCapture text;
        EffectSystems::DrawStatistics();
        ASSERT_EQ(1u, text.Blocks().size());
        const DebugTextCapture::Block& block = text.Blocks()[0];
        EXPECT_EQ(300, block.position.x);
        EXPECT_EQ(10, block.position.y);
        EXPECT_EQ(DebugTextRender::Placement::TopRight, block.placement);
        EXPECT_TRUE(block.isSplit);
        EXPECT_EQ(u':', block.columnSeparator);

        const char16_t* labels[] = {u"LinearPaths",
                                    u"Beams",
                                    u"Attached_WeaponsFire",
                                    u"Attached_WeaponsHit",
                                    u"Attached_WeaponsCritical",
                                    u"Attached_PersistentDamage",
                                    u"Attached_Buff",
                                    u"Attached_Exhaust",
                                    u"Attached_Explosion",
                                    u"Shields",
                                    u"Missiles",
                                    u"Trails"};
        ASSERT_EQ(12u, block.lines.size());
        for (size_t i = 0; i < 12; ++i)
        {
            // Only the start of each line is compared, because the numbers after it depend on what
            // ran before in the global pools.
            const std::u16string prefix = u"# " + std::u16string(labels[i]) + u": ";
            EXPECT_EQ(prefix, block.lines[i].text.substr(0, prefix.size())) << i;
        }

        // The memory counts all 1000 places and the system object, not just the two live effects.
        const uint32_t memory = uint32_t(sizeof(AttachedEffect)) * 1000u + uint32_t(sizeof(AttachedBuffEffectSystem));
        EXPECT_EQ(memory, g_AttachedBuffEffectSystem.GetMemorySize());
        // The highest and the deleted count are read from the pool, as earlier tests may have
        // raised them. The shift by 20 gives whole megabytes, so anything below one prints as 0.
        const std::string expected = "# Attached_Buff: 2 Max: " + std::to_string(g_AttachedBuffEffectSystem.GetMaxCount()) +
                                     " Deleted: " + std::to_string(g_AttachedBuffEffectSystem.GetNumDeleted()) +
                                     " Mem: " + std::to_string(memory) + " " + std::to_string(memory >> 20) + "(mb)";
        EXPECT_EQ(expected, Narrow(block.lines[6].text));
    }

    TEST_F(EffectSystemTest, ReleaseAllEmptiesEveryPool)
    {
        TestEntity& ship = world.Create(0u);
        ForEachAttachedPool([&](auto& pool) {
            pool.CreateEffect(0.0f, AlwaysCreated(&ship));
            // One effect is ready to start and one still waits for its delay, and a release must
            // take both. Seven pools with two each make the 14 below.
            pool.CreateEffect(0.5f, AlwaysCreated(&ship));
        });
        EXPECT_EQ(14, CountAll());
        EffectSystems::ReleaseAll();
        EXPECT_EQ(0, CountAll());
    }
}
