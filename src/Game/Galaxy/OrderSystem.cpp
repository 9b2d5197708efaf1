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
        m_orderList.PushBack(entity);
    }

    void OrderSystem::RemoveEntity(Entity& entity)
    {
        if (IOrder* order = entity.GetIOrderPtr())
        {
            if (m_orderList.Contains(entity))
            {
                order->DetachFromEntity(&entity);
                m_orderList.Erase(entity);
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
