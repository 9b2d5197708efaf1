// The market card over a real market and players: what a press costs with
// and without Shift, the research bonus line, the bucket lines, and every
// opener starting from the reset state.

#include "Game/HUD/MarketScreenInfoCard.h"

#include "Engine/Window/WindowPainter.h"
#include "Game/Entity/Support/Resource.h"
#include "Game/Galaxy/Market.h"
#include "Game/HUD/DetailedInfoCardContext.h"
#include "Game/HUD/DetailedInfoCardWindow.h"
#include "Game/Player/PlayerSystem.h"
#include "Game/Window/HUDColor.h"

#include "Game/HUD/CardLineTexts.h"
#include "Support/ReportCapture.h"
#include "Support/ScriptedInput.h"
#include "Support/TestMarketDef.h"
#include "Support/TestPlayerGame.h"
#include "Support/TestStringTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace Kvar::MarketScreenInfoCardTests
{
    namespace
    {
        using Kvar::Test::CardLines;
        using Kvar::Test::ReportCapture;
        using Kvar::Test::TestPlayerGame;
        using Kvar::Test::TestStringTable;

        // The tests open a market card for a button or a price, draw it and compare its lines with
        // figures taken from the same market. MarketGame sets up the players, the market and these
        // short templates, whose first words identify the lines. Its Lines method has the card
        // fill a fresh InfoCard on each call, so a test can change the input or a bucket and draw
        // again without reopening the card. The openers also register the card with the global
        // detail window, which the fixture closes at the end.
        std::vector<std::pair<std::string, std::string>> Texts()
        {
            return {{"IDSMarketScreenInfoCardBuyButtonTitleFormat", "Buy %s"},
                    {"IDSMarketScreenInfoCardBuyButtonPriceStatus", "Costs*VALUE0*"},
                    {"IDSMarketScreenInfoCardBuyButtonPriceResearchBonus", "Bonus*VALUE0*"},
                    {"IDSMarketScreenInfoCardBuyButtonDesc", "Buys."},
                    {"IDSMarketScreenInfoCardBucketQuantityButtonTitle", "Bucket"},
                    {"IDSMarketScreenInfoCardCombinedBucketQuantity", "Parked*VALUE0*"},
                    {"IDSMarketScreenInfoCardBucketTotalPriceStatus", "Worth*VALUE0*"},
                    {"IDSMarketScreenInfoCardBucketQuantityButtonDesc", "Parks."},
                    {"IDSMarketScreenInfoCardPriceTitleFormat", "%s prices"},
                    {"IDSMarketScreenInfoCardPriceDesc", "Prices."},
                    {"IDSMarketScreenInfoCardBuyPriceStatus", "Buy*VALUE0*"},
                    {"IDSMarketScreenInfoCardSellPriceStatus", "Sell*VALUE0*"},
                    {"IDS_RESOURCENAME_METAL", "Metal"}};
        }

        // Two players, the local one 0, over the tests' market tuning.
        class MarketGame
        {
        public:
            MarketGame() : strings(Texts())
            {
                game.Start(2);
                game.World().localPlayerIndex = 0;
                game.World().playerSystem.SetPlayerSetup(game.World().playerSetup);
                game.World().playerSystem.SetActivePlayerIndex(0);
                // The tuning has to be in place before the market is constructed and reset over
                // this world.
                game.World().constants.marketDef = &def;
                market = std::make_unique<Market>(&game.World());
                game.World().market = market.get();
                market->Reset();
                // Drops whatever was reported during setup, so the ExpectNone at the end of a test
                // judges only what the test itself did.
                capture.TakeAll();
            }
            ~MarketGame()
            {
                g_WindowPainter.Flush();
                g_DetailedInfoCardWindow.Close();
                // The world holds a bare pointer to the market. Members are destroyed after this
                // body runs, so the pointer is cleared while the market still exists.
                game.World().market = nullptr;
            }

            CardLines Lines(MarketScreenInfoCard& card)
            {
                return CardLines::Draw([&](InfoCard& infoCard) { card.FillDetailedInfoCard(infoCard); });
            }

            ReportCapture capture;
            TestStringTable strings;
            TestPlayerGame game;
            const MarketDef def = Kvar::Test::MakeTestMarketDef();
            std::unique_ptr<Market> market;
        };

        std::string Whole(float value)
        {
            char text[32];
            // The cast cuts the fraction off instead of rounding, so 1234.9 gives "1234". The
            // value has to fit an int.
            std::snprintf(text, sizeof(text), "%d", int(value));
            return text;
        }
    }

    TEST(MarketScreenInfoCard, ABuyButtonCostsItsSmallAmountOrWithShiftItsLargeOne)
    {
        MarketGame fixture;
        Kvar::Test::ScriptedInput input;
        MarketScreenInfoCard card;
        ButtonPressAmount amounts;
        amounts.m_SmallAmount = 100.0f;
        amounts.m_LargeAmount = 1000.0f;
        card.ShowBuyButton(amounts, Resource::Metal, nullptr, true);
        EXPECT_EQ(g_DetailedInfoCardWindow.GetContext().m_pCallback, static_cast<DetailedInfoCardContextCallback*>(&card));
        EXPECT_TRUE(card.HasContextChanged()) << "over a full-screen window: the top centre";

        // The unit price comes from the market itself, so the expected costs follow the tuning and
        // no price is written into the test.
        const float unit = Market::ApplyShift(fixture.market->GetBuyPrice(Resource::Metal, 0));
        // With a price of 0, the small and the large amount would cost the same and the checks
        // below would prove nothing.
        ASSERT_GT(unit, 0.0f);
        EXPECT_FLOAT_EQ(card.GetPressPrice(true), unit * 100.0f);
        // The card is not reopened: the key's state is read when the price is asked for, so the
        // same card now charges for 1000 units instead of 100.
        input.isShiftHeld = true;
        EXPECT_FLOAT_EQ(card.GetPressPrice(true), unit * 1000.0f);
        // No market shift of the player's: no research bonus line.
        CardLines lines = fixture.Lines(card);
        ASSERT_GE(lines.texts.size(), 3u);
        EXPECT_EQ(lines.texts[0], "Buy Metal");
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix.
        EXPECT_EQ(lines.texts[1].rfind("Costs", 0), 0u);
        EXPECT_NE(lines.texts[1].find(Whole(unit * 1000.0f)), std::string::npos) << lines.texts[1];
        // The separator directly after the costs line shows that no bonus line came between them.
        EXPECT_EQ(lines.texts[2], "--");
        EXPECT_EQ(lines.texts[3], "Buys.");

        // The next opener keeps nothing of this one.
        card.ShowPrice(Resource::Metal, false, Color(1.0f, 0.0f, 0.0f, 1.0f), Color(0.0f, 1.0f, 0.0f, 1.0f));
        EXPECT_EQ(card.kind, MarketScreenInfoCard::Price);
        // The buy button had set this to 1000, and nothing but ShowPrice has run on the card
        // since, so the opener itself clears it.
        EXPECT_EQ(card.pressAmount.m_LargeAmount, 0.0f);
        EXPECT_FALSE(card.HasContextChanged());
        EXPECT_EQ(fixture.Lines(card).texts.front(), "Metal prices");
        fixture.capture.ExpectNone();
    }

    TEST(MarketScreenInfoCard, AnEmptyMarketBucketShowsItsQuantityInTheSubValueColour)
    {
        MarketGame fixture;
        const Color savedSubValue = g_HUDColor.subValue;
        // Three different channel values, so swapped channels or another HUD colour would show.
        // The colour is global, which is why the old one is saved first and put back after the
        // checks.
        g_HUDColor.subValue = Color(0.25f, 0.5f, 0.75f, 1.0f);
        MarketScreenInfoCard card;
        card.ShowBucketQuantityButton(Resource::Metal, nullptr, true);
        CardLines lines = fixture.Lines(card);
        ASSERT_GE(lines.texts.size(), 2u);
        EXPECT_EQ(lines.texts[0], "Bucket");
        // The template has no space before its value. CardLines puts one between the pieces of a
        // line.
        EXPECT_EQ(lines.texts[1], "Parked 0");
        // The first "0" is the quantity (the worth line's credits follow).
        const auto quantity = std::find_if(lines.items.begin(), lines.items.end(),
                                           [](const auto& item) { return item.first == "0"; });
        ASSERT_NE(lines.items.end(), quantity);
        EXPECT_EQ(quantity->second.r, 0.25f);
        EXPECT_EQ(quantity->second.g, 0.5f);
        EXPECT_EQ(quantity->second.b, 0.75f);
        g_HUDColor.subValue = savedSubValue;

        // Parked metal of player 1 shows as a quantity above 0.
        fixture.game.Player(1).GetMarketBucket().GetResourceBucket(Resource::Metal).amount = 40.0f;
        // The local player is 0 and the metal belongs to player 1, so the line counts other
        // players' buckets too.
        EXPECT_EQ(fixture.Lines(card).texts[1], "Parked 40");
        fixture.capture.ExpectNone();
    }
}
