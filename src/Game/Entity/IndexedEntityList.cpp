#include "Game/Entity/IndexedEntityList.h"

namespace Kvar
{
    bool IndexedEntityList::PushBack(Entity& entity)
    {
        const auto [position, isNew] = m_Positions.try_emplace(&entity);
        if (isNew)
        {
            position->second = m_List.Insert(m_List.End(), &entity);
        }
        return isNew;
    }

    bool IndexedEntityList::Erase(const Entity& entity)
    {
        const auto position = m_Positions.find(&entity);
        if (position == m_Positions.end())
        {
            return false;
        }
        m_List.Erase(position->second);
        m_Positions.erase(position);
        return true;
    }

    void IndexedEntityList::Clear()
    {
        m_List.Clear();
        m_Positions.clear();
    }
}
