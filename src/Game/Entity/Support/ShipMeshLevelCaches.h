#pragma once
// What a ship definition learns from each of its level meshes at run time
// and never reads from or writes to its file: per level mesh the buff attach
// points, the weapon points, the hangar points, the bombing effect points
// and the exhaust points (the flair effects live with the level list's own
// entries). The first ship that binds a level's mesh fills that level's
// tables; the last one to let go empties them.
//
// Made at the first request, so a record that only a conversion reads
// carries none; a copy of a record starts without one, and an assignment
// keeps the one in use.

#include "Engine/DataStructures/FixedArray.h"
#include "Engine/Debug/Verify.h"
#include "Game/Entity/Interfaces/IBombPlanet.h"
#include "Game/Entity/Interfaces/IBuffContainerDef.h"
#include "Game/Entity/Interfaces/ISquadOwner.h"
#include "Game/Entity/Interfaces/IWeaponOwnerMeshDefData.h"
#include "Game/Render/Effect/ExhaustParticleEffectMeshDefData.h"

#include <memory>

namespace Kvar
{
    struct ShipMeshLevelData
    {
        IBuffContainerDef buffAttachPoints;
        IWeaponOwnerMeshDefData weaponPoints;
        SquadOwnerMeshDefData hangarPoints;
        IBombPlanet::BombMeshData bombPoints;
        ExhaustParticleEffectMeshDefData exhaustPoints;
    };

    template <int LEVEL_COUNT>
    class ShipMeshLevelCaches
    {
    public:
        ShipMeshLevelCaches() = default;
        ShipMeshLevelCaches(const ShipMeshLevelCaches&) {}
        ShipMeshLevelCaches& operator=(const ShipMeshLevelCaches&) { return *this; }

        // An index outside the level list is reported and answered with the
        // first level's tables.
        ShipMeshLevelData& Get(int level) const
        {
            if (m_pLevels == nullptr)
            {
                m_pLevels = std::make_unique<FixedArray<ShipMeshLevelData, LEVEL_COUNT>>();
            }
            if (!Verify(level >= 0 && level < LEVEL_COUNT))
            {
                level = 0;
            }
            return (*m_pLevels)[level];
        }

    private:
        mutable std::unique_ptr<FixedArray<ShipMeshLevelData, LEVEL_COUNT>> m_pLevels;
    };
}
