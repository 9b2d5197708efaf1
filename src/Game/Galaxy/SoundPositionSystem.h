#pragma once
// The entities that carry moving sounds (alive when they joined). The sound
// system, not the galaxy's tick, brings their sounds to the entities'
// places, at most once per 50 of its own ticks; the galaxy sets this system
// on the sound system while it is started.

#include "Engine/Sound/MovingSoundUpdater.h"
#include "Game/Entity/EntityList.h"
#include "Game/Entity/IndexedEntityList.h"

namespace Kvar
{
    class Entity;

    class SoundPositionSystem : public MovingSoundUpdater
    {
    public:
        static constexpr int UPDATE_INTERVAL = 50;

        SoundPositionSystem() = default;
        // The list must be empty.
        ~SoundPositionSystem();
        SoundPositionSystem(const SoundPositionSystem&) = delete;
        SoundPositionSystem& operator=(const SoundPositionSystem&) = delete;

        void AddEntity(Entity& entity);
        // A listed entity's sounds are stopped and let go, then it leaves.
        void RemoveEntity(Entity& entity);
        // Loads what a removal or registration of the entity looks up first (AddressMap::Prefetch).
        void Prefetch(const Entity& entity) const { m_SoundEntityList.Prefetch(entity); }
        // Acts only when the time system's own tick is a multiple of the interval.
        void Update();
        void UpdateMovingSounds() override { Update(); }

        const EntityList& GetEntities() const { return m_SoundEntityList.GetList(); }

    private:
        IndexedEntityList m_SoundEntityList;
        int m_UpdateInterval = UPDATE_INTERVAL;
    };
}
