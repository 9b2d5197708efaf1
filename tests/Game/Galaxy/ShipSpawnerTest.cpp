// The ship spawning: the budget and its cap, required and random ships, the
// thresholds and picks, the spawn list, the costs the data may get wrong,
// and the ships made, tagged and placed in the real galaxy, for a creation
// action's spawn and for a rebellion.

#include "Engine/Core/Core.h"
#include "Engine/Math/RandomStream.h"
#include "Game/Core/RebellionInfo.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityDefName.h"
#include "Game/Entity/Interfaces/IHyperspace.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Interfaces/ISpatial.h"
#include "Game/Entity/Support/SpawnShipsWithInternalFleetPoints.h"
#include "Game/Galaxy/ShipSpawner.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/PlayerSystem.h"
#include "Game/Space/GalaxyPosition.h"

#include "Support/ReportCapture.h"
#include "Support/TestGalaxy.h"
#include "Support/TestGalaxyRecords.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace Kvar::Test
{
    namespace
    {
        // FrigateB costs 3, FrigateC 1, FrigateA 0 (taken as 1, reported).
        SpawnShipsRequiredEntity Required(const char16_t* type, unsigned int minCount, unsigned int maxCount)
        {
            SpawnShipsRequiredEntity entry;
            entry.type = EntityDefName(type);
            entry.minCount = minCount;
            entry.maxCount = maxCount;
            return entry;
        }

        SpawnShipsRandomEntity Random(const char16_t* type, unsigned int weight)
        {
            SpawnShipsRandomEntity entry;
            entry.type = EntityDefName(type);
            entry.weight = weight;
            return entry;
        }

        RandomStream SeededSpawnStream()
        {
            RandomStream stream;
            stream.Seed(11);
            return stream;
        }

        // "<type> x<count>" per entry.
        std::vector<std::string> Listed(const ShipSpawner::SpawnList& list)
        {
            std::vector<std::string> lines;
            for (int i = 0; i < list.Size(); ++i)
            {
                std::string name;
                for (const char16_t* c = list[i].type.GetText(); *c != 0; ++c)
                {
                    name += char(*c);
                }
                lines.push_back(name + " x" + std::to_string(list[i].count));
            }
            return lines;
        }

        // The frigates of the galaxy as "<type> <owner> <spawn type>".
        std::vector<std::string> Frigates(TestGalaxy& galaxy)
        {
            galaxy.FlushCreatedEntities();
            std::vector<std::string> lines;
            for (Entity* ship : *galaxy.GetEntityListOfType(EntityType::Frigate))
            {
                std::string name;
                for (const char16_t* c = ship->GetDef()->name.GetText(); *c != 0; ++c)
                {
                    name += char(*c);
                }
                lines.push_back(name + " " + std::to_string(ship->GetIPlayerOwnedPtr()->GetPlayerIndex()) + " " +
                                std::to_string(int(ship->GetIHyperspacePtr()->GetSpawnType())));
            }
            return lines;
        }
    }

    // Two required FrigateB (3 each) in a budget of 5: one fits, the second
    // ends that entry only; the FrigateC entry after it is still tried.
    TEST(ShipSpawner, RequiredShipsTakeFromTheBudgetEntryByEntry)
    {
        ReportCapture capture;
        TestGalaxyRecords records;
        SpawnShips ships;
        ships.requiredShips.Add(Required(u"FrigateB", 2, 2));
        ships.requiredShips.Add(Required(u"FrigateC", 1, 1));
        RandomStream stream = SeededSpawnStream();
        ShipSpawner::SpawnList list;
        EXPECT_FLOAT_EQ(1.0f, ShipSpawner::AddRequiredShips(ships, stream, 5.0f, list));
        EXPECT_EQ((std::vector<std::string>{"FrigateB x1", "FrigateC x1"}), Listed(list));
        // One draw per entry, for its count.
        RandomStream expected = SeededSpawnStream();
        expected.NextUnit();
        expected.NextUnit();
        EXPECT_EQ(expected.GetSeed(), stream.GetSeed());
        TestGalaxyRecords::TakeMeshReports(capture);
    }

    // Weights 1 and 3: thresholds 0.25 and 1; a draw of 0.25 picks the
    // first, one just above the second. Weights summing to 0 give none.
    TEST(ShipSpawner, ThresholdsAreTheRunningShareOfTheWeights)
    {
        ReportCapture capture;
        SpawnShips ships;
        ships.randomShips.Add(Random(u"FrigateB", 1));
        ships.randomShips.Add(Random(u"FrigateC", 3));
        ShipSpawner::Thresholds thresholds;
        ShipSpawner::BuildThresholds(ships, thresholds);
        ASSERT_EQ(2, thresholds.Size());
        EXPECT_EQ(0.25f, thresholds[0].threshold);
        EXPECT_EQ(1.0f, thresholds[1].threshold);
        EXPECT_EQ(&thresholds[0], ShipSpawner::Pick(thresholds, 0.25f));
        EXPECT_EQ(&thresholds[1], ShipSpawner::Pick(thresholds, std::nextafter(0.25f, 1.0f)));

        SpawnShips unweighted;
        unweighted.randomShips.Add(Random(u"FrigateB", 0));
        unweighted.randomShips.Add(Random(u"FrigateC", 0));
        ShipSpawner::Thresholds none;
        ShipSpawner::BuildThresholds(unweighted, none);
        EXPECT_EQ(0, none.Size());
        capture.ExpectNone();
    }

    // The random phase: trunc(budget) attempts, one draw each; a pick that
    // does not fit ends the phase, as does a draw that picks nothing.
    TEST(ShipSpawner, RandomPicksStopAtTheFirstThatDoesNotFit)
    {
        ReportCapture capture;
        TestGalaxyRecords records;
        const struct
        {
            const char* name;
            const char16_t* type;
            unsigned int weight;
            float budget;
            std::vector<std::string> listed;
            float left;
            int draws;
        } cases[] = {
            // 4 attempts: FrigateB (3) fits once, the second pick ends the phase.
            {"dear pick", u"FrigateB", 1, 4.5f, {"FrigateB x1"}, 1.5f, 2},
            {"below one", u"FrigateC", 1, 0.9f, {}, 0.9f, 0},
            {"cheap picks", u"FrigateC", 1, 3.0f, {"FrigateC x3"}, 0.0f, 3},
            {"zero weights", u"FrigateC", 0, 5.0f, {}, 5.0f, 1},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.name);
            SpawnShips ships;
            ships.randomShips.Add(Random(c.type, c.weight));
            ShipSpawner::Thresholds thresholds;
            ShipSpawner::BuildThresholds(ships, thresholds);
            RandomStream stream = SeededSpawnStream();
            ShipSpawner::SpawnList list;
            EXPECT_FLOAT_EQ(c.left, ShipSpawner::AddRandomShips(thresholds, stream, c.budget, list));
            EXPECT_EQ(c.listed, Listed(list));
            RandomStream expected = SeededSpawnStream();
            for (int i = 0; i < c.draws; ++i)
            {
                expected.NextUnit();
            }
            EXPECT_EQ(expected.GetSeed(), stream.GetSeed());
        }
        // No number gives no attempt; a budget too large for an int is
        // counted without overflow, and one that a cost cannot lessen
        // (the picks would never end) takes nothing.
        SpawnShips dear;
        dear.randomShips.Add(Random(u"FrigateB", 1));
        ShipSpawner::Thresholds thresholds;
        ShipSpawner::BuildThresholds(dear, thresholds);
        RandomStream stream = SeededSpawnStream();
        ShipSpawner::SpawnList list;
        ShipSpawner::AddRandomShips(thresholds, stream, std::nanf(""), list);
        ShipSpawner::AddRandomShips(thresholds, stream, 1e30f, list);
        EXPECT_EQ(0, list.Size());
        TestGalaxyRecords::TakeMeshReports(capture);
    }

    // A type chosen twice is one entry of 2; entries keep their first choice's order.
    TEST(ShipSpawner, TheSpawnListCountsEachTypeOnce)
    {
        ReportCapture capture;
        ShipSpawner::SpawnList list;
        for (const char16_t* type : {u"FrigateC", u"FrigateB", u"FrigateC"})
        {
            ShipSpawner::AddToSpawnList(list, EntityDefName(type));
        }
        EXPECT_EQ((std::vector<std::string>{"FrigateC x2", "FrigateB x1"}), Listed(list));
        capture.ExpectNone();
    }

    // What a cost the data gets wrong is taken as: 1 fleet point.
    TEST(ShipSpawner, AShipTypeWithoutAUsableCostCostsOne)
    {
        ReportCapture capture;
        TestGalaxyRecords records;
        const struct
        {
            const char16_t* type;
            float cost;
            std::u16string report;
        } cases[] = {
            {u"FrigateB", 3.0f, u""},
            {u"ShipNone", 1.0f, u"Entity Ref not found: ShipNone\n"},
            {u"FrigateA", 1.0f, u"fleetPointsUsed > 0.f"},
            {u"StarA", 1.0f, u"false"},
        };
        for (const auto& c : cases)
        {
            EXPECT_EQ(c.cost, ShipSpawner::GetFleetPoints(EntityDefName(c.type)));
            std::vector<std::u16string> texts;
            for (const std::u16string& text : capture.TakeTexts())
            {
                if (text != u"m_pMesh != NULL")
                {
                    texts.push_back(text);
                }
            }
            EXPECT_EQ(c.report.empty() ? std::vector<std::u16string>{} : std::vector<std::u16string>{c.report},
                      texts);
        }
    }

    namespace
    {
        // A planet and two normal players, each with 6 free fleet supply.
        struct SpawnScene
        {
            SpawnScene()
            {
                TestGalaxyRecords::AddPlayers(galaxy, 2);
                planet = &TestGalaxyRecords::Place(galaxy, u"PlanetA", GalaxyPosition(0, 0, 0, Vector3(50.0f, 0, 0)));
                galaxy.FlushCreatedEntities();
                for (int i = 0; i < 2; ++i)
                {
                    Player(i).GetShipSlotRecord().maxSupplySlots = 6.0f;
                }
            }
            IPlayer& Player(int index) { return *galaxy.GetPlayerSystem()->GetNormalPlayer(index)->GetIPlayerPtr(); }

            TestGalaxyRecords records;
            TestGalaxy galaxy;
            Entity* planet = nullptr;
        };
    }

    // A normal player's budget of 10 to 20 is capped by its 6 free supply:
    // six FrigateC, of the spawn type, placed as a group at the planet (no
    // delay, no distance), facing as the planet does (there is no way away
    // from it to face); nothing at all without a location or a player.
    TEST(ShipSpawner, ShipsAreMadeWithinTheFreeSupplyAndPlacedAtTheLocation)
    {
        ReportCapture capture;
        SpawnScene scene;
        capture.TakeAll();
        SpawnShipsWithInternalFleetPoints ships;
        ships.randomShips.Add(Random(u"FrigateC", 1));
        ships.minFleetPoints = 10.0f;
        ships.maxFleetPoints = 20.0f;

        const int32_t before = g_Core.GetDeterministicRandomStream().GetSeed();
        ShipSpawner::Spawn(ships, nullptr, nullptr, 0, 10.0f, 20.0f, 1.0f, 0.0f, HyperspaceSpawnType::PirateRaid);
        ShipSpawner::Spawn(ships, nullptr, scene.planet, 7, 10.0f, 20.0f, 1.0f, 0.0f, HyperspaceSpawnType::PirateRaid);
        EXPECT_EQ(before, g_Core.GetDeterministicRandomStream().GetSeed());

        EntityList made;
        ShipSpawner::Spawn(ships, &made, scene.planet, 0, 10.0f, 20.0f, 1.0f, 0.0f, HyperspaceSpawnType::PirateRaid);
        const std::string pirateRaid = std::to_string(int(HyperspaceSpawnType::PirateRaid));
        EXPECT_EQ(std::vector<std::string>(6, "FrigateC 0 " + pirateRaid), Frigates(scene.galaxy));
        ASSERT_EQ(6, made.Size());
        const GalaxyPosition& first = (*made.begin())->GetISpatialPtr()->GetPosition();
        EXPECT_EQ(0.0f, scene.planet->GetISpatialPtr()->GetPosition().GetVectorToPrecise(first).GetLength());
        const Vector3 planetForward = scene.planet->GetISpatialPtr()->GetOrientation().GetForward();
        for (const Entity* ship : made)
        {
            EXPECT_NEAR(1.0f, Vector3::Dot(planetForward, ship->GetISpatialPtr()->GetOrientation().GetForward()), 1e-5f);
        }
        TestGalaxyRecords::TakeMeshReports(capture);
    }

    // A planet placed with a negative local coordinate: its position plus a
    // zero offset comes out a hair away from it once renormalised. The
    // ships still face as the planet does, and their orders keep a
    // direction (nothing else reported).
    TEST(ShipSpawner, ShipsPlacedAHairFromThePlanetStillFaceAsItDoes)
    {
        ReportCapture capture;
        SpawnScene scene;
        Entity& planet =
            TestGalaxyRecords::Place(scene.galaxy, u"PlanetA", GalaxyPosition(0, 0, 0, Vector3(-1234.567f, 0.0f, -765.4321f)));
        scene.galaxy.FlushCreatedEntities();
        capture.TakeAll();
        const GalaxyPosition& at = planet.GetISpatialPtr()->GetPosition();
        ASSERT_GT(at.GetVectorTo(at + Vector3()).GetLengthSquared(), 0.0f);
        SpawnShipsWithInternalFleetPoints ships;
        ships.randomShips.Add(Random(u"FrigateC", 1));
        EntityList made;
        ShipSpawner::Spawn(ships, &made, &planet, 0, 2.0f, 2.0f, 1.0f, 0.0f, HyperspaceSpawnType::PirateRaid);
        ASSERT_EQ(2, made.Size());
        const Vector3 planetForward = planet.GetISpatialPtr()->GetOrientation().GetForward();
        for (const Entity* ship : made)
        {
            EXPECT_NEAR(1.0f, Vector3::Dot(planetForward, ship->GetISpatialPtr()->GetOrientation().GetForward()), 1e-5f);
        }
        TestGalaxyRecords::TakeMeshReports(capture);
    }

    // A rebellion spawns its record's ships for the rebel player at the
    // planet, tagged as a rebellion.
    TEST(ShipSpawner, ARebellionSpawnsItsShipsAtItsPlanet)
    {
        ReportCapture capture;
        SpawnScene scene;
        capture.TakeAll();
        RebellionInfo info;
        info.strength = 0.0f;
        info.spawnShips.requiredShips.Add(Required(u"FrigateB", 1, 1));
        info.spawnShips.minFleetPoints = 4.0f;
        info.spawnShips.maxFleetPoints = 4.0f;
        scene.galaxy.SpawnRebellion(info, 1, *scene.planet);
        const std::string rebellion = std::to_string(int(HyperspaceSpawnType::Rebellion));
        EXPECT_EQ(std::vector<std::string>{"FrigateB 1 " + rebellion}, Frigates(scene.galaxy));
        TestGalaxyRecords::TakeMeshReports(capture);
    }
}
