// The construction, economy and diplomacy commands on the real players and
// units: what each shows at once on the sending machine (its pending entries,
// which are gone once every command executed), what it changes at its tick,
// what only the machines concerned show, and that a command naming what its
// sender does not own or could not have written changes nothing anywhere.
#include "Game/AI/PlayerDiplomacyAI.h"
#include "Game/Core/GameEvent.h"
#include "Game/Entity/Interfaces/ICapitalShip.h"
#include "Game/Entity/Interfaces/IPing.h"
#include "Game/Galaxy/Market.h"
#include "Game/Entity/Interfaces/IAbility.h"
#include "Game/Entity/Interfaces/IStarBaseUpgrade.h"
#include "Game/Entity/Types/Ability.h"
#include "Game/Entity/Types/AbilityDef.h"
#include "Game/Entity/Types/CapitalShip.h"
#include "Game/Entity/Types/CapitalShipDef.h"
#include "Game/Entity/Types/StarBaseUpgradeDef.h"
#include "Game/Network/ConstructionCommands.h"
#include "Game/Network/DiplomacyCommands.h"
#include "Game/Network/EconomyCommands.h"
#include "Game/Player/IPlayer.h"
#include "Support/FakeClock.h"
#include "Support/MissionGame.h"
#include "Support/BoostCapitalShip.h"
#include "Support/ReportCapture.h"
#include "Support/TestBuffFile.h"
#include "Support/TestDefinitions.h"
#include "Support/TestMarketDef.h"
#include "Support/TestPlayerGame.h"
#include "Support/TestStringTable.h"
#include "Support/TestWorld.h"
#include "Support/UISimulationContexts.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace Kvar::Test
{
    namespace
    {
        // The sending machine's path of one command: its provisional effect
        // when sent, taken back just before it executes.
        void Send(Command& command, Galaxy& galaxy, int sender)
        {
            // The sender goes in before PreExecute, so the provisional effect is already worked
            // out for the right player. RunAtTick does not set it again and relies on this call
            // having come first.
            command.SetSenderPlayerIndex(sender);
            command.PreExecute(&galaxy);
        }

        void RunAtTick(Command& command, Galaxy& galaxy)
        {
            // The provisional entry is taken back before the committed value changes. In the other
            // order the UI value would for a moment count the same change twice, once as an entry
            // and once in the simulation value.
            command.UndoPreExecute(&galaxy);
            command.Execute(&galaxy);
        }

        // Another machine's path: no provisional effect.
        void ExecuteFrom(Command& command, Galaxy& galaxy, int sender)
        {
            // Setting the sender here also overwrites the one a copied command brings along, so a
            // test can copy a command already sent by player 0 and run the copy as player 1.
            command.SetSenderPlayerIndex(sender);
            command.Execute(&galaxy);
        }

        std::vector<float> Entries(const UISimulationValue<float>& value)
        {
            // The entries are copied out one by one in list order, so a test can check what each
            // command added and not just the sum the UI would show.
            return std::vector<float>(value.begin(), value.end());
        }

        // Levels need 100, 200, ... experience and cost 1000, 2000, ...
        struct CapitalShipFleet
        {
            CapitalShipFleet()
            {
                // The index is the level the ship leaves: entry 0 asks 100 experience and 1000
                // credits, entry 1 asks 200 and 2000, and entry 9 asks 1000 and 10000.
                for (int level = 0; level < 10; ++level)
                {
                    world.constants.capitalShipLevels[size_t(level)].experienceNeededForNextLevel =
                        100.0f * float(level + 1);
                    world.constants.capitalShipLevels[size_t(level)].upgradePriceForNextLevel =
                        1000.0f * float(level + 1);
                }
                world.constants.purchaseNextLevelTime = 10.0f;
                // The ship's owner and the local player are both player 0, so Send from player 0
                // stands for the sending machine. The 10000 credits cover the first two levels,
                // 1000 and 2000, with 7000 left over.
                world.localPlayerIndex = 0;
                ship.SetPlayerIndex(0, 0);
                world.Player(0).stocks = {10000.0f, 0.0f, 0.0f};
                world.Player(0).research[ResearchFloatModifierType::CapitalShipMaxTrainableLevel] = 9.0f;
            }

            ChangeCapitalShipQueuedPurchasedLevelCommand Purchase(bool increase)
            {
                // Only the ship and the direction are written here. The player who asks comes from
                // the sender index, which Send or ExecuteFrom adds later.
                ChangeCapitalShipQueuedPurchasedLevelCommand command;
                command.capitalShipID = ship.GetEntityID();
                command.doIncrease = increase;
                return command;
            }

            UISimulationValue<float>& PendingCredits()
            {
                // This is player 0's own list and not a copy, so a test can also add an entry of
                // its own to it and see whether the commands leave that entry alone.
                return *world.Player(0).GetPendingResourceChanges(Resource::Credits);
            }

            // Members are built in this order: the world has to exist before the ship is created
            // in it, and the capture is there before both and goes after both. The constructor
            // body above runs once all three are ready.
            ReportCapture capture;
            TestWorld world{3};
            TestEntity& ship = world.Create(TestKind::CapitalShip);
        };
    }

    // The second purchase sent before the first executes is priced after the
    // first; a cancel shows the last queued level's refund; every entry is
    // gone once the commands executed.
    TEST(ConstructionCommands, QuickLevelPurchasesPriceInTurnAndLeaveNoPendingEntry)
    {
        CapitalShipFleet fleet;
        ICapitalShip& ship = fleet.ship;
        auto first = fleet.Purchase(true);
        auto second = fleet.Purchase(true);
        Send(first, fleet.world, 0);
        Send(second, fleet.world, 0);
        // Nothing is committed yet, but the second request already counts the first one's pending
        // level: level 0 costs 1000 and level 1 costs 2000. Pricing by the simulation value alone
        // would give -1000 twice.
        EXPECT_EQ(Entries(fleet.PendingCredits()), (std::vector<float>{-1000.0f, -2000.0f}));
        EXPECT_EQ(ship.GetQueuedPurchasedLevels(UI), 2);
        EXPECT_EQ(ship.GetQueuedPurchasedLevels(SIM), 0);

        // The commands execute in the order they were sent, as on a real tick. Each removes its
        // own entry and commits one level, so the UI count stays at 2 while the simulation count
        // rises from 0 to 2, and the stock falls from 10000 to 7000.
        RunAtTick(first, fleet.world);
        RunAtTick(second, fleet.world);
        EXPECT_EQ(ship.GetQueuedPurchasedLevels(SIM), 2);
        EXPECT_TRUE(fleet.PendingCredits().IsEmpty());
        EXPECT_EQ(ship.GetQueuedPurchasedLevels(UI), 2);
        EXPECT_FLOAT_EQ(fleet.world.Player(0).stocks[0], 7000.0f);

        // A cancel is a positive entry, since the credits come back. The level queued last was
        // priced at 2000, so that is the refund shown, and the UI count drops to 1 before the
        // simulation follows.
        auto cancel = fleet.Purchase(false);
        Send(cancel, fleet.world, 0);
        EXPECT_EQ(Entries(fleet.PendingCredits()), (std::vector<float>{2000.0f}));
        EXPECT_EQ(ship.GetQueuedPurchasedLevels(UI), 1);
        RunAtTick(cancel, fleet.world);
        EXPECT_EQ(ship.GetQueuedPurchasedLevels(SIM), 1);
        EXPECT_TRUE(fleet.PendingCredits().IsEmpty());
        fleet.capture.TakeAll();
    }

    // A request the ship cannot take shows 0 and still balances its undo; a
    // ship that does not resolve adds nothing and takes nothing back.
    TEST(ConstructionCommands, RefusedAndUnresolvedLevelRequestsKeepTheListsBalanced)
    {
        CapitalShipFleet fleet;
        // Without credits the first level's 1000 cannot be paid, and with nothing queued there is
        // nothing to cancel, so the ship takes neither of the two requests below.
        fleet.world.Player(0).stocks = {0.0f, 0.0f, 0.0f};
        auto unaffordable = fleet.Purchase(true);
        auto cancelNothing = fleet.Purchase(false);
        Send(unaffordable, fleet.world, 0);
        Send(cancelNothing, fleet.world, 0);
        EXPECT_EQ(Entries(fleet.PendingCredits()), (std::vector<float>{0.0f, 0.0f}));
        EXPECT_EQ(fleet.ship.GetQueuedPurchasedLevels(UI), 0);

        // An entry that belongs to neither request is put behind their two zeros. The list is now
        // 0, 0, -5, and an undo that removes one entry too many would take the -5 with it.
        fleet.PendingCredits().Add(-5.0f);
        ChangeCapitalShipQueuedPurchasedLevelCommand gone;
        // No entity has this ID, so PreExecute finds no ship and adds no entry. The undo has to
        // skip the list in the same way, or it would remove an entry of one of the two requests
        // still waiting.
        gone.capitalShipID = 9999;
        Send(gone, fleet.world, 0);
        RunAtTick(gone, fleet.world);
        // Each refused request added a 0, and its undo removes exactly one entry. Had a refusal
        // added nothing, this undo would eat into the entries of others; as it is, only the -5
        // remains.
        RunAtTick(unaffordable, fleet.world);
        RunAtTick(cancelNothing, fleet.world);
        EXPECT_EQ(Entries(fleet.PendingCredits()), (std::vector<float>{-5.0f}));
        EXPECT_EQ(fleet.ship.GetQueuedPurchasedLevels(SIM), 0);
        fleet.capture.TakeAll();
    }

    // Spending the last point on the sending machine turns the action grid
    // away from the ship's internals at once; a second request shows nothing
    // more; another player's request and an empty slot change nothing.
    TEST(ConstructionCommands, TheLastAbilityPointShowsAtOnceAndBalancesItsLists)
    {
        ReportCapture capture;
        TestStringTable strings(std::vector<std::pair<std::string, std::string>>{{"IDS_ABILITY_BOOST", "Boost"}});
        TestPlayerGame game;
        RecordDefinitions& records = game.Records();
        // The records are filled before the game starts, and the ship is created by its definition
        // name after that, so the definition must be in place by then.
        AddBoostCapitalShip(records);
        game.Start(2);
        TestWorld& world = game.World();
        world.localPlayerIndex = 0;
        CapitalShip& ship = world.Create<CapitalShip>(u"CapitalA");
        ship.InitializeNewShip(0);
        IAbility& ability = *ship.GetAbility(0)->GetIAbilityPtr();
        const int level = ability.GetLevel(SIM);
        // All that follows rests on there being exactly one point: two requests are sent, and just
        // the first can be met. With two points the second would raise the level as well.
        ASSERT_EQ(ship.GetUnspentAbilityPoints(SIM), 1);
        capture.TakeAll();

        std::vector<IncreaseCapitalAbilityLevelCommand> spends(2);
        // Both requests are sent before either executes, as with two quick clicks. The second has
        // to see that the first one's pending spend has used up the only point.
        for (IncreaseCapitalAbilityLevelCommand& spend : spends)
        {
            spend.capitalShipID = ship.GetEntityID();
            spend.abilityIndex = 0;
            Send(spend, world, 0);
        }
        // The UI count stops at 0 and does not go to -1, and the level shown rises by one, not
        // two. The ship is still noted once for each request, because no point is left to spend
        // after either of them.
        EXPECT_EQ(ship.GetUnspentAbilityPoints(UI), 0);
        EXPECT_EQ(ability.GetLevel(UI), level + 1);
        EXPECT_EQ(world.lastAbilityPointShips, (std::vector<int>{ship.GetEntityID(), ship.GetEntityID()}));

        // The copies keep the ship and slot of the sent command, and ExecuteFrom puts in the new
        // sender. They run while the point is still unspent in the simulation, so it is the wrong
        // sender or the empty slot that stops them and not a lack of points.
        IncreaseCapitalAbilityLevelCommand foreign = spends[0];
        ExecuteFrom(foreign, world, 1);
        IncreaseCapitalAbilityLevelCommand emptySlot = spends[0];
        emptySlot.abilityIndex = 3;
        ExecuteFrom(emptySlot, world, 0);
        EXPECT_EQ(ship.GetUnspentAbilityPoints(SIM), 1);

        for (IncreaseCapitalAbilityLevelCommand& spend : spends)
        {
            // The first spend takes the point and raises the level. The second finds no point left
            // and changes nothing, yet its undo must still clear whatever it put on the pending
            // list, which has to be empty at the end.
            RunAtTick(spend, world);
        }
        EXPECT_EQ(ability.GetLevel(SIM), level + 1);
        EXPECT_EQ(ship.GetUnspentAbilityPoints(SIM), 0);
        EXPECT_TRUE(ability.GetPendingLevelIncreases().IsEmpty());
        EXPECT_EQ(ship.GetUnspentAbilityPoints(UI), 0);
        EXPECT_EQ(ability.GetLevel(UI), level + 1);
        capture.ExpectNone();
    }

    // A module command of no count only toggles the scuttling of the listed
    // units, and only of those its sender owns; a planet that is not the
    // sender's builds nothing.
    TEST(ConstructionCommands, AModuleCommandScuttlesOnlyTheSendersListedUnits)
    {
        ReportCapture capture;
        TestWorld world(2);
        constexpr unsigned SHIP = TestKind::Frigate | TestKind::Damage | TestKind::Buffs;
        std::vector<TestEntity*> units;
        // The unit at index i belongs to player i, so units[0] is the sender's and units[1] is
        // not, although the command lists them both.
        for (int owner : {0, 1})
        {
            TestEntity& unit = world.Create(SHIP);
            unit.baseMaxHullPoints = 200.0f;
            unit.SetCurrentHullPoints(200.0f);
            unit.SetPlayerIndex(owner, 0);
            units.push_back(&unit);
        }
        TestEntity& planet = world.Create(TestKind::Planet);
        // The planet belongs to player 1 while player 0 sends the command, so its count of 2 has
        // to be refused. The refusal does not end the command: the list of units to scuttle is
        // still worked through.
        planet.SetPlayerIndex(1, 0);
        AddRemovePlanetModuleCommand command;
        command.planetID = planet.GetEntityID();
        command.moduleType = EntityDefName(u"ModuleA");
        command.count = 2;
        command.removeEntityIDs.Add(units[0]->GetEntityID());
        command.removeEntityIDs.Add(units[1]->GetEntityID());
        // This ID names no entity. The list has to be walked past it without failing, just as a
        // unit may be gone by the time the command executes.
        command.removeEntityIDs.Add(9999);
        // The number of entities is taken before the command runs. If it is the same afterwards,
        // no module was created on the other player's planet.
        const size_t entities = world.Entities().size();
        ExecuteFrom(command, world, 0);
        EXPECT_TRUE(units[0]->IsScuttled());
        EXPECT_FALSE(units[1]->IsScuttled());
        EXPECT_EQ(world.Entities().size(), entities);
        // Running the same command again switches the scuttling of units[0] off, which shows that
        // the command toggles the state and does not merely set it.
        ExecuteFrom(command, world, 0);
        EXPECT_FALSE(units[0]->IsScuttled());
        capture.TakeAll();
    }

    // Two stages remain: the first two increases show their price, the third
    // shows nothing and buys nothing; every entry is gone once they executed.
    TEST(ConstructionCommands, AStarBaseWithEveryStageQueuedTakesNoMore)
    {
        ReportCapture capture;
        TestDefinitions definitions;
        definitions.Register<TestEntity, StarBaseUpgradeDef>(EntityType::StarBaseUpgrade);
        IStarBaseUpgradeDef armour;
        // The stage without a price is the one the upgrade already has when the star base is
        // finished. The two increases that can be met therefore cost 100 credits and 10 metal,
        // then 200 credits and 5 crystal.
        for (const Price& price : {Price(), Price(100.0f, 10.0f, 0.0f), Price(200.0f, 0.0f, 5.0f)})
        {
            StarBaseUpgradeStageDef& stage = armour.stages.AddEmpty();
            // The new slot is given a default stage first, so the fields not written below have
            // their default values when the definition is turned into a record.
            stage = StarBaseUpgradeStageDef();
            stage.price = price;
            stage.upgradeTime = 1.0f;
        }
        // The definition is written out as a record and read back by Load, so the test uses it the
        // way the game would. Its name must match the one in the star base's list of upgrade
        // types.
        definitions.Add("Upgrade_Armour", RecordFileBody(armour, "StarBaseUpgrade"));
        definitions.Load();
        TestWorld world(2);
        world.localPlayerIndex = 0;
        TestEntity& well = world.Create(TestKind::Planet);
        TestEntity& constructor = world.Create(TestKind::Frigate);
        TestEntity& starBase = world.Create(TestKind::StarBase | TestKind::Damage | TestKind::Buffs);
        // The star base is not given an owner directly. It is created through this constructor,
        // which must therefore already belong to player 0 and be parented to the planet before
        // OnCreated is called.
        constructor.SetPlayerIndex(0, 0);
        constructor.SetParent(&well);
        starBase.starBaseDefinition.maxUpgradeLevelCount = 3;
        // The upgrade type is listed before OnCreated, since the upgrade entity for slot 0 is
        // fetched from the star base once it has been created and finished.
        starBase.starBaseDefinition.upgradeTypes.Add(EntityDefName(u"Upgrade_Armour"));
        starBase.baseMaxHullPoints = 1000.0f;
        starBase.OnCreated(&constructor);
        starBase.FinishConstruction(nullptr);
        world.Player(0).stocks = {1000.0f, 1000.0f, 1000.0f};
        Entity& upgradeEntity = *starBase.GetStarBaseUpgrade(0);
        IStarBaseUpgrade& upgrade = *upgradeEntity.GetIStarBaseUpgradePtr();

        std::vector<ChangeStarBaseUpgradeQueueCommand> increases(3);
        for (ChangeStarBaseUpgradeQueueCommand& increase : increases)
        {
            // Only the upgrade is named, so the command's default direction applies, which is an
            // increase.
            increase.upgradeEntityID = upgradeEntity.GetEntityID();
            Send(increase, world, 0);
        }
        TestPlayer& player = world.Player(0);
        EXPECT_EQ(upgrade.GetQueuedStageCount(UI), 2);
        // Each command adds one entry to each of the three lists, even where its price in that
        // resource is 0. The third finds both stages queued and adds three zeros. The lists thus
        // stay equally long, and every undo can remove one entry from each.
        EXPECT_EQ(Entries(*player.GetPendingResourceChanges(Resource::Credits)),
                  (std::vector<float>{-100.0f, -200.0f, 0.0f}));
        EXPECT_EQ(Entries(*player.GetPendingResourceChanges(Resource::Metal)),
                  (std::vector<float>{-10.0f, 0.0f, 0.0f}));
        EXPECT_EQ(Entries(*player.GetPendingResourceChanges(Resource::Crystal)),
                  (std::vector<float>{0.0f, -5.0f, 0.0f}));

        // Another player's request for the same upgrade changes nothing.
        ChangeStarBaseUpgradeQueueCommand foreign;
        foreign.upgradeEntityID = upgradeEntity.GetEntityID();
        // None of the increases has executed yet, so the simulation count is still 0 and a stage
        // bought by player 1's request would show at once.
        ExecuteFrom(foreign, world, 1);
        EXPECT_EQ(upgrade.GetQueuedStageCount(SIM), 0);

        for (ChangeStarBaseUpgradeQueueCommand& increase : increases)
        {
            // The third increase executes when both stages are queued and pays nothing. The stocks
            // of 1000 each end at 1000 - 100 - 200 = 700 credits, 1000 - 10 = 990 metal and 1000 -
            // 5 = 995 crystal.
            RunAtTick(increase, world);
        }
        EXPECT_EQ(upgrade.GetQueuedStageCount(SIM), 2);
        EXPECT_EQ(upgrade.GetQueuedStageCount(UI), 2);
        for (Resource::Enum resource : {Resource::Credits, Resource::Metal, Resource::Crystal})
        {
            EXPECT_TRUE(player.GetPendingResourceChanges(resource)->IsEmpty());
        }
        EXPECT_EQ(player.stocks, (std::array<float, 3>{700.0f, 990.0f, 995.0f}));
        capture.TakeAll();
    }

    // The provisional bounty is the credits spent times the research factor:
    // 1 + m for m of 0 and above, 1 / (1 - m) below; never more credits than held.
    TEST(EconomyCommands, ProvisionalBountyFollowsTheResearchFactorAndTheCreditsHeld)
    {
        struct Case
        {
            float modifier;
            float delta;
            float spent;
            float bounty;
        };
        // For -1 the factor is 1 / (1 + 1) = 0.5, so 40 credits give a bounty of 20. For 0.5 it is
        // 1.5, which gives 60. In the last case 500 is asked for but only 100 is held, so 100 is
        // spent and, at factor 1, the bounty is 100.
        for (const Case& c : {Case{-1.0f, 40.0f, 40.0f, 20.0f}, Case{0.5f, 40.0f, 40.0f, 60.0f},
                              Case{0.0f, 500.0f, 100.0f, 100.0f}})
        {
            SCOPED_TRACE(c.modifier);
            ReportCapture capture;
            TestWorld world(3);
            world.localPlayerIndex = 0;
            TestPlayer& player = world.Player(0);
            player.stocks = {100.0f, 0.0f, 0.0f};
            player.research[ResearchFloatModifierType::BountyBoughtAdjustment] = c.modifier;
            // Player 0 pays and player 2 is the target. The credits therefore show as a negative
            // entry for player 0, and the bounty shows in player 0's list at index 2.
            ChangePlayerBountyCommand command(0, 2, c.delta);
            Send(command, world, 0);
            EXPECT_EQ(Entries(*player.GetPendingResourceChanges(Resource::Credits)), (std::vector<float>{-c.spent}));
            EXPECT_FLOAT_EQ(player.GetBountyOnPlayer(2, UI), c.bounty);
            EXPECT_FLOAT_EQ(player.GetBountyOnPlayer(2, SIM), 0.0f);
            // The command is undone but not executed, so this checks the undo by itself: both the
            // entry for the credits and the one for the bounty have to go.
            command.UndoPreExecute(&world);
            EXPECT_TRUE(player.GetPendingResourceChanges(Resource::Credits)->IsEmpty());
            EXPECT_TRUE(player.GetBounty().pendingChanges[2].IsEmpty());
            capture.ExpectNone();
        }
    }

    // A line for players 2 and 5 shows on their machines alone, and on a
    // machine that plays the record back with everything visible.
    TEST(DiplomacyCommands, AChatLineShowsOnlyToItsRecipientsAndInAnAllVisiblePlayback)
    {
        // The range covers every player and also -1, a machine with no local player, which must
        // see nothing outside playback and must not be used as an index into the recipients.
        // Player 7, the author, is not a recipient and does not see the line either.
        for (int local = -1; local < 10; ++local)
        {
            for (const bool playback : {false, true})
            {
                SCOPED_TRACE(std::to_string(local) + (playback ? " playback" : ""));
                ReportCapture capture;
                TestWorld world(10);
                world.localPlayerIndex = local;
                world.isPlayingBackRecording = playback;
                world.isPlaybackAllVisible = playback;
                InGameChatMessageCommand chat;
                chat.message = u"Hold the gate";
                chat.fromPlayer = 7;
                chat.sendToPlayers[2] = true;
                chat.sendToPlayers[5] = true;
                chat.messageType = ChatTextContext::GameMessageToOneReceived;
                ExecuteFrom(chat, world, 7);
                const bool shown = playback || local == 2 || local == 5;
                // The world notes a shown line as the author's index, the number of the message
                // type and the text, with spaces between them. Comparing the whole list also
                // proves that the line is shown just once.
                const std::string line =
                    "7 " + std::to_string(int(ChatTextContext::GameMessageToOneReceived)) + " Hold the gate";
                const std::vector<std::string> expected = shown ? std::vector<std::string>{line} : std::vector<std::string>{};
                EXPECT_EQ(world.chatPlayerMessages, expected);
                capture.ExpectNone();
            }
        }
    }

    // A ping shows on the machines of the pinger and of its peace partners
    // only, never on another player's.
    TEST(DiplomacyCommands, APingShowsToThePingerAndItsPeacePartnersOnly)
    {
        FakeClock clock;
        for (int local = 0; local < 3; ++local)
        {
            SCOPED_TRACE(local);
            MissionGame m;
            m.World().localPlayerIndex = local;
            m.World().constants.pingTime = 5.0f;
            // Peace takes the flag from both sides, so it is set from 0 to 1 and from 1 to 0.
            // Player 2 has no such pact, which leaves its machine as the one that must not show
            // the ping.
            m.game.Player(0).ChangeAlliance(1, AllianceType::CeaseFire, true);
            m.game.Player(1).ChangeAlliance(0, AllianceType::CeaseFire, true);
            Entity& star = m.Star();
            PingCommand ping;
            ping.playerID = 0;
            ping.entityID = star.GetEntityID();
            // The time is set before the ping executes and is the same in every pass, so whether
            // the ping shows depends on the local player alone.
            clock.SetRealTime(1000);
            ExecuteFrom(ping, m.World(), 0);
            EXPECT_EQ(star.GetIPingPtr()->IsPinged(), local != 2);
            m.capture.TakeAll();
        }
    }

    namespace
    {
        void SetStocks(IPlayer& player, float credits, float metal, float crystal)
        {
            // Amounts are changed by a difference, so the target is turned into one: with 80 held
            // and 50 wanted, -30 is added. This works from any starting stock.
            player.AddResourceAmount(Resource::Credits, credits - player.GetResourceAmount(Resource::Credits),
                                     ResourceChangeContext::Invalid);
            player.AddResourceAmount(Resource::Metal, metal - player.GetResourceAmount(Resource::Metal),
                                     ResourceChangeContext::Invalid);
            player.AddResourceAmount(Resource::Crystal, crystal - player.GetResourceAmount(Resource::Crystal),
                                     ResourceChangeContext::Invalid);
        }

        // Action and resource are plain integers so that a test can also write numbers that the
        // named values do not cover, such as action 40 or resource 7. The player is 0 unless the
        // caller changes it afterwards.
        ChangeMarketCommand MarketAction(int action, int resource, float value)
        {
            ChangeMarketCommand command;
            command.action = action;
            command.playerIndex = 0;
            command.resource = resource;
            command.value = value;
            return command;
        }
    }

    // Bucket moves stop at what the stock or the bucket holds, the rate stays
    // in [0, 1], a bucket action on credits touches nothing, and the market
    // sells and buys for the player.
    TEST(EconomyCommands, MarketActionsMoveWhatIsHeldAndClampTheRate)
    {
        ReportCapture capture;
        TestPlayerGame game;
        game.Start(2);
        game.World().playerSystem.SetPlayerSetup(game.World().playerSetup);
        const MarketDef def = MakeTestMarketDef();
        game.World().constants.marketDef = &def;
        Market market(&game.World());
        game.World().market = &market;
        market.Reset();
        IPlayer& player = game.Player(0);
        SetStocks(player, 1000.0f, 50.0f, 0.0f);
        PlayerMarketBucket& bucket = player.GetMarketBucket();

        // A positive value moves stock into the bucket and a negative one takes it back. Of the 80
        // asked for only 50 is held, so 50 moves; of the 70 asked back only 50 is in the bucket,
        // so 50 returns and nothing is created.
        auto park = MarketAction(ChangeMarketCommand::TransferWithBucket, Resource::Metal, 80.0f);
        ExecuteFrom(park, game.World(), 0);
        EXPECT_FLOAT_EQ(bucket.metalBucket.amount, 50.0f);
        EXPECT_FLOAT_EQ(player.GetResourceAmount(Resource::Metal), 0.0f);
        auto takeBack = MarketAction(ChangeMarketCommand::TransferWithBucket, Resource::Metal, -70.0f);
        ExecuteFrom(takeBack, game.World(), 0);
        EXPECT_FLOAT_EQ(bucket.metalBucket.amount, 0.0f);
        EXPECT_FLOAT_EQ(player.GetResourceAmount(Resource::Metal), 50.0f);

        // Whatever rate the first step leaves, it is at most 1, so adding -2 ends below 0 and is
        // held there. The step of 3 further down then goes past 1 and is held at 1.
        for (const float delta : {0.75f, -2.0f})
        {
            auto rate = MarketAction(ChangeMarketCommand::AdjustBucketRate, Resource::Crystal, delta);
            ExecuteFrom(rate, game.World(), 0);
        }
        EXPECT_FLOAT_EQ(bucket.crystalBucket.pricePerc, 0.0f);
        auto up = MarketAction(ChangeMarketCommand::AdjustBucketRate, Resource::Crystal, 3.0f);
        ExecuteFrom(up, game.World(), 0);
        EXPECT_FLOAT_EQ(bucket.crystalBucket.pricePerc, 1.0f);

        // Credits have no bucket of their own, so the index must not end up at another resource's
        // bucket. That is why the metal bucket is checked too: its amount stays 0 and its rate
        // stays at the 0.5 it started with.
        for (const int action : {int(ChangeMarketCommand::TransferWithBucket), int(ChangeMarketCommand::AdjustBucketRate), 4, 40})
        {
            auto credits = MarketAction(action, Resource::Credits, 10.0f);
            ExecuteFrom(credits, game.World(), 0);
        }
        EXPECT_FLOAT_EQ(player.GetResourceAmount(Resource::Credits), 1000.0f);
        EXPECT_FLOAT_EQ(bucket.metalBucket.amount, 0.0f);
        EXPECT_FLOAT_EQ(bucket.metalBucket.pricePerc, 0.5f);

        // Only the direction of the credits is checked, since the price depends on the market. The
        // amount of metal is exact: 10 of the 50 are sold, which leaves 40.
        auto sell = MarketAction(ChangeMarketCommand::Sell, Resource::Metal, 10.0f);
        ExecuteFrom(sell, game.World(), 0);
        EXPECT_FLOAT_EQ(player.GetResourceAmount(Resource::Metal), 40.0f);
        EXPECT_GT(player.GetResourceAmount(Resource::Credits), 1000.0f);
        // The credits after the sale are kept as the new reference. Compared with the 1000 from
        // the start, the purchase could be hidden by what the sale brought in.
        const float afterSale = player.GetResourceAmount(Resource::Credits);
        auto buy = MarketAction(ChangeMarketCommand::Buy, Resource::Crystal, 5.0f);
        ExecuteFrom(buy, game.World(), 0);
        EXPECT_FLOAT_EQ(player.GetResourceAmount(Resource::Crystal), 5.0f);
        EXPECT_LT(player.GetResourceAmount(Resource::Credits), afterSale);
        // The market is a local declared after the game and is destroyed before it, so the world
        // must let go of the pointer first.
        game.World().market = nullptr;
        capture.TakeAll();
    }

    // Every machine gives what the trader holds; only the tradee's tells its
    // player, with the amount asked for. The sender shows at most its stock.
    TEST(EconomyCommands, AGiftIsCappedByWhatIsHeldAndNoticedByTheTradeeAlone)
    {
        for (int local = 0; local < 3; ++local)
        {
            SCOPED_TRACE(local);
            ReportCapture capture;
            // The name of the resource in the notice is itself looked up by a string ID. The ID is
            // taken from Resource and narrowed one character at a time, which is enough for a
            // plain ASCII key.
            const std::u16string creditsKey = Resource::GetNameStringID(Resource::Credits);
            TestStringTable strings({{"IDS_GAMEMESSAGE_PLAYERRECEIVEDRESOURCESFROMALLY", "%s sent %s %s"},
                                     {std::string(creditsKey.begin(), creditsKey.end()), "credits"}});
            TestPlayerGame game;
            game.Start(3);
            game.World().localPlayerIndex = local;
            IPlayer& trader = game.Player(0);
            // The name is what the notice puts in its first placeholder, followed by the amount
            // and the resource.
            trader.SetIdentity(u"Ann", u"", 0, 0);
            SetStocks(trader, 100.0f, 0.0f, 0.0f);
            SetStocks(game.Player(1), 0.0f, 0.0f, 0.0f);
            capture.TakeAll();

            TradeResourceCommand gift(0, 1, Resource::Credits, 150.0f);
            TradeResourceCommand again(0, 1, Resource::Credits, 150.0f);
            // Only the trader's machine sent the commands and has provisional entries to take
            // back. The other two go straight to Execute, and the stocks checked below must come
            // out the same on all three.
            if (local == 0)
            {
                Send(gift, game.World(), 0);
                Send(again, game.World(), 0);
                // Each entry stops at the committed stock, whatever waits before it.
                EXPECT_EQ(Entries(*trader.GetPendingResourceChanges(Resource::Credits)),
                          (std::vector<float>{-100.0f, -100.0f}));
                RunAtTick(gift, game.World());
                RunAtTick(again, game.World());
                EXPECT_TRUE(trader.GetPendingResourceChanges(Resource::Credits)->IsEmpty());
            }
            else
            {
                ExecuteFrom(gift, game.World(), 0);
                ExecuteFrom(again, game.World(), 0);
            }
            // The first gift asks for 150 and moves the 100 held. The second finds 0 and moves
            // nothing, so player 1 ends with 100 and not with 200 or 300.
            EXPECT_FLOAT_EQ(trader.GetResourceAmount(Resource::Credits), 0.0f);
            EXPECT_FLOAT_EQ(game.Player(1).GetResourceAmount(Resource::Credits), 100.0f);
            std::vector<std::u16string> notices;
            for (const GameEvent& event : game.World().GameEvents().events)
            {
                // The world's list can hold events of other types as well, so the notices are
                // picked out by type before they are compared.
                if (event.type == GameEventType::PlayerReceivedResourcesFromAlly)
                {
                    notices.push_back(event.contextString.Get());
                }
            }
            // Both notices name 150, the amount asked for, although the first gift brought 100 and
            // the second nothing. On the machines of players 0 and 2 the list stays empty.
            const std::vector<std::u16string> expected =
                local == 1 ? std::vector<std::u16string>{u"Ann sent 150 credits", u"Ann sent 150 credits"}
                           : std::vector<std::u16string>{};
            EXPECT_EQ(notices, expected);
            capture.TakeAll();
        }
    }

    // The same offer sent twice before either executes: the sender sees it
    // on, then off; the committed flag follows at the two ticks.
    TEST(DiplomacyCommands, APactOfferSentTwiceShowsOnThenOff)
    {
        ReportCapture capture;
        TestPlayerGame game;
        game.Start(2);
        game.World().localPlayerIndex = 0;
        IPlayer& a = game.Player(0);
        RequestAllianceChangeCommand offer;
        offer.requesterPlayerIndex = 0;
        offer.requesteePlayerIndex = 1;
        offer.allianceType = AllianceType::Trade;
        // The copy is made before the first Send, so it carries neither a sender nor anything
        // PreExecute may have stored in the command.
        RequestAllianceChangeCommand twice = offer;
        Send(offer, game.World(), 0);
        EXPECT_TRUE(a.HasAllianceFlagInContext(1, AllianceType::Trade, UI));
        Send(twice, game.World(), 0);
        EXPECT_FALSE(a.HasAllianceFlagInContext(1, AllianceType::Trade, UI));
        // The first offer is now committed and the flag is on, but the second is still waiting, so
        // the UI goes on showing it as off. Had the undo removed the wrong entry, the display
        // would flicker on between the two ticks.
        RunAtTick(offer, game.World());
        EXPECT_TRUE(a.HasAllianceFlag(1, AllianceType::Trade));
        EXPECT_FALSE(a.HasAllianceFlagInContext(1, AllianceType::Trade, UI));
        RunAtTick(twice, game.World());
        EXPECT_FALSE(a.HasAllianceFlag(1, AllianceType::Trade));
        EXPECT_TRUE(a.GetAllianceStatus(1, AllianceType::Trade).pendingChanges.IsEmpty());
        capture.TakeAll();
    }

    // Withdrawing from a pact the other side accepted breaks it and costs
    // the requester's relations; war is declared only on a player at peace.
    TEST(DiplomacyCommands, WithdrawingAnAcceptedPactCostsThePenaltyAndWarNeedsPeace)
    {
        ReportCapture capture;
        TestPlayerGame game;
        game.Start(2);
        IPlayer& a = game.Player(0);
        IPlayer& b = game.Player(1);
        // A pact holds only while both sides have set their flag, so it is set from each side.
        // Withdrawing then clears the requester's flag alone, and player 1's own offer stays
        // standing.
        a.ChangeAlliance(1, AllianceType::Trade, true);
        b.ChangeAlliance(0, AllianceType::Trade, true);
        ASSERT_TRUE(a.IsAllied(1, AllianceType::Trade, SIM));
        const float before = a.GetDiplomacyAI().GetRelationship(1, true);
        RequestAllianceChangeCommand withdraw;
        withdraw.requesterPlayerIndex = 0;
        withdraw.requesteePlayerIndex = 1;
        withdraw.allianceType = AllianceType::Trade;
        ExecuteFrom(withdraw, game.World(), 0);
        EXPECT_FALSE(a.IsAllied(1, AllianceType::Trade, SIM));
        EXPECT_TRUE(b.HasAllianceFlag(0, AllianceType::Trade));
        EXPECT_LE(a.GetDiplomacyAI().GetRelationship(1, true), before);

        RequestAllianceChangeCommand war;
        war.action = RequestAllianceChangeCommand::DeclareWar;
        war.requesterPlayerIndex = 1;
        war.requesteePlayerIndex = 0;
        // With no cease-fire between the two, the declaration is refused. Player 1's trade flag,
        // left over from the broken pact, shows this, because an accepted declaration clears it.
        ExecuteFrom(war, game.World(), 1);
        EXPECT_TRUE(b.HasAllianceFlag(0, AllianceType::Trade));
        a.ChangeAlliance(1, AllianceType::CeaseFire, true);
        b.ChangeAlliance(0, AllianceType::CeaseFire, true);
        ASSERT_TRUE(b.IsAtPeaceWith(0));
        // This is the same command as before, and the only difference is the peace set up in
        // between. It is now accepted: the peace ends and player 1's trade flag is cleared along
        // with it.
        ExecuteFrom(war, game.World(), 1);
        EXPECT_FALSE(b.IsAtPeaceWith(0));
        EXPECT_FALSE(b.HasAllianceFlag(0, AllianceType::Trade));
        capture.TakeAll();
    }

    // Commands naming another player as the actor, or values no sender
    // could write, change nothing on the sender's machine nor on another's.
    TEST(CommandAuthority, EconomyAndDiplomacyCommandsActOnlyForTheirSender)
    {
        // Every ordered comparison with NaN is false, so a check that only refuses values above or
        // below a limit lets it pass. It therefore needs cases of its own.
        const float nan = std::numeric_limits<float>::quiet_NaN();
        struct Case
        {
            const char* name;
            // A case holds a way to make the command and not the command itself, so each machine
            // executes a fresh one with no state left from the run before.
            std::function<std::unique_ptr<Command>()> make;
        };
        const std::vector<Case> cases = {
            {"gift from another", [] { return std::make_unique<TradeResourceCommand>(1, 0, Resource::Credits, 50.0f); }},
            {"gift of resource 7",
             [] {
                 auto command = std::make_unique<TradeResourceCommand>(0, 1, Resource::Credits, 50.0f);
                 // The bad number is written into the field after construction, so everything else
                 // in the command is as a proper gift would have it and only the resource can
                 // cause the refusal.
                 command->resource = 7;
                 return command;
             }},
            {"negative gift", [] { return std::make_unique<TradeResourceCommand>(0, 1, Resource::Credits, -50.0f); }},
            {"gift to index 12", [] { return std::make_unique<TradeResourceCommand>(0, 12, Resource::Credits, 50.0f); }},
            {"positive resource change",
             [] {
                 auto command = std::make_unique<PlayerChangeResourceCommand>();
                 command->playerIndex = 0;
                 // A positive amount would hand the player credits. Such a command may only take
                 // resources away, even when it names its own sender.
                 command->deltaResource = Price(500.0f, 0.0f, 0.0f);
                 return command;
             }},
            {"resource change of another",
             [] {
                 auto command = std::make_unique<PlayerChangeResourceCommand>();
                 command->playerIndex = 1;
                 // The amount is negative and would be acceptable from player 1. What is wrong is
                 // that player 0 sends it.
                 command->deltaResource = Price(-50.0f, 0.0f, 0.0f);
                 return command;
             }},
            {"NaN resource change",
             [nan] {
                 auto command = std::make_unique<PlayerChangeResourceCommand>();
                 command->playerIndex = 0;
                 command->deltaResource = Price(nan, 0.0f, 0.0f);
                 return command;
             }},
            {"bounty paid by another", [] { return std::make_unique<ChangePlayerBountyCommand>(1, 2, 50.0f); }},
            {"NaN bounty",
             [nan] {
                 auto command = std::make_unique<ChangePlayerBountyCommand>(0, 2, 1.0f);
                 command->delta = nan;
                 return command;
             }},
            {"market for another",
             [] {
                 auto command = std::make_unique<ChangeMarketCommand>(MarketAction(0, Resource::Metal, 10.0f));
                 // MarketAction writes player 0, the sender, so the index is replaced afterwards
                 // to make this the one thing that is wrong.
                 command->playerIndex = 1;
                 return command;
             }},
            {"market NaN", [nan] { return std::make_unique<ChangeMarketCommand>(MarketAction(1, Resource::Metal, nan)); }},
            {"market resource 7", [] { return std::make_unique<ChangeMarketCommand>(MarketAction(0, 7, 10.0f)); }},
            {"pact offered as another",
             [] {
                 auto command = std::make_unique<RequestAllianceChangeCommand>();
                 command->requesterPlayerIndex = 1;
                 command->requesteePlayerIndex = 2;
                 command->allianceType = AllianceType::Trade;
                 return command;
             }},
            {"alliance type 40",
             [] {
                 auto command = std::make_unique<RequestAllianceChangeCommand>();
                 command->requesterPlayerIndex = 0;
                 command->requesteePlayerIndex = 1;
                 command->allianceType = 40;
                 return command;
             }},
            {"pact with index 12",
             [] {
                 auto command = std::make_unique<RequestAllianceChangeCommand>();
                 command->requesterPlayerIndex = 0;
                 // The game has three players, so this index names nobody and must be refused
                 // before it is used to reach a player or a flag.
                 command->requesteePlayerIndex = 12;
                 command->allianceType = AllianceType::Trade;
                 return command;
             }},
            {"chat as another",
             [] {
                 auto command = std::make_unique<InGameChatMessageCommand>();
                 command->message = u"forged";
                 command->fromPlayer = 1;
                 // The line is addressed to all ten slots, so it would show on either of the two
                 // machines if the false author were accepted.
                 for (int i = 0; i < 10; ++i)
                 {
                     command->sendToPlayers[i] = true;
                 }
                 return command;
             }},
            {"chat type 99",
             [] {
                 auto command = std::make_unique<InGameChatMessageCommand>();
                 command->fromPlayer = 0;
                 // The author is the sender and player 1 is a recipient, so on machine 1 nothing
                 // but the message type can keep the line from showing.
                 command->sendToPlayers[1] = true;
                 command->messageType = 99;
                 return command;
             }},
            {"mission answered for another",
             [] {
                 auto command = std::make_unique<RespondToMissionCommand>();
                 command->sendingPlayerIndex = 1;
                 command->receivingPlayerIndex = 2;
                 return command;
             }},
            {"ally request as another",
             [] {
                 auto command = std::make_unique<PingAllyRequestCommand>();
                 command->requesteePlayerID = 2;
                 command->requesterPlayerID = 1;
                 command->requestType = PingAllyRequestCommand::Cancel;
                 return command;
             }},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.name);
            std::vector<uint32_t> sums;
            // Machine 0 is the sender's and machine 1 belongs to another player, who is also the
            // one named in many of the cases. Player 0 sends on both.
            for (int local : {0, 1})
            {
                ReportCapture capture;
                TestPlayerGame game;
                game.Start(3);
                game.World().localPlayerIndex = local;
                for (int i = 0; i < 3; ++i)
                {
                    // Every player holds something of each resource. With empty stocks a gift that
                    // was wrongly accepted would be capped at 0 and would leave no trace in the
                    // checksum.
                    SetStocks(game.Player(i), 100.0f, 100.0f, 100.0f);
                }
                // The checksum is taken after the stocks are set, so any difference later on comes
                // from the command alone.
                const uint32_t before = game.World().GetCheckSum();
                std::unique_ptr<Command> command = c.make();
                ExecuteFrom(*command, game.World(), 0);
                EXPECT_EQ(game.World().GetCheckSum(), before);
                // Chat is only displayed and is no part of the simulated state, so it is checked
                // separately from the checksum.
                EXPECT_TRUE(game.World().chatPlayerMessages.empty());
                sums.push_back(game.World().GetCheckSum());
                capture.TakeAll();
            }
            // Both machines also have to agree with each other, since a command that is refused on
            // one and accepted on the other would split the game.
            EXPECT_EQ(sums[0], sums[1]);
        }
    }
}
