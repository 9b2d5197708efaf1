/*
 * Checks what a planet module does at run time: its role, placement size, extraction rate, links
 * to planet and asteroid, info card lines, build price and saving. The Extractor fixture builds a
 * small world with a planet, an asteroid and an unfinished metal extractor linked to both, and
 * tests change one thing at a time from there. CardTexts turns the card's drawn texts into plain
 * strings, so that label, value and colour are compared together. Reports go to a ReportCapture,
 * which each test checks explicitly.
 */
#include "Game/Entity/Interfaces/IPlanetModule.h"
#include "Game/Entity/Interfaces/IPlanetModuleDefinition.h"
#include "Game/HUD/InfoCard.h"
#include "Game/Window/HUDColor.h"
#include "Support/InfoCardTexts.h"
#include "Support/ReportCapture.h"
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
        // The texts a real card queues, as "<label> | <value> | <value colour>"
        // (the interface colour's name).
        std::vector<std::string> CardTexts(const std::function<void(InfoCard&)>& fill)
        {
            // Colours of their own, so each value's style shows.
            const HUDColor before = g_HUDColor;
            // The four colours must differ from each other, because the loop below names a value
            // by the first colour that matches.
            g_HUDColor.positive = Color(0.0f, 1.0f, 0.0f, 1.0f);
            g_HUDColor.highlight = Color(1.0f, 1.0f, 0.0f, 1.0f);
            g_HUDColor.subValue = Color(0.5f, 0.5f, 0.5f, 1.0f);
            g_HUDColor.normal = Color(1.0f, 1.0f, 1.0f, 1.0f);
            // The card has to be filled while the replaced colours are in force; otherwise the
            // comparison below would find other values.
            const std::vector<DrawnCardText> drawn = DrawnCardTexts(fill);
            const std::pair<const char*, Color> names[] = {{"positive", g_HUDColor.positive},
                                                           {"highlight", g_HUDColor.highlight},
                                                           {"subValue", g_HUDColor.subValue},
                                                           {"normal", g_HUDColor.normal}};
            std::vector<std::string> lines;
            // Drawn texts come in pairs, label first and value second. Testing i + 1 against the
            // size skips a last text without a partner and is also right for an empty list, where
            // size() - 1 would wrap around.
            for (size_t i = 0; i + 1 < drawn.size(); i += 2)
            {
                // Stays "?" when the value has none of the four colours, so an unexpected style
                // fails the test visibly.
                std::string name = "?";
                for (const auto& [colourName, colour] : names)
                {
                    // The value's colour is the one compared; the label's colour is ignored.
                    if (drawn[i + 1].colour == colour)
                    {
                        name = colourName;
                        break;
                    }
                }
                lines.push_back(Narrow(drawn[i].text) + " | " + Narrow(drawn[i + 1].text) + " | " + name);
            }
            // g_HUDColor is global, so it is put back for whatever runs next in the same process.
            g_HUDColor = before;
            return lines;
        }

        // A metal extractor of player 0 on an asteroid of its planet.
        struct Extractor
        {
            // Links the module in both directions: it learns its asteroid, and the asteroid learns
            // its extractor. Construction is left unfinished, so tests that need a working
            // extractor call FinishConstruction themselves.
            Extractor()
            {
                planet.SetPlayerIndex(0, 0);
                planet.UsePlanetModules();
                module.SetPlayerIndex(0, 0);
                module.planetModuleDefinition.resourceExtractionType = Resource::Metal;
                module.planetModuleDefinition.placementRadius = 12.5f;
                asteroid.SetExtractionRate(3.0f);
                // One of two places taken gives the "1 / 2" that the card tests expect.
                asteroid.SetRefineryCount(1);
                asteroid.SetMaxRefineryCount(2);
                module.SetPlanet(&planet);
                module.SetResourceAsteroid(&asteroid);
                asteroid.AttachExtractor(&module);
            }
            std::vector<std::string> CardLines()
            {
                return CardTexts([this](InfoCard& card) { module.AddInfoCardLines(card); });
            }

            // Members are built in this order and destroyed in reverse: the capture outlives the
            // world, and the world must come before the three references into it.
            ReportCapture capture;
            TestStringTable strings{{{"IDS_PLANETDETAILSINFOCARD_RESOURCEASTEROID_FROMEXTRACTOR", "Rate"},
                                     {"IDS_PLANETDETAILSINFOCARD_RESOURCEASTEROID_REFINERYUSAGE", "Refineries"},
                                     {"IDS_PLANETDETAILSINFOCARD_RESOURCEASTEROID_RESOURCEFOCUSRATE", "Focus"}}};
            TestWorld world{2};
            TestEntity& planet = world.Create(TestKind::Planet);
            TestEntity& asteroid = world.Create(TestKind::ResourceAsteroid);
            TestEntity& module = world.Create(TestKind::PlanetModule | TestKind::Damage);
        };

        const std::string RATE = "Rate";
        const std::string USAGE = "Refineries";
    }

    // A null pointer and an entity that is no module both count as having the Invalid role, while
    // a real module has its definition's role and not Invalid.
    TEST(PlanetModuleRunTime, HasRoleOfNoModuleIsOnlyTheInvalidRole)
    {
        ReportCapture capture;
        TestWorld world;
        TestEntity& ship = world.Create(TestKind::Frigate);
        TestEntity& module = world.Create(TestKind::PlanetModule);
        module.planetModuleDefinition.planetModuleRoleType = PlanetModuleRoleType::CULTURE;
        EXPECT_TRUE(IPlanetModule::HasRole(nullptr, PlanetModuleRoleType::Invalid));
        EXPECT_FALSE(IPlanetModule::HasRole(nullptr, PlanetModuleRoleType::CULTURE));
        EXPECT_TRUE(IPlanetModule::HasRole(&ship, PlanetModuleRoleType::Invalid));
        EXPECT_FALSE(IPlanetModule::HasRole(&ship, PlanetModuleRoleType::CULTURE));
        EXPECT_TRUE(IPlanetModule::HasRole(&module, PlanetModuleRoleType::CULTURE));
        EXPECT_FALSE(IPlanetModule::HasRole(&module, PlanetModuleRoleType::Invalid));
        capture.ExpectNone();
    }

    TEST(PlanetModuleRunTime, PlacementDiametersFollowTheRadius)
    {
        Extractor e;
        // Radius 12.5 gives a diameter of 25, and four times that is 100; these values are exact
        // in a float, so plain equality holds.
        EXPECT_EQ(e.module.GetPlacementDiameter(), 25.0f);
        EXPECT_EQ(e.module.GetPlacementDiameterTimesFour(), 100.0f);
        e.capture.ExpectNone();
    }

    TEST(PlanetModuleRunTime, AnExtractorYieldsOnlyWhenFunctionalAndOnAnAsteroid)
    {
        Extractor e;
        // Still a placeholder.
        EXPECT_EQ(e.module.IPlanetModule::GetExtractionRate(), 0.0f);
        e.module.FinishConstruction(nullptr);
        // The rate is the asteroid's 3.0, available once construction is finished and gone again
        // as soon as the asteroid is taken away.
        EXPECT_EQ(e.module.IPlanetModule::GetExtractionRate(), 3.0f);
        e.module.SetResourceAsteroid(nullptr);
        EXPECT_EQ(e.module.IPlanetModule::GetExtractionRate(), 0.0f);
        e.capture.ExpectNone();
    }

    TEST(PlanetModuleRunTime, SettingTheSamePlanetAgainIsReportedAndDetachingDropsTheAsteroid)
    {
        Extractor e;
        // The constructor already set this planet, so setting it again trips the check. The second
        // SetPlanet(nullptr) below trips it too, since null replacing null is also no change.
        e.module.SetPlanet(&e.planet);
        e.capture.Expect({u"m_pPlanet != _planet"});
        e.module.SetPlanet(nullptr);
        EXPECT_EQ(e.module.GetResourceAsteroid(), nullptr);
        e.module.SetPlanet(nullptr);
        e.capture.Expect({u"m_pPlanet != _planet"});
    }

    TEST(PlanetModuleRunTime, ADestroyedModuleStillAttachedIsReported)
    {
        ReportCapture capture;
        {
            // Locals die in reverse order, so the planet goes first and the module's destructor
            // still finds a planet set. The inner scope ends before the check, so that the report
            // has been made by then.
            TestEntity module(TestKind::PlanetModule);
            TestEntity planet(TestKind::Planet);
            module.SetPlanet(&planet);
        }
        capture.Expect({u"m_pPlanet == NULL"});
    }

    TEST(PlanetModuleRunTime, InfoCardLinesShowWhatTheLocalPlayerMaySee)
    {
        struct Row
        {
            const char* name;
            int localPlayer;
            bool finished;
            bool internalVision;
            bool attached;
            std::vector<std::string> lines;
        };
        const std::vector<std::string> owned = {RATE + " | 3.00 | positive", USAGE + " | 1 / 2 | positive"};
        // A placeholder yields 0.00 but still shows its asteroid's refinery places.
        const std::vector<std::string> ownedPlaceholder = {RATE + " | 0.00 | positive", USAGE + " | 1 / 2 | positive"};
        // Player 0 owns the module in each row. Another player needs both internal vision and a
        // finished module to see the lines, while the owner sees them even for a placeholder.
        const Row rows[] = {
            {"the owner's", 0, true, false, true, owned},
            {"the owner's placeholder", 0, false, false, true, ownedPlaceholder},
            {"another player's", 1, true, false, true, {}},
            {"another player's placeholder", 1, false, true, true, {}},
            {"another player's, with internal vision", 1, true, true, true, owned},
            {"no asteroid", 0, true, false, false, {}},
        };
        for (const Row& row : rows)
        {
            SCOPED_TRACE(row.name);
            // A new Extractor per row keeps finished construction, vision and a removed asteroid
            // from reaching the next row.
            Extractor e;
            e.world.localPlayerIndex = row.localPlayer;
            if (row.finished)
            {
                e.module.FinishConstruction(nullptr);
            }
            if (row.internalVision)
            {
                // Gives player 1 internal vision of player 0, the module's owner.
                e.world.Player(1).internalVision.insert(0);
            }
            if (!row.attached)
            {
                e.module.SetResourceAsteroid(nullptr);
            }
            EXPECT_EQ(e.CardLines(), row.lines);
            e.capture.ExpectNone();
        }
    }

    TEST(PlanetModuleRunTime, AllRefineryPlacesTakenAndNoFocusedModulesShowTwoLines)
    {
        Extractor e;
        e.world.localPlayerIndex = 0;
        e.module.FinishConstruction(nullptr);
        e.asteroid.SetRefineryCount(2);
        // Research without a focused module at the planet adds nothing.
        e.world.Player(0).research[ResearchFloatModifierType::ExtractionRateFromResourceFocus] = 25.0f;
        // Full places turn the usage value from positive to highlight. The comparison covers the
        // whole list, so a third line labelled "Focus" would fail it.
        EXPECT_EQ(e.CardLines(), (std::vector<std::string>{RATE + " | 3.00 | positive", USAGE + " | 2 / 2 | highlight"}));
        e.capture.ExpectNone();
    }

    TEST(PlanetModuleRunTime, ThePriceOfAModuleInTheGalaxyReadsItsOwnersResearch)
    {
        struct Row
        {
            const char* name;
            int owner;
            bool affected;
            float modifier;
            float credits;
        };
        const Row rows[] = {
            {"unowned", -1, true, 0.5f, 200.0f},
            {"owned, not affected", 0, false, 0.5f, 200.0f},
            {"half off", 0, true, 0.5f, 100.0f},
            {"more than all off", 0, true, 1.5f, 0.0f},
            {"a negative modifier never raises it", 0, true, -0.5f, 200.0f},
            // The owner index of no player counts as no owner.
            {"an owner without a player", 5, true, 0.5f, 200.0f},
        };
        for (const Row& row : rows)
        {
            SCOPED_TRACE(row.name);
            ReportCapture capture;
            TestWorld world(2);
            TestEntity& module = world.Create(TestKind::PlanetModule);
            // The 200 : 40 : 20 proportion is what lets the checks derive metal as a fifth and
            // crystal as a tenth of the expected credits.
            module.planetModuleDefinition.basePrice = Price(200.0f, 40.0f, 20.0f);
            module.planetModuleDefinition.isAffectedBySimilarModuleCostResearch = row.affected;
            module.SetPlayerIndex(row.owner, 0);
            // The research goes to player 0 whoever owns the module, so the unowned row and the
            // row with owner 5 show that it is not picked up by mistake.
            world.Player(0).research[ResearchFloatModifierType::ModuleCostForSimilarTypesAdjustment] = row.modifier;
            // The modifier is a share taken off: 0.5 leaves 200 * 0.5 = 100. A modifier of 1.5
            // stops at 0 instead of giving a negative price, and -0.5 leaves the price at 200.
            const Price price = module.planetModuleDefinition.GetBuildPrice(module, &world);
            EXPECT_EQ(price.m_Credits, row.credits);
            EXPECT_EQ(price.m_Metal, row.credits / 5.0f);
            EXPECT_EQ(price.m_Crystal, row.credits / 10.0f);
            capture.ExpectNone();
        }
    }

    TEST(PlanetModuleRunTime, SaveLoadSaveKeepsThePlanetAndAsteroidLinks)
    {
        Extractor e;
        // The extractor is still a placeholder here, so the links are saved for an unfinished
        // module.
        ExpectSaveLoadSave(e.world);
        e.capture.ExpectNone();
    }
}
