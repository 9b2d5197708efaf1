#include "Game/Galaxy/OrderSystem.h"

#include "Engine/Debug/Verify.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IOrder.h"

namespace Kvar
{
    namespace
    {
        constexpr int ANY_ORDER = -1;
    }

    OrderSystem::~OrderSystem()
    {
        VerifyText(m_orderList.Size() == 0, u"m_orderList.Size() == 0");
    }

    void OrderSystem::AddEntity(Entity& entity)
    {
        m_orderList.PushBack(&entity);
    }

    void OrderSystem::RemoveEntity(Entity& entity)
    {
        if (IOrder* order = entity.GetIOrderPtr())
        {
            const EntityList::Iterator listed = m_orderList.Find(&entity);
            if (listed != m_orderList.End())
            {
                order->DetachFromEntity(&entity);
                m_orderList.Erase(listed);
            }
        }
        if (entity.GetISpatialPtr() == nullptr)
        {
            return;
        }
        for (Entity* holder : m_orderList)
        {
            holder->GetIOrderPtr()->RemoveOrdersWithTarget(&entity, ANY_ORDER);
        }
    }
}
