/*
 * Steps the auto-attack range of a group of attackers together. The first attacker collected
 * decides the next range and the others take that same value, so a mixed group is level after one
 * command. Both passes differ only in the context they read from and in whether they commit or add
 * a pending value.
 */
#include "Game/Network/ChangeAutoAttackRangeCommand.h"

#include "Game/Entity/Interfaces/IAttacker.h"
#include "Game/HUD/GalaxySelectionNotices.h"

namespace Kvar
{
    namespace
    {
        int NextRange(const IAttacker& first, UISimulationContext::Enum context)
        {
            // The remainder wraps the last range to the first: of three ranges, 2 gives (2 + 1) %
            // 3 = 0.
            return (int(first.GetAutoAttackRange(context)) + 1) % AutoAttackRange::EnumSize;
        }
    }

    void ChangeAutoAttackRangeCommand::Execute(Galaxy* galaxy)
    {
        const DynamicVector<IAttacker*, 1> attackers = CollectOwned(galaxy, &Entity::GetIAttackerPtr);
        if (attackers.IsEmpty())
        {
            return;
        }
        // Taken once before the loop, so every attacker gets the same step.
        const int next = NextRange(*attackers[0], UISimulationContext::Simulation);
        for (IAttacker* attacker : attackers)
        {
            attacker->SetAutoAttackRange(GetSenderPlayerIndex(), next);
        }
    }

    void ChangeAutoAttackRangeCommand::PreExecute(Galaxy* galaxy)
    {
        const DynamicVector<IAttacker*, 1> attackers = CollectOwned(galaxy, &Entity::GetIAttackerPtr);
        if (attackers.IsEmpty())
        {
            return;
        }
        const int next = NextRange(*attackers[0], UISimulationContext::UserInterface);
        for (IAttacker* attacker : attackers)
        {
            attacker->AddPendingAutoAttackRange(next);
        }
        galaxy->GetSelectionNotices().RefreshActionGrid();
    }
}
