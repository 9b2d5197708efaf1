// The planet upgrade and star base upgrade cards on a real card, over a real
// planet upgrade and real star base upgrades: the status, cost and time
// lines against the stages reached and queued, the value lines in their two
// forms, and the star base's upgrade points.

#include "Engine/Window/PaintItems.h"
#include "Engine/Window/WindowPainter.h"
#include "Game/Entity/Interfaces/IStarBase.h"
#include "Game/Entity/Interfaces/IStarBaseUpgrade.h"
#include "Game/Entity/Support/PlanetUpgrade.h"
#include "Game/Entity/Types/StarBaseUpgradeDef.h"
#include "Game/HUD/InfoCard.h"
#include "Game/HUD/InfoCardDef.h"
#include "Game/HUD/PlanetUpgradeInfoCard.h"
#include "Game/HUD/StarBaseUpgradeInfoCard.h"
#include "Game/HUD/UserInputInfoCard.h"
#include "Game/HUD/UserInputStatusLines.h"
#include "Game/Interaction/Selection.h"
#include "Game/Interaction/UserInputID.h"
#include "Game/Window/HUDColor.h"
#include "Support/ReportCapture.h"
#include "Support/TestBuffFile.h"
#include "Support/TestDefinitions.h"
#include "Support/TestStringTable.h"
#include "Support/TestWorld.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace Kvar::Test
{
    namespace
    {
        using UpgradePath = PlanetUpgradePathType;
        using UpgradeProperty = StarBaseUpgradePropertyType;

        // One text in the order the card drew it, with the colour it was drawn in, so a test can
        // check a line's wording and its colour by the same index.
        struct UpgradeCardText
        {
            std::u16string text;
            Color colour;
        };

        // Builds a throwaway card, lets the callback fill it and reads back what reached the
        // window painter. Tests see the drawn texts, not the card's inner state, so the callback
        // has to fill the card completely before it returns.
        std::vector<UpgradeCardText> DrawUpgradeCard(const std::function<void(InfoCard&)>& fill)
        {
            const InfoCardDef def;
            Point size;
            InfoCard card(def, Point(), 1.0f, true, size);
            fill(card);
            std::vector<UpgradeCardText> drawn;
            const PaintItem* items = g_WindowPainter.GetPaintItems();
            for (int i = 0; i < g_WindowPainter.GetPaintItemCount(); ++i)
            {
                // Only font texts are kept. Other kinds of paint item share the list, so an index
                // into the result is not an index into the painter's items.
                if (items[i].kind == PaintItemKind::FontText)
                {
                    const FontTextInfo* info = g_WindowPainter.GetFontTextInfo(items[i].index);
                    // The text is copied into a string of its own here, because the painter's
                    // items are flushed before the result is returned.
                    drawn.push_back({info->text.Get(), info->colour});
                }
            }
            // The loop above starts at item 0, so items left in the painter would turn up among
            // the texts of the next card a test draws.
            g_WindowPainter.Flush();
            return drawn;
        }

        // Drops the colours so a whole card can be compared with a list of strings in one
        // expectation.
        std::vector<std::u16string> UpgradeCardTexts(const std::vector<UpgradeCardText>& drawn)
        {
            std::vector<std::u16string> texts;
            for (const UpgradeCardText& d : drawn)
            {
                texts.push_back(d.text);
            }
            return texts;
        }

        // Gives the HUD four known colours for its lifetime and puts the global set back when it
        // goes out of scope. It has to live as long as the test still compares colours with
        // g_HUDColor.
        class UpgradeCardColours
        {
        public:
            UpgradeCardColours() : m_Saved(g_HUDColor)
            {
                // The four colours differ from one another, so an expectation on one of them
                // cannot pass because the card used another.
                g_HUDColor.positive = Color(0.0f, 1.0f, 0.0f, 1.0f);
                g_HUDColor.negative = Color(1.0f, 0.0f, 0.0f, 1.0f);
                g_HUDColor.highlight = Color(1.0f, 1.0f, 0.0f, 1.0f);
                g_HUDColor.normal = Color(0.5f, 0.5f, 0.5f, 1.0f);
            }
            ~UpgradeCardColours() { g_HUDColor = m_Saved; }
            // A copy would write the saved colours back a second time, at the end of its own
            // lifetime, so copying is ruled out.
            UpgradeCardColours(const UpgradeCardColours&) = delete;
            UpgradeCardColours& operator=(const UpgradeCardColours&) = delete;

        private:
            HUDColor m_Saved;
        };

        // One word per text; a value line draws its label and its values.
        TestStringTable UpgradeCardStrings()
        {
            // Words beside a placeholder are drawn as a text of their own, spaces included: "Time
            // *VALUE0*" gives "Time " and "30". A lone space between two placeholders adds no
            // text, and the cost value gives three texts, one per resource.
            return TestStringTable({
                {"IDS_INFOCARD_STRINGINFO_COST", "Cost*VALUE0*"},
                {"IDS_INFOCARD_STRINGINFO_BUILDTIME", "Time *VALUE0*"},
                {"IDS_PLANETUPGRADEINFOCARD_STAGE", "*VALUE0* *VALUE1*"},
                {"IDS_PLANETUPGRADEINFOCARD_CANQUEUENEXTSTAGESTATUS", "*VALUE0*"},
                {"IDS_PLANETUPGRADEINFOCARD_PATHVALUEITEM_NEXTSTAGE", "*VALUE0* *VALUE1* *VALUE2* *VALUE3*"},
                {"IDS_PLANETUPGRADEINFOCARD_PATHVALUEITEM_MAXSTAGE", "*VALUE0* max *VALUE1*"},
                {"IDS_PLANETUPGRADEINFOCARD_MAXPOPULATION", "Population"},
                {"IDS_PLANETUPGRADEINFOCARD_POPULATIONGROWTHRATE", "Growth"},
                {"IDS_PLANETUPGRADEINFOCARD_DEVELOPMENTPENALTY", "Penalty"},
                {"IDS_PLANETUPGRADEPATHTYPE_POPULATION", "PopulationPath"},
                {"IDS_PLANETUPGRADEPATHTYPE_INFRASTRUCTURE", "InfrastructurePath"},
                {"IDS_PLANETUPGRADEPATHCANQUEUENEXTSTAGESTATUS_CANQUEUE", "CanQueue"},
                {"IDS_PLANETUPGRADEPATHCANQUEUENEXTSTAGESTATUS_LASTSTAGEUPGRADED", "LastUpgraded"},
                {"IDS_PLANETUPGRADEPATHCANQUEUENEXTSTAGESTATUS_LASTSTAGEQUEUED", "LastQueued"},
                {"IDS_ISTARBASEUPGRADEINFOCARD_CANQUEUENEXTSTAGESTATUS", "*VALUE0*"},
                {"IDS_ISTARBASEUPGRADECANQUEUENEXTSTAGESTATUS_CANQUEUE", "CanQueue"},
                {"IDS_ISTARBASEUPGRADECANQUEUENEXTSTAGESTATUS_NOTENOUGHUPGRADEPOINTS", "NoPoints"},
                {"IDS_INFOCARD_STRINGINFO_STARBASEUPGRADE_UPGRADELEVELCOUNTS", "Points *VALUE0*"},
                {"IDS_STARBASEUPGRADEINFOCARD_PROPERTYVALUEITEM_NEXTSTAGE", "*VALUE0* *VALUE1* *VALUE2* *VALUE3*"},
                {"IDS_STARBASEUPGRADEINFOCARD_PROPERTYVALUEITEM_MAXSTAGE", "*VALUE0* max *VALUE1*"},
                {"IDS_STARBASEUPGRADEPROPERTYTYPE_FRIGATEBUILDRATE", "BuildRate"},
                {"IDS_STARBASEUPGRADEPROPERTYTYPE_MAXHULLPOINTS", "Hull"},
            });
        }

        // Filled by position in the tests' braces, so the order of the fields matters: {20.0f,
        // 1.5f, -3.0f} is population 20, growth 1.5 and penalty -3. The card prints that penalty
        // without its sign, as "3.0".
        struct PopulationStageValues
        {
            float maxPopulation;
            float growth;
            float penalty;
        };

        // A planet of player 0 (the local player, with stocks to spend)
        // whose paths the test gives their stages.
        struct UpgradedPlanet
        {
            explicit UpgradedPlanet(TestWorld& world) : planet(world.Create(TestKind::Planet | TestKind::Buffs))
            {
                // The planet only borrows this pointer to a member of the struct. The destructor
                // clears it, because the planet belongs to the world and outlives this object.
                planet.givenPlanetUpgrade = &upgrade;
                planet.SetPlayerIndex(0, 0);
                upgrade.OnPlanetOwnerChanged(-1);
                // A stage costs 10 of the first stock, so 1000 covers the two stages a test queues
                // at most.
                world.Player(0).stocks = {1000.0f, 1000.0f, 1000.0f};
            }
            ~UpgradedPlanet() { planet.givenPlanetUpgrade = nullptr; }

            // Replaces the path's stages with the given ones, so entry i becomes stage i. Price
            // and time are the same for each stage; the cost and time lines therefore read 10 and
            // 30 whichever stage comes next.
            void SetPopulationStages(const std::vector<PopulationStageValues>& stages)
            {
                PlanetUpgradePathDef& path = planet.planetDefinition.planetUpgradeDef.GetPath(UpgradePath::Population);
                path.stages.Clear();
                for (const PopulationStageValues& s : stages)
                {
                    PlanetUpgradePathStageDef& stage = path.stages.AddEmpty();
                    // The whole stage is assigned first and the fields after it. The other way
                    // round, this assignment would overwrite them.
                    stage = PlanetUpgradePathStageDef(UpgradePath::Population);
                    stage.price = Price(10.0f, 0.0f, 0.0f);
                    stage.upgradeTime = 30.0f;
                    stage.maxPopulation = s.maxPopulation;
                    stage.populationGrowthRate = s.growth;
                    stage.creditsIncomeValue = s.penalty;
                }
            }

            // Takes a path index for that path's card, or -1 for the list of all paths.
            std::vector<UpgradeCardText> Card(int pathIndex)
            {
                return DrawUpgradeCard([&](InfoCard& card) { PlanetUpgradeInfoCard(card, planet, pathIndex).Fill(); });
            }

            // Declared before the upgrade because members are initialised in this order and the
            // upgrade's initialiser already uses the planet.
            TestEntity& planet;
            PlanetUpgrade upgrade{&planet, &planet.planetDefinition.planetUpgradeDef};
        };
    }

    // The count on a path's line is the stage reached over the index of its last stage, since
    // stage 0 is where a path starts. Two stages with one advance read "1 / 1" and are
    // highlighted; three untouched stages read "0 / 2" and stay normal.
    TEST(PlanetUpgradeInfoCard, ThePathListShowsEachStageOfTheLastAndHighlightsAFinishedPath)
    {
        UpgradeCardColours colours;
        TestStringTable strings = UpgradeCardStrings();
        ReportCapture capture;
        TestWorld world(2);
        world.localPlayerIndex = 0;
        UpgradedPlanet planet(world);
        planet.SetPopulationStages({{10.0f, 1.0f, 0.0f}, {20.0f, 1.0f, 0.0f}});
        PlanetUpgradePathDef& infrastructure = planet.planet.planetDefinition.planetUpgradeDef.GetPath(UpgradePath::Infrastructure);
        for (int i = 0; i < 3; ++i)
        {
            infrastructure.stages.AddEmpty() = PlanetUpgradePathStageDef(UpgradePath::Infrastructure);
        }
        planet.upgrade.GetPath(UpgradePath::Population).AdvanceStages(1);

        const std::vector<UpgradeCardText> drawn = planet.Card(-1);
        const std::vector<std::u16string> texts = UpgradeCardTexts(drawn);
        // Two texts per path, its name and its count, make 12 texts for six paths. Population
        // comes first, at 0 and 1, and infrastructure last, at 10 and 11. The assertion also
        // guards the fixed indices used below.
        ASSERT_EQ(12u, texts.size());
        EXPECT_EQ(u"PopulationPath", texts[0]);
        EXPECT_EQ(u"1 / 1", texts[1]);
        EXPECT_EQ(g_HUDColor.highlight, drawn[1].colour);
        EXPECT_EQ(u"InfrastructurePath", texts[10]);
        EXPECT_EQ(u"0 / 2", texts[11]);
        EXPECT_EQ(g_HUDColor.normal, drawn[11].colour);
        capture.TakeAll();
    }

    // Each planet upgrade button's card is the planet upgrade card of the path
    // the button raises; without a planet selected there is none to show.
    TEST(PlanetUpgradeInfoCard, AnUpgradeButtonShowsTheCardOfItsPath)
    {
        UpgradeCardColours colours;
        TestStringTable strings = UpgradeCardStrings();
        ReportCapture capture;
        TestWorld world(2);
        world.localPlayerIndex = 0;
        UpgradedPlanet planet(world);
        planet.SetPopulationStages({{10.0f, 1.0f, 0.0f}, {20.0f, 1.0f, 0.0f}});
        PlanetUpgradePathDef& infrastructure = planet.planet.planetDefinition.planetUpgradeDef.GetPath(UpgradePath::Infrastructure);
        for (int i = 0; i < 3; ++i)
        {
            infrastructure.stages.AddEmpty() = PlanetUpgradePathStageDef(UpgradePath::Infrastructure);
        }
        planet.planet.hasUserInterface = true;
        capture.TakeAll();
        // Draws the card by way of the button's action. No planet is passed in, so the result
        // depends on what g_Selection holds at the time of the call.
        const auto inputCard = [](int input) {
            return UpgradeCardTexts(DrawUpgradeCard([&](InfoCard& card) {
                UserInputInfoCard record(card, 1.0f, input, -1);
                UserInputStatusLines::AddPlanetUpgradeCard(record);
            }));
        };
        g_Selection.SelectOnly(&planet.planet);
        // The two paths' cards must differ, or the comparisons below would also pass for a button
        // that showed the wrong path.
        ASSERT_NE(UpgradeCardTexts(planet.Card(UpgradePath::Population)),
                  UpgradeCardTexts(planet.Card(UpgradePath::Infrastructure)));
        EXPECT_EQ(inputCard(UserInputID::ActionPlanetUpgradePopulation),
                  UpgradeCardTexts(planet.Card(UpgradePath::Population)));
        EXPECT_EQ(inputCard(UserInputID::ActionPlanetUpgradeInfrastructure),
                  UpgradeCardTexts(planet.Card(UpgradePath::Infrastructure)));
        // Clears the reports so far, so that the ExpectNone below speaks for the next action
        // alone: an action that raises no path leaves the card empty without a report.
        capture.TakeAll();
        EXPECT_TRUE(inputCard(UserInputID::ActionStarBaseOpenUpgradeManagement).empty());
        capture.ExpectNone();

        g_Selection.SelectOnly(nullptr);
        // The selection hands out its last sub-selected entity even after selecting nothing, so
        // the planet is released from there as well before the case without a planet is tried.
        g_Selection.OnEntityReleased(g_Selection.GetLastSubSelectedEntity());
        EXPECT_TRUE(inputCard(UserInputID::ActionPlanetUpgradeHome).empty());
        // Without a planet the card stays empty, but unlike the action that raises no path this is
        // reported.
        capture.Expect({u"planet != NULL"});
    }

    // What counts is the stage reached plus the stages queued. While the sum is below the last
    // stage, the card shows cost, time and values as now and next; once it gets there, cost and
    // time go and the values take the "max" form.
    TEST(PlanetUpgradeInfoCard, StagesReachedOrQueuedDecideTheCostTimeAndValueForms)
    {
        UpgradeCardColours colours;
        TestStringTable strings = UpgradeCardStrings();
        ReportCapture capture;
        struct Case
        {
            const char* what;
            // Stages the path is advanced by at once, without queueing or paying for them.
            int reached;
            // Stages put in the queue after that. No tick runs before the card is drawn, so they
            // are still queued when it is.
            int queued;
            std::vector<PopulationStageValues> stages;
            std::vector<std::u16string> texts;
        };
        // In the first row stage 0 is current and stage 1 next, hence population 10 and 20 and
        // growth 1.0 and 1.5. In the second, 2 reached is the last of three stages. In the third,
        // 0 reached and 2 queued come to the same stage, so only the status text differs.
        const std::vector<Case> cases = {
            {"below the last stage",
             0,
             0,
             {{10.0f, 1.0f, -2.0f}, {20.0f, 1.5f, -3.0f}, {30.0f, 2.0f, -4.0f}},
             {u"CanQueue", u"Cost", u"10", u"0", u"0", u"Time ", u"30", u"Population", u"10", u"20", u"Growth", u"1.0", u"1.5",
              u"Penalty", u"2.0", u"3.0"}},
            {"at the last stage",
             2,
             0,
             {{10.0f, 1.0f, -2.0f}, {20.0f, 1.5f, -3.0f}, {30.0f, 2.0f, -4.0f}},
             {u"LastUpgraded", u"Population", u" max ", u"30", u"Growth", u" max ", u"2.0", u"Penalty", u" max ",
              u"4.0"}},
            {"two below the last with two queued",
             0,
             2,
             {{10.0f, 1.0f, -2.0f}, {20.0f, 1.5f, -3.0f}, {30.0f, 2.0f, -4.0f}},
             {u"LastQueued", u"Population", u" max ", u"30", u"Growth", u" max ", u"2.0", u"Penalty", u" max ",
              u"4.0"}},
            // No penalty now: none is shown, though the next stage brings one.
            {"a penalty of 0 now",
             0,
             0,
             {{10.0f, 1.0f, 0.0f}, {20.0f, 1.0f, -3.0f}},
             {u"CanQueue", u"Cost", u"10", u"0", u"0", u"Time ", u"30", u"Population", u"10", u"20", u"Growth", u"1.0", u"1.0"}},
        };
        for (const Case& c : cases)
        {
            // A new world and planet for each row, so stages, queue and spent stocks do not carry
            // over to the next one.
            TestWorld world(2);
            world.localPlayerIndex = 0;
            UpgradedPlanet planet(world);
            planet.SetPopulationStages(c.stages);
            PlanetUpgradePath& path = planet.upgrade.GetPath(UpgradePath::Population);
            path.AdvanceStages(c.reached);
            for (int i = 0; i < c.queued; ++i)
            {
                // A stage refused here would leave the row testing a different state, so the test
                // stops and names the row.
                ASSERT_TRUE(path.QueueNextStage()) << c.what;
            }
            const std::vector<UpgradeCardText> drawn = planet.Card(UpgradePath::Population);
            EXPECT_EQ(c.texts, UpgradeCardTexts(drawn)) << c.what;
            // A penalty rising is bad news: both its values are negative.
            for (size_t i = 0; i + 2 < drawn.size(); ++i)
            {
                // In the "max" form the text after the label is " max " and not a value, so that
                // form is passed over. The loop bound keeps i + 2 inside the list: with 16 texts
                // "Penalty" sits at 13 and its values at 14 and 15.
                if (drawn[i].text == u"Penalty" && drawn[i + 1].text != u" max ")
                {
                    EXPECT_EQ(g_HUDColor.negative, drawn[i + 1].colour) << c.what;
                    EXPECT_EQ(g_HUDColor.negative, drawn[i + 2].colour) << c.what;
                }
            }
            capture.TakeAll();
        }
    }

    namespace
    {
        // Builds an upgrade with one stage per inner list. A property a list does not name keeps
        // the value a default stage has, and each stage costs 10 credits and has an upgrade time
        // of 1.
        IStarBaseUpgradeDef StarBaseUpgrade(const std::vector<std::vector<std::pair<UpgradeProperty::Enum, float>>>& stages)
        {
            IStarBaseUpgradeDef def;
            for (const auto& values : stages)
            {
                StarBaseUpgradeStageDef& stage = def.stages.AddEmpty();
                stage = StarBaseUpgradeStageDef();
                stage.price = Price(10.0f, 0.0f, 0.0f);
                stage.upgradeTime = 1.0f;
                for (const auto& [type, value] : values)
                {
                    stage.propertyValues[type] = value;
                }
            }
            return def;
        }

        // A star base of player 0 with a build-rate line and a hull line of
        // three stages each, and the points the test gives it.
        class StarBaseCard : public ::testing::Test
        {
        protected:
            // Writes two upgrade definitions as record files and loads them, so the star base
            // finds its upgrades by name. The entity type is registered and both files are added
            // before Load runs.
            StarBaseCard()
            {
                m_Definitions.Register<TestEntity, StarBaseUpgradeDef>(EntityType::StarBaseUpgrade);
                // The hull value is 500 in all three stages on purpose: only the build rate
                // changes from stage to stage, so the card has one property to show and one to
                // leave out.
                IStarBaseUpgradeDef rate = StarBaseUpgrade({{{UpgradeProperty::FrigateBuildRate, 0.1f},
                                                             {UpgradeProperty::MaxHullPoints, 500.0f}},
                                                            {{UpgradeProperty::FrigateBuildRate, 0.25f},
                                                             {UpgradeProperty::MaxHullPoints, 500.0f}},
                                                            {{UpgradeProperty::FrigateBuildRate, 0.5f},
                                                             {UpgradeProperty::MaxHullPoints, 500.0f}}});
                IStarBaseUpgradeDef hull = StarBaseUpgrade(
                    {{{UpgradeProperty::MaxHullPoints, 100.0f}}, {{UpgradeProperty::MaxHullPoints, 200.0f}}, {{UpgradeProperty::MaxHullPoints, 300.0f}}});
                m_Definitions.Add("Upgrade_Rate", RecordFileBody(rate, "StarBaseUpgrade"));
                m_Definitions.Add("Upgrade_Hull", RecordFileBody(hull, "StarBaseUpgrade"));
                m_Definitions.Load();
                // Drops the reports from loading, so a test starts with its own.
                capture.TakeAll();
                world.localPlayerIndex = 0;
                world.Player(0).stocks = {1000.0f, 1000.0f, 1000.0f};
            }

            // Makes a star base of player 0 that may spend the given number of upgrade points. The
            // constructor gets its player and its parent before it is handed to OnCreated, and the
            // star base's definition is filled in before that call too.
            TestEntity& Make(unsigned points)
            {
                TestEntity& well = world.Create(TestKind::Planet);
                TestEntity& constructor = world.Create(TestKind::Frigate);
                constructor.SetPlayerIndex(0, 0);
                constructor.SetParent(&well);
                TestEntity& starBase = world.Create(TestKind::StarBase | TestKind::Damage | TestKind::Buffs);
                starBase.starBaseDefinition.maxUpgradeLevelCount = points;
                // The order of these two lines sets the index the tests use: 0 is the build-rate
                // upgrade and 1 the hull upgrade. The names must match those added in the
                // fixture's constructor.
                starBase.starBaseDefinition.upgradeTypes.Add(EntityDefName(u"Upgrade_Rate"));
                starBase.starBaseDefinition.upgradeTypes.Add(EntityDefName(u"Upgrade_Hull"));
                starBase.baseMaxHullPoints = 1000.0f;
                starBase.OnCreated(&constructor);
                starBase.FinishConstruction(nullptr);
                // Alive through the ticks that build its stages.
                starBase.SetCurrentHullPoints(starBase.GetMaxHullPoints(&world));
                return starBase;
            }

            // The upgrade pointer is dereferenced unchecked, so the index must be that of an
            // upgrade the star base has, here 0 or 1.
            static std::vector<UpgradeCardText> Card(TestEntity& starBase, int upgrade)
            {
                Entity& entity = *starBase.GetStarBaseUpgrade(upgrade);
                return DrawUpgradeCard([&](InfoCard& card) { StarBaseUpgradeInfoCard(card, entity).Fill(); });
            }

            UpgradeCardColours colours;
            TestStringTable strings = UpgradeCardStrings();
            // Declared ahead of the world, so it is in place while the world is built and still
            // there while the world is torn down.
            ReportCapture capture;
            TestWorld world{2};

        private:
            TestDefinitions m_Definitions;
        };
    }

    // From stage 0 to stage 1 the build rate goes from 0.1 to 0.25, shown as "10%" and "25%". The
    // hull stays at 500 and gets no line. No point is spent yet, so the points read "3 / 3".
    TEST_F(StarBaseCard, AStageChangingOneShownPropertyAddsOneLineAndThePointsLeft)
    {
        TestEntity& starBase = Make(3);
        const std::vector<UpgradeCardText> drawn = Card(starBase, 0);
        // The cost is the next stage's price: credits, metal, crystal.
        EXPECT_EQ((std::vector<std::u16string>{u"CanQueue", u"Cost", u"10", u"0", u"0", u"Time ", u"1", u"Points ",
                                               u"3 / 3", u"BuildRate", u"10%", u"25%"}),
                  UpgradeCardTexts(drawn));
        EXPECT_EQ(g_HUDColor.positive, drawn[0].colour);
        EXPECT_EQ(g_HUDColor.positive, drawn[8].colour);
        capture.TakeAll();
    }

    // Two points take the three-stage build rate from stage 0 to its last stage, 2, and leave
    // none. The status for missing points then wins over the one for a finished upgrade, and it is
    // the card's only text.
    TEST_F(StarBaseCard, WithEveryPointUsedTheStatusSaysSoEvenAtTheLastStageAndOnlyTheInputCardShowsThePoints)
    {
        TestEntity& starBase = Make(2);
        IStarBaseUpgrade& rate = *starBase.GetStarBaseUpgrade(0)->GetIStarBaseUpgradePtr();
        ASSERT_TRUE(rate.QueueNextStage(0));
        ASSERT_TRUE(rate.QueueNextStage(0));
        // The bound keeps the test from hanging if the stages never finish; the assertion after
        // the loop fails instead. 10000 updates of 0.01 add up to 100, far above the two upgrade
        // times of 1.
        for (int tick = 0; tick < 10000 && rate.GetCurrentStage() < 2; ++tick)
        {
            world.Tick();
            // The qualified name runs the star base interface's own update directly, without
            // virtual dispatch to an override.
            starBase.IStarBase::Update(0.01f);
        }
        ASSERT_EQ(2, rate.GetCurrentStage());

        const std::vector<UpgradeCardText> drawn = Card(starBase, 0);
        EXPECT_EQ((std::vector<std::u16string>{u"NoPoints"}), UpgradeCardTexts(drawn));
        EXPECT_EQ(g_HUDColor.negative, drawn[0].colour);
        // The other line has stages left, but no point to buy one with.
        EXPECT_EQ(u"NoPoints", UpgradeCardTexts(Card(starBase, 1)).front());

        // The same star base, now through the line the input card uses: with true as the last
        // argument the points are shown even when none is left, as "0 / 2" in the negative colour.
        const std::vector<UpgradeCardText> input = DrawUpgradeCard(
            [&](InfoCard& card) { StarBaseUpgradeInfoCard::AddUpgradePointsLine(starBase, card, true); });
        EXPECT_EQ((std::vector<std::u16string>{u"Points ", u"0 / 2"}), UpgradeCardTexts(input));
        EXPECT_EQ(g_HUDColor.negative, input[1].colour);
        capture.TakeAll();
    }

    // The upgrade management button's card starts with the star base's points.
    TEST_F(StarBaseCard, TheUpgradeManagementButtonStartsWithThePointsLeft)
    {
        TestEntity& starBase = Make(3);
        starBase.SetPlayerIndex(0, 0);
        starBase.hasUserInterface = true;
        capture.TakeAll();
        g_Selection.SelectOnly(&starBase);
        const std::vector<std::u16string> texts = UpgradeCardTexts(DrawUpgradeCard([](InfoCard& card) {
            UserInputInfoCard record(card, 1.0f, UserInputID::ActionStarBaseOpenUpgradeManagement, -1);
            UserInputStatusLines::AddStarBaseUpgradeLines(record);
        }));
        // Must hold before the range below is built, since begin() + 2 would run past the end of a
        // shorter list. Texts after the first two are left unchecked.
        ASSERT_GE(texts.size(), 2u);
        EXPECT_EQ((std::vector<std::u16string>{u"Points ", u"3 / 3"}),
                  std::vector<std::u16string>(texts.begin(), texts.begin() + 2));
        g_Selection.SelectOnly(nullptr);
        // The selection is global while the star base belongs to the fixture's world, so it is
        // taken out of both the current and the last sub-selection before the test ends.
        g_Selection.OnEntityReleased(g_Selection.GetLastSubSelectedEntity());
        capture.TakeAll();
    }
}
