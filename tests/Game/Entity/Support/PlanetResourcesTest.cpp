// A planet's resources: the asteroid spawns and their draws, placement,
// neutral extractors, population growth, free asteroids, extraction
// income, owner changes and removals, the tax factors and the saved form.

#include "Game/Entity/Support/PlanetResources.h"

#include "Engine/Core/Core.h"
#include "Engine/Math/RandomStream.h"
#include "Game/Entity/Interfaces/IBuffDef.h"
#include "Game/Entity/Support/PlanetBonusType.h"
#include "Game/Entity/Support/PlanetResourceSetupInfo.h"
#include "Game/Entity/Support/TaxIncomeFactors.h"
#include "Game/Entity/Types/BuffDef.h"
#include "Support/ReportCapture.h"
#include "Support/StreamDraws.h"
#include "Support/TestBuff.h"
#include "Support/TestBuffFile.h"
#include "Support/TestDefinitions.h"
#include "Support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace Kvar::Test::PlanetResourcesTests
{
    namespace
    {
        // The refinery rate of 3 and the limit of 2 refineries are fixed here; the new planet test
        // expects exactly these on its asteroids, so change both places together.
        PlanetResourceAsteroidSetupInfo AsteroidSetup(int minCount, int maxCount, float extraction = 1.0f)
        {
            PlanetResourceAsteroidSetupInfo setup;
            setup.minCount = minCount;
            setup.maxCount = maxCount;
            setup.extractionRate = extraction;
            setup.refineryRate = 3.0f;
            setup.maxRefineryCount = 2;
            return setup;
        }

        // A planet of radius 100 whose asteroids lie between 150 and 4000
        // of its centre (asteroids of radius 2, metal and crystal), and the
        // buff that marks a neutral extractor as capturable.
        class PlanetResourcesTest : public ::testing::Test
        {
        protected:
            // The types are registered and the definition texts added before Load. The fields set
            // through AsteroidDef come after it, because that looks up loaded definitions by name.
            PlanetResourcesTest()
            {
                definitions.UseTestEntity(EntityType::ResourceAsteroid);
                definitions.Register<TestBuff, BuffDef>(EntityType::Buff);
                definitions.Add("ResourceAsteroidMetal", "entityType \"ResourceAsteroid\"\r\nmass 1\r\nradius 2\r\n");
                definitions.Add("ResourceAsteroidCrystal",
                                "entityType \"ResourceAsteroid\"\r\nmass 1\r\nradius 2\r\n");
                IBuffDef capturable;
                capturable.entityBoolModifiers.Add(BuffEntityBoolModifierType::CanBeCaptured);
                definitions.Add("BuffNeutralCapturableEntity", BuffFileBody(capturable));
                definitions.Load();
                AsteroidDef(u"ResourceAsteroidMetal").resource = Resource::Metal;
                AsteroidDef(u"ResourceAsteroidCrystal").resource = Resource::Crystal;
                for (const char16_t* name : {u"ResourceAsteroidMetal", u"ResourceAsteroidCrystal"})
                {
                    // The near distance is the planet's radius plus this offset, 100 + 50 = 150.
                    // The far one is the hyperspace exit radius less its offset, 5000 - 1000 =
                    // 4000. Tests that check distances rely on these sums.
                    AsteroidDef(name).nearPlacementDistOffset = 50.0f;
                    AsteroidDef(name).farPlacementDistOffset = 1000.0f;
                }
                planet.hasPlanetResources = true;
                planet.radius = 100.0f;
                planet.orbitBodyDefinition.hyperspaceExitRadius = 5000.0f;
            }
            // A test that provokes a report has to take it with capture.Expect before it ends; a
            // report still left here fails it.
            ~PlanetResourcesTest() override { capture.ExpectNone(); }

            IResourceAsteroidDef& AsteroidDef(const char16_t* name)
            {
                // The cast is unchecked, so the name has to belong to a definition of the test
                // entity type that the constructor set up. The reference reaches the shared
                // definition, so a change made through it affects asteroids spawned later in the
                // same test.
                return static_cast<TestEntityDef*>(definitions.GetSystem().GetDef(EntityDefName(name)))
                    ->resourceAsteroidDefinition;
            }

            PlanetResources& Resources() { return planet.planetResources; }
            std::vector<TestEntity*> Asteroids()
            {
                // This is a copy of the list in its present order, which is spawn order. It does
                // not follow later spawns or removals, so tests call it again after those.
                std::vector<TestEntity*> asteroids;
                for (Entity* asteroid : Resources().GetResourceAsteroids())
                {
                    asteroids.push_back(static_cast<TestEntity*>(asteroid));
                }
                return asteroids;
            }
            // Returns the number of asteroids really spawned, which can be below the setup's count
            // when the limit is lower.
            int Spawn(const char16_t* name, const PlanetResourceAsteroidSetupInfo& setup, bool neutral = false,
                      int limit = 10, float variance = 0.5f)
            {
                return Resources().SpawnResourceAsteroids(EntityDefName(name), setup, variance, neutral, limit);
            }
            // An extractor module of the player on the asteroid.
            TestEntity& Extractor(TestEntity& asteroid, int owner, unsigned kinds = 0)
            {
                // The extra kinds are added to the module's own, so that a test can give one
                // extractor a part that the others lack.
                TestEntity& module = world.Create(TestKind::PlanetModule | kinds);
                module.SetParent(&planet);
                module.SetPlayerIndex(owner, 0);
                // The extraction type is copied from the asteroid, so module and asteroid always
                // agree on the resource.
                module.planetModuleDefinition.resourceExtractionType = Resource::Enum(asteroid.GetResource());
                asteroid.AttachExtractor(&module);
                return module;
            }

            // Members are built in the order of declaration. The capture comes first so that
            // reports made while the others are built are caught too, and the world has to stand
            // before the planet, which it creates.
            ReportCapture capture;
            TestDefinitions definitions;
            TestWorld world{2, 11};
            TestEntity& planet = world.Create(TestKind::Planet | TestKind::Buffs);
        };
    }

    // The total caps the later spawns; each spawn draws its count, and each
    // asteroid four draws per placement try and one for its turn.
    TEST_F(PlanetResourcesTest, ANewPlanetSpawnsWithinTheTotalAndStartsItsPopulation)
    {
        // A quarter of the maximum of 80 gives the starting population of 20 checked below.
        world.constants.startingPopulationPercOfMax = 0.25f;
        planet.maxPopulation = 80.0f;
        planet.SetPlayerIndex(1, 0);
        PlanetResourceSetupInfo info;
        info.asteroidSpawnAngleVariance = 0.3f;
        info.totalMaxResourceAsteroids = 3;
        info.metal = AsteroidSetup(2, 2, 0.5f);
        info.crystal = AsteroidSetup(2, 2, 0.75f);
        info.neutralMetal = AsteroidSetup(1, 1);
        info.neutralCrystal = AsteroidSetup(1, 1);
        // A copy of the stream, not a reference: it stays at this point while the spawns advance
        // the global one, and the difference gives the number of draws.
        const RandomStream before = g_Core.GetDeterministicRandomStream();

        Resources().SetUpNewPlanet(info);

        // Metal takes one draw for its count and five for each of two asteroids. Crystal wants
        // two, but the total of 3 leaves room for one: 1 + 5. Both neutral kinds still draw their
        // count although nothing is left for them. That makes 19, provided each asteroid finds a
        // free spot at its first try.
        EXPECT_EQ(DrawsSince(before), 1 + 2 * 5 + 1 + 1 * 5 + 1 + 1);
        EXPECT_EQ(Resources().GetPopulation(), 20.0f);
        const std::vector<TestEntity*> asteroids = Asteroids();
        ASSERT_EQ(asteroids.size(), 3u);
        // The order of the kinds matters: metal goes first and gets both of its asteroids, crystal
        // gets the remaining one.
        const int resources[] = {Resource::Metal, Resource::Metal, Resource::Crystal};
        const float rates[] = {0.5f, 0.5f, 0.75f};
        for (size_t i = 0; i < asteroids.size(); ++i)
        {
            EXPECT_EQ(asteroids[i]->GetResource(), resources[i]) << i;
            EXPECT_EQ(asteroids[i]->GetBaseExtractionRate(), rates[i]) << i;
            EXPECT_EQ(asteroids[i]->GetRefineryRate(), 3.0f);
            EXPECT_EQ(asteroids[i]->GetMaxRefineryCount(), 2u);
            EXPECT_EQ(asteroids[i]->GetExtractor(), nullptr) << "no neutral one";
            EXPECT_EQ(asteroids[i]->GetParent(), &planet);
            EXPECT_EQ(asteroids[i]->GetPlayerIndex(), 1) << "the planet's owner";
        }
        EXPECT_EQ(planet.GetResourceAsteroids().Size(), 3);
        // Placing a neutral extractor would leave an event on the planet, so an empty list
        // confirms that the neutral kinds were cut off entirely.
        EXPECT_TRUE(planet.planetEvents.empty());
    }

    TEST_F(PlanetResourcesTest, TheCountIsDrawnOnceAndNeverAboveTheMaximumOrTheLimit)
    {
        // The rows are: nothing to spawn, a count cut by the limit, a minimum above the maximum,
        // and a negative limit. In the third row the maximum of 2 wins over the minimum of 5 and a
        // report is made; in the last the limit of -4 counts as no room, not as a negative count.
        const struct
        {
            int minCount;
            int maxCount;
            int limit;
            int spawned;
            bool reported;
        } cases[] = {
            {0, 0, 10, 0, false},
            {3, 3, 2, 2, false},
            {5, 2, 10, 2, true},
            {1, 1, -4, 0, false},
        };
        for (const auto& c : cases)
        {
            const RandomStream before = g_Core.GetDeterministicRandomStream();
            // Asteroids of earlier rows stay on the planet, so the list is compared by its growth:
            // it goes from 0 to 2 in the second row and from 2 to 4 in the third.
            const size_t had = Asteroids().size();
            EXPECT_EQ(Spawn(u"ResourceAsteroidMetal", AsteroidSetup(c.minCount, c.maxCount), false, c.limit), c.spawned)
                << c.minCount << " to " << c.maxCount;
            EXPECT_EQ(Asteroids().size(), had + size_t(c.spawned));
            // The count costs its one draw even when it can only have one value or nothing is
            // spawned. Skipping that draw would shift the results of everything drawn afterwards
            // from the same stream.
            EXPECT_EQ(DrawsSince(before), 1 + 5 * c.spawned) << c.minCount << " to " << c.maxCount;
            if (c.reported)
            {
                capture.Expect({u"maxV >= minV"});
            }
            capture.ExpectNone();
        }
    }

    // Without a spread every asteroid lies on the planet's forward axis
    // between the near and the far distance, above or below the plane by the
    // entry offset; turned about the planet's up axis.
    TEST_F(PlanetResourcesTest, AsteroidsArePlacedInTheWellAheadOfThePlanet)
    {
        // The planet is moved off the origin so that a placement that ignored its position would
        // fail the checks, which look at offsets from the planet.
        planet.basis.m_Position = GalaxyPosition(1, 0, 0, Vector3(500.0f, 600.0f, 700.0f));
        // The spread of 0 replaces the helper's default of 0.5; with a spread the sideways offset
        // would not stay at 0.
        ASSERT_EQ(Spawn(u"ResourceAsteroidCrystal", AsteroidSetup(4, 4), false, 10, 0.0f), 4);
        for (const TestEntity* asteroid : Asteroids())
        {
            const Vector3 offset = planet.basis.m_Position.GetVectorToPrecise(asteroid->basis.m_Position);
            EXPECT_NEAR(offset.x, 0.0f, 1e-3f);
            EXPECT_GE(offset.z, 150.0f - 1e-3f);
            EXPECT_LE(offset.z, 4000.0f);
            // The height range is not centred on the plane: it reaches about 667 below and 1333
            // above it.
            EXPECT_GE(offset.y, -666.67f);
            EXPECT_LT(offset.y, 1333.34f);
            // An up axis that still points straight up shows that the random turn did not tilt the
            // asteroid.
            EXPECT_NEAR(asteroid->basis.m_Orientation.GetUp().y, 1.0f, 1e-5f);
        }
    }

    // A far limit below the near one (here not a number) is reported and the
    // asteroid stands at the near distance; the draws stay as they were.
    TEST_F(PlanetResourcesTest, AFarLimitBelowTheNearOnePlacesAtTheNearDistance)
    {
        // The far distance becomes not a number as well, since subtracting the offset keeps it so.
        // Each comparison with such a value is false, which is why the range check reports.
        planet.orbitBodyDefinition.hyperspaceExitRadius = std::numeric_limits<float>::quiet_NaN();
        const RandomStream before = g_Core.GetDeterministicRandomStream();
        ASSERT_EQ(Spawn(u"ResourceAsteroidMetal", AsteroidSetup(2, 2), false, 10, 0.0f), 2);
        // One report for each of the two asteroids, as the range is checked anew for every
        // placement.
        capture.Expect({u"maxV >= minV", u"maxV >= minV"});
        // The same 11 draws as for a valid range: the bad limit neither skips a draw nor causes
        // another try.
        EXPECT_EQ(DrawsSince(before), 1 + 2 * 5);
        for (const TestEntity* asteroid : Asteroids())
        {
            const Vector3 offset = planet.basis.m_Position.GetVectorToPrecise(asteroid->basis.m_Position);
            EXPECT_NEAR(offset.z, 150.0f, 1e-3f);
        }
    }

    // An asteroid that finds no free spot keeps the last of 1001 tries.
    TEST_F(PlanetResourcesTest, AnAsteroidWithoutAFreeSpotKeepsItsLastTry)
    {
        // The hook enlarges each entity made from now on; the planet already exists and keeps its
        // radius. Two asteroids of this size cannot lie apart within a well of 4000.
        world.onCreated = [](Entity& made) { static_cast<TestEntity&>(made).radius = 100000.0f; };
        const RandomStream before = g_Core.GetDeterministicRandomStream();
        ASSERT_EQ(Spawn(u"ResourceAsteroidMetal", AsteroidSetup(2, 2)), 2);
        // The first asteroid has no other in its way and takes one try, 4 + 1 draws. The second
        // collides with it each time and uses up all tries, 1001 x 4 + 1 = 4005. With the count
        // draw this makes 4011. The spawn still returns 2, so a crowded well does not lose
        // asteroids.
        EXPECT_EQ(DrawsSince(before), 1 + (4 + 1) + (1001 * 4 + 1));
    }

    // Neutral extractors stand on their asteroids without an owner and can
    // be captured; an asteroid of another resource gets none.
    TEST_F(PlanetResourcesTest, NeutralExtractorsAreOwnerlessAndCapturable)
    {
        planet.SetPlayerIndex(0, 0);
        ASSERT_EQ(Spawn(u"ResourceAsteroidMetal", AsteroidSetup(1, 1), true), 1);
        ASSERT_EQ(Spawn(u"ResourceAsteroidCrystal", AsteroidSetup(1, 1), true), 1);
        // The capturable mark comes from a buff on the extractor, so the buffs are stepped before
        // the modifier is read.
        world.BuffStep(0.01f);
        const std::vector<TestEntity*> asteroids = Asteroids();
        ASSERT_EQ(planet.planetEvents.size(), 2u);
        EXPECT_EQ(planet.planetEvents[0],
                  "neutral PLANETMODULE_TECHORBITALMETALEXTRACTOR " + std::to_string(asteroids[0]->GetEntityID()));
        EXPECT_EQ(planet.planetEvents[1],
                  "neutral PLANETMODULE_TECHORBITALCRYSTALEXTRACTOR " + std::to_string(asteroids[1]->GetEntityID()));
        for (const TestEntity* asteroid : asteroids)
        {
            const Entity* extractor = asteroid->GetExtractor();
            ASSERT_NE(extractor, nullptr);
            EXPECT_EQ(extractor->GetIPlayerOwnedPtr()->GetPlayerIndex(), -1);
            EXPECT_TRUE(extractor->GetIBuffContainerPtr()->IsBoolModifierOn(BuffEntityBoolModifierType::CanBeCaptured));
            // The asteroid belongs to the planet's owner, player 0, while the extractor standing
            // on it has the owner index -1.
            EXPECT_EQ(asteroid->GetPlayerIndex(), 0);
        }
        // An extractor without an owner still occupies its asteroid.
        EXPECT_EQ(Resources().CountAsteroidsWithoutExtractor(Resource::Metal), 0);

        // Credits is neither of the two resources that have a neutral extractor. The asteroid is
        // spawned all the same, but the extractor is refused with a report and the planet's events
        // stay at two. The changed definition belongs to this test's own fixture, so other tests
        // do not see it.
        AsteroidDef(u"ResourceAsteroidMetal").resource = Resource::Credits;
        ASSERT_EQ(Spawn(u"ResourceAsteroidMetal", AsteroidSetup(1, 1), true), 1);
        capture.Expect({u"false"});
        EXPECT_EQ(Asteroids().back()->GetExtractor(), nullptr);
        EXPECT_EQ(planet.planetEvents.size(), 2u);
    }

    // What the computer players' capture missions look for: a planet the
    // player explored with an asteroid whose extractor buffs mark capturable
    // and whose owner is not the player's friend.
    TEST_F(PlanetResourcesTest, AnExploredPlanetWithAnUnfriendlyCapturableExtractorHasACaptureableAsteroid)
    {
        planet.SetPlayerIndex(0, 0);
        ASSERT_EQ(Spawn(u"ResourceAsteroidMetal", AsteroidSetup(1, 1), true), 1);
        world.BuffStep(0.01f);
        Entity* extractor = Asteroids()[0]->GetExtractor();
        ASSERT_NE(extractor, nullptr);
        // The question is asked through the const planet interface, so it cannot rely on changing
        // the planet.
        const IPlanet& subject = *planet.GetIPlanetPtr();
        EXPECT_FALSE(subject.HasCaptureableResourceAsteroid(1)) << "not explored";
        // Both players explore the planet, so from here on the answers depend on the extractor's
        // owner alone.
        for (int player : {0, 1})
        {
            planet.GetIOrbitBodyPtr()->GetPlayerOrbitBodyInfo(player)->SetExplored(true);
        }
        EXPECT_TRUE(subject.HasCaptureableResourceAsteroid(1)) << "a neutral extractor";
        // Owning the planet does not matter: player 0 may still capture a neutral extractor on its
        // own planet.
        EXPECT_TRUE(subject.HasCaptureableResourceAsteroid(0));
        // The buff stays on the extractor when it changes hands. For player 0 the answer therefore
        // turns to false because of the owner, not because the mark is gone.
        extractor->GetIPlayerOwnedPtr()->SetPlayerIndex(0, 0);
        EXPECT_FALSE(subject.HasCaptureableResourceAsteroid(0)) << "its own";
        EXPECT_TRUE(subject.HasCaptureableResourceAsteroid(1)) << "another player's";
        // Index -1 stands for no player and finds nothing, even with a capturable extractor
        // present.
        EXPECT_FALSE(subject.HasCaptureableResourceAsteroid(-1));
    }

    TEST_F(PlanetResourcesTest, FreeAsteroidsAreThoseOfTheResourceWithoutAnExtractor)
    {
        Spawn(u"ResourceAsteroidMetal", AsteroidSetup(2, 2));
        Spawn(u"ResourceAsteroidCrystal", AsteroidSetup(2, 2));
        // Indices 0 and 1 are metal, 2 and 3 crystal. Taking 0 and 3 leaves one free asteroid of
        // each, the second of the metal pair and the first of the crystal pair, so a search that
        // just took the first or last entry would fail.
        std::vector<TestEntity*> asteroids = Asteroids();
        Extractor(*asteroids[0], 0);
        Extractor(*asteroids[3], 0);
        EXPECT_EQ(Resources().CountAsteroidsWithoutExtractor(Resource::Metal), 1);
        EXPECT_EQ(Resources().FindAsteroidWithoutExtractor(Resource::Metal), asteroids[1]);
        EXPECT_EQ(Resources().CountAsteroidsWithoutExtractor(Resource::Crystal), 1);
        EXPECT_EQ(Resources().FindAsteroidWithoutExtractor(Resource::Crystal), asteroids[2]);
        // Another player's extractor blocks the asteroid too; with no free one left the search
        // returns null.
        Extractor(*asteroids[1], 1);
        EXPECT_EQ(Resources().FindAsteroidWithoutExtractor(Resource::Metal), nullptr);
        EXPECT_EQ(Resources().CountAsteroidsWithoutExtractor(Resource::Credits), 0);
    }

    TEST_F(PlanetResourcesTest, PopulationGrowsSlowerWhenBombedAndNeverAboveTheMaximum)
    {
        world.constants.populationGrowthPercWhenBombed = 0.25f;
        world.constants.considerBeingBombedTimeForPopulationGrowth = 30.0f;
        planet.populationGrowthRate = 2.0f;
        // Each row starts from a population of 10 and grows for 3 seconds at 2 per second, which
        // gives 16. Within the bombed time only a quarter of the growth counts: 10 + 6 x 0.25 =
        // 11.5. The limit itself is outside that time, so at exactly 30 seconds the growth is full
        // again.
        const struct
        {
            const char* name;
            float maximum;
            bool bombed;
            float sinceBombed;
            bool maxToggle;
            float after;
        } cases[] = {
            {"grows", 100.0f, false, 0.0f, false, 16.0f},
            {"bombed recently", 100.0f, true, 29.0f, false, 11.5f},
            {"bombed long ago", 100.0f, true, 30.0f, false, 16.0f},
            {"lowered maximum cuts", 5.0f, false, 0.0f, false, 5.0f},
            {"debug toggle fills", 100.0f, false, 0.0f, true, 100.0f},
        };
        for (const auto& c : cases)
        {
            // Taking away more than there is empties the planet, whatever the row before left. The
            // maximum is then set back to 100 before growing 5 x 2 = 10, as a row may have lowered
            // it.
            Resources().ReducePopulation(1000.0f);
            planet.maxPopulation = 100.0f;
            Resources().GrowPopulation(5.0f);
            ASSERT_EQ(Resources().GetPopulation(), 10.0f);
            planet.maxPopulation = c.maximum;
            planet.hasBeenBombed = c.bombed;
            planet.timeSinceBombed = c.sinceBombed;
            world.isMaxPlanetPopulationOn = c.maxToggle;
            Resources().GrowPopulation(3.0f);
            EXPECT_EQ(Resources().GetPopulation(), c.after) << c.name;
            // Both flags have to be off before the next row prepares its start. Still bombed,
            // those 5 seconds would yield 2.5 instead of 10; with the toggle on, the planet would
            // be full.
            planet.hasBeenBombed = false;
            world.isMaxPlanetPopulationOn = false;
        }
        // This builds on the last row, which left the population at 100.
        Resources().ReducePopulation(2.0f);
        EXPECT_EQ(Resources().GetPopulation(), 98.0f);
        Resources().ReducePopulation(200.0f);
        EXPECT_EQ(Resources().GetPopulation(), 0.0f);
    }

    // What the player's working extractors yield, plus the upgrade income;
    // another player's, one under construction and one of another resource
    // add nothing.
    TEST_F(PlanetResourcesTest, ExtractionIncomeSumsThePlayersWorkingExtractors)
    {
        planet.SetPlayerIndex(0, 0);
        planet.allegiance = 0.5f;
        // A bonus of 1 adds the full rate once more and so doubles it. It is set for metal only,
        // so the crystal income below has to come out without it.
        planet.planetFloatBonuses[PlanetBonusType::MetalIncomePerc] = 1.0f;
        planet.upgradeIncome[Resource::Metal] = 0.25f;
        world.constants.planetRules.planetBaseAllegianceAtDistance[10] = 0.1f;
        // Indices 0 to 3 are metal with a rate of 2, index 4 is crystal with a rate of 8.
        Spawn(u"ResourceAsteroidMetal", AsteroidSetup(4, 4, 2.0f));
        Spawn(u"ResourceAsteroidCrystal", AsteroidSetup(1, 1, 8.0f));
        std::vector<TestEntity*> asteroids = Asteroids();
        Extractor(*asteroids[0], 0);
        Extractor(*asteroids[1], 0);
        Extractor(*asteroids[2], 1);
        // This module is the one that counts as under construction, through its additional damage
        // part.
        Extractor(*asteroids[3], 0, TestKind::Damage);
        Extractor(*asteroids[4], 0);
        // Each own metal extractor: 2 x 2 (bonus) x 0.5 (allegiance).
        EXPECT_EQ(Resources().GetExtractionIncome(Resource::Metal, 0), 2.0f + 2.0f + 0.25f);
        // Player 1 on player 0's planet: the farthest allegiance, and not
        // the owner's upgrade income.
        EXPECT_FLOAT_EQ(Resources().GetExtractionIncome(Resource::Metal, 1), 0.2f);
        // 8 x 0.5 allegiance = 4, with neither a bonus nor upgrade income for crystal.
        EXPECT_EQ(Resources().GetExtractionIncome(Resource::Crystal, 0), 4.0f);
        EXPECT_EQ(Resources().GetExtractionIncome(Resource::Crystal, 1), 0.0f);
    }

    // The asteroids follow the planet's owner, their extractors keep
    // theirs; a removed extractor frees its asteroid, a removed asteroid
    // leaves the list.
    TEST_F(PlanetResourcesTest, OwnerChangesAndRemovalsReachTheAsteroids)
    {
        Spawn(u"ResourceAsteroidMetal", AsteroidSetup(3, 3));
        std::vector<TestEntity*> asteroids = Asteroids();
        // The extractor goes to player 1 before the planet gets its owner, so the change to player
        // 0 would show if it were passed on to the extractor.
        TestEntity& extractor = Extractor(*asteroids[0], 1);
        planet.SetPlayerIndex(0, 0);
        for (const TestEntity* asteroid : asteroids)
        {
            EXPECT_EQ(asteroid->GetPlayerIndex(), 0);
        }
        EXPECT_EQ(extractor.GetPlayerIndex(), 1);

        world.ReleaseEntity(extractor);
        world.ReleaseEntity(*asteroids[2]);
        // The results are read after the releases are processed. The local list still holds the
        // pointer to the third asteroid, which must not be used any more; the expected list names
        // only the first two.
        world.ProcessReleases();
        EXPECT_EQ(asteroids[0]->GetExtractor(), nullptr);
        EXPECT_EQ(Asteroids(), (std::vector<TestEntity*>{asteroids[0], asteroids[1]}));
    }

    TEST_F(PlanetResourcesTest, TaxFactorsAndTotals)
    {
        world.constants.baseTaxRatePerPopulation = 0.1f;
        planet.maxPopulation = 100.0f;
        planet.populationGrowthRate = 100.0f;
        // One second at 100 per second fills the planet to 100, and at 0.1 per head this gives the
        // base of 10. The planet has no owner yet, and grows all the same.
        Resources().GrowPopulation(1.0f);
        planet.allegiance = 0.5f;
        planet.upgradeIncome[Resource::Credits] = 1.0f;
        planet.planetFloatBonuses[PlanetBonusType::AdditiveTaxIncome] = 2.0f;
        world.Player(0).research[ResearchFloatModifierType::PopulationTaxRateAdjustment] = 0.5f;

        // Unowned: only the production share.
        TaxIncomeFactors unowned = TaxIncomeFactors::OfPlanet(planet);
        EXPECT_EQ(unowned.planet, &planet);
        EXPECT_EQ(unowned.base + unowned.researchFactor + unowned.upgradeIncome + unowned.bonus + unowned.allegiance,
                  0.0f);
        EXPECT_EQ(unowned.productionKept, 1.0f);
        EXPECT_EQ(planet.GetTaxIncome(), 0.0f);

        planet.SetPlayerIndex(0, 0);
        const TaxIncomeFactors owned = TaxIncomeFactors::OfPlanet(planet);
        EXPECT_EQ(owned.base, 10.0f);
        // The research adjustment of 0.5 is added to 1.
        EXPECT_EQ(owned.researchFactor, 1.5f);
        EXPECT_EQ(owned.upgradeIncome, 1.0f);
        EXPECT_EQ(owned.bonus, 2.0f);
        EXPECT_EQ(owned.allegiance, 0.5f);

        // The whole total is (10 x 1.5 + 2) x 0.5 + 1 = 9.5: the bonus comes after the research
        // factor, and allegiance scales both but not the upgrade income. A speed of 1 multiplies
        // by 1 + 1, a speed of -1 divides by the same 2. The share kept applies to a positive
        // total only, so the upkeep of -2 stays whole with a share of 0.
        const struct
        {
            const char* name;
            float allegiance;
            float upgradeIncome;
            float speed;
            float kept;
            float total;
        } cases[] = {
            {"whole", 0.5f, 1.0f, 0.0f, 1.0f, 9.5f},
            {"faster income", 0.5f, 1.0f, 1.0f, 1.0f, 19.0f},
            {"slower income", 0.5f, 1.0f, -1.0f, 1.0f, 4.75f},
            {"allegiance 0 leaves the upgrade income", 0.0f, 1.0f, 0.5f, 1.0f, 1.5f},
            {"part stolen", 0.5f, 1.0f, 0.0f, 0.5f, 4.75f},
            {"all stolen", 0.5f, 1.0f, 0.0f, 0.0f, 0.0f},
            {"an upkeep is never stolen", 0.0f, -2.0f, 0.0f, 0.0f, -2.0f},
        };
        for (const auto& c : cases)
        {
            // Each row changes a fresh copy, so nothing carries over. The speed is no part of the
            // factors; it is read from the world's constants and has to be set before GetTotal.
            TaxIncomeFactors factors = owned;
            factors.allegiance = c.allegiance;
            factors.upgradeIncome = c.upgradeIncome;
            factors.productionKept = c.kept;
            world.constants.incomeRateGameSpeedScalar = c.speed;
            EXPECT_EQ(factors.GetTotal(), c.total) << c.name;
        }
    }

    TEST_F(PlanetResourcesTest, StolenProductionAboveAllLeavesNone)
    {
        IBuffDef thief;
        BuffEntityModifier& stolen = thief.entityModifiers.AddNew();
        stolen.buffEntityModifierType = BuffEntityModifierType::PlanetProductionStolen;
        // More than everything is stolen. Without a lower bound the share kept would be 1 - 1.5 =
        // -0.5, and income would turn into a loss.
        stolen.value.SetAllLevels(1.5f);
        planet.SetPlayerIndex(0, 0);
        planet.upgradeIncome[Resource::Credits] = 3.0f;
        // The population is 0, so the whole income is the upgrade income.
        EXPECT_EQ(planet.GetTaxIncome(), 3.0f);
        planet.AddBuffModifiers(thief, 0);
        EXPECT_EQ(TaxIncomeFactors::OfPlanet(planet).productionKept, 0.0f);
        EXPECT_EQ(planet.GetTaxIncome(), 0.0f);
        planet.upgradeIncome[Resource::Credits] = -3.0f;
        EXPECT_EQ(planet.GetTaxIncome(), -3.0f);
    }

    TEST_F(PlanetResourcesTest, TheResourcesSaveAndLoadAsTheyWere)
    {
        planet.maxPopulation = 50.0f;
        planet.populationGrowthRate = 1.25f;
        planet.SetPlayerIndex(1, 0);
        // The metal asteroids carry neutral extractors and the crystal one has none, so both forms
        // go through the save.
        Spawn(u"ResourceAsteroidMetal", AsteroidSetup(2, 2), true);
        Spawn(u"ResourceAsteroidCrystal", AsteroidSetup(1, 1));
        // 3 x 1.25 = 3.75 lies below the maximum of 50, so a load that emptied or filled the
        // planet would be noticed.
        Resources().GrowPopulation(3.0f);
        world.BuffStep(0.01f);
        ExpectSaveLoadSave(world);
    }
}
