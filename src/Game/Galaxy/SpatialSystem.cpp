/*
 * Keeps two collections in step: the placed entities, and the render parts among them that are
 * sampled each update.
 */
#include "Game/Galaxy/SpatialSystem.h"

#include "Engine/Debug/Verify.h"
#include "Engine/Time/TimeSystem.h"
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
        // A placed entity that is never drawn has no samples to take.
        IRender* render = entity.GetIRenderPtr();
        // A sample is added only when the list took the entity, so m_Samples never holds a render
        // part whose entity is not listed.
        if (m_Entities.PushBack(entity) && render != nullptr)
        {
            m_Samples.Add(*render);
        }
    }

    void SpatialSystem::Prefetch(const Entity& entity) const
    {
        m_Entities.Prefetch(entity);
        if (const IRender* render = entity.GetIRenderPtr())
        {
            m_Samples.Prefetch(*render);
        }
    }

    void SpatialSystem::RemoveEntity(Entity& entity)
    {
        // The sample goes only if the entity really left the list, so a second removal does
        // nothing.
        if (entity.GetISpatialPtr() != nullptr && m_Entities.Erase(entity))
        {
            if (const IRender* render = entity.GetIRenderPtr())
            {
                m_Samples.Remove(*render);
            }
        }
    }

    void SpatialSystem::Update()
    {
        if (m_Samples.Size() != 0)
        {
            m_Samples.Sample(g_TimeSystem.GetGameTimeTick());
        }
    }
}
