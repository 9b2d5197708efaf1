// The player economy: purchases and their messages, payments and the
// derivative shares, refunds, transfers, bounties and their notices, ship
// slots, population, the saved economy and its checksum line.

#include "Game/Player/PlayerEconomy.h"

#include "Game/Galaxy/Market.h"
#include "Game/Galaxy/PirateRaidSystem.h"
#include "Game/Entity/Interfaces/IResearchSubject.h"
#include "Game/Entity/Interfaces/IShipBuilder.h"
#include "Game/Entity/Support/CanRequestShipStatus.h"
#include "Game/Entity/Types/CapitalShipDef.h"
#include "Game/Entity/Types/FrigateDef.h"
#include "Game/Entity/Types/PlanetModuleOrbit_StandardDef.h"
#include "Game/Player/PlayerSystem.h"

#include "Support/ArchiveRoundTrip.h"
#include "Support/FakeClock.h"
#include "Support/ReportCapture.h"
#include "Support/TestPlayerGame.h"
#include "Support/TestStringTable.h"
#include "Support/TestSyncLog.h"
#include "Support/TextBody.h"

#include "EconomyTestGame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace Kvar
{
    namespace
    {
        using Kvar::Test::EconomyTestGame;
        using Kvar::Test::ReportCapture;
        using Kvar::Test::TestEntity;
        namespace TestKind = Kvar::Test::TestKind;
        using Lines = std::vector<std::string>;

        // The texts of the messages the economy posts.
        Kvar::Test::TestStringTable MessageTexts()
        {
            // The tests keep the returned table in a local variable for as long as messages may be
            // posted. The "%s" takes the place of the target's name in the message for everyone
            // else.
            return Kvar::Test::TestStringTable(std::vector<std::pair<std::string, std::string>>{
                {"IDS_GAMEMESSAGE_NOCREDITS", "No credits"},
                                                {"IDS_GAMEMESSAGE_NOMETAL", "No metal"},
                                                {"IDS_GAMEMESSAGE_NOCRYSTAL", "No crystal"},
                                                {"IDS_GAMEMESSAGE_BOUNTYINCREASEDPLAYER", "Bounty on you"},
                                                {"IDS_GAMEMESSAGE_BOUNTYINCREASEDOTHER", "Bounty on %s"}});
        }

        // Adds to the stocks and does not set them, so the amounts are exact on a player that
        // starts at 0. Changes under the Invalid context are not booked, which is why tests can
        // compare the booked lines without these.
        void SetStocks(IPlayer& player, float credits, float metal, float crystal)
        {
            player.AddResourceAmount(Resource::Credits, credits, ResourceChangeContext::Invalid);
            player.AddResourceAmount(Resource::Metal, metal, ResourceChangeContext::Invalid);
            player.AddResourceAmount(Resource::Crystal, crystal, ResourceChangeContext::Invalid);
        }

        // Keeps the order in which the events were posted, so that a comparison checks order and
        // number as well as type.
        std::vector<int> EventTypes(Kvar::Test::TestWorld& world)
        {
            std::vector<int> types;
            for (const GameEvent& event : world.GameEvents().events)
            {
                types.push_back(event.type);
            }
            return types;
        }

        // Metal is worth 2 credits a unit and crystal 3, both ways.
        class TestMarket final : public Market
        {
        public:
            // The player index is ignored: everybody trades at the same value, and any resource
            // other than metal and crystal is worth 0.
            float GetUnitValue(Resource::Enum resource, int) const override
            {
                return resource == Resource::Metal ? 2.0f : resource == Resource::Crystal ? 3.0f : 0.0f;
            }
            // Strictly proportional and equal to the selling price, so a trade neither loses value
            // nor moves the price: 10 crystal cost 30 credits and sell for 30.
            float GetBuyPrice(Resource::Enum resource, float amount, int player) const override
            {
                return amount * GetUnitValue(resource, player);
            }
            float GetSellPrice(Resource::Enum resource, float amount, int player) const override
            {
                return amount * GetUnitValue(resource, player);
            }
        };

        // Stands in for the raids: a test sets the state directly, and the counter shows how often
        // a change of a bounty made the pirates choose anew.
        class TestPirateRaids final : public PirateRaidSystem
        {
        public:
            int GetState() const override { return state; }
            void ChooseTarget() override { ++targetChoices; }
            int state = 0;
            int targetChoices = 0;
        };
    }

    // The first part that falls short decides and is the only one told;
    // parts of 0 or below are never tested, a part that is not a number
    // always falls short.
    TEST(PlayerEconomy, APurchaseCheckStopsAtTheFirstShortfall)
    {
        ReportCapture capture;
        const Kvar::Test::TestStringTable texts = MessageTexts();
        // Each ordered comparison with this value is false, so it can slip through a check written
        // the wrong way round.
        const float nan = std::nanf("");
        // The stocks are 50 credits, no metal and 5 crystal. In the second case credits and metal
        // both fall short but the credits alone are told; in the third metal hides the missing
        // crystal. A price equal to the stock is affordable, and -20 metal passes although there
        // is none.
        const struct
        {
            Price price;
            bool affordable;
            std::vector<int> events;
        } cases[] = {
            {Price(0.0f, 0.0f, 0.0f), true, {}},
            {Price(100.0f, 50.0f, 0.0f), false, {GameEventType::BuyNoCredits}},
            {Price(50.0f, 50.0f, 9.0f), false, {GameEventType::BuyNoMetal}},
            {Price(50.0f, 0.0f, 9.0f), false, {GameEventType::BuyNoCrystal}},
            {Price(50.0f, -20.0f, 5.0f), true, {}},
            {Price(nan, 0.0f, 0.0f), false, {GameEventType::BuyNoCredits}},
        };
        for (const auto& c : cases)
        {
            EconomyTestGame game;
            // Messages go to the local player, so one must be set for any event to appear.
            game.world->localPlayerIndex = 0;
            IPlayer& player = game.Player(0);
            SetStocks(player, 50.0f, 0.0f, 5.0f);
            // The same question is put twice, first without and then with messages. The answer
            // must be the same, and the first call must leave no event behind.
            EXPECT_EQ(c.affordable, player.CanMakePurchase(c.price, false, UISimulationContext::Simulation));
            EXPECT_TRUE(game.world->GameEvents().events.empty()) << "no message without showMessage";
            EXPECT_EQ(c.affordable, player.CanMakePurchase(c.price, true, UISimulationContext::Simulation));
            EXPECT_EQ(c.events, EventTypes(*game.world)) << c.price.m_Credits << " " << c.price.m_Metal;
            if (!c.events.empty())
            {
                // Cuts the line after its first space, which leaves the player's entity ID and the
                // text of the message.
                EXPECT_EQ(game.world->GameEvents().lines[0].substr(game.world->GameEvents().lines[0].find(' ') + 1),
                          std::to_string(game.Player(0).GetEntityID()) + " " +
                              (c.events[0] == GameEventType::BuyNoCredits ? "No credits"
                               : c.events[0] == GameEventType::BuyNoMetal ? "No metal"
                                                                            : "No crystal"));
            }
        }
        // Nobody is told without a local player.
        EconomyTestGame game;
        // The purchase is still refused; just the message is missing.
        EXPECT_FALSE(game.Player(0).CanMakePurchase(Price(1.0f, 0.0f, 0.0f), true, UISimulationContext::Simulation));
        EXPECT_TRUE(game.world->GameEvents().events.empty());
        capture.ExpectNone();
    }

    // The user interface sees the stocks with the local requests not yet
    // executed, unless the simulation values are forced.
    TEST(PlayerEconomy, PendingChangesCountOnlyInTheUserInterface)
    {
        ReportCapture capture;
        EconomyTestGame game;
        IPlayer& player = game.Player(0);
        SetStocks(player, 100.0f, 0.0f, 0.0f);
        // The pending request leaves 100 - 60 = 40 credits for the user interface, too few for a
        // price of 50, while the simulation still counts 100.
        player.GetPendingResourceChanges(Resource::Credits)->Add(-60.0f);
        const Price price(50.0f, 0.0f, 0.0f);
        EXPECT_TRUE(player.CanMakePurchase(price, false, UISimulationContext::Simulation));
        EXPECT_FALSE(player.CanMakePurchase(price, false, UISimulationContext::UserInterface));
        // With the simulation values forced, the user interface also sees 100 and agrees with the
        // simulation.
        game.world->forceShowSimulationValues = true;
        EXPECT_TRUE(player.CanMakePurchase(price, false, UISimulationContext::UserInterface));
        capture.ExpectNone();
    }

    // Each part is taken and booked under the purchase's context; the other
    // players taking part get their derivative share of the credits, and a
    // refund of a purchase that built nothing takes it back.
    TEST(PlayerEconomy, APaymentIsBookedAndSharesItsCreditsWithTheOthers)
    {
        ReportCapture capture;
        EconomyTestGame game(3);
        IPlayer& buyer = game.Player(2);
        Kvar::Test::EconomyPlayer& other = game.Player(0);
        // Player 0 earns a tenth of what others spend, and the income loss set on the next line
        // then halves it.
        other.research[ResearchFloatModifierType::DerivativeCreditsFromPurchasesPercent] = 0.1f;
        other.research[ResearchFloatModifierType::IncomePercLost] = 0.5f;
        // Slot 5 has the same research but is not among the 3 players of this game, so it must get
        // nothing.
        game.Player(5).research[ResearchFloatModifierType::DerivativeCreditsFromPurchasesPercent] = 0.1f;
        SetStocks(buyer, 1000.0f, 30.0f, 0.0f);

        // The price takes all the credits there are, which is still affordable and causes no
        // report.
        buyer.MakePurchase(Price(1000.0f, 20.0f, 0.0f), ResourceChangeContext::LostToShipPurchase);
        EXPECT_EQ(0.0f, buyer.GetResourceAmount(Resource::Credits));
        EXPECT_EQ(10.0f, buyer.GetResourceAmount(Resource::Metal));
        // A part of 0 is booked as well, so each purchase leaves three lines.
        EXPECT_EQ(game.Player(2).booked, (Lines{"LostToShipPurchase Credits -1000", "LostToShipPurchase Metal -20",
                                                "LostToShipPurchase Crystal 0"}));
        EXPECT_EQ(50.0f, other.GetResourceAmount(Resource::Credits)) << "1000 x 0.1 x (1 - 0.5)";
        EXPECT_EQ(0.0f, game.Player(5).GetResourceAmount(Resource::Credits)) << "a slot not in the game";

        // A built fraction of 0 gives the whole price back, and the same 1000 x 0.1 x (1 - 0.5) =
        // 50 is taken from the other player again.
        buyer.RefundPurchase(nullptr, Price(1000.0f, 0.0f, 0.0f), 0.0f);
        EXPECT_EQ(1000.0f, buyer.GetResourceAmount(Resource::Credits));
        EXPECT_EQ(0.0f, other.GetResourceAmount(Resource::Credits));
        // The share and its return are booked under the same context and differ in sign, so
        // together they come to 0.
        EXPECT_EQ(other.booked, (Lines{"GainedFromCreditTransferDerivatives Credits 50",
                                       "GainedFromCreditTransferDerivatives Credits -50"}));
        capture.ExpectNone();
    }

    // A payment that cannot be afforded is reported and made all the same;
    // the pirates pay without the check.
    TEST(PlayerEconomy, OnlyThePiratesPayWhatTheyCannotAffordUnreported)
    {
        EconomyTestGame game(2, 1);
        // The flag on the player is what lifts the check. Both payers here start without any
        // stocks.
        game.Player(10).isPirateRaider = true;
        {
            // A scope of its own ends this capture before the next begins, so the reports of the
            // two payments are not mixed.
            ReportCapture capture;
            game.Player(10).MakePurchase(Price(10.0f, 0.0f, 0.0f), ResourceChangeContext::LostToShipPurchase);
            EXPECT_EQ(-10.0f, game.Player(10).GetResourceAmount(Resource::Credits));
            capture.ExpectNone();
        }
        ReportCapture capture;
        // With no crystal in stock the payment leaves -4: the check reports, but it does not stop
        // the purchase.
        game.Player(1).MakePurchase(Price(0.0f, 0.0f, 4.0f), ResourceChangeContext::LostToModulePurchase);
        EXPECT_EQ(-4.0f, game.Player(1).GetResourceAmount(Resource::Crystal));
        // The reported text is the condition as written in the source, so a change to that
        // expression must be made here too.
        capture.Expect({u"CanMakePurchase(price, false, UISimulationContext::Simulation)"});
    }

    // What comes back: the unbuilt share, plus the salvage share of the
    // built part, scaled by the hull left when the entity was finished.
    TEST(PlayerEconomy, RefundsGiveBackTheUnbuiltShareAndTheSalvage)
    {
        ReportCapture capture;
        EconomyTestGame game;
        // Half of the built part comes back, before the hull and the scuttle research are taken
        // into account.
        game.world->constants.defaultSalvageRefundPercent = 0.5f;
        TestEntity& ship = game.world->Create(TestKind::Frigate);
        ship.baseMaxHullPoints = 200.0f;
        // The share is (1 - f) + f x salvage, with f the built fraction. A finished ship's salvage
        // is also scaled by its hull out of 200: 0.5 x 100 / 200 = 0.25. A hull below 0 counts as
        // 0, and with nothing built a damaged hull does not matter. The scuttle research adds to
        // the salvage share: 0.5 + 0.25 = 0.75.
        const struct
        {
            float fraction;
            float hull;
            float scuttleValue;
            float expected;
        } cases[] = {
            {0.5f, 200.0f, 0.0f, 75.0f},  // 0.5 + 0.5 x 0.5
            {1.0f, 200.0f, 0.0f, 50.0f},  // full hull
            {1.0f, 100.0f, 0.0f, 25.0f},  // half the hull
            {1.0f, -5.0f, 0.0f, 0.0f},    // no hull left
            {0.0f, 10.0f, 0.0f, 100.0f},  // nothing built
            {1.5f, 200.0f, 0.0f, 50.0f},  // the fraction is kept to 1
            {0.5f, 200.0f, 0.25f, 87.5f}, // 0.5 + 0.5 x 0.75
        };
        for (const auto& c : cases)
        {
            game.Player(0).research[ResearchFloatModifierType::ScuttleValueAdjustment] = c.scuttleValue;
            ship.SetCurrentHullPoints(c.hull);
            // Metal costs 40 against 100 credits, so its refund must be 0.4 times that of the
            // credits: one share applies to all parts.
            const Price refund = game.Player(0).GetRefundPrice(&ship, Price(100.0f, 40.0f, 0.0f), c.fraction);
            EXPECT_FLOAT_EQ(c.expected, refund.m_Credits) << c.fraction << " " << c.hull;
            EXPECT_FLOAT_EQ(c.expected * 0.4f, refund.m_Metal) << c.fraction << " " << c.hull;
        }
        // The last case left 0.25 here; without the reset the refund below would be 87.5 credits
        // and not 75.
        game.Player(0).research[ResearchFloatModifierType::ScuttleValueAdjustment] = 0.0f;
        // Without an entity there is no hull to scale by. Half built gives 0.5 + 0.5 x 0.5 = 0.75,
        // so 75 credits and 6 crystal.
        game.Player(0).RefundPurchase(nullptr, Price(100.0f, 0.0f, 8.0f), 0.5f);
        EXPECT_EQ(game.Player(0).booked, (Lines{"GainedFromRefund Credits 75", "GainedFromRefund Metal 0",
                                                "GainedFromRefund Crystal 6"}));
        capture.ExpectNone();
    }

    // The slowest resource decides; one without income is never afforded,
    // unless a trade at the market covers it from what the others spare.
    TEST(PlayerEconomy, TimeToAffordWaitsForTheSlowestResource)
    {
        ReportCapture capture;
        // The player has 100 credits and 10 metal, earns 10 credits and 0.8 metal a second, and
        // gets no crystal. Missing 50 credits takes 5 s and missing 20 metal takes 25 s, and the
        // longer wait counts. The largest float stands for never.
        const struct
        {
            Price price;
            bool hasMarket;
            float expected;
        } cases[] = {
            {Price(50.0f, 10.0f, 0.0f), false, 0.0f},
            {Price(150.0f, 30.0f, 0.0f), false, 25.0f},  // credits 5 s, metal 20 / 0.8 = 25 s
            {Price(50.0f, 10.0f, 1.0f), false, 3.4028235e38f},
            {Price(50.0f, 10.0f, 1.0f), true, 0.0f},     // 50 spare credits buy the crystal
            {Price(120.0f, 10.0f, 30.0f), true, 3.4028235e38f}, // 80 spare credits buy 26 crystal
        };
        for (const auto& c : cases)
        {
            EconomyTestGame game;
            TestMarket market;
            // A null pointer means that there is no market in this game, and nothing can be
            // traded.
            game.world->market = c.hasMarket ? &market : nullptr;
            IPlayer& player = game.Player(0);
            SetStocks(player, 100.0f, 10.0f, 0.0f);
            TestEntity& planet = game.world->Create(TestKind::Planet);
            planet.taxIncome = 10.0f;
            planet.extractionIncome[Resource::Metal] = 0.8f;
            planet.SetPlayerIndex(0, 0);
            // The planet's extraction counts for the player through this module; without it there
            // would be no metal income and the second case would never be affordable.
            TestEntity& extractor = game.world->Create(TestKind::PlanetModule);
            extractor.planetModuleDefinition.planetModuleRoleType = PlanetModuleRoleType::METALEXTRACTOR;
            extractor.SetParent(&planet);
            extractor.SetPlayerIndex(0, 0);
            // Runs the steps that gather the rates, after clearing the old totals, but not the
            // payment. The stocks therefore stay at the 100 credits and 10 metal the cases are
            // worked out with.
            player.ClearUpdateTotals();
            player.UpdatePlanetTax();
            player.UpdateExtraction();
            EXPECT_FLOAT_EQ(c.expected, player.GetTimeToAfford(c.price)) << c.price.m_Credits << " " << c.price.m_Crystal;
            // With the market 100 + 16 + 6 = 122 credits; without one metal and crystal have no
            // value and the credits alone remain.
            EXPECT_EQ(c.hasMarket ? 100.0f + 8.0f * 2.0f + 2.0f * 3.0f : 100.0f,
                      player.GetPriceValueInCredits(Price(100.0f, 8.0f, 2.0f)));
        }
        capture.ExpectNone();
    }

    // An owner's research lowers or raises what its entities cost it.
    TEST(PlayerEconomy, PricesFollowTheOwnersCostResearch)
    {
        ReportCapture capture;
        EconomyTestGame game;
        // A positive adjustment makes things cheaper and a negative one dearer. 1 halves the
        // credits, 100 / (1 + 1) = 50; -0.5 adds a half to the other parts, 40 x 1.5 = 60 and 10 x
        // 1.5 = 15.
        game.Player(1).research[ResearchFloatModifierType::CreditCostAdjustment] = 1.0f;
        game.Player(1).research[ResearchFloatModifierType::ResourceCostAdjustment] = -0.5f;
        TestEntity& ship = game.world->Create(TestKind::Frigate);
        const Price base(100.0f, 40.0f, 10.0f);
        // The ship has no owner yet, so there is no research to apply and the base price comes
        // back.
        const Price unowned = PlayerResearch::ApplyPriceModifiers(base, ship);
        EXPECT_EQ(100.0f, unowned.m_Credits);
        ship.SetPlayerIndex(1, 0);
        const Price owned = PlayerResearch::ApplyPriceModifiers(base, ship);
        EXPECT_EQ(50.0f, owned.m_Credits);
        EXPECT_FLOAT_EQ(60.0f, owned.m_Metal);
        EXPECT_FLOAT_EQ(15.0f, owned.m_Crystal);
        capture.ExpectNone();
    }

    // A gift is limited to the stock and loses the giver's IncomePercLost
    // share on the way.
    TEST(PlayerEconomy, ATransferLosesTheGiversIncomeLoss)
    {
        ReportCapture capture;
        EconomyTestGame game;
        game.Player(0).research[ResearchFloatModifierType::IncomePercLost] = 0.25f;
        SetStocks(game.Player(0), 0.0f, 100.0f, 0.0f);
        // Asked for 150, the giver pays the 100 it has, and 100 x (1 - 0.25) = 75 arrive. The
        // giver books the full 100 as lost, the receiver the 75.
        game.Player(0).GiveResourceToPlayer(1, Resource::Metal, 150.0f);
        EXPECT_EQ(0.0f, game.Player(0).GetResourceAmount(Resource::Metal));
        EXPECT_EQ(75.0f, game.Player(1).GetResourceAmount(Resource::Metal));
        EXPECT_EQ(game.Player(0).booked.back(), "LostToPlayerTransfer Metal -100");
        EXPECT_EQ(game.Player(1).booked, (Lines{"GainedFromPlayerTransfer Metal 75"}));
        // Nothing is taken from the receiver: not by a negative amount, nor
        // from a giver in debt.
        game.Player(0).GiveResourceToPlayer(1, Resource::Metal, -30.0f);
        // The giver has no credits left, so this puts it at -5. Limiting the gift to the stock
        // must not turn it into a negative gift that takes 5 from the receiver.
        game.Player(0).AddResourceAmount(Resource::Credits, -5.0f, ResourceChangeContext::Invalid);
        game.Player(0).GiveResourceToPlayer(1, Resource::Credits, 20.0f);
        EXPECT_EQ(75.0f, game.Player(1).GetResourceAmount(Resource::Metal));
        EXPECT_EQ(0.0f, game.Player(1).GetResourceAmount(Resource::Credits));
        EXPECT_EQ(-5.0f, game.Player(0).GetResourceAmount(Resource::Credits));
        // Every part is scaled by 0.75, a negative one too: -4 becomes -3.
        const Price kept = game.Player(0).ApplyIncomeLoss(Price(100.0f, 8.0f, -4.0f));
        EXPECT_EQ(75.0f, kept.m_Credits);
        EXPECT_EQ(6.0f, kept.m_Metal);
        EXPECT_EQ(-3.0f, kept.m_Crystal);
        capture.ExpectNone();
    }

    // The computer players weigh a gift: the receiver's hears of it first,
    // then every other player's, the giver's included, of what arrived.
    TEST(PlayerEconomy, AGiftIsToldToTheReceiverFirstThenToEveryOther)
    {
        ReportCapture capture;
        EconomyTestGame game;
        std::vector<std::string> log;
        for (int i = 0; i < 4; ++i)
        {
            // Four players write into one shared log, since separate lists could not show who
            // heard first.
            game.Player(i).giftLog = &log;
        }
        game.Player(0).research[ResearchFloatModifierType::IncomePercLost] = 0.25f;
        SetStocks(game.Player(0), 0.0f, 0.0f, 40.0f);
        game.Player(0).GiveResourceToPlayer(2, Resource::Crystal, 40.0f);
        // An entry reads listener, giver > receiver, resource, amount. The amount is what arrived,
        // 40 x (1 - 0.25) = 30, and not what was given.
        EXPECT_EQ(log, (Lines{"2: 0>2 2 30", "0: 0>2 2 30", "1: 0>2 2 30", "3: 0>2 2 30"}));
        // The remaining players have no shared log, so their own lists are checked: each has heard
        // of the gift exactly once.
        for (int i = 4; i < PlayerSystem::NORMAL_PLAYER_COUNT; ++i)
        {
            EXPECT_EQ(game.Player(i).gifts, (Lines{"0>2 2 30"})) << i;
        }
        capture.ExpectNone();
    }

    // A paid bounty costs what the credits allow, raised by the buyer's
    // research; the target's notice waits for it and the pirates hear of it.
    TEST(PlayerEconomy, ABountyIsBoughtWithTheCreditsThereAre)
    {
        ReportCapture capture;
        EconomyTestGame game;
        TestPirateRaids raids;
        // Connected before any bounty changes, because the number of target choices is compared
        // from the first change on.
        game.world->pirateRaids = &raids;
        IPlayer& buyer = game.Player(0);
        game.Player(0).research[ResearchFloatModifierType::BountyBoughtAdjustment] = 0.5f;
        SetStocks(buyer, 300.0f, 0.0f, 0.0f);

        // 1000 are asked for but 300 can be paid, and the research raises the paid amount by half:
        // 300 x 1.5 = 450.
        buyer.ChangeBountyOnPlayer(1, 1000.0f, true);
        EXPECT_EQ(450.0f, buyer.GetBountyOnPlayer(1, UISimulationContext::Simulation)) << "300 x 1.5";
        EXPECT_EQ(0.0f, buyer.GetResourceAmount(Resource::Credits));
        EXPECT_EQ(game.Player(0).booked.back(), "LostToBountyIncrease Credits -300");
        EXPECT_EQ(1, raids.targetChoices);
        // The notice waits with the raised amount, the one that really went onto the target.
        EXPECT_EQ(450.0f, game.Player(1).GetBounty().pendingIncrease);
        EXPECT_TRUE(game.Player(1).GetBounty().hasPendingIncrease);

        // False makes the change free of charge: the buyer has no credits left, yet the bounty
        // rises. The research applies here as well, 100 x 1.5 = 150.
        buyer.ChangeBountyOnPlayer(2, 100.0f, false);
        EXPECT_EQ(150.0f, game.world->playerSystem.GetBountyOnPlayer(2, UISimulationContext::Simulation));
        // A pending change of 25 shows in the user interface, 150 + 25, and must not reach the
        // simulation's value.
        buyer.GetBounty().pendingChanges[2].Add(25.0f);
        EXPECT_EQ(175.0f, buyer.GetBountyOnPlayer(2, UISimulationContext::UserInterface));

        // Lowered, never below 0; the notice takes the reduction.
        buyer.ReduceBountyOnPlayer(1, 500.0f);
        EXPECT_EQ(0.0f, buyer.GetBountyOnPlayer(1, UISimulationContext::Simulation));
        // The bounty stops at 0, but the notice takes the full reduction: 450 - 500 = -50. A later
        // increase has to make up for that first.
        EXPECT_EQ(-50.0f, game.Player(1).GetBounty().pendingIncrease);
        // Two increases and one reduction, each of which made the pirates choose once.
        EXPECT_EQ(3, raids.targetChoices);
        // The bounty is already 0, so this changes nothing and the pirates are not asked to choose
        // again.
        buyer.ReduceBountyOnPlayer(1, 5.0f);
        EXPECT_EQ(3, raids.targetChoices) << "nothing changed";

        // A player in debt buys nothing and gets nothing back.
        buyer.AddResourceAmount(Resource::Credits, -10.0f, ResourceChangeContext::Invalid);
        // Limiting the price to credits of -10 must not lead to a negative purchase, which would
        // pay the buyer and lower the bounty.
        buyer.ChangeBountyOnPlayer(2, 100.0f, true);
        EXPECT_EQ(-10.0f, buyer.GetResourceAmount(Resource::Credits));
        EXPECT_EQ(150.0f, buyer.GetBountyOnPlayer(2, UISimulationContext::Simulation));

        // Before the simulation starts nothing waits for a notice.
        game.world->isSimulationRunning = false;
        // The bounty itself may be changed this early; just the waiting notice is left out.
        buyer.ChangeBountyOnPlayer(3, 10.0f, false);
        EXPECT_FALSE(game.Player(3).GetBounty().hasPendingIncrease);
        capture.ExpectNone();
    }

    TEST(PlayerEconomy, ABountyOnOneselfIsReported)
    {
        ReportCapture capture;
        EconomyTestGame game;
        // The target is the player itself, which breaks the condition named in the report below.
        game.Player(1).ChangeBountyOnPlayer(1, 10.0f, false);
        capture.Expect({u"playerIndex != thisEntity->GetIPlayerPtr()->GetIndex()"});
    }

    TEST(PlayerEconomy, WhoMayChangeABounty)
    {
        ReportCapture capture;
        // A lost target rules out a change in either mode. With unlocked teams a lost player may
        // not change one, and a peace treaty does not matter. With locked teams it is the reverse:
        // a lost player still may, but a treaty forbids it.
        const struct
        {
            bool teamsLocked;
            bool targetLost;
            bool selfLost;
            bool peaceTreaty;
            bool expected;
        } cases[] = {
            {false, false, false, false, true}, {false, true, false, false, false}, {true, true, false, false, false},
            {false, false, true, false, false}, {true, false, true, false, true},   {true, false, false, true, false},
            {false, false, false, true, true},
        };
        for (const auto& c : cases)
        {
            EconomyTestGame game;
            game.world->GetGalaxySetup().gameOptions.areTeamsLocked = c.teamsLocked;
            if (c.targetLost)
            {
                game.Player(1).SetLost(1);
            }
            if (c.selfLost)
            {
                game.Player(0).SetLost(1);
            }
            if (c.peaceTreaty)
            {
                // The treaty is entered on both sides, so the result does not depend on whose list
                // is read.
                game.Player(0).pacts = {{1, AllianceType::PeaceTreaty}};
                game.Player(1).pacts = {{0, AllianceType::PeaceTreaty}};
            }
            EXPECT_EQ(c.expected, game.Player(0).CanChangeBountyOn(1))
                << c.teamsLocked << c.targetLost << c.selfLost << c.peaceTreaty;
        }
        capture.ExpectNone();
    }

    // An increase is told once it is large enough for the time it has
    // waited since the last increase: 250 after more than 120 s, 2000 after
    // more than 1 s, anything while a raid is announced.
    TEST(PlayerEconomy, BountyIncreasesAreAnnouncedByTheirSizeAndAge)
    {
        ReportCapture capture;
        // The limits in time are exclusive: 2000 is not told at 1000 ms but at 1001. 249 stays
        // below the smallest size however long it waits, and 1500 has to wait for the 120 s. In
        // raid state 2 even 10 is told, though not yet after 900 ms; state 1 changes nothing.
        const struct
        {
            float increase;
            uint32_t milliseconds;
            int raidState;
            bool announced;
        } cases[] = {
            {1500.0f, 1500, 0, false},   {1500.0f, 119990, 0, false}, {1500.0f, 120010, 0, true},
            {2000.0f, 1000, 0, false},   {2000.0f, 1001, 0, true},    {249.0f, 200000, 0, false},
            {10.0f, 1500, 2, true},      {10.0f, 900, 2, false},      {10.0f, 1500, 1, false},
        };
        const Kvar::Test::TestStringTable texts = MessageTexts();
        for (const auto& c : cases)
        {
            EconomyTestGame game;
            Kvar::Test::FakeClock clock;
            TestPirateRaids raids;
            raids.state = c.raidState;
            game.world->pirateRaids = &raids;
            // Player 2 is neither the buyer nor the target, so it gets the message meant for
            // everyone else.
            game.world->localPlayerIndex = 2;
            game.Player(0).ChangeBountyOnPlayer(1, c.increase, false);
            // The increase was made before the clock is moved, so this value is the time it has
            // waited.
            clock.SetRealTime(c.milliseconds);
            game.Player(1).UpdateBountyNotice();
            const std::vector<int> expected =
                c.announced ? std::vector<int>{GameEventType::BountyIncreasedOther} : std::vector<int>{};
            EXPECT_EQ(expected, EventTypes(*game.world)) << c.increase << " after " << c.milliseconds;
            // The taunt goes out together with the announcement, and not without it.
            EXPECT_EQ(c.announced ? std::vector<int>{43} : std::vector<int>{}, game.Player(1).taunts);
            // Telling the increase uses it up. One that was not told keeps its full amount and can
            // still grow.
            EXPECT_EQ(c.announced ? 0.0f : c.increase, game.Player(1).GetBounty().pendingIncrease);
        }
        capture.ExpectNone();
    }

    // The local player is not told of an increase it made alone; one it
    // only took part in is news to it, and the local target is told of its
    // own bounty.
    TEST(PlayerEconomy, TheLocalPlayersOwnIncreaseIsNotNewsToIt)
    {
        ReportCapture capture;
        const Kvar::Test::TestStringTable texts = MessageTexts();
        EconomyTestGame game;
        Kvar::Test::FakeClock clock;
        game.world->localPlayerIndex = 0;
        // 2000 after 2 s is large and old enough to be told; it stays silent just because the
        // local player alone raised it.
        game.Player(0).ChangeBountyOnPlayer(1, 2000.0f, false);
        clock.SetRealTime(2000);
        game.Player(1).UpdateBountyNotice();
        EXPECT_TRUE(game.world->GameEvents().events.empty());

        // 500 alone would have to wait 120 s. Together with the 2000 not told before it makes
        // 2500, enough after the 2 s up to the next update, and now a second player has a part in
        // it.
        game.Player(2).ChangeBountyOnPlayer(1, 500.0f, false);
        game.Player(2).ChangeBountyOnPlayer(0, 3000.0f, false);
        clock.SetRealTime(4000);
        game.Player(1).UpdateBountyNotice();
        // The local player is the target this time and gets the message about itself. The updates
        // run in this order, which is also the order of the two events.
        game.Player(0).UpdateBountyNotice();
        EXPECT_EQ(EventTypes(*game.world),
                  (std::vector<int>{GameEventType::BountyIncreasedOther, GameEventType::BountyIncreasedPlayer}));
        EXPECT_EQ(game.world->GameEvents().events[0].focusEntity, &game.Player(1));
        capture.ExpectNone();
    }

    // Slots from research (current and with the queued research) scaled by
    // the fleet supply; used slots from the living ships' definitions.
    TEST(PlayerEconomy, ShipSlotsCountTheLivingShips)
    {
        ReportCapture capture;
        EconomyTestGame game;
        Kvar::Test::EconomyPlayer& player = game.Player(1);
        player.research[ResearchFloatModifierType::ShipMaxSlots] = 20.0f;
        player.research[ResearchFloatModifierType::PlanetSlotsShipsAdjustment] = 0.5f;
        // Capital ship slots are whole numbers; the part after the point is dropped, so 2.7 gives
        // 2.
        player.research[ResearchFloatModifierType::CapitalShipMaxSlots] = 2.7f;
        game.world->constants.fleetSupplyScalar = 2.0f;
        TestEntity& frigate = game.world->Create(TestKind::Frigate);
        frigate.frigateDefinition.slotCount = 4.0f;
        TestEntity& dead = game.world->Create(TestKind::Frigate);
        dead.frigateDefinition.slotCount = 8.0f;
        for (TestEntity* ship : {&frigate, &dead})
        {
            ship->SetPlayerIndex(1, 0);
        }
        dead.SetIsDead(false);
        player.UpdateShipSlots();
        const PlayerEconomyShipSlots& slots = player.GetShipSlotRecord();
        EXPECT_EQ(60.0f, slots.maxSupplySlots) << "20 x 1.5 x 2";
        EXPECT_EQ(2u, slots.maxCapitalShipSlots);
        // The dead frigate's 8 slots are left out: 4 and not 12, although it still has the same
        // owner.
        EXPECT_EQ(4.0f, slots.supplySlotsUsedByFrigates);
        EXPECT_EQ(4.0f, slots.GetUsedSupplySlots(UISimulationContext::Simulation));

        // A copy takes the pending changes along.
        PlayerEconomyShipSlots copy = slots;
        // Set on a copy and copied once more, so that what is checked is whether the pending
        // values survive the copying.
        copy.pendingSupplySlotsUsedByFrigates.Add(3.0f);
        copy.pendingNumFrigateRequests.Add(2);
        PlayerEconomyShipSlots copyOfCopy = copy;
        // The user interface adds the pending 3 to the 4 in use, while the simulation still sees
        // 4.
        EXPECT_EQ(7.0f, copyOfCopy.GetUsedSupplySlots(UISimulationContext::UserInterface));
        EXPECT_EQ(4.0f, copyOfCopy.GetUsedSupplySlots(UISimulationContext::Simulation));
        EXPECT_EQ(2u, copyOfCopy.GetNumFrigateRequests());
        capture.ExpectNone();
    }

    // The builders' queues hold slots as if their ships flew: the request
    // supply of every star and planet, per player, and the frigate requests
    // of the race's pages. A request placed or cancelled recounts at once.
    TEST(PlayerEconomy, ShipSlotsCountTheBuildersQueues)
    {
        ReportCapture capture;
        const EntityDefName cruiser(u"CapitalA");
        const EntityDefName scout(u"FrigateA");
        const EntityDefName freighter(u"FrigateOffPage");
        // Adds the ship definitions and the race's pages through the game's set-up call, so both
        // are known before any planet takes a request. The freighter has a definition but is put
        // on no page.
        EconomyTestGame game(3, 0, [&](Kvar::Test::RecordDefinitions& records, PlayerDef& race) {
            records.Add<CapitalShipDef>(EntityType::CapitalShip, u"CapitalA").capitalShipDef.slotCount = 4.0f;
            records.Add<FrigateDef>(EntityType::Frigate, u"FrigateA").frigateDef.slotCount = 1.0f;
            records.Add<FrigateDef>(EntityType::Frigate, u"FrigateOffPage").frigateDef.slotCount = 2.0f;
            race.playerDef.entities.frigateInfo.pages[0].Add(scout);
        });
        Kvar::Test::TestWorld& world = *game.world;
        // Counting, not limits, is the point here.
        world.areSlotRestrictionsOff = true;
        // A planet with a factory for frigates and one for capital ships, so that it can take both
        // kinds of request. It is returned as the builder the requests go to.
        const auto yard = [&](int owner) -> IShipBuilder& {
            TestEntity& planet = world.Create(TestKind::Planet);
            planet.SetPlayerIndex(owner, 0);
            for (const PlanetModuleRoleType::Enum role :
                 {PlanetModuleRoleType::FRIGATEFACTORY, PlanetModuleRoleType::CAPITALSHIPFACTORY})
            {
                TestEntity& module = world.Create(TestKind::PlanetModule);
                module.planetModuleDefinition.planetModuleRoleType = role;
                module.SetPlayerIndex(owner, 0);
                module.SetParent(&planet);
                // The planet lists its modules separately from their parent, so both have to be
                // set.
                planet.planetModules.PushBack(&module);
            }
            return planet;
        };
        IShipBuilder& first = yard(1);
        IShipBuilder& second = yard(1);
        IShipBuilder& foreign = yard(2);
        ASSERT_TRUE(first.RequestCapitalShip(cruiser, 1, 1));
        ASSERT_TRUE(first.RequestFrigate(scout, 1, 1));
        ASSERT_TRUE(first.RequestFrigate(freighter, 1, 1));
        ASSERT_TRUE(second.RequestFrigate(scout, 1, 1));
        ASSERT_TRUE(second.RequestFrigate(scout, 1, 1));
        ASSERT_TRUE(foreign.RequestFrigate(scout, 2, 2));

        // No update called: the requests recounted the slots themselves.
        const PlayerEconomyShipSlots& slots = game.Player(1).GetShipSlotRecord();
        EXPECT_EQ(4.0f, slots.supplySlotsUsedByCapitalShips);
        EXPECT_EQ(4.0f, slots.supplySlotsUsedByCapitalShipRequests);
        // No ship exists here, so what is in use equals what is requested. The freighter's 2 slots
        // are included although it is on no page.
        EXPECT_EQ(5.0f, slots.supplySlotsUsedByFrigates) << "1 + 2 + 1 + 1";
        EXPECT_EQ(5.0f, slots.supplySlotsUsedByFrigateRequests);
        EXPECT_EQ(9.0f, slots.GetUsedSupplySlots(UISimulationContext::Simulation));
        EXPECT_EQ(1u, slots.usedCapitalShipSlots);
        EXPECT_EQ(1u, slots.numCapitalShipRequests);
        EXPECT_EQ(3u, slots.numFrigateRequests) << "the type on no page is not counted";
        // Player 2's request is held apart from player 1's: 1 slot for its one scout.
        EXPECT_EQ(1.0f, game.Player(2).GetShipSlotRecord().supplySlotsUsedByFrigateRequests);
        // The player's own count of its queues agrees, page by page.
        EXPECT_EQ(1, game.Player(1).CountCapitalShipRequests());
        // The three scouts in the queues of both planets. The freighter is missing again, as it
        // belongs to no page.
        EXPECT_EQ(3, game.Player(1).CountFrigateRequests(0));
        EXPECT_EQ(0, game.Player(1).CountFrigateRequests(1));
        EXPECT_EQ(1, game.Player(2).CountFrigateRequests(0));

        // Takes one of the two scouts out of the second planet's queue: the slots go from 5 to 4
        // and the requests from 3 to 2.
        ASSERT_TRUE(second.RemoveFrigateRequest(scout, 1, 1));
        EXPECT_EQ(4.0f, slots.supplySlotsUsedByFrigates);
        EXPECT_EQ(2u, slots.numFrigateRequests);
        EXPECT_EQ(2, game.Player(1).CountFrigateRequests(0));
        // The full update keeps the queues' share.
        game.Player(1).UpdateShipSlots();
        // 4 for the capital ship and 4 for the frigates. A full update must neither drop the
        // queues nor add them a second time.
        EXPECT_EQ(8.0f, slots.GetUsedSupplySlots(UISimulationContext::Simulation));
        capture.ExpectNone();
    }

    // Ship building asks the economy's slot record: a new request must fit
    // the capacity that the queued research gives, a capital ship also a
    // capital-ship slot; a queued request is held to the research done.
    TEST(PlayerEconomy, ShipBuildingIsHeldToTheResearchedSlots)
    {
        ReportCapture capture;
        const EntityDefName cruiser(u"CapitalA");
        const EntityDefName scout(u"FrigateA");
        EconomyTestGame game(3, 0, [&](Kvar::Test::RecordDefinitions& records, PlayerDef& race) {
            records.Add<CapitalShipDef>(EntityType::CapitalShip, u"CapitalA").capitalShipDef.slotCount = 4.0f;
            records.Add<FrigateDef>(EntityType::Frigate, u"FrigateA").frigateDef.slotCount = 3.0f;
            race.playerDef.entities.frigateInfo.pages[0].Add(scout);
        });
        Kvar::Test::TestWorld& world = *game.world;
        Kvar::Test::EconomyPlayer& player = game.Player(1);
        // The gap between 6 slots now and 20 with the queued research shows which of the two a
        // check uses. For capital ships both are 1, so there the number of ships decides.
        player.research[ResearchFloatModifierType::ShipMaxSlots] = 6.0f;
        player.queuedResearch[ResearchFloatModifierType::ShipMaxSlots] = 20.0f;
        player.research[ResearchFloatModifierType::CapitalShipMaxSlots] = 1.0f;
        player.queuedResearch[ResearchFloatModifierType::CapitalShipMaxSlots] = 1.0f;
        TestEntity& planet = world.Create(TestKind::Planet);
        planet.SetPlayerIndex(1, 0);
        for (const PlanetModuleRoleType::Enum role :
             {PlanetModuleRoleType::FRIGATEFACTORY, PlanetModuleRoleType::CAPITALSHIPFACTORY})
        {
            TestEntity& module = world.Create(TestKind::PlanetModule);
            module.planetModuleDefinition.planetModuleRoleType = role;
            module.SetPlayerIndex(1, 0);
            module.SetParent(&planet);
            planet.planetModules.PushBack(&module);
        }
        IShipBuilder& builder = planet;
        // The flag picks the capacity: a new request is measured against the queued research, one
        // already in the queue against the research done.
        const auto frigateStatus = [&](bool alreadyQueued) {
            return builder.GetCanRequestShipStatusForFrigate(scout, 1, alreadyQueued, false, false,
                                                             UISimulationContext::Simulation);
        };
        const auto capitalStatus = [&] {
            return builder.GetCanRequestShipStatusForCapitalShip(cruiser, 1, false, false, false,
                                                                 UISimulationContext::Simulation);
        };

        // Before the first slot update the record holds no capacity.
        EXPECT_EQ(CanRequestShipStatus::NotEnoughShipSlots, frigateStatus(false));
        // Fills the record from the research; the requests below would be refused without it.
        player.UpdateShipSlots();
        // Three frigates of 3 slots take 9, already more than the 6 of the finished research, and
        // are accepted all the same.
        for (int i = 0; i < 3; ++i)
        {
            ASSERT_TRUE(builder.RequestFrigate(scout, 1, 1)) << "request " << i;
        }
        ASSERT_TRUE(builder.RequestCapitalShip(cruiser, 1, 1)) << "9 + 4 of 20";
        // The one capital ship slot is held by a ship that is just requested, which is enough to
        // refuse a second.
        EXPECT_EQ(CanRequestShipStatus::NotEnoughCapitalShipSlots, capitalStatus()) << "13 + 4 fit, the slot not";
        // These two bring the use from 13 to 19 of 20, so that neither kind of ship fits any more.
        ASSERT_TRUE(builder.RequestFrigate(scout, 1, 1));
        ASSERT_TRUE(builder.RequestFrigate(scout, 1, 1));
        EXPECT_EQ(CanRequestShipStatus::NotEnoughShipSlots, frigateStatus(false)) << "19 + 3 of 20";
        EXPECT_FALSE(builder.RequestFrigate(scout, 1, 1));
        // Now both limits are broken, 19 + 4 of 20 and the capital ship slot, and the general
        // slots are the ones named.
        EXPECT_EQ(CanRequestShipStatus::NotEnoughShipSlots, capitalStatus());
        // Queued requests are held to the 6 slots of the research done.
        EXPECT_EQ(CanRequestShipStatus::NotEnoughShipSlots, frigateStatus(true));

        // A player whose slots are lifted by the debug option builds on.
        world.areSlotRestrictionsOff = true;
        // The option lifts both limits at once, the general slots and the capital ship slot.
        EXPECT_EQ(CanRequestShipStatus::Ok, capitalStatus());
        capture.ExpectNone();
    }

    // What the race's build pages list sets the highest prices, part by
    // part, and the highest slot costs; a frigate on no page counts for
    // neither. Built afresh: a second pass over the same pages agrees.
    TEST(PlayerEconomy, HighestPricesAndSlotCostsComeFromTheBuildPages)
    {
        ReportCapture capture;
        EconomyTestGame game(3, 0, [](Kvar::Test::RecordDefinitions& records, PlayerDef& race) {
            PlayerDefEntities& pages = race.playerDef.entities;
            // Each of these helpers registers a definition with its price and slots and puts its
            // name on a page. The name ties the two together, so it must be the same in both.
            const auto capital = [&](const char16_t* name, Price price, float slots) {
                ICapitalShipDefinition& def = records.Add<CapitalShipDef>(EntityType::CapitalShip, name).capitalShipDef;
                def.basePrice = price;
                def.slotCount = slots;
                pages.capitalShipInfo.page[0].Add(EntityDefName(name));
            };
            // A page below 0 puts the frigate on the list of those on no page, from which nothing
            // may be counted.
            const auto frigate = [&](const char16_t* name, Price price, float slots, int page) {
                IFrigateDefinition& def = records.Add<FrigateDef>(EntityType::Frigate, name).frigateDef;
                def.basePrice = price;
                def.slotCount = slots;
                (page < 0 ? pages.frigateInfo.notOnPage : pages.frigateInfo.pages[page]).Add(EntityDefName(name));
            };
            const auto module = [&](const char16_t* name, Price price, PlanetUpgradeModuleSlotType::Enum type,
                                    float slots, int page) {
                IPlanetModuleDefinition& def =
                    records.Add<PlanetModuleOrbit_StandardDef>(EntityType::PlanetModuleStandard, name).planetModuleDef;
                def.basePrice = price;
                def.planetUpgradeSlotType = type;
                def.planetUpgradeSlotCount = slots;
                pages.planetModuleInfo.pages[page].Add(EntityDefName(name));
            };
            capital(u"CapitalA", Price(500.0f, 100.0f, 0.0f), 4.0f);
            capital(u"CapitalB", Price(300.0f, 200.0f, 50.0f), 6.0f);
            frigate(u"FrigateA", Price(100.0f, 20.0f, 80.0f), 2.0f, 0);
            frigate(u"FrigateB", Price(50.0f, 60.0f, 10.0f), 3.0f, 1);
            // Dearer and larger than everything else, so that it would show in every result if it
            // were counted.
            frigate(u"FrigateHidden", Price(9000.0f, 9000.0f, 9000.0f), 9.0f, -1);
            module(u"ModuleCivil", Price(0.0f, 0.0f, 400.0f), PlanetUpgradeModuleSlotType::Civilian, 2.0f, 0);
            module(u"ModuleGun", Price(600.0f, 0.0f, 0.0f), PlanetUpgradeModuleSlotType::Tactical, 1.5f, 1);
            module(u"ModuleFort", Price(0.0f, 0.0f, 0.0f), PlanetUpgradeModuleSlotType::Tactical, 3.0f, 0);
        });
        Kvar::Test::EconomyPlayer& player = game.Player(1);
        const auto parts = [](const Price& price) {
            return std::vector<float>{price.m_Credits, price.m_Metal, price.m_Crystal};
        };
        for (int pass = 0; pass < 2; ++pass)
        {
            game.world->playerSystem.OnGalaxyBuilt();
            // Each part has another source: 600 credits from ModuleGun, 200 metal from CapitalB,
            // 400 crystal from ModuleCivil. No single entry costs all three.
            EXPECT_EQ(parts(player.GetHighestPurchasePrice()), (std::vector<float>{600.0f, 200.0f, 400.0f}));
            // Frigates alone: 100 credits and 80 crystal from FrigateA, 60 metal from FrigateB.
            EXPECT_EQ(parts(player.GetHighestFrigatePrice()), (std::vector<float>{100.0f, 60.0f, 80.0f}));
            EXPECT_EQ(6.0f, player.GetHighestCapitalShipSlotCost());
            EXPECT_EQ(3.0f, player.GetHighestFrigateSlotCost());
            EXPECT_EQ(2.0f, player.GetHighestModuleSlotCost(PlanetUpgradeModuleSlotType::Civilian));
            // The higher of the two tactical modules, 3 against 1.5; modules of the two types are
            // not mixed.
            EXPECT_EQ(3.0f, player.GetHighestModuleSlotCost(PlanetUpgradeModuleSlotType::Tactical));
            // An invalid type gives 0 and no report.
            EXPECT_EQ(0.0f, player.GetHighestModuleSlotCost(PlanetUpgradeModuleSlotType::Invalid));
        }
        capture.ExpectNone();
    }

    TEST(PlayerEconomy, PopulationIsTheSumOfTheOwnedPlanets)
    {
        ReportCapture capture;
        EconomyTestGame game;
        for (float population : {3.0f, 4.5f})
        {
            TestEntity& planet = game.world->Create(TestKind::Planet);
            planet.population = population;
            planet.SetPlayerIndex(2, 0);
        }
        // The population is summed when this is called, so it has to run after the planets have
        // their owner: 3 + 4.5 = 7.5.
        game.Player(2).UpdatePopulation();
        EXPECT_EQ(7.5f, game.Player(2).GetPopulation());
        capture.ExpectNone();
    }

    // The counted module slot costs: "type" 2 before the two values; a
    // shorter count keeps the rest, a longer one reads its surplus past the
    // array; both are reported.
    TEST(PlayerEconomy, TheSavedEconomyCountsItsModuleSlotCosts)
    {
        ReportCapture capture;
        // An economy without a player around it, enough for saving and loading.
        PlayerEconomy economy;
        economy.AddResourceAmount(Resource::Credits, 12.5f, ResourceChangeContext::Invalid);
        const std::string text = Kvar::Test::WriteArchiveFile(economy, u"economy", ArchiveForm::Text, false);
        EXPECT_NE(std::string::npos, text.find("\tcredits 12.500000\r\n\tmetal 0.000000\r\n\tcrystal 0.000000\r\n"
                                               "\tshipSlots\r\n"))
            << text;
        EXPECT_NE(std::string::npos,
                  text.find("\thighestFrigateSlotCost 0.000000\r\n\ttype 2\r\n\tHighestModuleSlotCostArray 0.000000\r\n"
                            "\tHighestModuleSlotCostArray 0.000000\r\n\tpopulation 0.000000\r\n\tmarketBucket\r\n"
                            "\t\tmetalResourceBucket\r\n\t\t\tpricePerc 0.500000\r\n\t\t\tamount 0.000000\r\n"))
            << text;
        EXPECT_NE(std::string::npos, text.find("\thasBuiltFirstCapitalShip FALSE\r\n")) << text;
        Kvar::Test::ExpectArchiveRoundTrip(economy, u"economy");

        const std::string costs = "\ttype 2\r\n\tHighestModuleSlotCostArray 0.000000\r\n"
                                  "\tHighestModuleSlotCostArray 0.000000\r\n";
        const size_t at = text.find(costs);
        ASSERT_NE(std::string::npos, at);
        // Gives the second cost the value 7, so that a value kept by the load can be told from one
        // set to 0.
        std::string seeded = text;
        seeded.replace(at, costs.size(),
                       "\ttype 2\r\n\tHighestModuleSlotCostArray 0.000000\r\n\tHighestModuleSlotCostArray 7.000000\r\n");
        // With a count of 1 the first cost becomes 4 and the second keeps the 7 from the load
        // before. With a count of 3 the first two become 4 and 5.
        const struct
        {
            const char* replacement;
            const char16_t* failure;
            float second;
        } cases[] = {
            {"\ttype 1\r\n\tHighestModuleSlotCostArray 4.000000\r\n", u"type: the list always holds 2 items, not 1.\n",
             7.0f},
            {"\ttype 3\r\n\tHighestModuleSlotCostArray 4.000000\r\n\tHighestModuleSlotCostArray 5.000000\r\n"
             "\tHighestModuleSlotCostArray 6.000000\r\n",
             u"type: the list always holds 2 items, not 3.\n", 5.0f},
        };
        for (const auto& c : cases)
        {
            PlayerEconomy loaded;
            // Loads the seeded text first; the changed text is then read into the same object, so
            // what it does not set stays visible.
            Kvar::Test::ReadArchiveFile(seeded, loaded, u"economy", false);
            std::string changed = text;
            changed.replace(at, costs.size(), c.replacement);
            // Fewer or more fail the read; those there are read (the
            // surplus past the array), so that the read stays in step.
            EXPECT_TRUE(Kvar::Test::ReadObjectDroppingItems(changed, loaded, u"economy"));
            capture.ExpectWhat({c.failure});
            const std::string again = Kvar::Test::WriteArchiveFile(loaded, u"economy", ArchiveForm::Text, false);
            char expected[128];
            // The format's six digits after the point match how the archive writes its numbers.
            std::snprintf(expected, sizeof(expected),
                          "\ttype 2\r\n\tHighestModuleSlotCostArray 4.000000\r\n\tHighestModuleSlotCostArray %f\r\n",
                          double(c.second));
            EXPECT_NE(std::string::npos, again.find(expected)) << again;
            // The fields after the list must still be found in their places, which shows that the
            // reader took as many items as the text holds.
            EXPECT_NE(std::string::npos, again.find("\tpopulation 0.000000\r\n\tmarketBucket")) << "still in step";
        }
        capture.ExpectNone();
    }

    // Twelve checksum terms, each in its own field, the total first.
    TEST(PlayerEconomy, TheSyncLineShowsEveryChecksumTerm)
    {
        ReportCapture capture;
        EconomyTestGame game;
        IPlayer& player = game.Player(0);
        SetStocks(player, 10.0f, 20.0f, 30.0f);
        Kvar::Test::TestSyncLog log;
        // The qualified name writes the economy's own line and not the dump of the whole player.
        player.PlayerEconomy::WriteCheckSumDump(log);
        const std::string line = log.text;
        int fields[12] = {};
        // The result counts the fields that were read. 12 means that every label matched in this
        // order, as the reading stops at the first that does not. "Cr" stands twice: the first is
        // for the credits, the second for the crystal.
        const int read = std::sscanf(line.c_str(), "PlayerEconomy%d Cr%d Me%d Cr%d Ss%d Bo%d Hp%d Hfp%d HCs%d HFs%d HMs%d Po%d",
                                     &fields[0], &fields[1], &fields[2], &fields[3], &fields[4], &fields[5], &fields[6],
                                     &fields[7], &fields[8], &fields[9], &fields[10], &fields[11]);
        EXPECT_EQ(12, read) << line;
        // The checksum is unsigned but read back as a signed number, so it is converted before the
        // comparison.
        EXPECT_EQ(int32_t(player.PlayerEconomy::GetCheckSum()), fields[0]);
        EXPECT_EQ(int32_t(CalculateCheckSum(20.0f)), fields[2]);

        // Every stored value enters the total.
        const uint32_t before = player.PlayerEconomy::GetCheckSum();
        player.SetHasBuiltFirstCapitalShip();
        // The terms are added up, so the flag raises the total by exactly 1. The sum is unsigned
        // and may wrap without harm to the comparison.
        EXPECT_EQ(before + 1u, player.PlayerEconomy::GetCheckSum());
        capture.ExpectNone();
    }

    // The whole player, economy and rates in their places, loads back to
    // the same bytes and checksum.
    TEST(PlayerEconomy, PlayersSaveAndLoadTheirEconomy)
    {
        ReportCapture capture;
        EconomyTestGame game;
        SetStocks(game.Player(0), 120.0f, 7.0f, 3.5f);
        // Paid for, so that the save holds both a changed stock and a bounty.
        game.Player(0).ChangeBountyOnPlayer(1, 40.0f, true);
        game.Player(0).SetHasBuiltFirstCapitalShip();
        TestEntity& planet = game.world->Create(TestKind::Planet);
        planet.taxIncome = 6.0f;
        planet.SetPlayerIndex(0, 0);
        // Lets a second pass so that the rates are filled from the planet; without it they would
        // be saved as 0 and a lost rate would go unnoticed.
        game.world->playerSystem.UpdatePlayers(1.0f);
        Kvar::Test::ExpectSaveLoadSave(*game.world);
        capture.ExpectNone();
    }

    // Research is paid for from the stocks when it is bought and the
    // unbuilt share comes back when a queued level is cancelled.
    TEST(PlayerEconomy, ResearchIsPaidForAndRefunded)
    {
        ReportCapture capture;
        Kvar::Test::TestPlayerGame game;
        // The subject is added before the game starts, so that the player gets it and Subject can
        // find it.
        game.AddSubject(u"Armor", ResearchField::Combat, 3).researchSubjectDef.baseCost = Price(100.0f, 20.0f, 0.0f);
        game.Start(1);
        IPlayer& player = game.Player(0);
        SetStocks(player, 150.0f, 20.0f, 0.0f);
        IResearchSubject& armor = game.Subject(0, u"Armor");
        ASSERT_EQ(IResearchSubject::UpgradeStatus::CAN_BE_UPGRADED,
                  armor.GetUpgradeStatus(false, false, UISimulationContext::Simulation));
        // Starting the upgrade takes the price at once: 150 - 100 credits and 20 - 20 metal.
        armor.StartUpgrade(true);
        EXPECT_EQ(50.0f, player.GetResourceAmount(Resource::Credits));
        EXPECT_EQ(0.0f, player.GetResourceAmount(Resource::Metal));
        // 50 credits and no metal are left against a price of 100 and 20, so the next level is
        // refused for its price.
        EXPECT_EQ(IResearchSubject::UpgradeStatus::CANNOT_AFFORD,
                  armor.GetUpgradeStatus(false, false, UISimulationContext::Simulation));
        // Nothing of the queued level was built, so the whole price comes back and both stocks are
        // as they were at the start.
        armor.CancelQueuedLevel();
        EXPECT_EQ(150.0f, player.GetResourceAmount(Resource::Credits));
        EXPECT_EQ(20.0f, player.GetResourceAmount(Resource::Metal));
        capture.ExpectNone();
    }
}
