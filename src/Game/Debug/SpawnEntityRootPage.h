#pragma once
// "Spawn Entity": at each opening, one page per target: "Active Player",
// "Random Player", then every normal player in the game in index order.

#include "Engine/Debug/DebugMenuPage.h"
#include "Game/Debug/SpawnEntitySelectEntityTypePage.h"

#include <memory>
#include <vector>

namespace Kvar
{
    class SpawnEntityRootPage final : public DebugMenuPage
    {
    public:
        explicit SpawnEntityRootPage(DebugMenu2* menu)
            : DebugMenuPage(menu, u"Spawn Entity", true)
        {
        }

        // Rebuilds the targets, then opens the page.
        void Execute(bool forward) override;

    private:
        std::vector<std::unique_ptr<SpawnEntitySelectEntityTypePage>> m_Targets;
    };
}
