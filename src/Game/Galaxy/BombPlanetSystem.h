#pragma once
// The galaxy's planet bombers (registered alive); a planet that leaves is
// no bomber's target any more.

#include "Game/Entity/EntityList.h"
#include "Game/Entity/IndexedEntityList.h"

namespace Kvar
{
    class Entity;

    class BombPlanetSystem
    {
    public:
        BombPlanetSystem() = default;
        // The list must be empty ("m_BombPlanetEntities.Size() == 0").
        ~BombPlanetSystem();
        BombPlanetSystem(const BombPlanetSystem&) = delete;
        BombPlanetSystem& operator=(const BombPlanetSystem&) = delete;

        void AddEntity(Entity& entity);
        void RemoveEntity(Entity& entity);

        const EntityList& GetBombPlanetEntities() const { return m_BombPlanetEntities.GetList(); }

    private:
        IndexedEntityList m_BombPlanetEntities;
    };
}
