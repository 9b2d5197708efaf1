/*
 * Plays the diplomacy of ten players in small scenes: relationship sums, pacts and offers, quest
 * outcomes, taunts, saves, kills, foster targets and diplomatic points. A scene is a DiplomacyGame
 * with round tuning numbers; a test writes modifiers straight into a player's stored values, sets
 * pacts on both sides, moves the game clock and then runs one diplomacy step. Relationships have a
 * direction, so what player 0 holds toward player 1 is stored apart from the reverse. The clock is
 * shared by the whole process, which is why the scene sets it on creation and returns it to 0 at
 * its end. A report capture stands before the scene in each test and is checked or emptied at the
 * end.
 */
#include "Game/AI/PlayerDiplomacyAI.h"

#include "Engine/Archive/ArchiveForm.h"
#include "Engine/Archive/FileArchive.h"
#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/Core/Core.h"
#include "Engine/DataStructures/FixedVector.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/Time/TimeSystem.h"
#include "Game/AI/PlayerDiplomacyAIDef.h"
#include "Game/Entity/Interfaces/IDamage.h"
#include "Game/Entity/Interfaces/IShipBuilder.h"
#include "Game/Entity/Support/DamageInfo.h"
#include "Game/Entity/Support/EntityArchive.h"
#include "Game/Entity/LocalState.h"
#include "Game/Entity/Support/Resource.h"
#include "Game/Entity/Types/Frigate.h"
#include "Game/Entity/Types/FrigateDef.h"
#include "Game/Entity/Types/SpaceMine.h"
#include "Game/Entity/Types/SpaceMineDef.h"
#include "Game/Galaxy/GalaxySetup.h"
#include "Game/HUD/GalaxyHudNotices.h"
#include "Game/Player/PlayerAIDifficulty.h"
#include "Game/Player/PlayerRanking.h"
#include "Game/Player/PlayerSetup.h"
#include "Game/Research/ResearchModifierTable.h"
#include "Game/Player/IPlayer.h"
#include "Support/ArchiveRoundTrip.h"
#include "Support/ReportCapture.h"
#include "Support/TestPlayerGame.h"
#include "Support/TempFolder.h"
#include "Support/TestStringTable.h"
#include "Support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace Kvar::Test
{
    namespace
    {
        using A = AllianceType;
        using M = RelationshipModifier;
        using DAT = PlayerDiplomacyAI::DiplomaticActionType;

        // Ten real players of one race, each with its diplomacy sized, a
        // shared tuning record with round numbers, and players from
        // inGame on out of the game (lost). Game time starts at 100 s.
        class DiplomacyGame
        {
        public:
            // The optional function runs before the game starts, so the records and research
            // subjects it adds are there when the players are made. Players numbered inGame and
            // above are marked lost but still exist and keep their diplomacy entries.
            explicit DiplomacyGame(int inGame = 10, void (*prepare)(TestPlayerGame&) = nullptr)
            {
                if (prepare != nullptr)
                {
                    prepare(game);
                }
                game.Start(10);
                // The player system's count of normal players in the game follows the setup it
                // holds, so it gets the world's own here. A later test hands it a setup with
                // closed slots to bring that count to 0.
                game.World().playerSystem.SetPlayerSetup(game.World().playerSetup);
                // Starting at 100 s rather than 0 gives time-based steps a known span: the first
                // points step applies 100 s, and the 30 s between treaty offers has already
                // passed.
                SetTime(100.0);
                PlayerDiplomacyAIDef& def = Def();
                def.maxRelationship = 10.0f;
                def.militaryActionsMin = -5.0f;
                def.militaryActionsMax = 5.0f;
                def.militaryPresenceMin = -2.0f;
                def.militaryPresenceMax = 2.0f;
                def.rejectMissionsMin = -4.0f;
                def.aiBonusMax = 3.0f;
                def.tradeBonusRatePerTrip = 0.5f;
                def.tradeBonusCap = 2.0f;
                def.resourceGivenMax = 4.0f;
                def.creditsGivenRelationshipRatio = 0.01f;
                def.timeBetweenTreatyOffers = 30.0f;
                // Index 0 stands for an empire distance of 1, so these three entries cover the
                // distances 1 to 3 with 3, 2 and 1.
                def.adjacentTerritoryModifiers.SetSize(3);
                def.adjacentTerritoryModifiers[0] = 3.0f;
                def.adjacentTerritoryModifiers[1] = 2.0f;
                def.adjacentTerritoryModifiers[2] = 1.0f;
                for (int level = 0; level < RelationshipLevel::EnumSize; ++level)
                {
                    // Thresholds rise by 2 per level from -4. Level 3, for example, begins at 2 *
                    // 3 - 4 = 2.
                    def.flavorTextLevel[level] = 2.0f * float(level) - 4.0f;
                }
                for (int i = 0; i < 10; ++i)
                {
                    IPlayer& player = Player(i);
                    // Sizes the player's per-player entries from the list of players. It has to
                    // follow the start, which makes the players, and come before any use of
                    // Stored, which dereferences such an entry.
                    player.GetDiplomacyAI().InitPlayerInfo(*game.World().GetPlayerEntities());
                    player.InitSensorInfo(*game.World().GetPlayerEntities());
                    if (i >= inGame)
                    {
                        player.SetLost(1);
                    }
                }
            }

            // Game time outlives the scene, so it goes back to 0 here; otherwise the next test
            // would begin at whatever time this one reached.
            ~DiplomacyGame() { SetTime(0.0); }

            // Sets the time twice over, as whole hundredths and as seconds: 150.0 gives 15000 and
            // 150.0. The cast drops any fraction of a hundredth.
            static void SetTime(double seconds) { SetGameTimeQuietly(int(seconds * 100.0), seconds); }

            // Returns the world's record by reference, so a change made during a test applies at
            // once to the diplomacy of all ten players.
            PlayerDiplomacyAIDef& Def() { return game.World().constants.playerDiplomacyAIDef; }
            IPlayer& Player(int i) { return game.Player(i); }
            PlayerDiplomacyAI& Diplomacy(int i) { return Player(i).GetDiplomacyAI(); }
            // Gives direct access to one modifier that `from` holds toward `to`. Writing through
            // it passes by the caps and rules of the diplomatic actions, and the opposite
            // direction stays as it was. The entry is not checked for null, so both indices must
            // be those of existing players.
            float& Stored(int from, int to, int component)
            {
                return Diplomacy(from).GetPlayerInfo(to)->relationshipMod[component];
            }
            // Sets the flag on both sides, because a flag set by one side alone is still an offer.
            // The tests that need such an offer call ChangeAlliance for one player instead.
            void Ally(int a, int b, A::Enum type)
            {
                Player(a).ChangeAlliance(b, type, true);
                Player(b).ChangeAlliance(a, type, true);
            }
            // Asks from the first player's side whether the pact holds. A single flag is read with
            // HasAllianceFlag instead, which also sees a one-sided offer.
            bool IsAllied(int a, int b, A::Enum type)
            {
                return Player(a).IsAllied(b, type, UISimulationContext::Simulation);
            }

            TestPlayerGame game;
        };
    }

    // With a maximum of 10, three modifiers of 10 give a raw sum of 30 but count as 10. Missions
    // lie outside that group and bring the total to 20, which is twice the maximum, so the envoy
    // bonus of 5 no longer shows.
    TEST(PlayerDiplomacyAI, TheCappedGroupCountsAtMostTheMaximumAndTheWholeAtMostTwice)
    {
        ReportCapture reports;
        DiplomacyGame g;
        PlayerDiplomacyAI& d = g.Diplomacy(0);
        for (const int c : {M::Aggressiveness, M::MilitaryActions, M::ResourceGiven})
        {
            g.Stored(0, 1, c) = 10.0f;
        }
        EXPECT_FLOAT_EQ(30.0f, d.GetRelationshipModifierTotal(1));
        EXPECT_FLOAT_EQ(10.0f, d.GetRelationship(1, false));
        // Component -1 asks for no single modifier; it yields the capped 10 and not the raw 30.
        EXPECT_FLOAT_EQ(10.0f, d.GetRelationshipModifier(1, -1));
        g.Stored(0, 1, M::Missions) = 10.0f;
        EXPECT_FLOAT_EQ(20.0f, d.GetRelationship(1, false));
        g.Stored(0, 1, M::EnvoyBonus) = 5.0f;
        EXPECT_FLOAT_EQ(20.0f, d.GetRelationship(1, true));

        // Negative: raised to 0 only when asked; never to the lower table.
        g.Stored(0, 2, M::MilitaryActions) = -3.0f;
        // The sum is -3 + 1 = -2. The second argument of GetRelationship decides whether it comes
        // out as it is (true) or raised to 0 (false).
        g.Stored(0, 2, M::IsHuman) = 1.0f;
        EXPECT_FLOAT_EQ(0.0f, d.GetRelationship(2, false));
        EXPECT_FLOAT_EQ(-2.0f, d.GetRelationship(2, true));
        // Outside the players: nothing.
        EXPECT_FLOAT_EQ(0.0f, d.GetRelationship(40, true));
        // Indices outside the players, above or below, give 0 without a report, so a caller may
        // ask about one without checking it first.
        EXPECT_FLOAT_EQ(0.0f, d.GetRelationshipModifier(-1, M::Aggressiveness));
        EXPECT_EQ(std::vector<std::u16string>{}, reports.TakeTexts());
    }

    // Both rules work on reading and leave the stored values alone. That is why the territory
    // value of -2 is back, unchanged, once the alliances are broken.
    TEST(PlayerDiplomacyAI, PeaceHidesTheTerritoryAndLockedTeamsFillTheCappedGroup)
    {
        ReportCapture reports;
        DiplomacyGame g;
        PlayerDiplomacyAI& d = g.Diplomacy(0);
        g.Ally(0, 1, A::CeaseFire);
        g.Ally(0, 1, A::PeaceTreaty);
        g.Stored(0, 1, M::AdjacentTerritory) = -2.0f;
        g.Stored(0, 1, M::Aggressiveness) = 3.0f;
        g.Stored(0, 1, M::DiplomaticActions) = 1.0f;
        g.Stored(0, 1, M::IsHuman) = 2.0f;
        // The stored -2 reads as 0 during the peace treaty, and the fill worked out below relies
        // on this: counted as -2, it would leave 1 in the group and call for 9 instead of 7.
        EXPECT_FLOAT_EQ(0.0f, d.GetRelationshipModifier(1, M::AdjacentTerritory));
        EXPECT_FLOAT_EQ(1.0f, d.GetRelationshipModifier(1, M::DiplomaticActions));

        // From here on the reading of DiplomaticActions is the amount still missing to the
        // maximum, not the stored 1.
        g.game.World().GetGalaxySetup().gameOptions.areTeamsLocked = true;
        // The rest of the capped group is 3: the fill brings it to 10.
        EXPECT_FLOAT_EQ(7.0f, d.GetRelationshipModifier(1, M::DiplomaticActions));
        // The filled group gives 10, and the IsHuman value of 2 comes on top because it lies
        // outside the group.
        EXPECT_FLOAT_EQ(12.0f, d.GetRelationship(1, true));
        g.Stored(0, 1, M::MilitaryActions) = 9.0f;
        // The rest of the group is now 3 + 9 = 12, already past 10. The fill stops at 0 and does
        // not turn negative to pull the group back down.
        EXPECT_FLOAT_EQ(0.0f, d.GetRelationshipModifier(1, M::DiplomaticActions));

        g.Player(0).BreakAllAlliancesWith(1);
        EXPECT_FLOAT_EQ(-2.0f, d.GetRelationshipModifier(1, M::AdjacentTerritory));
        reports.TakeAll();
    }

    // The research that counts is that of the player being judged: player 1 completes the subject,
    // and player 0's view of it softens from -8 to -8 / 4 = -2. A positive value of 8 stays whole.
    TEST(PlayerDiplomacyAI, ResearchQuartersARacePenaltyOnly)
    {
        ReportCapture reports;
        // The subject has to exist before the game starts, so it is added through the scene's
        // prepare function.
        DiplomacyGame g(10, [](TestPlayerGame& game) {
            ResearchBoolModifierTable& table =
                game.AddSubject(u"Tolerance", ResearchField::Diplomacy, 1).researchSubjectDef.boolModifierTables.AddNew();
            table.modifierType = ResearchBoolModifierType::RemoveRacialRelationPenalty;
        });
        g.game.Subject(1, u"Tolerance").StartUpgrade(true);
        g.game.Subject(1, u"Tolerance").CompleteLevel();
        // Confirms that the research took effect first; without it, a failure below could not be
        // told from a wrong quartering.
        ASSERT_TRUE(g.Player(1).GetResearchBoolModifier(ResearchBoolModifierType::RemoveRacialRelationPenalty));
        g.Stored(0, 1, M::RaceRelations) = -8.0f;
        EXPECT_FLOAT_EQ(-2.0f, g.Diplomacy(0).GetRelationshipModifier(1, M::RaceRelations));
        g.Stored(0, 1, M::RaceRelations) = 8.0f;
        EXPECT_FLOAT_EQ(8.0f, g.Diplomacy(0).GetRelationshipModifier(1, M::RaceRelations));
        // Player 2 has not researched it.
        g.Stored(0, 2, M::RaceRelations) = -8.0f;
        EXPECT_FLOAT_EQ(-8.0f, g.Diplomacy(0).GetRelationshipModifier(2, M::RaceRelations));
        reports.TakeAll();
    }

    // A threshold belongs to its own level: 1.9 is still Warming and 2.0 is already Neutral.
    // Values below the lowest threshold give the lowest level, and values above the highest give
    // the highest.
    TEST(PlayerDiplomacyAI, LevelsComeFromTheSharedRecordWithOrWithoutALocalPlayer)
    {
        ReportCapture reports;
        DiplomacyGame g;
        // Thresholds -4, -2, 0, 2, ... 14.
        const std::pair<float, RelationshipLevel::Enum> cases[] = {
            {-9.0f, RelationshipLevel::Hateful}, {0.0f, RelationshipLevel::Warming},
            {1.9f, RelationshipLevel::Warming},  {2.0f, RelationshipLevel::Neutral},
            {40.0f, RelationshipLevel::Devoted}};
        // Player 5 is asked while the active player is nobody, player 0 or player 3. The same
        // answers must come each time, since the level is part of the simulation and may not
        // depend on who sits at this machine.
        for (const int local : {-1, 0, 3})
        {
            g.game.World().playerSystem.SetActivePlayerIndex(local);
            for (const auto& [value, level] : cases)
            {
                EXPECT_EQ(level, g.Diplomacy(5).GetRelationshipLevel(value)) << value << " local " << local;
            }
        }
        // The quest rejection follows the level of the clamped total.
        g.Stored(0, 1, M::Aggressiveness) = 9.0f;
        EXPECT_EQ(TauntType::RejectQuestLike, g.Diplomacy(0).GetQuestRejectionTaunt(1));
        EXPECT_EQ(TauntType::RejectQuestNeutral, g.Diplomacy(0).GetQuestRejectionTaunt(2));
        // The table now begins 1, 2, 0. Player 2's total of 0 meets the third threshold but
        // neither of the two before it, and the Hate taunt shows that the later match does not
        // win.
        g.Def().flavorTextLevel[0] = 1.0f;
        g.Def().flavorTextLevel[1] = 2.0f;
        EXPECT_EQ(TauntType::RejectQuestHate, g.Diplomacy(0).GetQuestRejectionTaunt(2));
        reports.TakeAll();
    }

    // Runs one pair of players through the action types in turn. The actions touch different
    // components for the most part, so the values left by one section do not disturb the next.
    TEST(PlayerDiplomacyAI, ActionsFollowTheirRulesAndLimits)
    {
        ReportCapture reports;
        DiplomacyGame g;
        PlayerDiplomacyAI& d = g.Diplomacy(0);
        // Decay: nothing below 0, never past 0.
        g.Stored(0, 1, M::MilitaryActions) = -1.0f;
        d.ApplyDiplomaticAction(1, DAT::MilitaryActionsDecay, -5.0f);
        EXPECT_FLOAT_EQ(-1.0f, g.Stored(0, 1, M::MilitaryActions));
        g.Stored(0, 1, M::MilitaryActions) = 3.0f;
        // 3 - 5 would be -2, but decay stops at 0. It wears off goodwill and may not create ill
        // will.
        d.ApplyDiplomaticAction(1, DAT::MilitaryActionsDecay, -5.0f);
        EXPECT_FLOAT_EQ(0.0f, g.Stored(0, 1, M::MilitaryActions));
        // Starts from the 0 left by the decay: 0 + 9 is cut to the record's militaryActionsMax of
        // 5.
        d.ApplyDiplomaticAction(1, DAT::MilitaryAction, 9.0f);
        EXPECT_FLOAT_EQ(5.0f, g.Stored(0, 1, M::MilitaryActions));

        // Empire distances: the table starts at distance 1; none without a route.
        const std::pair<float, float> distances[] = {
            {1.0f, 3.0f}, {3.0f, 1.0f}, {0.0f, 0.0f}, {4.0f, 0.0f}, {2147483647.0f, 0.0f}, {-3.0f, 0.0f}};
        for (const auto& [distance, expected] : distances)
        {
            // The action sets the modifier and does not add to it: 0 after a distance of 3 leaves
            // nothing of the earlier 1.0.
            d.ApplyDiplomaticAction(1, DAT::SetEmpireDistance, distance);
            EXPECT_FLOAT_EQ(expected, g.Stored(0, 1, M::AdjacentTerritory)) << distance;
        }

        // The computer bonus has a cap but no floor.
        d.ApplyDiplomaticAction(1, DAT::AIBonus, -2.0f);
        EXPECT_FLOAT_EQ(-2.0f, g.Stored(0, 1, M::IsHuman));
        d.ApplyDiplomaticAction(1, DAT::AIBonus, 9.0f);
        EXPECT_FLOAT_EQ(3.0f, g.Stored(0, 1, M::IsHuman));

        // Trade trips and gifts at the record's rates, within their caps.
        g.Player(0).AddTradeTripBonus(1);
        EXPECT_FLOAT_EQ(0.5f, g.Stored(0, 1, M::TradeBonus));
        for (int i = 0; i < 5; ++i)
        {
            // With the trip above this makes six trips, worth 6 * 0.5 = 3, which the cap holds at
            // 2.
            g.Player(0).AddTradeTripBonus(1);
        }
        EXPECT_FLOAT_EQ(2.0f, g.Stored(0, 1, M::TradeBonus));
        // 150 credits at a ratio of 0.01 give 1.5. The next gift would add 10, and the sum is cut
        // to 4.
        g.Player(0).OnResourceGift(1, 0, Resource::Credits, 150.0f);
        EXPECT_FLOAT_EQ(1.5f, g.Stored(0, 1, M::ResourceGiven));
        g.Player(0).OnResourceGift(1, 0, Resource::Credits, 1000.0f);
        EXPECT_FLOAT_EQ(4.0f, g.Stored(0, 1, M::ResourceGiven));
        // Told to a player that did not receive it: nothing.
        g.Player(2).OnResourceGift(1, 0, Resource::Credits, 150.0f);
        EXPECT_FLOAT_EQ(0.0f, g.Stored(2, 1, M::ResourceGiven));
        // A gift through the giver's economy reaches the receiver's computer player.
        g.Player(1).AddResourceAmount(Resource::Credits, 150.0f, ResourceChangeContext::Invalid);
        g.Player(1).GiveResourceToPlayer(2, Resource::Credits, 150.0f);
        EXPECT_FLOAT_EQ(1.5f, g.Stored(2, 1, M::ResourceGiven));

        // Own index, other indices and a type outside the list.
        d.ApplyDiplomaticAction(0, DAT::EnvoyArrived, 1.0f);
        d.ApplyDiplomaticAction(12, DAT::EnvoyArrived, 1.0f);
        EXPECT_EQ(std::vector<std::u16string>{}, reports.TakeTexts());
        d.ApplyDiplomaticAction(1, 17, 1.0f);
        reports.Expect({u"false"});
    }

    // The start relations are applied without looking at any pact. The test sees this through
    // oldRelationship, a value the pact evaluation writes into the other player's entry.
    TEST(PlayerDiplomacyAI, OnlyTheRefreshAndNotTheStartRelationsReevaluatePacts)
    {
        ReportCapture reports;
        DiplomacyGame g;
        PlayerDiplomacyAI& d = g.Diplomacy(0);
        // Gives the evaluation something to record: with player 1's liking left at 0, its absence
        // and its result would look the same.
        g.Stored(1, 0, M::Aggressiveness) = 4.0f;
        // Without race entries the race relations draw nothing.
        d.ApplyDiplomaticAction(1, DAT::InitRelations, 2.5f);
        EXPECT_FLOAT_EQ(2.5f, g.Stored(0, 1, M::Aggressiveness));
        EXPECT_FLOAT_EQ(0.0f, g.Stored(0, 1, M::RaceRelations));
        // The evaluation records the other side's relationship toward the owner.
        EXPECT_FLOAT_EQ(0.0f, g.Diplomacy(1).GetPlayerInfo(0)->oldRelationship);
        d.ApplyDiplomaticAction(1, DAT::ReevaluatePacts, 0.0f);
        // The value lands in player 1's entry for player 0, since it is player 1's view of player
        // 0 that is recorded.
        EXPECT_FLOAT_EQ(4.0f, g.Diplomacy(1).GetPlayerInfo(0)->oldRelationship);
        EXPECT_FLOAT_EQ(2.5f, g.Stored(0, 1, M::Aggressiveness));
        EXPECT_EQ(std::vector<std::u16string>{}, reports.TakeTexts());
    }

    // Follows one relationship through rejections, a failure and two completions. A completed
    // quest first works off the failure total, and what is left over becomes a bonus that fades.
    TEST(PlayerDiplomacyAI, QuestOutcomesPayOffPenaltiesBeforeAddingBonuses)
    {
        ReportCapture reports;
        DiplomacyGame g;
        PlayerDiplomacyAI& d = g.Diplomacy(0);
        for (int i = 0; i < 5; ++i)
        {
            // Five rejections of -1 would sum to -5, but rejectMissionsMin stops the modifier at
            // -4.
            d.OnQuestRejected(1, -1.0f);
        }
        EXPECT_EQ(10u, d.GetPlayerInfo(1)->missionRejectCount);
        EXPECT_EQ(10u, d.GetPlayerInfo(1)->missionOfferDelayCount);
        EXPECT_FLOAT_EQ(-4.0f, g.Stored(0, 1, M::MissionRejections));

        // A failure resets the count of rejections and starts a separate penalty total, here -5,
        // which shows in the Missions modifier.
        d.OnQuestFailed(1, -5.0f);
        EXPECT_EQ(0u, d.GetPlayerInfo(1)->missionRejectCount);
        EXPECT_FLOAT_EQ(-5.0f, g.Stored(0, 1, M::Missions));
        // The reward of 3 goes entirely into the penalty: -5 + 3 = -2. Nothing is left over, so no
        // bonus entry is made.
        d.OnQuestCompleted(1, 3.0f, 0.5f);
        EXPECT_FLOAT_EQ(-2.0f, d.GetPlayerInfo(1)->failedQuestModTotal);
        EXPECT_EQ(0, d.GetPlayerInfo(1)->questMod.Size());
        EXPECT_FLOAT_EQ(-2.0f, g.Stored(0, 1, M::Missions));
        // The rejections are cleared with it.
        EXPECT_FLOAT_EQ(0.0f, g.Stored(0, 1, M::MissionRejections));

        // Of the reward of 5, 2 clear the remaining penalty and 3 become one bonus entry with the
        // fade rate 0.5.
        d.OnQuestCompleted(1, 5.0f, 0.5f);
        EXPECT_FLOAT_EQ(0.0f, d.GetPlayerInfo(1)->failedQuestModTotal);
        ASSERT_EQ(1, d.GetPlayerInfo(1)->questMod.Size());
        EXPECT_FLOAT_EQ(3.0f, (*d.GetPlayerInfo(1)->questMod.begin()).modifierAmount);
        EXPECT_FLOAT_EQ(3.0f, g.Stored(0, 1, M::Missions));
        // It fades by its rate and goes when spent.
        d.GetPlayerInfo(1)->FadeQuestMods(4.0f);
        EXPECT_FLOAT_EQ(1.0f, d.GetPlayerInfo(1)->questModTotal);
        d.GetPlayerInfo(1)->FadeQuestMods(2.0f);
        EXPECT_EQ(0, d.GetPlayerInfo(1)->questMod.Size());
        EXPECT_EQ(std::vector<std::u16string>{}, reports.TakeTexts());
    }

    // Applies the takeover action directly for one player. The missing 6 - 2 = 4 goes into
    // DiplomaticActions, so the other modifiers keep their meaning.
    TEST(PlayerDiplomacyAI, TakeOverKeepsTheRequirementOfAHeldPact)
    {
        ReportCapture reports;
        DiplomacyGame g;
        g.Def().relationshipRequirement[A::Trade] = 6.0f;
        g.Ally(0, 1, A::Trade);
        g.Stored(0, 1, M::Aggressiveness) = 2.0f;
        g.Player(0).SetPlayerAIControlActive(true);
        g.Diplomacy(0).ApplyDiplomaticAction(1, DAT::AIControlTakenOver, 0.0f);
        // Lifted from 2 to the trade requirement 6.
        EXPECT_FLOAT_EQ(4.0f, g.Stored(0, 1, M::DiplomaticActions));
        EXPECT_FLOAT_EQ(6.0f, g.Diplomacy(0).GetRelationship(1, true));
        reports.TakeAll();
    }

    // Taken over during a game, the player keeps its pacts with every other
    // player: a relationship below a held pact's requirement is lifted to
    // it, one above is left alone.
    TEST(PlayerDiplomacyAI, TheComputerTakingAPlayerOverKeepsEachHeldPact)
    {
        ReportCapture reports;
        DiplomacyGame g;
        g.Def().relationshipRequirement[A::Trade] = 6.0f;
        g.Ally(0, 1, A::Trade);
        g.Ally(0, 2, A::Trade);
        // The pacts' own lines of the diplomacy log.
        reports.TakeAll();
        g.Stored(0, 1, M::Aggressiveness) = 2.0f;
        g.Stored(0, 2, M::Aggressiveness) = 7.0f;
        // Goes through the player's own entry point, which has to switch the computer control on
        // and reach each pact partner without further calls from the test.
        g.Player(0).SetComputerControlled(nullptr);
        EXPECT_TRUE(g.Player(0).IsPlayerAIControlActive());
        EXPECT_FLOAT_EQ(4.0f, g.Stored(0, 1, M::DiplomaticActions));
        EXPECT_FLOAT_EQ(6.0f, g.Diplomacy(0).GetRelationship(1, true));
        // Player 2's entry starts at 7, above the requirement of 6, so no lift is added and none
        // is taken away.
        EXPECT_FLOAT_EQ(0.0f, g.Stored(0, 2, M::DiplomaticActions));
        EXPECT_FLOAT_EQ(7.0f, g.Diplomacy(0).GetRelationship(2, true));
        reports.ExpectNone();
    }

    // Player 0 is a computer player, player 1 is not, and the other eight are lost. Both like each
    // other at 9 and have been put in a position to deal, so the refusals below come from the
    // number of players left.
    TEST(PlayerDiplomacyAI, TwoPlayersLeftMeansNoDealsWithHumans)
    {
        ReportCapture reports;
        DiplomacyGame g(2);
        IPlayer& computer = g.Player(0);
        computer.SetPlayerAIControlActive(true);
        // Offers go to discovered players only, so without this line the missing offers would
        // prove nothing.
        computer.MarkPlayerDiscovered(1);
        g.Stored(0, 1, M::Aggressiveness) = 9.0f;
        g.Stored(1, 0, M::Aggressiveness) = 9.0f;
        EXPECT_EQ(2, g.game.World().playerSystem.GetNumNormalPlayersInGame());
        // Player 1 alone sets the flag, which makes it an offer. The update must not accept it,
        // and it also clears the flag on player 1's side.
        g.Player(1).ChangeAlliance(0, A::Trade, true);
        g.Diplomacy(0).UpdateAlliances();
        EXPECT_FALSE(computer.HasAllianceFlag(1, A::Trade));
        EXPECT_FALSE(g.Player(1).HasAllianceFlag(0, A::Trade));
        g.Diplomacy(0).UpdateAllianceOffers();
        for (int t = 0; t < A::EnumSize; ++t)
        {
            EXPECT_FALSE(computer.HasAllianceFlag(1, A::Enum(t))) << t;
        }
        // A pact already held by both sides is broken as well, not merely kept from being renewed.
        g.Ally(0, 1, A::ExternalVision);
        g.Diplomacy(0).UpdateAlliances();
        EXPECT_FALSE(g.IsAllied(0, 1, A::ExternalVision));
        reports.TakeAll();
    }

    // Between two computer players the cease-fire decides. Without one, a trade pact is refused
    // and a held one would be broken; with one, pacts are offered and accepted, and the peace
    // treaty alone is turned down both ways.
    TEST(PlayerDiplomacyAI, ComputerPlayersShareNoPeaceTreatyAndMakePactsInsideACeaseFire)
    {
        ReportCapture reports;
        DiplomacyGame g;
        for (const int i : {0, 1})
        {
            g.Player(i).SetPlayerAIControlActive(true);
        }
        PlayerDiplomacyAI& d = g.Diplomacy(0);
        using K = PlayerDiplomacyAI;
        EXPECT_FALSE(d.WantsAllianceChange(1, K::AcceptOffer, A::Trade));
        EXPECT_TRUE(d.WantsAllianceChange(1, K::Break, A::Trade));
        g.Ally(0, 1, A::CeaseFire);
        reports.TakeAll();
        EXPECT_TRUE(d.WantsAllianceChange(1, K::MakeOffer, A::Trade));
        EXPECT_TRUE(d.WantsAllianceChange(1, K::AcceptOffer, A::ExternalVision));
        EXPECT_FALSE(d.WantsAllianceChange(1, K::AcceptOffer, A::PeaceTreaty));
        EXPECT_FALSE(d.WantsAllianceChange(1, K::MakeOffer, A::PeaceTreaty));
        EXPECT_FALSE(d.WantsAllianceChange(1, K::Break, A::Trade));
        EXPECT_EQ(std::vector<std::u16string>{}, reports.TakeTexts());
        // A change kind outside the known ones gets the answer no.
        EXPECT_FALSE(d.WantsAllianceChange(1, 7, A::Trade));
    }

    // The waiting time of 30 s belongs to the pair of players and not to the pact type: the offer
    // at 100 s also holds back a different type to the same player.
    TEST(PlayerDiplomacyAI, OneOfferTimePerPlayer)
    {
        ReportCapture reports;
        DiplomacyGame g;
        g.Player(0).SetPlayerAIControlActive(true);
        g.Stored(0, 1, M::Aggressiveness) = 9.0f;
        PlayerDiplomacyAI& d = g.Diplomacy(0);
        // A check that answers yes also stamps the time, so this is not a question to ask twice:
        // the next call within 30 s is refused.
        EXPECT_TRUE(d.ShouldOfferAlliance(1, A::ExternalVision));
        EXPECT_FLOAT_EQ(100.0f, d.GetPlayerInfo(1)->lastOfferTime);
        EXPECT_FALSE(d.ShouldOfferAlliance(1, A::InternalVision));
        // A check that ends without an offer leaves the time.
        DiplomacyGame::SetTime(125.0);
        g.Stored(0, 2, M::Aggressiveness) = -9.0f;
        EXPECT_FALSE(d.ShouldOfferAlliance(2, A::ExternalVision));
        EXPECT_FLOAT_EQ(0.0f, d.GetPlayerInfo(2)->lastOfferTime);
        // 30.5 s after the offer at 100 s the waiting time is over, so the type refused before now
        // goes out.
        DiplomacyGame::SetTime(130.5);
        EXPECT_TRUE(d.ShouldOfferAlliance(1, A::InternalVision));
        reports.TakeAll();
    }

    // The first type it may offer goes out (a trade offer needs a trade
    // port), and with it the time that holds back every other type.
    TEST(PlayerDiplomacyAI, OffersGoToDiscoveredPlayersUnlessTheAIIsDisabled)
    {
        ReportCapture reports;
        DiplomacyGame g;
        IPlayer& computer = g.Player(0);
        computer.SetPlayerAIControlActive(true);
        g.Stored(0, 1, M::Aggressiveness) = 9.0f;
        g.Stored(0, 2, M::Aggressiveness) = 9.0f;
        computer.MarkPlayerDiscovered(1);
        // With the AI disabled the step must not stamp the offer time either, or the second call,
        // at the same game time, would have to wait 30 s.
        g.game.World().isAIDisabled = true;
        g.Diplomacy(0).UpdateAllianceOffers();
        EXPECT_FALSE(computer.HasAllianceFlag(1, A::ExternalVision));
        g.game.World().isAIDisabled = false;
        g.Diplomacy(0).UpdateAllianceOffers();
        for (int t = 0; t < A::EnumSize; ++t)
        {
            // Compares each type with the one expected, so a second offer sent in the same step
            // would fail the test too.
            EXPECT_EQ(t == A::ExternalVision, computer.HasAllianceFlag(1, A::Enum(t))) << t;
            EXPECT_FALSE(computer.HasAllianceFlag(2, A::Enum(t))) << t;
        }
        reports.TakeAll();
    }

    // A held pact needs its research on at least one side and enough liking on both. The three
    // stages break the first condition, meet both, and then break the second from player 1's side.
    TEST(PlayerDiplomacyAI, PactsWithoutRelationshipOrResearchDrop)
    {
        ReportCapture reports;
        // Ties the research pact to a subject that unlocks it; the stages below depend on who has
        // completed that subject.
        DiplomacyGame g(10, [](TestPlayerGame& game) {
            ResearchBoolModifierTable& table =
                game.AddSubject(u"PactLore", ResearchField::Diplomacy, 1).researchSubjectDef.boolModifierTables.AddNew();
            table.modifierType = ResearchBoolModifierType::UnlockPact;
            table.allianceType = A::ResearchPact;
        });
        g.Stored(0, 1, M::Aggressiveness) = 9.0f;
        g.Stored(1, 0, M::Aggressiveness) = 9.0f;
        // Neither side unlocked it: dropped though both like each other.
        g.Ally(0, 1, A::ResearchPact);
        g.Diplomacy(0).UpdatePactsWithPlayer(1);
        EXPECT_FALSE(g.IsAllied(0, 1, A::ResearchPact));
        // One side's unlock keeps it.
        g.game.Subject(1, u"PactLore").StartUpgrade(true);
        g.game.Subject(1, u"PactLore").CompleteLevel();
        g.Ally(0, 1, A::ResearchPact);
        EXPECT_EQ(1u, g.Diplomacy(0).GetPlayerInfo(1)->pactCount);
        g.Diplomacy(0).UpdatePactsWithPlayer(1);
        EXPECT_TRUE(g.IsAllied(0, 1, A::ResearchPact));
        // Below the threshold on either side: every flag goes.
        g.Def().breakRelationshipThreshold[A::ResearchPact] = 5.0f;
        g.Stored(1, 0, M::Aggressiveness) = 4.0f;
        g.Diplomacy(0).UpdatePactsWithPlayer(1);
        EXPECT_FALSE(g.Player(0).HasAllianceFlag(1, A::ResearchPact));
        EXPECT_FALSE(g.Player(1).HasAllianceFlag(0, A::ResearchPact));
        // Flags, the pair's pact count and the player's count per type are kept separately, so the
        // test checks that they all fell together.
        EXPECT_EQ(0u, g.Diplomacy(0).GetPlayerInfo(1)->pactCount);
        EXPECT_EQ(0, g.Player(0).GetAllianceCount(A::ResearchPact));
        reports.TakeAll();
    }

    // Asks twice with the same weak player, once at 100 s and once just past the 3600 s of the
    // first hour. The second answer is still no, so time alone does not make a player resign.
    TEST(PlayerDiplomacyAI, NoResignationInTheFirstHour)
    {
        ReportCapture reports;
        DiplomacyGame g;
        IPlayer& player = g.Player(0);
        player.SetPlayerAIControlActive(true);
        // Weak in every measure: it once held planets it no longer holds.
        player.GetShipSlotRecord().supplySlotsUsedByFrigates = 0.0f;
        g.Player(1).GetShipSlotRecord().supplySlotsUsedByFrigates = 50.0f;
        EXPECT_FALSE(player.GetDiplomacyAI().ShouldResign());
        DiplomacyGame::SetTime(3601.0);
        // Never owned a planet: nothing lost.
        EXPECT_FALSE(player.GetDiplomacyAI().ShouldResign());
        reports.TakeAll();
    }

    // Two waiting times work side by side: one per taunt type, shared by the senders, and one per
    // sender across types. Pact messages pass the sender's wait, and a taunt that is not sent
    // stamps nothing.
    TEST(PlayerDiplomacyAI, TauntsKeepTheirIntervalsPerTypeAndPerSender)
    {
        ReportCapture reports;
        // The keys are put together from the race's prefix and the taunt type, so the prefix set
        // in the scene below has to match the one used here.
        TestStringTable strings({{"IDS_TAUNT_RACEA_AllianceOfferTrade", "Trade with us"},
                                 {"IDS_TAUNT_RACEA_AllianceAcceptTrade", "Agreed"},
                                 {"IDS_TAUNT_RACEA_HostileFleetArrived", "Our fleet reached %s"},
                                 {"IDS_TAUNT_RACEA_RandomThreat", "Beware"}});
        DiplomacyGame g(10, [](TestPlayerGame& game) {
            game.Race().playerDef.raceNameParsePrefix = u"RACEA";
        });
        reports.TakeAll();
        g.game.World().playerSystem.SetActivePlayerIndex(0);
        reports.TakeAll();
        // A taunt needs a sender under computer control that has discovered the local player; all
        // three senders get both.
        for (const int sender : {1, 2, 3})
        {
            g.Player(sender).SetPlayerAIControlActive(true);
            g.Player(sender).MarkPlayerDiscovered(0);
        }
        std::vector<std::string>& lines = g.game.World().chatPlayerMessages;
        PlayerDiplomacyAI& first = g.Diplomacy(1);
        PlayerDiplomacyAI& second = g.Diplomacy(2);
        EXPECT_TRUE(first.SendTaunt(TauntType::AllianceOfferTrade, nullptr));
        // The same type at the same moment is held back although another player sends it. A tenth
        // of a second later it goes through, so the wait for this type is very short.
        EXPECT_FALSE(second.SendTaunt(TauntType::AllianceOfferTrade, nullptr));
        DiplomacyGame::SetTime(100.1);
        EXPECT_TRUE(second.SendTaunt(TauntType::AllianceOfferTrade, nullptr));

        DiplomacyGame::SetTime(400.0);
        EXPECT_TRUE(first.SendTaunt(TauntType::RandomThreat, nullptr));
        DiplomacyGame::SetTime(430.0);
        // Player 1 sent its threat 30 s ago and must still wait. Player 2, whose last taunt was at
        // 100.1 s, may send the very same type.
        EXPECT_FALSE(first.SendTaunt(TauntType::HostileFleetArrived, u"PlanetNameA"));
        EXPECT_TRUE(second.SendTaunt(TauntType::HostileFleetArrived, u"PlanetNameA"));
        // Answers to a pact are not held back by the sender's wait, so player 1 may send this one
        // in the moment its other taunt was refused.
        EXPECT_TRUE(first.SendTaunt(TauntType::AllianceAcceptTrade, u"PlanetNameA"));
        DiplomacyGame::SetTime(600.0);
        // Player 3 has sent nothing yet, so its own wait cannot be the reason. The type was last
        // used by player 1 at 400 s, 200 s ago, and that still blocks it.
        EXPECT_FALSE(g.Diplomacy(3).SendTaunt(TauntType::RandomThreat, nullptr));
        // Lines begin with the sender's index. The planet name replaces the %s where the text has
        // one, and the text without one ignores the name.
        EXPECT_EQ((std::vector<std::string>{"1 5 Trade with us", "2 5 Trade with us", "1 5 Beware",
                                            "2 5 Our fleet reached PlanetNameA", "1 5 Agreed"}),
                  lines);

        // Humans never taunt; the pirate raider does; a computer local player hears none.
        lines.clear();
        // Moves far past the earlier waits, so the refusals below come from who sends and who
        // listens.
        DiplomacyGame::SetTime(2000.0);
        g.Player(4).MarkPlayerDiscovered(0);
        EXPECT_FALSE(g.Diplomacy(4).SendTaunt(TauntType::AllianceOfferTrade, nullptr));
        g.Player(4).SetPirateRaider(true);
        EXPECT_TRUE(g.Diplomacy(4).SendTaunt(TauntType::AllianceOfferTrade, nullptr));
        g.Player(0).SetPlayerAIControlActive(true);
        DiplomacyGame::SetTime(2001.0);
        // The local player has just come under computer control, so there is nobody to read the
        // line; the one message counted below is the pirate raider's.
        EXPECT_FALSE(first.SendTaunt(TauntType::AllianceOfferTrade, nullptr));
        EXPECT_EQ(1u, lines.size());
        EXPECT_EQ(std::vector<std::u16string>{}, reports.TakeTexts());

        // No local player, or no type: nothing sent, nothing stamped.
        g.Player(0).SetPlayerAIControlActive(false);
        g.game.World().playerSystem.SetActivePlayerIndex(-1);
        EXPECT_FALSE(first.SendTaunt(TauntType::RandomFriendly, nullptr));
        // 430 s is the time of player 1's last taunt that went out. The refused ones at 2001 s and
        // just now have not moved it.
        EXPECT_FLOAT_EQ(430.0f, first.GetLastTauntTime());
        EXPECT_FALSE(first.SendTaunt(TauntType::Invalid, nullptr));
        reports.Expect({u"SetActivePlayerIndex:-1\n", u"tauntType != TauntType::Invalid"});
    }

    // Both likings stay above the break threshold of 1, so the pact holds throughout. The drop
    // from 9 to 2.5 sends the warning; the further drop to 2.0 stays inside the warning range and
    // sends none, although 400 s have passed.
    TEST(PlayerDiplomacyAI, TheNearBreakingTauntComesOncePerCrossing)
    {
        ReportCapture reports;
        TestStringTable strings({std::pair<std::string, std::string>{"IDS_TAUNT_RACEA_AlliancePactNearBreaking", "Careful"}});
        DiplomacyGame g(10, [](TestPlayerGame& game) {
            game.Race().playerDef.raceNameParsePrefix = u"RACEA";
            ResearchBoolModifierTable& table =
                game.AddSubject(u"PactLore", ResearchField::Diplomacy, 1).researchSubjectDef.boolModifierTables.AddNew();
            table.modifierType = ResearchBoolModifierType::UnlockPact;
            table.allianceType = A::ResearchPact;
        });
        reports.TakeAll();
        // The warning comes from player 0, so the local player who hears it has to be the partner,
        // player 1.
        g.game.World().playerSystem.SetActivePlayerIndex(1);
        g.Player(0).SetPlayerAIControlActive(true);
        g.Player(0).MarkPlayerDiscovered(1);
        // Player 0's unlock keeps the pact from being dropped for lack of research, which would
        // end the test before any warning.
        g.game.Subject(0, u"PactLore").StartUpgrade(true);
        g.game.Subject(0, u"PactLore").CompleteLevel();
        g.Def().breakRelationshipThreshold[A::ResearchPact] = 1.0f;
        g.Stored(0, 1, M::Aggressiveness) = 9.0f;
        g.Stored(1, 0, M::Aggressiveness) = 9.0f;
        g.Ally(0, 1, A::ResearchPact);
        // Runs the check once while the liking is still 9, so the later warning can be tied to the
        // drop.
        g.Diplomacy(0).UpdatePactsWithPlayer(1);
        std::vector<std::string>& lines = g.game.World().chatPlayerMessages;
        EXPECT_TRUE(lines.empty());
        g.Stored(1, 0, M::Aggressiveness) = 2.5f;
        g.Diplomacy(0).UpdatePactsWithPlayer(1);
        EXPECT_EQ(1u, lines.size());
        DiplomacyGame::SetTime(500.0);
        g.Stored(1, 0, M::Aggressiveness) = 2.0f;
        g.Diplomacy(0).UpdatePactsWithPlayer(1);
        EXPECT_EQ(1u, lines.size());
        EXPECT_TRUE(g.IsAllied(0, 1, A::ResearchPact));
        reports.TakeAll();
    }

    // Strength is slots used over the slots that can be queued: 0.4 for player 0 and 0.2 for
    // player 1, which gives a modifier of 1. Against player 2's strength of 0 the modifier reaches
    // the record's upper limit of 2.
    TEST(PlayerDiplomacyAI, MilitaryPresenceCatchesUpOnePeriodPerUpdate)
    {
        ReportCapture reports;
        DiplomacyGame g;
        IPlayer& player = g.Player(0);
        player.SetPlayerAIControlActive(true);
        player.GetShipSlotRecord().maxQueuedSupplySlots = 100.0f;
        player.GetShipSlotRecord().supplySlotsUsedByFrigates = 40.0f;
        g.Player(1).GetShipSlotRecord().maxQueuedSupplySlots = 100.0f;
        g.Player(1).GetShipSlotRecord().supplySlotsUsedByFrigates = 20.0f;
        // No slots to queue: strength 0, not a division by 0.
        g.Player(2).GetShipSlotRecord().supplySlotsUsedByFrigates = 20.0f;
        DiplomacyGame::SetTime(1800.5);
        int updates = 0;
        // Stops at the first update that changes the modifier, so the counter tells how many were
        // needed; the limit of 10 ends the loop if none does.
        for (; updates < 10 && g.Stored(0, 1, M::MilitaryPresence) == 0.0f; ++updates)
        {
            player.GetDiplomacyAI().Update();
        }
        EXPECT_EQ(1, updates);
        EXPECT_FLOAT_EQ(1.0f, g.Stored(0, 1, M::MilitaryPresence));
        EXPECT_FLOAT_EQ(2.0f, g.Stored(0, 2, M::MilitaryPresence));
        g.Stored(0, 1, M::MilitaryPresence) = 0.0f;
        // Sets the modifier back to 0 after each step, so a value still at 0 means that no step
        // was due. Five more updates change it and the sixth leaves the loop, with the counter at
        // 5.
        for (updates = 0; updates < 10; ++updates)
        {
            player.GetDiplomacyAI().Update();
            if (g.Stored(0, 1, M::MilitaryPresence) == 0.0f)
            {
                break;
            }
            g.Stored(0, 1, M::MilitaryPresence) = 0.0f;
        }
        // Due at 300, 600, ... 1800: six steps in all, one per update.
        EXPECT_EQ(5, updates);
        reports.TakeAll();
    }

    namespace
    {
        // A diplomacy as one record whose reads resolve its saved entity
        // pointers (the ally request's mission, NULL here) within the read.
        class SavedDiplomacy final : public Archivable
        {
        public:
            // The default form reads into a diplomacy of its own. The other form wraps one that
            // belongs to the caller and has to outlive this object.
            SavedDiplomacy() = default;
            explicit SavedDiplomacy(PlayerDiplomacyAI& diplomacy) : m_pDiplomacy(&diplomacy) {}
            void Read(Archive& archive) override
            {
                // The order matters: the map must exist before the read notes its entity
                // references, and they must be resolved before the map is destroyed. Registering
                // the null entity under -1 lets a saved empty reference find its match.
                g_EntityArchive.CreateUIDMap();
                g_EntityArchive.RegisterEntity(nullptr, -1);
                m_pDiplomacy->Read(archive);
                g_EntityArchive.ResolveFixups();
                g_EntityArchive.DestroyUIDMap();
            }
            void Write(Archive& archive) override { m_pDiplomacy->Write(archive); }
            PlayerDiplomacyAI& Get() { return *m_pDiplomacy; }

        private:
            PlayerDiplomacyAI m_Own;
            // Points into this same object by default. A copy would go on pointing at the m_Own of
            // the object it was made from, so pass this class by reference.
            PlayerDiplomacyAI* m_pDiplomacy = &m_Own;
        };
    }

    // Fills pacts, a quest bonus, a rejection and a race value so that the different parts of the
    // save carry something, then compares the loaded diplomacy by counts, by checksum and by its
    // text.
    TEST(PlayerDiplomacyAI, SavesAllItsKeysAndCountsAndLeavesTauntsOutOfTheSharedState)
    {
        ReportCapture reports;
        DiplomacyGame g;
        PlayerDiplomacyAI& d = g.Diplomacy(0);
        g.Ally(0, 1, A::Trade);
        g.Ally(0, 2, A::ExternalVision);
        d.OnQuestCompleted(1, 5.0f, 0.25f);
        d.OnQuestRejected(2, -1.0f);
        g.Stored(0, 3, M::RaceRelations) = -1.5f;
        EXPECT_EQ(1, d.GetAllianceCount(A::Trade));
        reports.TakeAll();
        SavedDiplomacy saved(d);
        ExpectArchiveRoundTrip(saved, u"playerDiplomacyAI");

        SavedDiplomacy read;
        // The diplomacy is written directly and read through the wrapper. This works because the
        // wrapper's Write adds nothing of its own to the record.
        ReadArchiveFile(WriteArchiveFile(d, u"playerDiplomacyAI", ArchiveForm::Binary, false), read,
                        u"playerDiplomacyAI", false);
        const PlayerDiplomacyAI& loaded = read.Get();
        EXPECT_EQ(1, loaded.GetAllianceCount(A::Trade));
        EXPECT_EQ(1, loaded.GetAllianceCount(A::ExternalVision));
        EXPECT_EQ(d.GetCheckSum(), loaded.GetCheckSum());
        // An entry without any pact has to come back as -1 and not as 0, which as an index would
        // name a real alliance type.
        EXPECT_EQ(-1, loaded.GetPlayerInfo(5)->highestAlliance);
        EXPECT_EQ(A::Trade, loaded.GetPlayerInfo(1)->highestAlliance);

        const std::string text = WriteArchiveFile(d, u"playerDiplomacyAI", ArchiveForm::Text, false);
        EXPECT_NE(std::string::npos, text.find("tauntTimeCount 67"));
        // The flag is global, so it is set back right after the write; left at false it would
        // strip the local values from the saves of later tests.
        g_IsWritingLocalState = false;
        const std::string shared = WriteArchiveFile(d, u"playerDiplomacyAI", ArchiveForm::Text, false);
        g_IsWritingLocalState = true;
        // Taunt times belong to what this machine shows and may differ between machines, so they
        // must not appear in the shared state. The alliance counts still do.
        EXPECT_EQ(std::string::npos, shared.find("tauntTime"));
        EXPECT_NE(std::string::npos, shared.find("alliancesCounts 23"));
        EXPECT_EQ(std::vector<std::u16string>{}, reports.TakeTexts());
    }

    // Builds a save whose alliance list is longer than the 23 types and checks that the reader
    // keeps what fits, skips the rest and still finds the next key.
    TEST(PlayerDiplomacyAI, SurplusCountsAreReportedAndReadPast)
    {
        ReportCapture reports;
        PlayerDiplomacyAI d;
        std::string text = WriteArchiveFile(d, u"playerDiplomacyAI", ArchiveForm::Text, false);
        // Thirty alliance counts, then the keys that follow.
        std::string counts = "\talliancesCounts 30\r\n";
        for (int i = 0; i < 30; ++i)
        {
            counts += "\tallianceCounts " + std::to_string(i) + "\r\n";
        }
        // The whole block from the list's count up to the next key is replaced, so the 30 new
        // entries stand exactly where the 23 old ones were.
        const size_t from = text.find("\talliancesCounts");
        const size_t to = text.find("\tdiplomaticPoints");
        ASSERT_NE(std::string::npos, from);
        text.replace(from, to - from, counts);
        // Gives the key behind the list a value that a default record does not have. Reading 7.5
        // proves that the reader stood at the right place after the surplus entries.
        const size_t points = text.find("\tdiplomaticPoints ");
        text.replace(points, text.find("\r\n", points) - points, "\tdiplomaticPoints 7.5");
        // What it drops would be lost by saving again: the read fails, and goes on in step.
        TempFolder folder;
        folder.WriteBytes("record", text);
        FileArchiveSystem archives;
        FileArchive* archive = archives.OpenForRead(folder.Path("record").c_str(), false);
        ASSERT_NE(nullptr, archive);
        SavedDiplomacy saved;
        archive->ReadObject(u"playerDiplomacyAI", saved);
        const PlayerDiplomacyAI& read = saved.Get();
        // Both must hold together: the read counts as failed because entries were dropped, yet
        // nothing of the input is left over.
        EXPECT_TRUE(archive->HasReadFailed());
        EXPECT_FALSE(archive->HasUnreadInput());
        archives.CloseArchive(archive);
        // The entries carry their own index as value, so the last type that fits, at index 22, has
        // to read 22.
        EXPECT_EQ(22, read.GetAllianceCount(A::TradeIncomePact));
        EXPECT_FLOAT_EQ(7.5f, read.GetDiplomaticPoints());
        const std::vector<std::u16string> whats = reports.TakeWhats();
        // The seven surplus entries lead to one report and not to one each.
        ASSERT_EQ(1u, whats.size());
        EXPECT_NE(std::u16string::npos, whats[0].find(u"alliancesCounts exceeds the maximum allowed. 30 requested"));
    }

    // First plays the same short game twice and compares the checksums, then saves the whole
    // player, damages one count, loads and compares the bytes.
    TEST(PlayerDiplomacyAI, AllianceCountsSurviveTheWholePlayersSaveAndTwoGamesAgree)
    {
        ReportCapture reports;
        const auto play = [](DiplomacyGame& g) {
            g.Ally(0, 1, A::CeaseFire);
            g.Player(0).SetPlayerAIControlActive(true);
            DiplomacyGame::SetTime(150.0);
            g.Player(0).GetDiplomacyAI().Update();
            g.Player(0).GetDiplomacyAI().ApplyDiplomaticAction(2, DAT::MilitaryAction, 1.5f);
        };
        uint32_t first = 0;
        {
            // The first game is gone before the second begins. They share the game clock, and this
            // one's destructor sets it back to 0.
            DiplomacyGame b;
            play(b);
            first = b.Player(0).GetCheckSum();
        }
        DiplomacyGame a;
        play(a);
        EXPECT_EQ(first, a.Player(0).GetCheckSum());
        EXPECT_NE(0u, a.Diplomacy(0).GetCheckSum());

        IPlayer& player = a.Player(0);
        const std::string bytes = WriteArchiveFile(static_cast<PlayerAI&>(player), u"player", ArchiveForm::Binary, false);
        // Tells the diplomacy alone that the cease-fire ended, which brings the count to 0. The 1
        // seen after loading must then come from the save.
        player.GetDiplomacyAI().OnAllianceChanged(1, A::CeaseFire, true, false, false);
        EXPECT_EQ(0, player.GetAllianceCount(A::CeaseFire));
        ReadArchiveFile(bytes, static_cast<PlayerAI&>(player), u"player", false);
        EXPECT_EQ(1, player.GetAllianceCount(A::CeaseFire));
        // Saving again gives the same bytes, so loading neither lost nor altered anything that is
        // written.
        EXPECT_EQ(bytes, WriteArchiveFile(static_cast<PlayerAI&>(player), u"player", ArchiveForm::Binary, false));
        reports.TakeAll();
    }
}

namespace Kvar::Test
{
    namespace
    {
        // Frigates of 4 supply slots and mines for the kill tests.
        void AddKillUnits(TestPlayerGame& game)
        {
            RecordDefinitions& records = game.Records();
            records.Register<Frigate, FrigateDef>(EntityType::Frigate);
            records.Register<SpaceMine, SpaceMineDef>(EntityType::SpaceMine);
            FrigateDef& frigate = records.Add<FrigateDef>(EntityType::Frigate, u"FrigateA");
            frigate.frigateDef.MaxHullPoints.SetAllLevels(100.0f);
            frigate.frigateDef.slotCount = 4.0f;
            records.Add<SpaceMineDef>(EntityType::SpaceMine, u"MineA").maxHullPoints = 30.0f;
        }

        enum class KillUnit
        {
            Frigate,
            Mine,
        };

        // A mine gets its owner through its own Init call after creation, while the ship builder
        // takes the owner as an argument.
        Entity& MakeKillUnit(DiplomacyGame& g, KillUnit unit, int owner)
        {
            TestWorld& world = g.game.World();
            if (unit == KillUnit::Mine)
            {
                SpaceMine& mine = world.Create<SpaceMine>(u"MineA");
                mine.ISpaceMine::Init(owner);
                return mine;
            }
            Entity* ship = IShipBuilder::CreateShipEntity(world, EntityDefName(u"FrigateA"), owner);
            // Newly built entities are held back until they are flushed, so this is done before
            // the ship is used in the fight.
            world.FlushCreatedEntities();
            return *ship;
        }
    }

    // Kills reach every player's diplomacy through the damage that ends the
    // victim: each one that is not the killer's changes its MilitaryActions
    // toward the killer's player (a mine's kill is its owner's) by the
    // victim's supply slots / 100, taken off when the victim was its own or
    // its peace partner's; the relationship follows. A destroyed mine
    // changes nothing.
    TEST(PlayerDiplomacyAI, KillsThroughTheDamageMoveTheKillersRelationships)
    {
        // The amount is the frigate's 4 slots / 100 = 0.04, negative for the victim's owner and
        // its peace partner and positive for the stranger. The first two rows differ in the killer
        // alone and must give the same numbers.
        const struct
        {
            const char* name;
            KillUnit victim;
            int victimOwner;
            KillUnit killer;
            int killerOwner;
            // Seen from player 0 (player 1's peace partner), player 1 and
            // player 3 (at peace with nobody).
            float fromFriend;
            float fromVictim;
            float fromStranger;
        } rows[] = {
            {"a friend's frigate, by a mine", KillUnit::Frigate, 1, KillUnit::Mine, 2, -0.04f, -0.04f, 0.04f},
            {"a friend's frigate, by a frigate", KillUnit::Frigate, 1, KillUnit::Frigate, 2, -0.04f, -0.04f, 0.04f},
            {"a mine", KillUnit::Mine, 1, KillUnit::Frigate, 2, 0.0f, 0.0f, 0.0f},
        };
        for (const auto& row : rows)
        {
            SCOPED_TRACE(row.name);
            ReportCapture reports;
            DiplomacyGame g(10, &AddKillUnits);
            g.Ally(0, 1, A::PeaceTreaty);
            Entity& killer = MakeKillUnit(g, row.killer, row.killerOwner);
            Entity& victim = MakeKillUnit(g, row.victim, row.victimOwner);
            // Whatever the record names and does not find is not the kill's business.
            reports.TakeAll();
            // Taken before the kill, so the last comparison measures the change and does not
            // depend on what the relationship was at the start.
            const float before = g.Diplomacy(3).GetRelationship(row.killerOwner, true);

            victim.GetIDamagePtr()->ApplyDamage(&killer, 1000.0f, true, false, DamageInfo());
            ASSERT_TRUE(victim.GetIDamagePtr()->IsDead());
            reports.ExpectNone();
            EXPECT_FLOAT_EQ(row.fromFriend, g.Stored(0, row.killerOwner, M::MilitaryActions));
            EXPECT_FLOAT_EQ(row.fromVictim, g.Stored(1, row.killerOwner, M::MilitaryActions));
            EXPECT_FLOAT_EQ(row.fromStranger, g.Stored(3, row.killerOwner, M::MilitaryActions));
            EXPECT_FLOAT_EQ(before + row.fromStranger, g.Diplomacy(3).GetRelationship(row.killerOwner, true));
            // Nobody changes toward anyone but the killer, and the killer toward nobody.
            for (int from = 0; from < 10; ++from)
            {
                for (int to = 0; to < 10; ++to)
                {
                    // Leaves out the views held toward the killer's player, three of which are
                    // checked above, and the pairs of a player with itself.
                    if (from != to && (to != row.killerOwner || from == row.killerOwner))
                    {
                        EXPECT_EQ(0.0f, g.Stored(from, to, M::MilitaryActions)) << from << " toward " << to;
                    }
                }
            }
            reports.TakeAll();
        }
    }
}

namespace Kvar::Test
{
    namespace
    {
        // Player 0's friends: the alliance of each, how much each likes player
        // 0 (its Aggressiveness toward it), and a foster target of its own.
        struct Friend
        {
            int index;
            A::Enum alliance;
            float liking;
            int fosters = -1;
        };

        // The liking is written from the friend toward player 0, the direction the choice reads,
        // and the foster target goes into the friend's own diplomacy.
        void MakeFriends(DiplomacyGame& g, const std::vector<Friend>& friends)
        {
            for (const Friend& f : friends)
            {
                g.Ally(0, f.index, f.alliance);
                g.Stored(f.index, 0, M::Aggressiveness) = f.liking;
                g.Diplomacy(f.index).SetFosterTargetIndex(f.fosters);
            }
        }
    }

    // The friend that likes the owner most becomes the target: peace
    // partners before any cease-fire partner, a friend an ally already
    // courts never, one that dislikes the owner never (one at 0 still may).
    TEST(PlayerDiplomacyAIFoster, TheTargetIsTheFriendThatLikesTheOwnerMost)
    {
        struct Case
        {
            const char* name;
            std::vector<Friend> friends;
            int target;
        };
        // In the first case player 1 likes the owner by 9 and still loses to a peace partner with
        // 2. In the third, player 2 already courts player 1, so the liking of 8 is passed over and
        // player 2 itself is taken with 3.
        const Case cases[] = {
            {"peace before cease-fire", {{1, A::CeaseFire, 9.0f}, {2, A::PeaceTreaty, 2.0f}, {3, A::PeaceTreaty, 1.0f}}, 2},
            {"the cease-fire partner liked more", {{1, A::CeaseFire, 2.0f}, {2, A::CeaseFire, 5.0f}}, 2},
            {"one courted by an ally is skipped", {{1, A::PeaceTreaty, 8.0f}, {2, A::PeaceTreaty, 3.0f, 1}}, 2},
            {"a dislike is never courted", {{1, A::PeaceTreaty, -1.0f}}, -1},
            {"indifference may be", {{1, A::CeaseFire, 0.0f}}, 1},
            {"no friends", {}, -1},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.name);
            ReportCapture reports;
            DiplomacyGame g;
            MakeFriends(g, c.friends);
            reports.TakeAll();
            g.Diplomacy(0).ChooseFosterTarget();
            EXPECT_EQ(c.target, g.Diplomacy(0).GetFosterTargetIndex());
            EXPECT_EQ(std::vector<std::u16string>{}, reports.TakeTexts());
        }
    }

    // Equal friends are drawn between by shuffling them on the
    // deterministic stream (one draw each): the same stream gives the same
    // target, and the draws made are exactly the shuffle's. A chosen target
    // stays while nobody else qualifies.
    TEST(PlayerDiplomacyAIFoster, EqualFriendsAreDrawnBetweenOnTheDeterministicStream)
    {
        ReportCapture reports;
        DiplomacyGame g;
        MakeFriends(g, {{1, A::PeaceTreaty, 4.0f}, {3, A::PeaceTreaty, 4.0f}, {5, A::PeaceTreaty, 4.0f}});
        reports.TakeAll();
        std::vector<int> chosen;
        for (const int seed : {1, 2, 3, 4, 5, 6, 7, 8})
        {
            g_Core.GetDeterministicRandomStream().Seed(seed);
            // This is a copy, so the shuffle below does not advance the stream the game is about
            // to use.
            RandomStream expected = g_Core.GetDeterministicRandomStream();
            FixedVector<int, 10> friends;
            // A shuffle depends on the order it starts from, so the friends are listed by rising
            // index; a different order in the game's own list would change the result for a given
            // seed.
            for (const int f : {1, 3, 5})
            {
                friends.Add(f);
            }
            const int drawn = friends.GetShuffled(expected)[0];
            // Clears the target of the previous seed, so the result can only come from this draw.
            g.Diplomacy(0).SetFosterTargetIndex(-1);
            g.Diplomacy(0).ChooseFosterTarget();
            EXPECT_EQ(drawn, g.Diplomacy(0).GetFosterTargetIndex()) << seed;
            // Comparing the next value of both streams shows that the same number of draws was
            // made. One draw more or less would put later random results out of step between
            // machines.
            EXPECT_EQ(expected.NextUnit(), g_Core.GetDeterministicRandomStream().NextUnit()) << seed;
            chosen.push_back(drawn);
        }
        // The draw does decide: not every seed picks the same friend.
        EXPECT_NE(std::count(chosen.begin(), chosen.end(), chosen[0]), std::ptrdiff_t(chosen.size()));

        // With the three friends now disliking the owner nobody qualifies, and the target chosen
        // last has to stay instead of falling back to -1.
        g.Stored(1, 0, M::Aggressiveness) = -1.0f;
        g.Stored(3, 0, M::Aggressiveness) = -1.0f;
        g.Stored(5, 0, M::Aggressiveness) = -1.0f;
        const int kept = g.Diplomacy(0).GetFosterTargetIndex();
        g.Diplomacy(0).ChooseFosterTarget();
        EXPECT_EQ(kept, g.Diplomacy(0).GetFosterTargetIndex());
        EXPECT_EQ(std::vector<std::u16string>{}, reports.TakeTexts());
    }

    // The points of one step: rate = per-point value x game speed factor x
    // (setup players / normal players still in game, a whole number) x the
    // relationship total toward the owner, applied over the time since the
    // last step (100 s at the first).
    TEST(PlayerDiplomacyAIPoints, TheRateScalesWithTheSpeedAndTheWholeShareOfPlayersLeft)
    {
        struct Case
        {
            int inGame;
            float speed;
            float rate;
        };
        // Player 1 alone likes player 0, by 2, at 0.5 points per point.
        const Case cases[] = {{10, 1.0f, 1.0f}, {3, 1.0f, 3.0f}, {4, 1.0f, 2.0f}, {10, 2.5f, 2.5f}};
        for (const Case& c : cases)
        {
            SCOPED_TRACE(testing::Message() << c.inGame << " in game, speed " << c.speed);
            ReportCapture reports;
            DiplomacyGame g(c.inGame);
            g.Def().positiveDiplomaticPointsPerPoint = 0.5f;
            g.game.World().constants.diplomaticPointsRateSpeedScalar = c.speed;
            g.Stored(1, 0, M::Aggressiveness) = 2.0f;
            PlayerDiplomacyAI& d = g.Diplomacy(0);
            d.UpdateDiplomaticPoints();
            EXPECT_FLOAT_EQ(c.rate, d.GetDiplomaticRate());
            // The first step covers the 100 s since game time 0, so the points are 100 times the
            // rate.
            EXPECT_FLOAT_EQ(100.0f * c.rate, d.GetDiplomaticPoints());
            EXPECT_FLOAT_EQ(100.0f * c.rate, g.Player(0).GetDiplomaticPoints());
            EXPECT_EQ(std::vector<std::u16string>{}, reports.TakeTexts());
        }
    }

    // A computer player earns a share of the points by its difficulty; a
    // difficulty outside the table is reported and counts in full.
    TEST(PlayerDiplomacyAIPoints, AComputerPlayersShareFollowsItsDifficulty)
    {
        const std::pair<int, float> cases[] = {{PlayerAIDifficulty::Easy, 0.5f},      {PlayerAIDifficulty::Medium, 0.6f},
                                               {PlayerAIDifficulty::Hard, 0.7f},      {PlayerAIDifficulty::Unfair, 0.8f},
                                               {PlayerAIDifficulty::Nightmare, 0.9f}, {PlayerAIDifficulty::Impossible, 1.0f},
                                               {17, 1.0f}};
        for (const auto& [difficulty, share] : cases)
        {
            SCOPED_TRACE(difficulty);
            ReportCapture reports;
            DiplomacyGame g;
            g.Def().positiveDiplomaticPointsPerPoint = 1.0f;
            g.Stored(1, 0, M::Aggressiveness) = 1.0f;
            // The difficulty is read from the player's slot in the setup, and it counts once the
            // player is under computer control.
            g.game.World().playerSetup.GetSlot(0).aiDifficulty = difficulty;
            g.Player(0).SetPlayerAIControlActive(true);
            g.Diplomacy(0).UpdateDiplomaticPoints();
            EXPECT_FLOAT_EQ(share, g.Diplomacy(0).GetDiplomaticRate());
            EXPECT_EQ(difficulty == 17 ? std::vector<std::u16string>{u"false"} : std::vector<std::u16string>{},
                      reports.TakeTexts());
        }
    }

    // A negative total makes the points fall at the negative per-point value
    // (whichever sign the tuning writes it with), and they stop at 0.
    TEST(PlayerDiplomacyAIPoints, ANegativeTotalLowersThePointsNeverBelowZero)
    {
        for (const float negative : {0.25f, -0.25f})
        {
            SCOPED_TRACE(negative);
            ReportCapture reports;
            DiplomacyGame g;
            g.Def().positiveDiplomaticPointsPerPoint = 0.5f;
            g.Def().negativeDiplomaticPointsPerPoint = negative;
            g.Stored(1, 0, M::Aggressiveness) = 2.0f;
            PlayerDiplomacyAI& d = g.Diplomacy(0);
            d.UpdateDiplomaticPoints();
            // 0.5 * 2 gives a rate of 1, over 100 s. The points must start well above 0, or the
            // fall could not be measured.
            ASSERT_FLOAT_EQ(100.0f, d.GetDiplomaticPoints());

            g.Stored(1, 0, M::Aggressiveness) = -3.0f;
            DiplomacyGame::SetTime(110.0);
            // The total of -3 at 0.25 gives a rate of -0.75. Over the 10 s since the last step
            // that takes off 7.5 and leaves 92.5.
            d.UpdateDiplomaticPoints();
            EXPECT_FLOAT_EQ(-0.75f, d.GetDiplomaticRate());
            EXPECT_FLOAT_EQ(92.5f, d.GetDiplomaticPoints());
            DiplomacyGame::SetTime(1000.0);
            // The remaining 890 s would take off 667.5, far more than there is, so the points stop
            // at exactly 0.
            d.UpdateDiplomaticPoints();
            EXPECT_EQ(0.0f, d.GetDiplomaticPoints());
            EXPECT_EQ(std::vector<std::u16string>{}, reports.TakeTexts());
        }
    }

    // The step is due every 30 s from game time 0: after a pause each call
    // catches up one period (with no time to apply), until the due time is
    // ahead again.
    TEST(PlayerDiplomacyAIPoints, StepsOfThirtySecondsCatchUpOnePerCall)
    {
        ReportCapture reports;
        DiplomacyGame g;
        g.Def().positiveDiplomaticPointsPerPoint = 1.0f;
        PlayerDiplomacyAI& d = g.Diplomacy(0);
        // Due at 0, 30, 60 and 90: four steps at game time 100, each taking the new liking.
        int steps = 0;
        for (int call = 1; call <= 6; ++call)
        {
            g.Stored(1, 0, M::Aggressiveness) = float(call);
            d.UpdateDiplomaticPoints();
            // Calls 1 to 4 show the rates 1 to 4. Calls 5 and 6 find the rate still at 4 and add
            // nothing.
            steps += d.GetDiplomaticRate() == float(call) ? 1 : 0;
        }
        EXPECT_EQ(4, steps);
        // The first of the four steps used up the whole 100 s at a rate of 1. The other three had
        // no time left to apply, so the higher rates add nothing.
        EXPECT_FLOAT_EQ(100.0f, d.GetDiplomaticPoints());
        DiplomacyGame::SetTime(120.5);
        d.UpdateDiplomaticPoints();
        // The step due at 120 s takes the liking of 6 set before the last idle call and applies it
        // to the 20.5 s since 100 s.
        EXPECT_FLOAT_EQ(6.0f, d.GetDiplomaticRate());
        EXPECT_FLOAT_EQ(100.0f + 6.0f * 20.5f, d.GetDiplomaticPoints());
        EXPECT_EQ(std::vector<std::u16string>{}, reports.TakeTexts());
    }

    // The galaxy tick's step reaches the real players' diplomacy only while
    // the diplomatic victory is on, and only those still playing; the
    // rankings then read the points.
    TEST(PlayerDiplomacyAIPoints, TheGalaxyStepRunsThemWhileTheOptionIsOnAndTheRankingsReadThem)
    {
        ReportCapture reports;
        DiplomacyGame g(9);
        g.Def().positiveDiplomaticPointsPerPoint = 1.0f;
        g.Stored(1, 0, M::Aggressiveness) = 2.0f;
        g.Stored(0, 9, M::Aggressiveness) = 2.0f;
        TestWorld& world = g.game.World();
        GalaxySetup& setup = world.GetGalaxySetup();
        setup.UpdateDiplomaticVictorySteps(world);
        // With the option off the step must do nothing, even though it is due and player 1's
        // liking is there to be counted.
        EXPECT_EQ(0.0f, g.Player(0).GetDiplomaticPoints());

        setup.gameOptions.diplomaticVictoryEnabled = true;
        setup.UpdateDiplomaticVictorySteps(world);
        // 10 setup players over 9 in game: a share of 1.
        EXPECT_FLOAT_EQ(200.0f, g.Player(0).GetDiplomaticPoints());
        EXPECT_EQ(0.0f, g.Player(9).GetDiplomaticPoints());
        PlayerRanking::UpdateRankings(world);
        EXPECT_FLOAT_EQ(200.0f, g.Player(0).GetRankingInfo(PlayerRankingType::DiplomaticPoints).value);
        EXPECT_EQ(1u, g.Player(0).GetRankingInfo(PlayerRankingType::DiplomaticPoints).number);
        reports.TakeAll();
    }

    // With no normal player in the game by the player system's count (a
    // galaxy whose setup has every slot closed) the step waits instead of
    // dividing by nothing; the points and their timers stay.
    TEST(PlayerDiplomacyAIPoints, NoNormalPlayerLeftSkipsTheStep)
    {
        ReportCapture reports;
        DiplomacyGame g;
        g.Def().positiveDiplomaticPointsPerPoint = 1.0f;
        g.Stored(1, 0, M::Aggressiveness) = 2.0f;
        // A copy of the world's setup gets its slots closed, and the player system alone is given
        // it; the world's own setup stays as it was.
        PlayerSetup closed = g.game.World().playerSetup;
        for (int i = 0; i < PlayerSetup::SLOT_COUNT; ++i)
        {
            closed.GetSlot(i).status = PlayerSetupSlotStatus::Closed;
        }
        g.game.World().playerSystem.SetPlayerSetup(closed);
        PlayerDiplomacyAI& d = g.Diplomacy(0);
        const uint32_t sum = d.GetCheckSum();
        d.UpdateDiplomaticPoints();
        EXPECT_EQ(0.0f, d.GetDiplomaticPoints());
        EXPECT_EQ(0.0f, d.GetDiplomaticRate());
        EXPECT_EQ(sum, d.GetCheckSum());
        EXPECT_EQ(std::vector<std::u16string>{}, reports.TakeTexts());
    }
}

namespace Kvar::Test
{
    namespace
    {
        // The players whose relationships page this machine would mark.
        class NearVictoryNotices final : public GalaxyHudNotices
        {
        public:
            void OnDiplomaticVictoryNear(int playerIndex) override { marked.push_back(playerIndex); }
            std::vector<int> marked;
        };
    }

    // Ten players at a multiplier of 10 need 100 points; player 0 earns 100
    // in its first step (from 0) and is marked when it passes 75, once. The
    // mark is this machine's display: the galaxy is the same without it.
    TEST(PlayerDiplomacyAIPoints, PassingThreeQuartersOfAVictoryMarksThePlayerOnceAndChangesNoState)
    {
        std::vector<uint32_t> sums;
        for (const bool withScreen : {false, true})
        {
            ReportCapture reports;
            DiplomacyGame g;
            NearVictoryNotices notices;
            if (withScreen)
            {
                g.game.World().SetHudNotices(&notices);
            }
            g.Def().positiveDiplomaticPointsPerPoint = 0.5f;
            g.Def().diplomaticVictoryMultiplier = 10.0f;
            g.Stored(1, 0, M::Aggressiveness) = 2.0f;
            g.Diplomacy(0).UpdateDiplomaticPoints();
            ASSERT_FLOAT_EQ(100.0f, g.Diplomacy(0).GetDiplomaticPoints());
            DiplomacyGame::SetTime(110.0);
            g.Diplomacy(0).UpdateDiplomaticPoints();
            // The list holds player 0 once after both steps, and nothing when no listener was
            // attached.
            EXPECT_EQ(withScreen ? std::vector<int>{0} : std::vector<int>{}, notices.marked);
            sums.push_back(g.game.World().GetCheckSum());
            // The listener is a local declared after the game and is destroyed before it, so the
            // world must let go of the pointer first.
            g.game.World().SetHudNotices(nullptr);
            EXPECT_EQ(std::vector<std::u16string>{}, reports.TakeTexts());
        }
        // Equal checksums show that neither the listener nor the mark leaves a trace in the
        // simulated state.
        EXPECT_EQ(sums[0], sums[1]);

        // A tuning without a victory multiplier marks nobody.
        ReportCapture reports;
        DiplomacyGame g;
        NearVictoryNotices notices;
        g.game.World().SetHudNotices(&notices);
        // These are the same values that earned 100 points above, so the missing mark comes from
        // the multiplier that is left unset.
        g.Def().positiveDiplomaticPointsPerPoint = 0.5f;
        g.Stored(1, 0, M::Aggressiveness) = 2.0f;
        g.Diplomacy(0).UpdateDiplomaticPoints();
        EXPECT_TRUE(notices.marked.empty());
        g.game.World().SetHudNotices(nullptr);
        EXPECT_EQ(std::vector<std::u16string>{}, reports.TakeTexts());
    }
}
