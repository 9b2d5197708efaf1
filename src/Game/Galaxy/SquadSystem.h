#pragma once
// The galaxy's squad step. The owners that carry squads are listed here;
// the squads themselves are the galaxy's Squad list. Update runs every owner
// first (launching, docking, rebuilding), then every squad (scuttling,
// upkeep without owner, retired fighters, parent); UpdatePositions refreshes
// each squad's last known basis from its first undocked fighter, else its
// owner.

#include "Game/Entity/EntityList.h"
#include "Game/Entity/IndexedEntityList.h"

namespace Kvar
{
    class Entity;
    class Galaxy;

    class SquadSystem
    {
    public:
        explicit SquadSystem(Galaxy& galaxy) : m_Galaxy(galaxy) {}
        // The list must be empty ("squadOwners.Size() == 0").
        ~SquadSystem();
        SquadSystem(const SquadSystem&) = delete;
        SquadSystem& operator=(const SquadSystem&) = delete;

        // Listed when it is an owner that carries squads.
        void AddEntity(Entity& entity);
        // Called on release. An owner leaves the list; squads whose illusion
        // owner the entity (a unit in space) was lose it and find their parent
        // again.
        void RemoveEntity(Entity& entity);
        void Update(float timeStep);
        void UpdatePositions();

        const EntityList& GetSquadOwners() const { return squadOwners.GetList(); }

    private:
        Galaxy& m_Galaxy;
        IndexedEntityList squadOwners;
    };
}
