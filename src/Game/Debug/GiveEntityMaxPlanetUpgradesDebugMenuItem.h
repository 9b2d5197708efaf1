#pragma once
// "Give All Planet Upgrades": each selected planet reaches the last stage of
// every upgrade path but Home.

#include "Game/Debug/AllSelectedEntitiesDebugMenuItem.h"

namespace Kvar
{
    class GiveEntityMaxPlanetUpgradesDebugMenuItem final : public AllSelectedEntitiesDebugMenuItem
    {
    public:
        GiveEntityMaxPlanetUpgradesDebugMenuItem()
            : AllSelectedEntitiesDebugMenuItem(u"Give All Planet Upgrades")
        {
        }

        void ExecuteOnEntity(bool forward, Entity& entity) override;
    };
}
