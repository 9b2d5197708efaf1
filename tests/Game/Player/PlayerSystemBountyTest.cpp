// The player system's bounty settlement: what a kill earns, who pays it, the
// notice that the bounty on a player is gone, and the pirate raids' reset of
// the notices.

#include "Game/Player/PlayerSystem.h"

#include "Game/Entity/Interfaces/IFighter.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"

#include "Support/ReportCapture.h"
#include "Support/StandInEntities.h"
#include "Support/TestStringTable.h"

#include "EconomyTestGame.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace Kvar
{
    namespace
    {
        using Kvar::Test::EconomyTestGame;
        using Kvar::Test::ReportCapture;
        using Kvar::Test::TestEntity;
        namespace TestKind = Kvar::Test::TestKind;

        class IllusionFighter final : public Entity, public IPlayerOwned, public IFighter
        {
        public:
            explicit IllusionFighter(EntityDef& def) : Entity(&def), IPlayerOwned(this), IFighter(this)
            {
                MakeIllusion(1000.0f);
            }
            KVAR_ENTITY_ACCESSORS(IPlayerOwned)
            KVAR_ENTITY_ACCESSORS(IFighter)
        };

        // Bounty is paid at one credit per experience point.
        void SetFlatBountyRate(Kvar::Test::TestWorld& world)
        {
            world.constants.bountyThresholdMin = 0.0f;
            world.constants.bountyThresholdMax = 1000.0f;
            world.constants.bountyPerExperiencePointMin = 1.0f;
            world.constants.bountyPerExperiencePointMax = 1.0f;
        }

        TestEntity& Victim(Kvar::Test::TestWorld& world, int owner, float experience)
        {
            TestEntity& ship = world.Create(TestKind::Frigate);
            ship.experienceForDestroying = experience;
            ship.SetPlayerIndex(owner, 0);
            return ship;
        }

        float BountyOn(EconomyTestGame& game, int payer, int target)
        {
            return game.Player(payer).GetBountyOnPlayer(target, UISimulationContext::Simulation);
        }
    }

    // The payout comes from the bounties on the victim in player order,
    // as far as each goes; once none is left everyone hears of it.
    TEST(PlayerSystemBounty, AKillIsPaidFromTheBountiesInPlayerOrder)
    {
        ReportCapture capture;
        const Kvar::Test::TestStringTable texts(
            std::vector<std::pair<std::string, std::string>>{{"IDS_GAMEMESSAGE_BOUNTYALLDEPLETED", "No bounty left on %s"}});
        EconomyTestGame game(10);
        game.world->localPlayerIndex = 0;
        SetFlatBountyRate(*game.world);
        game.Player(0).ChangeBountyOnPlayer(5, 100.0f, false);
        game.Player(3).ChangeBountyOnPlayer(5, 100.0f, false);
        PlayerSystem& system = game.world->playerSystem;

        TestEntity& first = Victim(*game.world, 5, 150.0f);
        EXPECT_EQ(150.0f, system.GetBountyForKill(7, first)) << "capped by the unit's worth";
        system.OnEntityKilled(7, first);
        capture.Expect({u"Player:7 has received a bounty of 150.00 for killing (Player:5)\n"});
        EXPECT_EQ(150.0f, game.Player(7).GetResourceAmount(Resource::Credits));
        EXPECT_EQ(game.Player(7).booked.back(), "GainedFromBountyRewarded Credits 150");
        EXPECT_EQ(0.0f, BountyOn(game, 0, 5));
        EXPECT_EQ(50.0f, BountyOn(game, 3, 5));
        EXPECT_TRUE(game.world->GameEvents().events.empty());

        TestEntity& second = Victim(*game.world, 5, 80.0f);
        system.OnEntityKilled(7, second);
        capture.Expect({u"Player:7 has received a bounty of 50.00 for killing (Player:5)\n"});
        EXPECT_EQ(200.0f, game.Player(7).GetResourceAmount(Resource::Credits)) << "the 50 that were left";
        EXPECT_EQ(0.0f, system.GetBountyOnPlayer(5, UISimulationContext::Simulation));
        ASSERT_EQ(1u, game.world->GameEvents().events.size());
        EXPECT_EQ(GameEventType::BountyAllDepleted, game.world->GameEvents().events[0].type);
        EXPECT_EQ(game.world->GameEvents().lines[0], "BountyAllDepleted -1 No bounty left on ");
        capture.ExpectNone();
    }

    // The killer's own bounty is no reward to it, but the payout takes it
    // first when it comes first in player order.
    TEST(PlayerSystemBounty, TheKillersOwnBountyIsPaidOutButNotEarned)
    {
        ReportCapture capture;
        EconomyTestGame game(10);
        SetFlatBountyRate(*game.world);
        game.Player(0).ChangeBountyOnPlayer(5, 100.0f, false);
        game.Player(3).ChangeBountyOnPlayer(5, 100.0f, false);
        TestEntity& victim = Victim(*game.world, 5, 150.0f);
        // Through the player's own hook, as the damage model calls it.
        game.Player(0).CollectBounty(victim);
        capture.Expect({u"Player:0 has received a bounty of 100.00 for killing (Player:5)\n"});
        EXPECT_EQ(100.0f, game.Player(0).GetResourceAmount(Resource::Credits));
        EXPECT_EQ(0.0f, BountyOn(game, 0, 5));
        EXPECT_EQ(100.0f, BountyOn(game, 3, 5));
        capture.ExpectNone();
    }

    // Research raises a normal killer's cap; the pirates collect the plain
    // bounty; an illusion, a unit without a normal owner and a kill without
    // a killer earn nothing.
    TEST(PlayerSystemBounty, WhatAKillEarns)
    {
        ReportCapture capture;
        EconomyTestGame game(10, 1);
        SetFlatBountyRate(*game.world);
        game.Player(1).ChangeBountyOnPlayer(5, 1000.0f, false);
        game.Player(7).research[ResearchFloatModifierType::BountyCollectedAdjustment] = 1.0f;
        game.Player(10).research[ResearchFloatModifierType::BountyCollectedAdjustment] = 1.0f;
        game.Player(6).research[ResearchFloatModifierType::BountyCollectedAdjustment] = -1.0f;
        PlayerSystem& system = game.world->playerSystem;
        TestEntity& victim = Victim(*game.world, 5, 50.0f);
        EXPECT_EQ(100.0f, system.GetBountyForKill(7, victim));
        EXPECT_EQ(25.0f, system.GetBountyForKill(6, victim));
        EXPECT_EQ(50.0f, system.GetBountyForKill(10, victim)) << "no research factor for the pirates";

        static Kvar::Test::StandInDef def;
        Entity& illusion = game.world->Adopt(std::make_unique<IllusionFighter>(def));
        illusion.GetIPlayerOwnedPtr()->SetPlayerIndex(5, 0);
        EXPECT_EQ(0.0f, system.GetBountyForKill(7, illusion));
        TestEntity& npcs = Victim(*game.world, 10, 50.0f);
        EXPECT_EQ(0.0f, system.GetBountyForKill(7, npcs));

        system.OnEntityKilled(-1, victim);
        EXPECT_EQ(1000.0f, BountyOn(game, 1, 5));
        capture.ExpectNone();
    }

    TEST(PlayerSystemBounty, ARaidLaunchedWithTeamsLockedClearsTheWaitingNotices)
    {
        ReportCapture capture;
        EconomyTestGame game;
        game.Player(0).ChangeBountyOnPlayer(1, 300.0f, false);
        game.world->playerSystem.OnPirateRaidLaunched();
        EXPECT_EQ(300.0f, game.Player(1).GetBounty().pendingIncrease);
        game.world->GetGalaxySetup().gameOptions.areTeamsLocked = true;
        game.world->playerSystem.OnPirateRaidLaunched();
        EXPECT_EQ(0.0f, game.Player(1).GetBounty().pendingIncrease);
        EXPECT_EQ(300.0f, game.world->playerSystem.GetTotalBounty());
        capture.ExpectNone();
    }
}
