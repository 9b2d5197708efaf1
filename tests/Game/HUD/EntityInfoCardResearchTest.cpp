// The entity card of a research subject of a real player: its level, the
// labs its next level needs, and the price and time of its next level only
// while a level is left to buy.

#include "Game/Entity/Interfaces/IResearchSubject.h"
#include "Game/HUD/CardLineTexts.h"
#include "Game/HUD/EntityInfoCard.h"
#include "Game/Entity/Types/PlanetModuleOrbit_StandardDef.h"
#include "Game/HUD/InfoCardStringInfo.h"
#include "Game/Player/IPlayer.h"
#include "Game/Research/ResearchPrerequisites.h"
#include "Game/Window/HUDColor.h"
#include "Support/ReportCapture.h"
#include "Support/TestPlayerGame.h"
#include "Support/TestStringTable.h"
#include "Support/TestTextMeasurer.h"
#include "Support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace Kvar::Test
{
    // Reads the card of a two-level subject twice, before and after both levels are queued.
    // Nothing in between lets research time pass, so the researched level stays 0 and only the
    // queue can explain the lines that vanish.
    TEST(EntityInfoCardResearch, QueuingEveryLevelHidesTheNextLevelsPriceAndTime)
    {
        ReportCapture capture;
        TestTextMeasurer measurer{10, CARD_LINE_HEIGHT};
        // A *VALUEn* marker is where the card puts its n-th value: with 0 and 2, the level text
        // reads "Level 0 of 2". Each label has its own leading word, so a line found on the card
        // can be traced to one key.
        TestStringTable strings{{
            {"IDS_INFOCARD_LABEL_RESEARCHSUBJECTLEVEL", "Level *VALUE0* of *VALUE1"},
            {"IDS_INFOCARD_RESEARCHSUBJECT_UPGRADECOST", "Next *VALUE0"},
            {"IDS_INFOCARD_LABEL_RESEARCHSUBJECTUPGRADETIME", "Time *VALUE0"},
            {"IDS_INFOCARD_LABEL_RESEARCHSUBJECTUPGRADEPERC", "Done *VALUE0"},
        }};
        TestPlayerGame game;
        ResearchSubjectDef& armor = game.AddSubject(u"Armor", ResearchField::Combat, 2);
        // With nothing added per level, every level takes 30 seconds, so "Time 30" is the right
        // line whichever level the card prices.
        armor.researchSubjectDef.baseUpgradeTime = 30.0f;
        armor.researchSubjectDef.perLevelUpgradeTime = 0.0f;
        game.Start(1);
        game.World().localPlayerIndex = 0;
        // Drops whatever the setup reported, so that the check at the end speaks only for the
        // cards and the upgrades.
        capture.TakeAll();
        Entity& subject = game.SubjectEntity(0, u"Armor");
        const InfoCardDef def = CardDef();
        // Builds a new card on each call and takes the subject by reference, so the same call
        // reads the state before and after the queuing.
        const auto lines = [&] {
            return CardLineTexts(def, [&](InfoCard& card) { EntityInfoCard(card, nullptr, subject, false, -1, -1).Fill(); });
        };
        // Matches whole lines, not beginnings: "Time 300" would not pass for "Time 30".
        const auto has = [](const std::vector<std::string>& all, const std::string& line) {
            return std::find(all.begin(), all.end(), line) != all.end();
        };
        const std::vector<std::string> fresh = lines();
        EXPECT_TRUE(has(fresh, "Level 0 of 2"));
        // The three digits are the three parts of a price, here all zero because the subject is
        // given none; they run together because the icons between them draw no text.
        EXPECT_TRUE(has(fresh, "Next 000"));
        EXPECT_TRUE(has(fresh, "Time 30"));
        // One call queues one level, so a subject of two levels needs two calls before nothing is
        // left to buy.
        game.Subject(0, u"Armor").StartUpgrade(true);
        game.Subject(0, u"Armor").StartUpgrade(true);
        ASSERT_EQ(game.Subject(0, u"Armor").GetQueuedLevels(UISimulationContext::UserInterface), 2);
        const std::vector<std::string> queued = lines();
        // Queued is not researched: the level line still counts from 0, while the price and time
        // of a next level go and the progress line takes their place.
        EXPECT_TRUE(has(queued, "Level 0 of 2"));
        EXPECT_FALSE(has(queued, "Next 000"));
        EXPECT_FALSE(has(queued, "Time 30"));
        EXPECT_TRUE(has(queued, "Done 0%"));
        // The cache is static and not owned by this test, so it is emptied while the string table
        // that filled it still exists.
        InfoCardStringInfo::ClearCache();
        capture.ExpectNone();
    }

    // Puts a subject behind two others and raises those step by step. Each prerequisite still
    // short should give one line above the subject's own lines, worded by the level it asks for.
    TEST(EntityInfoCardResearch, MissingPrerequisitesTakeTheSingularOrPluralKeyAndAddNoGapOfTheirOwn)
    {
        ReportCapture capture;
        TestTextMeasurer measurer{10, CARD_LINE_HEIGHT};
        TestStringTable strings{{
            {"IDS_INFOCARD_STRINGINFO_PREREQUISITENOTMETONEPOINT", "Needs level *VALUE0* of *VALUE1"},
            {"IDS_INFOCARD_STRINGINFO_PREREQUISITENOTMETMANYPOINTS", "Needs levels *VALUE0* of *VALUE1"},
            {"IDS_INFOCARD_LABEL_RESEARCHSUBJECTLEVEL", "Level *VALUE0* of *VALUE1"},
            {"IDS_INFOCARD_RESEARCHSUBJECT_UPGRADECOST", "Next *VALUE0"},
            {"IDS_INFOCARD_LABEL_RESEARCHSUBJECTUPGRADETIME", "Time *VALUE0"},
            {"Armor", "Hull Armor"},
            {"Drives", "Warp Drives"},
        }};
        TestPlayerGame game;
        game.AddSubject(u"Armor", ResearchField::Combat, 3);
        game.AddSubject(u"Drives", ResearchField::Combat, 3);
        ResearchSubjectDef& plating = game.AddSubject(u"Plating", ResearchField::Combat, 2);
        // Level 1 asks for the singular text and level 3 for the plural one, so this pair covers
        // both keys.
        plating.researchSubjectDef.prerequisites.prerequisites.Add(ResearchPrerequisite(EntityDefName(u"Armor"), 1));
        plating.researchSubjectDef.prerequisites.prerequisites.Add(ResearchPrerequisite(EntityDefName(u"Drives"), 3));
        game.Start(1);
        game.World().localPlayerIndex = 0;
        capture.TakeAll();
        const InfoCardDef def = CardDef();
        Entity& subject = game.SubjectEntity(0, u"Plating");
        const struct
        {
            const char* what;
            int armor;
            int drives;
            // The unbroken run of lines that must end at the level line. It closes with the gap
            // and the level line in every case, so its size less 2 is the number of prerequisites
            // still missing.
            std::vector<std::string> run;
        } cases[] = {
            // The subject's own lines open with their gap; the prerequisites add none.
            {"none researched", 0, 0, {"Needs level 1 of Hull Armor", "Needs levels 3 of Warp Drives", "--", "Level 0 of 2"}},
            {"one short", 1, 2, {"Needs levels 3 of Warp Drives", "--", "Level 0 of 2"}},
            {"all met", 1, 3, {"--", "Level 0 of 2"}},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.what);
            // The game is shared by the cases, so each sets both levels and leans on nothing from
            // the case before. In "one short", Drives at 2 is still below the 3 asked for.
            game.Subject(0, u"Armor").SetResearchedLevel(c.armor);
            game.Subject(0, u"Drives").SetResearchedLevel(c.drives);
            const std::vector<std::string> lines =
                CardLineTexts(def, [&](InfoCard& card) { EntityInfoCard(card, nullptr, subject, false, -1, -1).Fill(); });
            const auto level = std::find(lines.begin(), lines.end(), "Level 0 of 2");
            ASSERT_NE(level, lines.end());
            // The lines wanted ahead of the level line: a run of 4 gives 3, so the range compared
            // below starts three lines earlier. The assertion after it keeps that start from
            // falling before the first line.
            const long before = long(c.run.size()) - 1;
            ASSERT_GE(level - lines.begin(), before);
            EXPECT_EQ(std::vector<std::string>(level - before, level + 1), c.run);
            // Counts over the whole card, since the run sees only the lines next to the level
            // line. The sizes 4, 3 and 2 allow 2, 1 and 0 such lines, so a stray one higher up
            // also fails.
            EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("Needs", 0) == 0; }),
                      long(c.run.size()) - 2);
        }
        InfoCardStringInfo::ClearCache();
        capture.ExpectNone();
    }

    // Gives subjects of three fields and two tiers to one player and follows their lab line
    // through its wordings, its colour before and after labs are built, and the two cases in which
    // it goes away.
    TEST(EntityInfoCardResearch, TheLabLineCountsTheOwnersLabsAndNamesTheLabOfAOneRoleField)
    {
        ReportCapture capture;
        TestTextMeasurer measurer{10, CARD_LINE_HEIGHT};
        TestStringTable strings{{
            {"IDS_INFOCARD_LABEL_RESEARCHSUBJECTOUTPUTNEEDED", "Needs *VALUE0* lab: *VALUE1"},
            {"IDS_INFOCARD_LABEL_RESEARCHSUBJECTOUTPUTNEEDEDPLURAL", "Needs *VALUE0* labs: *VALUE1"},
            {"IDS_INFOCARD_LABEL_RESEARCHSUBJECTNEEDEDMANYROLETYPES", "Needs *VALUE0* labs of each kind"},
            {"IDS_BATTLELAB", "Battle lab"},
            {"IDS_INFOCARD_LABEL_RESEARCHSUBJECTLEVEL", "Level *VALUE0* of *VALUE1"},
            {"IDS_INFOCARD_RESEARCHSUBJECT_UPGRADECOST", "Next *VALUE0"},
            {"IDS_INFOCARD_LABEL_RESEARCHSUBJECTUPGRADETIME", "Time *VALUE0"},
            {"IDSInfoCardArtifactUndiscoveredDesc", "An artifact not yet found"},
        }};
        TestPlayerGame game;
        auto& lab = game.Records().Add<PlanetModuleOrbit_StandardDef>(EntityType::PlanetModuleStandard, u"BattleLab");
        // The role ties the module to the combat field, and its name string gives the "Battle lab"
        // that ends the line for Armor and Plating.
        lab.planetModuleDef.planetModuleRoleType = PlanetModuleRoleType::RESEARCHCOMBAT;
        lab.planetModuleDef.nameStringID = u"IDS_BATTLELAB";
        game.Race().playerDef.entities.planetModuleInfo.pages[0].Add(EntityDefName(u"BattleLab"));
        // The last argument is the tier, which indexes tierLabCounts below: Armor in tier 1 needs
        // 3 labs, Plating in tier 0 needs 1. Relic is an artifact and gets no lab line.
        game.AddSubject(u"Armor", ResearchField::Combat, 2, 1);
        game.AddSubject(u"Plating", ResearchField::Combat, 2, 0);
        game.AddSubject(u"Drives", ResearchField::Fleet, 2, 1);
        game.AddSubject(u"Relic", ResearchField::Artifact, 1);
        game.Start(1);
        game.World().localPlayerIndex = 0;
        game.World().constants.tierLabCounts[0] = 1;
        game.World().constants.tierLabCounts[1] = 3;
        capture.TakeAll();
        const InfoCardDef def = CardDef();
        const auto card = [&](const char16_t* name) {
            Entity& subject = game.SubjectEntity(0, name);
            return CardTexts(def, [&](InfoCard& c) { EntityInfoCard(c, nullptr, subject, false, -1, -1).Fill(); });
        };
        // The literal piece of the line's text with its colour; an empty text without the line.
        const auto needs = [&](const char16_t* name) {
            for (const CardText& text : card(name))
            {
                if (text.text.rfind(u"Needs ", 0) == 0)
                {
                    return text;
                }
            }
            return CardText{};
        };
        // Gives the whole joined line, where the function above gives one piece with its colour. A
        // card without the line yields an empty string, which the checks below use to mean absent.
        const auto line = [&](const char16_t* name) {
            const std::vector<std::string> lines =
                CardLineTexts(def, [&](InfoCard& c) { EntityInfoCard(c, nullptr, game.SubjectEntity(0, name), false, -1, -1).Fill(); });
            const auto found = std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("Needs ", 0) == 0; });
            return found != lines.end() ? *found : std::string();
        };
        EXPECT_EQ(line(u"Armor"), "Needs 3 labs: Battle lab");
        EXPECT_EQ(line(u"Plating"), "Needs 1 lab: Battle lab");
        EXPECT_EQ(line(u"Drives"), "Needs 3 labs of each kind");
        EXPECT_EQ(line(u"Relic"), "");
        // No lab stands yet, so the need for 3 is unmet and the text is in the negative colour.
        EXPECT_EQ(needs(u"Armor").colour, g_HUDColor.GetNegative(1.0f));

        // Labs of the field built: the line stays, in the normal colour.
        for (int i = 0; i < 3; ++i)
        {
            TestEntity& built = game.World().Create(TestKind::PlanetModule);
            built.planetModuleDefinition.planetModuleRoleType = PlanetModuleRoleType::RESEARCHCOMBAT;
            built.SetPlayerIndex(0, 0);
        }
        // Brings the player's lab counts up to date with the modules just created; the assertion
        // after it makes sure the colour check really has its 3 labs.
        game.Player(0).UpdateFieldTiers();
        ASSERT_EQ(game.Player(0).GetBuiltLabCount(ResearchField::Combat), 3);
        EXPECT_EQ(needs(u"Armor").colour, g_HUDColor.GetNormal(1.0f));

        // Nothing is left to buy at the last level, nor needed by a tier without labs.
        game.Subject(0, u"Plating").SetResearchedLevel(2);
        EXPECT_EQ(line(u"Plating"), "");
        // Back to level 0, or the line would stay hidden by the last level and the next check
        // would prove nothing about the tier.
        game.Subject(0, u"Plating").SetResearchedLevel(0);
        game.World().constants.tierLabCounts[0] = 0;
        EXPECT_EQ(line(u"Plating"), "");
        InfoCardStringInfo::ClearCache();
        capture.ExpectNone();
    }
}
