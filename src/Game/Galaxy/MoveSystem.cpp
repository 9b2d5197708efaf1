#include "Game/Galaxy/MoveSystem.h"

#include "Engine/Debug/Verify.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IMove.h"

namespace Kvar
{
    MoveSystem::~MoveSystem()
    {
        VerifyText(m_MoveEntityList.Size() == 0, u"m_MoveEntityList.Size() == 0");
    }

    void MoveSystem::AddEntity(Entity& entity)
    {
        m_MoveEntityList.PushBack(entity);
    }

    void MoveSystem::RemoveEntity(Entity& entity)
    {
        if (IMove* move = entity.GetIMovePtr())
        {
            if (m_MoveEntityList.Contains(entity))
            {
                move->ClearForReleasedOwner(&entity);
                m_MoveEntityList.Erase(entity);
            }
        }
        if (entity.GetISpatialPtr() == nullptr)
        {
            return;
        }
        for (Entity* mover : m_MoveEntityList)
        {
            mover->GetIMovePtr()->RemoveMoveSegmentsWithTarget(&entity);
        }
    }

    void MoveSystem::OnEntityLostTargetability(Entity& entity)
    {
        for (Entity* mover : m_MoveEntityList)
        {
            IMove* move = mover->GetIMovePtr();
            if (mover == &entity)
            {
                move->Stop();
            }
            move->RemoveMoveSegmentsWithTarget(&entity);
        }
    }
}
