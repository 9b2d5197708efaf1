// The galaxy's entity bookkeeping in a game as large as the pools allow: a
// galaxy filled to EntityPool::CAPACITIES (one type per pool), then
//  - BM_GetEntityByID: one lookup of a registered entity (target under 0.2 us);
//  - BM_CreateAndReleaseTick: 1,000 entities created, flushed, released and
//    flushed again, as a busy tick does (target under 5 ms).
// Measure with a Release build.

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/File/DataFileSystem.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityClassFactory.h"
#include "Game/Entity/EntityDef.h"
#include "Game/Entity/EntityDefFactory.h"
#include "Game/Entity/EntityDefName.h"
#include "Game/Entity/EntityPool.h"
#include "Game/Entity/EntitySystem.h"
#include "Game/Entity/Types/EntityTypeCatalogue.h"
#include "Game/Galaxy/Galaxy.h"

#include <benchmark/benchmark.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace Kvar
{
    namespace
    {
        // Times ID lookups and entity churn on entities without game behaviour, so that the
        // galaxy's own bookkeeping dominates. Stub classes are swapped into the class and
        // definition factories for one type of each pool, small data files are written and loaded
        // for them, and the resulting entity system becomes the global one. The galaxy then
        // creates entities by names derived from their type. Each benchmark makes the definitions
        // first, then the pool, then the galaxy in an inner scope, so that they end in the
        // opposite order.
        class BenchEntityDef final : public EntityDef
        {
        public:
            // The files written for these definitions hold nothing after their entityType line, so
            // there is nothing to read.
            void Read(Archive&) override {}
            void Write(Archive&) override {}
        };

        class BenchEntity final : public Entity
        {
        public:
            explicit BenchEntity(BenchEntityDef& def) : Entity(&def) {}
        };

        // The galaxy started without generator or pip clouds, as an owner with
        // its own content starts it.
        class BenchGalaxy final : public Galaxy
        {
        public:
            explicit BenchGalaxy(EntityPool& pool) : Galaxy(&pool) { StartUpSystems(); }
            // Releases whatever the benchmark left alive, so that the entities go back while the
            // pool and the definitions still exist.
            ~BenchGalaxy() override
            {
                for (int type = 0; type < EntityType::EnumSize; ++type)
                {
                    // Walking the list while releasing from it relies on ReleaseEntity only
                    // marking the entity; the removal waits for ProcessReleases below.
                    for (Entity* entity : *GetEntityListOfType(EntityType::Enum(type)))
                    {
                        ReleaseEntity(*entity);
                    }
                }
                ProcessReleases();
                Shutdown(false);
            }
        };

        // Turns the type's number into two letters, so each type gets its own name. Type 30 gives
        // 30 / 26 = 1 and 30 % 26 = 4, hence "Bench_Be". The scheme holds for numbers up to 675.
        std::string BenchDefName(EntityType::Enum type)
        {
            return std::string("Bench_") + char('A' + type / 26) + char('a' + type % 26);
        }

        EntityDefName BenchDefNameOf(EntityType::Enum type)
        {
            const std::string name = BenchDefName(type);
            // Widening char by char is enough because BenchDefName yields plain ASCII.
            return EntityDefName(std::u16string(name.begin(), name.end()).c_str());
        }

        // One definition per pooled type (the first type of each pool),
        // loaded from files and made g_EntitySystem while it lives.
        class BenchDefinitions
        {
        public:
            // The factories are switched before LoadAll, so that loading creates the stub
            // definitions. The process ID in the folder name keeps two runs at the same time out
            // of each other's files.
            BenchDefinitions()
                : m_Folder(std::filesystem::temp_directory_path() / ("kvar-galaxy-bench-" + std::to_string(::getpid())))
            {
                // The factory is handed the address of this row, so it must outlive the
                // constructor; static storage sees to that.
                static constexpr EntityClassFactory::Row ROW = EntityClassFactory::MakeRow<BenchEntity, BenchEntityDef>();
                std::array<bool, EntityPoolKind::EnumSize> poolTaken{};
                for (const EntityTypeCatalogue::Row& row : EntityTypeCatalogue::GetTable())
                {
                    // The catalogue's order decides which type stands for a pool: the first row
                    // takes it and later rows of the same pool are skipped. The pool is used as an
                    // index only for rows that are allocated from one.
                    if (row.allocation != EntityTypeCatalogue::Allocation::Pool || poolTaken[row.pool])
                    {
                        continue;
                    }
                    poolTaken[row.pool] = true;
                    types.push_back({row.type, row.pool});
                    // Replace hands back the entry it displaces, and the destructor needs it to
                    // restore the factories.
                    m_Replaced.push_back({row.type, EntityClassFactory::Replace(row.type, &ROW),
                                          EntityDefFactory::Replace(row.type, []() -> EntityDef* { return new BenchEntityDef(); })});
                }
                std::filesystem::create_directories(m_Folder / "GameInfo");
                // The count is written ahead of the names and must match them: three types give
                // "entityNameCount 3" and three entityName lines, one added per pass of the loop
                // below.
                std::string manifest = "\xEF\xBB\xBFTXT\r\nentityNameCount " + std::to_string(types.size()) + "\r\n";
                for (const TypeAndPool& entry : types)
                {
                    const std::string name = BenchDefName(entry.type);
                    std::string typeName;
                    for (const char16_t* c = EntityTypeToString(entry.type); *c != 0; ++c)
                    {
                        // Keeps one byte of each UTF-16 unit, which is right as long as type names
                        // are ASCII.
                        typeName += char(*c);
                    }
                    std::ofstream(m_Folder / "GameInfo" / (name + ".entity"), std::ios::binary)
                        << "\xEF\xBB\xBFTXT\r\nentityType \"" << typeName << "\"\r\n";
                    manifest += "entityName \"" + name + ".entity\"\r\n";
                }
                // The stream is a temporary, closed at the end of the statement, so the manifest
                // is complete on disk before LoadAll reads it.
                std::ofstream(m_Folder / "entity.manifest", std::ios::binary) << manifest;
                m_DataFiles.AddSearchPath(std::u16string(m_Folder.u16string()).c_str());
                m_System.LoadAll();
                // The previous system is remembered for the destructor. If two of these objects
                // overlapped, they would have to end in reverse order to restore the right one.
                m_pPrevious = g_EntitySystem;
                g_EntitySystem = &m_System;
            }
            // Entities refer to their definitions, so the galaxy must be gone by now. The
            // definitions are unloaded before the factories get their old entries back, and the
            // folder is removed last.
            ~BenchDefinitions()
            {
                g_EntitySystem = m_pPrevious;
                m_System.UnloadAll();
                for (const Replaced& replaced : m_Replaced)
                {
                    EntityClassFactory::Replace(replaced.type, replaced.row);
                    EntityDefFactory::Replace(replaced.type, replaced.def);
                }
                std::filesystem::remove_all(m_Folder);
            }

            struct TypeAndPool
            {
                EntityType::Enum type;
                EntityPoolKind::Enum pool;
            };
            // One entry per pool, in catalogue order. The churn benchmark uses the first.
            std::vector<TypeAndPool> types;

        private:
            struct Replaced
            {
                EntityType::Enum type;
                const EntityClassFactory::Row* row;
                EntityDefFactory::CreateFunction def;
            };
            std::filesystem::path m_Folder;
            std::vector<Replaced> m_Replaced;
            FileArchiveSystem m_Archives;
            DataFileSystem m_DataFiles;
            // Built from the two members above, so it must stay declared after them: members are
            // constructed in order and destroyed in reverse.
            EntitySystem m_System{m_Archives, m_DataFiles};
            EntitySystem* m_pPrevious = nullptr;
        };

        // Every pool filled to its capacity, registered.
        void FillGalaxy(Galaxy& galaxy, const BenchDefinitions& definitions)
        {
            for (const BenchDefinitions::TypeAndPool& entry : definitions.types)
            {
                const EntityDefName name = BenchDefNameOf(entry.type);
                for (uint32_t i = 0; i < EntityPool::CAPACITIES[entry.pool]; ++i)
                {
                    galaxy.CreateEntity(name);
                }
            }
            // Creation alone does not register an entity. Until this flush, lookups by ID and
            // walks over the type lists cannot count on finding the new ones.
            galaxy.FlushCreatedEntities();
        }

        void BM_GetEntityByID(benchmark::State& state)
        {
            BenchDefinitions definitions;
            EntityPool pool;
            // The capacities must be set before the galaxy draws its first entity from the pool.
            pool.SetPoolCapacities();
            {
                BenchGalaxy galaxy(pool);
                FillGalaxy(galaxy, definitions);
                // The next ID to be given lies above those in use, so it serves as the upper bound
                // for the lookups.
                const int count = galaxy.GetNextEntityID();
                int id = 0;
                for (auto _ : state)
                {
                    benchmark::DoNotOptimize(galaxy.GetEntityByID(id));
                    // Strides through the IDs so that neighbouring lookups are far apart. With a
                    // count of 20,000 the sequence is 0, 7919, 15838, 3757. As 7919 is prime,
                    // every ID below the count comes up before one repeats, unless the count is a
                    // multiple of it.
                    id = (id + 7919) % count;
                }
                state.counters["entities"] = count;
            }
            // Runs after the inner scope has ended, when the galaxy has given its entities back.
            pool.FreeAll();
        }
        BENCHMARK(BM_GetEntityByID);

        void BM_CreateAndReleaseTick(benchmark::State& state)
        {
            BenchDefinitions definitions;
            EntityPool pool;
            pool.SetPoolCapacities();
            {
                BenchGalaxy galaxy(pool);
                FillGalaxy(galaxy, definitions);
                // Sized once here, so the timed loop only overwrites the pointers and never grows
                // the vector.
                std::vector<Entity*> made(1000);
                // The pools are full: 1,000 of the first pooled type go, making room for the churn.
                const EntityList& first = *galaxy.GetEntityListOfType(definitions.types.front().type);
                int released = 0;
                for (Entity* entity : first)
                {
                    // Entities 0 to 999 are released and the next one ends the loop. A shorter
                    // list would end it sooner and leave less room than the 1,000 creations below
                    // need.
                    if (released++ == 1000)
                    {
                        break;
                    }
                    galaxy.ReleaseEntity(*entity);
                }
                // The slots come free here, not in ReleaseEntity, so this must precede the first
                // creation of the loop.
                galaxy.ProcessReleases();
                const EntityDefName churn = BenchDefNameOf(definitions.types.front().type);
                for (auto _ : state)
                {
                    for (Entity*& entity : made)
                    {
                        entity = galaxy.CreateEntity(churn);
                    }
                    // Registers the new entities first, so that the releases below act on entities
                    // the galaxy already lists.
                    galaxy.FlushCreatedEntities();
                    for (Entity* entity : made)
                    {
                        galaxy.ReleaseEntity(*entity);
                    }
                    // Returns the same 1,000 slots, so each iteration starts with the room the one
                    // before it had.
                    galaxy.ProcessReleases();
                }
            }
            pool.FreeAll();
        }
        BENCHMARK(BM_CreateAndReleaseTick)->Unit(benchmark::kMillisecond);
    }
}

BENCHMARK_MAIN();
