/*
 * These tests put a planet that builds ships through its commands and its ticks: requests are
 * checked, paid for, queued, advanced by factories and turned into ships, which then follow a
 * rally point. Yard sets up the common ground, one planet of player 0 in a star's well and two
 * rich players, and each test adds the factories it needs. Queue entries advance only when a test
 * calls Update through TickFrigates. CreateShip and SendToRallyPoint are also called directly,
 * without queue or price. Results are read from the planet's requests and the player's economy
 * log.
 */
#include "Engine/Core/Core.h"
#include "Engine/Math/Matrix33.h"
#include "Engine/Math/RandomStream.h"
#include "Game/Entity/Interfaces/IShipBuilder.h"
#include "Game/Entity/Support/CanRequestShipStatus.h"
#include "Game/Entity/Support/EntityOrbitBody.h"
#include "Game/Entity/Support/Order.h"
#include "Game/Entity/Support/SpatialQueries.h"
#include "Support/ReportCapture.h"
#include "Support/TestDefinitions.h"
#include "Support/TestWorld.h"
#include "Support/UISimulationContexts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace Kvar::Test
{
    namespace
    {
        // Status and price queries take a capital ship name and a frigate name side by side; NONE
        // fills the place of the kind that is not being asked about.
        const EntityDefName CAPITAL(u"CapitalShip_Cruiser");
        const EntityDefName FRIGATE(u"Frigate_Scout");
        const EntityDefName NONE;

        // The cast holds only for types handed to UseTestEntity, and the name must be loaded
        // already. Changes made through the reference apply to every later use of that definition
        // in the test.
        TestEntityDef& Def(const EntityDefName& name)
        {
            return static_cast<TestEntityDef&>(*g_EntitySystem->GetDef(name));
        }

        // Two players; player 0 owns the planet, in the star's well.
        struct Yard
        {
            Yard()
            {
                // Order matters: the types are bound to the test entity, then records are added,
                // then loaded. Only after that can Def() find them for the prices and times below.
                definitions.UseTestEntity(EntityType::CapitalShip);
                definitions.UseTestEntity(EntityType::Frigate);
                definitions.Add("CapitalShip_Cruiser", "entityType \"CapitalShip\"\r\nmass 1\r\nradius 3\r\n");
                definitions.Add("Frigate_Scout", "entityType \"Frigate\"\r\nmass 1\r\nradius 2\r\n");
                definitions.Load();
                Def(CAPITAL).capitalShipDefinition.basePrice = Price(500.0f, 100.0f, 50.0f);
                Def(CAPITAL).capitalShipDefinition.BuildTime = 10.0f;
                Def(CAPITAL).capitalShipDefinition.slotCount = 4.0f;
                Def(CAPITAL).capitalShipDefinition.MaxHullPoints.StartValue = 100.0f;
                Def(FRIGATE).frigateDefinition.basePrice = Price(100.0f, 20.0f, 0.0f);
                Def(FRIGATE).frigateDefinition.BuildTime = 1.0f;
                Def(FRIGATE).frigateDefinition.slotCount = 1.0f;
                planet.SetParent(&star);
                planet.SetPlayerIndex(0, 0);
                // Also the inner limit of the ring in which ships appear when the planet has no
                // factory.
                planet.radius = 50.0f;
                for (int p = 0; p < 2; ++p)
                {
                    // Enough for anything the tests order, so a request is refused for money only
                    // where a test lowers the stocks itself.
                    world.Player(p).stocks = {10000.0f, 10000.0f, 10000.0f};
                }
            }

            // The parent puts the module in the planet's well and the list makes it one of the
            // planet's factories. Without extra kinds it works at once; with TestKind::Damage it
            // starts unfinished.
            TestEntity& Module(PlanetModuleRoleType::Enum role, unsigned extraKinds = 0)
            {
                TestEntity& module = world.Create(TestKind::PlanetModule | extraKinds);
                module.planetModuleDefinition.planetModuleRoleType = role;
                module.SetPlayerIndex(0, 0);
                module.SetParent(&planet);
                planet.planetModules.PushBack(&module);
                return module;
            }

            // Is not entered in the planet's module list: the parent alone ties it to the well. A
            // build rate of 0 makes it no factory, and a rate above 0 multiplies the speed of its
            // frigates.
            TestEntity& StarBase(int owner, float frigateBuildRate)
            {
                TestEntity& base = world.Create(TestKind::StarBase);
                base.SetPlayerIndex(owner, 0);
                base.frigateBuildRate = frigateBuildRate;
                base.SetParent(&planet);
                return base;
            }

            IShipBuilder& Builder() { return planet; }
            // A player's purchases and refunds, without the bookings.
            std::vector<std::string> Payments(int player)
            {
                std::vector<std::string> payments;
                for (const std::string& line : world.Player(player).economy)
                {
                    // rfind with position 0 matches only at the start of the line, so this drops
                    // the lines that begin with "book".
                    if (line.rfind("book", 0) != 0)
                    {
                        payments.push_back(line);
                    }
                }
                return payments;
            }
            // The flag tells Update which kind to advance: false means frigates, and requests for
            // capital ships stay as they are.
            void TickFrigates(float dt)
            {
                Builder().Update(dt, false, GameEventType::PlayerFrigateCreated, u"IDS_GAMEMESSAGE_PLAYERFRIGATECREATED");
            }
            void TickCapitalShips(float dt)
            {
                Builder().Update(dt, true, GameEventType::PlayerCapitalShipCreated,
                                 u"IDS_GAMEMESSAGE_PLAYERCAPITALSHIPCREATED");
            }
            // Lists the progress of all players' requests together, in queue order, so an expected
            // vector also fixes how many requests are left and where they stand.
            std::vector<float> Progress() const
            {
                std::vector<float> progress;
                for (const IShipBuilder::ShipRequest& request : planet.GetRequests())
                {
                    progress.push_back(request.ConstructionPercentage);
                }
                return progress;
            }

            // The order of the members is the order of construction. The capture comes first to
            // hear reports from loading and from the world, and the world must exist before star
            // and planet, which are references to entities it creates.
            ReportCapture capture;
            TestDefinitions definitions;
            TestWorld world{2};
            TestEntity& star = world.Create(TestKind::Star);
            TestEntity& planet = world.Create(TestKind::Planet);
        };
    }

    // Queues two capital ships and takes them back, then compares all payments in order, since
    // both the price and the refund of one ship depend on what else is queued.
    TEST(ShipBuilder, FirstCapitalShipIsFreeAndRefundsNothing)
    {
        Yard yard;
        yard.Module(PlanetModuleRoleType::CAPITALSHIPFACTORY);
        TestPlayer& player = yard.world.Player(0);
        ASSERT_TRUE(yard.Builder().RequestCapitalShip(CAPITAL, 0, 0));
        ASSERT_TRUE(yard.Builder().RequestCapitalShip(CAPITAL, 0, 0));
        // Two ships of 4 slots each. The free ship takes up slots like a paid one.
        EXPECT_EQ(yard.Builder().GetSlotsUsedByCapitalShips(0), 8.0f);
        // The free one is cancelled last-first: the second refunds its price
        // (the free first stays queued, so it is priced in full), the first
        // nothing.
        ASSERT_TRUE(yard.Builder().RemoveCapitalShipRequest(CAPITAL, 0, 0));
        ASSERT_TRUE(yard.Builder().RemoveCapitalShipRequest(CAPITAL, 0, 0));
        // With nothing left to cancel the command fails, and no fifth line appears in the payments
        // below.
        EXPECT_FALSE(yard.Builder().RemoveCapitalShipRequest(CAPITAL, 0, 0));
        // The last figure of a refund line is the progress reached, 0 here because no tick ran.
        EXPECT_EQ(yard.Payments(0), (std::vector<std::string>{
                                      "purchase 0 0 0 LostToShipPurchase",
                                      "purchase 500 100 50 LostToShipPurchase",
                                      "refund -1 500 100 50 0",
                                      "refund -1 0 0 0 0",
                                  }));
        EXPECT_EQ(yard.Builder().GetSlotsUsedByCapitalShips(0), 0.0f);

        // Once a capital ship was built for the player, none is free again.
        player.hasHadCapitalShip = true;
        // The queue is empty again, as it was when the first ship cost nothing, so the full price
        // can come only from the flag set above.
        EXPECT_EQ(yard.Builder().GetShipPrice(0, CAPITAL, NONE, false, SIM).m_Credits, 500.0f);
        yard.capture.ExpectNone();
    }

    // Breaks one condition at a time and puts it right again before the next, so each refusal has
    // a single cause. The status query and the command are asked in pairs and must agree.
    TEST(ShipBuilder, CommandsOfAnotherPlayerAndFailedChecksAreRefused)
    {
        Yard yard;
        yard.Module(PlanetModuleRoleType::FRIGATEFACTORY);
        TestPlayer& player = yard.world.Player(0);
        // Sent by player 1 for player 0, on every machine alike.
        EXPECT_FALSE(yard.Builder().RequestFrigate(FRIGATE, 0, 1));
        // Only credits are short, 50 against a price of 100; metal is plentiful, so the status has
        // to name credits.
        player.stocks = {50.0f, 10000.0f, 10000.0f};
        EXPECT_EQ(yard.Builder().GetCanRequestShipStatus(0, NONE, FRIGATE), CanRequestShipStatus::NotEnoughCredits);
        EXPECT_FALSE(yard.Builder().RequestFrigate(FRIGATE, 0, 0));
        player.stocks = {10000.0f, 10000.0f, 10000.0f};
        // A frigate needs 1 slot and the limit is half of one, which is too little even with an
        // empty queue.
        player.shipSlots.maxQueuedSupplySlots = 0.5f;
        EXPECT_EQ(yard.Builder().GetCanRequestShipStatus(0, NONE, FRIGATE), CanRequestShipStatus::NotEnoughShipSlots);
        EXPECT_FALSE(yard.Builder().RequestFrigate(FRIGATE, 0, 0));
        // The same shortage of slots is still in place, so the Ok shows that this switch lifts the
        // slot check.
        yard.world.areSlotRestrictionsOff = true;
        EXPECT_EQ(yard.Builder().GetCanRequestShipStatus(0, NONE, FRIGATE), CanRequestShipStatus::Ok);
        yard.world.areSlotRestrictionsOff = false;
        player.shipSlots = PlayerShipSlots();
        ASSERT_TRUE(yard.Builder().RequestFrigate(FRIGATE, 0, 0));
        // Player 1 cannot cancel player 0's request. The next call comes from the right player but
        // names a capital ship, and none is queued.
        EXPECT_FALSE(yard.Builder().RemoveFrigateRequest(FRIGATE, 0, 1));
        EXPECT_FALSE(yard.Builder().RemoveCapitalShipRequest(CAPITAL, 0, 0));
        // One purchase in all: the refused requests took no money and the refused cancellations
        // gave none back.
        EXPECT_EQ(yard.Payments(0), std::vector<std::string>{"purchase 100 20 0 LostToShipPurchase"});
        EXPECT_EQ(yard.planet.GetRequests().Size(), 1);

        // Rally commands of another player change nothing.
        yard.Builder().SetRallyTarget(0, &yard.star, 1);
        EXPECT_EQ(yard.Builder().GetRallyPoint(0)->rallyTarget, nullptr);
        yard.capture.ExpectNone();
    }

    // Mixes two players' requests in one queue to show that each factory takes one request of its
    // own player per tick, and that a player waiting for a factory does not hold up the other.
    TEST(ShipBuilder, EachFactoryBuildsOneRequestPerTick)
    {
        Yard yard;
        yard.Module(PlanetModuleRoleType::FRIGATEFACTORY);
        yard.Module(PlanetModuleRoleType::FRIGATEFACTORY);
        // Player 1 builds at its own star base in the well.
        yard.StarBase(1, 1.0f);
        // The queue now reads player 0, player 1, player 0, player 0. Player 0 has two factories
        // for three requests, so the last has to wait.
        ASSERT_TRUE(yard.Builder().RequestFrigate(FRIGATE, 0, 0));
        ASSERT_TRUE(yard.Builder().RequestFrigate(FRIGATE, 1, 1));
        ASSERT_TRUE(yard.Builder().RequestFrigate(FRIGATE, 0, 0));
        ASSERT_TRUE(yard.Builder().RequestFrigate(FRIGATE, 0, 0));
        yard.TickFrigates(0.25f);
        // A quarter second of a 1 s build. The star base serves the second entry and the two
        // modules serve the first and third, so nothing is left for the fourth.
        EXPECT_EQ(yard.Progress(), (std::vector<float>{0.25f, 0.25f, 0.25f, 0.0f}));
        yard.TickFrigates(0.75f);
        // Two of player 0's done, player 1's done; the third now starts.
        EXPECT_EQ(yard.Progress(), (std::vector<float>{0.0f}));
        EXPECT_EQ(yard.planet.shipsCreated.size(), 3u);
        // Two of the three finished ships are player 0's; the third went to player 1 and is not
        // counted here.
        EXPECT_EQ(yard.world.Player(0).builtShipTypes.size(), 2u);
        yard.TickFrigates(1.0f);
        EXPECT_TRUE(yard.planet.GetRequests().IsEmpty());
        // Finished ships no longer hold the slots reserved for their requests.
        EXPECT_EQ(yard.Builder().GetSlotsUsedByFrigates(0), 0.0f);
        yard.capture.ExpectNone();
    }

    TEST(ShipBuilder, OnlyTheOwnerOrAStarBaseBuildsAtAPlanet)
    {
        Yard yard;
        yard.Module(PlanetModuleRoleType::FRIGATEFACTORY);
        // The only factory at the planet is player 0's, and player 1 cannot use it.
        EXPECT_EQ(yard.Builder().GetCanRequestShipStatus(1, NONE, FRIGATE), CanRequestShipStatus::NoFrigateFactories);
        EXPECT_EQ(yard.Builder().GetCanRequestShipStatus(1, CAPITAL, NONE),
                  CanRequestShipStatus::NoCapitalShipFactories);
        // A star base without frigate building is no factory.
        yard.StarBase(1, 0.0f);
        EXPECT_EQ(yard.Builder().GetCanRequestShipStatus(1, NONE, FRIGATE), CanRequestShipStatus::NoFrigateFactories);
        yard.StarBase(1, 2.0f);
        // The earlier star base with rate 0 is still in the well and does not get in the way of
        // the one that can build.
        EXPECT_EQ(yard.Builder().GetCanRequestShipStatus(1, NONE, FRIGATE), CanRequestShipStatus::Ok);
        // A star base offers frigates only, so the answer for capital ships has not changed.
        EXPECT_EQ(yard.Builder().GetCanRequestShipStatus(1, CAPITAL, NONE),
                  CanRequestShipStatus::NoCapitalShipFactories);
        EXPECT_EQ(CanRequestShipStatusToStringID(CanRequestShipStatus::NoFrigateFactories),
                  std::u16string(u"IDS_CANREQUESTSHIPSTATUS_NOFRIGATEFACTORIES"));
        // The star base's rate of 2 halves the build time.
        ASSERT_TRUE(yard.Builder().RequestFrigate(FRIGATE, 1, 1));
        yard.TickFrigates(0.25f);
        // 0.25 s at rate 2 is half a second of work on a 1 s build.
        EXPECT_EQ(yard.Progress(), std::vector<float>{0.5f});
        yard.capture.ExpectNone();
    }

    // Separates ordering from building: a factory still under construction is enough to accept a
    // request, but only a finished one moves it forward.
    TEST(ShipBuilder, UnfinishedFactoriesAcceptAndLosingTheLastCancelsWithRefunds)
    {
        Yard yard;
        // The Damage kind gives the module a hull and an unfinished state, which the assertion
        // below checks.
        TestEntity& module = yard.Module(PlanetModuleRoleType::FRIGATEFACTORY, TestKind::Damage);
        module.baseMaxHullPoints = 100.0f;
        ASSERT_FALSE(module.IsConstructionFinished());
        ASSERT_TRUE(yard.Builder().RequestFrigate(FRIGATE, 0, 0));
        yard.TickFrigates(0.5f);
        EXPECT_EQ(yard.Progress(), std::vector<float>{0.0f});
        module.FinishConstructionImmediately(nullptr);
        yard.TickFrigates(0.5f);
        EXPECT_EQ(yard.Progress(), std::vector<float>{0.5f});

        // The request stands at 0.5, and another half second would complete it. Cancelling has to
        // come before building in the tick, or the lost factory would still deliver its ship.
        module.isDead = true;
        yard.TickFrigates(0.5f);
        EXPECT_TRUE(yard.planet.GetRequests().IsEmpty());
        // The closing 0.5 is the progress at the moment of the loss, passed on with the full
        // price.
        EXPECT_EQ(yard.Payments(0).back(), "refund -1 100 20 0 0.5");
        yard.capture.ExpectNone();
    }

    // Fake requests stand for commands on their way: the interface counts them at once, the
    // simulation only counts what is really queued.
    TEST(ShipBuilder, BuildTimeZeroCompletesAtOnceAndPendingRequestsCountInTheInterfaceOnly)
    {
        Yard yard;
        yard.Module(PlanetModuleRoleType::FRIGATEFACTORY);
        Def(FRIGATE).frigateDefinition.BuildTime = 0.0f;
        ASSERT_TRUE(yard.Builder().RequestFrigate(FRIGATE, 0, 0));
        // The third argument tells a pending order (true) from a pending cancellation (false). One
        // real and two pending orders make 3 for the interface and 1 for the simulation.
        yard.Builder().AddFakeRequest(FRIGATE, 0, true, false);
        yard.Builder().AddFakeRequest(FRIGATE, 0, true, false);
        EXPECT_EQ(yard.Builder().GetNumFrigateRequests(FRIGATE, 0, SIM), 1);
        EXPECT_EQ(yard.Builder().GetNumFrigateRequests(FRIGATE, 0, UI), 3);
        // A pending cancellation counts as minus one: 3 - 1 = 2. Taking that entry back below
        // restores 3.
        yard.Builder().AddFakeRequest(FRIGATE, 0, false, false);
        EXPECT_EQ(yard.Builder().GetNumFrigateRequests(FRIGATE, 0, UI), 2);
        yard.Builder().RemoveFakeRequest(FRIGATE, 0, false, false);
        EXPECT_EQ(yard.Builder().GetNumFrigateRequests(FRIGATE, 0, UI), 3);
        EXPECT_EQ(yard.Builder().GetFrigateRequestProgress(FRIGATE, 0), 0.0f);

        yard.TickFrigates(0.01f);
        EXPECT_TRUE(yard.planet.GetRequests().IsEmpty());
        // Only the real request became a ship, although the interface still had pending ones on
        // its count.
        EXPECT_EQ(yard.planet.shipsCreated.size(), 1u);
        yard.capture.ExpectNone();
    }

    // Calls CreateShip directly with a given factory and checks place, heading, parent and owner
    // of the result.
    TEST(ShipBuilder, CreateShipPlacesAtTheFactoryAlongItsForwardRow)
    {
        Yard yard;
        TestEntity& factory = yard.Module(PlanetModuleRoleType::FRIGATEFACTORY);
        // radius 10 + 2 x the frigate's radius 2.
        factory.radius = 10.0f;
        // The turn of 0.5 about the y axis gives the forward row both an x and a z part, so a ship
        // placed along a fixed axis or along another row would miss the expected point.
        factory.basis.m_Orientation = Matrix33::CreateRotationAxisAngle(Vector3(0.0f, 1.0f, 0.0f), 0.5f);
        factory.basis.m_Position = GalaxyPosition() + Vector3(100.0f, 0.0f, 0.0f);
        Entity* ship = IShipBuilder::CreateShip(FRIGATE, 0, yard.planet, &factory, false);
        ASSERT_NE(ship, nullptr);
        const GalaxyBasis& basis = ship->GetISpatialPtr()->GetBasis();
        const Vector3 offset = GetEntityOffset(*ship, factory);
        const Vector3 forward = factory.basis.m_Orientation.GetForward();
        EXPECT_NEAR(offset.x, forward.x * 14.0f, 1e-3f);
        EXPECT_NEAR(offset.y, forward.y * 14.0f, 1e-3f);
        EXPECT_NEAR(offset.z, forward.z * 14.0f, 1e-3f);
        // The ship also faces the way its factory does, not only stands in front of it.
        EXPECT_NEAR(basis.m_Orientation.GetForward().x, forward.x, 1e-5f);
        // The factory decides where the ship appears, but the planet becomes its parent.
        EXPECT_EQ(ship->GetIChildPtr()->GetParent(), &yard.planet);
        EXPECT_EQ(ship->GetIPlayerOwnedPtr()->GetPlayerIndex(), 0);
        EXPECT_EQ(yard.planet.shipsCreated, std::vector<Entity*>{ship});
        yard.capture.ExpectNone();
    }

    // Foretells the place from a copy of the random stream, then checks both the place and how far
    // the real stream has moved.
    TEST(ShipBuilder, CreateShipWithoutFactoriesDrawsThreeTimesNearTheWell)
    {
        Yard yard;
        yard.planet.orbitBodyDefinition.hyperspaceExitRadius = 400.0f;
        // A copy by value: drawing from it leaves the game's own stream untouched, so CreateShip
        // starts from the same state.
        RandomStream expected = g_Core.GetDeterministicRandomStream();
        // The draws have to come in the same order as in CreateShip: the distance between the
        // planet's radius of 50 and the exit radius of 400 first, the angle second.
        const float distance = expected.RandomFloat(50.0f, 400.0f);
        const float angle = expected.RandomFloat(0.0f, 6.2831855f);
        // The range is empty and the result is always 0, but the draw still moves the stream on.
        // Without it the comparison at the end would be one step off.
        expected.RandomFloat(-0.0f, 0.0f);

        Entity* ship = IShipBuilder::CreateShip(FRIGATE, 0, yard.planet, nullptr, false);
        ASSERT_NE(ship, nullptr);
        const Vector3 offset = GetEntityOffset(*ship, yard.planet);
        EXPECT_NEAR(offset.GetLength(), distance, 1e-2f);
        EXPECT_GE(offset.GetLength(), 50.0f);
        EXPECT_LE(offset.GetLength(), 400.0f);
        // atan2 answers between -pi and pi while the draw runs from 0 to 2 pi, so a negative angle
        // is raised by one full turn. With x as the first argument, the angle counts from the z
        // axis.
        EXPECT_NEAR(std::atan2(offset.x, offset.z) < 0.0f ? std::atan2(offset.x, offset.z) + 6.2831855f
                                                           : std::atan2(offset.x, offset.z),
                    angle, 1e-3f);
        // Exactly three draws were taken.
        EXPECT_EQ(g_Core.GetDeterministicRandomStream().RandomFloat(0.0f, 1.0f), expected.RandomFloat(0.0f, 1.0f));
        yard.capture.ExpectNone();
    }

    // A failed creation must leave no trace: no entity, no entry on the planet, no flag on the
    // player and no random draw.
    TEST(ShipBuilder, CreateShipOfATypeWithoutEntityChangesNothing)
    {
        Yard yard;
        RandomStream before = g_Core.GetDeterministicRandomStream();
        const size_t entities = yard.world.Entities().size();
        EXPECT_EQ(IShipBuilder::CreateShip(EntityDefName(u"Frigate_Missing"), 0, yard.planet, nullptr, false),
                  nullptr);
        EXPECT_EQ(yard.world.Entities().size(), entities);
        EXPECT_TRUE(yard.planet.shipsCreated.empty());
        EXPECT_FALSE(yard.world.Player(0).hasHadCapitalShip);
        // Equal next values mean that nothing was drawn. A draw taken before the failure would
        // shift each later result of the shared stream.
        EXPECT_EQ(g_Core.GetDeterministicRandomStream().RandomFloat(0.0f, 1.0f), before.RandomFloat(0.0f, 1.0f));
        // The unknown name has to be reported. Taking the texts also empties the capture, which is
        // why this test does not end with ExpectNone.
        EXPECT_GE(yard.capture.TakeTexts().size(), 1u);
    }

    // The first ship sets the player's hasHadCapitalShip, and the second finds it set. That is the
    // same flag which ends the free price.
    TEST(ShipBuilder, OnlyTheFirstCapitalShipIsKing)
    {
        Yard yard;
        Entity* first = IShipBuilder::CreateShip(CAPITAL, 0, yard.planet, nullptr, false);
        Entity* second = IShipBuilder::CreateShip(CAPITAL, 0, yard.planet, nullptr, false);
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        EXPECT_TRUE(first->GetICapitalShipPtr()->IsKing());
        EXPECT_FALSE(second->GetICapitalShipPtr()->IsKing());
        EXPECT_TRUE(yard.world.Player(0).hasHadCapitalShip);
        yard.capture.ExpectNone();
    }

    // A new ship speaks only to the local player, and only once the game runs.
    TEST(ShipBuilder, ANewShipOfTheLocalPlayerSpeaksOnceTheGameRuns)
    {
        struct Case
        {
            int localPlayer;
            bool running;
            // The last sound type the ship is expected to hold; -1 means that it has not spoken.
            int soundType;
        };
        const Case cases[] = {
            {0, true, int(UnitSoundType::ONCREATION)},
            {0, false, -1},
            {1, true, -1},
        };
        for (const Case& c : cases)
        {
            Yard yard;
            yard.world.localPlayerIndex = c.localPlayer;
            yard.world.isSimulationRunning = c.running;
            // Gives the new ship its sound while it is being created, since the test frigate has
            // none by default. It must be set before CreateShip, which picks the sound before it
            // returns.
            yard.world.onCreated = [](Entity& entity)
            {
                TestEntity& ship = static_cast<TestEntity&>(entity);
                ship.hasUnitSound = true;
                ship.unitSoundDefinition.GetSounds(UnitSoundType::ONCREATION).Add(SoundID(u"Ready"));
            };
            Entity* ship = IShipBuilder::CreateShip(FRIGATE, 0, yard.planet, nullptr, false);
            ASSERT_NE(ship, nullptr);
            EXPECT_EQ(ship->GetIUnitSoundPtr()->GetLastSoundType(), c.soundType)
                << c.localPlayer << " " << c.running;
            // Without sound data the pick reaches the sound system, which reports the name.
            if (c.soundType != -1)
            {
                // Expected in the speaking case only. In the two silent cases the same report
                // would reach ExpectNone and fail, which shows that no sound was even tried.
                yard.capture.Expect({u"Sound not found: Ready"});
            }
            yard.capture.ExpectNone();
        }
    }

    // Calls SendToRallyPoint with ships of different kinds and compares the result it names. The
    // rally point set midway stays in force for the later cases, so their answers come from the
    // ship and not from a missing target.
    TEST(ShipBuilder, RallyTargetsChooseTheOrders)
    {
        using Result = IShipBuilder::RallyResult;
        Yard yard;
        TestEntity& otherPlanet = yard.world.Create(TestKind::Planet);
        // Hangs under the same star as the yard's planet, but is a well of its own, so reaching it
        // takes a move order.
        otherPlanet.SetParent(&yard.star);
        TestEntity& factory = yard.Module(PlanetModuleRoleType::FRIGATEFACTORY);
        // Makes a new ship on each call, so no case starts with orders left over from the one
        // before. Move and Orders are both needed for a ship to rally.
        auto Ship = [&](unsigned extraKinds) -> TestEntity& {
            TestEntity& ship = yard.world.Create(TestKind::Frigate | TestKind::Orders | TestKind::Move | extraKinds);
            ship.SetPlayerIndex(0, 0);
            ship.SetParent(&yard.planet);
            return ship;
        };

        // No rally point: the ship stays at the well.
        EXPECT_EQ(IShipBuilder::SendToRallyPoint(yard.planet, Ship(0), &factory, false), Result::CachedOrbitBody);
        // A target in another well: a move order, no fleet join.
        yard.Builder().SetRallyTarget(0, &otherPlanet, 0);
        EXPECT_EQ(IShipBuilder::SendToRallyPoint(yard.planet, Ship(0), &factory, false), Result::MovedWithTolerance);
        // The same target with an offset: the ship is now sent to an exact place beside it instead
        // of anywhere near it.
        yard.Builder().SetRallyPoint(0, &otherPlanet, Vector3(5.0f, 0.0f, 0.0f), 0);
        EXPECT_EQ(IShipBuilder::SendToRallyPoint(yard.planet, Ship(0), &factory, false), Result::MovedToOffset);
        // A cargo ship never rallies.
        TestEntity& cargo = Ship(TestKind::CargoShip);
        // Apart from its cargo role this ship could rally like the others, being able to move,
        // owned by player 0 and at the same planet.
        cargo.cargoType = CargoType::TradeCredits;
        EXPECT_EQ(IShipBuilder::SendToRallyPoint(yard.planet, cargo, &factory, false), Result::CachedOrbitBody);
        // Another player's ships do not follow player 0's rally point.
        TestEntity& foreign = Ship(0);
        foreign.SetPlayerIndex(1, 0);
        EXPECT_EQ(IShipBuilder::SendToRallyPoint(yard.planet, foreign, &factory, false), Result::CachedOrbitBody);
        // A ship without movement is left alone.
        TestEntity& still = yard.world.Create(TestKind::Frigate | TestKind::Orders);
        still.SetPlayerIndex(0, 0);
        EXPECT_EQ(IShipBuilder::SendToRallyPoint(yard.planet, still, &factory, false), Result::LeftAlone);

        // A target that leaves the game clears the rally point.
        yard.Builder().ClearRallyPointsTo(otherPlanet);
        EXPECT_EQ(yard.Builder().GetRallyPoint(0)->rallyTarget, nullptr);
        // The offset flag set by SetRallyPoint has to go together with the target, or it would
        // carry over to the next one.
        EXPECT_FALSE(yard.Builder().GetRallyPoint(0)->useRallyOffset);
        yard.capture.ExpectNone();
    }

    // Goes through CreateShip and reads the orders the new ship ends up with, where the test
    // before it looks only at the result code. Three frigates cover no rally point, a plain target
    // and a target with an offset.
    TEST(ShipBuilder, NewShipsFollowTheRallyPointThroughTheirOrders)
    {
        Yard yard;
        TestEntity& otherPlanet = yard.world.Create(TestKind::Planet);
        otherPlanet.SetParent(&yard.star);
        otherPlanet.basis.m_Position = GalaxyPosition() + Vector3(3000.0f, 0.0f, 0.0f);
        // Made frigates move here, so that they can rally.
        yard.world.onCreated = [](Entity& made) { static_cast<TestEntity&>(made).AddKinds(TestKind::Move); };
        // Uses EXPECT instead of ASSERT because a failing ASSERT returns without a value, which a
        // function with a result does not allow.
        const auto Make = [&]() -> TestEntity& {
            Entity* ship = IShipBuilder::CreateShip(FRIGATE, 0, yard.planet, nullptr, false);
            EXPECT_NE(nullptr, ship);
            return static_cast<TestEntity&>(*ship);
        };

        // Without a rally point the ship keeps its well as the place it returns to.
        TestEntity& stays = Make();
        EXPECT_EQ(Order::NONE, stays.GetCurrentOrderType());
        EXPECT_EQ(&yard.planet, stays.GetPreAutoActionTarget());

        yard.Builder().SetRallyTarget(0, &otherPlanet, 0);
        TestEntity& rallied = Make();
        // Having a rally target also changes the place the ship returns to: it is now the target,
        // no longer the planet that built it.
        EXPECT_EQ(Order::MOVETOLERANCE, rallied.GetCurrentOrderType());
        EXPECT_EQ(&otherPlanet, rallied.GetLastOrderTarget());
        EXPECT_EQ(&otherPlanet, rallied.GetPreAutoActionTarget());

        yard.Builder().SetRallyPoint(0, &otherPlanet, Vector3(5.0f, 0.0f, 0.0f), 0);
        TestEntity& placed = Make();
        // The offset turns the order into a move to a given place, while the target itself stays
        // the other planet.
        EXPECT_EQ(Order::MOVEARBITRARY, placed.GetCurrentOrderType());
        EXPECT_EQ(&otherPlanet, placed.GetLastOrderTarget());
        EXPECT_EQ(&otherPlanet, placed.GetPreAutoActionTarget());

        // The tutorial heard of every frigate built.
        int built = 0;
        // Counts only lines that match in full, so other tutorial events do not disturb the
        // result. One match per call of Make gives 3.
        for (const std::string& line : yard.world.tutorialEvents)
        {
            built += line == "12 Frigate_Scout 0" ? 1 : 0;
        }
        EXPECT_EQ(3, built);
        yard.capture.ExpectNone();
    }

    // Player 0 has a request and a rally point at the planet and then loses it. Both have to go,
    // because its factory is no longer within reach.
    TEST(ShipBuilder, RevalidationCancelsRequestsAndTheRallyPointOfAPlayerWithoutFactories)
    {
        Yard yard;
        yard.Module(PlanetModuleRoleType::FRIGATEFACTORY);
        ASSERT_TRUE(yard.Builder().RequestFrigate(FRIGATE, 0, 0));
        yard.Builder().SetRallyTarget(0, &yard.star, 0);
        yard.planet.SetPlayerIndex(1, 0);
        // The change of owner already revalidates, as the next test shows, so this call also has
        // to cope with a queue that was emptied before.
        yard.Builder().RevalidateRequests();
        EXPECT_TRUE(yard.planet.GetRequests().IsEmpty());
        // The factory never ran, so the price comes back with a progress of 0.
        EXPECT_EQ(yard.Payments(0).back(), "refund -1 100 20 0 0");
        EXPECT_EQ(yard.Builder().GetRallyPoint(0)->rallyTarget, nullptr);
        yard.capture.ExpectNone();
    }

    // The planet's owner change alone refunds the requests whose factories
    // went with the old owner.
    TEST(ShipBuilder, AnOwnerChangeOfThePlanetRevalidatesItsRequests)
    {
        Yard yard;
        yard.Module(PlanetModuleRoleType::FRIGATEFACTORY);
        ASSERT_TRUE(yard.Builder().RequestFrigate(FRIGATE, 0, 0));
        ASSERT_EQ(yard.planet.GetRequests().Size(), 1);
        // No tick and no call of RevalidateRequests follows, so the refund below can come only
        // from this change of owner.
        yard.planet.SetPlayerIndex(1, 0);
        EXPECT_TRUE(yard.planet.GetRequests().IsEmpty());
        EXPECT_EQ(yard.Payments(0).back(), "refund -1 100 20 0 0");
        yard.capture.ExpectNone();
    }

    // Fills every part of the builder's saved state, both kinds of request, progress and rally
    // points, and then compares a save with the save of its reloaded copy.
    TEST(ShipBuilder, RequestsAndRallyPointsSaveLoadAndSaveAlike)
    {
        Yard yard;
        yard.Module(PlanetModuleRoleType::FRIGATEFACTORY);
        yard.Module(PlanetModuleRoleType::CAPITALSHIPFACTORY);
        ASSERT_TRUE(yard.Builder().RequestFrigate(FRIGATE, 0, 0));
        ASSERT_TRUE(yard.Builder().RequestCapitalShip(CAPITAL, 0, 0));
        // Moves the frigate to 0.5 and leaves the capital ship at 0, so the archive holds two
        // different progress values.
        yard.TickFrigates(0.5f);
        for (int p = 0; p < 2; ++p)
        {
            // The x part is the player's index, so mixed-up rally points would show. Each player
            // sends its own command, since one sent for another is refused.
            yard.Builder().SetRallyPoint(p, &yard.star, Vector3(float(p), 2.0f, 3.0f), p);
        }
        ExpectSaveLoadSave(yard.world);
        yard.capture.ExpectNone();
    }
}

namespace Kvar::Test
{
    // Reads the sync log as text, because the order of its lines is what is being promised:
    // payment first, then the recount of slots.
    TEST(ShipBuilder, APlacedRequestWritesTheForcedCheckSumAfterPayingAndAfterTheRecount)
    {
        Yard yard;
        yard.Module(PlanetModuleRoleType::FRIGATEFACTORY);
        // Drops what the setup wrote, so that position 0 of the text is the first line of the
        // request itself.
        yard.world.SyncLog().text.clear();
        ASSERT_TRUE(yard.Builder().RequestFrigate(FRIGATE, 0, 0));
        const std::string log = yard.world.SyncLog().text;
        const size_t paid = log.find("After MakePurchase: ");
        const size_t counted = log.find("After UpdateSlotsUsed: ");
        ASSERT_NE(paid, std::string::npos) << log;
        ASSERT_NE(counted, std::string::npos) << log;
        EXPECT_LT(paid, counted);
        // With position 0, rfind tests whether the text starts with the check sum line, so nothing
        // may be written ahead of it.
        EXPECT_EQ(log.rfind("CheckSumCached: ", 0), 0u) << log;
        EXPECT_NE(log.find("(WasForced=1)\n"), std::string::npos);

        // A closed log is left alone.
        yard.world.SyncLog().isOpen = false;
        yard.world.SyncLog().text.clear();
        ASSERT_TRUE(yard.Builder().RequestFrigate(FRIGATE, 0, 0));
        // The request itself still succeeds; only the writing stops while the log is closed.
        EXPECT_EQ(yard.world.SyncLog().text, "");
        yard.capture.ExpectNone();
    }
}
