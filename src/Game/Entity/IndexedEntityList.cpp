#include "Game/Entity/IndexedEntityList.h"

namespace Kvar
{
    bool IndexedEntityList::PushBack(Entity& entity)
    {
        const auto [position, isNew] = m_Positions.try_emplace(&entity);
        if (isNew)
        {
            position->second.position = m_List.Insert(m_List.End(), &entity);
            position->second.order = ++m_LastOrder;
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
        m_List.Erase(position->second.position);
        m_Positions.erase(position);
        return true;
    }

    uint64_t IndexedEntityList::GetOrder(const Entity* entity) const
    {
        const auto position = m_Positions.find(entity);
        return position != m_Positions.end() ? position->second.order : 0;
    }

    void IndexedEntityList::Clear()
    {
        m_List.Clear();
        m_Positions.clear();
    }
}
