#pragma once
// The empire window's cache for one entity in one place of its tree. Only
// whether the node is expanded is the entity's own (and saved); the rest is
// the window's layout, rebuilt at most once per rebuild of the window: Reset
// with the window's rebuild counter clears it unless it is already that
// rebuild's. A new record is expanded and belongs to no rebuild (-1).

#include "Engine/DataStructures/FixedArray.h"
#include "Game/Entity/EntityList.h"

#include <cstdint>

namespace Kvar
{
    class EmpireWindowInfo
    {
    public:
        static constexpr int LAYOUT_GROUP_COUNT = 3;
        static constexpr int LAYOUT_GROUP_SIZE = 4;

        EmpireWindowInfo() = default;
        EmpireWindowInfo(const EmpireWindowInfo&) = delete;
        EmpireWindowInfo& operator=(const EmpireWindowInfo&) = delete;

        void Reset(int32_t stamp);

        bool areChildrenVisible = true;
        int32_t generation = -1;
        EntityList children;
        EntityList stackedEntities;
        bool layoutFlags[2] = {false, false};
        int32_t layoutValues[LAYOUT_GROUP_COUNT][LAYOUT_GROUP_SIZE] = {};
        int32_t layoutIndices[2] = {-1, -1};
    };
}
