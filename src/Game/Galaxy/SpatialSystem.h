#pragma once
// Every placed entity, sampled once per tick for smooth drawing: each one's
// render part takes its tick sample of the spatial basis. A dead entity
// stays sampled until its release. The samples follow the schedule
// (BasisSampleSchedule.h), which walks only the entities due in the tick.

#include "Game/Entity/EntityList.h"
#include "Game/Entity/IndexedEntityList.h"
#include "Game/Galaxy/BasisSampleSchedule.h"

namespace Kvar
{
    class Entity;

    class SpatialSystem
    {
    public:
        SpatialSystem() = default;
        // The list must be empty.
        virtual ~SpatialSystem();
        SpatialSystem(const SpatialSystem&) = delete;
        SpatialSystem& operator=(const SpatialSystem&) = delete;

        void AddEntity(Entity& entity);
        // Only for a release.
        void RemoveEntity(Entity& entity);
        // Loads what a removal or registration of the entity looks up first (AddressMap::Prefetch).
        void Prefetch(const Entity& entity) const;
        void Update();

        const EntityList& GetEntities() const { return m_Entities.GetList(); }

    private:
        IndexedEntityList m_Entities;
        // The drawn ones of m_Entities.
        BasisSampleSchedule m_Samples;
    };
}
