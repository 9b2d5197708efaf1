/*
 * Keeps the list of entities with moving sounds and updates those sounds at a fixed tick interval.
 */
#include "Game/Galaxy/SoundPositionSystem.h"

#include "Engine/Debug/Verify.h"
#include "Engine/Time/TimeSystem.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IMovingSound.h"

namespace Kvar
{
    SoundPositionSystem::~SoundPositionSystem()
    {
        VerifyText(m_SoundEntityList.Size() == 0, u"m_SoundEntityList.Size() == 0");
    }

    // The entity must have an IMovingSound part, as Update uses that pointer without a check.
    void SoundPositionSystem::AddEntity(Entity& entity)
    {
        m_SoundEntityList.PushBack(entity);
    }

    void SoundPositionSystem::RemoveEntity(Entity& entity)
    {
        if (!m_SoundEntityList.Contains(entity))
        {
            return;
        }
        if (IMovingSound* sound = entity.GetIMovingSoundPtr())
        {
            sound->StopMovingSounds();
        }
        m_SoundEntityList.Erase(entity);
    }

    void SoundPositionSystem::Update()
    {
        // With the interval of 50, ticks 100 and 150 pass and 120 returns here.
        if (g_TimeSystem.GetTick() % m_UpdateInterval != 0)
        {
            return;
        }
        for (Entity* entity : m_SoundEntityList)
        {
            entity->GetIMovingSoundPtr()->Update();
        }
    }
}
