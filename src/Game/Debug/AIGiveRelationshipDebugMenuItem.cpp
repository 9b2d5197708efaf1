/*
 * Applies one signed relationship change to the other players' diplomacy towards the active
 * player, then has each of them update its pacts.
 */
#include "Game/Debug/AIGiveRelationshipDebugMenuItem.h"

#include "Game/AI/PlayerDiplomacyAI.h"
#include "Game/Debug/DebugMenuGame.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/PlayerSystem.h"

namespace Kvar
{
    void AIGiveRelationshipDebugMenuItem::Execute(bool forward)
    {
        const int active = DebugMenuGame::GetActivePlayerIndex();
        if (DebugMenuGame::GetPlayerInGame(active) == nullptr)
        {
            return;
        }
        // Equal flags give and differing flags take: for the Take entry (m_IsGive false), forward
        // true yields -0.1 and forward false +0.1.
        const float amount = forward == m_IsGive ? AMOUNT : -AMOUNT;
        for (int index = 0; index < PlayerSystem::NORMAL_PLAYER_COUNT; ++index)
        {
            IPlayer* other = index != active ? DebugMenuGame::GetPlayerInGame(index) : nullptr;
            PlayerDiplomacyAI* diplomacy = other != nullptr ? &other->GetDiplomacyAI() : nullptr;
            // Diplomacy that has no info on the active player is skipped, so neither the rule nor
            // the pact update runs for it.
            if (diplomacy == nullptr || diplomacy->GetPlayerInfo(active) == nullptr)
            {
                continue;
            }
            // The rule alone: the pacts are weighed below even while the
            // simulation is paused, as the menu is used.
            diplomacy->ApplyDiplomaticActionRule(active, PlayerDiplomacyAI::DiplomaticActionType::DiplomaticModifierChanged,
                                                 amount);
            diplomacy->UpdatePactsWithPlayer(active);
        }
    }
}
