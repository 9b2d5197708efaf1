/*
 * Does nothing without a running galaxy that has a pirate raid system; otherwise it only zeroes
 * the remaining wait and leaves the raid to that system.
 */
#include "Game/Debug/SpawnPirateRaidDebugMenuItem.h"

#include "Game/Debug/DebugMenuGame.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Galaxy/PirateRaidSystem.h"

namespace Kvar
{
    void SpawnPirateRaidDebugMenuItem::Execute(bool /*forward*/)
    {
        const Galaxy* galaxy = DebugMenuGame::Get().GetRunningGalaxy();
        if (PirateRaidSystem* raids = galaxy != nullptr ? galaxy->GetPirateRaidSystem() : nullptr)
        {
            raids->SetRemainingWaitingTime(0.0f);
        }
    }
}
