/*
 * Exercises alliances between players, where each side holds its own flag per type and an alliance
 * stands only when both flags are set. A first ChangeAlliance is thus an offer, the other side's
 * is the acceptance, and taking either flag back ends the alliance. The tests follow this from the
 * check of whether a change is allowed, through the log, event and system notices that a change
 * sends, to the grace period after a broken treaty and the research bonus of a pact. The last test
 * covers indexes that can hold no alliance and the difference between pending and committed flags.
 */
#include "Game/Player/IPlayer.h"
#include "Game/Research/ResearchModifierTable.h"

#include "Support/ReportCapture.h"
#include "Support/TestPlayerGame.h"
#include "Support/TestStringTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Kvar
{
    namespace
    {
        using Kvar::Test::ReportCapture;
        using Kvar::Test::TestPlayerGame;
        using A = AllianceType;
        using S = CanChangeAllianceStatus;
        namespace UI = UISimulationContext;

        // The unlock of a pact and the bonus subject it names.
        void AddPact(TestPlayerGame& game, AllianceType::Enum type, const char16_t* unlock, const char16_t* bonus)
        {
            // The two subjects are tied by name only: the unlocking one carries the pact type and
            // the definition name of the bonus one. Both tests that use this call it before Start.
            ResearchBoolModifierTable& table =
                game.AddSubject(unlock, ResearchField::Diplomacy, 1).researchSubjectDef.boolModifierTables.AddNew();
            table.modifierType = ResearchBoolModifierType::UnlockPact;
            table.allianceType = type;
            table.pactUnlockEntityDefName = EntityDefName(bonus);
            ResearchFloatModifierTable& effect =
                game.AddSubject(bonus, ResearchField::PactBonus, 1).researchSubjectDef.floatModifierTables.AddNew();
            effect.modifierType = ResearchFloatModifierType::ResearchCostAdjustment;
            effect.baseValue = 0.0f;
            // The modifier is the base plus the level times this value: 0 at level 0 and 0 + 1 *
            // -0.25 = -0.25 at level 1. A test can thus read the bonus level from the modifier
            // too.
            effect.perLevelValue = -0.25f;
        }

        // Keeps just the text of the reports, in the order they were made, so that a whole log can
        // be compared with one list.
        template <class Reports>
        std::vector<std::u16string> Texts(const Reports& reports)
        {
            std::vector<std::u16string> texts;
            for (const auto& report : reports)
            {
                texts.push_back(report.text);
            }
            return texts;
        }
    }

    TEST(PlayerAlliance, CanChangeTestsInFirstMatchOrder)
    {
        ReportCapture capture;
        TestPlayerGame game;
        AddPact(game, A::ResearchPact, u"PactLore", u"PactBonus");
        game.Start(3);
        IPlayer& a = game.Player(0);
        IPlayer& b = game.Player(1);
        IPlayer& c = game.Player(2);
        // Only the two players and the type vary. The answers are for setting a flag, read in the
        // simulation's context.
        const auto status = [&](IPlayer& from, int to, A::Enum type) {
            return from.GetCanChangeAllianceStatus(to, type, true, UI::Simulation);
        };

        EXPECT_EQ(S::CanChange, status(a, 1, A::Trade));
        EXPECT_EQ(S::NeedCeaseFire, status(a, 1, A::PeaceTreaty));
        EXPECT_EQ(S::NeedMoreResearch, status(a, 1, A::ResearchPact));
        // Only player 0 has set its flag, which is an offer and not a truce, so player 1 is still
        // told that a cease-fire is needed.
        a.ChangeAlliance(1, A::CeaseFire, true);
        EXPECT_EQ(S::NeedCeaseFire, status(b, 0, A::PeaceTreaty));
        // The own peace offer stands in for the missing truce.
        a.ChangeAlliance(1, A::PeaceTreaty, true);
        EXPECT_EQ(S::CanChange, status(a, 1, A::PeaceTreaty));
        b.ChangeAlliance(0, A::CeaseFire, true);
        // Both flags are now set and the cease-fire stands. From here player 0 can no longer
        // change it by this way and is told to go to war.
        EXPECT_EQ(S::MustGoToWar, status(a, 1, A::CeaseFire));
        EXPECT_EQ(S::CanChange, status(b, 0, A::PeaceTreaty));

        // Teams locked: the alliances proper are closed, pacts go on to their own tests.
        game.World().GetGalaxySetup().gameOptions.areTeamsLocked = true;
        EXPECT_EQ(S::DisabledByGameSettings, status(a, 1, A::CeaseFire));
        EXPECT_EQ(S::DisabledByGameSettings, status(c, 0, A::Trade));
        EXPECT_EQ(S::NeedMoreResearch, status(a, 1, A::ResearchPact));
        // The flags of the cease-fire are still stored while teams are locked, but they do not
        // count as peace. Once the lock is lifted the same flags count again without a new offer.
        EXPECT_FALSE(a.IsAtPeaceWith(1));
        game.World().GetGalaxySetup().gameOptions.areTeamsLocked = false;
        EXPECT_TRUE(a.IsAtPeaceWith(1));

        // An offer received needs no research to answer; one's own pact blocks a second.
        game.Subject(0, u"PactLore").StartUpgrade(false);
        game.Subject(1, u"PactLore").StartUpgrade(false);
        EXPECT_EQ(S::CanChange, status(a, 2, A::ResearchPact));
        // From here player 0 holds a pact flag towards player 2 alone. This unanswered offer
        // already blocks a pact with player 1, seen from either side: player 0 has a pact, and
        // player 1 finds its target taken. Player 2 has not researched PactLore and may still
        // answer.
        a.ChangeAlliance(2, A::ResearchPact, true);
        EXPECT_EQ(S::AlreadyHasPact, status(a, 1, A::ResearchPact));
        EXPECT_EQ(S::CanChange, status(c, 0, A::ResearchPact));
        EXPECT_EQ(S::TargetPlayerAlreadyHasPact, status(b, 0, A::ResearchPact));

        // A player who lost ends every change.
        c.SetLost(1);
        EXPECT_EQ(S::OneOrMorePlayersHasLost, status(a, 2, A::Trade));
        EXPECT_EQ(S::OneOrMorePlayersHasLost, status(c, 1, A::ResearchPact));
        capture.TakeAll();
    }

    TEST(PlayerAlliance, ChangesAreLoggedPostedToTheLocalPlayerAndListed)
    {
        ReportCapture capture;
        // In each message the first %s takes the player's name and the second the alliance's.
        // Trade is the only type used here, so it is the only type name supplied.
        Kvar::Test::TestStringTable strings({{"IDS_GAMEMESSAGE_ALLIANCEOFFERED", "%s offers %s"},
                                             {"IDS_GAMEMESSAGE_ALLIANCEFORMED", "%s formed %s"},
                                             {"IDS_GAMEMESSAGE_ALLIANCEBROKEN", "%s broke %s"},
                                             {"IDSAllianceTypeNameTrade", "trade"}});
        TestPlayerGame game;
        game.Start(2);
        game.World().localPlayerIndex = 1;
        IPlayer& a = game.Player(0);
        IPlayer& b = game.Player(1);
        a.SetIdentity(u"Ann", u"", 0, 0);
        const std::string aID = std::to_string(a.GetEntity()->GetEntityID());

        a.ChangeAlliance(1, A::Trade, true);
        // Setting a flag that is already set does nothing. The five changes in this test therefore
        // leave four log lines and four notices to each system.
        a.ChangeAlliance(1, A::Trade, true);
        b.ChangeAlliance(0, A::Trade, true);
        EXPECT_EQ(std::vector<int>{b.GetEntity()->GetEntityID()}, Kvar::Test::IDs(a.GetTradePartnerPlayers()));
        EXPECT_EQ(std::vector<int>{a.GetEntity()->GetEntityID()}, Kvar::Test::IDs(b.GetTradePartnerPlayers()));
        EXPECT_TRUE(a.IsSelfOrTradePartner(1));
        a.ChangeAlliance(1, A::Trade, false);
        // Player 1's flag is still set at this point, yet both lists are empty, because a partner
        // is listed only while both flags stand.
        EXPECT_TRUE(a.GetTradePartnerPlayers().IsEmpty());
        EXPECT_TRUE(b.GetTradePartnerPlayers().IsEmpty());
        // The word logged depends on the other side. Player 0 broke a standing trade, whereas
        // player 1 now takes back a flag that is no longer answered, which is logged as revoked.
        b.ChangeAlliance(0, A::Trade, false);
        EXPECT_EQ((std::vector<std::u16string>{u"DIPLOMACY: Player 0 Offer Trade w/r to Player 1 at 0.000000\n",
                                               u"DIPLOMACY: Player 1 Accept Trade w/r to Player 0 at 0.000000\n",
                                               u"DIPLOMACY: Player 0 Broke Trade w/r to Player 1 at 0.000000\n",
                                               u"DIPLOMACY: Player 1 Revoked Trade w/r to Player 0 at 0.000000\n"}),
                  Texts(capture.TakeAll()));
        // Only player 0's changes concern the local player 1.
        EXPECT_EQ((std::vector<std::string>{"AllianceOtherOffered " + aID + " Ann offers trade",
                                            "AllianceOtherBroken " + aID + " Ann broke trade"}),
                  game.World().GameEvents().lines);
        // Each change told the attack and orbit systems.
        EXPECT_EQ(4, game.World().attackSystemAllianceNotices);
        EXPECT_EQ(4, game.World().orbitSystemAllianceNotices);
        capture.ExpectNone();
    }

    TEST(PlayerAlliance, ABrokenPeaceTreatyStaysFriendlyThroughItsGracePeriod)
    {
        ReportCapture capture;
        TestPlayerGame game;
        game.Start(2);
        // The cool-down is set to a known length so that the times below can be worked out: a
        // treaty broken at 5 is friendly until about 35.
        game.World().constants.timeForPeaceTreatyCooldown = 30.0f;
        IPlayer& a = game.Player(0);
        IPlayer& b = game.Player(1);
        EXPECT_TRUE(a.IsEnemyPlayer(1));
        for (A::Enum type : {A::CeaseFire, A::PeaceTreaty})
        {
            a.ChangeAlliance(1, type, true);
            b.ChangeAlliance(0, type, true);
        }
        EXPECT_TRUE(a.IsFriendlyPlayer(1));
        EXPECT_EQ(std::vector<int>{b.GetEntity()->GetEntityID()}, Kvar::Test::IDs(a.GetPeaceTreatyPlayers()));
        game.World().TickUntil(5.0);
        // One side's call ends the treaty for both, and the friendliness of the grace period is
        // checked from both sides too.
        a.BreakAllAlliancesWith(1);
        capture.TakeAll();
        EXPECT_TRUE(a.GetPeaceTreatyPlayers().IsEmpty());
        EXPECT_TRUE(a.IsInGracePeriod(1));
        EXPECT_TRUE(a.IsFriendlyPlayer(1));
        EXPECT_TRUE(b.IsFriendlyPlayer(0));
        // The whole 30 seconds should be left right after the break. The small tolerance allows
        // for the tick not stopping exactly at 5.0.
        EXPECT_NEAR(30.0f, a.GetGracePeriodTimeLeft(1), 0.02f);
        // The count is noted after the break, so that only notices sent by UpdateGracePeriods can
        // move it. While the period runs, the update must send none.
        const int notices = game.World().attackSystemAllianceNotices;
        a.UpdateGracePeriods();
        EXPECT_EQ(notices, game.World().attackSystemAllianceNotices);

        // Half a second past the end at 35. The player counts as an enemy as soon as the time is
        // over, before UpdateGracePeriods has been called.
        game.World().TickUntil(35.5);
        EXPECT_TRUE(a.IsEnemyPlayer(1));
        a.UpdateGracePeriods();
        // The second update must find nothing left to announce: the end of the period is told to
        // the attack and orbit systems once, not on each update. Both counters stood level before,
        // so one noted value serves for both.
        a.UpdateGracePeriods();
        EXPECT_EQ(notices + 1, game.World().attackSystemAllianceNotices);
        EXPECT_EQ(notices + 1, game.World().orbitSystemAllianceNotices);
        capture.ExpectNone();
    }

    TEST(PlayerAlliance, AGracePeriodGivesWayToAnAllianceMadeAgainWithinIt)
    {
        ReportCapture capture;
        TestPlayerGame game;
        game.Start(2);
        game.World().constants.timeForPeaceTreatyCooldown = 30.0f;
        IPlayer& a = game.Player(0);
        IPlayer& b = game.Player(1);
        // Asked while the players are still at war, so an enemy answer kept from this call would
        // show up in the checks further down, after the state has changed.
        EXPECT_TRUE(a.IsEnemy(b.GetEntity()));
        // The treaty is formed without a cease-fire before it. ChangeAlliance does not hold to
        // that order here; the rule is answered by GetCanChangeAllianceStatus, which a caller has
        // to ask first.
        a.ChangeAlliance(1, A::PeaceTreaty, true);
        b.ChangeAlliance(0, A::PeaceTreaty, true);
        game.World().TickUntil(5.0);
        a.BreakAllAlliancesWith(1);
        EXPECT_TRUE(a.IsInGracePeriod(1));
        EXPECT_FALSE(a.IsEnemy(b.GetEntity()));
        a.ChangeAlliance(1, A::CeaseFire, true);
        EXPECT_TRUE(a.IsInGracePeriod(1)) << "one side's flag is no alliance";
        // The second flag makes the cease-fire real, and that ends the grace period for both sides
        // at once instead of letting it run until 35.
        b.ChangeAlliance(0, A::CeaseFire, true);
        EXPECT_FALSE(a.IsInGracePeriod(1));
        EXPECT_FALSE(b.IsInGracePeriod(0));
        EXPECT_TRUE(a.IsFriendlyPlayer(1));
        EXPECT_FALSE(a.IsEnemy(b.GetEntity()));
        // Well past 35, when the grace period would have ended in any case. The players stay
        // friendly only because of the new cease-fire.
        game.World().TickUntil(40.0);
        EXPECT_FALSE(a.IsInGracePeriod(1));
        EXPECT_TRUE(a.IsFriendlyPlayer(1)) << "the cease-fire holds after the cool-down";
        capture.TakeAll();
        capture.ExpectNone();
    }

    TEST(PlayerAlliance, TheFirstPactPartnerRaisesTheBonusAndTheLastOneGoneLowersIt)
    {
        ReportCapture capture;
        TestPlayerGame game;
        AddPact(game, A::ResearchPact, u"PactLore", u"PactBonus");
        game.Start(3);
        for (int i = 0; i < 3; ++i)
        {
            game.Subject(i, u"PactLore").StartUpgrade(false);
        }
        IPlayer& a = game.Player(0);
        IPlayer& b = game.Player(1);
        IPlayer& c = game.Player(2);
        a.ChangeAlliance(1, A::ResearchPact, true);
        // An offer alone gives no bonus. The level rises for both players when the second flag
        // makes the pact stand.
        EXPECT_EQ(0, game.Subject(0, u"PactBonus").GetCurrentLevel());
        b.ChangeAlliance(0, A::ResearchPact, true);
        EXPECT_EQ(1, game.Subject(0, u"PactBonus").GetCurrentLevel());
        EXPECT_EQ(1, game.Subject(1, u"PactBonus").GetCurrentLevel());
        EXPECT_FLOAT_EQ(-0.25f, a.GetResearchFloatModifier(ResearchFloatModifierType::ResearchCostAdjustment));
        EXPECT_EQ(1, a.GetAllianceCount(A::ResearchPact));

        // A second partner (held from before) does not raise it again.
        a.GetAllianceStatus(2, A::ResearchPact).isAllied = true;
        c.GetAllianceStatus(0, A::ResearchPact).isAllied = true;
        a.ApplyPactBonus(2, A::ResearchPact, true, EntityDefName(u"PactBonus"));
        EXPECT_EQ(1, game.Subject(0, u"PactBonus").GetCurrentLevel());

        // Losing one of two keeps it; losing the last lowers it.
        b.ChangeAlliance(0, A::ResearchPact, false);
        EXPECT_EQ(1, game.Subject(0, u"PactBonus").GetCurrentLevel());
        EXPECT_EQ(0, game.Subject(1, u"PactBonus").GetCurrentLevel());
        c.ChangeAlliance(0, A::ResearchPact, false);
        EXPECT_EQ(0, game.Subject(0, u"PactBonus").GetCurrentLevel());
        EXPECT_FLOAT_EQ(0.0f, a.GetResearchFloatModifier(ResearchFloatModifierType::ResearchCostAdjustment));
        capture.TakeAll();
    }

    TEST(PlayerAlliance, TheOwnIndexAndThePlayersPastNineHoldNoAlliance)
    {
        ReportCapture capture;
        TestPlayerGame game;
        game.Start(2);
        IPlayer& a = game.Player(0);
        // Index 0 is the player itself and 10 is the first index past nine. Neither may report a
        // flag or an alliance, for whatever type.
        for (int index : {0, 10})
        {
            SCOPED_TRACE(index);
            for (int type = 0; type < A::EnumSize; ++type)
            {
                EXPECT_FALSE(a.HasAllianceFlag(index, A::Enum(type)));
                EXPECT_FALSE(a.IsAllied(index, A::Enum(type), UI::UserInterface));
            }
        }
        // A player is friendly to itself, but not in the query about other players. Index -1 is
        // neither friend nor enemy, so one answer cannot be had by negating the other. Index 10
        // holds no alliance and counts as an enemy.
        EXPECT_TRUE(a.IsFriendlyPlayer(0));
        EXPECT_FALSE(a.IsFriendlyOtherPlayer(0));
        EXPECT_FALSE(a.IsFriendlyPlayer(-1));
        EXPECT_FALSE(a.IsEnemyPlayer(-1));
        EXPECT_TRUE(a.IsEnemyPlayer(10));
        // A change towards oneself is dropped without a log line, which the ExpectNone further
        // down confirms.
        a.ChangeAlliance(0, A::Trade, true);
        EXPECT_FALSE(a.HasAllianceFlag(0, A::Trade));
        // Statuses stored at the own index (a save may hold them) make no
        // alliance and no grace period either.
        a.GetAllianceStatus(0, A::CeaseFire).isAllied = true;
        a.GetAllianceStatus(0, A::PeaceTreaty).lastBrokenAllianceTime = 0.0f;
        EXPECT_FALSE(a.HasAllianceFlag(0, A::CeaseFire));
        EXPECT_FALSE(a.IsAllied(0, A::CeaseFire, UI::Simulation));
        EXPECT_FALSE(a.IsInGracePeriod(0));
        EXPECT_FALSE(a.IsFriendlyOtherPlayer(0));
        capture.ExpectNone();

        // Pending requests show in the user interface until the switch forces the committed values.
        a.GetAllianceStatus(1, A::Trade).pendingChanges.Add(true);
        EXPECT_TRUE(a.HasAllianceFlagInContext(1, A::Trade, UI::UserInterface));
        EXPECT_FALSE(a.HasAllianceFlagInContext(1, A::Trade, UI::Simulation));
        game.World().forceShowSimulationValues = true;
        EXPECT_FALSE(a.HasAllianceFlagInContext(1, A::Trade, UI::UserInterface));
        // The simulation reads the committed flag whatever is pending and
        // whatever the switch says.
        PlayerAlliance::AllianceStatus& trade = a.GetAllianceStatus(1, A::Trade);
        trade.isAllied = true;
        // The list now holds true and then false, over a committed true. The user interface shows
        // the newest request, so it reads false unless the switch makes it read the committed
        // value. Its answer therefore equals the switch in both passes.
        trade.pendingChanges.Add(false);
        for (const bool force : {false, true})
        {
            SCOPED_TRACE(force);
            game.World().forceShowSimulationValues = force;
            EXPECT_TRUE(a.HasAllianceFlagInContext(1, A::Trade, UI::Simulation));
            EXPECT_EQ(force, a.HasAllianceFlagInContext(1, A::Trade, UI::UserInterface));
        }
        capture.ExpectNone();
    }
}
