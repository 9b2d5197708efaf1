#pragma once
// Owns the loaded brush sets (the skin elements of the window toolkit) and
// the two generation counters that tell brush references to resolve again.
// Core owns the one instance.

#include "Engine/DataStructures/DynamicVector.h"
#include "Engine/String/FixedString.h"

namespace Kvar
{
    class BrushSystem
    {
    public:
        class BrushSet
        {
        public:
            FixedString<256> m_FileName;
            bool onlyLoadOnDemand = false;
        };

        BrushSystem() = default;
        ~BrushSystem() = default;
        BrushSystem(const BrushSystem&) = delete;
        BrushSystem& operator=(const BrushSystem&) = delete;

        int GetGeneration() const { return generation; }
        int GetOnDemandGeneration() const { return onDemandGeneration; }
        int GetBrushSetCount() const { return brushSets.Size(); }

    private:
        int generation = 0;
        int onDemandGeneration = 0;
        DynamicVector<BrushSet, 0> brushSets;
    };
}
