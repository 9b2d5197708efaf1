#include "Game/Galaxy/StarSystem.h"

#include "Engine/Time/TimeSystem.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IShipBuilder.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Galaxy/PlanetSystem.h"

namespace Kvar
{
    void StarSystem::Update()
    {
        const EntityList* stars = m_Galaxy.GetStarEntities();
        if (stars == nullptr || g_TimeSystem.GetGameTimeTick() % m_UpdateInterval != 0)
        {
            return;
        }
        for (Entity* star : *stars)
        {
            PlanetSystem::UpdateShipFactory(*star, m_TimeStep);
        }
    }

    void StarSystem::RemoveEntity(Entity& entity)
    {
        if (const EntityList* stars = m_Galaxy.GetStarEntities())
        {
            for (Entity* star : *stars)
            {
                if (IShipBuilder* builder = star->GetIShipBuilderPtr())
                {
                    builder->ClearRallyPointsTo(entity);
                }
            }
        }
    }
}
