/*
 * Keeps two records together: the list of entities with an order queue, and notes of which holders
 * may aim at which target. Joining, taking an order and loading write notes. A removal first takes
 * the entity off the list, then visits the noted holders so that they drop their orders on it.
 */
#include "Game/Galaxy/OrderSystem.h"

#include "Engine/Debug/Verify.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IOrder.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Galaxy/GalaxySystems.h"

namespace Kvar
{
    namespace
    {
        constexpr int ANY_ORDER = -1;

        bool OrderHolderAimsAt(const Entity& holder, const Entity& target)
        {
            return holder.GetIOrderPtr()->HoldsTarget(&target);
        }

        void OrderHolderDropsOrdersOn(Entity& holder, Entity& target)
        {
            holder.GetIOrderPtr()->RemoveOrdersWithTarget(&target, ANY_ORDER);
        }

        // The target remembered from before an automatic action is noted beside the queued ones,
        // since it too can point at an entity that is later removed.
        void NoteOrderTargets(Entity& holder, TargetHolders& notes)
        {
            const IOrder& orders = *holder.GetIOrderPtr();
            for (const IOrder::OrderSegment& segment : orders.GetOrderSegments())
            {
                notes.Note(holder, segment.m_target);
            }
            notes.Note(holder, orders.GetPreAutoActionTarget());
        }
    }

    OrderSystem::OrderSystem() : m_Holders(m_orderList, &OrderHolderAimsAt, &NoteOrderTargets) {}

    OrderSystem::~OrderSystem()
    {
        VerifyText(m_orderList.Size() == 0, u"m_orderList.Size() == 0");
    }

    void OrderSystem::AddEntity(Entity& entity)
    {
        m_orderList.PushBack(entity);
        m_Holders.NoteHeld(entity);
    }

    void OrderSystem::NoteTarget(Entity& holder, const Entity* target)
    {
        // The notes are reached through the holder's own galaxy, so a missing link on the way ends
        // the call quietly.
        const Galaxy* galaxy = target != nullptr ? holder.GetGalaxy() : nullptr;
        if (GalaxySystems* systems = galaxy != nullptr ? galaxy->GetSystems() : nullptr)
        {
            systems->orders.m_Holders.Note(holder, target);
        }
    }

    void OrderSystem::PostLoad() { m_Holders.NoteEveryHolder(); }

    void OrderSystem::RemoveEntity(Entity& entity)
    {
        if (IOrder* order = entity.GetIOrderPtr())
        {
            // An entity can have a queue without being listed; its queue is then left alone.
            if (m_orderList.Contains(entity))
            {
                order->DetachFromEntity(&entity);
                m_orderList.Erase(entity);
            }
        }
        // No holder is asked about an entity without a spatial interface.
        if (entity.GetISpatialPtr() != nullptr)
        {
            m_Holders.Visit(entity, false, &OrderHolderDropsOrdersOn);
        }
    }
}
