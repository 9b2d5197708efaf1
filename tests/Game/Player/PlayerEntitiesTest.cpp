#include "Game/Player/PlayerEntities.h"

#include "Game/Entity/Interfaces/IPlayerOwned.h"

#include "Support/ReportCapture.h"
#include "Support/TestWorld.h"

#include <gtest/gtest.h>

#include <vector>

namespace Kvar
{
    namespace
    {
        using Kvar::Test::IDs;
        using Kvar::Test::TestEntity;
        namespace TestKind = Kvar::Test::TestKind;

        TestEntity& Extractor(Kvar::Test::TestWorld& world, TestEntity& planet)
        {
            TestEntity& module = world.Create(TestKind::PlanetModule);
            module.planetModuleDefinition.planetModuleRoleType = PlanetModuleRoleType::METALEXTRACTOR;
            module.SetParent(&planet);
            return module;
        }
    }

    TEST(PlayerEntities, OwnershipOutsideAGalaxyReachesNoList)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::TestWorld world(2);
        TestEntity loose(TestKind::Frigate);
        loose.SetPlayerIndex(1, 0);
        EXPECT_EQ(1, loose.GetPlayerIndex());
        EXPECT_TRUE(world.ownerChanges.empty());
        EXPECT_EQ(0, world.Player(1).GetOwnedFrigates().Size());

        TestEntity& frigate = world.Create(TestKind::Frigate);
        TestEntity& capital = world.Create(TestKind::CapitalShip);
        TestEntity& base = world.Create(TestKind::StarBase);
        for (TestEntity* entity : {&frigate, &capital, &base})
        {
            entity->SetPlayerIndex(1, 0);
        }
        EXPECT_EQ(std::vector<int>{frigate.GetEntityID()}, IDs(world.Player(1).GetOwnedFrigates()));
        EXPECT_EQ(std::vector<int>{capital.GetEntityID()}, IDs(world.Player(1).GetOwnedCapitalShips()));
        EXPECT_EQ(std::vector<int>{base.GetEntityID()}, IDs(world.Player(1).GetOwnedStarBases()));
        capital.SetPlayerIndex(0, 0);
        EXPECT_EQ(0, world.Player(1).GetOwnedCapitalShips().Size());
        EXPECT_EQ(std::vector<int>{capital.GetEntityID()}, IDs(world.Player(0).GetOwnedCapitalShips()));
        capture.ExpectNone();
    }

    TEST(PlayerEntities, AnExtractorPlanetStaysWhileAnotherExtractorOfThePlayerStandsThere)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::TestWorld world(3);
        TestEntity& planet = world.Create(TestKind::Planet);
        TestEntity& first = Extractor(world, planet);
        TestEntity& second = Extractor(world, planet);
        first.SetPlayerIndex(1, 0);
        second.SetPlayerIndex(1, 0);
        const PlayerEntities& one = world.Player(1);
        const PlayerEntities& two = world.Player(2);
        EXPECT_EQ(std::vector<int>{planet.GetEntityID()}, IDs(one.GetOwnedResourceExtractorPlanets()));

        first.SetPlayerIndex(2, 0);
        EXPECT_EQ(std::vector<int>{second.GetEntityID()}, IDs(one.GetOwnedResourceExtractors()));
        EXPECT_EQ(std::vector<int>{second.GetEntityID()}, IDs(one.GetOwnedPlanetModules()));
        EXPECT_EQ(std::vector<int>{planet.GetEntityID()}, IDs(one.GetOwnedResourceExtractorPlanets()));
        EXPECT_EQ(std::vector<int>{first.GetEntityID()}, IDs(two.GetOwnedResourceExtractors()));
        EXPECT_EQ(std::vector<int>{planet.GetEntityID()}, IDs(two.GetOwnedResourceExtractorPlanets()));

        second.SetPlayerIndex(2, 0);
        EXPECT_EQ(0, one.GetOwnedResourceExtractorPlanets().Size());
        EXPECT_EQ(0, one.GetOwnedPlanetModules().Size());
        EXPECT_EQ(std::vector<int>{planet.GetEntityID()}, IDs(two.GetOwnedResourceExtractorPlanets()));

        // Released, the module leaves its owner's lists, and the planet with the last one.
        world.QueueRelease(first);
        world.QueueRelease(second);
        world.Tick();
        EXPECT_EQ(0, two.GetOwnedResourceExtractors().Size());
        EXPECT_EQ(0, two.GetOwnedResourceExtractorPlanets().Size());
        capture.ExpectNone();
    }

    TEST(PlayerEntities, TheMostPlanetsEverOwnedStaysAfterLosses)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::TestWorld world(1);
        std::vector<TestEntity*> planets;
        for (int i = 0; i < 5; ++i)
        {
            planets.push_back(&world.Create(TestKind::Planet));
            planets.back()->SetPlayerIndex(0, 0);
        }
        planets[1]->SetPlayerIndex(-1, 0);
        planets[3]->SetPlayerIndex(-1, 0);
        EXPECT_EQ(3, world.Player(0).GetOwnedPlanets().Size());
        EXPECT_EQ(5u, world.Player(0).GetMaxOwnedPlanetsCount());
        capture.ExpectNone();
    }

    TEST(PlayerEntities, RandomNamesGoRoundFromTheSavedIndex)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::TestWorld world(1);
        PlayerEntities& entities = world.Player(0);
        EXPECT_EQ(-1, entities.GetNextCapitalShipName());
        PlayerEntities::NameIndexes capitalNames;
        for (unsigned int name : {70u, 71u, 72u})
        {
            capitalNames.Add(name);
        }
        entities.SetRandomNames(capitalNames, 2, PlayerEntities::NameIndexes{}, 0);
        std::vector<int> names;
        for (int i = 0; i < 4; ++i)
        {
            names.push_back(entities.GetNextCapitalShipName());
        }
        EXPECT_EQ((std::vector<int>{72, 70, 71, 72}), names);
        EXPECT_EQ(-1, entities.GetNextStarBaseName());
        capture.ExpectNone();
    }
}
