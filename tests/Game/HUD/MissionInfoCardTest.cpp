// The mission card lines (shared by the player pages' and the pirate page's
// cards) over the real quest managers: the composer buttons' descriptions
// per kind, and the mission-offer button's status, running and ended quest.

#include "Game/HUD/PirateScreenInfoCard.h"
#include "Game/HUD/PlayerScreenInfoCard.h"

#include "Game/Entity/Interfaces/IQuest.h"

#include "Game/HUD/CardLineTexts.h"
#include "Support/QuestGame.h"
#include "Support/TestStringTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Kvar::Test
{
    namespace
    {
        const std::vector<std::pair<std::string, std::string>> MISSION_TEXTS = {
            {"IDSPlayerScreenCreateMissionActionButton", "Mission"},
            {"IDS_PLAYERSCREEN_CHANGEMISSIONTIME", "The time."},
            {"IDS_PLAYERSCREEN_CHANGEMISSIONPLANET", ""},
            {"IDSPlayerScreenInfoCardOfferMissionButtonDesc", "Offers a mission."},
            {"IDSPlayerScreen_CanOfferQuest_NoValidTargets", "No target."},
            {"IDSPlayerScreen_CanOfferQuest_AlreadyOfferedQuest", "Already offered."},
            {"IDS_QUESTTYPE_KILLSHIPSLABEL", "Kill ships"},
            {"IDS_QUESTINFOCARDSTATUS_KILLSHIPS", "Ships left"},
            {"IDS_OFFERMISSIONBUTTON_FAILEDSTATUS", "Failed."},
            {"IDS_OFFERMISSIONBUTTON_COMPLETEDSTATUS", "Done."},
            {"IDS_QUESTINFOCARDSTATUS_TARGET", "Target *VALUE0*"},
            {"IDS_QUESTINFOCARDSTATUS_TIME", "Left *VALUE0*"},
            {"IDS_GAMEMESSAGE_QUESTADDED", "quest from %s"},
            {"IDS_GAMEMESSAGE_PLAYERQUESTFAILED", "failed by %s"},
            {"IDS_QUEST_TITLE", "Hunt"},
        };

        CardLines Lines(DetailedInfoCardContextCallback& card)
        {
            return CardLines::Draw([&](InfoCard& infoCard) { card.FillDetailedInfoCard(infoCard); });
        }
    }

    TEST(MissionInfoCard, AComposerButtonShowsItsKindsDescriptionOrNothing)
    {
        TestStringTable strings(MISSION_TEXTS);
        QuestGame q;
        PlayerScreenInfoCard playerCard;
        PirateScreenInfoCard pirateCard;
        const struct
        {
            int mode;
            int kind;
            std::vector<std::string> lines;
        } cases[] = {
            {1, 7, {"Mission", "--", "The time."}},
            // An empty description, a kind with none (submit), a kind out of range.
            {1, 8, {}},
            {1, 1, {}},
            {1, 12, {}},
            // Not a mission mode: the pirate card has no other lines.
            {-1, 7, {}},
            {2, 7, {}},
        };
        // The pirate page's card fills the mission modes as the player pages' does.
        for (const auto& c : cases)
        {
            pirateCard.Reset();
            pirateCard.missionMode = c.mode;
            pirateCard.composerButtonKind = c.kind;
            EXPECT_EQ(c.lines, Lines(pirateCard).texts) << "pirate " << c.mode << " " << c.kind;
            if (c.mode == 1)
            {
                playerCard.Reset();
                playerCard.missionMode = c.mode;
                playerCard.composerButtonKind = c.kind;
                EXPECT_EQ(c.lines, Lines(playerCard).texts) << c.kind;
            }
        }
        q.capture.ExpectNone();
    }

    TEST(MissionInfoCard, TheOfferButtonsCardSaysWhyNotAndHowTheSentQuestStands)
    {
        TestStringTable strings(MISSION_TEXTS);
        QuestGame q;
        q.World().localPlayerIndex = 0;
        for (int i = 0; i < 3; ++i)
        {
            q.Player(i).SetName(i == 0 ? u"A" : i == 1 ? u"B" : u"C");
        }
        PlayerScreenInfoCard card;
        card.missionMode = 0;
        card.text = u"Offer";
        card.player = q.Player(1).GetEntity();

        // A computer sender offers nothing to a computer receiver.
        q.Player(0).SetPlayerAIControlActive(true);
        q.Player(1).SetPlayerAIControlActive(true);
        EXPECT_EQ((std::vector<std::string>{"Offer", "No target.", "--", "Offers a mission."}), Lines(card).texts);
        q.Player(1).SetPlayerAIControlActive(false);

        IQuest& quest = q.Offer(0, 1, 2, QuestType::KillShips, 100.0f);
        card.quest = quest.GetQuestEntity();
        // The quest is running: no other may be offered; its name, target,
        // time left (100 s) and objective.
        const std::vector<std::string> running = Lines(card).texts;
        ASSERT_EQ(8u, running.size()) << ::testing::PrintToString(running);
        EXPECT_EQ((std::vector<std::string>{"Offer", "Already offered.", "Kill ships", "Target  C", "Left  01:40"}),
                  std::vector<std::string>(running.begin(), running.begin() + 5));
        EXPECT_EQ("Offers a mission.", running[7]);

        quest.End(QuestEndReason::Failed);
        // Ended (still listed until the next update): the failed line in place of the quest's lines.
        const std::vector<std::string> ended = Lines(card).texts;
        ASSERT_EQ(5u, ended.size()) << ::testing::PrintToString(ended);
        EXPECT_EQ((std::vector<std::string>{"Failed.", "--", "Offers a mission."}),
                  std::vector<std::string>(ended.begin() + 2, ended.end()));
        q.capture.ExpectNone();
    }
}
