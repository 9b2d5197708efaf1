#include "Game/Galaxy/SpatialSystem.h"

#include "Engine/Debug/Verify.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IRender.h"

namespace Kvar
{
    SpatialSystem::~SpatialSystem()
    {
        VerifyText(m_Entities.Size() == 0, u"m_Entities.Size() == 0");
    }

    void SpatialSystem::AddEntity(Entity& entity)
    {
        m_Entities.PushBack(entity);
    }

    void SpatialSystem::RemoveEntity(Entity& entity)
    {
        if (entity.GetISpatialPtr() != nullptr)
        {
            m_Entities.Erase(entity);
        }
    }

    void SpatialSystem::Update()
    {
        for (Entity* entity : m_Entities)
        {
            // A placed entity that is never drawn has no samples to take.
            if (IRender* render = entity->GetIRenderPtr())
            {
                render->SampleBasis();
            }
        }
    }
}
