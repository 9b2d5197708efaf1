#pragma once
// Cancels the last queued level of a research subject of the sender, refunding it.
// See ResearchUpgradeCommand.h for the checks and the provisional effect.

#include "Game/Network/ResearchUpgradeCommand.h"

namespace Kvar
{
    class RemoveResearchUpgradeCommand final : public ResearchUpgradeCommand
    {
    public:
        RemoveResearchUpgradeCommand() : ResearchUpgradeCommand(CommandID::RemoveResearchUpgrade, false) {}
    };
}
