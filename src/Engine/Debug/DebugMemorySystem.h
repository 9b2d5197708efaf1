#pragma once
// The debug tools' memory view. This build tracks no allocation blocks: the
// table of blocks (g_DebugMemoryBlocks, place 6 of the program's globals)
// keeps one empty entry, so the view says that no memory information exists.
// The table is constant data: a run that never shows the view pays nothing.

#include "Engine/DataStructures/FixedArray.h"

#include <cstdint>

namespace Kvar
{
    class DebugMemorySystem
    {
    public:
        // One tracked block: where it starts and how many bytes it holds.
        struct BlockInfo
        {
            const void* address = nullptr;
            int64_t size = 0;
        };

        // The line "No Memory Info Available! ..." in red on black at
        // (5, 5), top left, split at ':'.
        static void RenderMemoryInfo();
    };

    extern FixedArray<DebugMemorySystem::BlockInfo, 1> g_DebugMemoryBlocks;
}
