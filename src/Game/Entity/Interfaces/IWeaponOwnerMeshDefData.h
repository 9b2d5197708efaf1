#pragma once
// The weapon points of one owner definition on one mesh, shared by every
// owner of that definition: per weapon and bank the indexes of the mesh
// points that fire into the bank (at most 20), or a fallback point at the
// owner's centre for a bank that deals damage but has no point. The first
// owner set up fills it; it is emptied when the last one lets go.

#include "Engine/DataStructures/FixedArray.h"
#include "Engine/DataStructures/FixedVector.h"
#include "Game/Entity/Support/PointInfo.h"
#include "Game/Entity/Support/WeaponBank.h"

namespace Kvar
{
    struct IWeaponOwnerMeshDefData
    {
        static constexpr int MAX_POINTS_PER_BANK = 20;
        static constexpr int MAX_WEAPONS = 3;

        struct WeaponPointsInfo
        {
            int numPoints = 0;
            int pointIndices[MAX_POINTS_PER_BANK] = {};
            const PointInfo* defaultValidWeaponPointInfo = nullptr;

            // The listed points plus the fallback point.
            int GetPointCount() const { return numPoints + (defaultValidWeaponPointInfo != nullptr ? 1 : 0); }
        };
        using WeaponPointsInfoPerBank = FixedArray<WeaponPointsInfo, WeaponBank::EnumSize>;

        // Position at the origin, forward along the bank's direction of the
        // identity orientation; built on first use.
        static const FixedArray<PointInfo, WeaponBank::EnumSize>& GetDefaultWeaponPointInfoPerBank();

        FixedVector<WeaponPointsInfoPerBank, MAX_WEAPONS> weapons;
        int setupReferenceCount = 0;
    };
}
