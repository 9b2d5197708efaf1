/*
 * Decides whether a displayed value includes the local player's pending changes, settling the
 * simulation context before it looks at any galaxy.
 */
#include "Game/Player/UISimulationValue.h"

#include "Game/Core/GalaxyGame.h"
#include "Game/Debug/GalaxyDebugSwitches.h"
#include "Game/Galaxy/Galaxy.h"

namespace Kvar
{
    bool ShowsPendingChanges(UISimulationContext::Enum context)
    {
        if (context != UISimulationContext::UserInterface)
        {
            return false;
        }
        const Galaxy* galaxy = Galaxy::GetRunningGalaxy();
        // Without a running galaxy there are no switches or migration flag to ask, so pending
        // changes are shown.
        if (galaxy == nullptr)
        {
            return true;
        }
        const GalaxyDebugSwitches& switches = galaxy->GetDebugSwitches();
        return !switches.IsForceShowSimulationValues() && !switches.ShowsSimulationValuesOnly() &&
               !galaxy->GetGame().HasHostMigrated();
    }
}
