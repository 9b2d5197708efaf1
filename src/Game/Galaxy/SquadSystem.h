#pragma once
// The galaxy's squad step. The owners that carry squads are listed here;
// the squads themselves are the galaxy's Squad list. Update runs every owner
// first (launching, docking, rebuilding), then every squad (scuttling,
// upkeep without owner, retired fighters, parent); UpdatePositions refreshes
// each squad's last known basis from its first undocked fighter, else its
// owner. The squads that may have an entity as their illusion owner are
// found through notes taken whenever one gets one.

#include "Game/Entity/EntityList.h"
#include "Game/Entity/IndexedEntityList.h"
#include "Game/Galaxy/TargetHolders.h"

namespace Kvar
{
    class Entity;
    class Galaxy;

    class SquadSystem
    {
    public:
        explicit SquadSystem(Galaxy& galaxy);
        // The list must be empty ("squadOwners.Size() == 0").
        ~SquadSystem();
        SquadSystem(const SquadSystem&) = delete;
        SquadSystem& operator=(const SquadSystem&) = delete;

        // Every registered entity: listed when it is an owner that carries
        // squads; a squad's illusion owner so far is noted.
        void AddEntity(Entity& entity);
        // The squad got the illusion owner; a NULL one is ignored, and so is a
        // squad outside a started galaxy.
        static void NoteIllusionOwner(Entity& squad, const Entity* illusionOwner);
        // After a load: every squad's illusion owner is noted.
        void PostLoad();
        // Called on release. An owner leaves the list; squads whose illusion
        // owner the entity (a unit in space) was lose it and find their parent
        // again.
        void RemoveEntity(Entity& entity);
        // Loads what a removal or registration of the entity looks up first (AddressMap::Prefetch).
        void Prefetch(const Entity& entity) const { m_IllusionHolders.Prefetch(entity); }
        // Between ticks: the target notes' tables grow ahead (TargetHolders::MakeRoom).
        void MakeRoom() { m_IllusionHolders.MakeRoom(); }
        void Update(float timeStep);
        void UpdatePositions();

        const EntityList& GetSquadOwners() const { return squadOwners.GetList(); }

    private:
        Galaxy& m_Galaxy;
        IndexedEntityList squadOwners;
        TargetHolders m_IllusionHolders;
    };
}
