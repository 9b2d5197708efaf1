#pragma once
// One planet bonus definition: a new bonus of it on the sub-selected planet.

#include "Engine/Debug/DebugMenuItem2.h"
#include "Game/Entity/EntityDefName.h"

namespace Kvar
{
    class SpawnPlanetBonusItem final : public DebugMenuItem2
    {
    public:
        explicit SpawnPlanetBonusItem(const EntityDefName& bonusDefName);
        SpawnPlanetBonusItem(const SpawnPlanetBonusItem&) = delete;
        SpawnPlanetBonusItem& operator=(const SpawnPlanetBonusItem&) = delete;

        void Execute(bool forward) override;

    private:
        EntityDefName m_BonusDefName;
    };
}
