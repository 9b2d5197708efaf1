#pragma once
// The exhaust trails one camera draws this frame, grouped by texture so that
// each group is one batch: one group (its texture is its first entry's), at
// most 199 entries. The camera system keeps one per camera and empties it
// between frames.

#include "Engine/DataStructures/FixedVector.h"

namespace Kvar
{
    class ExhaustTrailEffect;

    class ExhaustTrailRenderList
    {
    public:
        static constexpr int MAX_GROUPS = 1;
        static constexpr int GROUP_CAPACITY = 200;
        // One slot of a group stays free.
        static constexpr int MAX_GROUP_ENTRIES = GROUP_CAPACITY - 1;

        using Group = FixedVector<ExhaustTrailEffect*, GROUP_CAPACITY>;

        void Clear() { groups.Clear(); }

        FixedVector<Group, MAX_GROUPS> groups;
    };
}
