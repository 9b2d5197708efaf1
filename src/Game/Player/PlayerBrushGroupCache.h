#pragma once
// The group a theme or picture reference names, found by name in its system
// on use and cached. The cache is dropped by the reference's Read and
// whenever the system has loaded or unloaded since it was taken, and the
// system checks the index against its group count, so a reference never
// reaches past the groups.

#include "Game/Player/PlayerBrushGroupSystem.h"

namespace Kvar
{
    class PlayerBrushGroupCache
    {
    public:
        void Reset()
        {
            m_IsResolved = false;
            m_GroupIndex = -1;
        }

        template <class Group>
        const Group* Resolve(const PlayerBrushGroupSystem<Group>& system, const char16_t* groupName)
        {
            if (!m_IsResolved || m_Generation != system.GetGeneration())
            {
                m_IsResolved = true;
                m_Generation = system.GetGeneration();
                m_GroupIndex = system.FindGroupIndex(groupName);
            }
            return system.GetGroup(m_GroupIndex);
        }

    private:
        bool m_IsResolved = false;
        int m_GroupIndex = -1;
        unsigned m_Generation = 0;
    };
}
