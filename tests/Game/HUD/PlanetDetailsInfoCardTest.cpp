// The planet's details on a real card over a test planet with its real
// upgrade paths and bonuses: which lines each level of knowledge and each
// owner give, and the bonus blocks the active player may know of.

#include "Engine/Window/PaintItems.h"
#include "Engine/Window/WindowPainter.h"
#include "Game/Entity/Interfaces/IPlanetBonus.h"
#include "Game/Entity/Interfaces/IPlanetBonusDefinition.h"
#include "Game/Entity/Support/PlanetBonuses.h"
#include "Game/Entity/Support/PlanetUpgrade.h"
#include "Game/Entity/Types/StarBaseUpgradeDef.h"
#include "Game/HUD/InfoCard.h"
#include "Game/HUD/InfoCardDef.h"
#include "Game/HUD/PlanetDetailsInfoCardContext.h"
#include "Game/Window/HUDColor.h"
#include "Support/ReportCapture.h"
#include "Support/TestBuffFile.h"
#include "Support/TestDefinitions.h"
#include "Support/TestStringTable.h"
#include "Support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace Kvar::Test
{
    namespace
    {
        // The tests draw a planet's details on a card and check which texts and colours come out.
        // Card goes through FillPlanetDetailsLines for one level of knowledge, while the bonus
        // test calls AddPlanetBonusBlocks directly. Both pass through Draw, which builds a card
        // and its context, lets the function fill it, copies the queued texts and flushes the
        // painter. The fixture ties one planet to its own upgrade and bonus objects and sets the
        // HUD colours that the checks compare with. Ownership is changed through SetOwner so that
        // the planet and its upgrade agree.
        struct PlanetCardText
        {
            std::u16string text;
            Color colour;
        };

        // One word per line label, so a drawn text names its line.
        TestStringTable PlanetCardStrings()
        {
            return TestStringTable({
                {"IDS_PLANETDETAILSINFOCARD_CANNOTCOLONIZEASPLANETISNOTCOLONIZABLE", "NotColonizable"},
                {"IDSPlanetInfoCardAllegianceStatus", "Allegiance*VALUE0*"},
                {"IDS_PLANETDETAILSINFOCARD_PLANETHEALTH", "Health*VALUE0*/*VALUE1*"},
                {"IDS_PLANETDETAILSINFOCARD_PLANETPOPULATION", "Population*VALUE0*/*VALUE1*"},
                {"IDS_PLANETDETAILSINFOCARD_TAXRATE", "Tax*VALUE0*"},
                {"IDS_PLANETDETAILSINFOCARD_MODULESLOTS", "Slots*VALUE0* *VALUE1* *VALUE2*"},
                {"IDS_PLANETDETAILSINFOCARD_RELATIONSHIPBONUS", "Relationship*VALUE0*"},
                {"IDS_PLANETDETAILSINFOCARD_PLANETBONUS", "*VALUE0* *VALUE1*"},
                {"IDS_PLANETDETAILSINFOCARD_PLANETBONUSVALUE", "*VALUE0* *VALUE1*"},
                {"IDSPlanetBonusValueAdditivePopulation", "MorePopulation"},
                {"IDSPlanetBonusValueModuleBuildCostPerc", "ModuleCost"},
                {"IDS_BONUS_SOIL", "Soil"},
                {"IDS_BONUS_RUINS", "Ruins"},
                {"IDSPlanetInfoCardPlanetLossBlockedByStarBase", "Guarded by %s"},
            });
        }

        // Joins the entity and the bonus interface in one object, so the world can own it as an
        // Entity and PlanetBonuses can take it as one.
        class PlanetBonusEntity final : public Entity, public IPlanetBonus
        {
        public:
            explicit PlanetBonusEntity(const IPlanetBonusDefinition* definition)
                : Entity(nullptr), IPlanetBonus(definition)
            {
            }
            KVAR_ENTITY_ACCESSORS(IPlanetBonus)
        };

        // A planet of two-player world whose local player is 0, with its own
        // upgrade paths and bonuses.
        class PlanetDetailsCard : public ::testing::Test
        {
        protected:
            // The world owns the planet and the fixture only keeps a reference. This relies on the
            // world being declared before the planet, since members are initialised in order of
            // declaration.
            PlanetDetailsCard() : planet(world.Create(TestKind::Planet | TestKind::Buffs))
            {
                world.localPlayerIndex = 0;
                planet.givenPlanetUpgrade = &upgrade;
                planet.givenPlanetBonuses = &bonuses;
                g_HUDColor.positive = Color(0.0f, 1.0f, 0.0f, 1.0f);
                g_HUDColor.negative = Color(1.0f, 0.0f, 0.0f, 1.0f);
            }
            ~PlanetDetailsCard() override
            {
                // The upgrade and the bonuses are declared after the world and so are destroyed
                // before it, while the planet lives on inside the world. Clearing the pointers
                // keeps the planet from holding addresses of destroyed objects.
                planet.givenPlanetUpgrade = nullptr;
                planet.givenPlanetBonuses = nullptr;
                g_HUDColor = m_SavedColours;
            }

            void SetOwner(int playerIndex)
            {
                // Read before SetPlayerIndex overwrites it. The upgrade has to be told whom the
                // planet belonged to, and it is told only once the planet has its new owner.
                const int previous = planet.GetPlayerIndex();
                planet.SetPlayerIndex(playerIndex, 0);
                upgrade.OnPlanetOwnerChanged(previous);
            }

            std::vector<PlanetCardText> Card(PlanetKnowledge::Enum knowledge)
            {
                return Draw([&](PlanetDetailsInfoCardContext& context) { FillPlanetDetailsLines(context, knowledge); });
            }

            template <class Fill>
            std::vector<PlanetCardText> Draw(const Fill& fill)
            {
                const InfoCardDef def;
                Point size;
                // Drawn at full opacity, so queued colours keep their alpha and can be compared
                // directly with the HUD colours.
                InfoCard card(def, Point(), 1.0f, true, size);
                PlanetDetailsInfoCardContext context;
                context.m_pCard = &card;
                context.m_pPlanet = &planet;
                fill(context);
                std::vector<PlanetCardText> drawn;
                const PaintItem* items = g_WindowPainter.GetPaintItems();
                for (int i = 0; i < g_WindowPainter.GetPaintItemCount(); ++i)
                {
                    if (items[i].kind == PaintItemKind::FontText)
                    {
                        const FontTextInfo* info = g_WindowPainter.GetFontTextInfo(items[i].index);
                        // Text and colour are copied because the flush below empties the queue.
                        drawn.push_back({info->text.Get(), info->colour});
                    }
                }
                // Flushing on each call lets a test draw several times and see only the latest
                // card's texts.
                g_WindowPainter.Flush();
                return drawn;
            }

            static bool Has(const std::vector<PlanetCardText>& drawn, const std::u16string& text)
            {
                // Compares whole texts, so a label that carries more than the searched word is not
                // found.
                return std::any_of(drawn.begin(), drawn.end(), [&](const PlanetCardText& d) { return d.text == text; });
            }

            // Initialised before the constructor's body changes any colour, so it keeps the values
            // the destructor puts back.
            HUDColor m_SavedColours = g_HUDColor;
            TestStringTable strings = PlanetCardStrings();
            ReportCapture capture;
            // Outlives the world, whose entities keep its definitions.
            TestDefinitions definitions;
            TestWorld world{2};
            TestEntity& planet;
            // Works on the planet's own definition by address, so it has to come after the planet
            // in this list.
            PlanetUpgrade upgrade{&planet, &planet.planetDefinition.planetUpgradeDef};
            PlanetBonuses bonuses{&planet};
        };
    }

    TEST_F(PlanetDetailsCard, WhatIsShownFollowsTheKnowledgeAndTheOwner)
    {
        // Nobody may colonise it, so a colonisation status has a reason to show.
        planet.planetDefinition.isColonizable = false;
        // The bonus of 0.75 added in the loop stays below this maximum.
        world.Player(1).planetaryEnvoyBonusMax = 1.0f;
        // These four lines appear together or not at all, so one flag per case covers them.
        const std::vector<std::u16string> ownerLines = {u"Allegiance", u"Health", u"Population", u"Tax"};
        struct Case
        {
            const char* what;
            PlanetKnowledge::Enum knowledge;
            int owner;
            bool colonisation;
            bool ownerState;
            bool slots;
        };
        // A relationship bonus is the active player's own with another
        // player's planet, shown whatever he knows of it.
        const std::vector<Case> cases = {
            {"full, no owner", PlanetKnowledge::Full, -1, true, false, false},
            {"full, the active player's", PlanetKnowledge::Full, 0, false, true, true},
            {"full, another player's", PlanetKnowledge::Full, 1, true, true, true},
            {"explored, no owner", PlanetKnowledge::Explored, -1, true, false, false},
            {"explored, another player's", PlanetKnowledge::Explored, 1, true, false, false},
            {"unexplored, another player's", PlanetKnowledge::Unexplored, 1, false, false, false},
        };
        for (const Case& c : cases)
        {
            SetOwner(c.owner);
            if (c.owner == 1)
            {
                // Given by player 0, the active one, to a planet of player 1. Only the presence of
                // the line is checked, so amounts added by earlier cases do not matter.
                planet.AddEnvoyBonus(0, 0.75f);
            }
            const std::vector<PlanetCardText> drawn = Card(c.knowledge);
            EXPECT_EQ(c.colonisation, Has(drawn, u"NotColonizable")) << c.what;
            for (const std::u16string& line : ownerLines)
            {
                EXPECT_EQ(c.ownerState, Has(drawn, line)) << c.what;
            }
            // Slots need both full knowledge and an owner: the explored planet of player 1 shows
            // none.
            EXPECT_EQ(c.slots, Has(drawn, u"Slots")) << c.what;
            // Depends on the owner alone, so it holds even for the unexplored planet, where every
            // other checked line is missing.
            EXPECT_EQ(c.owner == 1, Has(drawn, u"Relationship")) << c.what;
        }
        // Takes the reports without checking them, as the test judges only the drawn lines.
        capture.TakeAll();
    }

    TEST_F(PlanetDetailsCard, APlanetWithoutRoomColoursItsPopulationWithTheBottomOfTheGradient)
    {
        SetOwner(0);
        // Each stop of the gradient uses a different channel, so a blend of two stops would show
        // two channels and cannot pass for the bottom colour.
        g_HUDColor.minHull = Color(0.2f, 0.0f, 0.0f, 1.0f);
        g_HUDColor.middleHull = Color(0.0f, 0.2f, 0.0f, 1.0f);
        g_HUDColor.maxHull = Color(0.0f, 0.0f, 0.2f, 1.0f);
        const std::vector<PlanetCardText> drawn = Card(PlanetKnowledge::Full);
        // Finds the label, whose value is the text queued right after it. That value's colour is
        // what the test is about.
        const auto population = std::find_if(drawn.begin(), drawn.end(),
                                             [](const PlanetCardText& d) { return d.text == u"Population"; });
        ASSERT_NE(population, drawn.end());
        // Makes sure a text follows the label before it is dereferenced.
        ASSERT_NE(population + 1, drawn.end());
        EXPECT_EQ(g_HUDColor.minHull, (population + 1)->colour);
        capture.TakeAll();
    }

    TEST_F(PlanetDetailsCard, BonusBlocksShowTheValuesThatAreNotZeroOfTheBonusesTheActivePlayerKnows)
    {
        SetOwner(0);
        IPlanetBonusDefinition soil;
        soil.nameStringID = u"IDS_BONUS_SOIL";
        soil.floatBonuses[PlanetBonusType::AdditivePopulation] = 12.0f;
        // Cheaper modules are good news.
        soil.floatBonuses[PlanetBonusType::ModuleBuildCostPerc] = -0.25f;
        IPlanetBonusDefinition ruins;
        ruins.nameStringID = u"IDS_BONUS_RUINS";
        ruins.floatBonuses[PlanetBonusType::AdditivePopulation] = 0.0f;
        Entity& soilBonus = world.Adopt(std::make_unique<PlanetBonusEntity>(&soil));
        // Kept in its own pointer until the level is set, because Adopt takes over ownership and
        // hands back only a plain Entity.
        auto ruinsEntity = std::make_unique<PlanetBonusEntity>(&ruins);
        // Found only at an artifact stage nobody has reached.
        ruinsEntity->SetLevelNeeded(5);
        Entity& ruinsBonus = world.Adopt(std::move(ruinsEntity));
        bonuses.AddBonus(&soilBonus);
        bonuses.AddBonus(&ruinsBonus);

        // Draws the current state on each call, so the same blocks can be compared before and
        // after visibility changes.
        const auto blocks = [this] {
            return Draw([](PlanetDetailsInfoCardContext& context) { AddPlanetBonusBlocks(context, false); });
        };
        const std::vector<PlanetCardText> known = blocks();
        std::vector<std::u16string> texts;
        for (const PlanetCardText& d : known)
        {
            texts.push_back(d.text);
        }
        // A block is the bonus name followed by label and value pairs. 12 is shown as it stands,
        // while -0.25 becomes "25%" without its sign.
        EXPECT_EQ((std::vector<std::u16string>{u"Soil", u"MorePopulation", u"12", u"ModuleCost", u"25%"}), texts);
        ASSERT_EQ(5u, known.size());
        // Entries 2 and 4 are the values 12 and 25%. Both are in the positive colour although one
        // is a rise and the other a cut, so the sign alone does not choose the colour.
        EXPECT_EQ(g_HUDColor.positive, known[2].colour);
        EXPECT_EQ(g_HUDColor.positive, known[4].colour);

        // With full visibility the needed level no longer hides the second bonus, so its block
        // joins the five texts of the first.
        world.isFullVisibilityEnabled = true;
        const std::vector<PlanetCardText> all = blocks();
        // The ruins' name and nothing else: its only value is 0.
        ASSERT_EQ(6u, all.size());
        EXPECT_EQ(u"Ruins", all[5].text);
        capture.TakeAll();
    }

    TEST_F(PlanetDetailsCard, AStarBaseKeepingThePlanetReplacesTheColonisationStatus)
    {
        definitions.Register<TestEntity, StarBaseUpgradeDef>(EntityType::StarBaseUpgrade);
        IStarBaseUpgradeDef guard;
        StarBaseUpgradeStageDef& stage = guard.stages.AddEmpty();
        // Gives the new stage default values throughout before the one property is switched on.
        stage = StarBaseUpgradeStageDef();
        stage.boolPropertyValues[StarBaseUpgradeBoolPropertyType::CanPreventPlanetLossByBombing] = true;
        // The name given here is the one the star base lists among its upgrade types below. The
        // type has to be registered before this, and Load follows once the file is added.
        definitions.Add("Upgrade_Guard", RecordFileBody(guard, "StarBaseUpgrade"));
        definitions.Load();
        // Nobody may colonise it: without the guard the status would show.
        planet.planetDefinition.isColonizable = false;
        SetOwner(1);
        // A check made before any star base exists, so that the missing status at the end can only
        // come from what is added in between.
        EXPECT_TRUE(Has(Card(PlanetKnowledge::Full), u"NotColonizable"));

        TestEntity& constructor = world.Create(TestKind::Frigate);
        constructor.SetPlayerIndex(1, 0);
        // The star base is not given a parent directly. It gets the planet through this frigate,
        // which therefore needs its owner and parent before OnCreated receives it.
        constructor.SetParent(&planet);
        TestEntity& starBase = world.Create(TestKind::StarBase | TestKind::Damage | TestKind::Buffs);
        // The definition is filled in before OnCreated, so the star base is created with its
        // guarding upgrade already listed.
        starBase.starBaseDefinition.maxUpgradeLevelCount = 1;
        starBase.starBaseDefinition.upgradeTypes.Add(EntityDefName(u"Upgrade_Guard"));
        starBase.OnCreated(&constructor);
        starBase.FinishConstruction(nullptr);
        // If the star base did not hang on this planet, the checks below would fail for a reason
        // that has nothing to do with the card.
        ASSERT_EQ(starBase.GetParent(), &planet);

        const std::vector<PlanetCardText> drawn = Card(PlanetKnowledge::Full);
        ASSERT_FALSE(drawn.empty());
        // The first 11 characters are the fixed part, "Guarded by " with its trailing space. The
        // name after them is left unchecked.
        EXPECT_EQ(u"Guarded by ", drawn[0].text.substr(0, 11));
        EXPECT_EQ(g_HUDColor.negative, drawn[0].colour);
        EXPECT_FALSE(Has(drawn, u"NotColonizable"));
        // Only the colonisation status gives way; the owner's lines are still drawn.
        EXPECT_TRUE(Has(drawn, u"Allegiance"));
        capture.TakeAll();
    }
}
