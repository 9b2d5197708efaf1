/*
 * Walks the normal player indices and lets each other player's quest manager offer the active
 * player a quest, if its sender status is OK.
 */
#include "Game/Debug/AIGiveQuestDebugMenuItem.h"

#include "Game/AI/PlayerDiplomacyAI.h"
#include "Game/AI/QuestManager.h"
#include "Game/Debug/DebugMenuGame.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/PlayerSystem.h"

namespace Kvar
{
    void AIGiveQuestDebugMenuItem::Execute(bool /*forward*/)
    {
        const int active = DebugMenuGame::GetActivePlayerIndex();
        if (DebugMenuGame::GetPlayerInGame(active) == nullptr)
        {
            return;
        }
        for (int index = 0; index < PlayerSystem::NORMAL_PLAYER_COUNT; ++index)
        {
            // The active index becomes null here, so the one test below skips both the active
            // player and indices with no player in the game.
            IPlayer* other = index != active ? DebugMenuGame::GetPlayerInGame(index) : nullptr;
            if (other == nullptr)
            {
                continue;
            }
            QuestManager& quests = other->GetDiplomacyAI().GetQuestManager();
            if (quests.GetSenderStatus(false) == CanOfferQuestStatus::OK)
            {
                quests.OfferRandomQuest(active);
            }
        }
    }
}
