// The top bar's economy card over players with the real economy: which
// income lines it lists within the definition's cap, the fleet upkeep the
// income loss takes, and the supply slot figures.

#include "Game/HUD/EconomyInfoCard.h"

#include "Game/Entity/Support/Resource.h"
#include "Game/HUD/CardLineTexts.h"
#include "Game/HUD/InfoCardStringInfo.h"
#include "Game/Player/EconomyTestGame.h"
#include "Game/Player/PlayerEconomyShipSlots.h"
#include "Game/Window/HUDColor.h"
#include "Support/ReportCapture.h"
#include "Support/TestStringTable.h"
#include "Support/TestTextMeasurer.h"
#include "Support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace Kvar::Test
{
    namespace
    {
        // One player economy with the card that reads it, made anew for each case so that no
        // planet, ship or slot figure carries over. The tests put planets, ships or slot figures
        // into the game, refresh the rates where income is read, and then draw the card through
        // Lines. The constructor and destructor also lend and give back the global HUD colours, so
        // only one of these should change them at a time.
        struct EconomyCards
        {
            EconomyCards()
            {
                // The card is drawn for the local player; without one it stays empty, as
                // WithoutALocalPlayerTheCardIsEmpty shows by setting -1 after this.
                game.world->localPlayerIndex = 0;
                // Saved before the three colours below are overwritten. They differ from one
                // another, so a check against one cannot pass by getting another.
                saved = g_HUDColor;
                g_HUDColor.positive = Color(0.0f, 1.0f, 0.0f, 1.0f);
                g_HUDColor.negative = Color(1.0f, 0.0f, 0.0f, 1.0f);
                g_HUDColor.subValue = Color(0.5f, 0.5f, 0.5f, 1.0f);
                // Drops whatever was reported while the members were built, so that a later
                // ExpectNone speaks only of the test's own steps.
                capture.TakeAll();
            }

            // Runs before the members are destroyed. The colours and the string cache are global
            // and outlive the fixture, so both are put back here for the tests that follow.
            ~EconomyCards()
            {
                g_HUDColor = saved;
                InfoCardStringInfo::ClearCache();
            }

            // Gives player 0 a planet with this income; a negative tax makes it a loss. The
            // player's rates do not follow by themselves in these tests:
            // PlayerEconomyRates::Update has to run after the last planet is added and before the
            // card is drawn.
            TestEntity& AddPlanet(float tax)
            {
                TestEntity& planet = game.world->Create(TestKind::Planet);
                planet.taxIncome = tax;
                planet.SetPlayerIndex(0, 0);
                return planet;
            }

            // Sets both the mode and the resource at each call, so a call without a resource puts
            // -1 back instead of keeping the one from an earlier call. The card is filled
            // directly, without a window.
            std::vector<std::string> Lines(int mode, int resource = -1)
            {
                card.mode = mode;
                card.resource = resource;
                return CardLineTexts(def, [this](InfoCard& c) { card.FillDetailedInfoCard(c); });
            }

            // Declared first, so it is built before the other members and destroyed after them,
            // and is there for reports made while they come and go.
            ReportCapture capture;
            TestTextMeasurer measurer{10, CARD_LINE_HEIGHT};
            // The planet format has a value between "planet" and the colon that draws no text
            // here, which is why the expected lines read "planet : 2.0".
            TestStringTable strings{{
                {"IDS_INFOCARD_TITLE_CREDITS", "Credits"},
                {"IDSEconomyInfoCardTotalPlanetIncome", "*VALUE0*Planets *VALUE1"},
                {"IDSEconomyInfoCardIndividualPlanetIncome", "*VALUE0*planet *VALUE1*: *VALUE2"},
                {"IDSEconomyInfoCardIndividualPlanetIncomeOverflow", "and more"},
                {"IDSEconomyInfoCardFleetUpkeep", "*VALUE0*Upkeep *VALUE1*, *VALUE2"},
                {"IDS_NOTIFY_PLANET_ACQUIRED", "Planet acquired"},
                {"IDSEconomyInfoCardTotalIncomeRate", "Total *VALUE0"},
                {"IDSEconomyInfoCardShipSlots", "Supply"},
                {"IDSEconomyInfoCardAvailableShipSlots", "Available *VALUE0"},
                {"IDSEconomyInfoCardUsedShipSlots", "Used *VALUE0"},
                {"IDSEconomyInfoCardCapitalShipSlots", "Capital ships"},
                {"IDSEconomyInfoCardAvailableCapitalShipSlots", "Free *VALUE0"},
                {"IDSEconomyInfoCardCapitalShipListHeader", "Fleet"},
                {"IDSEconomyInfoCardCapitalShipListItem", "*VALUE0*ship *VALUE1*level *VALUE2*, *VALUE3"},
                {"IDSEconomyInfoCardCapitalShipListOverflowItem", "more ships"},
                {"IDS_A", "A"},
                {"IDS_B", "B"},
                {"IDS_C", "C"},
                {"IDS_D", "D"},
                {"IDS_E", "E"},
                {"IDS_F", "F"},
            }};
            const InfoCardDef def = CardDef();
            EconomyTestGame game{2};
            HUDColor saved;
            EconomyInfoCard card;
        };
    }

    // Gains are listed before losses, but when the list is cut a loss is kept ahead of a gain.
    // From 1.5, 2.0 and -0.5 the loss holds one of the two places and 2.0 takes the other, so 1.5
    // falls under "and more". Among losses alone the largest come first: -3.0 and -2.0 stay and
    // -1.0 is cut. Losses read without their sign.
    TEST(EconomyInfoCard, LossesKeepTheirPlacesFirstWhenTheCapCutsThePlanetList)
    {
        const struct
        {
            const char* name;
            std::vector<float> taxes;
            std::vector<std::string> planetLines;
        } cases[] = {
            // 1.5 is left out: the loss keeps its place, then the largest gain.
            {"gains and a loss", {1.5f, 2.0f, -0.5f}, {"planet : 2.0", "planet : 0.5", "and more"}},
            {"three losses", {-1.0f, -3.0f, -2.0f}, {"planet : 3.0", "planet : 2.0", "and more"}},
            // A planet earning nothing is neither listed nor counted.
            {"within the cap", {0.0f, 1.0f, -1.0f}, {"planet : 1.0", "planet : 1.0"}},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.name);
            // A new game for each row; planets of an earlier row would otherwise join the list and
            // change which ones are cut.
            EconomyCards cards;
            for (float tax : c.taxes)
            {
                cards.AddPlanet(tax);
            }
            // The qualified name calls the Update of this one base and nothing else of the player.
            // It brings the income rates up to date with the planets just added.
            cards.game.Player(0).PlayerEconomyRates::Update(1.0f);
            const std::vector<std::string> lines = cards.Lines(EconomyInfoCard::ResourceMode, Resource::Credits);
            ASSERT_GE(lines.size(), 2 + c.planetLines.size());
            EXPECT_EQ(lines[0], "Credits");
            // Compares just the planet list; what follows it, such as the upkeep and the total, is
            // checked in full by the upkeep test.
            EXPECT_EQ(std::vector<std::string>(lines.begin() + 2, lines.begin() + 2 + long(c.planetLines.size())),
                      c.planetLines);
            cards.capture.ExpectNone();
        }
    }

    TEST(EconomyInfoCard, ALossReadsUnsignedInTheNegativeColour)
    {
        EconomyCards cards;
        cards.AddPlanet(-0.5f);
        cards.game.Player(0).PlayerEconomyRates::Update(1.0f);
        // The colour rule by itself, before the card is drawn. An income as small as 0.00005
        // counts as neither gain nor loss and takes the sub value colour.
        EXPECT_EQ(EconomyInfoCard::GetIncomeColor(-0.5f, 1.0f), g_HUDColor.negative);
        EXPECT_EQ(EconomyInfoCard::GetIncomeColor(0.00005f, 1.0f), g_HUDColor.subValue);
        EXPECT_EQ(EconomyInfoCard::GetIncomeColor(0.5f, 1.0f), g_HUDColor.positive);
        // Set by hand because Lines returns texts without their colours, and this test needs
        // CardTexts, which gives both.
        cards.card.mode = EconomyInfoCard::ResourceMode;
        cards.card.resource = Resource::Credits;
        bool found = false;
        for (const CardText& text :
             CardTexts(cards.def, [&](InfoCard& c) { cards.card.FillDetailedInfoCard(c); }))
        {
            if (text.text == u"0.5")
            {
                found = true;
                EXPECT_EQ(text.colour, g_HUDColor.negative);
            }
        }
        // Without this the test would pass when no text reads "0.5", since the colour check inside
        // the loop would never run.
        EXPECT_TRUE(found);
        cards.capture.ExpectNone();
    }

    // The planets' line is the plain sum, 6 + 4 - 1 = 9.0. The quarter is taken from the gains
    // alone, 10 * 0.25 = 2.5, and not from the sum, which would give 2.25. The total is then 9.0 -
    // 2.5 = 6.5. The planet of 4.0 is cut from the list but still counts in each of these figures.
    TEST(EconomyInfoCard, TheUpkeepIsTheShareOfTheTaxedIncomeTheLossTakes)
    {
        EconomyCards cards;
        cards.game.Player(0).research[ResearchFloatModifierType::IncomePercLost] = 0.25f;
        cards.AddPlanet(6.0f);
        cards.AddPlanet(4.0f);
        cards.AddPlanet(-1.0f);
        cards.game.Player(0).PlayerEconomyRates::Update(1.0f);
        // Taxed 10 less a quarter, less the upkeep of 1.
        EXPECT_EQ(cards.Lines(EconomyInfoCard::ResourceMode, Resource::Credits),
                  (std::vector<std::string>{"Credits", "Planets 9.0", "planet : 6.0", "planet : 1.0", "and more", "--",
                                            "Upkeep 25%, 2.5", "--", "Total 6.5", "--"}));
        cards.capture.ExpectNone();
    }

    // What is used is the sum of both kinds of ship, and what is left never goes below zero: 100 -
    // (60 + 50) is -10 and shows as 0. Fractions are rounded down, so 40.5 - 10 = 30.5 shows as
    // 30. With nothing used the line for it is left out together with its gap.
    TEST(EconomyInfoCard, TheSupplySlotsFloorWhatIsLeftAndShowWhatIsUsed)
    {
        const struct
        {
            float supply;
            float frigates;
            float capitalShips;
            std::vector<std::string> lines;
        } cases[] = {
            {100.0f, 60.0f, 50.0f, {"Supply", "--", "Available 0", "--", "Used 110", "--"}},
            {40.5f, 10.0f, 0.0f, {"Supply", "--", "Available 30", "--", "Used 10", "--"}},
            {20.0f, 0.0f, 0.0f, {"Supply", "--", "Available 20", "--"}},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.supply);
            EconomyCards cards;
            // The figures are written straight into the player's record and no ship is created, so
            // the card ends after them with no ship lines.
            PlayerEconomyShipSlots& slots = cards.game.Player(0).GetShipSlotRecord();
            slots.maxSupplySlots = c.supply;
            slots.supplySlotsUsedByFrigates = c.frigates;
            slots.supplySlotsUsedByCapitalShips = c.capitalShips;
            EXPECT_EQ(cards.Lines(EconomyInfoCard::ShipSlotsMode), c.lines);
            cards.capture.ExpectNone();
        }
    }

    // The local player's frigates follow as group item lines: one item per
    // definition, its count and the slots its ships hold together.
    TEST(EconomyInfoCard, TheSupplyCardListsTheShipsThatHoldSlots)
    {
        EconomyCards cards;
        // The fixture's table has no group item formats. This one brings them, and repeats the
        // supply texts the same card draws.
        TestStringTable strings{{
            {"IDSEconomyInfoCardShipSlots", "Supply"},
            {"IDSEconomyInfoCardAvailableShipSlots", "Available *VALUE0"},
            {"IDSEconomyInfoCardUsedShipSlots", "Used *VALUE0"},
            {"IDS_ENTITYGROUPINFOCARD_ITEMWITHCOUNT", "*VALUE0*ships x*VALUE2*: *VALUE3*"},
            {"IDS_ENTITYGROUPINFOCARD_ITEMWITHOUTCOUNT", "*VALUE0*ship: *VALUE2*"},
        }};
        PlayerEconomyShipSlots& slots = cards.game.Player(0).GetShipSlotRecord();
        slots.maxSupplySlots = 20.0f;
        // Set by hand to agree with the frigates created below, 2 + 3 + 1 = 6.
        slots.supplySlotsUsedByFrigates = 6.0f;
        for (const float slotCount : {2.0f, 3.0f, 1.0f})
        {
            TestEntity& frigate = cards.game.world->Create(TestKind::Frigate);
            frigate.frigateDefinition.slotCount = slotCount;
            frigate.SetPlayerIndex(0, 0);
        }
        cards.capture.TakeAll();
        const std::vector<std::string> lines = cards.Lines(EconomyInfoCard::ShipSlotsMode);
        // Looks for the one group line anywhere in the card, so its place among the other lines is
        // left open. Three ships with different slot counts still make one item, with the count 3
        // and the sum 6.
        EXPECT_NE(std::find(lines.begin(), lines.end(), "ships x3: 6"), lines.end());
        cards.capture.TakeAll();
    }

    TEST(EconomyInfoCard, WithoutALocalPlayerTheCardIsEmpty)
    {
        EconomyCards cards;
        // Even the title is missing then, and the card reports nothing.
        cards.game.world->localPlayerIndex = -1;
        EXPECT_TRUE(cards.Lines(EconomyInfoCard::ResourceMode, Resource::Credits).empty());
        cards.capture.ExpectNone();
    }

    // Levels are stored from 0 and shown from 1, so 7 reads as level 8. With levels 3, 7, 7 and 1
    // for A to D the order is B, C, A, D. Five ships fill the list exactly; a sixth takes away the
    // fifth line as well, because the overflow text needs a place within the cap.
    TEST(EconomyInfoCard, CapitalShipsAreListedHighestLevelFirstWithinTheCap)
    {
        const struct
        {
            std::vector<int> levels;
            std::vector<std::string> list;
        } cases[] = {
            // Equal levels keep the list order.
            {{3, 7, 7, 1}, {"ship level 8, B", "ship level 8, C", "ship level 4, A", "ship level 2, D"}},
            {{0, 0, 0, 0, 0}, {"ship level 1, A", "ship level 1, B", "ship level 1, C", "ship level 1, D", "ship level 1, E"}},
            // One more than the cap: four ships and the overflow line.
            {{0, 0, 0, 0, 0, 0}, {"ship level 1, A", "ship level 1, B", "ship level 1, C", "ship level 1, D", "more ships"}},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.levels.size());
            EconomyCards cards;
            PlayerEconomyShipSlots& slots = cards.game.Player(0).GetShipSlotRecord();
            // Gives "Free 5" from 8 - 3. The used count is set by hand and need not match the
            // number of ships listed below.
            slots.maxCapitalShipSlots = 8;
            slots.usedCapitalShipSlots = 3;
            // Must hold at least as many names as the longest row of levels has ships, as it is
            // indexed by ship.
            static constexpr const char16_t* NAMES[] = {u"IDS_A", u"IDS_B", u"IDS_C", u"IDS_D", u"IDS_E", u"IDS_F"};
            for (size_t i = 0; i < c.levels.size(); ++i)
            {
                TestEntity& ship = cards.game.world->Create(TestKind::CapitalShip);
                ship.capitalShipDefinition.NameStringID = NAMES[i];
                ship.SetPlayerIndex(0, 0);
                ship.SetExperienceLevel(c.levels[i], false);
            }
            cards.capture.TakeAll();
            std::vector<std::string> expected = {"Capital ships", "--", "Free 5",
                                                 "--", "Fleet", "--"};
            expected.insert(expected.end(), c.list.begin(), c.list.end());
            expected.push_back("--");
            EXPECT_EQ(cards.Lines(EconomyInfoCard::CapitalShipSlotsMode), expected);
            cards.capture.ExpectNone();
        }
    }
}
