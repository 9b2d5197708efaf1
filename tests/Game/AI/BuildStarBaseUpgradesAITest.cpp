/*
 * Checks how the computer player buys upgrade stages for its star bases: which upgrade and star
 * base it picks, how many stages one step buys, and when it gives up its turn. A
 * StarBaseUpgradeGame sets the allowance per turn in the player's style table, makes finished star
 * bases and fixes the credits. A test then calls Step on the updater and reads the queued stages,
 * the credits and the recorded spending. Step returns true when the updater hands over and false
 * when it stays current. The deterministic random stream is global through g_Core, so a test that
 * compares draws samples it right before the step.
 */
#include "Game/AI/BuildStarBaseUpgradesAI.h"

#include "Engine/Core/Core.h"
#include "Engine/Math/RandomStream.h"
#include "Game/AI/BuildAI.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IStarBaseUpgrade.h"
#include "Game/Entity/Types/StarBase.h"
#include "Game/Entity/Types/StarBaseDef.h"
#include "Game/Entity/Types/StarBaseUpgrade.h"
#include "Game/Entity/Types/StarBaseUpgradeDef.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/PlayerAIDifficulty.h"
#include "Game/Player/PlayerAIStyle.h"
#include "Game/Player/PlayerSetup.h"
#include "Support/MissionGame.h"

#include <gtest/gtest.h>

namespace Kvar::Test
{
    namespace
    {
        // Each upgrade line has two stages to buy after the one a star base
        // starts with, at 100 credits and 10 s each.
        void AddStarBaseUpgradeRecords(RecordDefinitions& records)
        {
            records.Register<StarBase, StarBaseDef>(EntityType::StarBase);
            records.Register<StarBaseUpgrade, StarBaseUpgradeDef>(EntityType::StarBaseUpgrade);
            for (const char16_t* name : {u"UpgradeHull", u"UpgradeGuns"})
            {
                StarBaseUpgradeDef& upgrade = records.Add<StarBaseUpgradeDef>(EntityType::StarBaseUpgrade, name);
                // Index 0 is the stage a star base starts with, so three entries leave indexes 1
                // and 2 to buy. AddEmpty must come first in each round, because the lines after it
                // index the slot it appends.
                for (int stage = 0; stage < 3; ++stage)
                {
                    upgrade.starBaseUpgradeDef.stages.AddEmpty() = StarBaseUpgradeStageDef();
                    upgrade.starBaseUpgradeDef.stages[stage].price = Price(100.0f, 0.0f, 0.0f);
                    upgrade.starBaseUpgradeDef.stages[stage].upgradeTime = 10.0f;
                }
            }
            StarBaseDef& def = records.Add<StarBaseDef>(EntityType::StarBase, u"StarBaseA");
            def.buildOverTimeDef.baseBuildTime = 10.0f;
            // Ten is more than the four stages the two lines can sell together, which keeps this
            // cap out of the results.
            def.starBaseDef.maxUpgradeLevelCount = 10;
            def.starBaseDef.upgradeTypes.Add(EntityDefName(u"UpgradeHull"));
            def.starBaseDef.upgradeTypes.Add(EntityDefName(u"UpgradeGuns"));
        }

        // Player 0 buys the style's count of stages per turn, out of its own
        // credits (no market).
        class StarBaseUpgradeGame
        {
        public:
            // The member m has its own initializer and is built before this body runs, so World()
            // can be used here. The style value has to go into the Defensive table because that is
            // the style given to slot 0.
            explicit StarBaseUpgradeGame(int stagesPerTurn)
            {
                World().playerSetup.GetSlot(0).aiDifficulty = PlayerAIDifficulty::Easy;
                World().playerSetup.GetSlot(0).aiStyle = PlayerAIStyle::Defensive;
                World().constants.playerAISharedDef.tables[PlayerAIStyle::Defensive]
                    .values[PlayerAIStyleEntry::UpgradeStarBase] = stagesPerTurn;
                planet = &m.Planet(0);
            }

            TestWorld& World() { return m.World(); }
            IPlayer& Player() { return m.game.Player(0); }
            BuildAI& Build() { return Player().GetBuildAI(); }
            BuildStarBaseUpgradesAI& Updater() { return Build().GetStarBaseUpgradesAI(); }

            // A finished star base of player 0 at the planet.
            StarBase& MakeStarBase()
            {
                StarBase& starBase = World().Create<StarBase>(u"StarBaseA");
                starBase.OnCreated(&m.Ship(u"FrigateColony", 0, planet));
                // Finishes the star base at once instead of over its 10 s build time; a null
                // argument stands for no particular finisher.
                starBase.FinishConstruction(nullptr);
                World().FlushCreatedEntities();
                return starBase;
            }
            IStarBaseUpgrade& Upgrade(StarBase& starBase, int index)
            {
                return *starBase.GetStarBaseUpgrade(index)->GetIStarBaseUpgradePtr();
            }
            int Queued(StarBase& starBase, int index)
            {
                // Counts stages that are waiting, not stages already reached: once a queued stage
                // completes, this falls back to 0.
                return Upgrade(starBase, index).GetQueuedStageCount(UISimulationContext::Simulation);
            }
            void SetCredits(float credits)
            {
                // Resources are changed by an amount, not set, so the difference is added: with
                // 300 in hand and 1000 wanted it adds 700, and with more in hand than wanted the
                // amount is negative.
                Player().AddResourceAmount(Resource::Credits, credits - Player().GetResourceAmount(Resource::Credits),
                                           ResourceChangeContext::Invalid);
            }

            MissionGame m{MissionGame::AttackClass::Real, AddStarBaseUpgradeRecords};
            Entity* planet = nullptr;
        };
    }

    TEST(BuildStarBaseUpgradesAI, AStarBaseWhoseFirstUpgradeIsQueuedGetsItsSecondBought)
    {
        StarBaseUpgradeGame g(1);
        ASSERT_EQ(g.Player().GetStyleValue(PlayerAIStyleEntry::UpgradeStarBase), 1);
        StarBase& starBase = g.MakeStarBase();
        ASSERT_TRUE(g.Player().GetOwnedStarBases().Contains(&starBase));
        g.SetCredits(1000.0f);
        // Queued by hand, not by the updater, so the first line is busy and the choice has to move
        // on to index 1.
        ASSERT_TRUE(g.Upgrade(starBase, 0).QueueNextStage(0));
        EXPECT_EQ(BuildStarBaseUpgradesAI::ChooseUpgrade(starBase), 1);

        // One stage bought of the one allowed: the updater stays current.
        EXPECT_FALSE(g.Updater().Step());
        EXPECT_EQ(g.Queued(starBase, 0), 1);
        EXPECT_EQ(g.Queued(starBase, 1), 1);
        // Two stages at 100 each have been paid from 1000, the one queued by hand and the one the
        // updater bought. Only the updater's own purchase counts as build spending, hence 100
        // there and not 200.
        EXPECT_FLOAT_EQ(g.Player().GetResourceAmount(Resource::Credits), 800.0f);
        EXPECT_FLOAT_EQ(g.Build().GetSpending(BuildSpendingType::StarBaseUpgrade), 100.0f);
        // Both lines have a stage queued: nothing is left to choose, so it hands over.
        EXPECT_EQ(BuildStarBaseUpgradesAI::ChooseUpgrade(starBase), -1);
        EXPECT_EQ(g.Updater().ChooseStarBase(), nullptr);
        EXPECT_TRUE(g.Updater().Step());
        g.m.capture.ExpectNone();
    }

    TEST(BuildStarBaseUpgradesAI, AnUpgradeOneStageShortOfItsLastIsACandidateUntilThatStageIsQueued)
    {
        StarBaseUpgradeGame g(1);
        StarBase& starBase = g.MakeStarBase();
        g.SetCredits(1000.0f);
        // Stage 1 of 2 reached, nothing queued: still a candidate.
        ASSERT_TRUE(g.Upgrade(starBase, 0).QueueNextStage(0));
        // 1000 s is far beyond the 10 s a stage takes, yet the upgrade advances by one stage only,
        // since only one was queued.
        starBase.UpdateUpgrades(1000.0f);
        ASSERT_EQ(g.Upgrade(starBase, 0).GetCurrentStage(), 1);
        ASSERT_EQ(g.Queued(starBase, 0), 0);
        EXPECT_EQ(BuildStarBaseUpgradesAI::ChooseUpgrade(starBase), 0);
        EXPECT_FALSE(g.Updater().Step());
        EXPECT_EQ(g.Queued(starBase, 0), 1);
        // The first line now has its last stage queued and drops out, which leaves the second
        // line, still at its starting stage.
        EXPECT_EQ(BuildStarBaseUpgradesAI::ChooseUpgrade(starBase), 1);
        g.m.capture.ExpectNone();
    }

    TEST(BuildStarBaseUpgradesAI, EachPurchaseOfATurnDrawsItsStarBaseAgain)
    {
        StarBaseUpgradeGame g(2);
        ASSERT_EQ(g.Player().GetStyleValue(PlayerAIStyleEntry::UpgradeStarBase), 2);
        StarBase& first = g.MakeStarBase();
        StarBase& second = g.MakeStarBase();
        g.SetCredits(1000.0f);
        g_Core.GetDeterministicRandomStream().Seed(5);
        // A copy, so drawing from it later does not advance the global stream. It has to be taken
        // after seeding and before Step, so that both streams start from the same state.
        RandomStream expected = g_Core.GetDeterministicRandomStream();
        EXPECT_FALSE(g.Updater().Step());
        // Two candidates each time; the stage goes to the first upgrade of the drawn one.
        int bought[2] = {0, 0};
        for (int purchase = 0; purchase < 2; ++purchase)
        {
            // Replays the draws Step should have made, one among two star bases per purchase:
            // draws of 0 and 1 give one stage each, while 1 and 1 give both stages to the second
            // star base.
            ++bought[expected.RandomIndex(2)];
        }
        // Equal seeds after two replayed draws show that Step drew exactly once per purchase; one
        // draw more or less would leave the streams apart.
        EXPECT_EQ(g_Core.GetDeterministicRandomStream().GetSeed(), expected.GetSeed());
        // Both lines are summed because a star base drawn twice has its first line busy after the
        // first purchase, so the second stage goes to the other line.
        EXPECT_EQ(g.Queued(first, 0) + g.Queued(first, 1), bought[0]);
        EXPECT_EQ(g.Queued(second, 0) + g.Queued(second, 1), bought[1]);
        EXPECT_FLOAT_EQ(g.Build().GetSpending(BuildSpendingType::StarBaseUpgrade), 200.0f);
        g.m.capture.ExpectNone();
    }

    TEST(BuildStarBaseUpgradesAI, NoStagesToBuyOrNoMoneyDecideWhetherItHandsOver)
    {
        struct Case
        {
            const char* what;
            int stagesPerTurn;
            float credits;
            bool handsOver;
            int queued;
        };
        // Of these values only 0 hands over; -1 buys nothing either but stays current. In the
        // third case 150 credits pay for one stage at 100, and the remaining 50 are short of the
        // second, so Step returns false to wait for more.
        const Case cases[] = {
            {"a style value of 0 buys nothing", 0, 1000.0f, true, 0},
            {"a shortfall of credits saves up", 1, 50.0f, false, 0},
            {"credits for one of two stages buy it and save up", 2, 150.0f, false, 1},
            {"a negative style value buys nothing and stays", -1, 1000.0f, false, 0},
        };
        for (const Case& c : cases)
        {
            StarBaseUpgradeGame g(c.stagesPerTurn);
            StarBase& starBase = g.MakeStarBase();
            g.SetCredits(c.credits);
            // Sampled after the setup, so that draws made while building the game are not blamed
            // on Step.
            const int32_t seed = g_Core.GetDeterministicRandomStream().GetSeed();
            EXPECT_EQ(g.Updater().Step(), c.handsOver) << c.what;
            EXPECT_EQ(g.Queued(starBase, 0) + g.Queued(starBase, 1), c.queued) << c.what;
            if (c.stagesPerTurn <= 0)
            {
                EXPECT_EQ(g_Core.GetDeterministicRandomStream().GetSeed(), seed) << c.what << ": nothing drawn";
            }
            g.m.capture.ExpectNone();
        }
    }

    TEST(BuildStarBaseUpgradesAI, ItsSkipFlagSavesLoadsAndSavesAlikeAndAddsOneToTheChecksum)
    {
        StarBaseUpgradeGame g(1);
        g.MakeStarBase();
        g.SetCredits(1000.0f);
        const uint32_t before = g.Build().GetCheckSum();
        g.Updater().SetStateSkipped(true);
        // The flag is the only thing changed between the two checksums. The sum is unsigned, so it
        // wraps to 0 instead of overflowing if the first one is the largest value.
        EXPECT_EQ(g.Build().GetCheckSum(), before + 1u);
        EXPECT_FALSE(g.Updater().Step());
        // Comes after a step with the flag set, so the round trip also covers the state which that
        // step leaves behind.
        ExpectSaveLoadSave(g.World());
        g.m.capture.ExpectNone();
    }
}
