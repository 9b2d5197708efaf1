// The entity card of a research subject of a real player: its level, and
// the price and time of its next level only while a level is left to buy.

#include "Game/Entity/Interfaces/IResearchSubject.h"
#include "Game/HUD/CardLineTexts.h"
#include "Game/HUD/EntityInfoCard.h"
#include "Game/HUD/InfoCardStringInfo.h"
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
    TEST(EntityInfoCardResearch, QueuingEveryLevelHidesTheNextLevelsPriceAndTime)
    {
        ReportCapture capture;
        TestTextMeasurer measurer{10, CARD_LINE_HEIGHT};
        TestStringTable strings{{
            {"IDS_INFOCARD_LABEL_RESEARCHSUBJECTLEVEL", "Level *VALUE0* of *VALUE1"},
            {"IDS_INFOCARD_RESEARCHSUBJECT_UPGRADECOST", "Next *VALUE0"},
            {"IDS_INFOCARD_LABEL_RESEARCHSUBJECTUPGRADETIME", "Time *VALUE0"},
            {"IDS_INFOCARD_LABEL_RESEARCHSUBJECTUPGRADEPERC", "Done *VALUE0"},
        }};
        TestPlayerGame game;
        ResearchSubjectDef& armor = game.AddSubject(u"Armor", ResearchField::Combat, 2);
        armor.researchSubjectDef.baseUpgradeTime = 30.0f;
        armor.researchSubjectDef.perLevelUpgradeTime = 0.0f;
        game.Start(1);
        game.World().localPlayerIndex = 0;
        capture.TakeAll();
        Entity& subject = game.SubjectEntity(0, u"Armor");
        const InfoCardDef def = CardDef();
        const auto lines = [&] {
            return CardLineTexts(def, [&](InfoCard& card) { EntityInfoCard(card, nullptr, subject, false, -1, -1).Fill(); });
        };
        const auto has = [](const std::vector<std::string>& all, const std::string& line) {
            return std::find(all.begin(), all.end(), line) != all.end();
        };
        const std::vector<std::string> fresh = lines();
        EXPECT_TRUE(has(fresh, "Level 0 of 2"));
        EXPECT_TRUE(has(fresh, "Next 000"));
        EXPECT_TRUE(has(fresh, "Time 30"));
        game.Subject(0, u"Armor").StartUpgrade(true);
        game.Subject(0, u"Armor").StartUpgrade(true);
        ASSERT_EQ(game.Subject(0, u"Armor").GetQueuedLevels(UISimulationContext::UserInterface), 2);
        const std::vector<std::string> queued = lines();
        EXPECT_TRUE(has(queued, "Level 0 of 2"));
        EXPECT_FALSE(has(queued, "Next 000"));
        EXPECT_FALSE(has(queued, "Time 30"));
        EXPECT_TRUE(has(queued, "Done 0%"));
        InfoCardStringInfo::ClearCache();
        capture.ExpectNone();
    }
}
