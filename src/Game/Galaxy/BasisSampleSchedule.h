#pragma once
// The spatial system's schedule of basis samples: the drawn entities grouped
// by their sample interval, so that a tick walks only the groups whose
// interval divides it. With intervals of 10 and 50 ticks, nine ticks in ten
// walk nothing, where the plain rule (every entity's IRender::SampleBasis
// every tick, which does nothing off its interval) walked every entity.
//
// Invariant: an entity is in at most one group, the one of its
// IRender::GetTicksPerBasisSample, which never changes. Order inside a group
// is not kept (a removal moves the group's last entry into the hole): a
// sample reads and writes only its own entity, so the order of the samples
// of one tick cannot be seen.
//
// Beside each render the group keeps the address of its entity's spatial
// basis, which is the same object for the entity's whole life
// (ISpatial::GetBasis): a walk then finds everything a sample reads in the
// group itself and loads it in one stage, where asking the entity for its
// spatial part first waited for the entity's own line.

#include "Game/Entity/AddressMap.h"

#include <cstddef>
#include <vector>

namespace Kvar
{
    class GalaxyBasis;
    class IRender;

    class BasisSampleSchedule
    {
    public:
        void Add(IRender& render);
        // Nothing when the render is not scheduled.
        void Remove(const IRender& render);
        // Loads the render's place ahead of its removal (AddressMap::Prefetch).
        void Prefetch(const IRender& render) const { m_Positions.Prefetch(&render); }
        // IRender::SampleBasis of every render whose interval divides the tick.
        void Sample(int tick) const;
        size_t Size() const { return m_Positions.Size(); }

    private:
        struct Entry
        {
            IRender* render;
            // NULL for an entity without a spatial part, whose sample
            // reports it.
            const GalaxyBasis* spatialBasis;
        };
        struct Group
        {
            int ticksPerSample;
            std::vector<Entry> entries;
        };

        std::vector<Group> m_Groups;
        // Each render's group and place in it.
        struct Position
        {
            size_t group = 0;
            size_t index = 0;
        };
        AddressMap<Position> m_Positions;
    };
}
