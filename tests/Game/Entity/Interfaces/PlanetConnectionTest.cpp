/*
 * Checks how culture points build up on a lane between two planets. Each side of a lane holds ten
 * records, one per player index, and the index of its leader. In a culture step, rates are added
 * at an end point, the old points are stored, and UpdateLeader turns the rates into a gain or loss
 * for the leader; ClampCulturePoints then settles what the two sides hold together. Most tests set
 * a side up by hand, run one of these calls and compare the outcome with a table. The rest cover
 * drawing, checksums, saving and reading of damaged text.
 */
#include "Game/Entity/Interfaces/IPlanetConnection.h"
#include "Support/ArchiveRoundTrip.h"
#include "Support/ReportCapture.h"
#include "Support/TestCultureStep.h"
#include "Support/TestWorld.h"
#include "Support/TextBody.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace Kvar::Test
{
    namespace
    {
        using Side = IPlanetConnection::Side;
        constexpr float LANE_LENGTH = 50.0f;

        // Returns the entity it moved, so that Lane can place a planet within a member
        // initialiser.
        TestEntity& PlaceAt(TestEntity& entity, float x)
        {
            entity.basis.m_Position = GalaxyPosition(0, 0, 0, Vector3(x, 0.0f, 0.0f));
            return entity;
        }

        // Two players, two planets LANE_LENGTH apart joined by one lane, at
        // the reference length: a side's leader gains its plain gain per second.
        struct Lane
        {
            // The body runs after the members are built, so the lane already exists when the
            // reference length is set. That works because the length is compared with this
            // constant during the update and not at setup.
            Lane() { world.constants.cultureConnectionReferenceLength = LANE_LENGTH; }
            IPlanetConnection& Culture() { return lane; }
            IPlanetConnection::PlayerCultureInfo& Record(Side side, int player)
            {
                return lane.GetPlayerCultureInfo(side).At(player);
            }
            // Writes the state directly, past the rate and clamping rules, so points above 100 are
            // possible. The player must be a real index from 0 to 9: callers skip the call for -1.
            void Lead(Side side, int player, float points, float rate)
            {
                lane.GetPlayerCultureInfo(side).leaderIndex = player;
                Record(side, player).culturePoints = points;
                Record(side, player).cultureRate = rate;
            }

            // The order matters: the planets come from world, and both must be in place before the
            // lane between them is measured.
            TestWorld world{2};
            TestEntity& a = PlaceAt(world.Create(TestKind::Planet), 0.0f);
            TestEntity& b = PlaceAt(world.Create(TestKind::Planet), LANE_LENGTH);
            TestEntity& lane = AddPlanetConnection(world, a, b);
        };
    }

    TEST(PlanetConnection, SetupMeasuresTheLaneAndWarnsOnceWhenItsEndsOverlap)
    {
        ReportCapture capture;
        TestWorld world;
        world.constants.cultureConnectionReferenceLength = 10.0f;
        TestEntity& a = world.Create(TestKind::Planet);
        TestEntity& b = world.Create(TestKind::Planet);
        TestEntity& c = world.Create(TestKind::Planet);
        PlaceAt(a, 0.0f);
        PlaceAt(b, 30.0f);
        PlaceAt(c, 30.0f);

        IPlanetConnection& apart = AddPlanetConnection(world, a, b, PlanetConnectionType::Wormhole);
        EXPECT_FLOAT_EQ(30.0f, apart.GetLength());
        EXPECT_EQ(&a, apart.GetEndPointA());
        EXPECT_EQ(&b, apart.GetEndPointB());
        EXPECT_EQ(PlanetConnectionType::Wormhole, apart.GetConnectionType());
        capture.ExpectNone();

        // Planet c stands where b does, and the second pass joins b to itself. Both lanes measure
        // 0 and warn at setup; feeding them afterwards must not warn again.
        for (TestEntity* other : {&c, &b})
        {
            IPlanetConnection& overlapping = AddPlanetConnection(world, b, *other);
            EXPECT_EQ(0.0f, overlapping.GetLength());
            capture.Expect({u"*** warning - overlapping planets detected ***\n"});

            // A lane of length 0 never moves culture, however long it is fed.
            for (int second = 0; second < 5; ++second)
            {
                overlapping.AddCultureRate(&b, 0, 3.0f);
                overlapping.UpdateLeader(Side::A, 1.0f);
                overlapping.ResetCultureRates(Side::A);
            }
            EXPECT_EQ(0.0f, overlapping.GetCulturePoints(0, true));
            capture.ExpectNone();
        }
    }

    TEST(PlanetConnection, RatesGoToTheSideFlowingFromTheEndPoint)
    {
        ReportCapture capture;
        Lane lane;
        lane.Culture().AddCultureRate(&lane.a, 3, 1.5f);
        lane.Culture().AddCultureRate(&lane.b, 3, 0.5f);
        // Adds to the earlier rate of this end: 1.5 + 1.0 = 2.5. Player 3 has a record although
        // the world has two players, because the ten records do not depend on who plays.
        lane.Culture().AddCultureRate(&lane.a, 3, 1.0f);
        EXPECT_EQ(2.5f, lane.Record(Side::A, 3).cultureRate);
        EXPECT_EQ(0.5f, lane.Record(Side::B, 3).cultureRate);

        // Neither end, or no normal player: nothing is added.
        TestEntity& stranger = lane.world.Create(TestKind::Planet);
        lane.Culture().AddCultureRate(&stranger, 3, 9.0f);
        capture.Expect({u"false"});
        // The records run from 0 to 9, so index 10 is the first one refused.
        lane.Culture().AddCultureRate(&lane.a, 10, 9.0f);
        capture.Expect({u"playerCultureInfo->At(playerIndex).playerIndex == playerIndex"});
        EXPECT_EQ(2.5f, lane.Record(Side::A, 3).cultureRate);

        lane.Culture().ResetCultureRates(Side::A);
        EXPECT_EQ(0.0f, lane.Record(Side::A, 3).cultureRate);
        EXPECT_EQ(0.5f, lane.Record(Side::B, 3).cultureRate);
        capture.ExpectNone();
    }

    // One second of a side: the leader with its starting points, the rates
    // of the side, the leader and points afterwards.
    TEST(PlanetConnection, TheLeaderGainsItsShareOfTheRatesAndAStrongerRivalDrainsIt)
    {
        struct Case
        {
            const char* name;
            int leader;
            float points;
            std::map<int, float> rates;
            // Multiplies the reference length, not the lane: 0.5 makes it 25 against a lane of 50,
            // which halves the gain.
            float lengthFactor;
            int leaderAfter;
            float pointsAfter;
        };
        // The highest rate decides, and on a tie the lower index wins. If the leader holds it, the
        // gain is rate x rate / sum: 3 x 3 / 4 = 2.25 lifts 10 to 12.25. Otherwise the leader
        // loses the difference to the strongest rival: 3 - 1 = 2 takes 10 to 8. With a tie against
        // a lower index that difference is 0, so the points stand still. A leader that falls below
        // 0, as in 1 - 2 = -1, leaves the side with no leader and 0 points for that step; the
        // rival does not lead yet.
        const Case cases[] = {
            {"alone: rate x rate / sum", 3, 10.0f, {{3, 2.0f}}, 1.0f, 3, 12.0f},
            {"a new leader starts from nothing", -1, 0.0f, {{4, 2.0f}}, 1.0f, 4, 2.0f},
            {"a weaker rival takes a share of the sum", 3, 10.0f, {{3, 3.0f}, {5, 1.0f}}, 1.0f, 3, 12.25f},
            {"an equal rival with a lower index stalls it", 3, 10.0f, {{3, 1.0f}, {1, 1.0f}}, 1.0f, 3, 10.0f},
            {"an equal rival with a higher index does not", 1, 10.0f, {{1, 1.0f}, {3, 1.0f}}, 1.0f, 1, 10.5f},
            {"a stronger rival drains the difference", 1, 10.0f, {{1, 1.0f}, {2, 3.0f}}, 1.0f, 1, 8.0f},
            {"and takes over below 0", 1, 1.0f, {{1, 1.0f}, {2, 3.0f}}, 1.0f, -1, 0.0f},
            {"twice the reference length halves the gain", 3, 10.0f, {{3, 2.0f}}, 0.5f, 3, 11.0f},
            {"nobody feeding: no decay by default", 3, 10.0f, {}, 1.0f, 3, 10.0f},
        };
        for (const Case& c : cases)
        {
            ReportCapture capture;
            Lane lane;
            lane.world.constants.cultureConnectionReferenceLength = LANE_LENGTH * c.lengthFactor;
            if (c.leader != -1)
            {
                // The rate starts at 0 because the loop below adds it; a rate given here would be
                // counted twice.
                lane.Lead(Side::B, c.leader, c.points, 0.0f);
            }
            // Player 7 holds points without leading or feeding. The loop below expects 0 for it
            // after the update, since only the leader may show points.
            lane.Record(Side::B, 7).culturePoints = 5.0f;
            for (const auto& [player, rate] : c.rates)
            {
                lane.Culture().AddCultureRate(&lane.b, player, rate);
            }
            lane.Culture().UpdateLeader(Side::B, 1.0f);

            EXPECT_EQ(c.leaderAfter, lane.Culture().GetLeaderInfo(Side::B).playerIndex) << c.name;
            for (int player = 0; player < IPlanetConnection::PLAYER_COUNT; ++player)
            {
                const float expected = player == c.leaderAfter ? c.pointsAfter : 0.0f;
                // The second argument picks the side: true for A, false for B.
                EXPECT_FLOAT_EQ(expected, lane.Culture().GetCulturePoints(player, false)) << c.name << " " << player;
            }
            capture.ExpectNone();
        }
    }

    TEST(PlanetConnection, AnUnfedLeaderDecaysAtANegativeDecayRateUntilItIsGone)
    {
        ReportCapture capture;
        Lane lane;
        // The constant is added once per second while the leader has no rate: 3 - 2 = 1, then 1 -
        // 2 = -1, which removes the leader and sets the points to 0.
        lane.world.constants.cultureDecayRate = -2.0f;
        lane.Lead(Side::A, 4, 3.0f, 0.0f);
        lane.Culture().UpdateLeader(Side::A, 1.0f);
        EXPECT_FLOAT_EQ(1.0f, lane.Culture().GetCulturePoints(4, true));
        lane.Culture().UpdateLeader(Side::A, 1.0f);
        EXPECT_EQ(-1, lane.Culture().GetLeaderInfo(Side::A).playerIndex);
        EXPECT_EQ(0.0f, lane.Culture().GetCulturePoints(4, true));

        // Without a leader nothing decays further and nobody leads.
        lane.Culture().UpdateLeader(Side::A, 1.0f);
        EXPECT_EQ(-1, lane.Culture().GetLeaderInfo(Side::A).playerIndex);
        capture.ExpectNone();
    }

    TEST(PlanetConnection, ClampingSharesTheExcessByTheOtherSidesRate)
    {
        struct Case
        {
            const char* name;
            int leaderA;
            float pointsA;
            float rateA;
            int leaderB;
            float pointsB;
            float rateB;
            float expectedA;
            float expectedB;
        };
        // Two leaders may hold 100 together, and each gives up part of the excess in proportion to
        // the other's rate. For 70 and 60 the excess is 30: with rates 1 and 3, A gives 30 x 3 / 4
        // = 22.5 and B gives 7.5. Without rates both give 15. If a side cannot pay, the other
        // covers the rest: 10 against 120 with rates 0 and 1 charges A the full 30, leaving -20,
        // so A stops at 0 and B drops by 20 to 100.
        const Case cases[] = {
            {"rates 1 and 3", 0, 70.0f, 1.0f, 1, 60.0f, 3.0f, 47.5f, 52.5f},
            {"no rates: halves", 0, 70.0f, 0.0f, 1, 60.0f, 0.0f, 55.0f, 45.0f},
            {"room left: unchanged", 0, 40.0f, 1.0f, 1, 60.0f, 3.0f, 40.0f, 60.0f},
            {"a side pushed below 0 gives its debt to the other", 0, 10.0f, 0.0f, 1, 120.0f, 1.0f, 0.0f, 100.0f},
            {"and the other way round", 0, 120.0f, 1.0f, 1, 10.0f, 0.0f, 100.0f, 0.0f},
            {"one leader: capped", 0, 130.0f, 1.0f, -1, 0.0f, 0.0f, 100.0f, 0.0f},
            {"one leader on B: capped", -1, 0.0f, 0.0f, 2, 100.5f, 1.0f, 0.0f, 100.0f},
            {"one leader for both sides", 2, 70.0f, 1.0f, 2, 60.0f, 3.0f, 47.5f, 52.5f},
        };
        for (const Case& c : cases)
        {
            ReportCapture capture;
            Lane lane;
            // No leader is written as -1, which has no record to fill in; the side then keeps its
            // defaults and reads as 0 points.
            if (c.leaderA != -1)
            {
                lane.Lead(Side::A, c.leaderA, c.pointsA, c.rateA);
            }
            if (c.leaderB != -1)
            {
                lane.Lead(Side::B, c.leaderB, c.pointsB, c.rateB);
            }
            lane.Culture().ClampCulturePoints();
            EXPECT_FLOAT_EQ(c.expectedA, lane.Culture().GetLeaderInfo(Side::A).culturePoints) << c.name;
            EXPECT_FLOAT_EQ(c.expectedB, lane.Culture().GetLeaderInfo(Side::B).culturePoints) << c.name;
            capture.ExpectNone();
        }
    }

    TEST(PlanetConnection, ALaneIsDominatedByOneLeaderOnBothSidesOrAFullSide)
    {
        struct Case
        {
            const char* name;
            int leaderA;
            float pointsA;
            int leaderB;
            float pointsB;
            int dominant;
        };
        // A player who leads both sides needs a sum of 1: 0.5 + 0.5 is enough, 0.4 + 0.5 is not.
        // Otherwise a side counts for its own leader once it holds 100, so 99 gives no dominant
        // player, which is written as -1.
        const Case cases[] = {
            {"one leader, 0.5 + 0.5", 4, 0.5f, 4, 0.5f, 4},
            {"one leader, 0.4 + 0.5", 4, 0.4f, 4, 0.5f, -1},
            {"one leader on one side only, 100", 4, 100.0f, -1, 0.0f, 4},
            {"one leader on B only, 99", -1, 0.0f, 4, 99.0f, -1},
            {"two leaders, A full", 4, 100.0f, 5, 0.0f, 4},
            {"two leaders, B full", 4, 0.0f, 5, 100.0f, 5},
            {"two leaders, neither full", 4, 50.0f, 5, 50.0f, -1},
            {"nobody", -1, 0.0f, -1, 0.0f, -1},
        };
        for (const Case& c : cases)
        {
            ReportCapture capture;
            Lane lane;
            if (c.leaderA != -1)
            {
                lane.Lead(Side::A, c.leaderA, c.pointsA, 1.0f);
            }
            if (c.leaderB != -1)
            {
                lane.Lead(Side::B, c.leaderB, c.pointsB, 1.0f);
            }
            EXPECT_EQ(c.dominant, lane.Culture().GetDominantPlayer()) << c.name;
            capture.ExpectNone();
        }
    }

    TEST(PlanetConnection, ASidesValueIsItsLeadersShareSignedByFriendship)
    {
        ReportCapture capture;
        Lane lane;
        // The value is the leader's points over 100: 40 gives 0.4 for the leader itself and -0.4
        // for a player who does not count it as a friend.
        lane.Lead(Side::A, 1, 40.0f, 1.0f);
        EXPECT_FLOAT_EQ(0.4f, lane.Culture().GetCultureValueForPlayer(Side::A, 1));
        EXPECT_FLOAT_EQ(-0.4f, lane.Culture().GetCultureValueForPlayer(Side::A, 0));
        // Entered on the viewer's side alone; this is enough to turn the sign.
        lane.world.Player(0).friends.insert(1);
        EXPECT_FLOAT_EQ(0.4f, lane.Culture().GetCultureValueForPlayer(Side::A, 0));
        EXPECT_EQ(0.0f, lane.Culture().GetCultureValueForPlayer(Side::B, 0));

        // A side without a leader still yields a record, with index -1 and no points, so callers
        // need not test for a missing one.
        const IPlanetConnection::PlayerCultureInfo none = lane.Culture().GetLeaderInfo(Side::B);
        EXPECT_EQ(-1, none.playerIndex);
        EXPECT_EQ(0.0f, none.culturePoints);
        capture.ExpectNone();
    }

    TEST(PlanetConnection, TheCultureStepStoresPointsBeforeUpdatingAndChecksumsFollowTheState)
    {
        ReportCapture capture;
        Lane lane;
        lane.Lead(Side::A, 2, 10.0f, 0.0f);
        const uint32_t before = lane.Culture().GetCheckSum(Side::A);
        // The checksum is a sum over the fields, so changes can be added to that of an untouched
        // side. The leader index goes from -1 to 2, which adds 3, and the points go from 0 to 10.
        // Unsigned arithmetic wraps, so a negative difference does no harm.
        EXPECT_EQ(before, IPlanetConnection::PlayerCultureInfoWithLeader().GetCheckSum() + 2u + 1u +
                              (CalculateCheckSum(10.0f) - CalculateCheckSum(0.0f)));
        lane.Culture().AddCultureRate(&lane.a, 2, 1.0f);
        // Must come before UpdateLeader: stored afterwards, the previous points would read 11
        // instead of 10 and the drawing would have no step to run through.
        lane.Culture().StorePreviousCulturePoints(Side::A);
        lane.Culture().UpdateLeader(Side::A, 1.0f);
        EXPECT_EQ(10.0f, lane.Record(Side::A, 2).prevCulturePoints);
        EXPECT_EQ(11.0f, lane.Record(Side::A, 2).culturePoints);
        EXPECT_NE(before, lane.Culture().GetCheckSum(Side::A));
        capture.ExpectNone();
    }

    // Between two culture steps the drawn points run from the previous
    // points towards the current ones, in hundredths, starting again at each
    // step's first tick.
    TEST(PlanetConnection, InterpolatedPointsFollowThePhaseOfTheCultureStep)
    {
        ReportCapture capture;
        IPlanetConnection::PlayerCultureInfo record;
        record.prevCulturePoints = 20.0f;
        record.culturePoints = 70.0f;
        struct Case
        {
            int tick;
            float expected;
        };
        // The phase is (tick - 1) modulo 50, over 50, and moves the result from 0.2 towards 0.7.
        // Tick 25 gives 24 / 50 = 0.48, tick 50 gives 0.98, tick 51 starts again at 0, and tick
        // 125 is back at 0.48. Tick 0 would give -1, which is taken as the last tick of a period,
        // 49 / 50.
        const Case cases[] = {
            {1, 0.2f},
            {25, 0.2f + 0.5f * 0.48f},
            {50, 0.2f + 0.5f * 0.98f},
            {51, 0.2f},
            {125, 0.2f + 0.5f * 0.48f},
            // Before the first step: where the period ends, not below the previous points.
            {0, 0.2f + 0.5f * 0.98f},
        };
        for (const Case& c : cases)
        {
            EXPECT_NEAR(c.expected, record.GetInterpolatedCulturePoints(c.tick), 1e-6f) << "tick " << c.tick;
        }
        {
            TestWorld world(0);
            // Without an argument the method takes the tick from the game time, so tick 25 must
            // give the same result as in the table.
            SetGameTimeQuietly(25, 0.25);
            EXPECT_NEAR(0.2f + 0.5f * 0.48f, record.GetInterpolatedCulturePoints(), 1e-6f);
        }
        capture.ExpectNone();
    }

    TEST(PlanetConnection, ConnectionsSaveLoadAndSaveAlike)
    {
        ReportCapture capture;
        Lane lane;
        TestEntity& c = lane.world.Create(TestKind::Planet);
        PlaceAt(c, 2.0f * LANE_LENGTH);
        AddPlanetConnection(lane.world, lane.b, c, PlanetConnectionType::Wormhole);
        // Both sides get different leaders, points and rates, and player 6 has a rate without
        // leading, so the save covers more than the leaders' records.
        lane.Lead(Side::A, 0, 47.5f, 1.0f);
        lane.Lead(Side::B, 1, 52.25f, 3.0f);
        lane.Record(Side::B, 1).prevCulturePoints = 50.0f;
        lane.Record(Side::B, 6).cultureRate = 0.75f;
        ExpectSaveLoadSave(lane.world);
        capture.ExpectNone();
    }

    namespace
    {
        // A side written by hand: count records (player index i % 10, rate 1,
        // points 2), then the leader.
        std::string SideText(int count, int leaderIndex, int badIndexAt = -1)
        {
            std::string text = TEXT_FILE_HEADER + "side\r\n\tplayerCultureInfoCount " + std::to_string(count) + "\r\n";
            for (int i = 0; i < count; ++i)
            {
                // The record at position badIndexAt claims to be player 7; the default of -1
                // matches no position. With more than ten records, the modulo makes numbers 10 and
                // 11 claim players 0 and 1 again.
                text += "\tplayerCultureInfo\r\n\t\tplayerIndex " + std::to_string(i == badIndexAt ? 7 : i % 10) +
                        "\r\n\t\tcultureRate 1.000000\r\n\t\tculturePoints 2.000000\r\n"
                        "\t\tprevCulturePoints 0.000000\r\n";
            }
            return text + "\tleaderIndex " + std::to_string(leaderIndex) + "\r\n";
        }
    }

    TEST(PlanetConnection, ASidesRecordsAreTenAndIndexedByPlayer)
    {
        {
            ReportCapture capture;
            IPlanetConnection::PlayerCultureInfoWithLeader side;
            ReadArchiveFile(SideText(10, 4), side, u"side", false);
            EXPECT_EQ(4, side.leaderIndex);
            EXPECT_EQ(2.0f, side.At(9).culturePoints);
            capture.ExpectNone();
        }
        {
            // A short count fails; the records it does not reach keep their defaults.
            ReportCapture capture;
            IPlanetConnection::PlayerCultureInfoWithLeader side;
            // The wrong count is reported, but reading goes on, so the leader that follows the
            // nine records still arrives.
            EXPECT_TRUE(ReadObjectDroppingItems(SideText(9, 4), side, u"side"));
            capture.ExpectWhat({u"playerCultureInfoCount: the list always holds 10 items, not 9.\n"});
            EXPECT_EQ(4, side.leaderIndex);
            EXPECT_EQ(2.0f, side.At(8).culturePoints);
            EXPECT_EQ(9, side.At(9).playerIndex);
            EXPECT_EQ(0.0f, side.At(9).culturePoints);
        }
        {
            // The surplus is read past into scratch: the leader after it is
            // still found, and no record beyond the ten is written.
            ReportCapture capture;
            IPlanetConnection::PlayerCultureInfoWithLeader side;
            EXPECT_TRUE(ReadObjectDroppingItems(SideText(12, 4), side, u"side"));
            capture.ExpectWhat({u"playerCultureInfoCount: the list always holds 10 items, not 12.\n"});
            EXPECT_EQ(4, side.leaderIndex);
            EXPECT_EQ(1, side.At(1).playerIndex);
        }
        {
            // A record out of its place and a leader that is no normal
            // player are put right: every rule indexes by them.
            ReportCapture capture;
            IPlanetConnection::PlayerCultureInfoWithLeader side;
            // Record 3 claims to be player 7 and the leader is 12. The record gets its position
            // back as its index, and the leader becomes -1, meaning none.
            ReadArchiveFile(SideText(10, 12, 3), side, u"side", false);
            capture.Expect({u"playerCultureInfo->At(playerIndex).playerIndex == playerIndex",
                            u"leaderIndex < MaxNormalPlayers"});
            EXPECT_EQ(3, side.At(3).playerIndex);
            EXPECT_EQ(-1, side.leaderIndex);
        }
    }

    TEST(PlanetConnection, AHostileRecordCountReservesNothingAndFailsTheRead)
    {
        ReportCapture capture;
        IPlanetConnection::PlayerCultureInfoWithLeader side;
        // The count promises a million records where the text holds one. The read fails as a
        // whole, and even the record that is there leaves no trace: player 0 keeps a rate of 0,
        // not the 1 from the text.
        EXPECT_FALSE(ReadTextBody(side, "playerCultureInfoCount 1000000\r\n"
                                        "playerCultureInfo\r\n\tplayerIndex 0\r\n\tcultureRate 1.000000\r\n"
                                        "\tculturePoints 2.000000\r\n\tprevCulturePoints 0.000000\r\n"
                                        "leaderIndex 4\r\n"));
        EXPECT_FALSE(capture.TakeAll().empty());
        for (int i = 0; i < IPlanetConnection::PLAYER_COUNT; ++i)
        {
            EXPECT_EQ(i, side.At(i).playerIndex);
            EXPECT_EQ(0.0f, side.At(i).cultureRate);
        }
    }
}
