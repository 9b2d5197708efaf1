/*
 * Checks how players are placed against each other in each ranking category and what is derived
 * from the places: group values, rank fractions and rank colours. Most tests set up the players'
 * state, run PlayerRanking::UpdateRankings once over the world and read the value, number and
 * lowestNumber it leaves in each player. Number 1 is the best place, and lowestNumber is the worst
 * place given in that category. Categories are filled first and group values such as Military are
 * then summed from their places.
 */
#include "Game/Player/PlayerRanking.h"

#include "Game/Player/IPlayer.h"
#include "Game/Player/PlayerSetup.h"
#include "Game/Player/PlayerSetupSlot.h"

#include "Game/Window/HUDColor.h"

#include "EconomyTestGame.h"

#include "Support/ReportCapture.h"
#include "Support/TestPlayerGame.h"
#include "Support/TestWorld.h"

#include <gtest/gtest.h>

#include <vector>

namespace Kvar
{
    using Kvar::Test::TestEntity;
    namespace TestKind = Kvar::Test::TestKind;

    namespace
    {
        // A world of players in AI slots, each with the fleet supply it uses.
        struct RankedWorld
        {
            // Only players in a slot that takes part are ranked, hence the AI status. The fleet
            // figure is split evenly over frigates and capital ships, because the ranking adds the
            // two: 10 becomes 5 + 5 and is ranked as 10.
            explicit RankedWorld(std::vector<float> fleets) : world(int(fleets.size()))
            {
                for (size_t i = 0; i < fleets.size(); ++i)
                {
                    world.playerSetup.GetSlot(int(i)).status = PlayerSetupSlotStatus::AI;
                    world.Player(int(i)).shipSlots.usedSupplySlotsByFrigates = fleets[i] / 2.0f;
                    world.Player(int(i)).shipSlots.usedSupplySlotsByCapitalShips = fleets[i] / 2.0f;
                }
            }

            // Returns a reference into the player, so a later update shows through it.
            const PlayerRanking::PlayerRankingInfo& Info(int player, int category)
            {
                return world.Player(player).GetRankingInfo(category);
            }

            // Gives the places by player index, not sorted by rank: {1, 2, 1} says that players 0
            // and 2 share first place.
            std::vector<unsigned> Numbers(int category)
            {
                std::vector<unsigned> numbers;
                for (int i = 0; i < world.GetPlayerCount(); ++i)
                {
                    numbers.push_back(Info(i, category).number);
                }
                return numbers;
            }

            Kvar::Test::TestWorld world;
        };
    }

    // Ties share a place and the next lower value takes the following number, without a gap: 10,
    // 4, 10 become 1, 2, 1, and the lowest number is 2 even with three players. The fraction then
    // runs from 1 for the first place to 0 for the last.
    TEST(PlayerRanking, EqualValuesShareTheirNumber)
    {
        Kvar::Test::ReportCapture capture;
        RankedWorld ranked({10.0f, 4.0f, 10.0f});
        PlayerRanking::UpdateRankings(ranked.world);
        EXPECT_EQ((std::vector<unsigned>{1, 2, 1}), ranked.Numbers(PlayerRankingType::Fleet));
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_EQ(2u, ranked.Info(i, PlayerRankingType::Fleet).lowestNumber);
        }
        EXPECT_EQ(10.0f, ranked.Info(2, PlayerRankingType::Fleet).value);
        EXPECT_EQ(1.0f, ranked.world.Player(0).GetRankFraction(PlayerRankingType::Fleet));
        EXPECT_EQ(0.0f, ranked.world.Player(1).GetRankFraction(PlayerRankingType::Fleet));
        EXPECT_EQ(1.0f, ranked.world.Player(2).GetRankFraction(PlayerRankingType::Fleet));
        capture.ExpectNone();
    }

    TEST(PlayerRanking, ASinglePlayerIsFirstOfOne)
    {
        Kvar::Test::ReportCapture capture;
        RankedWorld ranked({3.0f});
        PlayerRanking::UpdateRankings(ranked.world);
        for (int category = 0; category < PlayerRankingType::EnumSize; ++category)
        {
            EXPECT_EQ(1u, ranked.Info(0, category).number) << category;
            EXPECT_EQ(1u, ranked.Info(0, category).lowestNumber) << category;
            // First and last place are the same here, so a fraction taken from the distance
            // between them would divide zero by zero. The expected answer is 1, as for any first
            // place.
            EXPECT_EQ(1.0f, ranked.world.Player(0).GetRankFraction(category)) << category;
        }
        capture.ExpectNone();
    }

    TEST(PlayerRanking, GroupsAddUpThePlacesInTheirCategories)
    {
        Kvar::Test::ReportCapture capture;
        RankedWorld ranked({10.0f, 5.0f, 1.0f});
        // Player 1 leads the tactical modules with a star base; nobody has a capital ship.
        ranked.world.Create(TestKind::StarBase).SetPlayerIndex(1, 0);
        PlayerRanking::UpdateRankings(ranked.world);
        EXPECT_EQ((std::vector<unsigned>{1, 2, 3}), ranked.Numbers(PlayerRankingType::Fleet));
        // Players 0 and 2 have nothing in this category and share second place behind the star
        // base.
        EXPECT_EQ((std::vector<unsigned>{2, 1, 2}), ranked.Numbers(PlayerRankingType::TacticalModule));
        // Where nobody has anything, the equal values of zero put everyone first, and everyone
        // gets the full points for it in the group.
        EXPECT_EQ((std::vector<unsigned>{1, 1, 1}), ranked.Numbers(PlayerRankingType::CapitalShip));
        EXPECT_EQ(30.0f, ranked.Info(1, PlayerRankingType::TacticalModule).value);
        // (3 - 1) + (3 - 2) + (3 - 1), (3 - 2) + (3 - 1) + (3 - 1), 0 + 1 + 2.
        EXPECT_EQ(5.0f, ranked.Info(0, PlayerRankingType::Military).value);
        EXPECT_EQ(5.0f, ranked.Info(1, PlayerRankingType::Military).value);
        EXPECT_EQ(3.0f, ranked.Info(2, PlayerRankingType::Military).value);
        // The group is ranked by its sums like any category: 5, 5 and 3 give 1, 1 and 2.
        EXPECT_EQ((std::vector<unsigned>{1, 1, 2}), ranked.Numbers(PlayerRankingType::Military));
        capture.ExpectNone();
    }

    TEST(PlayerRanking, APlayerOutsideTheGameIsNeitherRankedNorChanged)
    {
        Kvar::Test::ReportCapture capture;
        RankedWorld ranked({4.0f, 8.0f, 6.0f});
        ranked.world.playerSetup.GetSlot(2).status = PlayerSetupSlotStatus::Closed;
        // The closed player's record is filled with marks that the ranking could not produce for
        // three players. If the update touched it, they would be gone.
        PlayerRanking::PlayerRankingInfo& closed = ranked.world.Player(2).GetRankingInfo(PlayerRankingType::Fleet);
        closed.value = 7.0f;
        closed.number = 9;
        closed.lowestNumber = 9;
        PlayerRanking::UpdateRankings(ranked.world);
        // Only 4 and 8 are compared. Had the closed player's 6 taken part, player 0 would be third
        // and not second.
        EXPECT_EQ((std::vector<unsigned>{2, 1, 9}), ranked.Numbers(PlayerRankingType::Fleet));
        EXPECT_EQ(2u, ranked.Info(0, PlayerRankingType::Fleet).lowestNumber);
        EXPECT_EQ(7.0f, closed.value);
        EXPECT_EQ(9u, closed.lowestNumber);
        // Two ranked: a group value counts places out of two, (2 - 1) three times.
        EXPECT_EQ(3.0f, ranked.Info(1, PlayerRankingType::Military).value);
        capture.ExpectNone();
    }

    // The pass is due on tick 0 and on each multiple of 5000, so the first ranking does not wait
    // for a full interval. The neighbours 1, 4999 and 5001 check that it runs on that one tick
    // only.
    TEST(PlayerRanking, ThePassRunsEveryFiveThousandTicksFromTheFirst)
    {
        const struct
        {
            int tick;
            bool runs;
        } cases[] = {{0, true}, {1, false}, {4999, false}, {5000, true}, {5001, false}, {10000, true}};
        for (const auto& c : cases)
        {
            EXPECT_EQ(c.runs, PlayerRanking::IsRankingTick(c.tick)) << c.tick;
        }
    }

    TEST(PlayerRanking, ResearchIsTheShareOfLevelsHeld)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::TestPlayerGame game;
        game.AddSubject(u"Armor", ResearchField::Combat, 4);
        game.AddSubject(u"Relic", ResearchField::Artifact, 1);
        game.Start(2);
        // Player 0 gets the artifact through the ownership count, not by researching levels, and
        // it must count as held all the same.
        game.Subject(0, u"Relic").ChangeArtifactOwnershipCount(true);
        PlayerRanking::UpdateRankings(game.World());
        // Player 0: the artifact's 10 of 4 + 10; player 1 nothing held.
        EXPECT_FLOAT_EQ(10.0f / 14.0f, game.Player(0).GetRankingInfo(PlayerRankingType::Research).value);
        EXPECT_EQ(0.0f, game.Player(1).GetRankingInfo(PlayerRankingType::Research).value);
        EXPECT_EQ(1u, game.Player(0).GetRankingInfo(PlayerRankingType::Research).number);
        capture.TakeAll();
    }

    TEST(PlayerRanking, RankingsEnterThePlayersChecksumAndStatisticsDoNot)
    {
        Kvar::Test::ReportCapture capture;
        RankedWorld ranked({10.0f, 4.0f});
        Kvar::Test::TestPlayer& player = ranked.world.Player(1);
        // The checksum is taken from the IPlayer part by a qualified call, past any override in
        // the test player, and in the same way all three times so that the values can be compared.
        const uint32_t before = player.IPlayer::GetCheckSum();
        player.PlayerStats::AddResourceChange(ResourceChangeContext::GainedFromDebug, Resource::Credits, 5.0f);
        player.GetPlayerMiscStats().Add(PlayerStats::MISC_PLANETS_EXPLORED, 1.0f);
        // Checked before the rankings are updated, since that update is expected to change the
        // checksum and would hide an effect of the statistics.
        EXPECT_EQ(before, player.IPlayer::GetCheckSum());
        PlayerRanking::UpdateRankings(ranked.world);
        EXPECT_NE(before, player.IPlayer::GetCheckSum());
        capture.ExpectNone();
    }

    TEST(PlayerRanking, RankColorsRunFromTheBestHullColorToTheWorst)
    {
        Kvar::Test::ReportCapture capture;
        // These colours are global and used by other code in the same process, so they are saved
        // here and put back at the end. The order of this array must match the indexes used there.
        const Color saved[] = {g_HUDColor.minHull, g_HUDColor.middleHull, g_HUDColor.maxHull, g_HUDColor.subValue};
        g_HUDColor.minHull = Color(1.0f, 0.0f, 0.0f, 1.0f);
        g_HUDColor.middleHull = Color(1.0f, 1.0f, 0.0f, 1.0f);
        g_HUDColor.maxHull = Color(0.0f, 1.0f, 0.0f, 1.0f);
        g_HUDColor.subValue = Color(0.5f, 0.5f, 0.5f, 0.5f);
        // A ranking that belongs to no player or world is enough, because the colour depends only
        // on the two numbers set below.
        PlayerRanking ranking;
        PlayerRanking::PlayerRankingInfo& fleet = ranking.GetRankingInfo(PlayerRankingType::Fleet);
        const struct
        {
            unsigned number;
            unsigned lowestNumber;
            Color expected;
        } cases[] = {
            {1, 3, Color(0.0f, 1.0f, 0.0f, 0.5f)},
            {2, 3, Color(1.0f, 1.0f, 0.0f, 0.5f)},
            {3, 3, Color(1.0f, 0.0f, 0.0f, 0.5f)},
            // One rank only: the HUD's colour for values without a scale.
            {1, 1, Color(0.5f, 0.5f, 0.5f, 0.25f)},
        };
        // With three places, the first is the full hull colour, the second lies halfway, (3 - 2) /
        // (3 - 1) = 0.5, and gives the middle colour, and the last gives the lowest. The second
        // argument scales the alpha: 1.0 becomes 0.5, and the 0.5 of the sub value colour becomes
        // 0.25.
        for (const auto& c : cases)
        {
            fleet.number = c.number;
            fleet.lowestNumber = c.lowestNumber;
            const Color color = ranking.GetRankColor(PlayerRankingType::Fleet, 0.5f);
            EXPECT_EQ(c.expected.r, color.r) << c.number << "/" << c.lowestNumber;
            EXPECT_EQ(c.expected.g, color.g) << c.number << "/" << c.lowestNumber;
            EXPECT_EQ(c.expected.b, color.b) << c.number << "/" << c.lowestNumber;
            EXPECT_EQ(c.expected.a, color.a) << c.number << "/" << c.lowestNumber;
        }
        // The EXPECT checks above do not leave the test when they fail, so this restoring is
        // reached in that case too.
        g_HUDColor.minHull = saved[0];
        g_HUDColor.middleHull = saved[1];
        g_HUDColor.maxHull = saved[2];
        g_HUDColor.subValue = saved[3];
        capture.ExpectNone();
    }

    // The income categories rank what each player keeps of his income per
    // second: player 1's credits are cut by his income loss.
    TEST(PlayerRanking, IncomeIsRankedAfterTheIncomeLoss)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::EconomyTestGame game;
        // Chosen so that the loss decides the order: before it, player 1 leads with 4 credits;
        // after it he has 2 and falls behind player 0's 3.
        const float tax[] = {3.0f, 4.0f, 1.0f};
        const float metal[] = {0.0f, 1.0f, 2.0f};
        for (int i = 0; i < 3; ++i)
        {
            TestEntity& planet = game.world->Create(TestKind::Planet);
            planet.taxIncome = tax[i];
            planet.extractionIncome[Resource::Metal] = metal[i];
            planet.SetPlayerIndex(i, 0);
            // The metal comes from extraction, so each player also gets an extractor of his own at
            // his planet.
            TestEntity& extractor = game.world->Create(TestKind::PlanetModule);
            extractor.planetModuleDefinition.planetModuleRoleType = PlanetModuleRoleType::METALEXTRACTOR;
            extractor.SetParent(&planet);
            extractor.SetPlayerIndex(i, 0);
        }
        game.Player(1).research[ResearchFloatModifierType::IncomePercLost] = 0.5f;
        for (int i = 0; i < 3; ++i)
        {
            // The ranking reads the income rates, so they must be worked out first, after the
            // planets, extractors and the loss have been set.
            game.Player(i).PlayerEconomyRates::Update(1.0f);
        }
        PlayerRanking::UpdateRankings(*game.world);
        const auto info = [&](int player, int category) { return game.Player(player).GetRankingInfo(category); };
        EXPECT_EQ(2.0f, info(1, PlayerRankingType::CreditIncome).value);
        EXPECT_EQ(1u, info(0, PlayerRankingType::CreditIncome).number);
        EXPECT_EQ(2u, info(1, PlayerRankingType::CreditIncome).number);
        EXPECT_EQ(3u, info(2, PlayerRankingType::CreditIncome).number);
        // The loss applies to metal as well: 1 * (1 - 0.5) = 0.5, which leaves player 2 first with
        // 2.
        EXPECT_EQ(0.5f, info(1, PlayerRankingType::MetalIncome).value);
        EXPECT_EQ(1u, info(2, PlayerRankingType::MetalIncome).number);
        // No planet has crystal to extract, so the value is zero and not left unset.
        EXPECT_EQ(0.0f, info(0, PlayerRankingType::CrystalIncome).value);
        capture.TakeAll();
    }
}
