// The action grid's slot decorations: each builder appends its fixed number
// of entries whatever its object's state, so every slot's list stays
// aligned, and the numbers show what they count in the colour their state
// asks for.

#include "Game/Entity/Interfaces/ICapitalShip.h"
#include "Game/HUD/HUDBar.h"
#include "HUDIconFixture.h"

#include <functional>

namespace Kvar
{
    namespace
    {
        using Kvar::Test::TestEntity;
        namespace TestKind = Kvar::Test::TestKind;

        class HUDIconDecorationsTest : public Kvar::Test::HUDIconFixture
        {
        protected:
            // A slot of 52 x 52 pixels; the anchor for the bars is its middle in x, 26, and 6
            // pixels above its bottom edge in y.
            const Rectangle area{0, 0, 52, 52};
            const Point anchor{26, 46};
        };
    }

    TEST_F(HUDIconDecorationsTest, EveryBuilderAppendsItsFixedCountInEveryState)
    {
        // Objects in several states: bare, owned and damaged, built over time.
        TestEntity& planet = world.Create(TestKind::Planet);
        TestEntity& ownedPlanet = world.Create(TestKind::Planet);
        ownedPlanet.SetPlayerIndex(0, 0);
        TestEntity& ship = Ship(0, 50.0f);
        TestEntity& capital = world.Create(TestKind::CapitalShip);
        capital.SetPlayerIndex(0, 0);
        TestEntity& starBase = world.Create(TestKind::StarBase | TestKind::Damage);
        const EntityList noOwners;
        EntityList owners;
        owners.PushBack(&capital);
        // Owning a planet tells the chat, which has no texts here.
        capture.TakeAll();

        using Builder = std::function<void(LayeredItem&)>;
        struct Row
        {
            const char* name;
            int entries;
            Builder build;
        };
        const int width = 44;
        // Progress builders append 6 places, the two pairs of counts 2 and the other builders 1.
        // Some rows pass a null object, a ship that is no capital ship or an empty owner list,
        // because a missing object must leave as many entries as a present one. Otherwise the
        // entries of two slots would no longer line up.
        const Row rows[] = {
            {"module build progress", 6,
             [&](LayeredItem& l) { HUDIcon::RenderPlanetModuleBuildProgress(l, anchor, width, 1.0f, ownedPlanet, planet); }},
            {"squad build progress", 6,
             [&](LayeredItem& l) { HUDIcon::RenderSquadBuildProgress(l, anchor, width, 1.0f, owners, 0); }},
            {"squad build progress, no owners", 6,
             [&](LayeredItem& l) { HUDIcon::RenderSquadBuildProgress(l, anchor, width, 1.0f, noOwners, 0); }},
            {"level purchase progress", 6,
             [&](LayeredItem& l) { HUDIcon::RenderLevelPurchaseProgress(l, anchor, width, 1.0f, capital); }},
            {"planet upgrade progress", 6,
             [&](LayeredItem& l) { HUDIcon::RenderPlanetUpgradeProgress(l, anchor, width, 1.0f, planet, 3); }},
            {"star base upgrade progress", 6,
             [&](LayeredItem& l) { HUDIcon::RenderStarBaseUpgradeProgress(l, anchor, width, 1.0f, starBase); }},
            {"level purchase count", 1, [&](LayeredItem& l) { HUDIcon::RenderLevelPurchaseCount(l, area, 1.0f, capital); }},
            {"level purchase count, no capital ship", 1,
             [&](LayeredItem& l) { HUDIcon::RenderLevelPurchaseCount(l, area, 1.0f, ship); }},
            {"planet upgrade queue", 1,
             [&](LayeredItem& l) { HUDIcon::RenderPlanetUpgradeQueueCount(l, area, 1.0f, ownedPlanet); }},
            {"squad capacity", 1, [&](LayeredItem& l) { HUDIcon::RenderSquadCapacityCount(l, area, 1.0f, owners); }},
            {"squad type count", 1, [&](LayeredItem& l) { HUDIcon::RenderSquadTypeCount(l, area, 1.0f, owners, 0); }},
            {"star base queue", 1,
             [&](LayeredItem& l) { HUDIcon::RenderStarBaseUpgradeQueueCount(l, area, 1.0f, starBase); }},
            {"star base counts, none", 2,
             [&](LayeredItem& l) { HUDIcon::RenderStarBaseUpgradeCounts(l, area, 1.0f, nullptr); }},
            {"ability level, none", 1, [&](LayeredItem& l) { HUDIcon::RenderAbilityLevel(l, area, 1.0f, nullptr); }},
            {"planet upgrade counts", 2,
             [&](LayeredItem& l) { HUDIcon::RenderPlanetUpgradeCounts(l, area, 1.0f, &planet, 0); }},
            {"planet upgrade counts, none", 2,
             [&](LayeredItem& l) { HUDIcon::RenderPlanetUpgradeCounts(l, area, 1.0f, nullptr, 0); }},
            {"in fleet", 1, [&](LayeredItem& l) { HUDIcon::RenderInFleetOverlay(l, area, 1.0f, ship); }},
            {"planet upgrade status", 1,
             [&](LayeredItem& l) { HUDIcon::RenderPlanetUpgradeStatus(l, area, 1.0f, ownedPlanet, 1); }},
            {"request status", 1, [&](LayeredItem& l) { HUDIcon::RenderRequestStatusOverlay(l, area, 1.0f, 4); }},
        };
        for (const Row& row : rows)
        {
            // The list is new for each row and reset before the builder runs, so its size is
            // exactly what that builder appended.
            LayeredItem list;
            list.Reset(1);
            row.build(list);
            EXPECT_EQ(row.entries, list.subItems.Size()) << row.name;
        }
        // Nothing queued anywhere: a progress builder with no row leaves six
        // empty places, one that always has a row draws it at 0.
        LayeredItem list;
        list.Reset(1);
        HUDIcon::RenderPlanetModuleBuildProgress(list, anchor, width, 1.0f, ownedPlanet, planet);
        // The places exist but are empty: each has the empty kind and the index -1, and not merely
        // no rectangle.
        for (int i = 0; i < HUDBar::RENDERED_ENTRIES; ++i)
        {
            EXPECT_TRUE(IsEmptyAt(list, i)) << i;
        }
        // Emptied again, so that entry 0 below is the second builder's and not one left by the
        // first.
        list.Reset(1);
        HUDIcon::RenderLevelPurchaseProgress(list, anchor, width, 1.0f, capital);
        // Entry 0 is a real rectangle of width 0 here, which a skipped bar wouldn't give. The
        // pointer is null for any other kind of entry, so it is checked before use.
        ASSERT_NE(nullptr, RectangleAt(list, 0));
        EXPECT_EQ(0, RectangleAt(list, 0)->area.GetSize().x);
        capture.ExpectNone();
    }

    TEST_F(HUDIconDecorationsTest, QueuedLevelsShowInTheHighlightWhenTheyReachTheLastLevel)
    {
        TestEntity& capital = world.Create(TestKind::CapitalShip);
        capital.SetPlayerIndex(0, 0);
        const Color savedHighlight = g_HUDColor.highlight;
        const Color savedNormal = g_HUDColor.normal;
        g_HUDColor.highlight = Color(1, 1, 0, 1);
        g_HUDColor.normal = Color(0, 1, 1, 1);
        struct Row
        {
            int level;
            int queued;
            const char16_t* text;
            Color colour;
        };
        // One capital ship goes through the rows in order. Its level is only raised and its queue
        // only topped up, so neither number may fall from one row to the next. 6 + 2 = 8 stays in
        // the normal colour and 7 + 2 = 9 turns to the highlight, which puts the change between
        // the two. The alpha of 0.5 is the one passed to the builder.
        const Row rows[] = {
            {0, 0, nullptr, Color()},
            {6, 2, u"2", Color(0, 1, 1, 0.5f)},
            {7, 2, u"2", Color(1, 1, 0, 0.5f)},
        };
        for (const Row& row : rows)
        {
            if (row.level > capital.GetExperienceLevel())
            {
                capital.SetExperienceLevel(row.level, false);
            }
            // A pending purchase counts at once in the user interface's view of the queue, without
            // the world being stepped; the loop relies on that to end.
            while (capital.GetQueuedPurchasedLevels(UISimulationContext::UserInterface) < row.queued)
            {
                capital.AddPendingLevelPurchase(1);
            }
            LayeredItem list;
            list.Reset(1);
            HUDIcon::RenderLevelPurchaseCount(list, area, 0.5f, capital);
            ASSERT_EQ(1, list.subItems.Size());
            // With nothing queued the list still has its one entry, but an empty one, so there is
            // no text to compare.
            if (row.text == nullptr)
            {
                EXPECT_TRUE(IsEmptyAt(list, 0)) << row.level;
                continue;
            }
            const FontTextInfo* text = TextAt(list, 0);
            ASSERT_NE(nullptr, text) << row.level;
            EXPECT_EQ(std::u16string(row.text), text->text.Get()) << row.level;
            EXPECT_EQ(row.colour, text->colour) << row.level;
        }
        // Both colours are global and the fixture restores only the busy colours, so the test puts
        // these back itself.
        g_HUDColor.highlight = savedHighlight;
        g_HUDColor.normal = savedNormal;
        capture.ExpectNone();
    }
}
