/*
 * Checks the pending values that let the user interface show what requests will do before the
 * simulation has run them. A request adds an entry when it is sent, and the oldest entry is taken
 * out again once its turn comes. Reading in the UI context lays the pending entries over the
 * committed value, while SIM gives the committed value alone. The tests go from the bare value
 * types through the world's bypass switches and the player's own lists to whole commands sent
 * through a command system.
 */
#include "Game/Player/EconomyTestGame.h"
#include "Support/ReportCapture.h"
#include "Support/TestCommands.h"
#include "Support/TestWorld.h"
#include "Support/UISimulationContexts.h"

#include "Engine/Archive/Archive.h"
#include "Game/Network/Command.h"
#include "Game/Network/CommandID.h"
#include "Game/Network/CommandSystem.h"
#include "Game/Player/UISimulationValue.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace Kvar::Test
{
    namespace
    {
        // A request that spends credits: it sends only what the user
        // interface says can be paid, and pays at its tick what the committed
        // stock still allows, as every spending command does.
        class SpendCommand final : public Command
        {
        public:
            // Takes over an existing command id, whose creator the last test swaps for this class
            // while it runs.
            SpendCommand() : Command(CommandID::TradeResource) {}
            explicit SpendCommand(float amount) : Command(CommandID::TradeResource), amount(amount) {}

            // Has to match Write in the name and type of the value, or the amount is lost on the
            // way.
            void Read(Archive& archive) override { archive.ReadFloat(u"amount", amount); }
            void Write(Archive& archive) override { archive.WriteFloat(u"amount", amount); }

            void PreExecute(Galaxy* galaxy) override
            {
                IPlayer& player = PlayerOf(galaxy);
                // The UI context counts the costs of requests still waiting, so a second request
                // cannot spend the same credits again.
                const bool canPay = player.CanMakePurchase(Price(amount, 0.0f, 0.0f), false, UI);
                // A refused request adds a zero instead of nothing. The undo removes one entry
                // without asking, so without the zero it would take away the entry of another
                // request.
                player.GetPendingResourceChanges(Resource::Credits)->Add(canPay ? -amount : 0.0f);
            }
            void UndoPreExecute(Galaxy* galaxy) override
            {
                // Removing the oldest entry is right only while commands are undone in the order
                // they were sent.
                PlayerOf(galaxy).GetPendingResourceChanges(Resource::Credits)->RemoveOldest();
            }
            void Execute(Galaxy* galaxy) override
            {
                IPlayer& player = PlayerOf(galaxy);
                // Asked again on the committed stock, which may have changed since sending: with
                // 40 left, a cost of 60 is not paid.
                if (player.CanMakePurchase(Price(amount, 0.0f, 0.0f), false, SIM))
                {
                    player.AddResourceAmount(Resource::Credits, -amount, ResourceChangeContext::Invalid);
                }
            }

            float amount = 0.0f;

        private:
            // Needs the sender's index to be set on the command and to name a player of this
            // galaxy.
            IPlayer& PlayerOf(Galaxy* galaxy) const
            {
                return *galaxy->GetPlayer(GetSenderPlayerIndex())->GetIPlayerPtr();
            }
        };

        struct ValueCase
        {
            const char* name;
            // What the step does to the two values, which are carried on from the step before it.
            std::function<void(UISimulationValue<int>&, ReplacingUISimulationValue<int>&)> adds;
            int additive;
            int replacing;
        };
    }

    // Additive values read as the committed value plus every pending delta,
    // replacing values as the newest pending value; the simulation reads
    // the committed value, and each removal takes the oldest entry.
    TEST(UISimulationValue, BothKindsReadAndEmptyInSendingOrder)
    {
        ReportCapture capture;
        TestWorld world;
        UISimulationValue<int> additive;
        ReplacingUISimulationValue<int> replacing;
        const int committed = 10;
        // The steps build on one another, so their order matters. Additive: 10 + 5 - 2 = 13, then
        // 10 - 2 = 8 once the 5 is gone. Replacing: of 2 and 3 the newest, 3, shows, and still
        // does when the 2 is removed. Empty lists give back the committed 10, and removing from
        // them changes nothing.
        const std::vector<ValueCase> steps = {
            {"nothing pending", [](auto&, auto&) {}, 10, 10},
            {"two entries", [](auto& a, auto& r) { a.Add(5); a.Add(-2); r.Add(2); r.Add(3); }, 13, 3},
            {"oldest removed", [](auto& a, auto& r) { a.RemoveOldest(); r.RemoveOldest(); }, 8, 3},
            {"last removed", [](auto& a, auto& r) { a.RemoveOldest(); r.RemoveOldest(); }, 10, 10},
            {"removal from empty", [](auto& a, auto& r) { a.RemoveOldest(); r.RemoveOldest(); }, 10, 10},
        };
        for (const ValueCase& step : steps)
        {
            SCOPED_TRACE(step.name);
            step.adds(additive, replacing);
            EXPECT_EQ(additive.InContext(committed, UI), step.additive);
            EXPECT_EQ(replacing.InContext(committed, UI), step.replacing);
            EXPECT_EQ(additive.InContext(committed, SIM), committed);
            EXPECT_EQ(replacing.InContext(committed, SIM), committed);
        }

        ReplacingUISimulationValue<bool> flag;
        flag.Add(true);
        flag.Add(false);
        // The committed value is true, so false can come only from the newest entry.
        EXPECT_FALSE(flag.InContext(true, UI));
        flag.RemoveOldest();
        EXPECT_FALSE(flag.InContext(true, UI));
        capture.ExpectNone();
    }

    // "Force show simulation values" and a host migration on this machine
    // show the committed values; turning the switch off shows the pending again.
    TEST(UISimulationValue, BypassesShowTheCommittedValue)
    {
        ReportCapture capture;
        // InContext is not handed a world, yet what it gives follows this world's switches.
        TestWorld world;
        UISimulationValue<float> credits;
        ReplacingUISimulationValue<bool> flag;
        credits.Add(-30.0f);
        flag.Add(true);
        struct Bypass
        {
            const char* name;
            bool* state;
        };
        // Each switch is set and cleared on its own, so each has to be enough by itself.
        for (const Bypass& bypass : {Bypass{"force show", &world.forceShowSimulationValues},
                                     Bypass{"committed only", &world.showsSimulationValuesOnly},
                                     Bypass{"host migrated", &world.hasHostMigrated}})
        {
            SCOPED_TRACE(bypass.name);
            *bypass.state = true;
            EXPECT_EQ(credits.InContext(100.0f, UI), 100.0f);
            EXPECT_FALSE(flag.InContext(false, UI));
            *bypass.state = false;
            // The entry was kept while it was hidden: 100 - 30 = 70.
            EXPECT_EQ(credits.InContext(100.0f, UI), 70.0f);
            EXPECT_TRUE(flag.InContext(false, UI));
        }
        capture.ExpectNone();
    }

    // The players' own lists read through the one rule and give up their
    // oldest entry first: stocks, bounties, ship slots.
    TEST(UISimulationValue, PlayerListsEmptyInSendingOrder)
    {
        ReportCapture capture;
        EconomyTestGame game(2);
        IPlayer& player = game.Player(0);
        player.AddResourceAmount(Resource::Credits, 100.0f, ResourceChangeContext::Invalid);
        UISimulationValue<float>& credits = *player.GetPendingResourceChanges(Resource::Credits);
        // The entry for player 1, which GetBountyOnPlayer(1, UI) reads below.
        UISimulationValue<float>& bounty = player.GetBounty().pendingChanges[1];
        PlayerEconomyShipSlots& slots = player.GetShipSlotRecord();
        slots.usedCapitalShipSlots = 1;

        credits.Add(-60.0f);
        credits.Add(-10.0f);
        bounty.Add(20.0f);
        bounty.Add(5.0f);
        slots.pendingUsedCapitalShipSlots.Add(2);
        slots.pendingUsedCapitalShipSlots.Add(1);
        // Committed plus pending: 100 - 60 - 10 = 30 credits, 20 + 5 = 25 bounty with none
        // committed, and 1 + 2 + 1 = 4 slots.
        EXPECT_EQ(player.GetResourceAmountInContext(Resource::Credits, UI), 30.0f);
        EXPECT_EQ(player.GetBountyOnPlayer(1, UI), 25.0f);
        EXPECT_EQ(slots.GetUsedCapitalShipSlots(UI), 4u);

        credits.RemoveOldest();
        bounty.RemoveOldest();
        slots.pendingUsedCapitalShipSlots.RemoveOldest();
        // The first entry of each list is gone: 100 - 10 = 90, 5, and 1 + 1 = 2. The committed
        // slot count stays 1 throughout.
        EXPECT_EQ(player.GetResourceAmountInContext(Resource::Credits, UI), 90.0f);
        EXPECT_EQ(player.GetBountyOnPlayer(1, UI), 5.0f);
        EXPECT_EQ(slots.GetUsedCapitalShipSlots(UI), 2u);
        EXPECT_EQ(slots.GetUsedCapitalShipSlots(SIM), 1u);
        capture.ExpectNone();
    }

    // Two requests sent before either runs: the second one's check sees the
    // first one's pending cost, and each undo takes its own entry back.
    TEST(UISimulationValue, QuickRequestsBuildOnOneAnother)
    {
        ReportCapture capture;
        ScopedTestCommands commands;
        // The creators outlive this test, so the earlier one is kept and put back at the end.
        const CommandID::Creator previous = CommandID::SetCreator(CommandID::TradeResource, &CreateCommandOf<SpendCommand>);
        {
            // The inner block ends the command system and the game before the creator is put back.
            EconomyTestGame game(1);
            TestWorld& world = *game.world;
            world.localPlayerIndex = 0;
            IPlayer& player = game.Player(0);
            player.AddResourceAmount(Resource::Credits, 100.0f, ResourceChangeContext::Invalid);
            UISimulationValue<float>& pending = *player.GetPendingResourceChanges(Resource::Credits);

            CommandSystem system;
            system.SetGalaxy(&world);
            SpendCommand first(60.0f);
            SpendCommand second(60.0f);
            system.SendCommand(first);
            system.SendCommand(second);
            ASSERT_EQ(pending.Size(), 2);
            EXPECT_EQ(pending[0], -60.0f);
            // After the first request 40 credits show, too few for another 60, so the second
            // leaves only its zero entry.
            EXPECT_EQ(pending[1], 0.0f);
            EXPECT_EQ(player.GetResourceAmountInContext(Resource::Credits, UI), 40.0f);

            // The sent commands have to be scheduled and the game time moved on before the execute
            // call, which then runs both.
            system.SchedulePendingCommands();
            SetGameTimeQuietly(1, 0.01);
            system.ExecuteSimulationCommands();
            EXPECT_TRUE(pending.IsEmpty());
            // Only the first command paid: 100 - 60 = 40. The second met 40 in the committed stock
            // and took nothing.
            EXPECT_EQ(player.GetResourceAmount(Resource::Credits), 40.0f);
            EXPECT_EQ(player.GetResourceAmountInContext(Resource::Credits, UI), 40.0f);
            system.Reset();
        }
        CommandID::SetCreator(CommandID::TradeResource, previous);
        capture.ExpectNone();
    }
}
