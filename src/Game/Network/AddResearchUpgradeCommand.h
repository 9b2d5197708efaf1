#pragma once
// Queues the next level of a research subject of the sender, paying for it.
// See ResearchUpgradeCommand.h for the checks and the provisional effect.

#include "Game/Network/ResearchUpgradeCommand.h"

namespace Kvar
{
    class AddResearchUpgradeCommand final : public ResearchUpgradeCommand
    {
    public:
        AddResearchUpgradeCommand() : ResearchUpgradeCommand(CommandID::AddResearchUpgrade, true) {}
    };
}
