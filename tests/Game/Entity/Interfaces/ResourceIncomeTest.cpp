// Resource asteroids, refineries, trade ports and module constructors at
// run time: what an asteroid yields whom, where its extractor stands, what
// a refinery and a trade port earn, and their saved state.

#include "Game/Entity/Interfaces/IModuleConstructor.h"
#include "Game/Entity/Interfaces/IRefinery.h"
#include "Game/Entity/Interfaces/IResourceAsteroid.h"
#include "Game/Entity/Interfaces/ITradePort.h"

#include "Engine/Render/Mesh/Mesh.h"
#include "Engine/Render/Mesh/MeshRecords.h"
#include "Game/Entity/Interfaces/IBuffDef.h"
#include "Game/Entity/Support/PlanetBonusType.h"
#include "Game/Entity/Support/PlanetResourceSetupInfo.h"
#include "Game/Player/PlayerEconomyRates.h"
#include "Support/ReportCapture.h"
#include "Support/TestDefinitions.h"
#include "Support/TestWorld.h"

#include <gtest/gtest.h>

namespace Kvar::Test::ResourceIncomeTests
{
    namespace
    {
        void AddModifier(TestEntity& entity, BuffEntityModifierType::Enum type, float value)
        {
            IBuffDef def;
            BuffEntityModifier& modifier = def.entityModifiers.AddNew();
            modifier.buffEntityModifierType = type;
            modifier.value.SetAllLevels(value);
            entity.AddBuffModifiers(def, 0);
        }

        // Player 0's planet with a metal asteroid (base rate 2), an income
        // speed of +0.5 and a farthest base allegiance of 0.2; cargo ships
        // made at once from "Frigate_Trader".
        class ResourceIncomeTest : public ::testing::Test
        {
        protected:
            ResourceIncomeTest()
            {
                definitions.UseTestEntity(EntityType::Frigate);
                definitions.UseTestEntity(EntityType::ResourceAsteroid);
                definitions.Add("Frigate_Trader", "entityType \"Frigate\"\r\nmass 1\r\nradius 2\r\n");
                definitions.Add("ResourceAsteroidMetal", "entityType \"ResourceAsteroid\"\r\nmass 1\r\nradius 2\r\n");
                definitions.Add("ResourceAsteroidCrystal",
                                "entityType \"ResourceAsteroid\"\r\nmass 1\r\nradius 2\r\n");
                definitions.Load();
                AsteroidDef(u"ResourceAsteroidMetal").resource = Resource::Metal;
                AsteroidDef(u"ResourceAsteroidCrystal").resource = Resource::Crystal;
                world.areBuildTimesInstant = true;
                world.constants.incomeRateGameSpeedScalar = 0.5f;
                world.constants.planetRules.planetBaseAllegianceAtDistance[10] = 0.2f;
                asteroid.resourceAsteroidDefinition.resource = Resource::Metal;
                asteroid.SetExtractionRate(2.0f);
                asteroid.SetParent(&planet);
            }
            ~ResourceIncomeTest() override { capture.ExpectNone(); }

            TestEntity& Module(int owner, unsigned kinds = 0)
            {
                TestEntity& module = world.Create(TestKind::PlanetModule | TestKind::Buffs | kinds);
                module.SetParent(&planet);
                module.SetPlayerIndex(owner, 0);
                return module;
            }
            // A port of the player with ships of the maximum alive.
            TestEntity& Port(int owner, bool isRefinery, unsigned maximum, int ships)
            {
                TestEntity& port = Module(owner);
                port.isRefinery = isRefinery;
                port.isTradePort = !isRefinery;
                port.cargoShipControllerDefinition.cargoShipType = EntityDefName(u"Frigate_Trader");
                port.cargoShipControllerDefinition.maxCargoShipCount = maximum;
                CargoShipController& controller = isRefinery ? port.IRefinery::GetCargoShipController()
                                                             : port.ITradePort::GetCargoShipController();
                for (int i = 0; i < ships; ++i)
                {
                    controller.Update(planet);
                }
                return port;
            }
            IResourceAsteroidDef& AsteroidDef(const char16_t* name)
            {
                return static_cast<TestEntityDef*>(definitions.GetSystem().GetDef(EntityDefName(name)))
                    ->resourceAsteroidDefinition;
            }
            // A module of the role at the planet, then given its owner (so
            // that the owner's lists file it by its role).
            TestEntity& RoleModule(TestEntity& at, PlanetModuleRoleType::Enum role, int owner)
            {
                TestEntity& module = world.Create(TestKind::PlanetModule);
                module.planetModuleDefinition.planetModuleRoleType = role;
                module.SetParent(&at);
                module.SetPlayerIndex(owner, 0);
                return module;
            }
            float Rate(int player) { return IResourceAsteroid::GetExtractionRate(&asteroid, world.GetPlayer(player)); }

            ReportCapture capture;
            TestDefinitions definitions;
            TestWorld world{2};
            TestEntity& planet = world.Create(TestKind::Planet | TestKind::Buffs);
            TestEntity& asteroid = world.Create(TestKind::ResourceAsteroid);
        };
    }

    // A bare asteroid of an unowned planet yields the base rate at the income
    // speed, times the farthest base allegiance, to anyone.
    TEST_F(ResourceIncomeTest, ABareAsteroidOfAnUnownedPlanetYieldsAtTheFarthestAllegiance)
    {
        EXPECT_FLOAT_EQ(Rate(0), 2.0f * 1.5f * 0.2f);
        EXPECT_FLOAT_EQ(IResourceAsteroid::GetExtractionRate(&asteroid, nullptr), 2.0f * 1.5f * 0.2f);
        EXPECT_EQ(IResourceAsteroid::GetExtractionRate(nullptr, world.GetPlayer(0)), 0.0f);
    }

    // The extractor's owner gains its research and resource focus, the
    // extractor its buffs, the planet's owner the planet's bonus and
    // allegiance; anyone else the farthest allegiance, unless the extractor
    // waits to be captured.
    TEST_F(ResourceIncomeTest, TheExtractorsAndThePlanetsOwnersRaiseTheYield)
    {
        planet.SetPlayerIndex(0, 0);
        planet.allegiance = 0.5f;
        planet.planetFloatBonuses[PlanetBonusType::MetalIncomePerc] = 1.0f;
        planet.planetFloatBonuses[PlanetBonusType::CrystalIncomePerc] = 7.0f;
        planet.resourceFocusScalar[0] = 2.0f;
        world.Player(0).research[ResearchFloatModifierType::ExtractionRateMetalAdjustment] = 1.0f;
        world.Player(0).research[ResearchFloatModifierType::ExtractionRateCrystalAdjustment] = 9.0f;
        world.Player(0).research[ResearchFloatModifierType::ExtractionRateFromResourceFocus] = 0.25f;
        world.Player(1).research[ResearchFloatModifierType::ExtractionRateMetalAdjustment] = 3.0f;
        TestEntity& extractor = Module(0);
        asteroid.AttachExtractor(&extractor);

        // 2 x 1.5 (speed) x 2.5 (research 1 + focus 0.5) x 2 (bonus) x 0.5.
        EXPECT_FLOAT_EQ(Rate(0), 7.5f);
        EXPECT_FLOAT_EQ(Rate(1), 2.0f * 1.5f * 0.2f);
        AddModifier(extractor, BuffEntityModifierType::ResourceExtractionRate, -1.0f);
        EXPECT_FLOAT_EQ(Rate(0), 3.75f);
        EXPECT_FLOAT_EQ(Rate(1), 2.0f * 1.5f * 0.5f * 0.2f);

        IBuffDef capturable;
        capturable.entityBoolModifiers.Add(BuffEntityBoolModifierType::CanBeCaptured);
        extractor.AddBuffModifiers(capturable, 0);
        extractor.SetPlayerIndex(-1, 0);
        EXPECT_FLOAT_EQ(Rate(1), 2.0f * 1.5f * 0.5f);
        // The planet's owner still takes its bonus and allegiance, without
        // the research of an extractor it does not own.
        EXPECT_FLOAT_EQ(Rate(0), 2.0f * 1.5f * 0.5f * 2.0f * 0.5f);
    }

    TEST_F(ResourceIncomeTest, AnExtractorStandsOnTheAsteroidsExtractorPoint)
    {
        asteroid.AddKinds(TestKind::Mesh);
        asteroid.basis.m_Position = GalaxyPosition(0, 0, 0, Vector3(100.0f, 0.0f, 0.0f));
        asteroid.basis.m_Orientation = Matrix33::CreateRotationAxisAngle(Vector3(0.0f, 1.0f, 0.0f), 1.5707964f);
        TestEntity& plain = Module(0);
        asteroid.AttachExtractor(&plain);
        EXPECT_EQ(asteroid.GetExtractor(), &plain);
        EXPECT_EQ(plain.basis.m_Position, asteroid.basis.m_Position) << "no mesh: on the asteroid";

        Mesh mesh{Mesh::TextureOptions()};
        mesh.GetData().GetPoints().SetSize(2);
        mesh.GetData().GetPoints()[0].m_Name = u"extractor";
        mesh.GetData().GetPoints()[1].m_Name = u"Extractor";
        for (int i = 0; i < 2; ++i)
        {
            mesh.GetData().GetPoints()[i].m_Position = Vector3(0.0f, 0.0f, 10.0f * float(i + 1));
            mesh.GetData().GetPoints()[i].m_Orientation = Matrix33();
        }
        asteroid.hasMesh = true;
        asteroid.currentMesh = &mesh;
        EXPECT_EQ(asteroid.FindExtractorMeshPoint(), &mesh.GetData().GetPoints()[1]) << "names match exactly";
        TestEntity& placed = Module(0);
        asteroid.AttachExtractor(&placed);
        // The point's offset turns with the asteroid: its forward is along x.
        const Vector3 offset = asteroid.basis.m_Position.GetVectorToPrecise(placed.basis.m_Position);
        const Vector3 expected = asteroid.basis.m_Orientation.GetForward() * 20.0f;
        EXPECT_NEAR(offset.x, expected.x, 1e-3f);
        EXPECT_NEAR(offset.y, expected.y, 1e-3f);
        EXPECT_NEAR(offset.z, expected.z, 1e-3f);
        EXPECT_NEAR(Vector3::Dot(placed.basis.m_Orientation.GetForward(), asteroid.basis.m_Orientation.GetForward()),
                    1.0f, 1e-5f);
        asteroid.hasMesh = false;
        asteroid.currentMesh = nullptr;
    }

    // Each asteroid splits its refinery capacity evenly when more
    // refineries use it than it serves; the live ships' share of the
    // maximum, the planet's buffs, the owner's research and the speed scale
    // the income.
    TEST_F(ResourceIncomeTest, ARefineryEarnsItsShareOfEachAsteroid)
    {
        asteroid.SetRefineryRate(4.0f);
        const struct
        {
            unsigned maxRefineries;
            unsigned refineries;
            float refined;
        } cases[] = {
            {2, 4, 2.0f},
            {2, 2, 4.0f},
            {3, 1, 4.0f},
            {2, 0, 0.0f},
        };
        TestEntity& extractor = Module(0);
        asteroid.AttachExtractor(&extractor);
        TestEntity& refinery = Port(0, true, 4, 2);
        refinery.AddResourceExtractor(extractor);
        for (const auto& c : cases)
        {
            asteroid.SetMaxRefineryCount(c.maxRefineries);
            asteroid.SetRefineryCount(c.refineries);
            EXPECT_EQ(refinery.GetRefinedAmount(Resource::Metal), c.refined) << c.refineries;
            EXPECT_EQ(refinery.GetRefinedAmount(Resource::Crystal), 0.0f);
            // Half the ships, at the income speed 1.5.
            EXPECT_FLOAT_EQ(refinery.GetIncome(Resource::Metal), c.refined * 0.5f * 1.5f) << c.refineries;
        }
        asteroid.SetRefineryCount(2);
        AddModifier(planet, BuffEntityModifierType::RefineryIncome, 1.0f);
        world.Player(0).research[ResearchFloatModifierType::RefineryShipCapacityAdjustment] = 0.5f;
        world.Player(0).research[ResearchFloatModifierType::CargoShipCapacityAdjustment] = -1.0f;
        EXPECT_FLOAT_EQ(refinery.GetIncome(Resource::Metal), 4.0f * 0.5f * 2.0f * 1.5f * 0.5f * 1.5f);
    }

    TEST_F(ResourceIncomeTest, ARefineryListsAnExtractorOnce)
    {
        TestEntity& extractor = Module(0);
        asteroid.AttachExtractor(&extractor);
        asteroid.SetRefineryRate(1.0f);
        asteroid.SetMaxRefineryCount(1);
        asteroid.SetRefineryCount(1);
        TestEntity& refinery = Port(0, true, 1, 1);
        refinery.AddResourceExtractor(extractor);
        refinery.AddResourceExtractor(extractor);
        capture.Expect({u"resourceExtractors.Find(resourceExtractor) == resourceExtractors.ConstEnd()"});
        EXPECT_EQ(refinery.GetResourceExtractors().Size(), 1);
        EXPECT_EQ(refinery.GetRefinedAmount(Resource::Metal), 1.0f);
    }

    TEST_F(ResourceIncomeTest, ARefineryWithoutShipsEarnsNothing)
    {
        TestEntity& extractor = Module(0);
        asteroid.AttachExtractor(&extractor);
        asteroid.SetRefineryRate(1.0f);
        asteroid.SetMaxRefineryCount(1);
        asteroid.SetRefineryCount(1);
        for (unsigned maximum : {0u, 3u})
        {
            TestEntity& refinery = Port(0, true, maximum, 0);
            refinery.AddResourceExtractor(extractor);
            EXPECT_EQ(refinery.GetIncome(Resource::Metal), 0.0f) << maximum;
        }
    }

    TEST_F(ResourceIncomeTest, ATradePortEarnsWhileItTradesWithShips)
    {
        planet.planetFloatBonuses[PlanetBonusType::AdditiveTradeIncomePerc] = 1.0f;
        AddModifier(planet, BuffEntityModifierType::TradeIncome, -1.0f);
        const struct
        {
            const char* name;
            bool canTrade;
            unsigned maximum;
            int ships;
            float income;
        } cases[] = {
            // 10 (base) x 0.5 (buffs) x 2 (bonus) x 1.5 (speed) x the ships' share.
            {"all ships", true, 2, 2, 15.0f},
            {"half the ships", true, 2, 1, 7.5f},
            {"no ships allowed", true, 0, 0, 0.0f},
            {"under construction", false, 2, 2, 0.0f},
        };
        for (const auto& c : cases)
        {
            TestEntity& port = Port(0, false, c.maximum, c.ships);
            port.canTrade = c.canTrade;
            port.baseTradeIncomeRate = 10.0f;
            EXPECT_FLOAT_EQ(port.GetTradeIncome(), c.income) << c.name;
        }
        TestEntity& lonely = world.Create(TestKind::PlanetModule);
        EXPECT_EQ(lonely.GetPlanetTradeBonusFactor(), 1.0f);
        EXPECT_EQ(lonely.GetPlanetTradeIncomeModifier(), 1.0f);
    }

    // The HUD's trade income of a player at a body: its ports among the
    // planet's modules and in the well, a module listed in both counted once.
    TEST_F(ResourceIncomeTest, TheTradeIncomeAtABodyCountsThePlayersPortsOnce)
    {
        // 4 x 1.5 (speed) with all ships.
        TestEntity& module = Port(0, false, 1, 1);
        module.baseTradeIncomeRate = 4.0f;
        module.canTrade = true;
        planet.planetModules.PushBack(&module);
        // 2 x 1.5 x half the ships, in the well only.
        TestEntity& station = Port(0, false, 2, 1);
        // Filed anew in the well, now under its owner.
        station.SetParent(nullptr);
        station.SetParent(&planet);
        station.baseTradeIncomeRate = 2.0f;
        station.canTrade = true;
        TestEntity& foreign = Port(1, false, 1, 1);
        foreign.baseTradeIncomeRate = 8.0f;
        foreign.canTrade = true;
        planet.planetModules.PushBack(&foreign);

        EXPECT_FLOAT_EQ(world.Player(0).GetTradeIncomeAt(planet), 6.0f + 1.5f);
        EXPECT_FLOAT_EQ(world.Player(1).GetTradeIncomeAt(planet), 12.0f);
        EXPECT_EQ(world.Player(0).GetTradeIncomeAt(world.Create(TestKind::Star)), 0.0f);
    }

    // One game second of player 0's rates over two planets: the tax of one
    // and the upkeep of the other, their extractors, a refinery and a trade
    // port, all at the income speed 1.5.
    TEST_F(ResourceIncomeTest, TheRatesSumThePlanetsIncomeOverAGameSecond)
    {
        world.constants.baseTaxRatePerPopulation = 0.1f;
        TestEntity& rich = world.Create(TestKind::Planet);
        TestEntity& poor = world.Create(TestKind::Planet);
        for (TestEntity* planet : {&rich, &poor})
        {
            planet->hasPlanetResources = true;
            planet->radius = 100.0f;
            planet->SetPlayerIndex(0, 0);
        }
        rich.allegiance = 1.0f;
        rich.maxPopulation = 100.0f;
        rich.populationGrowthRate = 100.0f;
        rich.planetResources.GrowPopulation(1.0f);
        rich.upgradeIncome[Resource::Metal] = 0.5f;
        poor.allegiance = 0.5f;
        poor.upgradeIncome[Resource::Credits] = -20.0f;

        PlanetResourceAsteroidSetupInfo metal;
        metal.minCount = metal.maxCount = 1;
        metal.extractionRate = 2.0f;
        metal.refineryRate = 2.0f;
        metal.maxRefineryCount = 1;
        rich.planetResources.SpawnResourceAsteroids(EntityDefName(u"ResourceAsteroidMetal"), metal, 0.0f, false, 5);
        PlanetResourceAsteroidSetupInfo crystal = metal;
        crystal.extractionRate = 4.0f;
        poor.planetResources.SpawnResourceAsteroids(EntityDefName(u"ResourceAsteroidCrystal"), crystal, 0.0f, false,
                                                    5);
        TestEntity& richAsteroid = static_cast<TestEntity&>(*rich.planetResources.FindAsteroidWithoutExtractor(Resource::Metal));
        TestEntity& poorAsteroid =
            static_cast<TestEntity&>(*poor.planetResources.FindAsteroidWithoutExtractor(Resource::Crystal));
        TestEntity& metalExtractor = RoleModule(rich, PlanetModuleRoleType::METALEXTRACTOR, 0);
        metalExtractor.planetModuleDefinition.resourceExtractionType = Resource::Metal;
        richAsteroid.AttachExtractor(&metalExtractor);
        TestEntity& crystalExtractor = RoleModule(poor, PlanetModuleRoleType::CRYSTALEXTRACTOR, 0);
        crystalExtractor.planetModuleDefinition.resourceExtractionType = Resource::Crystal;
        poorAsteroid.AttachExtractor(&crystalExtractor);

        TestEntity& refinery = RoleModule(rich, PlanetModuleRoleType::REFINERY, 0);
        refinery.isRefinery = true;
        refinery.cargoShipControllerDefinition.cargoShipType = EntityDefName(u"Frigate_Trader");
        refinery.cargoShipControllerDefinition.maxCargoShipCount = 1;
        refinery.IRefinery::GetCargoShipController().Update(rich);
        refinery.AddResourceExtractor(metalExtractor);
        richAsteroid.SetRefineryCount(1);
        TestEntity& port = Port(0, false, 1, 1);
        port.baseTradeIncomeRate = 4.0f;
        world.Player(0).tradePorts.PushBack(&port);

        PlayerEconomyRates& rates = world.Player(0);
        rates.Update(1.0f);
        EXPECT_FLOAT_EQ(rates.GetPlanetTaxIncomeRate(false), 15.0f);
        EXPECT_FLOAT_EQ(rates.GetPlanetUpkeepRate(), 30.0f);
        EXPECT_FLOAT_EQ(rates.GetExtractionRate(Resource::Metal, false), 3.0f + 0.5f);
        EXPECT_FLOAT_EQ(rates.GetExtractionRate(Resource::Crystal, false), 3.0f);
        EXPECT_FLOAT_EQ(rates.GetRefineryIncomeRate(Resource::Metal, false), 3.0f);
        EXPECT_FLOAT_EQ(rates.GetRefineryIncomeRate(Resource::Crystal, false), 0.0f);
        EXPECT_FLOAT_EQ(rates.GetTradeNetworkIncomeRate(false), 6.0f);
        EXPECT_FLOAT_EQ(rates.GetIncomeRate(Resource::Metal, false), 6.5f);
    }

    // The asteroid, a refinery with its extractors, a trade port and a
    // module constructor come back as they were saved.
    TEST_F(ResourceIncomeTest, TheResourceInterfacesSaveAndLoadAsTheyWere)
    {
        planet.SetPlayerIndex(0, 0);
        TestEntity& extractor = Module(0);
        asteroid.AttachExtractor(&extractor);
        asteroid.SetRefineryRate(1.5f);
        asteroid.SetMaxRefineryCount(2);
        asteroid.SetRefineryCount(1);
        asteroid.SetMeshNameIndex(1);
        TestEntity& refinery = Port(0, true, 2, 1);
        refinery.AddResourceExtractor(extractor);
        Port(0, false, 3, 2);
        TestEntity& constructor = world.Create(TestKind::Frigate);
        constructor.isModuleConstructor = true;
        constructor.SetConstructorPlanet(&planet);
        EXPECT_EQ(constructor.GetIModuleConstructorPtr(), &static_cast<IModuleConstructor&>(constructor));
        ExpectSaveLoadSave(world);
    }
}
