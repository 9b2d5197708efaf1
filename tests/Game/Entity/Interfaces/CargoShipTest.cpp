#include "Game/Entity/Interfaces/IShipBuilder.h"
#include "Game/Entity/Support/CargoShipController.h"
#include "Game/Entity/Support/CargoShipControllerDef.h"
#include "Game/Entity/Support/CargoShips.h"
#include "Support/ReportCapture.h"
#include "Support/TestDefinitions.h"
#include "Support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Kvar::Test
{
    TEST(CargoShip, OnlyACargoTypeMakesACargoShip)
    {
        ReportCapture capture;
        TestWorld world;
        TestEntity& frigate = world.Create(TestKind::Frigate);
        TestEntity& empty = world.Create(TestKind::Frigate | TestKind::CargoShip);
        TestEntity& trader = world.Create(TestKind::Frigate | TestKind::CargoShip);
        trader.cargoType = CargoType::TradeCredits;
        EXPECT_FALSE(IsEntityCargoShip(nullptr));
        EXPECT_FALSE(IsEntityCargoShip(&frigate));
        EXPECT_FALSE(IsEntityCargoShip(&empty));
        EXPECT_TRUE(IsEntityCargoShip(&trader));
        capture.ExpectNone();
    }

    TEST(CargoShip, AKillPaysTheCargoToTheKillersPlayer)
    {
        ReportCapture capture;
        TestWorld world(2);
        TestEntity& killer = world.Create(TestKind::Frigate);
        killer.SetPlayerIndex(1, 0);
        TestEntity& ship = world.Create(TestKind::Frigate | TestKind::CargoShip);
        ship.SetPlayerIndex(0, 0);
        ship.cargoType = CargoType::TradeCredits;
        ship.maxCargoCapacity = 100.0f;
        GiveCargoToKiller(&killer, ship);
        EXPECT_EQ(world.Player(1).stocks[0], 100.0f);
        EXPECT_EQ(world.Player(1).economy, std::vector<std::string>{"book GainedFromCargoShipKilling Credits 100"});

        // The cargo's owner's research raises what it carries (below 0: 1 / (1 - x)).
        world.Player(0).research[ResearchFloatModifierType::CargoShipCapacityAdjustment] = 0.5f;
        world.Player(0).research[ResearchFloatModifierType::TradeGoodsValueAdjustment] = -1.0f;
        EXPECT_FLOAT_EQ(GetCargoShipCapacity(ship), 75.0f);
        ship.cargoType = CargoType::RefineryResources;
        EXPECT_FLOAT_EQ(GetCargoShipCapacity(ship), 150.0f);

        // A killer without a player takes nothing.
        TestEntity& ownerless = world.Create(TestKind::Frigate);
        GiveCargoToKiller(&ownerless, ship);
        GiveCargoToKiller(nullptr, ship);
        EXPECT_EQ(world.Player(1).stocks[0], 100.0f);
        capture.ExpectNone();
    }

    TEST(CargoShip, AControllerKeepsItsShipsAliveAtTheRespawnRate)
    {
        ReportCapture capture;
        TestDefinitions definitions;
        definitions.UseTestEntity(EntityType::Frigate);
        definitions.Add("Frigate_Trader", "entityType \"Frigate\"\r\nmass 1\r\nradius 2\r\n");
        definitions.Load();
        TestWorld world(1);
        TestEntity& planet = world.Create(TestKind::Planet);
        planet.SetPlayerIndex(0, 0);
        TestEntity& port = world.Create(TestKind::PlanetModule);
        port.SetPlayerIndex(0, 0);
        port.SetParent(&planet);
        CargoShipControllerDef def;
        def.cargoShipType = EntityDefName(u"Frigate_Trader");
        def.maxCargoShipCount = 3;
        def.cargoShipRespawnTime = 60.0f;
        CargoShipController controller(&def, &port);

        world.Tick();
        controller.Update(planet);
        EXPECT_EQ(controller.GetCargoShips().Size(), 1);
        world.TickUntil(59.0);
        controller.Update(planet);
        EXPECT_EQ(controller.GetCargoShips().Size(), 1);
        world.TickUntil(61.0);
        controller.Update(planet);
        controller.Update(planet);
        EXPECT_EQ(controller.GetCargoShips().Size(), 2);
        Entity* first = *controller.GetCargoShips().begin();
        EXPECT_EQ(first->GetIChildPtr()->GetParent(), &planet);
        EXPECT_EQ(first->GetIPlayerOwnedPtr()->GetPlayerIndex(), 0);

        world.areBuildTimesInstant = true;
        for (int i = 0; i < 5; ++i)
        {
            controller.Update(planet);
        }
        EXPECT_EQ(controller.GetCargoShips().Size(), 3);

        // A ship that goes makes room for a replacement.
        controller.OnEntityRemoved(*first);
        EXPECT_EQ(controller.GetCargoShips().Size(), 2);
        controller.Update(planet);
        EXPECT_EQ(controller.GetCargoShips().Size(), 3);

        // The home leaves the game: its ships die.
        std::vector<Entity*> ships(controller.GetCargoShips().begin(), controller.GetCargoShips().end());
        controller.KillCargoShips();
        EXPECT_TRUE(controller.GetCargoShips().IsEmpty());
        for (Entity* ship : ships)
        {
            EXPECT_TRUE(ship->GetIDamagePtr()->IsDead());
        }
        capture.ExpectNone();
    }
}
