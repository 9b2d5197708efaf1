/*
 * Flips auto-attack for a group by reading the first attacker's switch once and giving its
 * opposite to all of them, first as a pending value and later as the committed one.
 */
#include "Game/Network/ToggleAutoAttackCommand.h"

#include "Game/Entity/Interfaces/IAttacker.h"
#include "Game/HUD/GalaxySelectionNotices.h"

namespace Kvar
{
    void ToggleAutoAttackCommand::Execute(Galaxy* galaxy)
    {
        const DynamicVector<IAttacker*, 1> attackers = CollectOwned(galaxy, &Entity::GetIAttackerPtr);
        if (attackers.IsEmpty())
        {
            return;
        }
        // Read before the loop, which changes attackers[0] first. A group of on, off, on therefore
        // ends as off, off, off.
        const bool next = !attackers[0]->IsAutoAttackEnabled(UISimulationContext::Simulation);
        for (IAttacker* attacker : attackers)
        {
            attacker->SetAutoAttackEnabled(GetSenderPlayerIndex(), next);
            galaxy->GetSelectionNotices().RefreshActionGrid();
        }
    }

    void ToggleAutoAttackCommand::PreExecute(Galaxy* galaxy)
    {
        const DynamicVector<IAttacker*, 1> attackers = CollectOwned(galaxy, &Entity::GetIAttackerPtr);
        if (attackers.IsEmpty())
        {
            return;
        }
        // The interface value is read here so that a press still in flight counts.
        const bool next = !attackers[0]->IsAutoAttackEnabled(UISimulationContext::UserInterface);
        for (IAttacker* attacker : attackers)
        {
            attacker->AddPendingAutoAttackEnabled(next);
        }
        galaxy->GetSelectionNotices().RefreshActionGrid();
    }
}
