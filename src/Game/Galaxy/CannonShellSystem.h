#pragma once
// Flies every cannon shell of the galaxy towards its planet.

#include "Game/Entity/EntityList.h"
#include "Game/Entity/IndexedEntityList.h"

namespace Kvar
{
    class Entity;

    class CannonShellSystem
    {
    public:
        CannonShellSystem() = default;
        // The list must be empty ("cannonShells.Size() == 0").
        ~CannonShellSystem();
        CannonShellSystem(const CannonShellSystem&) = delete;
        CannonShellSystem& operator=(const CannonShellSystem&) = delete;

        void AddEntity(Entity& entity);
        void RemoveEntity(Entity& entity);
        void Update(float timeStep);

        const EntityList& GetCannonShells() const { return cannonShells.GetList(); }

    private:
        IndexedEntityList cannonShells;
    };
}
