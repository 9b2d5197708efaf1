// "Give Quest" through the real menu's "Change AI" page, on a game of four
// players whose computer senders make random quests of one weighted type.

#include "Engine/Debug/DebugMenuPage.h"
#include "Game/Core/GalaxyGame.h"
#include "Game/Debug/DebugMenuGame.h"
#include "Game/Debug/GameDebugMenu.h"
#include "Game/Entity/Interfaces/IQuest.h"
#include "Game/Player/PlayerSystem.h"
#include "Support/QuestGame.h"

#include <gtest/gtest.h>

#include <string>

namespace Kvar::Test
{
    namespace
    {
        // Installed for its lifetime as the game's answer.
        struct QuestWorldGame final : DebugMenuGame
        {
            explicit QuestWorldGame(Galaxy& galaxy)
                : world(&galaxy), previous(DebugMenuGame::Install(this))
            {
            }
            ~QuestWorldGame() override { DebugMenuGame::Install(previous); }
            Galaxy* GetRunningGalaxy() const override { return world; }

            Galaxy* world;
            DebugMenuGame* previous;
        };

        DebugMenuItem2* FindQuestMenuEntry(DebugMenuPage& page, const char16_t* label)
        {
            for (int i = 0; i < page.GetItemCount(); ++i)
            {
                const char16_t* itemLabel = page.GetItem(i)->GetLabel();
                if (itemLabel != nullptr && std::u16string(itemLabel) == label)
                {
                    return page.GetItem(i);
                }
            }
            return nullptr;
        }
    }

    TEST(AIGiveQuestDebugMenuItem, EachOtherComputerPlayerOffersTheActivePlayerAQuestItMayOffer)
    {
        QuestGame q;
        q.Definition(QuestType::KillShips).weight = 1.0f;
        // Computers offer quests to human players; the human 3 lacks the
        // research to offer any.
        q.Player(1).SetPlayerAIControlActive(true);
        q.Player(2).SetPlayerAIControlActive(true);
        q.World().playerSystem.SetActivePlayerIndex(0);
        q.capture.TakeAll(); // the world's note of the new active player
        QuestWorldGame game(q.World());
        GalaxyGame localGame;
        GameDebugMenu menu{localGame};
        auto* galaxy = static_cast<DebugMenuPage*>(FindQuestMenuEntry(menu.GetRoot(), u"Change Galaxy"));
        auto* ai = static_cast<DebugMenuPage*>(FindQuestMenuEntry(*galaxy, u"Change AI"));
        ASSERT_NE(nullptr, ai);
        DebugMenuItem2* giveQuest = FindQuestMenuEntry(*ai, u"Give Quest");
        ASSERT_NE(nullptr, giveQuest);

        giveQuest->Execute(true);
        for (int sender : {1, 2})
        {
            SCOPED_TRACE(sender);
            const QuestManager& quests = q.Manager(sender);
            ASSERT_EQ(1, quests.GetSentQuests().Size());
            const IQuest& quest = *quests.GetSentQuest(0)->GetIQuestPtr();
            EXPECT_EQ(0, quest.GetReceiverPlayerIndex());
            EXPECT_NE(0, quest.GetTargetPlayerIndex());
            EXPECT_NE(sender, quest.GetTargetPlayerIndex());
        }
        EXPECT_EQ(0, q.Manager(3).GetSentQuests().Size()) << "its own checks refuse the offer";
        EXPECT_EQ(0, q.Manager(0).GetSentQuests().Size()) << "the active player sends none";

        // A second use while the first quests run offers nothing more.
        giveQuest->Execute(true);
        EXPECT_EQ(1, q.Manager(1).GetSentQuests().Size());
        q.capture.ExpectNone();
    }
}
