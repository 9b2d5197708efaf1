#pragma once
// The galaxy's cargo ships: the frigates whose cargo type is set. They take
// a step of their run on the galaxy's slow tick and hear of every entity
// that leaves the game. A cargo ship that dies stays listed until it is
// released.

#include "Game/Entity/EntityList.h"
#include "Game/Entity/IndexedEntityList.h"

namespace Kvar
{
    class Entity;

    class CargoSystem
    {
    public:
        CargoSystem() = default;
        // The list must be empty ("cargoShips.Size() == 0").
        ~CargoSystem();
        CargoSystem(const CargoSystem&) = delete;
        CargoSystem& operator=(const CargoSystem&) = delete;

        // Listed when it is a cargo ship.
        void AddEntity(Entity& entity);
        void RemoveEntity(Entity& entity, bool released);
        void Update();

        const EntityList& GetCargoShips() const { return cargoShips.GetList(); }

    private:
        IndexedEntityList cargoShips;
    };
}
