// The unit list systems: which entities they keep, and what the systems
// that walk the galaxy's type lists do to each entity of them.

#include "Game/Entity/Interfaces/ISpaceMine.h"
#include "Game/Entity/Interfaces/ISquad.h"
#include "Game/Galaxy/AntiMatterPoolSystem.h"
#include "Game/Galaxy/CargoSystem.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Galaxy/GalaxySystems.h"
#include "Game/Galaxy/SpaceMineSystem.h"
#include "Game/Galaxy/SquadSystem.h"
#include "Support/ReportCapture.h"
#include "Support/TestWorld.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace Kvar::Test
{
    namespace
    {
        // A galaxy that only answers its type lists, which the test fills
        // with entities of the test world.
        class TypeListGalaxy final : public Galaxy
        {
        public:
            ~TypeListGalaxy() override
            {
                for (EntityList& list : m_Lists)
                {
                    list.Clear();
                }
            }
            EntityList& List(EntityType::Enum type) { return m_Lists[size_t(type)]; }
            const EntityList* GetEntityListOfType(EntityType::Enum type) const override
            {
                return type >= 0 && type < EntityType::EnumSize ? &m_Lists[size_t(type)] : nullptr;
            }

        private:
            std::array<EntityList, EntityType::EnumSize> m_Lists;
        };
    }

    // A mine's activation delay runs down by the whole time step, past 0;
    // one at 0 or below stays.
    TEST(SpaceMineSystem, TheActivationDelayRunsDownOnlyWhileAbove0)
    {
        ReportCapture capture;
        TestWorld world(1);
        TypeListGalaxy galaxy;
        SpaceMineSystem system(galaxy);
        struct Case
        {
            float before;
            float after;
        };
        const Case cases[] = {{0.4f, -0.6f}, {1.5f, 0.5f}, {0.0f, 0.0f}, {-0.25f, -0.25f}};
        std::vector<TestEntity*> mines;
        for (const Case& c : cases)
        {
            TestEntity& mine = world.Create(TestKind::SpaceMine);
            mine.spaceMineDefinition.spawnActivationDelay = c.before;
            mine.ISpaceMine::Init(0);
            galaxy.List(EntityType::SpaceMine).PushBack(&mine);
            mines.push_back(&mine);
        }
        system.Update(1.0f);
        for (size_t i = 0; i < mines.size(); ++i)
        {
            EXPECT_FLOAT_EQ(mines[i]->GetRemainingActivationDelay(), cases[i].after) << cases[i].before;
        }
        capture.ExpectNone();
    }

    // Only what can hold antimatter and lives is restored; only cargo ships
    // (a cargo type set) take cargo steps.
    TEST(UnitListSystems, PoolsAndCargoShipsAreListedOnlyWhenTheyQualify)
    {
        ReportCapture capture;
        TestWorld world(1);
        TestEntity& pool = world.Create(TestKind::AntiMatter | TestKind::Damage);
        pool.baseMaxAntiMatter = 100.0f;
        TestEntity& empty = world.Create(TestKind::AntiMatter | TestKind::Damage);
        TestEntity& dead = world.Create(TestKind::AntiMatter | TestKind::Damage);
        dead.baseMaxAntiMatter = 100.0f;
        dead.SetIsDead(false);
        AntiMatterPoolSystem pools;
        for (TestEntity* entity : {&pool, &empty, &dead})
        {
            pools.AddEntity(*entity);
        }
        EXPECT_EQ(IDs(pools.GetAntiMatterPoolList()), std::vector<int>{pool.GetEntityID()});
        // A maximum that fell since the pool was listed does not keep it listed.
        pool.baseMaxAntiMatter = 0.0f;
        pools.RemoveEntity(pool);
        EXPECT_EQ(pools.GetAntiMatterPoolList().Size(), 0);

        TestEntity& cargoShip = world.Create(TestKind::CargoShip);
        cargoShip.cargoType = CargoType::TradeCredits;
        TestEntity& sourceless = world.Create(TestKind::CargoShip);
        CargoSystem cargo;
        cargo.AddEntity(cargoShip);
        cargo.AddEntity(sourceless);
        EXPECT_EQ(IDs(cargo.GetCargoShips()), std::vector<int>{cargoShip.GetEntityID()});
        // A death keeps the ship listed; its release does not.
        cargo.RemoveEntity(cargoShip, false);
        EXPECT_EQ(cargo.GetCargoShips().Size(), 1);
        cargo.RemoveEntity(cargoShip, true);
        EXPECT_EQ(cargo.GetCargoShips().Size(), 0);
        capture.ExpectNone();
    }

    // An illusion squad conjured for a unit that carries no squads lets go
    // of it when the unit is released.
    TEST(SquadSystem, AReleasedIllusionOwnerIsForgottenEvenWithoutSquadsOfItsOwn)
    {
        ReportCapture capture;
        TestWorld world(1);
        // The world's own system, which the squads tell of their illusion owners.
        SquadSystem& system = world.GetSystems()->squads;
        TestEntity& target = world.Create(TestKind::Frigate | TestKind::Damage);
        TestEntity& squad = world.Create(TestKind::Squad | TestKind::Parent | TestKind::Damage);
        squad.SetIllusionOwner(&target);
        EXPECT_EQ(system.GetSquadOwners().Size(), 0);
        system.RemoveEntity(target);
        EXPECT_EQ(squad.GetIllusionOwner(), nullptr);
        capture.ExpectNone();
    }
}
