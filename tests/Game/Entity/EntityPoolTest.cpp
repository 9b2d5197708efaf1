#include "Game/Entity/EntityPool.h"

#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityClassFactory.h"
#include "Game/Entity/EntityDef.h"
#include "Game/Entity/EntityDefName.h"
#include "Game/Entity/Types/EntityTypeCatalogue.h"

#include "Support/ReportCapture.h"
#include "Support/StandInEntities.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace Kvar::Test
{
    namespace
    {
        const std::u16string FALLBACK =
            u"*** Pool's Allocated Space has been used up.  new / delete is being used as a fallback. ***\n";

        Entity* Create(EntityPool& pool, EntityType::Enum type)
        {
            return pool.CreateEntity(EntityDefName(StandInDefName(type).c_str()));
        }

        // Tests the address against the half-open range from the block's start to its capacity
        // times the element size. A pool without a block contains nothing. It does not check that
        // the address is the start of a slot.
        bool IsInBlock(const Pool& pool, const void* p)
        {
            const unsigned char* block = pool.GetElementBlock();
            const unsigned char* byte = static_cast<const unsigned char*>(p);
            // The count is widened to size_t first, so the block's size in bytes is not computed
            // in a narrower type.
            return block != nullptr && byte >= block &&
                   byte < block + size_t(pool.GetFixedElementMaxCount()) * pool.GetElementSize();
        }

        // Adds the heap fallbacks to the fixed slots, so an entity shows up in its pool's count
        // wherever its storage came from. The index in the result is the pool kind.
        std::vector<uint32_t> UsedCounts(const EntityPool& pools)
        {
            std::vector<uint32_t> counts;
            for (int kind = 0; kind < EntityPoolKind::EnumSize; ++kind)
            {
                const Pool& pool = pools.GetPool(EntityPoolKind::Enum(kind));
                counts.push_back(pool.GetFixedElementCount() + pool.GetDynamicElementCount());
            }
            return counts;
        }
    }

    TEST(EntityPool, ConstructionReservesNothing)
    {
        ReportCapture capture;
        ScopedStandInClasses standIns;
        EntityPool pools;
        for (int kind = 0; kind < EntityPoolKind::EnumSize; ++kind)
        {
            const Pool& pool = pools.GetPool(EntityPoolKind::Enum(kind));
            EXPECT_EQ(nullptr, pool.GetElementBlock()) << kind;
            EXPECT_EQ(0u, pool.GetFixedElementMaxCount()) << kind;
        }
        capture.ExpectNone();
    }

    // Every type with a class: a pooled one is built in a slot of its pool
    // (the shared ones included) and its slot goes back; a heap one touches
    // no pool.
    TEST(EntityPool, EveryTypeComesFromItsPoolOrTheHeapAndGoesBack)
    {
        ReportCapture capture;
        ScopedStandInEntities standIns;
        EntityPool pools;
        pools.SetPoolCapacities();
        for (const EntityTypeCatalogue::Row& row : EntityTypeCatalogue::GetTable())
        {
            if (row.allocation == EntityTypeCatalogue::Allocation::NotCreated)
            {
                continue;
            }
            // Taken anew for each row, so a slot that one type fails to return is pinned on that
            // type.
            const std::vector<uint32_t> before = UsedCounts(pools);
            Entity* entity = Create(pools, row.type);
            ASSERT_NE(nullptr, entity) << int(row.type);
            EXPECT_EQ(row.type, entity->GetDef()->type);
            // The count is 1 on each pass because the entity of the pass before has already been
            // destroyed.
            EXPECT_EQ(1, pools.GetNumEntitiesCreated());
            std::vector<uint32_t> expected = before;
            if (row.allocation == EntityTypeCatalogue::Allocation::Pool)
            {
                const Pool& pool = pools.GetPool(row.pool);
                EXPECT_TRUE(IsInBlock(pool, entity)) << int(row.type);
                ++expected[size_t(row.pool)];
            }
            // Compares the counts of all pools, so an entity taken from the wrong pool fails too.
            // For a heap row nothing was added to expected, which means that no pool may have
            // changed.
            EXPECT_EQ(expected, UsedCounts(pools)) << int(row.type);
            pools.DestroyEntity(entity);
            EXPECT_EQ(before, UsedCounts(pools)) << int(row.type);
        }
        EXPECT_EQ(0, pools.GetNumEntitiesCreated());
        pools.FreeAll();
        capture.ExpectNone();
    }

    TEST(EntityPool, TheMissionAndModuleKindsShareAPoolSizedForTheLargestInWholeLines)
    {
        ReportCapture capture;
        ScopedStandInEntities standIns;
        EntityPool pools;
        pools.SetPoolCapacities();
        for (EntityPoolKind::Enum kind : {EntityPoolKind::Mission, EntityPoolKind::PlanetModule})
        {
            std::vector<Entity*> made;
            size_t smallest = SIZE_MAX;
            size_t largest = 0;
            for (const EntityTypeCatalogue::Row& row : EntityTypeCatalogue::GetTable())
            {
                if (row.pool == kind)
                {
                    made.push_back(Create(pools, row.type));
                    smallest = std::min(smallest, StandInSize(row.type));
                    largest = std::max(largest, StandInSize(row.type));
                }
            }
            const Pool& pool = pools.GetPool(kind);
            EXPECT_EQ(kind == EntityPoolKind::Mission ? 8u : 6u, made.size());
            // The pool was empty before, so equal numbers show that all of these types drew their
            // slots from this one pool.
            EXPECT_EQ(made.size(), pool.GetFixedElementCount());
            EXPECT_LT(smallest, largest) << "the stand-ins differ in size";
            // Whole cache lines: each entity starts one, whatever the sizes.
            constexpr size_t LINE = 64;
            // Rounds the largest size up to a multiple of 64: 130 bytes would give 193 / 64 = 3
            // lines, so 192, while 128 stays 128.
            EXPECT_EQ((largest + LINE - 1) / LINE * LINE, pool.GetElementSize());
            for (Entity* entity : made)
            {
                EXPECT_TRUE(IsInBlock(pool, entity));
                // Holds only if the block itself starts on a line as well as the element size
                // being whole lines.
                EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(entity) % LINE);
                pools.DestroyEntity(entity);
            }
            EXPECT_EQ(0u, pool.GetFixedElementCount());
        }
        pools.FreeAll();
        capture.ExpectNone();
    }

    TEST(EntityPool, TheAbilityBeyondTheCapacityComesFromTheHeapWithOneWarning)
    {
        ReportCapture capture;
        ScopedStandInEntities standIns;
        EntityPool pools;
        pools.SetPoolCapacities();
        const Pool& pool = pools.GetPool(EntityPoolKind::Ability);
        // The loop below fills the pool exactly, so a changed capacity has to stop the test here.
        ASSERT_EQ(5815u, EntityPool::CAPACITIES[EntityPoolKind::Ability]);
        std::vector<Entity*> abilities;
        for (int i = 0; i < 5815; ++i)
        {
            abilities.push_back(Create(pools, EntityType::Ability));
        }
        capture.ExpectNone();
        EXPECT_EQ(0u, pool.GetDynamicElementCount());
        // Two go beyond the capacity but one report is expected: the first fallback warns and the
        // second is silent.
        abilities.push_back(Create(pools, EntityType::Ability));
        abilities.push_back(Create(pools, EntityType::Ability));
        capture.Expect({FALLBACK});
        EXPECT_FALSE(IsInBlock(pool, abilities.back()));
        EXPECT_EQ(2u, pool.GetDynamicElementCount());
        EXPECT_EQ(5817, pools.GetNumEntitiesCreated());

        // Remembered before a heap ability is destroyed. Had its memory been put on the free list,
        // the head would have changed.
        const void* freeHead = pool.GetFreeListHead();
        pools.DestroyEntity(abilities.back());
        abilities.pop_back();
        EXPECT_EQ(1u, pool.GetDynamicElementCount());
        EXPECT_EQ(freeHead, pool.GetFreeListHead()) << "a heap ability is freed to the heap, not listed";
        // What is left is 5815 abilities in slots and one from the heap, so both ways of freeing
        // run in this loop.
        for (Entity* ability : abilities)
        {
            pools.DestroyEntity(ability);
        }
        EXPECT_EQ(0u, pool.GetDynamicElementCount());
        EXPECT_EQ(0u, pool.GetFixedElementCount());
        pools.FreeAll();
        capture.ExpectNone();
    }

    TEST(EntityPool, FreeAllThenSetPoolCapacitiesReservesAgainSilently)
    {
        ReportCapture capture;
        ScopedStandInEntities standIns;
        EntityPool pools;
        pools.SetPoolCapacities();
        // Uses a slot and returns it, so that FreeAll meets a pool that has been in use but holds
        // no entity.
        pools.DestroyEntity(Create(pools, EntityType::Weapon));
        pools.FreeAll();
        EXPECT_EQ(nullptr, pools.GetPool(EntityPoolKind::Weapon).GetElementBlock());
        pools.SetPoolCapacities();
        for (int kind = 0; kind < EntityPoolKind::EnumSize; ++kind)
        {
            EXPECT_EQ(EntityPool::CAPACITIES[size_t(kind)],
                      pools.GetPool(EntityPoolKind::Enum(kind)).GetFixedElementMaxCount());
        }
        Entity* weapon = Create(pools, EntityType::Weapon);
        EXPECT_TRUE(IsInBlock(pools.GetPool(EntityPoolKind::Weapon), weapon));
        pools.DestroyEntity(weapon);
        pools.FreeAll();
        capture.ExpectNone();
    }

    // Nothing is made, so nothing is counted, and the destructor's check
    // that every entity was destroyed stays silent.
    TEST(EntityPool, AnUnknownNameOrATypeWithoutAClassGivesNullAndCountsNothing)
    {
        ReportCapture capture;
        ScopedStandInEntities standIns;
        {
            // The inner scope ends the pool's life before the last look at the capture, so a
            // report from its destructor would be seen.
            EntityPool pools;
            pools.SetPoolCapacities();
            EXPECT_EQ(nullptr, pools.CreateEntity(EntityDefName(u"NoSuchThing")));
            capture.Expect({u"i >= 0"});
            const EntityClassFactory::Row* fighter = EntityClassFactory::Replace(EntityType::Fighter, nullptr);
            EXPECT_EQ(nullptr, Create(pools, EntityType::Fighter));
            capture.Expect({u"newEntity != NULL"});
            EntityClassFactory::Replace(EntityType::Fighter, fighter);
            EXPECT_EQ(0, pools.GetNumEntitiesCreated());
            pools.FreeAll();
        }
        capture.ExpectNone();
    }

    TEST(EntityPool, EntitiesLeftAtDestructionAreReported)
    {
        ReportCapture capture;
        ScopedStandInEntities standIns;
        // Declared outside the scope because the star has to outlive the pool that made it.
        Entity* star = nullptr;
        {
            EntityPool pools;
            star = Create(pools, EntityType::Star);
        }
        capture.Expect({u"m_NumEntitiesCreated == 0"});
        // The pool that counted the star is gone, so it is deleted directly instead of through
        // DestroyEntity.
        delete star;
    }
}
