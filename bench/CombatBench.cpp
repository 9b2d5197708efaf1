// One combat tick of a large battle: 1,000 attackers of one player and 2,000
// enemies of another in one gravity well. Every attacker refreshes its
// targets and fires (each bank holds up to three targets and fires two
// points at them); a hundredth of the attackers (ten a tick) re-evaluate
// their targets against every enemy the player knows in the well.
// Target: under 3 ms in a Release build, and no allocation in a tick. The hits
// are delivered outside the measured tick. A hit stays queued on its target
// until it has travelled and done its damage, and the attackers come to their
// first re-evaluation one after another over 5 s (100 combat ticks), most of
// them choosing the same few targets: the targets' queues grow for that long
// (about 2,200 allocations: each hit enemy's first hit and its queue's
// doublings, the five most hit queues to about 3,400 hits) and then hold
// about 21,200 hits in all from tick to tick. The measured ticks are those of
// the battle under way, after two such cycles; the growth's allocations are
// the counter allocations_while_joining.
//
// "CombatBench --state-hash" runs 60 ticks of a fresh battle instead and
// prints one hash of what they left after each: every attacker's targets and
// bank targets, every weapon's fire times, every enemy's queued hits, pending
// damage and hull, and the deterministic stream. A change meant to make the
// tick faster must leave that hash as it was.

#include "Support/AllocationCount.h"
#include "Support/SmokeRun.h"
#include "Engine/Core/Core.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/Render/Mesh/Mesh.h"
#include "Engine/Time/TimeSystem.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityList.h"
#include "Game/Entity/Interfaces/IAttacker.h"
#include "Game/Entity/Interfaces/IAttackerDefinition.h"
#include "Game/Entity/Interfaces/IBuffContainer.h"
#include "Game/Entity/Interfaces/IChild.h"
#include "Game/Entity/Interfaces/IDamage.h"
#include "Game/Entity/Interfaces/IFrigate.h"
#include "Game/Entity/Interfaces/IMesh.h"
#include "Game/Entity/Interfaces/IOrbitBody.h"
#include "Game/Entity/Interfaces/IOrbitBodyDefinition.h"
#include "Game/Entity/Interfaces/IParent.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Interfaces/ISpatial.h"
#include "Game/Entity/Interfaces/IWeapon.h"
#include "Game/Entity/Interfaces/IWeaponOwner.h"
#include "Game/Entity/Interfaces/IWeaponOwnerDefinition.h"
#include "Game/Entity/Interfaces/IWeaponOwnerMeshDefData.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Entity/Support/AllPlayerOrbitBodyInfo.h"
#include "Game/Player/IPlayer.h"
#include "Game/Entity/Support/PlayerOrbitBodyInfo.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace Kvar
{
    namespace
    {
        constexpr int ATTACKER_COUNT = 1000;
        constexpr int ENEMY_COUNT = 2000;
        // Auto-attack re-evaluates every 5 s; the attackers' clocks start
        // spread over those 5 s, so a step of 0.05 s (five game ticks)
        // brings ten of them due.
        constexpr int TICKS_PER_COMBAT_TICK = 5;
        // Two evaluation cycles of 5 s: every attacker has chosen its target
        // twice and the hits of the first choices have landed.
        constexpr int JOINING_COMBAT_TICKS = 200;

        class BenchPlayer final : public Entity, public IPlayer
        {
        public:
            explicit BenchPlayer(int index) : Entity(nullptr), IPlayer(this, nullptr), m_Index(index) {}
            KVAR_ENTITY_ACCESSORS(IPlayer)
            int GetPlayerIndex() const override { return m_Index; }
            bool IsEnemy(int other) const override { return other != -1 && other != m_Index; }
            bool IsFriendlyPlayer(int other) const override { return other == m_Index; }
            bool IsDetected(const Entity&) const override { return true; }

        private:
            int m_Index;
        };

        class BenchWeapon final : public Entity, public IWeapon
        {
        public:
            BenchWeapon() : Entity(nullptr) {}
            KVAR_ENTITY_ACCESSORS(IWeapon)
        };

        class BenchGalaxy final : public Galaxy
        {
        public:

            int GetPlayerCount() const override { return 2; }
            Entity* GetPlayer(int index) const override
            {
                const BenchPlayer* player = index == 0 ? &m_Player0 : index == 1 ? &m_Player1 : nullptr;
                return const_cast<BenchPlayer*>(player);
            }
            // The well owns what it is given.
            AllPlayerOrbitBodyInfo* CreateAllPlayerOrbitBodyInfo(Entity& body) override
            {
                knowledge = new AllPlayerOrbitBodyInfo(&body);
                EntityList players;
                players.PushBack(GetPlayer(0));
                players.PushBack(GetPlayer(1));
                knowledge->Init(players);
                return knowledge;
            }
            Entity* CreateEntity(const EntityDefName&) override
            {
                weapons.push_back(std::make_unique<BenchWeapon>());
                weapons.back()->SetGalaxy(this);
                weapons.back()->SetEntityID(m_NextID++);
                return weapons.back().get();
            }
            int NextID() { return m_NextID++; }

            AllPlayerOrbitBodyInfo* knowledge = nullptr;
            std::vector<std::unique_ptr<BenchWeapon>> weapons;

        private:
            BenchPlayer m_Player0{0};
            BenchPlayer m_Player1{1};
            int m_NextID = 1;
        };

        class BenchWell final : public Entity, public ISpatial, public IChild, public IParent, public IOrbitBody
        {
        public:
            BenchWell() : Entity(nullptr), IChild(this), IParent(this), IOrbitBody(this, &definition) {}
            ~BenchWell() override { RemoveAllChildren(); }
            KVAR_ENTITY_ACCESSORS(ISpatial)
            KVAR_ENTITY_ACCESSORS(IChild)
            KVAR_ENTITY_ACCESSORS(IParent)
            KVAR_ENTITY_ACCESSORS(IOrbitBody)
            const GalaxyBasis& GetBasis() const override { return basis; }
            float GetRadius() const override { return 1000.0f; }
            float GetChildIconDistance() const override { return 2000.0f; }
            float GetVisibilityDistance() const override { return 4000.0f; }

            GalaxyBasis basis;

        private:
            static inline IOrbitBodyDefinition definition;
        };

        // Both sides are frigates; only the attackers carry guns.
        class BenchUnit final : public Entity,
                                public ISpatial,
                                public IChild,
                                public IPlayerOwned,
                                public IDamage,
                                public IBuffContainer,
                                public IFrigate,
                                public IMesh,
                                public IWeaponOwner,
                                public IAttacker
        {
        public:
            BenchUnit(IWeaponOwnerDefinition* weapons, const IAttackerDefinition* attacker, Mesh* mesh,
                      IWeaponOwnerMeshDefData* points)
                : Entity(nullptr)
                , IChild(this)
                , IPlayerOwned(this)
                , IDamage(this)
                , IBuffContainer(this)
                , IWeaponOwner(this, weapons)
                , IAttacker(this, attacker, false)
                , m_pMesh(mesh)
                , m_pPoints(points)
                , m_IsArmed(weapons != nullptr)
            {
            }
            ~BenchUnit() override { ForgetWeapons(); }

            KVAR_ENTITY_ACCESSORS(ISpatial)
            KVAR_ENTITY_ACCESSORS(IChild)
            KVAR_ENTITY_ACCESSORS(IPlayerOwned)
            KVAR_ENTITY_ACCESSORS(IDamage)
            KVAR_ENTITY_ACCESSORS(IBuffContainer)
            KVAR_ENTITY_ACCESSORS(IFrigate)
            KVAR_ENTITY_ACCESSORS(IMesh)
            IWeaponOwner* GetIWeaponOwnerPtr() override { return m_IsArmed ? this : nullptr; }
            const IWeaponOwner* GetIWeaponOwnerPtr() const override { return m_IsArmed ? this : nullptr; }
            IAttacker* GetIAttackerPtr() override { return m_IsArmed ? this : nullptr; }
            const IAttacker* GetIAttackerPtr() const override { return m_IsArmed ? this : nullptr; }

            const GalaxyBasis& GetBasis() const override { return basis; }
            float GetRadius() const override { return 50.0f; }
            float GetBaseMaxHullPoints() const override { return 1.0e9f; }
            int GetMeshCategory() const override { return 2; }
            Mesh* GetMesh() const override { return m_pMesh; }
            Mesh* UpdateMeshState(CameraID::Enum) override { return m_pMesh; }
            bool IsMeshVisible(CameraID::Enum) const override { return false; }
            IWeaponOwnerMeshDefData* GetWeaponPointsData() override { return m_pPoints; }

            GalaxyBasis basis;

        private:
            Mesh* m_pMesh;
            IWeaponOwnerMeshDefData* m_pPoints;
            bool m_IsArmed;
        };

        // Two points per bank, read from a file so that the mesh counts as loaded.
        void LoadPointsMesh(Mesh& mesh)
        {
            MeshData written;
            const Vector3 directions[] = {{0, 0, 1}, {0, 0, -1}, {-1, 0, 0}, {1, 0, 0}};
            written.GetPoints().SetSize(8);
            for (int i = 0; i < 8; ++i)
            {
                MeshPoint& point = written.GetPoints()[i];
                point.m_Name = u"Weapon-0";
                point.m_Position = directions[i / 2] * float(10 + i);
                point.m_Orientation = Matrix33::CreateOrientation(directions[i / 2], Vector3(0, 1, 0));
            }
            const std::filesystem::path path =
                std::filesystem::temp_directory_path() / ("kvar-combat-bench-" + std::to_string(::getpid()) + ".mesh");
            const std::u16string name = path.u16string();
            written.SaveToFile(ArchiveForm::Binary, name.c_str());
            mesh.GetData().LoadFromFile(name.c_str());
            std::filesystem::remove(path);
        }

        struct Battle
        {
            Battle() : mesh(Mesh::TextureOptions())
            {
                Galaxy::SetRunningGalaxy(&galaxy);
                g_TimeSystem.SetGameTime(0, 0.0);
                LoadPointsMesh(mesh);
                IWeaponDefinition gun;
                gun.m_WeaponType = WeaponType::Beam;
                gun.m_weaponEffectsDef.weaponType = WeaponType::Beam;
                gun.m_DamageEnums = DamageInfoEnums(AttackType::ANTIHEAVY, DamageAffectType::AFFECTS_SHIELDS_AND_HULL,
                                                    DamageApplyType::BACKLOADED, DamageType::ENERGY,
                                                    WeaponClassType::GAUSS);
                for (int bank = 0; bank < WeaponBank::EnumSize; ++bank)
                {
                    gun.m_DamagePerBank[bank] = 10.0f;
                    weapons.m_TargetCountPerBank[bank] = 3;
                }
                gun.m_Range = 20000.0f;
                gun.m_PreBuffCooldownTime = 0.01f;
                gun.m_FireConstraintType = WeaponAvailabilityType::CanAlwaysFire;
                weapons.m_weaponDefs.Add(gun);
                weapons.m_PrimaryAttackType = AttackType::ANTIHEAVY;
                attacker.defaultAutoAttackOn = true;

                well.SetGalaxy(&galaxy);
                well.SetEntityID(galaxy.NextID());
                well.OnAddedToGalaxy();
                for (int i = 0; i < ENEMY_COUNT; ++i)
                {
                    enemies.push_back(std::make_unique<BenchUnit>(nullptr, nullptr, &mesh, nullptr));
                    BenchUnit& enemy = *enemies.back();
                    Place(enemy, 1, Vector3(float(i % 50) * 150.0f - 3750.0f, 0.0f, 1000.0f + float(i / 50) * 150.0f));
                    enemy.SetCurrentHullPoints(1.0e9f);
                    // Joining the well lists the enemy once among what player 0 knows there.
                }
                for (int i = 0; i < ATTACKER_COUNT; ++i)
                {
                    // Each attacker's evaluation clock starts at its own
                    // time: two a tick over the 5 s.
                    if (i % 2 == 0)
                    {
                        g_TimeSystem.AdvanceGameTime();
                    }
                    attackers.push_back(std::make_unique<BenchUnit>(&weapons, &attacker, &mesh, &points));
                    BenchUnit& unit = *attackers.back();
                    Place(unit, 0, Vector3(float(i % 40) * 150.0f - 3000.0f, 0.0f, -1000.0f - float(i / 40) * 150.0f));
                    unit.SetCurrentHullPoints(1.0e9f);
                    unit.CreateWeapons();
                }
            }

            ~Battle()
            {
                for (auto& unit : attackers)
                {
                    unit->SetParent(nullptr);
                }
                for (auto& unit : enemies)
                {
                    unit->SetParent(nullptr);
                }
                Galaxy::SetRunningGalaxy(nullptr);
            }

            void Place(BenchUnit& unit, int player, const Vector3& at)
            {
                unit.SetGalaxy(&galaxy);
                unit.SetEntityID(galaxy.NextID());
                unit.basis.m_Position = GalaxyPosition(0, 0, 0, at);
                unit.SetPlayerIndex(player, 0);
                unit.SetParent(&well);
            }

            void Tick()
            {
                for (int i = 0; i < TICKS_PER_COMBAT_TICK; ++i)
                {
                    g_TimeSystem.AdvanceGameTime();
                }
                for (const std::unique_ptr<BenchUnit>& unit : attackers)
                {
                    unit->RefreshTargets();
                }
            }

            // The damage step: every hit of the tick lands.
            void Deliver()
            {
                for (const std::unique_ptr<BenchUnit>& enemy : enemies)
                {
                    enemy->FastUpdate();
                }
            }

            BenchGalaxy galaxy;
            Mesh mesh;
            IWeaponOwnerDefinition weapons;
            IAttackerDefinition attacker;
            IWeaponOwnerMeshDefData points;
            BenchWell well;
            std::vector<std::unique_ptr<BenchUnit>> enemies;
            std::vector<std::unique_ptr<BenchUnit>> attackers;
        };

        // FNV-1a over the fields, in a fixed order.
        class StateHash
        {
        public:
            void Add(uint64_t value)
            {
                for (int i = 0; i < 8; ++i)
                {
                    m_Value = (m_Value ^ ((value >> (8 * i)) & 0xffu)) * 0x100000001b3ull;
                }
            }
            void Add(float value) { Add(uint64_t(std::bit_cast<uint32_t>(value))); }
            void Add(const Entity* entity) { Add(uint64_t(entity != nullptr ? entity->GetEntityID() + 1 : 0)); }
            uint64_t Get() const { return m_Value; }

        private:
            uint64_t m_Value = 0xcbf29ce484222325ull;
        };

        // What one tick left, before its hits are delivered.
        void AddTickState(StateHash& hash, const Battle& battle)
        {
            for (const auto& unit : battle.attackers)
            {
                hash.Add(unit->GetUserTarget());
                hash.Add(unit->GetAITarget());
                hash.Add(unit->GetTauntTarget());
                for (const IWeapon::BankTargetList& bank : unit->GetBankTargets())
                {
                    hash.Add(uint64_t(bank.Size()));
                    for (const Entity* target : bank)
                    {
                        hash.Add(target);
                    }
                }
                for (int i = 0; i < unit->GetWeaponCount(); ++i)
                {
                    const IWeapon* weapon = unit->GetIWeapon(i);
                    for (int bank = 0; bank < WeaponBank::EnumSize; ++bank)
                    {
                        hash.Add(weapon->GetLastFireTime(bank));
                    }
                }
                hash.Add(unit->GetDamageDealt());
                hash.Add(unit->GetFirstHitTime());
            }
            for (const auto& enemy : battle.enemies)
            {
                hash.Add(enemy->GetTotalPendingDamage());
                hash.Add(enemy->GetCurrentHullPoints());
                hash.Add(enemy->GetCurrentShieldPoints());
                hash.Add(uint64_t(enemy->GetDamageAppliers().Size()));
                for (const IDamage::DamageApplier& hit : enemy->GetDamageAppliers())
                {
                    hash.Add(hit.m_DamageDealer);
                    hash.Add(hit.m_damageDealt);
                    hash.Add(uint64_t(hit.m_ignoresShields ? 1 : 0) | uint64_t(hit.m_canDamagePropagate ? 2 : 0));
                    hash.Add(hit.m_DamageInfo.m_damageAmount);
                    hash.Add(uint64_t(hit.m_DamageInfo.m_enums.GetAttackType()));
                    hash.Add(hit.m_timeOfDamageStart);
                    hash.Add(hit.m_DamageDuration);
                }
            }
            // The stream's whole future: its seed and a copy's next draws.
            RandomStream stream = g_Core.GetDeterministicRandomStream();
            hash.Add(uint64_t(uint32_t(stream.GetSeed())));
            for (int i = 0; i < RandomStream::NTAB + 1; ++i)
            {
                hash.Add(stream.NextUnit());
            }
        }

        uint64_t RunStateHash(int ticks)
        {
            g_Core.GetDeterministicRandomStream().Seed(1);
            Battle battle;
            StateHash hash;
            for (int i = 0; i < ticks; ++i)
            {
                battle.Tick();
                AddTickState(hash, battle);
                battle.Deliver();
            }
            return hash.Get();
        }

        void BM_CombatTick(benchmark::State& state)
        {
            g_Core.GetDeterministicRandomStream().Seed(1);
            Battle battle;
            // The first ticks find every attacker a target; the queues grow
            // until every attacker has chosen.
            // A smoke run only proves the battle runs: a tenth of the joining
            // is enough for that, and the whole of it costs half a minute
            // under the sanitizers.
            const int joiningTicks = Bench::IsSmokeRun() ? JOINING_COMBAT_TICKS / 10 : JOINING_COMBAT_TICKS;
            const long long beforeJoining = Bench::GetAllocationCount();
            for (int i = 0; i < joiningTicks; ++i)
            {
                battle.Tick();
                battle.Deliver();
            }
            const long long joiningAllocations = Bench::GetAllocationCount() - beforeJoining;
            long long allocations = 0;
            for (auto _ : state)
            {
                const long long before = Bench::GetAllocationCount();
                battle.Tick();
                allocations += Bench::GetAllocationCount() - before;
                state.PauseTiming();
                battle.Deliver();
                state.ResumeTiming();
            }
            battle.Tick();
            int hits = 0;
            for (const auto& enemy : battle.enemies)
            {
                hits += enemy->GetDamageAppliers().Size();
            }
            battle.Deliver();
            state.counters["hits_per_tick"] = double(hits);
            int aiTargets = 0;
            for (const auto& unit : battle.attackers)
            {
                aiTargets += unit->GetAITarget() != nullptr ? 1 : 0;
            }
            state.counters["attackers_with_targets"] = double(aiTargets);
            state.counters["allocations_while_joining"] = double(joiningAllocations);
            state.counters["allocations_per_tick"] =
                state.iterations() > 0 ? double(allocations) / double(state.iterations()) : 0.0;
        }
        BENCHMARK(BM_CombatTick)->Unit(benchmark::kMillisecond);
    }
}

int main(int argc, char** argv)
{
    // A tick count after the switch serves profiling: two runs' difference is
    // what the ticks between them cost.
    if (argc >= 2 && std::strcmp(argv[1], "--state-hash") == 0)
    {
        const int ticks = argc >= 3 ? std::max(1, std::atoi(argv[2])) : 60;
        std::printf("state hash after %d ticks: %016llx\n", ticks,
                    static_cast<unsigned long long>(Kvar::RunStateHash(ticks)));
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
    {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
