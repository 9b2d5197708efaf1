// The NPC screen's market page on the content set's definition over a real
// market: the graph without history, what each button's press runs, who
// may press them, the press totals and the amounts the HUD answers with.

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Window/ButtonPressSource.h"
#include "Game/Galaxy/Market.h"
#include "Game/Galaxy/MarketStats.h"
#include "Game/HUD/DetailedInfoCardWindow.h"
#include "Game/HUD/HUD.h"
#include "Game/Interaction/UserInputID.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/PlayerSystem.h"
#include "Game/Window/Screens/MarketContentWindow.h"
#include "Game/Window/Screens/PirateContentWindow.h"
#include "Game/Window/TabWindow.h"
#include "Game/Window/WindowDef.h"
#include "Support/ReportCapture.h"
#include "Support/ScriptedInput.h"
#include "Support/TestMarketDef.h"
#include "Support/TestPlayerGame.h"

#include "ScreensDataFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace Kvar::Test
{
    namespace
    {
        // The page alone, read from its place in the NPC screen's definition
        // (the keys before it are read in order and dropped).
        class MarketPageFile final : public WindowDef
        {
        public:
            explicit MarketPageFile(MarketContentWindow& page) : m_Page(page) {}
            void Read(Archive& archive) override
            {
                // The tab window and pirate page are throwaway locals that consume the two keys
                // ahead of the market page. Their reads must stay in this order, because the keys
                // are read in sequence.
                TabWindow tabs{nullptr, 2};
                PirateContentWindow pirates;
                ArchiveReader io{archive};
                io.Object(u"tabWindow", tabs);
                io.Object(u"pirateContentWindow", pirates);
                io.Object(u"marketContentWindow", m_Page);
            }

        private:
            // Held by reference, so the page has to outlive this object; the fixture declares the
            // page first for that reason.
            MarketContentWindow& m_Page;
        };

        // Puts a real market into a test game and registers the page under the NPC screen's name,
        // so the tests can query its buttons, graph and totals directly. Member order matters: the
        // page is given the card's address and the file refers to the page, and members are
        // destroyed in reverse order of declaration.
        class MarketPageTest : public ::testing::Test
        {
        protected:
            MarketPageTest()
            {
                game.Start(2);
                // Player 0 is made both the local and the active player; the price and lost-player
                // tests use the same index.
                game.World().localPlayerIndex = 0;
                game.World().GetPlayerSystem()->SetPlayerSetup(game.World().playerSetup);
                game.World().GetPlayerSystem()->SetActivePlayerIndex(0);
                // Set before the market is built and reset, so both steps run with the test
                // definition in place.
                game.World().constants.marketDef = &def;
                market = std::make_unique<Market>(&game.World());
                // The world gets a plain pointer while the fixture keeps ownership, which is why
                // the destructor has to clear it.
                game.World().market = market.get();
                market->Reset();
                folder.registry.Register(&file, &page, u"NPCScreen");
                page.SetArea(Rectangle(100, 50, 940, 750));
                // Drops whatever the setup reported, so that a later ExpectNone judges the test
                // body alone.
                capture.TakeAll();
            }
            ~MarketPageTest() override
            {
                // The card window is a global that outlives the fixture, and the hover test may
                // have brought it up.
                g_DetailedInfoCardWindow.Hide();
                folder.registry.Unregister(&file);
                // The market is declared after the game and so is destroyed before it; without
                // this the world would be left with a dangling pointer while it is torn down.
                game.World().market = nullptr;
                capture.TakeAll();
            }

            // Collects four buttons from each of the two panels, the metal panel's first, as
            // pointers into the page.
            std::vector<MarketResourceWindow::MarketButton*> Buttons()
            {
                std::vector<MarketResourceWindow::MarketButton*> all;
                for (MarketResourceWindow* panel : {&page.metalWindow, &page.crystalWindow})
                {
                    for (auto* button : {&panel->buyButton, &panel->sellButton, &panel->bucketQuantityButton,
                                         &panel->bucketPriceButton})
                    {
                        all.push_back(button);
                    }
                }
                return all;
            }

            ReportCapture capture;
            TestPlayerGame game;
            const MarketDef def = MakeTestMarketDef();
            std::unique_ptr<Market> market;
            ScreensDataFolder folder{"NPCScreen.window"};
            MarketScreenInfoCard card;
            MarketContentWindow page{&card};
            MarketPageFile file{page};
        };
    }

    TEST_F(MarketPageTest, WithoutHistoryBothGraphLinesLieOnTheBottomEdge)
    {
        Rectangle graph = page.def.graphWindowDef.graphArea;
        // Moves the definition's rectangle by the graph window's corner, since the line's points
        // are compared in the window's placed position.
        graph.Offset(page.graphWindow.area.GetTopLeft());
        ASSERT_GT(graph.right, graph.left);
        for (const Resource::Enum resource : {Resource::Metal, Resource::Crystal})
        {
            Prim2D::GraphLine points;
            page.graphWindow.BuildLine(points, resource);
            // Stops the test before the first and last points are indexed below.
            ASSERT_GE(points.Size(), 2);
            EXPECT_EQ(float(graph.left), points[0].x);
            EXPECT_LT(points[points.Size() - 1].x, float(graph.right));
            for (const Vector2& point : points)
            {
                // The bottom edge is exclusive, so the lowest row inside the graph is one less
                // than it.
                EXPECT_EQ(float(graph.bottom) - 1.0f, point.y) << int(resource);
            }
        }
        capture.ExpectNone();
    }

    // Sixty samples of a metal share rising by 0.01 from 0: the ring keeps
    // the newest fifty (0.10 to 0.59), oldest at the left end.
    TEST_F(MarketPageTest, TheGraphShowsOnlyTheNewestFiftySamples)
    {
        MarketStats& stats = *game.World().GetMarketStats();
        stats.Reset();
        // Adding the negated shift brings it to exactly zero, whatever value the reset left.
        market->GetMetalState().AddToShift(-market->GetMetalState().GetShift());
        for (int sample = 0; sample < 60; ++sample)
        {
            // Sampling comes before the increment, so sample n holds n * 0.01: the last one, 59,
            // holds 0.59 although the shift ends at 0.60. Time advances one full sample period per
            // turn, so that each update is due a new sample.
            stats.Update(*market, sample * MarketStats::SAMPLE_PERIOD_TICKS);
            market->GetMetalState().AddToShift(0.01f);
        }
        const MarketGraphWindow::MarketGraphLineCoordGenerator metal(&stats, Resource::Metal);
        // Ten of the sixty samples have been pushed out, so the left end reads sample 10, which is
        // 0.10. The tolerance absorbs the rounding of the repeated float additions.
        EXPECT_NEAR(0.10f, metal.GetValue(0.0f), 1e-5f);
        EXPECT_NEAR(0.59f, metal.GetValue(0.99f), 1e-5f);
        EXPECT_NEAR(0.34f, metal.GetValue(0.5f), 1e-5f);
        // The crystal line reads the other share of the same samples.
        const MarketGraphWindow::MarketGraphLineCoordGenerator crystal(&stats, Resource::Crystal);
        // The loop moves the metal state alone, so the crystal's current shift can stand for the
        // newest sample.
        EXPECT_FLOAT_EQ(market->GetCrystalState().GetShift(), crystal.GetValue(0.99f));
        stats.Reset();
        capture.ExpectNone();
    }

    TEST_F(MarketPageTest, ARightClickTradesOnBuyAndSellAndLowersTheBucket)
    {
        using ID = UserInputID;
        // The rows mix both panels, so a button answering with the other resource's action would
        // show up.
        const struct
        {
            MarketResourceWindow::MarketButton* button;
            int left;
            int right;
        } rows[] = {
            {&page.metalWindow.buyButton, ID::ActionBuyMetal, ID::ActionBuyMetal},
            {&page.crystalWindow.sellButton, ID::ActionSellCrystal, ID::ActionSellCrystal},
            {&page.metalWindow.bucketQuantityButton, ID::ActionIncreaseMarketBucketAmountMetal,
             ID::ActionDecreaseMarketBucketAmountMetal},
            {&page.crystalWindow.bucketPriceButton, ID::ActionIncreaseMarketBucketPriceCrystal,
             ID::ActionDecreaseMarketBucketPriceCrystal},
        };
        for (const auto& row : rows)
        {
            for (int source : {ButtonPressSource::ENTER_KEY, ButtonPressSource::CURSOR_BUTTON_0,
                               ButtonPressSource::GAMEPAD_ACCEPT})
            {
                EXPECT_EQ(row.left, row.button->GetAction(source)) << Narrow(row.button->name);
            }
            EXPECT_EQ(row.right, row.button->GetAction(ButtonPressSource::CURSOR_BUTTON_1)) << Narrow(row.button->name);
        }
        capture.ExpectNone();
    }

    TEST_F(MarketPageTest, ALostPlayerSeesAllEightButtonsDisabled)
    {
        for (MarketResourceWindow::MarketButton* button : Buttons())
        {
            // Checked first so that the second loop proves the loss is what disables the buttons.
            EXPECT_TRUE(button->IsWindowEnabled(button)) << Narrow(button->name);
        }
        game.Player(0).SetLost(0);
        for (MarketResourceWindow::MarketButton* button : Buttons())
        {
            EXPECT_FALSE(button->IsWindowEnabled(button)) << Narrow(button->name);
        }
        // Takes the reports without judging them, unlike the other tests, so one made by the loss
        // does not fail this test.
        capture.TakeAll();
    }

    TEST_F(MarketPageTest, ShiftChangesTheButtonsAmountsAndThePriceBoxesTotals)
    {
        ScriptedInput input;
        // Price of one unit for player 0 after the shift. Nothing is traded in this test, so the
        // same figure serves both totals: 100 units, then 1000.
        const float unit = Market::ApplyShift(market->GetBuyPrice(Resource::Metal, 0));
        // The content set's amounts: 100, and 1000 with Shift.
        EXPECT_EQ(std::u16string(u"Buy 100"), page.metalWindow.buyButton.GetText());
        EXPECT_FLOAT_EQ(unit * 100.0f, page.metalWindow.GetPressTotal(true));
        // The text and total are asked for again after this, so they must follow the key's current
        // state.
        input.isShiftHeld = true;
        EXPECT_EQ(std::u16string(u"Buy 1000"), page.metalWindow.buyButton.GetText());
        EXPECT_FLOAT_EQ(unit * 1000.0f, page.metalWindow.GetPressTotal(true));

        // Hovering the buy button puts its amounts into the card.
        EXPECT_TRUE(page.metalWindow.buyButton.OnCursorOver(Point(0, 0)));
        EXPECT_EQ(MarketScreenInfoCard::BuyButton, card.kind);
        // Shift is still held here, but the card receives the whole amount pair, and its large
        // member is the 1000 shown above.
        EXPECT_EQ(1000.0f, card.pressAmount.m_LargeAmount);
        capture.ExpectNone();
    }

    // Mounted on the HUD, the page's shared definition answers the user
    // actions' amounts; the bounty's stays with the pirate page.
    TEST_F(MarketPageTest, TheHUDAnswersThePressAmountsFromTheMountedPage)
    {
        // With no page mounted there is no definition to answer from, so the result is null.
        EXPECT_EQ(nullptr, g_HUD.GetButtonPressAmount(UserActionHUD::Amount::Buy));
        g_HUD.SetMarketPage(&page);
        const MarketResourceWindow::SharedDef& amounts = page.GetPressAmounts();
        // Addresses are compared, not values: the HUD must hand out the page's own definition
        // entry rather than a copy.
        EXPECT_EQ(&amounts.buyButtonPressAmount, g_HUD.GetButtonPressAmount(UserActionHUD::Amount::Buy));
        EXPECT_EQ(&amounts.sellButtonPressAmount, g_HUD.GetButtonPressAmount(UserActionHUD::Amount::Sell));
        EXPECT_EQ(&amounts.bucketQuantityButtonPressAmount,
                  g_HUD.GetButtonPressAmount(UserActionHUD::Amount::BucketQuantity));
        EXPECT_EQ(&amounts.bucketPriceButtonPressAmount, g_HUD.GetButtonPressAmount(UserActionHUD::Amount::BucketPrice));
        EXPECT_EQ(nullptr, g_HUD.GetButtonPressAmount(UserActionHUD::Amount::ChangeBounty));
        EXPECT_EQ(100.0f, amounts.buyButtonPressAmount.m_SmallAmount);
        // The HUD is a global and would otherwise keep a pointer to a page that dies with the
        // fixture. The checks above are EXPECTs, which do not leave the test on failure, so this
        // line is still reached.
        g_HUD.SetMarketPage(nullptr);
        capture.ExpectNone();
    }
}
