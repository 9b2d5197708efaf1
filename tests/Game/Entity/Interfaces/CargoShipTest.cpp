/*
 * Exercises cargo ships and the controllers that make them, from the payout on a kill to whole
 * runs between ports. A ship cycles through FindPickupModule, Pickup, FindDropoffModule and
 * Dropoff, moved along by calls to Update, and a new search needs 15 s since the last one. Ship
 * and home refer to each other, the ship through its dropoff module and the home through its
 * controller's list, so removal is tested from both ends. The early tests set up their worlds by
 * hand, while the later ones share the TradeLane fixture and its running clock. A ReportCapture
 * collects what the code reports: TakeAll drops what setup caused, so that a closing ExpectNone
 * speaks for the steps under test.
 */
#include "Game/Entity/Interfaces/IShipBuilder.h"
#include "Game/Entity/Support/CargoShipController.h"
#include "Game/Entity/Support/CargoShipControllerDef.h"
#include "Game/Entity/Support/CargoShips.h"
#include "Game/Entity/Support/Order.h"
#include "Game/Entity/Types/Fighter.h"
#include "Game/Entity/Types/FighterDef.h"
#include "Game/Entity/Types/Frigate.h"
#include "Game/Entity/Types/FrigateDef.h"
#include "Game/Entity/Types/PlanetModuleOrbit_TradePort.h"
#include "Game/Entity/Types/PlanetModuleOrbit_TradePortDef.h"
#include "Support/RecordDefinitions.h"
#include "Support/ReportCapture.h"
#include "Support/TestDefinitions.h"
#include "Support/TestGalaxySteps.h"
#include "Support/TestWorld.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace Kvar::Test
{
    // Two things are needed at once, the cargo ship part and a cargo type other than the default.
    // A null entity counts as no cargo ship, so callers may ask without checking first.
    TEST(CargoShip, OnlyACargoTypeMakesACargoShip)
    {
        ReportCapture capture;
        TestWorld world;
        TestEntity& frigate = world.Create(TestKind::Frigate);
        // Has the cargo ship part but keeps its default cargo type, which is the case that tells
        // the type check from the part check.
        TestEntity& empty = world.Create(TestKind::Frigate | TestKind::CargoShip);
        TestEntity& trader = world.Create(TestKind::Frigate | TestKind::CargoShip);
        trader.cargoType = CargoType::TradeCredits;
        EXPECT_FALSE(IsEntityCargoShip(nullptr));
        EXPECT_FALSE(IsEntityCargoShip(&frigate));
        EXPECT_FALSE(IsEntityCargoShip(&empty));
        EXPECT_TRUE(IsEntityCargoShip(&trader));
        capture.ExpectNone();
    }

    // The payout goes by the killer's owner and not by the killer itself: player 1 owns the killer
    // and gains the credits, while player 0 owns the ship that was carrying them.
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
        // No research is set yet, so the full capacity of 100 is paid, once into the stock and
        // once as an entry in the economy's books.
        EXPECT_EQ(world.Player(1).stocks[0], 100.0f);
        EXPECT_EQ(world.Player(1).economy, std::vector<std::string>{"book GainedFromCargoShipKilling Credits 100"});

        // The cargo's owner's research raises what it carries (below 0: 1 / (1 - x)).
        world.Player(0).research[ResearchFloatModifierType::CargoShipCapacityAdjustment] = 0.5f;
        // Trade credits feel both modifiers. Capacity gives 100 * (1 + 0.5) = 150, and the value
        // modifier of -1 gives 1 / (1 - (-1)) = 0.5, so 150 * 0.5 = 75.
        world.Player(0).research[ResearchFloatModifierType::TradeGoodsValueAdjustment] = -1.0f;
        EXPECT_FLOAT_EQ(GetCargoShipCapacity(ship), 75.0f);
        // Refinery resources feel the capacity modifier alone: 100 * 1.5 = 150, with the trade
        // goods value left out.
        ship.cargoType = CargoType::RefineryResources;
        EXPECT_FLOAT_EQ(GetCargoShipCapacity(ship), 150.0f);

        // A killer without a player takes nothing.
        TestEntity& ownerless = world.Create(TestKind::Frigate);
        // The ship still has a capacity of 150 here, so a payout to player 1 by mistake would show
        // as a stock above 100.
        GiveCargoToKiller(&ownerless, ship);
        GiveCargoToKiller(nullptr, ship);
        EXPECT_EQ(world.Player(1).stocks[0], 100.0f);
        capture.ExpectNone();
    }

    // Follows one controller through its whole life: the first ship comes without a wait, later
    // ones one per 60 s, never more than three, and a lost ship frees its place. The controller is
    // driven by hand through Update, so the ship count changes only where the test calls it.
    TEST(CargoShip, AControllerKeepsItsShipsAliveAtTheRespawnRate)
    {
        ReportCapture capture;
        TestDefinitions definitions;
        // Frigates made from definitions become TestEntity objects, so no full frigate definition
        // is needed. The name added below must match the one given to the controller's definition.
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
        // The controller is given the addresses of both the definition and the port, so the two
        // are declared before it and outlive it.
        CargoShipController controller(&def, &port);

        world.Tick();
        controller.Update(planet);
        EXPECT_EQ(controller.GetCargoShips().Size(), 1);
        // One second short of the 60 s respawn time, so this Update must not add a ship.
        world.TickUntil(59.0);
        controller.Update(planet);
        EXPECT_EQ(controller.GetCargoShips().Size(), 1);
        world.TickUntil(61.0);
        controller.Update(planet);
        // The second call in the same tick must add nothing: the ship made by the first one starts
        // the wait again, even though there is still room for a third.
        controller.Update(planet);
        EXPECT_EQ(controller.GetCargoShips().Size(), 2);
        Entity* first = *controller.GetCargoShips().begin();
        // The new ship hangs below the planet passed to Update, not below the port, and takes the
        // port's player as its owner.
        EXPECT_EQ(first->GetIChildPtr()->GetParent(), &planet);
        EXPECT_EQ(first->GetIPlayerOwnedPtr()->GetPlayerIndex(), 0);

        // Instant build times lift the respawn wait, so five updates could bring the count from 2
        // to 7. It stops at 3, which shows that the maximum holds by itself.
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

    // A home's controller may make a frigate of no cargo type: no cargo ship
    // the galaxy steps or tells of removals, yet it points at its home. The
    // home's release kills it and takes the home from it, so that its own
    // release later reaches nothing destroyed.
    TEST(CargoShip, AHomesReleaseReachesItsShipOfNoCargoType)
    {
        ReportCapture capture;
        RecordDefinitions records;
        records.Register<Frigate, FrigateDef>(EntityType::Frigate);
        FrigateDef& plain = records.Add<FrigateDef>(EntityType::Frigate, u"FrigatePlain");
        plain.frigateDef.MaxHullPoints.SetAllLevels(100.0f);
        plain.maxAntiMatter = 0.0f;
        records.Load();
        // Drops whatever loading this sparse definition reported, so the check at the end covers
        // only the ship's making and the two releases.
        capture.TakeAll();
        TestWorld world(1);
        TestEntity& planet = world.Create(TestKind::Planet);
        planet.SetPlayerIndex(0, 0);
        TestEntity& port = world.Create(TestKind::PlanetModule);
        port.isTradePort = true;
        port.SetPlayerIndex(0, 0);
        port.SetParent(&planet);
        port.cargoShipControllerDefinition.cargoShipType = EntityDefName(u"FrigatePlain");
        port.cargoShipControllerDefinition.maxCargoShipCount = 1;
        // Lets the first Update make the ship although the world has not ticked yet.
        world.areBuildTimesInstant = true;
        // The entity is a trade port and a refinery in one class, and both interfaces have a
        // GetCargoShipController, so the call has to name the one it means.
        CargoShipController& controller = port.ITradePort::GetCargoShipController();
        controller.Update(planet);
        ASSERT_EQ(controller.GetCargoShips().Size(), 1);
        Frigate* ship = dynamic_cast<Frigate*>(*controller.GetCargoShips().begin());
        ASSERT_NE(ship, nullptr);
        // The definition sets no cargo type, so the ship does not count as a cargo ship, yet the
        // next check shows that it still knows its home. That link is what the port's release has
        // to clear.
        ASSERT_FALSE(IsEntityCargoShip(ship));
        ASSERT_EQ(ship->GetDropoffModule(), &port);

        world.ReleaseEntity(port);
        world.ProcessReleases();
        // The ship is dead but still in the world at this point, so its fields can be read. Had
        // the port stayed as dropoff module, the ship's own release below would follow a pointer
        // to a destroyed entity.
        EXPECT_EQ(ship->GetDropoffModule(), nullptr);
        EXPECT_TRUE(ship->IsDead());

        // The ID is read before the release, because the ship's pointer must not be used once the
        // release has been processed. Looking the ID up then shows that the ship is gone.
        const int shipID = ship->GetEntityID();
        world.ReleaseEntity(*ship);
        world.ProcessReleases();
        EXPECT_EQ(world.Find(shipID), nullptr);
        capture.ExpectNone();
    }

    // The other direction: a ship that goes before its home leaves the home's
    // list, whether it carries cargo or not (a frigate's cargo part knows its
    // home). A type that is no frigate could not know it, so none is made.
    TEST(CargoShip, AReleasedFrigateLeavesItsPortsListAndOnlyFrigatesAreMade)
    {
        ReportCapture capture;
        RecordDefinitions records;
        records.Register<Frigate, FrigateDef>(EntityType::Frigate);
        records.Register<Fighter, FighterDef>(EntityType::Fighter);
        records.Register<PlanetModuleOrbit_TradePort, PlanetModuleOrbit_TradePortDef>(
            EntityType::PlanetModuleTradePort);
        // Adds two frigate definitions that differ in name and cargo type only, so any difference
        // between the first two homes below comes from the cargo type.
        for (const CargoType::Enum cargo : {CargoType::Invalid, CargoType::TradeCredits})
        {
            FrigateDef& frigate = records.Add<FrigateDef>(
                EntityType::Frigate, cargo == CargoType::Invalid ? u"FrigatePlain" : u"FrigateTrader");
            frigate.frigateDef.MaxHullPoints.SetAllLevels(100.0f);
            frigate.maxAntiMatter = 0.0f;
            frigate.cargoShipDef.cargoType = cargo;
        }
        records.Add<FighterDef>(EntityType::Fighter, u"FighterA");
        // Each row pairs a port definition with the ship its controller is told to make. The last
        // row names a fighter, which the controller has to refuse.
        const struct
        {
            const char* label;
            const char16_t* port;
            const char16_t* ship;
            bool isFrigate;
        } HOMES[] = {{"no cargo", u"PortPlain", u"FrigatePlain", true},
                     {"cargo", u"PortTrader", u"FrigateTrader", true},
                     {"no frigate", u"PortFighter", u"FighterA", false}};
        for (const auto& home : HOMES)
        {
            // Refers to the controller part inside the added port definition, so the lines below
            // fill in the record itself. This happens before Load, like all other definition setup
            // here.
            CargoShipControllerDef& def =
                records.Add<PlanetModuleOrbit_TradePortDef>(EntityType::PlanetModuleTradePort, home.port)
                    .tradePortDef.cargoShipControllerDef;
            def.cargoShipType = EntityDefName(home.ship);
            def.maxCargoShipCount = 1;
        }
        records.Load();
        capture.TakeAll();
        TestWorld world(1);
        world.areBuildTimesInstant = true;
        TestEntity& planet = world.Create(TestKind::Planet);
        planet.SetPlayerIndex(0, 0);
        for (const auto& home : HOMES)
        {
            SCOPED_TRACE(home.label);
            PlanetModuleOrbit_TradePort& port = world.Create<PlanetModuleOrbit_TradePort>(home.port);
            port.SetPlayerIndex(0, 0);
            CargoShipController& controller = port.ITradePort::GetCargoShipController();
            // Drops what making the port reported, so the fighter row's expected report can only
            // come from the Update that follows.
            capture.TakeAll();
            controller.Update(planet);
            if (!home.isFrigate)
            {
                EXPECT_TRUE(controller.GetCargoShips().IsEmpty());
                // The world is checked as well as the controller's list: a fighter that was made
                // but not listed would otherwise go unnoticed.
                EXPECT_TRUE(world.GetEntityListOfType(EntityType::Fighter)->IsEmpty());
                capture.Expect({u"cargoShipType names a frigate definition"});
                continue;
            }
            ASSERT_EQ(controller.GetCargoShips().Size(), 1);
            Entity* ship = *controller.GetCargoShips().begin();
            const int shipID = ship->GetEntityID();
            // For the frigate rows the reports from making the ship are dropped too, which leaves
            // the release alone under the check at the end of the loop.
            capture.TakeAll();

            world.ReleaseEntity(*ship);
            world.ProcessReleases();
            EXPECT_EQ(world.Find(shipID), nullptr);
            // The controller is not called between the release and this check, so the ship's
            // release itself must have taken it off the list. The port has to survive this, as the
            // next line checks.
            EXPECT_TRUE(controller.GetCargoShips().IsEmpty());
            EXPECT_EQ(world.Find(port.GetEntityID()), &port);
            capture.ExpectNone();
        }
    }
}

namespace Kvar::Test
{
    namespace
    {
        // Player 0's trade port "home" at its planet, player 1's port "partner"
        // 5000 away at its own; both in one star's well. Ships the home's
        // controller makes are trade ships (a cargo part and steering added
        // to the made frigate). Three players: player 2 trades with nobody.
        struct TradeLane
        {
            // The members below are initialized before this body runs, in the order they are
            // declared, so the star, planets and ports already exist here. The definitions are
            // loaded only now, which is early enough because the first ship is made in Spawn.
            explicit TradeLane(bool makesCargoShips = true)
            {
                definitions.UseTestEntity(EntityType::Frigate);
                definitions.Add("Frigate_Trader", "entityType \"Frigate\"\r\nmass 1\r\nradius 2\r\n");
                definitions.Load();
                if (makesCargoShips)
                {
                    // Turns a plain made frigate into a working trade ship. The cast is unchecked
                    // and relies on UseTestEntity above, which has the controller's frigates made
                    // as TestEntity.
                    world.onCreated = [](Entity& made) {
                        TestEntity& ship = static_cast<TestEntity&>(made);
                        ship.AddKinds(TestKind::CargoShip | TestKind::ShipPhysics);
                        ship.cargoType = CargoType::TradeCredits;
                    };
                }
                for (int p = 0; p < 3; ++p)
                {
                    world.Player(p).SetPlayerCount(3);
                }
                planet.SetParent(&star);
                planet.SetPlayerIndex(0, 0);
                otherPlanet.SetParent(&star);
                otherPlanet.SetPlayerIndex(1, 0);
                otherPlanet.basis.m_Position = GalaxyPosition() + Vector3(5000.0f, 0.0f, 0.0f);
                // Port copied the planet's position when the partner was made, before the planet
                // was moved on the line above. The position does not follow the planet by itself,
                // so it is copied again.
                partner.basis.m_Position = otherPlanet.basis.m_Position;
                home.cargoShipControllerDefinition.cargoShipType = EntityDefName(u"Frigate_Trader");
                home.cargoShipControllerDefinition.maxCargoShipCount = 3;
                home.cargoShipControllerDefinition.cargoShipRespawnTime = 60.0f;
                // Trade ports are listed by hand, and the home is deliberately not in player 0's
                // list. Player 0 therefore offers no pickup port until a test adds one.
                world.Player(1).tradePorts.PushBack(&partner);
            }

            // Makes a trade port at the body's current position, owned by the given player. It
            // does not add the port to the player's tradePorts; a test that wants ships to pick up
            // there must do so itself.
            TestEntity& Port(int owner, TestEntity& body)
            {
                TestEntity& port = world.Create(TestKind::PlanetModule);
                port.isTradePort = true;
                port.radius = 5.0f;
                port.SetPlayerIndex(owner, 0);
                port.SetParent(&body);
                port.basis.m_Position = body.basis.m_Position;
                return port;
            }

            // Trade is set from both sides, since each player holds its own view of the alliance.
            // Also drops all reports collected so far, so call it before the steps whose reports
            // matter.
            void Ally(int a, int b, bool allied)
            {
                world.Player(a).ChangeAlliance(b, AllianceType::Trade, allied);
                world.Player(b).ChangeAlliance(a, AllianceType::Trade, allied);
                // The alliance's own log lines are not what these tests look at.
                capture.TakeAll();
            }

            // The home can act as a trade port or as a refinery, each with a controller of its
            // own. The flag decides which one the tests see, so it has to be set before the first
            // Spawn. The home must still exist when this is called.
            CargoShipController& Controller()
            {
                return home.isRefinery ? static_cast<IRefinery&>(home).GetCargoShipController()
                                       : static_cast<ITradePort&>(home).GetCargoShipController();
            }

            // Makes one ship through the home's controller and returns it. The controller must be
            // able to make one at this moment: there must be room below the maximum, and a second
            // call needs the respawn time to have passed or build times to be instant.
            TestEntity& Spawn()
            {
                world.Tick();
                const int before = Controller().GetCargoShips().Size();
                Controller().Update(planet);
                EXPECT_EQ(before + 1, Controller().GetCargoShips().Size());
                Entity* made = nullptr;
                // Walks to the last entry of the list, which is taken to be the new ship. This
                // holds as long as the controller appends its ships at the end.
                for (Entity* ship : Controller().GetCargoShips())
                {
                    made = ship;
                }
                return static_cast<TestEntity&>(*made);
            }

            // Searches every 15 s until the draw gives a pickup module (the
            // own player, without ports, is a candidate too).
            void SearchUntilPickup(ICargoShip& cargo)
            {
                // Each round moves 15.5 s on, just over the 15 s between searches, so every Update
                // here may search. The clock is shared by the whole lane and goes on across calls.
                // The bound of 40 rounds, 620 s of game time, ends the loop if no module is ever
                // found.
                for (int i = 0; i < 40 && cargo.GetCargoShipState() == CargoShipState::FindPickupModule; ++i)
                {
                    time += 15.5;
                    world.TickUntil(time);
                    cargo.Update();
                }
                // A failed ASSERT leaves only this helper, so the calling test records the failure
                // but carries on.
                ASSERT_EQ(CargoShipState::Pickup, cargo.GetCargoShipState());
            }

            ReportCapture capture;
            TestDefinitions definitions;
            TestWorld world{3};
            // The order of these members matters: Port uses the world and reads the planet's
            // position, so both must be declared before the two ports.
            TestEntity& star = world.Create(TestKind::Star);
            TestEntity& planet = world.Create(TestKind::Planet);
            TestEntity& otherPlanet = world.Create(TestKind::Planet);
            TestEntity& home = Port(0, planet);
            TestEntity& partner = Port(1, otherPlanet);
            double time = 0.0;
        };

        // The cast is needed because the list holds pointers to non-const entities; the ship is
        // only looked up, not changed.
        bool Lists(const CargoShipController& controller, const Entity& ship)
        {
            return controller.GetCargoShips().Contains(const_cast<Entity*>(&ship));
        }
    }

    // Follows a complete trip, one Update per state change: search, load at the partner, set
    // course for home, unload. Nothing is credited until the last step, when both players gain the
    // bonus at once.
    TEST(CargoShip, ATradeRunPicksUpAtAPartnersPortAndGivesBothSidesATradeBonus)
    {
        TradeLane lane;
        // The planets' owner changes refreshed the diplomacy; the trips are what is watched.
        for (int i : {0, 1})
        {
            lane.world.Player(i).diplomacyAI.clear();
        }
        lane.Ally(0, 1, true);
        TestEntity& ship = lane.Spawn();
        ICargoShip& cargo = ship;
        EXPECT_EQ(&lane.home, cargo.GetDropoffModule());
        EXPECT_EQ(-1, cargo.GetLastTradePartnerIndex());

        // The first search comes once 15 s have passed since the last (0 at creation).
        lane.world.TickUntil(10.0);
        // Only 10 s have passed, so this Update does not search and leaves the time of the last
        // search at 0. A search, even one without result, would have moved it.
        cargo.Update();
        EXPECT_EQ(CargoShipState::FindPickupModule, cargo.GetCargoShipState());
        EXPECT_EQ(0.0f, cargo.GetLastFindPickupModuleTime());
        lane.SearchUntilPickup(cargo);
        EXPECT_EQ(&lane.partner, cargo.GetPickupModule());
        EXPECT_EQ(Order::MOVETOLERANCE, ship.GetCurrentOrderType());
        EXPECT_EQ(&lane.partner, ship.GetLastOrderTarget());

        // Far from the port the ship keeps flying.
        cargo.Update();
        EXPECT_EQ(CargoShipState::Pickup, cargo.GetCargoShipState());
        // Within its steering's arrival distance of the port's surface: loaded.
        ship.steeringArrivalDistance = 6000.0f;
        cargo.Update();
        EXPECT_EQ(CargoShipState::FindDropoffModule, cargo.GetCargoShipState());
        EXPECT_EQ(nullptr, cargo.GetPickupModule());
        // The partner is remembered at loading, because the pickup module is forgotten in the same
        // step and the bonus at home still needs to know whose port it was.
        EXPECT_EQ(1, cargo.GetLastTradePartnerIndex());
        cargo.Update();
        EXPECT_EQ(CargoShipState::Dropoff, cargo.GetCargoShipState());
        EXPECT_EQ(&lane.home, ship.GetLastOrderTarget());
        EXPECT_TRUE(lane.world.Player(0).diplomacyAI.empty());

        // Home: each side's diplomacy gains its trade bonus toward the other.
        cargo.Update();
        EXPECT_EQ(CargoShipState::FindPickupModule, cargo.GetCargoShipState());
        EXPECT_EQ((std::vector<std::string>{"trade-trip 1", "pacts 1"}), lane.world.Player(0).diplomacyAI);
        EXPECT_EQ((std::vector<std::string>{"trade-trip 0", "pacts 0"}), lane.world.Player(1).diplomacyAI);
        EXPECT_EQ(1, cargo.GetLastTradePartnerIndex());

        // Before the game runs a trip still earns the bonus, but no pact is reconsidered.
        lane.world.isSimulationRunning = false;
        lane.world.Player(0).diplomacyAI.clear();
        lane.world.Player(1).diplomacyAI.clear();
        // Three updates after a pickup cover loading, setting course and unloading. The loop ends
        // as soon as player 1's log has an entry, so exactly one trip's worth is compared below.
        for (int trip = 0; trip < 20 && lane.world.Player(1).diplomacyAI.empty(); ++trip)
        {
            lane.SearchUntilPickup(cargo);
            for (int step = 0; step < 3; ++step)
            {
                cargo.Update();
            }
        }
        EXPECT_EQ((std::vector<std::string>{"trade-trip 1"}), lane.world.Player(0).diplomacyAI);
        EXPECT_EQ((std::vector<std::string>{"trade-trip 0"}), lane.world.Player(1).diplomacyAI);
        lane.capture.ExpectNone();
    }

    // The galaxy steps its cargo ships on every 100th tick only, so the
    // first search after 15 s waits for the next such tick.
    TEST(CargoShip, TheGalaxyStepsCargoShipsOnEveryHundredthTick)
    {
        TradeLane lane;
        ICargoShip& cargo = lane.Spawn();
        int searchTick = -1;
        // The tick is read before the step, so searchTick is the tick on which the search ran and
        // not the one after. The limit of 2000 ticks ends the loop if no search comes.
        while (lane.world.GetTickCount() < 2000)
        {
            const int tick = lane.world.GetTickCount();
            CargoShipStep(lane.world);
            if (cargo.GetLastFindPickupModuleTime() != 0.0f)
            {
                searchTick = tick;
                break;
            }
            lane.world.Tick();
        }
        // Rules out the starting value of -1 first, so a missing search is reported as such and
        // not as a wrong tick.
        ASSERT_NE(-1, searchTick);
        EXPECT_EQ(0, searchTick % 100) << searchTick;
        EXPECT_GT(cargo.GetLastFindPickupModuleTime(), 15.0f);
        // A search falls due after 15 s and then waits for the next stepped tick, so it must land
        // within about one second after that.
        EXPECT_LE(cargo.GetLastFindPickupModuleTime(), 16.001f);

        lane.capture.ExpectNone();
    }

    TEST(CargoShip, ARunBetweenPortsOfOnePlayerGivesNoTradeBonus)
    {
        TradeLane lane;
        // The planets' owner changes refreshed the diplomacy; the trips are what is watched.
        for (int i : {0, 1})
        {
            lane.world.Player(i).diplomacyAI.clear();
        }
        TestEntity& ownPort = lane.Port(0, lane.planet);
        // Port does not list what it makes, so the new port is added by hand; without this player
        // 0 would have nothing to offer and the search would never succeed.
        lane.world.Player(0).tradePorts.PushBack(&ownPort);
        TestEntity& ship = lane.Spawn();
        ICargoShip& cargo = ship;
        // Without a trade partner the own player is the only candidate.
        lane.SearchUntilPickup(cargo);
        EXPECT_EQ(&ownPort, cargo.GetPickupModule());
        // Both ports stand within the ship's arrival distance.
        ship.steeringArrivalDistance = 10.0f;
        // The three updates load at the second port, set course for home and unload there, which
        // completes a trip without any flying.
        for (int i = 0; i < 3; ++i)
        {
            cargo.Update();
        }
        EXPECT_EQ(CargoShipState::FindPickupModule, cargo.GetCargoShipState());
        // The ship's own player is remembered as the last partner, index 0 and not -1. The missing
        // bonus below therefore comes from both sides being the same player, not from a trip that
        // did not count.
        EXPECT_EQ(0, cargo.GetLastTradePartnerIndex());
        EXPECT_TRUE(lane.world.Player(0).diplomacyAI.empty());
        EXPECT_TRUE(lane.world.Player(1).diplomacyAI.empty());
        lane.capture.ExpectNone();
    }

    TEST(CargoShip, ARunWhosePortsAreLostOrChangeHandsEndsOrSearchesAgain)
    {
        // One way to disturb a ship on its way to the partner's port. The interrupt runs while the
        // ship is in Pickup, then a single Update follows, and the other fields say what must hold
        // after it: the state, whether the ship is dead, and whether it still has its home.
        struct Case
        {
            const char* name;
            std::function<void(TradeLane&)> interrupt;
            CargoShipState::Enum state;
            bool dies;
            bool keepsHome;
        };
        const Case cases[] = {
            {"pickup port released",
             [](TradeLane& lane) {
                 // The lane listed this port by hand, so it is taken off by hand as well. The
                 // steps after the interrupt search that list again and must not find a released
                 // port there.
                 lane.world.Player(1).tradePorts.Remove(&lane.partner);
                 lane.world.ReleaseEntity(lane.partner);
                 lane.world.ProcessReleases();
             },
             CargoShipState::FindPickupModule, false, true},
            {"pickup port taken by a player who does not trade with us",
             [](TradeLane& lane) { lane.partner.SetPlayerIndex(2, 0); }, CargoShipState::FindPickupModule, false, true},
            {"trade agreement broken", [](TradeLane& lane) { lane.Ally(0, 1, false); },
             CargoShipState::FindPickupModule, false, true},
            {"pickup port stops trading", [](TradeLane& lane) { lane.partner.canTrade = false; },
             CargoShipState::FindPickupModule, false, true},
            {"home released",
             [](TradeLane& lane) {
                 lane.world.ReleaseEntity(lane.home);
                 lane.world.ProcessReleases();
             },
             CargoShipState::Pickup, true, false},
            // The home's controller now makes the new owner's ships.
            {"home taken", [](TradeLane& lane) { lane.home.SetPlayerIndex(2, 0); }, CargoShipState::Pickup, false,
             false},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.name);
            // Every case gets a lane of its own, because the interrupts release ports or change
            // owners and would spoil the next case.
            TradeLane lane;
            lane.Ally(0, 1, true);
            TestEntity& ship = lane.Spawn();
            ICargoShip& cargo = ship;
            lane.SearchUntilPickup(cargo);
            // After its release the home must not be touched, and Controller reads it. The text
            // has to match the name in the table above, or the list check below would reach a
            // destroyed entity.
            const bool homeStays = std::string(c.name) != "home released";
            c.interrupt(lane);
            cargo.Update();
            EXPECT_EQ(c.state, cargo.GetCargoShipState());
            EXPECT_EQ(c.dies, ship.IsDead());
            EXPECT_EQ(c.keepsHome, cargo.GetDropoffModule() == &lane.home);
            if (homeStays)
            {
                EXPECT_EQ(c.keepsHome, Lists(lane.Controller(), ship));
            }
            if (c.state == CargoShipState::FindPickupModule)
            {
                EXPECT_EQ(nullptr, cargo.GetPickupModule());
                EXPECT_EQ(Order::NONE, ship.GetCurrentOrderType());
            }
            // Whatever was lost, further steps reach nothing that went (a
            // dead ship is released by the world's next ticks).
            for (int i = 0; i < 4 && !c.dies; ++i)
            {
                // Each further step is 15.5 s on, so a ship that lost its pickup module really
                // does search again and does not just wait.
                lane.time += 15.5;
                lane.world.TickUntil(lane.time);
                cargo.Update();
            }
            lane.capture.TakeAll();
        }
    }

    // Calls OnEntityRemoved directly and releases nothing, so the partner and the home still
    // exist. That keeps the home's controller readable after the ship has been told that its home
    // is gone.
    TEST(CargoShip, ARemovedEntityReachesTheShipsThatNameIt)
    {
        TradeLane lane;
        lane.Ally(0, 1, true);
        TestEntity& ship = lane.Spawn();
        ICargoShip& cargo = ship;
        lane.SearchUntilPickup(cargo);
        TestEntity& bystander = lane.world.Create(TestKind::PlanetModule);

        // An entity it does not name changes nothing.
        cargo.OnEntityRemoved(bystander);
        EXPECT_EQ(&lane.partner, cargo.GetPickupModule());
        EXPECT_EQ(&lane.home, cargo.GetDropoffModule());

        // The pickup module: forgotten, orders dropped, the state kept for the next step.
        cargo.OnEntityRemoved(lane.partner);
        EXPECT_EQ(nullptr, cargo.GetPickupModule());
        EXPECT_EQ(CargoShipState::Pickup, cargo.GetCargoShipState());
        EXPECT_EQ(Order::NONE, ship.GetCurrentOrderType());
        EXPECT_FALSE(ship.IsDead());

        // The home: the ship leaves its list and dies.
        cargo.OnEntityRemoved(lane.home);
        EXPECT_EQ(nullptr, cargo.GetDropoffModule());
        EXPECT_FALSE(Lists(lane.Controller(), ship));
        EXPECT_TRUE(ship.IsDead());
        // A dead ship takes no step.
        cargo.Update();
        EXPECT_EQ(CargoShipState::Pickup, cargo.GetCargoShipState());

        lane.capture.ExpectNone();
    }

    // No Update runs on the ship or the controller between the release and the check, so the ship
    // must leave the list as part of its own release.
    TEST(CargoShip, AReleasedShipLeavesItsHomesList)
    {
        TradeLane lane;
        TestEntity& ship = lane.Spawn();
        EXPECT_TRUE(Lists(lane.Controller(), ship));
        lane.world.ReleaseEntity(ship);
        lane.world.ProcessReleases();
        EXPECT_TRUE(lane.Controller().GetCargoShips().IsEmpty());
        lane.capture.ExpectNone();
    }

    TEST(CargoShip, RefineryShipsFetchOnlyFromTheirRefinerysFunctionalExtractors)
    {
        TradeLane lane;
        // Replaces the hook set by the lane, so the made ships carry refinery resources and not
        // trade credits. This and the two flags below must come before Spawn.
        lane.world.onCreated = [](Entity& made) {
            TestEntity& ship = static_cast<TestEntity&>(made);
            ship.AddKinds(TestKind::CargoShip | TestKind::ShipPhysics);
            ship.cargoType = CargoType::RefineryResources;
        };
        lane.home.isTradePort = false;
        lane.home.isRefinery = true;
        TestEntity& ship = lane.Spawn();
        ICargoShip& cargo = ship;
        EXPECT_EQ(&lane.Controller(), cargo.GetHomeController());

        // No extractor: it never leaves its search.
        for (double t : {16.0, 31.0, 46.0})
        {
            lane.world.TickUntil(t);
            cargo.Update();
            EXPECT_EQ(CargoShipState::FindPickupModule, cargo.GetCargoShipState());
        }
        EXPECT_NEAR(46.0f, cargo.GetLastFindPickupModuleTime(), 0.02f);

        TestEntity& extractor = lane.world.Create(TestKind::PlanetModule | TestKind::Damage);
        extractor.SetPlayerIndex(0, 0);
        extractor.SetParent(&lane.planet);
        extractor.baseMaxHullPoints = 100.0f;
        // Extractors are looked up in the refinery's own list, so the player's tradePorts play no
        // part in this test.
        lane.home.GetResourceExtractors().PushBack(&extractor);
        lane.world.TickUntil(62.0);
        cargo.Update();
        // The search itself accepts an unfinished extractor. Construction is looked at only by the
        // next Update, in the Pickup state, which sends the ship back to searching.
        ASSERT_EQ(CargoShipState::Pickup, cargo.GetCargoShipState());
        EXPECT_EQ(&extractor, cargo.GetPickupModule());
        // An extractor still under construction is no place to load.
        cargo.Update();
        EXPECT_EQ(CargoShipState::FindPickupModule, cargo.GetCargoShipState());

        extractor.FinishConstructionImmediately(nullptr);
        lane.world.TickUntil(78.0);
        cargo.Update();
        ASSERT_EQ(CargoShipState::Pickup, cargo.GetCargoShipState());
        // With construction finished the same Update that gave up before now leaves the ship in
        // Pickup.
        cargo.Update();
        EXPECT_EQ(CargoShipState::Pickup, cargo.GetCargoShipState());

        // The extractor goes: the ship searches again and finds nothing.
        lane.world.ReleaseEntity(extractor);
        lane.world.ProcessReleases();
        // Unlike a player's hand-filled tradePorts, the refinery's list is cleared by the release
        // itself.
        EXPECT_TRUE(lane.home.GetResourceExtractors().IsEmpty());
        // The first Update gives up the lost extractor, the second comes 16 s after the last
        // search and so searches the list that is now empty.
        cargo.Update();
        lane.world.TickUntil(94.0);
        cargo.Update();
        EXPECT_EQ(CargoShipState::FindPickupModule, cargo.GetCargoShipState());
        EXPECT_EQ(nullptr, cargo.GetPickupModule());

        // A diplomacy ship never finds a pickup module.
        ship.cargoType = CargoType::Diplomacy;
        lane.world.TickUntil(110.0);
        cargo.Update();
        EXPECT_EQ(CargoShipState::FindPickupModule, cargo.GetCargoShipState());
        lane.capture.TakeAll();
    }

    TEST(CargoShip, ACargoShipAndItsControllerSaveLoadAndSaveAlike)
    {
        // The controller's own ships are plain frigates here: a world saves
        // what a made entity's definition gives it.
        TradeLane lane(false);
        lane.Ally(0, 1, true);
        // The second Spawn follows one tick after the first, far short of the 60 s respawn time,
        // and would make no ship without instant build times.
        lane.world.areBuildTimesInstant = true;
        lane.Spawn();
        lane.Spawn();
        // Builds a trade ship directly from its parts, without the controller, and gives it the
        // home by hand. Together with the two spawned frigates the world then holds both listed
        // ships and ships in different stages of a run.
        const auto Trader = [&] {
            TestEntity& ship = lane.world.Create(TestKind::Frigate | TestKind::CargoShip | TestKind::Orders |
                                                 TestKind::ShipPhysics);
            ship.cargoType = CargoType::TradeCredits;
            ship.SetPlayerIndex(0, 0);
            ship.SetParent(&lane.planet);
            ship.SetDropoffModule(&lane.home);
            // A lambda with a deduced return type would drop the reference and return a copy of
            // the entity. The wrapper from std::ref converts back to a reference to the one in the
            // world.
            return std::ref(ship);
        };
        // One on its way to the partner's port, one loaded, one fresh.
        TestEntity& flying = Trader();
        lane.SearchUntilPickup(flying);
        TestEntity& loaded = Trader();
        lane.SearchUntilPickup(loaded);
        loaded.steeringArrivalDistance = 6000.0f;
        // A single Update stops right after loading, so this ship is saved with a remembered trade
        // partner but no pickup module.
        static_cast<ICargoShip&>(loaded).Update();
        ASSERT_EQ(CargoShipState::FindDropoffModule, static_cast<ICargoShip&>(loaded).GetCargoShipState());
        TestEntity& fresh = Trader();
        // Covers a ship that names neither module and has never searched, so empty references are
        // saved and loaded as well.
        fresh.SetDropoffModule(nullptr);
        ExpectSaveLoadSave(lane.world);

        // The debug overlay's three lines.
        const auto Lines = [](const ICargoShip& cargo) {
            DebugTextRender::StringList lines;
            cargo.PrintDebugText(lines);
            std::vector<std::u16string> texts;
            for (int i = 0; i < lines.Size(); ++i)
            {
                texts.emplace_back(lines[i].text.Get());
            }
            return texts;
        };
        const auto ID = [](const Entity& entity) { return std::to_string(entity.GetEntityID()); };
        // Widens character by character, which is right for ASCII only; the labels and the digits
        // of the IDs used here are all ASCII.
        const auto Wide = [](const std::string& text) { return std::u16string(text.begin(), text.end()); };
        EXPECT_EQ((std::vector<std::u16string>{u"cargoShipState: Pickup", Wide("pickupModule: " + ID(lane.partner)),
                                               Wide("dropoffModule: " + ID(lane.home))}),
                  Lines(flying));
        // A module that is not set is printed with the ID -1.
        EXPECT_EQ((std::vector<std::u16string>{u"cargoShipState: FindPickupModule", u"pickupModule: -1",
                                               u"dropoffModule: -1"}),
                  Lines(fresh));
        lane.capture.ExpectNone();
    }
}
