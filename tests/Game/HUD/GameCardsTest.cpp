// The entity group card drawn on a real card from the content set's
// strings and card definition: the header says whose and what the items
// are, each item line shows its name, its count when grouped and the values
// its content kind asks for, a group that overflowed says so, and the
// detailed info card window draws a list's group card in both passes.

#include "Engine/Render/Font/FontID.h"
#include "Engine/Window/WindowPainter.h"
#include "Game/Entity/Types/CapitalShip.h"
#include "Game/Entity/Types/CapitalShipDef.h"
#include "Game/Entity/Types/Frigate.h"
#include "Game/Entity/Types/FrigateDef.h"
#include "Game/Entity/Types/Planet.h"
#include "Game/Entity/Types/PlanetDef.h"
#include "Game/Entity/EntitySystem.h"
#include "Game/HUD/CreditsValueInfo.h"
#include "Game/HUD/DetailedInfoCardContext.h"
#include "Game/HUD/DetailedInfoCardWindow.h"
#include "Game/HUD/EntityGroup.h"
#include "Game/HUD/InfoCard.h"
#include "Game/HUD/InfoCardDef.h"
#include "Game/HUD/InfoCardStringInfo.h"
#include "Game/Player/AllianceType.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/Price.h"
#include "Game/Window/HUDColor.h"
#include "Support/InfoCardTexts.h"
#include "Support/PaintedItems.h"
#include "Support/ReportCapture.h"
#include "Support/TestPlayerGame.h"
#include "Support/TestStringTable.h"
#include "Support/TestTextMeasurer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace Kvar
{
    namespace
    {
        // The definitions carry these IDs, not the names themselves, so a line that reads "Kestari
        // Envoy" or "Kestari Warden" went from the item's type to its definition and on to the
        // string table.
        constexpr const char16_t* SCOUT_NAME_ID = u"IDS_FRIGATEKESTARIENVOY_NAME";
        constexpr const char16_t* HEAVY_NAME_ID = u"IDS_FRIGATEKESTARIHEAVY_NAME";

        // Makes an item by hand, with no entity behind it. A player of -1 stands for no owner;
        // hull, shield and slot values keep their defaults unless the test sets them afterwards.
        EntityGroupItem Item(const char16_t* def, int player, int count)
        {
            EntityGroupItem item;
            item.defType = EntityDefName(def);
            item.playerIndex = player;
            item.count = count;
            return item;
        }

        // Three players; 0 is this machine's and at peace with 1; 2 is an enemy.
        class GameCardsTest : public ::testing::Test
        {
        protected:
            // Builds the game in a fixed order: an entity type is registered before definitions of
            // it are added, the definitions are in place before the game starts, and the players
            // are named once the game has them.
            GameCardsTest()
            {
                Kvar::Test::RecordDefinitions& records = game.Records();
                records.Register<Frigate, FrigateDef>(EntityType::Frigate);
                records.Register<Planet, PlanetDef>(EntityType::Planet);
                FrigateDef& scout = records.Add<FrigateDef>(EntityType::Frigate, u"FrigateScout");
                scout.frigateDef.NameStringID = SCOUT_NAME_ID;
                records.Register<CapitalShip, CapitalShipDef>(EntityType::CapitalShip);
                CapitalShipDef& capital = records.Add<CapitalShipDef>(EntityType::CapitalShip, u"CapitalA");
                capital.capitalShipDef.MaxHullPoints.StartValue = 500.0f;
                capital.capitalShipDef.MaxAntiMatter = ExperienceLevelFloatTable(0.0f, 0.0f);
                records.Add<FrigateDef>(EntityType::Frigate, u"FrigateHeavy").frigateDef.NameStringID = HEAVY_NAME_ID;
                records.Add<PlanetDef>(EntityType::Planet, u"PlanetA").planetDef.meshInfos[0].nullMeshRadius = 5.0f;
                game.Start(3);
                game.World().localPlayerIndex = 0;
                const char16_t* names[] = {u"Ardent", u"Bryn", u"Corvane"};
                for (int i = 0; i < 3; ++i)
                {
                    game.Player(i).SetName(names[i]);
                }
                // Each side keeps its own status towards the other, so peace is set in both
                // directions: a = 0 sets 0 towards 1, and a = 1 sets 1 towards 0.
                for (int a : {0, 1})
                {
                    game.Player(a).GetAllianceStatus(1 - a, AllianceType::PeaceTreaty).SetAllied(true, 0.0f);
                }
                // The cache is static and outlives the fixture. It is cleared here and in the
                // destructor so that texts cached by one test don't reach the next.
                InfoCardStringInfo::ClearCache();
                Kvar::Test::ReadContentSetInfoCardDef(def);
                g_HUDColor.normal = Color(0.5f, 0.5f, 0.5f, 1.0f);
                g_HUDColor.negative = Color(1.0f, 0.0f, 0.0f, 1.0f);
                g_HUDColor.highlight = Color(1.0f, 1.0f, 0.0f, 1.0f);
                g_HUDColor.maxAllianceFriendly = Color(0.0f, 1.0f, 0.0f, 1.0f);
                g_HUDColor.maxAllianceEnemy = Color(1.0f, 0.0f, 1.0f, 1.0f);
                // Drops whatever the setup itself reported. It has to stay last, so that
                // ExpectNone at the end of a test judges the test's own steps alone.
                capture.TakeAll();
            }
            ~GameCardsTest() override
            {
                g_HUDColor = savedColours;
                InfoCardStringInfo::ClearCache();
            }

            // Builds a card that holds just the group's header line. The result carries the sizes
            // from the measuring and the drawing pass, which have to agree.
            Kvar::Test::BuiltCard Header(const EntityGroup& group)
            {
                return Kvar::Test::BuildCard(def, [&](InfoCard& card) { group.AddHeaderLine(card); });
            }
            // Builds a card of the item lines without the header. kind picks the values shown
            // behind the count, and 0 asks for none; includeLocal = false leaves out items of the
            // local player, player 0.
            Kvar::Test::BuiltCard Lines(const EntityGroup& group, int kind, bool includeLocal = true)
            {
                return Kvar::Test::BuildCard(def, [&](InfoCard& card) { group.AddItemLines(card, kind, true, includeLocal); });
            }

            HUDColor savedColours = g_HUDColor;
            Kvar::Test::ReportCapture capture;
            Kvar::Test::TestStringTable strings;
            Kvar::Test::TestTextMeasurer measurer{10, 16};
            Kvar::Test::TestPlayerGame game;
            InfoCardDef def;
        };
    }

    TEST_F(GameCardsTest, TheHeaderSaysWhoseAndWhatTheItemsAre)
    {
        struct Case
        {
            const char* what;
            std::vector<int> owners;
            const char16_t* expected;
        };
        // The cases vary the owners alone; the type stays the same ship. Joined puts a bar between
        // the texts of a row, so "Ships" without a bar means that no owner text was drawn.
        const Case cases[] = {
            {"own ships: one owner, the local player", {0, 0}, u"Ardent|Ships"},
            {"one other owner", {2}, u"Corvane|Ships"},
            {"the ally alone", {1, 1}, u"Bryn|Ships"},
            {"own and allied: the local player is not allied", {0, 1}, u"Ships"},
            {"two owners, one enemy, one without owner", {2, -1}, u"Ships"},
        };
        for (const Case& c : cases)
        {
            EntityGroup group;
            for (int owner : c.owners)
            {
                group.GetItems().Add(Item(u"FrigateScout", owner, 1));
            }
            EXPECT_EQ(Header(group).rows.at(0).Joined(), c.expected) << c.what;
        }

        // A group of allies only, of enemies only, and of planets.
        EntityGroup allied;
        allied.GetItems().Add(Item(u"FrigateScout", 1, 2));
        allied.GetItems().Add(Item(u"FrigateHeavy", 1, 1));
        allied.GetItems()[1].playerIndex = 1;
        EXPECT_EQ(Header(allied).rows.at(0).Joined(), u"Bryn|Ships");
        // Sets or ends the peace between players 0 and 2 from both sides. While it holds, 1 and 2
        // are both allies of the local player; before and after, 2 is an enemy.
        const auto setPeace = [this](bool isAllied) {
            game.Player(0).GetAllianceStatus(2, AllianceType::PeaceTreaty).SetAllied(isAllied, 0.0f);
            game.Player(2).GetAllianceStatus(0, AllianceType::PeaceTreaty).SetAllied(isAllied, 0.0f);
        };
        setPeace(true);
        // Two different owners, both allied, give no single name to show, so the header says
        // "Allied". A ship beside a planet still counts as "Ships"; "Planets" appears below, where
        // the group holds planets alone.
        EntityGroup friends;
        friends.GetItems().Add(Item(u"FrigateScout", 1, 2));
        friends.GetItems().Add(Item(u"PlanetA", 2, 1));
        const Kvar::Test::BuiltCard alliedCard = Header(friends);
        ASSERT_EQ(alliedCard.rows.size(), 1u);
        EXPECT_EQ(alliedCard.rows[0].Joined(), u"Allied|Ships");
        EXPECT_EQ(alliedCard.rows[0].texts[0].colour, g_HUDColor.maxAllianceFriendly);
        // The header is the entity group font's, between two gaps each side.
        EXPECT_EQ(alliedCard.rows[0].texts[0].fontIndex, int(FontID::EntityGroupHeader));
        EXPECT_EQ(alliedCard.measuredSize, alliedCard.drawnSize);
        EXPECT_EQ(alliedCard.rows[0].top, 2 * def.categoryGapHeight);
        EXPECT_EQ(alliedCard.drawnSize.y, 4 * def.categoryGapHeight + 16);

        EntityGroup enemies;
        setPeace(false);
        enemies.GetItems().Add(Item(u"PlanetA", 2, 1));
        enemies.GetItems().Add(Item(u"PlanetA", -1, 1));
        EXPECT_EQ(Header(enemies).rows.at(0).Joined(), u"Planets") << "an item without owner is no enemy's";
        enemies.GetItems()[1].playerIndex = 2;
        EXPECT_EQ(Header(enemies).rows.at(0).Joined(), u"Corvane|Planets");

        // An empty group adds nothing, not even the gaps, so the drawn size stays zero.
        EXPECT_TRUE(Header(EntityGroup()).rows.empty());
        EXPECT_EQ(Header(EntityGroup()).drawnSize, Point());
        capture.ExpectNone();
    }

    TEST_F(GameCardsTest, ItemLinesShowNameCountAndTheValuesOfTheContentKind)
    {
        EntityGroup group;
        EntityGroupItem scouts = Item(u"FrigateScout", 1, 3);
        scouts.hull = 150.0f;
        scouts.maxHull = 200.0f;
        // The slots are the total for the item and not per ship: with a count of 3 the line below
        // shows 6, not 18.
        scouts.shipSlots = 6.0f;
        group.GetItems().Add(scouts);
        EntityGroupItem heavies = Item(u"FrigateHeavy", 2, 40);
        // 10 of 1000 hull points is 1% and 50 of 200 shield points is 25%, shown in that order.
        // The scouts have 150 of 200 hull points, 75%, and no maximum shield set, so their line
        // ends after the hull.
        heavies.hull = 10.0f;
        heavies.maxHull = 1000.0f;
        heavies.shield = 50.0f;
        heavies.maxShield = 200.0f;
        group.GetItems().Add(heavies);

        const Kvar::Test::BuiltCard health = Lines(group, EntityGroup::CONTENT_HEALTH);
        ASSERT_EQ(health.rows.size(), 2u);
        EXPECT_EQ(health.rows[0].Joined(), u"Kestari Envoy| x|3|75%");
        EXPECT_EQ(health.rows[1].Joined(), u"Kestari Warden| x|40|1%|25%");
        const Kvar::Test::PaintedText* count = Kvar::Test::FindPaintedText(health.rows[1].texts, u"40");
        ASSERT_NE(count, nullptr);
        EXPECT_EQ(count->colour, g_HUDColor.highlight);
        // The values start at the line's tab stop.
        const Kvar::Test::PaintedText* percent = Kvar::Test::FindPaintedText(health.rows[0].texts, u"75%");
        ASSERT_NE(percent, nullptr);
        EXPECT_EQ(percent->area.left, 220);
        EXPECT_EQ(health.measuredSize, health.drawnSize);
        EXPECT_EQ(health.drawnSize.y, 2 * 16 + def.categoryGapHeight);

        // Slots: the heavies take none and are left out; counts; the local player's items.
        const Kvar::Test::BuiltCard slots = Lines(group, EntityGroup::CONTENT_SHIP_SLOTS);
        ASSERT_EQ(slots.rows.size(), 1u);
        EXPECT_EQ(slots.rows[0].Joined(), u"Kestari Envoy| x|3|6");
        EXPECT_EQ(Kvar::Test::FindPaintedText(slots.rows[0].texts, u"6")->colour, g_HUDColor.negative);
        // The count appears twice here: once behind the " x", and once more as the value this
        // content kind asks for.
        EXPECT_EQ(Lines(group, EntityGroup::CONTENT_COUNT).rows.at(1).Joined(), u"Kestari Warden| x|40|40");
        group.GetItems()[0].playerIndex = 0;
        EXPECT_EQ(Lines(group, EntityGroup::CONTENT_COUNT, false).rows.size(), 1u);

        // An ungrouped item stands for its entity: no count, the entity's display name.
        Planet& planet = game.World().Create<Planet>(u"PlanetA");
        planet.SetName(u"Vessa");
        EntityGroup alone;
        alone.AddEntity(planet, true);
        EXPECT_EQ(Lines(alone, 0).rows.at(0).Joined(), u"Unknown") << "not explored yet";
        // The group isn't rebuilt. The same item now reads "Vessa", so the name is worked out when
        // the lines are added, from what the local player may see at that moment.
        game.World().isFullVisibilityEnabled = true;
        EXPECT_EQ(Lines(alone, 0).rows.at(0).Joined(), u"Vessa");
        capture.ExpectNone();
    }

    TEST_F(GameCardsTest, AGroupThatOverflowedSaysSoOnItsLastLine)
    {
        Planet& planet = game.World().Create<Planet>(u"PlanetA");
        planet.SetName(u"Vessa");
        EntityGroup group;
        // The bound is inclusive, so this adds MAX_ITEMS + 1 times. The same planet takes a new
        // place with each call instead of being merged, and the last call finds the group full.
        for (int i = 0; i <= EntityGroup::MAX_ITEMS; ++i)
        {
            group.AddEntity(planet, false);
        }
        ASSERT_TRUE(group.HasOverflowed());
        const Kvar::Test::BuiltCard card = Lines(group, 0);
        // MAX_ITEMS item lines and one more for the notice; the add that found no room leaves no
        // line of its own.
        ASSERT_EQ(card.rows.size(), size_t(EntityGroup::MAX_ITEMS + 1));
        EXPECT_EQ(card.rows.back().Joined(), u"More kinds than the card can list");
        EXPECT_EQ(card.rows.back().texts[0].colour, g_HUDColor.normal);
        EXPECT_EQ(card.measuredSize, card.drawnSize);
        capture.ExpectNone();
    }

    TEST_F(GameCardsTest, TheDetailedInfoCardWindowDrawsAListsGroupCard)
    {
        EntityList list;
        for (int i = 0; i < 3; ++i)
        {
            Frigate& scout = game.World().Create<Frigate>(u"FrigateScout");
            scout.SetPlayerIndex(2, 0);
            list.PushBack(&scout);
        }
        // The window and the painter are globals. Emptying the painter first means that the texts
        // read below come from this Paint call alone.
        g_WindowPainter.Flush();
        g_DetailedInfoCardWindow.Show(DetailedInfoCardContext(list));
        g_DetailedInfoCardWindow.Paint(Point());
        std::vector<std::u16string> texts;
        for (const Kvar::Test::PaintedText& text : Kvar::Test::PaintedTexts())
        {
            texts.push_back(text.text);
        }
        g_DetailedInfoCardWindow.Hide();
        g_WindowPainter.Flush();
        // One line with a count of 3 stands for the three ships. Each text is listed once although
        // the card goes through two passes, so measuring paints no text.
        const std::vector<std::u16string> expected = {u"Corvane", u"Ships", u"Kestari Envoy", u" x", u"3"};
        EXPECT_EQ(texts, expected);
        capture.ExpectNone();
    }

    TEST_F(GameCardsTest, TheEntityTitleShowsTheOwnerOverTheNameAndTheLevelNeverOverTheName)
    {
        game.World().isFullVisibilityEnabled = true;
        CapitalShip& scout = game.World().Create<CapitalShip>(u"CapitalA");
        scout.SetPlayerIndex(2, 0);
        // The content set's title: icon 40 x 40 at (4, 4), the name 6 pixels after it, the level at 120 at least.
        const int nameLeft = 4 + 40 + 6;
        // At 10 pixels a character "Ab" is 20 wide, so the level stays at its least distance, 50 +
        // 120 = 170. The long name has 21 characters, 210 pixels, which passes 120, so its level
        // moves to 50 + 210 + 5 = 265.
        for (const auto& [shipName, levelLeft] : {std::pair{u"Ab", nameLeft + 120}, std::pair{u"A very long ship name", nameLeft + 210 + 5}})
        {
            const char16_t* name = shipName;
            const Kvar::Test::BuiltCard card = Kvar::Test::BuildCard(def, [&](InfoCard& c) { c.AddEntityTitle(scout, name, u"7"); });
            EXPECT_EQ(card.measuredSize, card.drawnSize);
            // The width ends with the name and takes no account of the level: "Ab" gives 50 + 20 =
            // 70 although its level is drawn at 170. The height is the icon's offset and size, 4 +
            // 40.
            EXPECT_EQ(card.drawnSize, Point(std::max(nameLeft + 10 * int(std::u16string(name).size()), 44), 44));
            ASSERT_EQ(card.texts.size(), 3u);
            EXPECT_EQ(card.texts[0].text, u"Corvane");
            // Owner and name move half a line, 8 pixels, up and down from the icon's top at 4.
            // That puts them at -4 and 12, one line height of 16 apart.
            EXPECT_EQ(card.texts[0].area.top, 4 - 8);
            EXPECT_EQ(card.texts[1].text, name);
            EXPECT_EQ(card.texts[1].area.top, 4 + 8);
            EXPECT_EQ(card.texts[2].text, u"7");
            EXPECT_EQ(card.texts[2].area.left, levelLeft) << Kvar::Test::Narrow(name);
            EXPECT_EQ(card.texts[2].colour, g_HUDColor.highlight);
        }
        // A reference entity shows no owner; no level text, no level.
        Entity* reference = g_EntitySystem->GetEntityRef(EntityDefName(u"CapitalA"));
        ASSERT_NE(reference, nullptr);
        const Kvar::Test::BuiltCard card = Kvar::Test::BuildCard(def, [&](InfoCard& c) { c.AddEntityTitle(*reference, u"Scout", nullptr); });
        ASSERT_EQ(card.texts.size(), 1u);
        EXPECT_EQ(card.texts[0].area.top, 4);
        capture.ExpectNone();
    }

    TEST_F(GameCardsTest, PricesShowTheUnaffordablePartsInNegative)
    {
        // The price parts take their icon and text sizes from the window's global definition, not
        // from the fixture's def, so the sizes are changed there and put back at the end.
        InfoCardDef& shared = g_DetailedInfoCardWindow.def;
        const Point saved[3] = {shared.stringInfoIconSizeDefault, shared.stringInfoTextSizeCredits,
                                shared.stringInfoTextSizeResource};
        shared.stringInfoIconSizeDefault = Point(16, 16);
        shared.stringInfoTextSizeCredits = Point(50, 14);
        shared.stringInfoTextSizeResource = Point(40, 18);
        IPlayer& local = game.Player(0);
        for (const auto& [resource, amount] : {std::pair{Resource::Credits, 100.0f}, std::pair{Resource::Metal, 50.0f},
                                               std::pair{Resource::Crystal, 10.0f}})
        {
            // The call adds to what the player has, so the difference is passed: whatever the
            // start amount, the player ends at 100 credits, 50 metal and 10 crystal.
            local.AddResourceAmount(resource, amount - local.GetResourceAmount(resource), ResourceChangeContext::Invalid);
        }

        // Credits are floored, metal and crystal rounded; each text follows its icon's box.
        struct Case
        {
            bool skip;
            Color credits, metal, crystal;
        };
        const Color high = g_HUDColor.highlight;
        const Color low = g_HUDColor.negative;
        // Against those amounts 150.7 credits and 12.6 crystal are too much and 40.4 metal is not.
        // With skip set the crystal goes back to the highlight, while the credits stay negative.
        for (const Case& c : {Case{false, low, high, low}, Case{true, low, high, high}})
        {
            const Kvar::Test::BuiltCard card = Kvar::Test::BuildCard(def, [&](InfoCard& built) {
                InfoCardStringInfo::Line line;
                line.Add(InfoCardStringInfo::MakePrice(Price(150.7f, 40.4f, 12.6f), c.skip));
                built.AddLine(line);
            });
            // Three parts of icon and text: 66 + 56 + 56 = 178. The tallest piece, the 18 pixel
            // resource text, sets the height.
            EXPECT_EQ(card.drawnSize, Point(16 + 50 + 2 * (16 + 40), 18));
            EXPECT_EQ(card.measuredSize, card.drawnSize);
            ASSERT_EQ(card.texts.size(), 3u);
            EXPECT_EQ(card.texts[0].text, u"150");
            EXPECT_EQ(card.texts[0].colour, c.credits);
            EXPECT_EQ(card.texts[1].text, u"40");
            EXPECT_EQ(card.texts[1].area, Rectangle(16 + 50 + 16, 0, 16 + 50 + 16 + 40, 18));
            EXPECT_EQ(card.texts[1].colour, c.metal) << c.skip;
            EXPECT_EQ(card.texts[2].text, u"13");
            EXPECT_EQ(card.texts[2].area.left, 16 + 50 + 16 + 40 + 16);
            EXPECT_EQ(card.texts[2].colour, c.crystal) << c.skip;
        }

        // A credits amount within reach, and one just over it.
        const CreditsValueInfo affordable = CreditsValueInfo::Create(99.9f, true);
        EXPECT_EQ(affordable.colour, high);
        EXPECT_EQ(CreditsValueInfo::Create(100.5f, true).colour, low);
        EXPECT_EQ(CreditsValueInfo::Create(100.5f, false).colour, high);
        const Kvar::Test::BuiltCard credits = Kvar::Test::BuildCard(def, [&](InfoCard& built) {
            InfoCardStringInfo::Line line;
            line.Add(InfoCardStringInfo::MakeCreditsValue(affordable));
            built.AddLine(line);
        });
        EXPECT_EQ(credits.drawnSize, Point(16 + 50, 16));
        ASSERT_EQ(credits.texts.size(), 1u);
        EXPECT_EQ(credits.texts[0].text, u"99");

        shared.stringInfoIconSizeDefault = saved[0];
        shared.stringInfoTextSizeCredits = saved[1];
        shared.stringInfoTextSizeResource = saved[2];
        capture.ExpectNone();
    }
}
