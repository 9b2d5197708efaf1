// One buff step of a large game: 2,000 entities carrying 10,000 buffs (five
// each, with a modifier, a switch and a duration), 100 new buffs applied
// (a stacking limit to check) and merged, then every container updated.
// Target: under 2 ms in a Release build, and no heap allocation in the step
// beyond the 100 new buff entities (allocs_beyond_new_buffs must be 0).

#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/File/DataFileSystem.h"
#include "Engine/Time/TimeSystem.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityClassFactory.h"
#include "Game/Entity/EntityDefName.h"
#include "Game/Entity/EntitySystem.h"
#include "Game/Entity/Interfaces/IBuff.h"
#include "Game/Entity/Interfaces/IBuffContainer.h"
#include "Game/Entity/Types/BuffDef.h"
#include "Game/Galaxy/Galaxy.h"

#include "Support/AllocationCount.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include <unistd.h>

namespace Kvar
{
    namespace
    {
        constexpr int OWNER_COUNT = 2000;
        constexpr int BUFFS_PER_OWNER = 5;
        constexpr int NEW_BUFFS = 100;

        // BuffFile fills in the two marks. The %ALLOW% mark has no line end of its own: its
        // replacement brings one along, so an empty replacement leaves no blank line behind.
        const char* const BUFF_BODY = "onReapplyDuplicateType \"PrioritizeNewBuffs\"\r\n"
                                      "buffStackingLimitType \"PerPlayer\"\r\n"
                                      "stackingLimit %LIMIT%\r\n"
                                      "%ALLOW%"
                                      "buffExclusivityForAIType \"NotExclusive\"\r\n"
                                      "isInterruptable FALSE\r\n"
                                      "isChannelling FALSE\r\n"
                                      "numInstantActions 0\r\n"
                                      "numPeriodicActions 0\r\n"
                                      "numOverTimeActions 0\r\n"
                                      "numEntityModifiers 1\r\n"
                                      "entityModifier\r\n"
                                      "\tbuffEntityModifierType \"WeaponCooldown\"\r\n"
                                      "\tvalue\r\n"
                                      "\t\tLevel:0 -0.250000\r\n"
                                      "\t\tLevel:1 -0.250000\r\n"
                                      "\t\tLevel:2 -0.250000\r\n"
                                      "numEntityBoolModifiers 1\r\n"
                                      "entityBoolModifier \"DisableWeapons\"\r\n"
                                      "numFinishConditions 1\r\n"
                                      "finishCondition\r\n"
                                      "\tfinishConditionType \"TimeElapsed\"\r\n"
                                      "\ttime\r\n"
                                      "\t\tLevel:0 1000.000000\r\n"
                                      "\t\tLevel:1 1000.000000\r\n"
                                      "\t\tLevel:2 1000.000000\r\n";

        // Puts a UTF-8 byte order mark and the text header in front of the body. Both marks are 7
        // characters long, hence the 7 in each replace. If a mark were missing from the body, find
        // would return npos and replace would throw.
        std::string BuffFile(const std::string& limit, bool allow)
        {
            std::string body = BUFF_BODY;
            body.replace(body.find("%LIMIT%"), 7, limit);
            body.replace(body.find("%ALLOW%"), 7, allow ? "allowFirstSpawnerToStack FALSE\r\n" : "");
            return "\xEF\xBB\xBFTXT\r\nentityType \"Buff\"\r\n" + body;
        }

        class BenchBuff final : public Entity, public IBuff
        {
        public:
            // The entity and its buff part both point into the definition, which therefore has to
            // outlive the buff.
            explicit BenchBuff(BuffDef& def) : Entity(&def), IBuff(this, &def.buffDef) {}
            KVAR_ENTITY_ACCESSORS(IBuff)
        };

        class BenchOwner final : public Entity, public IBuffContainer
        {
        public:
            // The owners have no definition of their own; they exist only to carry a buff
            // container.
            BenchOwner() : Entity(nullptr), IBuffContainer(this) {}
            KVAR_ENTITY_ACCESSORS(IBuffContainer)
        };

        // The galaxy's buff step, as the game runs it.
        class BenchGalaxy final : public Galaxy
        {
        public:
            // Reserves up front so that the push_back calls inside the counted step do not
            // reallocate, which would show up as allocations beyond the new buffs. The setup adds
            // 10,000 buffs before the first merge, and clear keeps the capacity of m_Added
            // afterwards.
            BenchGalaxy()
            {
                m_Buffs.reserve(OWNER_COUNT * BUFFS_PER_OWNER + 1000000);
                m_Added.reserve(OWNER_COUNT * BUFFS_PER_OWNER);
            }

            // Looks the definition up through g_EntitySystem, which must already point at the
            // benchmark's system. The cast is unchecked, so the name has to be that of a buff. The
            // new entity is owned through m_Buffs and is deleted by RemoveNewest or at the end of
            // the benchmark.
            Entity* CreateEntity(const EntityDefName& name) override
            {
                BenchBuff* buff = new BenchBuff(static_cast<BuffDef&>(*g_EntitySystem->GetDef(name)));
                buff->SetGalaxy(this);
                buff->SetEntityID(m_NextID++);
                m_Buffs.push_back(buff);
                return buff;
            }
            void OnBuffAdded(Entity& container) override { m_Added.push_back(&container); }

            // Merging comes first, so buffs applied since the last step are already updated in
            // this one. The first loop walks m_Added directly, so a merge must not lead to
            // OnBuffAdded, whose push_back would invalidate the iteration.
            void BuffStep(std::vector<std::unique_ptr<BenchOwner>>& owners)
            {
                for (Entity* container : m_Added)
                {
                    container->GetIBuffContainerPtr()->MergeAddedBuffs();
                }
                m_Added.clear();
                for (const std::unique_ptr<BenchOwner>& owner : owners)
                {
                    owner->Update(0.5f);
                }
            }

            // The newest buffs leave their owners and go.
            void RemoveNewest(int count)
            {
                // Works from the back of m_Buffs, where CreateEntity put the latest ones. It
                // removes the right buffs only if each ApplyBuff since then created exactly one;
                // otherwise older buffs would go too. The owner drops the buff before it is
                // deleted, so no container is left with a dangling pointer.
                for (int i = 0; i < count; ++i)
                {
                    Entity* buff = m_Buffs.back();
                    m_Buffs.pop_back();
                    Entity* owner = buff->GetIBuffPtr()->GetOwner();
                    owner->GetIBuffContainerPtr()->RemoveBuff(buff);
                    delete buff;
                }
            }

            std::vector<Entity*> m_Buffs;

        private:
            std::vector<Entity*> m_Added;
            // The owners take the ids 1 to 2,000, so the buffs start at 2,001.
            int m_NextID = OWNER_COUNT + 1;
        };

        void BM_BuffStep(benchmark::State& state)
        {
            // The process id in the name keeps two runs at the same time out of each other's
            // folder.
            const std::filesystem::path folder =
                std::filesystem::temp_directory_path() / ("kvar-buff-bench-" + std::to_string(::getpid()));
            std::filesystem::create_directories(folder / "GameInfo");
            std::ofstream(folder / "GameInfo" / "Buff_Steady.entity", std::ios::binary) << BuffFile("0", false);
            std::ofstream(folder / "GameInfo" / "Buff_New.entity", std::ios::binary) << BuffFile("2", true);
            // The count in the manifest must match the number of names listed after it.
            std::ofstream(folder / "entity.manifest", std::ios::binary)
                << "\xEF\xBB\xBFTXT\r\nentityNameCount 2\r\nentityName \"Buff_Steady.entity\"\r\n"
                   "entityName \"Buff_New.entity\"\r\n";

            // Static because the factory keeps a pointer to the row until the previous one is put
            // back. The swap comes before LoadAll, so that the definitions loaded are of the type
            // that CreateEntity casts to.
            static constexpr EntityClassFactory::Row ROW = EntityClassFactory::MakeRow<BenchBuff, BuffDef>();
            const EntityClassFactory::Row* previousRow = EntityClassFactory::Replace(EntityType::Buff, &ROW);
            {
                FileArchiveSystem archives;
                DataFileSystem dataFiles;
                dataFiles.AddSearchPath(std::u16string(folder.u16string()).c_str());
                EntitySystem system(archives, dataFiles);
                system.LoadAll();
                EntitySystem* previousSystem = g_EntitySystem;
                // The global points at a local object from here on. It is set back before that
                // object is unloaded and destroyed.
                g_EntitySystem = &system;
                {
                    // Declared before the owners and so destroyed after them, since each owner
                    // holds a pointer to the galaxy.
                    BenchGalaxy galaxy;
                    std::vector<std::unique_ptr<BenchOwner>> owners;
                    for (int i = 0; i < OWNER_COUNT; ++i)
                    {
                        owners.push_back(std::make_unique<BenchOwner>());
                        owners.back()->SetGalaxy(&galaxy);
                        owners.back()->SetEntityID(i + 1);
                    }
                    const EntityDefName steady(u"Buff_Steady");
                    const EntityDefName added(u"Buff_New");
                    for (int i = 0; i < OWNER_COUNT * BUFFS_PER_OWNER; ++i)
                    {
                        // The owners are gone through five times, which gives each of them five
                        // buffs. Owner 0 gets i = 0, 2000, 4000, 6000 and 8000, so its values of i
                        // % 3 are 0, 2, 1, 0 and 2, within the range of levels that BUFF_BODY
                        // lists.
                        owners[i % OWNER_COUNT]->ApplyBuff(steady, nullptr, nullptr, nullptr, nullptr, i % 3, 0.0f, 0.0f);
                    }
                    galaxy.BuffStep(owners);
                    g_TimeSystem.AdvanceGameTime();
                    // One step ahead warms the shared stores (list nodes, the walk stack).
                    for (int i = 0; i < NEW_BUFFS; ++i)
                    {
                        // 37 and 2,000 share no factor, so the 100 buffs go to 100 different
                        // owners spread over the list: i = 1 gives owner 37, i = 55 gives 2,035 %
                        // 2,000 = 35. With one new buff each, no owner reaches the stacking limit
                        // of 2.
                        owners[(i * 37) % OWNER_COUNT]->ApplyBuff(added, nullptr, nullptr, nullptr, nullptr, 1, 0.0f,
                                                                  0.0f);
                    }
                    galaxy.BuffStep(owners);
                    // Returns to the 10,000 steady buffs, so that each timed step starts from the
                    // same state.
                    galaxy.RemoveNewest(NEW_BUFFS);
                    g_TimeSystem.AdvanceGameTime();

                    long long beyond = 0;
                    for (auto _ : state)
                    {
                        const long long before = Bench::GetAllocationCount();
                        for (int i = 0; i < NEW_BUFFS; ++i)
                        {
                            owners[(i * 37) % OWNER_COUNT]->ApplyBuff(added, nullptr, nullptr, nullptr, nullptr, 1,
                                                                      0.0f, 0.0f);
                        }
                        galaxy.BuffStep(owners);
                        // Each new buff accounts for one allocation, which is taken off here; a
                        // step with 103 allocations adds 3. The counter is read before the cleanup
                        // below, so that is neither timed nor counted.
                        beyond += Bench::GetAllocationCount() - before - NEW_BUFFS;
                        state.PauseTiming();
                        galaxy.RemoveNewest(NEW_BUFFS);
                        g_TimeSystem.AdvanceGameTime();
                        state.ResumeTiming();
                    }
                    state.counters["allocs_beyond_new_buffs"] = double(beyond) / double(state.iterations());
                    // A single extra allocation in any iteration turns the whole run into an
                    // error, even where the average per step would round to nothing.
                    if (beyond != 0)
                    {
                        state.SkipWithError("the buff step allocated beyond its new buffs");
                    }
                    // The containers let go of their buffs first. The entities themselves are
                    // deleted in the loop after this, when no owner refers to them any more.
                    for (const std::unique_ptr<BenchOwner>& owner : owners)
                    {
                        owner->RemoveAllBuffs(true);
                    }
                    for (Entity* buff : galaxy.m_Buffs)
                    {
                        delete buff;
                    }
                }
                // Undone in the reverse order of the setup: the global pointer, the loaded
                // definitions, the factory row and finally the folder.
                g_EntitySystem = previousSystem;
                system.UnloadAll();
            }
            EntityClassFactory::Replace(EntityType::Buff, previousRow);
            std::filesystem::remove_all(folder);
        }
        BENCHMARK(BM_BuffStep)->Unit(benchmark::kMillisecond);
    }
}

BENCHMARK_MAIN();
