#include "Game/Player/UISimulationValue.h"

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
        return galaxy == nullptr || !galaxy->GetDebugSwitches().IsForceShowSimulationValues();
    }
}
