#include "Game/Galaxy/BasisSampleSchedule.h"

#include "Game/Entity/Interfaces/IRender.h"

namespace Kvar
{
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
            for (IRender* render : group.renders)
            {
                render->SampleBasis();
            }
        }
    }
}
