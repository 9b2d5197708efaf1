// The bounty updater on the quest game's real players and the galaxy's real
// pirate raids: its bid count, the choice of the player to bid on, the
// amount of a bid, the bid itself while the pirates have warned of a raid,
// and its saved form.

#include "Game/AI/BuildAI.h"

#include "Engine/Core/Core.h"
#include "Engine/Math/RandomStream.h"
#include "Game/AI/PlayerDiplomacyAI.h"
#include "Game/AI/RelationshipModifier.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/PlayerAIDifficulty.h"
#include "Game/Player/PlayerAIStyle.h"
#include "Game/Player/PlayerAIStyleEntry.h"
#include "Game/Player/PlayerSystem.h"
#include "Support/QuestGame.h"

#include <gtest/gtest.h>

#include <set>

namespace Kvar::Test
{
    namespace
    {
        // The quest game's four players with a bounty step of 250 and no
        // bounty on anybody; relationships of player 0 toward the others
        // set by hand.
        class BountyGame
        {
        public:
            BountyGame()
            {
                q.World().constants.changeBountySmallAmount = 250.0f;
                for (int i = 0; i < QuestGame::PLAYERS; ++i)
                {
                    q.World().playerSetup.GetSlot(i).aiDifficulty = PlayerAIDifficulty::Hard;
                }
            }

            IPlayer& Player(int i = 0) { return q.Player(i); }
            BuildBountyAI& Bounty(int i = 0) { return Player(i).GetBuildAI().GetBountyAI(); }
            // Player 3 (not one of the candidates here) places it.
            void SetBounty(int target, float amount)
            {
                const int placer = target == 3 ? 2 : 3;
                const float now = q.World().playerSystem.GetBountyOnPlayer(target, UISimulationContext::Simulation);
                Player(placer).ChangeBountyOnPlayer(target, amount - now, false);
            }
            void SetRelationship(int other, float value)
            {
                Player(0).GetDiplomacyAI().GetPlayerInfo(other)->relationshipMod[RelationshipModifier::Missions] = value;
            }
            // The pirates (who hold a planet) warn player 0 of a raid.
            void WarnOfRaid()
            {
                PirateRaidSystem& raids = q.StartPirates();
                q.Planet(QuestGame::PIRATE);
                Player(1).ChangeBountyOnPlayer(0, 1.0f, false);
                QuestGame::SetTime(101.0);
                raids.Update(1.0f);
                q.capture.TakeAll();
                ASSERT_EQ(raids.GetState(), PirateRaidSystem::STATE_RAID_ANNOUNCED);
                ASSERT_EQ(raids.GetCurrentTargetPlayer(), q.World().GetPlayer(0));
            }
            void SetCredits(float credits) { q.SetStocks(0, credits, 0.0f, 0.0f); }

            QuestGame q;
        };
    }

    TEST(BuildBountyAI, TheBidCountIsDrawnFromOneToTheStylesMaximumAndIsOneOutsideTheNormalPlayers)
    {
        BountyGame g;
        g.q.World().constants.playerAISharedDef.tables[PlayerAIStyle::Aggressive].values[PlayerAIStyleEntry::MaxBountyBidCount] = 4;
        g.q.World().playerSetup.GetSlot(0).aiStyle = PlayerAIStyle::Aggressive;
        std::set<int> counts;
        for (int seed = 1; seed <= 12; ++seed)
        {
            g_Core.GetDeterministicRandomStream().Seed(uint32_t(seed));
            RandomStream expected = g_Core.GetDeterministicRandomStream();
            g.Bounty(0).ResetBidCount();
            const int drawn = std::min(4, int(4.0f * expected.NextUnit()) + 1);
            EXPECT_EQ(g.Bounty(0).GetBidCount(), drawn) << seed;
            counts.insert(drawn);
            // The pirate player draws too, and always gets one bid.
            g.Bounty(QuestGame::PIRATE).ResetBidCount();
            expected.NextUnit();
            EXPECT_EQ(g.Bounty(QuestGame::PIRATE).GetBidCount(), 1) << seed;
            EXPECT_EQ(g_Core.GetDeterministicRandomStream().NextUnit(), expected.NextUnit()) << seed;
        }
        EXPECT_GE(counts.size(), 3u);
        EXPECT_EQ(*counts.begin(), 1);
    }

    TEST(BuildBountyAI, TheLeastLikedPlayerNearTheTopBountyIsChosen)
    {
        // Player 1 is liked best, 3 least; 3's bounty is just outside the window.
        const struct
        {
            float bounties[3];
            int chosen;
            float bounty;
        } cases[] = {
            {{1000.0f, 500.0f, 499.0f}, 2, 500.0f},
            {{4000.0f, 3000.0f, 2999.0f}, 2, 3000.0f},
            {{1000.0f, 499.0f, 0.0f}, 1, 1000.0f},
            // Nobody has a bounty: everybody is near the top of 0.
            {{0.0f, 0.0f, 0.0f}, 3, 0.0f},
        };
        for (const auto& c : cases)
        {
            BountyGame g;
            for (int other = 1; other <= 3; ++other)
            {
                g.SetBounty(other, c.bounties[other - 1]);
                g.SetRelationship(other, float(8 - 3 * other));
            }
            float bounty = -1.0f;
            EXPECT_EQ(g.Bounty().ChooseBountyTarget(bounty), c.chosen) << c.bounties[0];
            EXPECT_EQ(bounty, c.bounty) << c.bounties[0];
        }
    }

    TEST(BuildBountyAI, WithEveryNearPlayerLikedAtTheCapTheFirstIsChosenAndLockedTeamsSpareTeamMates)
    {
        BountyGame g;
        for (int other = 1; other <= 3; ++other)
        {
            g.SetBounty(other, 100.0f * float(other));
            // Held at twice the maximum relationship of 10.
            g.SetRelationship(other, 100.0f);
        }
        float bounty = 0.0f;
        EXPECT_EQ(g.Bounty().ChooseBountyTarget(bounty), 1);
        EXPECT_EQ(bounty, 100.0f);

        // Player 1 in player 0's team, with the teams locked.
        g.SetRelationship(2, 5.0f);
        g.SetRelationship(1, 0.0f);
        for (int i = 0; i < QuestGame::PLAYERS; ++i)
        {
            g.q.World().playerSetup.GetSlot(i).teamIndex = i == 1 ? 0 : i;
        }
        EXPECT_EQ(g.Bounty().ChooseBountyTarget(bounty), 1);
        g.q.World().GetGalaxySetup().gameOptions.areTeamsLocked = true;
        EXPECT_EQ(g.Bounty().ChooseBountyTarget(bounty), 2);
        EXPECT_EQ(bounty, 200.0f);
        g.q.capture.TakeAll();
    }

    TEST(BuildBountyAI, ABidOvertakesByWholeStepsOrTakesCreditsBelowOneStep)
    {
        // Own bounty 300 unless said; the chosen player's bounty 100; step 250.
        const struct
        {
            float own;
            float credits;
            float pay;
        } cases[] = {
            {300.0f, 200.0f, 200.0f}, {300.0f, 249.0f, 249.0f}, {300.0f, 1000.0f, 250.0f},
            {300.0f, 150.0f, 250.0f}, // fewer credits than the difference: a whole step, to be saved up for
            {100.0f, 1000.0f, 250.0f}, {100.0f, 40.0f, 40.0f}, // equal bounties: one step, or all credits below it
            {700.0f, 1000.0f, 750.0f}, {50.0f, 1000.0f, 0.0f},
        };
        for (const auto& c : cases)
        {
            BountyGame g;
            g.SetBounty(0, c.own);
            g.SetCredits(c.credits);
            EXPECT_EQ(g.Bounty().GetBountyToPay(100.0f), c.pay) << c.own << " " << c.credits;
        }
        // Without a step (the pirate screen's amount) nothing is bid.
        BountyGame g;
        g.SetBounty(0, 300.0f);
        g.SetCredits(1000.0f);
        g.q.World().constants.changeBountySmallAmount = 0.0f;
        EXPECT_EQ(g.Bounty().GetBountyToPay(100.0f), 0.0f);
    }

    TEST(BuildBountyAI, UnderARaidWarningABidMovesTheRaidAndShortCreditsKeepTheUpdaterCurrent)
    {
        BountyGame g;
        BuildBountyAI& bounty = g.Bounty();
        g.SetRelationship(1, 5.0f);
        g.SetRelationship(2, 0.0f);
        g.SetRelationship(3, 5.0f);
        g.SetCredits(1000.0f);
        bounty.ResetBidCount();
        ASSERT_EQ(bounty.GetBidCount(), 1);
        // No raid warned of: nothing to do.
        EXPECT_FALSE(bounty.WantsToRun());
        EXPECT_TRUE(bounty.Step());
        g.WarnOfRaid();
        g.SetBounty(0, 300.0f);
        EXPECT_TRUE(bounty.WantsToRun());

        // 100 credits buy less than the whole step the difference needs.
        g.SetCredits(100.0f);
        EXPECT_FALSE(bounty.Step());
        EXPECT_EQ(bounty.GetBidCount(), 1);
        g.SetCredits(1000.0f);
        EXPECT_TRUE(bounty.Step());
        EXPECT_EQ(g.q.World().playerSystem.GetBountyOnPlayer(2, UISimulationContext::Simulation), 500.0f);
        EXPECT_EQ(g.Player().GetResourceAmount(Resource::Credits), 500.0f);
        EXPECT_EQ(g.Player().GetBuildAI().GetSpending(BuildSpendingType::Bounty), 500.0f);
        EXPECT_EQ(bounty.GetBidCount(), 0);
        EXPECT_FALSE(bounty.WantsToRun());
        // The pirates now go for the highest bounty.
        EXPECT_EQ(g.q.pirates->GetCurrentTargetPlayer(), g.q.World().GetPlayer(2));
        g.q.capture.TakeAll();
    }

    TEST(BuildBountyAI, TheBidCountSavesAndAddsToTheBuildAIChecksum)
    {
        BountyGame g;
        g.q.World().constants.playerAISharedDef.tables[PlayerAIStyle::Aggressive].values[PlayerAIStyleEntry::MaxBountyBidCount] = 9;
        g.q.World().playerSetup.GetSlot(0).aiStyle = PlayerAIStyle::Aggressive;
        BuildAI& build = g.Player().GetBuildAI();
        ASSERT_EQ(build.GetBountyAI().GetBidCount(), 0);
        const uint32_t before = build.GetCheckSum();
        int count = 0;
        for (int seed = 1; count < 2 && seed < 50; ++seed)
        {
            g_Core.GetDeterministicRandomStream().Seed(uint32_t(seed));
            build.GetBountyAI().ResetBidCount();
            count = build.GetBountyAI().GetBidCount();
        }
        ASSERT_GE(count, 2);
        EXPECT_EQ(build.GetCheckSum() - before, uint32_t(count));
        ExpectSaveLoadSave(g.q.World());
        g.q.capture.TakeAll();
    }
    TEST(BuildAI, ABountyUpdaterThatWantsToRunIsMadeCurrentFirst)
    {
        BountyGame g;
        g.WarnOfRaid();
        g.SetBounty(0, 300.0f);
        g.SetCredits(100.0f);
        BuildAI& build = g.Player().GetBuildAI();
        build.GetBountyAI().ResetBidCount();
        ASSERT_TRUE(build.GetBountyAI().WantsToRun());
        // Ahead of the planet upgrades a player without a home planet would
        // start with; short of the bid's credits, it stays current.
        QuestGame::SetTime(102.0);
        build.Update();
        EXPECT_EQ(build.GetCurrentState(), &build.GetBountyAI());
        EXPECT_FALSE(build.GetBountyAI().IsStateSkipped());
        EXPECT_EQ(build.GetBountyAI().GetBidCount(), 1);
        // With the credits the bid is placed and the cycle goes on past it.
        g.SetCredits(1000.0f);
        QuestGame::SetTime(103.0);
        build.Update();
        EXPECT_EQ(build.GetSpending(BuildSpendingType::Bounty), 500.0f);
        EXPECT_NE(build.GetCurrentState(), &build.GetBountyAI());
        g.q.capture.TakeAll();
    }
}
