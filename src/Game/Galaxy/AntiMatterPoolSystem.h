#pragma once
// Restores the antimatter of every living entity whose pool can hold some,
// in the order they were registered.

#include "Game/Entity/EntityList.h"
#include "Game/Entity/IndexedEntityList.h"

namespace Kvar
{
    class Entity;

    class AntiMatterPoolSystem
    {
    public:
        AntiMatterPoolSystem() = default;
        AntiMatterPoolSystem(const AntiMatterPoolSystem&) = delete;
        AntiMatterPoolSystem& operator=(const AntiMatterPoolSystem&) = delete;

        // Listed when it has a pool whose maximum is above 0 and it is alive.
        void AddEntity(Entity& entity);
        void RemoveEntity(Entity& entity);
        void Update(float timeStep);

        // The galaxy checks at start-up that it is empty.
        const EntityList& GetAntiMatterPoolList() const { return m_AntiMatterPoolList.GetList(); }

    private:
        IndexedEntityList m_AntiMatterPoolList;
    };
}
