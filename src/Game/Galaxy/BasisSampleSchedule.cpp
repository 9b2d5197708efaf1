#include "Game/Galaxy/BasisSampleSchedule.h"

#include "Game/Entity/Interfaces/IRender.h"

namespace Kvar
{
    namespace
    {
        // How many samples ahead each stage of the hints runs.
        constexpr size_t SAMPLE_AHEAD = 12;
        constexpr size_t OWNER_AHEAD = 8;
        constexpr size_t BASIS_AHEAD = 4;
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
        std::vector<IRender*>& renders = m_Groups[group].renders;
        position = Position{group, renders.size()};
        renders.push_back(&render);
    }

    void BasisSampleSchedule::Remove(const IRender& render)
    {
        const Position* found = m_Positions.Find(&render);
        if (found == nullptr)
        {
            return;
        }
        const Position position = *found;
        std::vector<IRender*>& renders = m_Groups[position.group].renders;
        IRender* last = renders.back();
        renders.pop_back();
        if (last != &render)
        {
            renders[position.index] = last;
            m_Positions.Find(last)->index = position.index;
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
            // A sample is a few copies, but its render, entity and basis are
            // scattered over the heap (tens of thousands at pool scale): the
            // walk loads them in stages ahead, each behind the pointer it
            // follows, rather than waiting for every miss in turn.
            const std::vector<IRender*>& renders = group.renders;
            const size_t count = renders.size();
            for (size_t i = 0; i < count; ++i)
            {
                if (i + SAMPLE_AHEAD < count)
                {
                    renders[i + SAMPLE_AHEAD]->PrefetchSample();
                }
                if (i + OWNER_AHEAD < count)
                {
                    renders[i + OWNER_AHEAD]->PrefetchOwner();
                }
                if (i + BASIS_AHEAD < count)
                {
                    renders[i + BASIS_AHEAD]->PrefetchSpatialBasis();
                }
                renders[i]->SampleBasis();
            }
        }
    }
}
