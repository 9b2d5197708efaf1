/*
 * Follows a capital ship through the ways it gains levels: experience, a direct set and timed
 * purchases. Levels count from 0, and gaining one raises the hull and shield limits and grants an
 * ability point. A purchase is paid for when queued and delivered by UpdateLevelPurchase after its
 * timer, and a level earned meanwhile refunds one. Figures are read in two views, SIM for the
 * simulation and UI, which also counts pending changes. The Fleet record sets round numbers, so
 * expected values can be worked out by hand.
 */
#include "Game/Core/GameEvent.h"
#include "Game/Entity/Interfaces/ICapitalShip.h"
#include "Game/Entity/Support/ExperienceLevelFloatTable.h"
#include "Support/ReportCapture.h"
#include "Support/TestStringTable.h"
#include "Support/TestWorld.h"
#include "Support/UISimulationContexts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Kvar::Test
{
    namespace
    {

        // Levels need 100, 200, ... experience in all and cost 1000, 2000, ...
        struct Fleet
        {
            Fleet()
            {
                for (int level = 0; level < 10; ++level)
                {
                    // An entry tells what leaving its level takes. Entry 0 holds 100 experience or
                    // a price of 1000 for getting from level 0 to level 1.
                    world.constants.capitalShipLevels[size_t(level)].experienceNeededForNextLevel =
                        100.0f * float(level + 1);
                    world.constants.capitalShipLevels[size_t(level)].upgradePriceForNextLevel =
                        1000.0f * float(level + 1);
                }
                // The purchase tests tick to times chosen against these 10 seconds.
                world.constants.purchaseNextLevelTime = 10.0f;
                ship.SetPlayerIndex(0, 0);
                ship.capitalShipDefinition.MaxHullPoints.StartValue = 100.0f;
                ship.capitalShipDefinition.MaxHullPoints.ValueIncreasePerLevel = 10.0f;
                ship.capitalShipDefinition.MaxShieldPoints.StartValue = 40.0f;
                ship.capitalShipDefinition.MaxShieldPoints.ValueIncreasePerLevel = 4.0f;
                // Enough for the first few levels, so a refusal comes from another rule unless a
                // test empties the stocks.
                world.Player(0).stocks = {100000.0f, 0.0f, 0.0f};
                // The top level is 9 when counted from 0, so the training cap stays out of the way
                // unless a test lowers it.
                world.Player(0).research[ResearchFloatModifierType::CapitalShipMaxTrainableLevel] = 9.0f;
            }

            ICapitalShip& Capital() { return ship; }
            // The purchases and refunds of player 0, without the bookings.
            std::vector<std::string> Payments()
            {
                std::vector<std::string> payments;
                for (const std::string& line : world.Player(0).economy)
                {
                    // With position 0, rfind looks at the start of the line alone, so this drops
                    // the lines that begin with book.
                    if (line.rfind("book", 0) != 0)
                    {
                        payments.push_back(line);
                    }
                }
                return payments;
            }

            // Members are built in this order and destroyed in reverse. The ship is a reference
            // into the world, so the world has to come first, and the capture outlives the world
            // and can still take reports from its teardown.
            ReportCapture capture;
            TestWorld world{2};
            TestEntity& ship = world.Create(TestKind::CapitalShip);
        };
    }

    // The start value belongs to level 0, so level 9 adds nine increases: 100 + 9 * 10 = 190.
    TEST(CapitalShip, LevelTableValues)
    {
        ExperienceLevelFloatTable table;
        table.StartValue = 100.0f;
        table.ValueIncreasePerLevel = 10.0f;
        EXPECT_EQ(table.GetValueAtLevel(0), 100.0f);
        EXPECT_EQ(table.GetValueAtLevel(9), 190.0f);
    }

    TEST(CapitalShip, ExperienceRaisesEveryLevelItPassesAndStopsAtTheTop)
    {
        TestStringTable strings(
            std::vector<std::pair<std::string, std::string>>{{"IDS_GAMEMESSAGE_CAPITALSHIPLEVELEDUP", "%s reached level %d"}});
        Fleet fleet;
        fleet.world.localPlayerIndex = 0;
        fleet.Capital().InitializeNewShip(0);
        EXPECT_EQ(fleet.Capital().GetUnspentAbilityPoints(SIM), 1);
        // 350 passes the totals of 100, 200 and 300 but not 400, so one call raises three levels,
        // with an event and an ability point for each. The message counts from 1 and so calls
        // level 3 level 4.
        fleet.Capital().AddExperience(350.0f);
        EXPECT_EQ(fleet.Capital().GetExperienceLevel(), 3);
        EXPECT_EQ(fleet.Capital().GetUnspentAbilityPoints(SIM), 4);
        EXPECT_EQ(fleet.world.GameEvents().events.size(), 3u);
        EXPECT_EQ(std::u16string(fleet.world.GameEvents().events.back().contextString.Get()), u" reached level 4");
        EXPECT_FLOAT_EQ(fleet.world.Player(0).miscStats[20], 350.0f);

        // Setting a level also sets the experience to the total that level takes, 900 for level 9.
        // The six levels from 3 to 9 show in entry 21, while entry 20 keeps the 350 that was
        // earned.
        fleet.Capital().SetExperienceLevel(9, true);
        EXPECT_EQ(fleet.Capital().GetExperiencePoints(), 900.0f);
        EXPECT_FLOAT_EQ(fleet.world.Player(0).miscStats[21], 6.0f);
        // At the top level further experience is dropped: neither the points nor the statistic
        // move.
        fleet.Capital().AddExperience(5000.0f);
        EXPECT_EQ(fleet.Capital().GetExperiencePoints(), 900.0f);
        EXPECT_FLOAT_EQ(fleet.world.Player(0).miscStats[20], 350.0f);
        fleet.capture.ExpectNone();
    }

    // A level raises the limits, so the current points are scaled to keep their share. 50 of 100
    // becomes 55 of 110, and 10 of 40 becomes 11 of 44.
    TEST(CapitalShip, LevellingKeepsHullAndShieldFractions)
    {
        Fleet fleet;
        fleet.Capital().InitializeNewShip(0);
        EXPECT_EQ(fleet.ship.GetCurrentHullPoints(), 100.0f);
        fleet.ship.SetCurrentHullPoints(50.0f);
        fleet.ship.SetCurrentShieldPoints(10.0f);
        // Reaching the needed total exactly is enough for the level.
        fleet.Capital().AddExperience(100.0f);
        EXPECT_FLOAT_EQ(fleet.ship.GetCurrentHullPoints(), 55.0f);
        EXPECT_FLOAT_EQ(fleet.ship.GetCurrentShieldPoints(), 11.0f);
        fleet.capture.ExpectNone();
    }

    TEST(CapitalShip, PurchasePriceShrinksWithEarnedExperience)
    {
        Fleet fleet;
        EXPECT_EQ(fleet.Capital().GetLevelPurchasePrice(0), 1000.0f);
        fleet.Capital().AddExperience(50.0f);
        // The discount is the share of the level's span already earned: 50 of 100 leaves half of
        // 1000. Level 1 keeps its price, as nothing of its span from 100 to 200 is earned yet.
        EXPECT_FLOAT_EQ(fleet.Capital().GetLevelPurchasePrice(0), 500.0f);
        EXPECT_EQ(fleet.Capital().GetLevelPurchasePrice(1), 2000.0f);
        // A span of 0 or less leaves the full price.
        fleet.world.constants.capitalShipLevels[0].experienceNeededForNextLevel = 0.0f;
        fleet.world.constants.capitalShipLevels[1].experienceNeededForNextLevel = 0.0f;
        // Level 1's span is its own need less that of level 0, here 0 - 0, which cannot serve as a
        // divisor.
        fleet.Capital().SetExperienceLevel(1, false);
        EXPECT_EQ(fleet.Capital().GetLevelPurchasePrice(1), 2000.0f);
        fleet.capture.ExpectNone();
    }

    TEST(CapitalShip, PurchaseRefusals)
    {
        TestStringTable strings({{"IDS_GAMEMESSAGE_SHIPUPGRADEALREADYMAXLEVEL", "%s is at its top level"},
                                 {"IDS_GAMEMESSAGE_SHIPUPGRADEALREADYQUEUEDMAXLEVEL", "%s has every level queued"}});
        Fleet fleet;
        // A cap of 2.5 allows two levels. Queued levels count toward it like reached ones, so a
        // third purchase is refused at level 0, but the two refusals raise different events.
        fleet.world.Player(0).research[ResearchFloatModifierType::CapitalShipMaxTrainableLevel] = 2.5f;
        ASSERT_TRUE(fleet.Capital().CanQueueLevelPurchase(true, SIM));
        ASSERT_TRUE(fleet.Capital().QueueLevelPurchase(true, 0));
        ASSERT_TRUE(fleet.Capital().QueueLevelPurchase(true, 0));
        EXPECT_FALSE(fleet.Capital().CanQueueLevelPurchase(true, SIM));
        // Gaining the levels uses up both queued purchases. The next refusal is therefore about
        // the level reached, and the queue is empty at the end.
        fleet.Capital().SetExperienceLevel(2, false);
        EXPECT_FALSE(fleet.Capital().CanQueueLevelPurchase(true, SIM));
        std::vector<std::string> types;
        for (const GameEvent& event : fleet.world.GameEvents().events)
        {
            types.push_back(Narrow(GameEventTypeToString(event.type)));
        }
        EXPECT_EQ(types, (std::vector<std::string>{"ShipUpgradeAlreadyQueuedMaxLevel", "ShipUpgradeAlreadyMaxLevel"}));
        // The computer player's difficulty lifts the cap.
        fleet.world.Player(0).isComputerPlayerOn = true;
        fleet.world.Player(0).computerPlayerDifficulty = PlayerAIDifficulty::Impossible;
        EXPECT_TRUE(fleet.Capital().CanQueueLevelPurchase(false, SIM));

        // Another player's command, and a purchase that cannot be paid, change nothing.
        const size_t paid = fleet.world.Player(0).economy.size();
        EXPECT_FALSE(fleet.Capital().QueueLevelPurchase(true, 1));
        fleet.world.Player(0).stocks = {0.0f, 0.0f, 0.0f};
        EXPECT_FALSE(fleet.Capital().QueueLevelPurchase(true, 0));
        // The same count as before shows that neither a purchase nor a booking was written.
        EXPECT_EQ(fleet.world.Player(0).economy.size(), paid);
        EXPECT_EQ(fleet.Capital().GetQueuedPurchasedLevels(SIM), 0);
        fleet.capture.ExpectNone();
    }

    TEST(CapitalShip, ALevelByExperienceRefundsOneQueuedPurchase)
    {
        Fleet fleet;
        fleet.Capital().InitializeNewShip(0);
        ASSERT_TRUE(fleet.Capital().QueueLevelPurchase(true, 0));
        ASSERT_TRUE(fleet.Capital().QueueLevelPurchase(true, 0));
        // Halfway through the timer of the first purchase.
        fleet.world.TickUntil(5.0);
        // Experience brings level 1 before the purchase does, so the price of 1000 goes back and
        // the purchase at 2000 stays queued for level 2.
        fleet.Capital().AddExperience(100.0f);
        EXPECT_EQ(fleet.Capital().GetExperienceLevel(), 1);
        EXPECT_EQ(fleet.Capital().GetQueuedPurchasedLevels(SIM), 1);
        EXPECT_EQ(fleet.Payments(),
                  (std::vector<std::string>{"purchase 1000 0 0 LostToCapitalShipLevelPurchase",
                                            "purchase 2000 0 0 LostToCapitalShipLevelPurchase",
                                            "refund -1 1000 0 0 0.5"}));
        // The other is delivered when its timer runs out, without a refund.
        fleet.world.TickUntil(15.0);
        // 15.0 is a full 10 seconds after the level earned at 5.0, and this call delivers the
        // purchase. The payments stay at three, so nothing more was refunded.
        fleet.Capital().UpdateLevelPurchase();
        EXPECT_EQ(fleet.Capital().GetExperienceLevel(), 2);
        EXPECT_EQ(fleet.Capital().GetQueuedPurchasedLevels(SIM), 0);
        EXPECT_EQ(fleet.Payments().size(), 3u);
        fleet.capture.ExpectNone();
    }

    // A pending change alters what UI reads at once and must leave SIM as it is: the one ability
    // point stays 1 in SIM and reads 0 in UI.
    TEST(CapitalShip, PendingChangesCountInTheInterfaceOnly)
    {
        Fleet fleet;
        fleet.Capital().InitializeNewShip(0);
        fleet.Capital().AddPendingAbilityPointChange(-1);
        fleet.Capital().AddPendingLevelPurchase(1);
        EXPECT_EQ(fleet.Capital().GetUnspentAbilityPoints(SIM), 1);
        EXPECT_EQ(fleet.Capital().GetUnspentAbilityPoints(UI), 0);
        EXPECT_EQ(fleet.Capital().GetQueuedPurchasedLevels(UI), 1);
        EXPECT_FALSE(fleet.Capital().GetIsPurchasingNextLevel(SIM));
        // Taking the pending change away is enough to restore the UI figure, since the real one
        // was not touched.
        fleet.Capital().RemoveOldestPendingAbilityPointChange();
        EXPECT_EQ(fleet.Capital().GetUnspentAbilityPoints(UI), 1);
        // A stand-in has no abilities: nothing is raised.
        EXPECT_FALSE(fleet.Capital().IncreaseAbilityLevel(0, 0));
        fleet.capture.Expect({u"ability != NULL"});
    }

    TEST(CapitalShip, AutoSpendAndKingSaveLoadAndSaveAlike)
    {
        Fleet fleet;
        fleet.Capital().InitializeNewShip(0);
        // Player 1 does not own the ship, so the request is ignored. The same call for player 0
        // takes effect.
        fleet.Capital().SetAutoSpendAbilityPoints(true, 1);
        EXPECT_FALSE(fleet.Capital().IsAutoSpendAbilityPointsEnabled());
        fleet.Capital().SetAutoSpendAbilityPoints(true, 0);
        fleet.Capital().SetIsKing(true);
        fleet.Capital().AddExperience(250.0f);
        ASSERT_TRUE(fleet.Capital().QueueLevelPurchase(true, 0));
        // By now the level, the points, the queue and both flags differ from those of a new ship,
        // so the save has real values to carry.
        ExpectSaveLoadSave(fleet.world);
        const std::string log = fleet.world.CaptureSyncLog();
        // 250 experience passes 100 and 200, which gives level 2 and 1 + 2 = 3 ability points,
        // next to the one queued purchase. The second fragment holds the two flags set above.
        EXPECT_NE(log.find("ExL:2 UAP:3 QPL:1"), std::string::npos) << log;
        EXPECT_NE(log.find("IK:1 IASAP:1"), std::string::npos) << log;
        fleet.capture.ExpectNone();
    }
}
