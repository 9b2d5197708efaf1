#include "Game/Galaxy/BasisSampleSchedule.h"

#include "Game/Entity/Interfaces/IRender.h"

namespace Kvar
{
    void BasisSampleSchedule::Add(IRender& render)
    {
        if (m_Positions.count(&render) != 0)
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
        m_Positions.emplace(&render, Position{group, renders.size()});
        renders.push_back(&render);
    }

    void BasisSampleSchedule::Remove(const IRender& render)
    {
        const auto found = m_Positions.find(&render);
        if (found == m_Positions.end())
        {
            return;
        }
        const Position position = found->second;
        m_Positions.erase(found);
        std::vector<IRender*>& renders = m_Groups[position.group].renders;
        IRender* last = renders.back();
        renders.pop_back();
        if (last != &render)
        {
            renders[position.index] = last;
            m_Positions[last].index = position.index;
        }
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
