#pragma once
// "Planet Bonus": every planet bonus definition, in load order.

#include "Engine/Debug/DebugMenuPage.h"
#include "Game/Debug/SpawnPlanetBonusItem.h"

#include <memory>
#include <vector>

namespace Kvar
{
    class SpawnPlanetBonusPage final : public DebugMenuPage
    {
    public:
        explicit SpawnPlanetBonusPage(DebugMenu2* menu);

    private:
        std::vector<std::unique_ptr<SpawnPlanetBonusItem>> m_Entries;
    };
}
