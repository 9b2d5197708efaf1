/*
 * Lists the entities that bomb planets and, when a planet is removed, walks the whole list to
 * clear it from those still targeting it, as no notes of targets are kept.
 */
#include "Game/Galaxy/BombPlanetSystem.h"

#include "Engine/Debug/Verify.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IBombPlanet.h"

namespace Kvar
{
    BombPlanetSystem::~BombPlanetSystem()
    {
        VerifyText(m_BombPlanetEntities.Size() == 0, u"m_BombPlanetEntities.Size() == 0");
    }

    void BombPlanetSystem::AddEntity(Entity& entity)
    {
        // Nothing is checked here: a planet's removal uses each listed entity's bombing part
        // directly, so it must have one.
        m_BombPlanetEntities.PushBack(entity);
    }

    void BombPlanetSystem::RemoveEntity(Entity& entity)
    {
        if (entity.GetIPlanetPtr() != nullptr)
        {
            for (Entity* bomber : m_BombPlanetEntities)
            {
                IBombPlanet* bombing = bomber->GetIBombPlanetPtr();
                if (bombing->GetTarget() == &entity)
                {
                    bombing->ClearTarget();
                }
            }
        }
        if (entity.GetIBombPlanetPtr() != nullptr)
        {
            m_BombPlanetEntities.Erase(entity);
        }
    }
}
