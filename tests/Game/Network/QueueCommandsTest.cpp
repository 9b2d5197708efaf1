// The ship, squad and research queue commands: their wire form, the
// provisional effect on the sending machine (fake queue entries and pending
// resources, supply and slots), and that every pending entry is gone once
// every command executed.

#include "Support/CommandRoundTrip.h"
#include "Support/ReportCapture.h"
#include "Support/TestCommands.h"
#include "Support/TestDefinitions.h"
#include "Support/TestWorld.h"
#include "Support/UISimulationContexts.h"

#include "Game/Entity/Interfaces/IShipBuilder.h"
#include "Game/Entity/Support/CanRequestShipStatus.h"
#include "Game/Network/AddCapitalShipRequestCommand.h"
#include "Game/Network/AddFrigateRequestCommand.h"
#include "Game/Network/AddResearchUpgradeCommand.h"
#include "Game/Network/ChangeSquadRequestCommand.h"
#include "Game/Network/OrderCommands.h"
#include "Game/Network/RemoveCapitalShipRequestCommand.h"
#include "Game/Network/RemoveFrigateRequestCommand.h"
#include "Game/Network/RemoveResearchUpgradeCommand.h"

#include <gtest/gtest.h>

#include <functional>

namespace Kvar::Test
{
    namespace
    {
        // One filler serves the four ship request commands because they share these three C++
        // field names. Their wire keys differ in the third field, which is why the rows below
        // carry two key lists.
        template <class C>
        std::function<void(Command&)> ShipRequest()
        {
            return FillAs<C>([](C& c) {
                // 3 and 1 differ from each other, so the two IDs cannot change places on the wire
                // without the values showing it.
                c.shipBuilderID = 3;
                c.requestingPlayerIndex = 1;
                // The length of this name is built into SHIP_REQUEST_BITS as 7 * 32, so a name
                // with another number of letters needs a new constant.
                c.shipType = EntityDefName(u"Cruiser");
            });
        }

        template <class C>
        std::function<void(Command&)> Research()
        {
            // Adding and removing research send the same two fields, so both rows use this filler
            // with the same keys and the same bit count.
            return FillAs<C>([](C& c) {
                c.playerIndex = 2;
                c.researchSubjectType = EntityDefName(u"Armor");
            });
        }

        // Two IDs, then "Cruiser" (8 bits of length, 32 per unit), "Armor".
        constexpr int SHIP_REQUEST_BITS = 2 * 32 + 8 + 7 * 32;
        // One player index and a five-letter name: 32 + 8 + 160 = 200 bits. A ship request, by the
        // same rule, is 64 + 8 + 224 = 296.
        constexpr int RESEARCH_BITS = 32 + 8 + 5 * 32;
    }

    TEST(QueueCommandWire, EachClassKeepsItsKeysBitsAndRoundTrips)
    {
        ReportCapture capture;
        InstallOrderCommands();
        // These are wire spellings, not the C++ names: the single field shipType is expected as
        // capitalShipType in one pair of commands and as frigateType in the other.
        const std::vector<std::u16string> capitalKeys = {u"shipBuilderID", u"requestingPlayerIndex", u"capitalShipType"};
        const std::vector<std::u16string> frigateKeys = {u"shipBuilderID", u"requestingPlayerIndex", u"frigateType"};
        const std::vector<std::u16string> researchKeys = {u"PlayerIndex", u"ResearchSubjectType"};
        const std::vector<CommandWireRow> rows = {
            {CommandID::AddCapitalShipRequest, ShipRequest<AddCapitalShipRequestCommand>(), capitalKeys, SHIP_REQUEST_BITS},
            {CommandID::RemoveCapitalShipRequest, ShipRequest<RemoveCapitalShipRequestCommand>(), capitalKeys, SHIP_REQUEST_BITS},
            {CommandID::AddFrigateRequest, ShipRequest<AddFrigateRequestCommand>(), frigateKeys, SHIP_REQUEST_BITS},
            {CommandID::RemoveFrigateRequest, ShipRequest<RemoveFrigateRequestCommand>(), frigateKeys, SHIP_REQUEST_BITS},
            {CommandID::AddResearchUpgrade, Research<AddResearchUpgradeCommand>(), researchKeys, RESEARCH_BITS},
            {CommandID::RemoveResearchUpgrade, Research<RemoveResearchUpgradeCommand>(), researchKeys, RESEARCH_BITS},
            {CommandID::ChangeSquadRequest,
             FillAs<ChangeSquadRequestCommand>([](ChangeSquadRequestCommand& c) {
                 // Two owners make the squadOwnerID key appear twice after its count. The row then
                 // adds up to 32 + 64 + 32 + 32 = 160 bits.
                 c.squadOwnerIDs.Add(4);
                 c.squadOwnerIDs.Add(6);
                 c.squadTypeIndex = 1;
                 // A negative delta takes the same 32 bits as a positive one, so this row also
                 // covers the sign on the round trip.
                 c.delta = -1;
             }),
             {u"squadOwnerIDCount", u"squadOwnerID", u"squadOwnerID", u"squadTypeIndex", u"delta"},
             32 + 2 * 32 + 32 + 32},
        };
        for (const CommandWireRow& row : rows)
        {
            ExpectCommandWire(row);
        }
        capture.ExpectNone();
    }

    namespace
    {
        // These names must match the ones given to definitions.Add in the fixture, because Def()
        // and the requests look the ships up by them.
        const EntityDefName CAPITAL(u"CapitalShip_Cruiser");
        const EntityDefName FRIGATE(u"Frigate_Scout");

        // Call this after definitions.Load(), and with a name whose entity type was passed to
        // UseTestEntity: the pointer from GetDef is dereferenced at once and the downcast is
        // unchecked.
        TestEntityDef& Def(const EntityDefName& name)
        {
            return static_cast<TestEntityDef&>(*g_EntitySystem->GetDef(name));
        }

        // Player 0 owns a planet with a capital ship and a frigate factory.
        class QueueCommands : public ::testing::Test
        {
        protected:
            // The members declared at the end of the class are constructed before this body runs,
            // so star and planet already exist when the definitions are loaded.
            QueueCommands()
            {
                definitions.UseTestEntity(EntityType::CapitalShip);
                definitions.UseTestEntity(EntityType::Frigate);
                definitions.Add("CapitalShip_Cruiser", "entityType \"CapitalShip\"\r\nmass 1\r\nradius 3\r\n");
                definitions.Add("Frigate_Scout", "entityType \"Frigate\"\r\nmass 1\r\nradius 2\r\n");
                definitions.Load();
                InstallOrderCommands();
                // The definition text above holds just type, mass and radius. Prices and slots are
                // written into the loaded definition, so this has to come after Load(). The tests
                // count on these figures: two capital ships take 2 * 4 = 8 supply.
                Def(CAPITAL).capitalShipDefinition.basePrice = Price(500.0f, 100.0f, 50.0f);
                Def(CAPITAL).capitalShipDefinition.BuildTime = 10.0f;
                Def(CAPITAL).capitalShipDefinition.slotCount = 4.0f;
                Def(FRIGATE).frigateDefinition.basePrice = Price(100.0f, 20.0f, 0.0f);
                Def(FRIGATE).frigateDefinition.BuildTime = 1.0f;
                Def(FRIGATE).frigateDefinition.slotCount = 1.0f;
                planet.SetParent(&star);
                planet.SetPlayerIndex(0, 0);
                planet.radius = 50.0f;
                // A module is linked from both sides: its parent is the planet, and the planet's
                // own list holds it. Leaving out either link would make the factory half known.
                for (PlanetModuleRoleType::Enum role :
                     {PlanetModuleRoleType::CAPITALSHIPFACTORY, PlanetModuleRoleType::FRIGATEFACTORY})
                {
                    TestEntity& module = world.Create(TestKind::PlanetModule);
                    module.planetModuleDefinition.planetModuleRoleType = role;
                    module.SetPlayerIndex(0, 0);
                    module.SetParent(&planet);
                    planet.planetModules.PushBack(&module);
                }
                // Far above the prices set here, so a test that leaves the stocks alone is not
                // refused for lack of resources.
                world.Player(0).stocks = {10000.0f, 10000.0f, 10000.0f};
            }

            // Sender and requesting player are separate arguments so that a test can make them
            // disagree, as a forged request would. By default both are player 0, the planet's
            // owner.
            template <class C>
            C Request(const EntityDefName& type, int sender = 0, int requesting = 0)
            {
                C command;
                command.SetSenderPlayerIndex(sender);
                command.shipBuilderID = planet.GetEntityID();
                command.requestingPlayerIndex = requesting;
                command.shipType = type;
                return command;
            }

            // The sum is signed: a purchase waiting for its tick counts below zero and a refund
            // above it. It covers player 0 alone.
            float Pending(Resource::Enum resource) { return world.Player(0).GetPendingResourceChanges(resource)->GetSum(); }
            PlayerEconomyShipSlots& Slots() { return world.Player(0).GetShipSlotRecord(); }

            // Every provisional entry of the player and the builder is gone.
            void ExpectNothingPending()
            {
                // The number of entries is checked, not their sum: a forgotten -500 and a
                // forgotten +500 would add up to 0 and hide each other.
                for (Resource::Enum resource : {Resource::Credits, Resource::Metal, Resource::Crystal})
                {
                    EXPECT_EQ(0, world.Player(0).GetPendingResourceChanges(resource)->Size()) << int(resource);
                }
                EXPECT_EQ(0, Slots().pendingSupplySlotsUsedByCapitalShips.Size());
                EXPECT_EQ(0, Slots().pendingSupplySlotsUsedByFrigates.Size());
                EXPECT_EQ(0, Slots().pendingUsedCapitalShipSlots.Size());
                // The interface's count includes fake requests and the simulation's does not, so
                // equal counts mean that no fake request is left, whatever number is really
                // queued.
                EXPECT_EQ(planet.GetNumCapitalShipRequests(CAPITAL, 0, UI), planet.GetNumCapitalShipRequests(CAPITAL, 0, SIM));
                EXPECT_EQ(planet.GetNumFrigateRequests(FRIGATE, 0, UI), planet.GetNumFrigateRequests(FRIGATE, 0, SIM));
            }

            ReportCapture capture;
            TestDefinitions definitions;
            // Has to stay above star and planet, whose initialisers call Create on it; C++
            // initialises members in the order of their declaration.
            TestWorld world{2};
            TestEntity& star = world.Create(TestKind::Star);
            TestEntity& planet = world.Create(TestKind::Planet);
        };
    }

    // Follows two purchases and their two cancellations through both stages: PreExecute changes
    // what the interface shows, and the run at the tick turns that into committed state.
    TEST_F(QueueCommands, TwoQuickCapitalShipRequestsShowTheFreeFirstAndThePricedSecond)
    {
        auto first = Request<AddCapitalShipRequestCommand>(CAPITAL);
        auto second = Request<AddCapitalShipRequestCommand>(CAPITAL);
        first.PreExecute(&world);
        EXPECT_EQ(0.0f, Pending(Resource::Credits)) << "the first capital ship is free";
        // The fake request counts for the interface at once, although nothing was charged. This
        // count is what makes the next request a priced one.
        EXPECT_EQ(1, planet.GetNumCapitalShipRequests(CAPITAL, 0, UI));
        // The second sees the first's fake request, so it is not the free one.
        second.PreExecute(&world);
        // One price, not two: 0 for the free ship plus 500 for the second.
        EXPECT_EQ(-500.0f, Pending(Resource::Credits));
        EXPECT_EQ(-100.0f, Pending(Resource::Metal));
        EXPECT_EQ(-50.0f, Pending(Resource::Crystal));
        // Supply is reserved for the free ship as well: 4 + 4 = 8, and one capital ship slot for
        // each of the two.
        EXPECT_EQ(8.0f, Slots().pendingSupplySlotsUsedByCapitalShips.GetSum());
        EXPECT_EQ(2, Slots().pendingUsedCapitalShipSlots.GetSum());
        EXPECT_EQ(2, planet.GetNumCapitalShipRequests(CAPITAL, 0, UI));
        // PreExecute must leave the simulation's queue alone, since it runs on the sending machine
        // before the command's tick.
        EXPECT_EQ(0, planet.GetNumCapitalShipRequests(CAPITAL, 0, SIM));

        RunAsSentAtItsTick(first, world);
        RunAsSentAtItsTick(second, world);
        EXPECT_EQ(2, planet.GetNumCapitalShipRequests(CAPITAL, 0, SIM));
        // 10000 - 0 - 500: the ship shown as free was also free when its command ran.
        EXPECT_EQ(9500.0f, world.Player(0).GetResourceAmount(Resource::Credits));
        ExpectNothingPending();

        // Cancelling the last one refunds it; the free first one refunds nothing
        // but still gives back its supply and its slot.
        auto cancelSecond = Request<RemoveCapitalShipRequestCommand>(CAPITAL);
        // Both requests are really queued by now, so this cancellation acts on the last one, the
        // one that cost 500, and shows its price as a positive pending change.
        cancelSecond.PreExecute(&world);
        EXPECT_EQ(500.0f, Pending(Resource::Credits));
        RunAsSentAtItsTick(cancelSecond, world);
        auto cancelFirst = Request<RemoveCapitalShipRequestCommand>(CAPITAL);
        // The cancellation before this one has run and taken its entries back, so the sums below
        // come from this command alone: 0 credits, -4 supply and -1 slot.
        cancelFirst.PreExecute(&world);
        EXPECT_EQ(0.0f, Pending(Resource::Credits));
        EXPECT_EQ(-4.0f, Slots().pendingSupplySlotsUsedByCapitalShips.GetSum());
        EXPECT_EQ(-1, Slots().pendingUsedCapitalShipSlots.GetSum());
        // One request is still queued in the simulation here; the interface already shows 1 - 1 =
        // 0.
        EXPECT_EQ(0, planet.GetNumCapitalShipRequests(CAPITAL, 0, UI));
        RunAsSentAtItsTick(cancelFirst, world);
        EXPECT_EQ(0, planet.GetNumCapitalShipRequests(CAPITAL, 0, SIM));
        const std::vector<std::string>& economy = world.Player(0).economy;
        // The last two log entries are compared, so whatever the purchases logged earlier does not
        // matter. The order is that of the ticks: the priced ship first, then the free one with
        // zero amounts.
        EXPECT_EQ(std::vector<std::string>(economy.end() - 2, economy.end()),
                  (std::vector<std::string>{"refund -1 500 100 50 0", "refund -1 0 0 0 0"}));
        ExpectNothingPending();
        capture.ExpectNone();
    }

    // The interface shows a request it cannot pay for, yet it must not show a charge or used
    // supply for it; the decision falls at the tick.
    TEST_F(QueueCommands, AnUnaffordableFrigateShowsOnlyItsFakeRequestUntilItsTick)
    {
        // 50 credits against a price of 100, with plenty of metal, so credits are the one thing
        // that is short.
        world.Player(0).stocks = {50.0f, 10000.0f, 10000.0f};
        auto request = Request<AddFrigateRequestCommand>(FRIGATE);
        request.PreExecute(&world);
        EXPECT_EQ(1, planet.GetNumFrigateRequests(FRIGATE, 0, UI));
        EXPECT_EQ(0.0f, Pending(Resource::Credits));
        EXPECT_EQ(0.0f, Slots().pendingSupplySlotsUsedByFrigates.GetSum());
        RunAsSentAtItsTick(request, world);
        EXPECT_EQ(0, planet.GetNumFrigateRequests(FRIGATE, 0, SIM));
        // The simulation refused the request, so its count is 0; the interface must be back at 0
        // too, which shows the fake entry went away without a purchase.
        ExpectNothingPending();

        // Affordable: priced and queued; its removal refunds it.
        world.Player(0).stocks = {10000.0f, 10000.0f, 10000.0f};
        auto affordable = Request<AddFrigateRequestCommand>(FRIGATE);
        affordable.PreExecute(&world);
        // Exactly one price, so the refused request before it has left no trace in the pending
        // sums.
        EXPECT_EQ(-100.0f, Pending(Resource::Credits));
        EXPECT_EQ(1.0f, Slots().pendingSupplySlotsUsedByFrigates.GetSum());
        RunAsSentAtItsTick(affordable, world);
        EXPECT_EQ(1, planet.GetNumFrigateRequests(FRIGATE, 0, SIM));
        auto removal = Request<RemoveFrigateRequestCommand>(FRIGATE);
        removal.PreExecute(&world);
        // The removal mirrors the purchase: +100 credits and -1 supply are pending until its tick.
        EXPECT_EQ(100.0f, Pending(Resource::Credits));
        EXPECT_EQ(-1.0f, Slots().pendingSupplySlotsUsedByFrigates.GetSum());
        RunAsSentAtItsTick(removal, world);
        EXPECT_EQ(0, planet.GetNumFrigateRequests(FRIGATE, 0, SIM));
        ExpectNothingPending();
        capture.ExpectNone();
    }

    TEST_F(QueueCommands, ARequestForAnotherPlayerOrFromTheSystemQueuesNothing)
    {
        // Player 1 is given ample stocks, so a refusal below cannot be put down to missing
        // resources. It has to happen before the checksum is taken.
        world.Player(1).stocks = {10000.0f, 10000.0f, 10000.0f};
        const uint32_t before = world.GetCheckSum();
        // Player 1 asks in player 0's name, player 0 in player 1's, the system in player 0's.
        auto forOther = Request<AddFrigateRequestCommand>(FRIGATE, 1, 0);
        auto asOther = Request<AddCapitalShipRequestCommand>(CAPITAL, 0, 1);
        auto system = Request<AddFrigateRequestCommand>(FRIGATE, -1, 0);
        // The list type is spelled out because the pointers are of different command classes, from
        // which the compiler could not deduce one element type. Execute is called without
        // PreExecute, as on a machine that did not send them.
        for (Command* command : std::initializer_list<Command*>{&forOther, &asOther, &system})
        {
            command->Execute(&world);
        }
        EXPECT_EQ(0, planet.GetNumFrigateRequests(FRIGATE, 0, SIM));
        // Counted for player 1, in whose name asOther asked; a count for player 0 would be 0 even
        // if the request had been queued.
        EXPECT_EQ(0, planet.GetNumCapitalShipRequests(CAPITAL, 1, SIM));
        EXPECT_EQ(before, world.GetCheckSum());
        capture.ExpectNone();
    }
}

namespace Kvar::Test
{
    namespace
    {
        // The kinds are bit flags joined into one value, so a single test entity answers for
        // several interfaces at once.
        constexpr unsigned CARRIER = TestKind::CapitalShip | TestKind::Damage | TestKind::AntiMatter | TestKind::Mesh;

        // Three carriers of player 0, one squad type each; the first has
        // room for one squad and already requested it.
        class SquadRequests : public ::testing::Test
        {
        protected:
            SquadRequests()
            {
                definitions.UseTestEntity(EntityType::Squad);
                definitions.Add("Squad_Strike", "entityType \"Squad\"\r\nmass 1\r\nradius 1\r\n");
                definitions.Load();
                InstallOrderCommands();
                for (TestEntity* carrier : carriers)
                {
                    carrier->isSquadOwner = true;
                    carrier->maxNumSquads = 2;
                    carrier->SetPlayerIndex(0, 0);
                    carrier->SetParent(&star);
                    carrier->squadOwnerDefinition.squadTypes[0].squadTypeEntityDef = u"Squad_Strike";
                }
                // Comes after the loop, which gives each carrier room for two. With the limit at
                // 1, the request on the next line fills this carrier.
                carriers[0]->maxNumSquads = 1;
                // EXPECT rather than ASSERT, since ASSERT returns from the function and cannot be
                // used in a constructor.
                EXPECT_TRUE(carriers[0]->AddSquadRequest(0, 0));
            }

            // The order of owners matters: the command walks them as listed and stops at the first
            // one that can take the change. The squad type index keeps its default here.
            ChangeSquadRequestCommand Change(std::initializer_list<TestEntity*> owners, int delta, int sender = 0)
            {
                ChangeSquadRequestCommand command;
                command.SetSenderPlayerIndex(sender);
                for (TestEntity* owner : owners)
                {
                    command.squadOwnerIDs.Add(owner->GetEntityID());
                }
                command.delta = delta;
                return command;
            }

            // Size() tells how many commands left an entry on this carrier and GetSum() their net
            // effect. The tests need both, because a visited carrier that takes nothing holds an
            // entry of 0.
            const UISimulationValue<int>& PendingOf(TestEntity& carrier)
            {
                return carrier.GetSquadTypeInfo(0)->m_pendingRequestChanges;
            }

            ReportCapture capture;
            TestDefinitions definitions;
            TestWorld world{2};
            TestEntity& star = world.Create(TestKind::Star);
            TestEntity* carriers[3] = {&world.Create(CARRIER), &world.Create(CARRIER), &world.Create(CARRIER)};
        };
    }

    TEST_F(SquadRequests, AnAdditionPassesOverAFullCarrierAndTheUndoSparesOtherCommandsEntries)
    {
        TestEntity& full = *carriers[0];
        TestEntity& second = *carriers[1];
        TestEntity& third = *carriers[2];
        ChangeSquadRequestCommand overAll = Change({&full, &second, &third}, +1);
        ChangeSquadRequestCommand onThird = Change({&third}, +1);
        // The walk goes full, second, third. The full carrier gets an entry of 0, the second takes
        // the +1, and the third is not reached.
        overAll.PreExecute(&world);
        EXPECT_EQ(1, PendingOf(full).Size()) << "the full carrier is visited";
        EXPECT_EQ(0, PendingOf(full).GetSum());
        EXPECT_EQ(1, PendingOf(second).GetSum());
        EXPECT_EQ(0, PendingOf(third).Size()) << "the walk stopped at the second";
        onThird.PreExecute(&world);
        EXPECT_EQ(1, PendingOf(third).Size());

        // overAll names the third carrier but left no entry there. An undo that removed one entry
        // from each named owner would take away the entry of onThird.
        overAll.UndoPreExecute(&world);
        overAll.Execute(&world);
        EXPECT_EQ(1u, second.GetNumRequested(0));
        EXPECT_EQ(0u, third.GetNumRequested(0));
        EXPECT_EQ(1, PendingOf(third).Size()) << "the other command's entry stays until its own tick";
        onThird.UndoPreExecute(&world);
        onThird.Execute(&world);
        EXPECT_EQ(1u, third.GetNumRequested(0));
        for (TestEntity* carrier : carriers)
        {
            EXPECT_EQ(0, PendingOf(*carrier).Size());
        }

        // A removal takes the request of the first owner that has one; a made-up
        // delta, squad type or another player's carrier does nothing.
        ChangeSquadRequestCommand removal = Change({&third, &second}, -1);
        // Third and second hold one request each at this point. The third is listed first, so it
        // loses its request and the second keeps its own.
        removal.Execute(&world);
        EXPECT_EQ(0u, third.GetNumRequested(0));
        EXPECT_EQ(1u, second.GetNumRequested(0));
        ChangeSquadRequestCommand twice = Change({&second}, 2);
        ChangeSquadRequestCommand badType = Change({&second}, -1);
        badType.squadTypeIndex = 12;
        ChangeSquadRequestCommand notTheirs = Change({&second}, -1, 1);
        for (ChangeSquadRequestCommand* command : {&twice, &badType, &notTheirs})
        {
            // The full sequence is run for each bad command, so the undo also has to cope with a
            // PreExecute that did nothing.
            command->PreExecute(&world);
            command->UndoPreExecute(&world);
            command->Execute(&world);
        }
        // The second carrier still holds one request, so a removal accepted by mistake would show
        // as 0 here.
        EXPECT_EQ(1u, second.GetNumRequested(0));
        EXPECT_EQ(0, PendingOf(second).Size());
        capture.ExpectNone();
    }
}
