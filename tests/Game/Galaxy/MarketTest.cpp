// The resource market on real players: prices with the players' research,
// buying and selling, the buckets, the refusals of what a peer may send, the
// price curve over time with its booms and crashes, the statistics ring, and
// the tuning values read from a file.

#include "Engine/Core/Core.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/Time/TimeSystem.h"
#include "Game/Galaxy/Market.h"
#include "Game/Galaxy/MarketDef.h"
#include "Game/Galaxy/MarketStats.h"
#include "Game/Player/IPlayer.h"
#include "Game/Research/ResearchFloatModifierType.h"

#include "Support/ArchiveRoundTrip.h"
#include "Support/ReportCapture.h"
#include "Support/TestMarketDef.h"
#include "Support/TestPlayerGame.h"
#include "Support/TestStringTable.h"
#include "Support/TextBody.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace Kvar::Test
{
    namespace
    {
        void SetMarketTestTime(double seconds)
        {
            ReportCapture announcement;
            g_TimeSystem.SetGameTime(int(std::lround(seconds * 100.0)), seconds);
            announcement.TakeAll();
        }

        // Real players of one race in a test world whose market is a real
        // one, reset at game time 0. With research, every player's buy
        // adjustment is buyAdjustment and its sell adjustment sellAdjustment.
        class MarketGame
        {
        public:
            explicit MarketGame(int playerCount, float buyAdjustment = 0.0f, float sellAdjustment = 0.0f)
            {
                ResearchSubjectDef& subject = game.AddSubject(u"Haggling", ResearchField::Combat, 1);
                AddAdjustment(subject, ResearchFloatModifierType::BlackMarketBuyPriceAdjustment, buyAdjustment);
                AddAdjustment(subject, ResearchFloatModifierType::BlackMarketSellPriceAdjustment, sellAdjustment);
                game.Start(playerCount);
                // The player system counts the players in the game from its own setup.
                World().playerSystem.SetPlayerSetup(World().playerSetup);
                SetMarketTestTime(0.0);
                def = MakeTestMarketDef();
                World().constants.marketDef = &def;
                market = std::make_unique<Market>(&World());
                World().market = market.get();
                market->Reset();
            }
            ~MarketGame() { World().market = nullptr; }

            TestWorld& World() { return game.World(); }
            IPlayer& Player(int index) { return game.Player(index); }
            Market::ResourceState& Metal() { return market->GetMetalState(); }

            void Give(int player, float credits, float metal)
            {
                Player(player).AddResourceAmount(Resource::Credits, credits, ResourceChangeContext::Invalid);
                Player(player).AddResourceAmount(Resource::Metal, metal, ResourceChangeContext::Invalid);
            }
            // Parked from the player's own stock.
            void Park(int player, float metal, float pricePerc)
            {
                Give(player, 0.0f, metal);
                PlayerMarketBucket& bucket = Player(player).GetMarketBucket();
                bucket.ChangeBucketAmount(Resource::Metal, metal, true);
                bucket.GetResourceBucket(Resource::Metal).pricePerc = pricePerc;
            }
            float Credits(int player) { return Player(player).GetResourceAmount(Resource::Credits); }
            float MetalStock(int player) { return Player(player).GetResourceAmount(Resource::Metal); }
            float Bucket(int player) { return Player(player).GetMarketBucket().GetResourceBucket(Resource::Metal).amount; }

            TestPlayerGame game;
            MarketDef def;
            std::unique_ptr<Market> market;

        private:
            static void AddAdjustment(ResearchSubjectDef& subject, ResearchFloatModifierType::Enum type, float value)
            {
                ResearchFloatModifierTable& table = subject.researchSubjectDef.floatModifierTables.AddNew();
                table.modifierType = type;
                table.baseValue = value;
                table.perLevelValue = 0.0f;
            }
        };

        // What the next draws of the deterministic stream give, without taking them.
        class NextDraws
        {
        public:
            NextDraws() : m_Stream(g_Core.GetDeterministicRandomStream()) {}
            float Next(float minV, float maxV) { return m_Stream.RandomFloat(minV, maxV); }

        private:
            RandomStream m_Stream;
        };
    }

    // At shift 0.5 the buy base is 20 + 40 x 0.5 = 40 and the sell base
    // 10 + 0.5 x 40 x 0.5 = 20. A research adjustment of a is a player shift
    // of -a: a rise of the price by 1 + shift, a fall by 1 / (1 - shift).
    TEST(Market, PricesFollowTheShiftAndTheBuyersResearch)
    {
        ReportCapture capture;
        const struct
        {
            float buyAdjustment;
            float sellAdjustment;
            float unitBuy;
            float unitSell;
        } cases[] = {
            {0.0f, 0.0f, 40.0f, 20.0f},
            {0.25f, 0.0f, 32.0f, 20.0f},  // shift -0.25: 40 / 1.25
            {-0.5f, -0.5f, 60.0f, 30.0f}, // shift +0.5: 40 x 1.5, 20 x 1.5
            {0.0f, 1.0f, 40.0f, 10.0f},   // shift -1: 20 / 2
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(std::to_string(c.buyAdjustment) + " " + std::to_string(c.sellAdjustment));
            MarketGame game(2, c.buyAdjustment, c.sellAdjustment);
            capture.TakeAll();
            const Market& market = *game.market;
            EXPECT_FLOAT_EQ(c.unitBuy, Market::ApplyShift(market.GetBuyPrice(Resource::Metal, 1)));
            EXPECT_FLOAT_EQ(c.unitSell, Market::ApplyShift(market.GetSellPrice(Resource::Crystal, 1)));
            // The economy's view: the shifted unit price times the amount.
            EXPECT_FLOAT_EQ(c.unitBuy, market.GetUnitValue(Resource::Crystal, 0));
            EXPECT_FLOAT_EQ(3.0f * c.unitBuy, market.GetBuyPrice(Resource::Metal, 3.0f, 0));
            EXPECT_FLOAT_EQ(3.0f * c.unitSell, market.GetSellPrice(Resource::Metal, 3.0f, 0));
            EXPECT_EQ(0.0f, market.GetUnitValue(Resource::Credits, 0));
            // No player, no research: the bases as they are.
            EXPECT_FLOAT_EQ(40.0f, Market::ApplyShift(market.GetBuyPrice(Resource::Metal, -1)));
            EXPECT_FLOAT_EQ(30.0f, market.GetBucketPrice(Resource::Metal, 0.5f));
        }
        capture.ExpectNone();
    }

    // What a buyer pays is what its credits hold at most; credits in debt
    // buy nothing. A buy moves the shift by what no bucket covered and adds
    // all it bought to the net change.
    TEST(Market, ABuyIsPaidAsFarAsTheCreditsGo)
    {
        ReportCapture capture;
        const struct
        {
            float credits;
            float amount;
            float bought;
        } cases[] = {
            {1000.0f, 10.0f, 10.0f},
            {100.0f, 10.0f, 2.5f},
            {0.0f, 10.0f, 0.0f},
            {-50.0f, 10.0f, 0.0f},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.credits);
            MarketGame game(2);
            capture.TakeAll();
            game.Give(0, c.credits, 0.0f);
            game.market->BuyResource(0, Resource::Metal, c.amount);
            EXPECT_FLOAT_EQ(c.bought, game.MetalStock(0));
            EXPECT_FLOAT_EQ(c.credits - 40.0f * c.bought, game.Credits(0));
            EXPECT_FLOAT_EQ(c.bought, game.Metal().GetNetChange());
            EXPECT_FLOAT_EQ(c.bought > 0.0f ? 1.0f : 0.5f, game.Metal().GetShift());
            EXPECT_FLOAT_EQ(0.0f, game.market->GetCrystalState().GetNetChange());
        }
        capture.ExpectNone();
    }

    // Buckets at 0 (slots 2 and 3) go before the one at 0.5 (slot 1), equal
    // prices in slot order; the buyer's own bucket and a lost player's are
    // never drained. Sellers are paid at their own bucket's price; the whole
    // buy was covered, so the shift stays while the net change grows.
    TEST(Market, ABuyDrainsTheOtherPlayersBucketsCheapestFirst)
    {
        ReportCapture capture;
        MarketGame game(5);
        capture.TakeAll();
        game.Park(0, 100.0f, 0.0f);
        game.Park(1, 5.0f, 0.5f);
        game.Park(2, 5.0f, 0.0f);
        game.Park(3, 5.0f, 0.0f);
        game.Park(4, 5.0f, 0.0f);
        game.Player(4).SetLost(0);
        capture.TakeAll();
        EXPECT_FLOAT_EQ(15.0f, game.market->GetTotalBucketAmount(Resource::Metal) - 100.0f);
        EXPECT_EQ(0, game.market->FindCheapestBucketSeller(Resource::Metal));
        game.Give(0, 1000.0f, 0.0f);

        game.market->BuyResource(0, Resource::Metal, 12.0f);
        EXPECT_FLOAT_EQ(1000.0f - 12.0f * 40.0f, game.Credits(0));
        EXPECT_FLOAT_EQ(12.0f, game.MetalStock(0));
        EXPECT_FLOAT_EQ(100.0f, game.Bucket(0));
        const float buckets[] = {100.0f, 3.0f, 0.0f, 0.0f, 5.0f};
        const float paid[] = {0.0f, 2.0f * 30.0f, 5.0f * 20.0f, 5.0f * 20.0f, 0.0f};
        for (int i = 1; i < 5; ++i)
        {
            EXPECT_FLOAT_EQ(buckets[i], game.Bucket(i)) << i;
            EXPECT_FLOAT_EQ(paid[i], game.Credits(i)) << i;
            // Drained for a buyer, never back into the seller's stock.
            EXPECT_FLOAT_EQ(0.0f, game.MetalStock(i)) << i;
        }
        EXPECT_FLOAT_EQ(0.5f, game.Metal().GetShift());
        EXPECT_FLOAT_EQ(12.0f, game.Metal().GetNetChange());

        // Beyond the buckets the rest moves the shift: 3 + 5 (the lost
        // player's) stay, 4 are bought from the market itself.
        game.Player(0).GetMarketBucket().ChangeBucketAmount(Resource::Metal, -100.0f, true);
        game.Give(2, 1000.0f, 0.0f);
        game.market->BuyResource(2, Resource::Metal, 7.0f);
        EXPECT_FLOAT_EQ(0.0f, game.Bucket(1));
        EXPECT_FLOAT_EQ(1.0f, game.Metal().GetShift());
        EXPECT_FLOAT_EQ(112.0f, game.MetalStock(0));
        capture.ExpectNone();
    }

    // A sale is limited to the stock and lowers the shift by what it sold.
    TEST(Market, ASaleIsLimitedToTheStockAndLowersTheShift)
    {
        ReportCapture capture;
        MarketGame game(2);
        capture.TakeAll();
        game.Give(0, 0.0f, 6.0f);
        game.market->SellResource(0, Resource::Metal, 0.25f);
        EXPECT_FLOAT_EQ(0.25f * 20.0f, game.Credits(0));
        EXPECT_FLOAT_EQ(0.25f, game.Metal().GetShift());
        game.market->SellResource(0, Resource::Metal, 10.0f);
        // The rest, 5.75, at the sell base of shift 0.25: 10 + 0.5 x 40 x 0.25 = 15.
        EXPECT_FLOAT_EQ(0.25f * 20.0f + 5.75f * 15.0f, game.Credits(0));
        EXPECT_FLOAT_EQ(0.0f, game.MetalStock(0));
        EXPECT_FLOAT_EQ(0.0f, game.Metal().GetShift());
        EXPECT_FLOAT_EQ(-6.0f, game.Metal().GetNetChange());
        capture.ExpectNone();
    }

    // What a peer may send: each refusal reports once and changes nothing.
    TEST(Market, TradesAndBucketChangesAPeerMayNotSendAreRefused)
    {
        ReportCapture capture;
        MarketGame game(3);
        capture.TakeAll();
        game.Give(0, 1000.0f, 50.0f);
        game.Park(0, 10.0f, 0.5f);
        game.Player(2).SetLost(0);
        capture.TakeAll();
        const float nan = std::numeric_limits<float>::quiet_NaN();
        const float infinity = std::numeric_limits<float>::infinity();
        const std::u16string noPlayer = u"galaxy->GetPlayerSystem().GetAnyPlayer(playerIndex) != NULL";
        const std::u16string lost = u"!galaxy->GetPlayerSystem().GetAnyPlayer(playerIndex)->GetIPlayerPtr()->HasLost()";
        const struct
        {
            int player;
            Resource::Enum resource;
            float amount;
            std::u16string report;
        } trades[] = {
            {7, Resource::Metal, 1.0f, noPlayer},
            {-1, Resource::Metal, 1.0f, noPlayer},
            {2, Resource::Metal, 1.0f, lost},
            {0, Resource::Credits, 1.0f, u"false"},
            {0, Resource::Metal, -1.0f, u"amount >= 0.f"},
            {0, Resource::Metal, nan, u"amount >= 0.f"},
            {0, Resource::Crystal, infinity, u"isfinite(amount)"},
        };
        const uint32_t before = game.Player(0).GetCheckSum() + game.market->GetCheckSum();
        for (const auto& trade : trades)
        {
            SCOPED_TRACE(trade.player);
            game.market->BuyResource(trade.player, trade.resource, trade.amount);
            capture.Expect({trade.report});
            game.market->SellResource(trade.player, trade.resource, trade.amount);
            capture.Expect({trade.report});
        }
        const struct
        {
            Resource::Enum resource;
            float delta;
            std::u16string report;
        } bucketChanges[] = {
            {Resource::Credits, 1.0f, u"false"},
            {Resource::Metal, nan, u"isfinite(delta)"},
            {Resource::Metal, -infinity, u"isfinite(delta)"},
        };
        PlayerMarketBucket& bucket = game.Player(0).GetMarketBucket();
        for (const auto& change : bucketChanges)
        {
            bucket.ChangeBucketAmount(change.resource, change.delta, true);
            capture.Expect({change.report});
            bucket.ChangeBucketPricePerc(change.resource, change.delta);
            capture.Expect({change.report});
        }
        EXPECT_EQ(before, game.Player(0).GetCheckSum() + game.market->GetCheckSum());
    }

    // Parking is limited to the stock and taking back to the bucket; the
    // price percentage stays within [0, 1].
    TEST(Market, BucketChangesAreLimitedToWhatIsThere)
    {
        ReportCapture capture;
        MarketGame game(1);
        capture.TakeAll();
        game.Give(0, 0.0f, 8.0f);
        PlayerMarketBucket& bucket = game.Player(0).GetMarketBucket();
        bucket.ChangeBucketAmount(Resource::Metal, 10.0f, true);
        EXPECT_FLOAT_EQ(8.0f, game.Bucket(0));
        EXPECT_FLOAT_EQ(0.0f, game.MetalStock(0));
        bucket.ChangeBucketAmount(Resource::Metal, -3.0f, true);
        EXPECT_FLOAT_EQ(3.0f, game.MetalStock(0));
        bucket.ChangeBucketAmount(Resource::Metal, -20.0f, false);
        EXPECT_FLOAT_EQ(0.0f, game.Bucket(0));
        EXPECT_FLOAT_EQ(3.0f, game.MetalStock(0));
        bucket.ChangeBucketPricePerc(Resource::Metal, 0.75f);
        EXPECT_FLOAT_EQ(1.0f, bucket.GetResourceBucket(Resource::Metal).pricePerc);
        bucket.ChangeBucketPricePerc(Resource::Metal, -2.0f);
        EXPECT_FLOAT_EQ(0.0f, bucket.GetResourceBucket(Resource::Metal).pricePerc);
        capture.ExpectNone();
    }

    // The first update draws a Normal leg from 0.5 (length, then target);
    // net buying past the threshold starts a boom in that update, with the
    // boom's length, a short first leg and a high target; later legs are
    // ordinary again; a boom restarts its clock; past its end it is Normal.
    TEST(Market, TheShiftDriftsAlongLegsAndBooms)
    {
        ReportCapture capture;
        const TestStringTable texts({{"IDS_GAMEMESSAGE_MARKETBOOM", "%s booms"},
                                     {"IDS_GAMEMESSAGE_MARKETCRASH", "Crash of %d"},
                                     {"IDS_RESOURCENAME_METAL", "Metal"}});
        MarketGame game(2);
        capture.TakeAll();
        Market::ResourceState& metal = game.Metal();
        EXPECT_EQ(0.5f, metal.GetShift());
        EXPECT_EQ(0.5f, game.market->GetCrystalState().GetShift());

        NextDraws draws;
        const float firstLength = draws.Next(2.0f, 4.0f);
        const float firstTarget = draws.Next(0.3f, 0.7f);
        metal.Update();
        EXPECT_EQ(MarketState::Normal, metal.GetMarketState());
        EXPECT_FLOAT_EQ(firstLength, metal.GetTimeOfLerpEnd());
        EXPECT_FLOAT_EQ(firstTarget, metal.GetShiftAtLerpEnd());
        EXPECT_FLOAT_EQ(0.5f, metal.GetShiftAtLerpStart());
        EXPECT_FLOAT_EQ(0.5f, metal.GetShift());
        SetMarketTestTime(firstLength / 2.0f);
        metal.Update();
        EXPECT_NEAR((0.5f + firstTarget) / 2.0f, metal.GetShift(), 1e-5f);

        // Two players: the threshold is 100, and only beyond it a boom begins.
        metal.AddToNetChange(100.0f);
        metal.Update();
        EXPECT_EQ(MarketState::Normal, metal.GetMarketState());
        metal.AddToNetChange(0.5f);
        const float now = firstLength / 2.0f;
        NextDraws boomDraws;
        const float boomLength = boomDraws.Next(30.0f, 60.0f);
        const float boomLeg = boomDraws.Next(1.0f, 2.0f);
        const float boomTarget = boomDraws.Next(0.8f, 1.0f);
        metal.Update();
        EXPECT_EQ(MarketState::Boom, metal.GetMarketState());
        EXPECT_FLOAT_EQ(now + boomLength, metal.GetStateEndTime());
        EXPECT_FLOAT_EQ(now + boomLeg, metal.GetTimeOfLerpEnd());
        EXPECT_FLOAT_EQ(boomTarget, metal.GetShiftAtLerpEnd());
        EXPECT_EQ(0.0f, metal.GetNetChange());
        EXPECT_EQ(std::vector<std::string>{"MarketBoom -1 Metal booms"}, game.World().GameEvents().lines);

        // The next leg of the boom: an ordinary length, a boom target.
        SetMarketTestTime(now + boomLeg);
        NextDraws legDraws;
        const float nextLength = legDraws.Next(2.0f, 4.0f);
        const float nextTarget = legDraws.Next(0.8f, 1.0f);
        metal.Update();
        EXPECT_FLOAT_EQ(now + boomLeg + nextLength, metal.GetTimeOfLerpEnd());
        EXPECT_FLOAT_EQ(nextTarget, metal.GetShiftAtLerpEnd());

        // A boom during the boom starts its clock again.
        const float later = now + boomLeg + 1.0f;
        SetMarketTestTime(later);
        metal.AddToNetChange(101.0f);
        NextDraws againDraws;
        const float againLength = againDraws.Next(30.0f, 60.0f);
        metal.Update();
        EXPECT_EQ(MarketState::Boom, metal.GetMarketState());
        EXPECT_FLOAT_EQ(later, metal.GetStateStartTime());
        EXPECT_FLOAT_EQ(later + againLength, metal.GetStateEndTime());

        // Past its end: Normal at the next update, the times kept.
        SetMarketTestTime(later + againLength + 0.5f);
        metal.Update();
        EXPECT_EQ(MarketState::Normal, metal.GetMarketState());
        EXPECT_FLOAT_EQ(later, metal.GetStateStartTime());

        // A crash, whose text asks for a number: it is shown as it is.
        metal.AddToNetChange(-100.5f);
        metal.Update();
        EXPECT_EQ(MarketState::Crash, metal.GetMarketState());
        EXPECT_LE(metal.GetShiftAtLerpEnd(), 0.2f);
        EXPECT_EQ("MarketCrash -1 Crash of %d", game.World().GameEvents().lines.back());
        capture.ExpectNone();
    }

    // Legs of no length: the shift is the leg's end at once, never a NaN.
    TEST(Market, ALegOfNoLengthGivesItsEndShift)
    {
        ReportCapture capture;
        MarketGame game(1);
        capture.TakeAll();
        game.def.minTimeForMarketChange = 0.0f;
        game.def.maxTimeForMarketChange = 0.0f;
        for (int tick = 0; tick < 3; ++tick)
        {
            SetMarketTestTime(tick * 0.01);
            game.market->Update();
            EXPECT_EQ(game.Metal().GetShiftAtLerpEnd(), game.Metal().GetShift());
            EXPECT_EQ(game.Metal().GetTimeOfLerpStart(), game.Metal().GetTimeOfLerpEnd());
        }
        capture.ExpectNone();
    }

    // Without tuning values nothing trades, nothing moves and nothing is drawn.
    TEST(Market, WithoutTuningValuesNothingTradesOrMoves)
    {
        ReportCapture capture;
        MarketGame game(1);
        capture.TakeAll();
        game.World().constants.marketDef = nullptr;
        game.Give(0, 100.0f, 10.0f);
        const int32_t seed = g_Core.GetDeterministicRandomStream().GetSeed();
        game.market->Update();
        game.market->BuyResource(0, Resource::Metal, 1.0f);
        game.market->SellResource(0, Resource::Metal, 1.0f);
        EXPECT_EQ(seed, g_Core.GetDeterministicRandomStream().GetSeed());
        EXPECT_EQ(100.0f, game.Credits(0));
        EXPECT_EQ(10.0f, game.MetalStock(0));
        EXPECT_EQ(0.0f, game.market->GetUnitValue(Resource::Metal, 0));
        capture.ExpectNone();
    }

    // A sample every 500 ticks; the 51st drops the first and moves the
    // first sample's time on by 5 s.
    TEST(Market, TheStatisticsKeepTheNewestFiftySamples)
    {
        ReportCapture capture;
        MarketGame game(1);
        capture.TakeAll();
        MarketStats stats;
        stats.Reset();
        for (int sample = 0; sample < 51; ++sample)
        {
            game.Metal().AddToShift(sample == 0 ? -1.0f : 0.01f);
            stats.Update(*game.market, sample * 500 + 1);
            stats.Update(*game.market, sample * 500);
            if (sample == 49)
            {
                EXPECT_EQ(50, stats.GetSampleCount());
                EXPECT_EQ(0.0f, stats.GetFirstSampleTime());
                EXPECT_EQ(0.0f, stats.GetSampleValue(0, 0));
            }
        }
        EXPECT_EQ(50, stats.GetSampleCount());
        EXPECT_EQ(5.0f, stats.GetFirstSampleTime());
        EXPECT_FLOAT_EQ(0.01f, stats.GetSampleValue(0, 0));
        EXPECT_FLOAT_EQ(0.5f, stats.GetSampleValue(49, 1));
        EXPECT_EQ(0.0f, stats.GetSampleValue(50, 0));
        capture.Expect({u"sampleIndex < sampledStats.Size()"});
        ExpectArchiveRoundTrip(stats, u"marketStats", true);
        capture.ExpectNone();
    }

    // The tuning values as a file gives them; values that would divide by
    // zero or invert a range are said with their key, and read as they are.
    TEST(Market, TheTuningValuesAreReadFromAFileAndOddOnesAreSaid)
    {
        ReportCapture capture;
        const std::string body = "sellPrice 10.000000\r\n"
                                 "buyPrice 0.000000\r\n"
                                 "priceIncreaseAtMaxShift 40.000000\r\n"
                                 "minTimeForMarketChange 4.000000\r\n"
                                 "maxTimeForMarketChange 2.000000\r\n"
                                 "minTimeToCrashOrBoom 1.000000\r\n"
                                 "maxTimeToCrashOrBoom 2.000000\r\n"
                                 "minLengthOfCrashOrBoom 30.000000\r\n"
                                 "maxLengthOfCrashOrBoom 60.000000\r\n"
                                 "normalMarketMinShift 0.300000\r\n"
                                 "normalMarketMaxShift 0.700000\r\n"
                                 "boomThresholdPerPlayer 50.000000\r\n"
                                 "crashThresholdPerPlayer -50.000000\r\n"
                                 "boomMinShift 1.500000\r\n"
                                 "crashMaxShift 0.200000\r\n"
                                 "netChangeForCrash -0.100000\r\n"
                                 "netChangeForBoom 0.100000\r\n";
        MarketDef def;
        EXPECT_TRUE(ReadTextBody(def, body));
        const std::vector<std::u16string> texts = capture.TakeTexts();
        ASSERT_EQ(3u, texts.size());
        EXPECT_NE(std::u16string::npos, texts[0].find(u"buyPrice"));
        EXPECT_NE(std::u16string::npos, texts[1].find(u"maxTimeForMarketChange"));
        EXPECT_NE(std::u16string::npos, texts[2].find(u"boomMinShift"));
        EXPECT_EQ(10.0f, def.sellPrice);
        EXPECT_EQ(4.0f, def.minTimeForMarketChange);
        EXPECT_EQ(-0.1f, def.netChangeForCrash);
        EXPECT_EQ(0.1f, def.netChangeForBoom);
        MarketDef sound = MakeTestMarketDef();
        ExpectArchiveRoundTrip(sound, u"marketDef");

        // Prices stay numbers: without a buy price the sell price does not rise.
        MarketGame game(1);
        capture.TakeAll();
        game.def.buyPrice = 0.0f;
        EXPECT_FLOAT_EQ(10.0f, Market::ApplyShift(game.market->GetSellPrice(Resource::Metal, -1)));
        capture.ExpectNone();
    }

    // Saved under the keys in order, the market reads back what it wrote; a
    // state saved as "Invalid" reads as Normal, said.
    TEST(Market, TheMarketSavesItsStatesAndReadsAnInvalidStateAsNormal)
    {
        ReportCapture capture;
        MarketGame game(2);
        capture.TakeAll();
        game.market->Update();
        game.Metal().AddToNetChange(101.0f);
        game.market->Update();
        ASSERT_EQ(MarketState::Boom, game.Metal().GetMarketState());
        // The boom's event has no text here: not this test's business.
        capture.TakeAll();
        ExpectArchiveRoundTrip(*game.market, u"market", true);
        Market again(&game.World());
        ReadArchiveFile(WriteArchiveFile(*game.market, u"market", ArchiveForm::Binary, true), again, u"market", true);
        EXPECT_EQ(game.market->GetCheckSum(), again.GetCheckSum());

        const std::string body = "shift 0.500000\r\nshiftAtLerpStart 0.500000\r\ntimeOfLerpStart 1.000000\r\n"
                                 "shiftAtLerpEnd 0.600000\r\ntimeOfLerpEnd 3.000000\r\nnetChange 2.000000\r\n"
                                 "totalAvailable 9.000000\r\nstateStartTime 0.000000\r\nstateEndTime -1.000000\r\n"
                                 "marketState \"Invalid\"\r\n";
        Market::ResourceState read(&game.World(), Resource::Metal);
        EXPECT_TRUE(ReadTextBody(read, body));
        EXPECT_EQ(MarketState::Normal, read.GetMarketState());
        EXPECT_EQ(0.6f, read.GetShiftAtLerpEnd());
        const std::vector<std::u16string> texts = capture.TakeTexts();
        ASSERT_EQ(1u, texts.size());
        EXPECT_NE(std::u16string::npos, texts[0].find(u"marketState"));
        capture.ExpectNone();
    }
}
