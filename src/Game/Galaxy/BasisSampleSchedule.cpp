#include "Game/Galaxy/BasisSampleSchedule.h"

#include "Engine/DataStructures/PrefetchLines.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IRender.h"
#include "Game/Entity/Interfaces/ISpatial.h"

namespace Kvar
{
    namespace
    {
        // How many samples ahead the hints run: a sample is a few copies,
        // far shorter than a miss, so several must be on their way at once.
        constexpr size_t SAMPLE_AHEAD = 8;

        const GalaxyBasis* SpatialBasisOf(const IRender& render)
        {
            const Entity* owner = render.GetOwnerEntity();
            const ISpatial* spatial = owner != nullptr ? owner->GetISpatialPtr() : nullptr;
            return spatial != nullptr ? &spatial->GetBasis() : nullptr;
        }
    }

    void BasisSampleSchedule::Add(IRender& render)
    {
        bool isNew = false;
        Position& position = m_Positions.Insert(&render, &isNew);
        if (!isNew)
        {
            return;
        }
        const int interval = render.GetTicksPerBasisSample();
        size_t group = 0;
        while (group < m_Groups.size() && m_Groups[group].ticksPerSample != interval)
        {
            ++group;
        }
        if (group == m_Groups.size())
        {
            m_Groups.push_back(Group{interval, {}});
        }
        std::vector<Entry>& entries = m_Groups[group].entries;
        position = Position{group, entries.size()};
        entries.push_back(Entry{&render, SpatialBasisOf(render)});
    }

    void BasisSampleSchedule::Remove(const IRender& render)
    {
        const Position* found = m_Positions.Find(&render);
        if (found == nullptr)
        {
            return;
        }
        const Position position = *found;
        std::vector<Entry>& entries = m_Groups[position.group].entries;
        const Entry last = entries.back();
        entries.pop_back();
        if (last.render != &render)
        {
            entries[position.index] = last;
            m_Positions.Find(last.render)->index = position.index;
        }
        m_Positions.Erase(&render);
    }

    void BasisSampleSchedule::Sample(int tick) const
    {
        for (const Group& group : m_Groups)
        {
            // The same test as IRender::SampleBasis makes for itself.
            if (tick % group.ticksPerSample != 0)
            {
                continue;
            }
            // The renders and their bases are scattered over the heap (tens
            // of thousands at pool scale); each entry names both, so the
            // walk loads them ahead with no pointer of its own to wait for.
            const std::vector<Entry>& entries = group.entries;
            const size_t count = entries.size();
            for (size_t i = 0; i < count; ++i)
            {
                if (i + SAMPLE_AHEAD < count)
                {
                    const Entry& ahead = entries[i + SAMPLE_AHEAD];
                    ahead.render->PrefetchSample();
                    if (ahead.spatialBasis != nullptr)
                    {
                        PrefetchObject(*ahead.spatialBasis);
                    }
                }
                const Entry& entry = entries[i];
                if (entry.spatialBasis != nullptr)
                {
                    entry.render->SampleBasis(*entry.spatialBasis);
                }
                else
                {
                    entry.render->SampleBasis();
                }
            }
        }
    }
}
