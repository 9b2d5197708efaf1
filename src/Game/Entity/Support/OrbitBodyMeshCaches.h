#pragma once
// What an orbit body's definition learns from each mesh its bodies bind and
// never reads from or writes to its file: the buff attach points and the
// flair effects found on that mesh. A planet type has one mesh per variant
// and the ruined mesh besides, and the points of one mesh mean nothing on
// another, so each mesh gets its own tables: the first body that binds it
// fills them, the last one to let go empties them.
//
// Made at the first request, so a record that only a conversion reads
// carries none; a copy of a record starts without one, and an assignment
// keeps the one in use.

#include "Engine/DataStructures/FixedArray.h"
#include "Engine/Debug/Verify.h"
#include "Game/Entity/Interfaces/IBuffContainerDef.h"
#include "Game/Entity/Support/FlairEffectsDef.h"

#include <memory>

namespace Kvar
{
    template <int FLAIR_POINTS>
    struct OrbitBodyMeshTables
    {
        IBuffContainerDef buffAttachPoints;
        FlairEffectsDef<FLAIR_POINTS> flair;
    };

    template <int FLAIR_POINTS, int MESH_COUNT>
    class OrbitBodyMeshCaches
    {
    public:
        using Tables = OrbitBodyMeshTables<FLAIR_POINTS>;

        OrbitBodyMeshCaches() = default;
        OrbitBodyMeshCaches(const OrbitBodyMeshCaches&) {}
        OrbitBodyMeshCaches& operator=(const OrbitBodyMeshCaches&) { return *this; }

        // An index outside the meshes is reported and answered with the
        // first mesh's tables.
        Tables& Get(int index) const
        {
            if (m_pTables == nullptr)
            {
                m_pTables = std::make_unique<FixedArray<Tables, MESH_COUNT>>();
            }
            if (!Verify(index >= 0 && index < MESH_COUNT))
            {
                index = 0;
            }
            return (*m_pTables)[index];
        }

    private:
        mutable std::unique_ptr<FixedArray<Tables, MESH_COUNT>> m_pTables;
    };
}
