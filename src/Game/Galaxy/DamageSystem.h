#pragma once
// Spreads the damage updates of every entity that can be hurt over the
// ticks (each gets its fast step once every 250 ticks and, one entity a tick,
// its slow step), and keeps the dead until they are released.
//
// A death lands in the dead list at once (AddDeadEntity, from
// IDamage::Kill). At the end of that tick DetachDeadEntities takes the entity
// out of the systems that hold only the living; it stays in the dead list,
// receiving its dead-time step every tick, until its release takes it out
// of both lists (RemoveEntity with released set). An entity that dies and
// is released in one tick never gets a dead-time step.
//
// Saved: "deadEntities" (IDs), "lastUpdateTime", "damageUpdater" (the
// updater's cursors); the galaxy adds the damaged entities to the updater
// again before its PostLoad.
//
// A released damage dealer is forgotten by the entities whose damage on its
// way names it, found through notes taken whenever such damage is queued.

#include "Engine/Archive/Archivable.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityList.h"
#include "Game/Entity/EntityStaggerUpdateCallback.h"
#include "Game/Entity/EntityStaggerUpdater.h"
#include "Game/Entity/Interfaces/IDamage.h"
#include "Game/Galaxy/TargetHolders.h"

#include <cstdint>

namespace Kvar
{
    class DamageSystem : public Archivable
    {
    public:
        static constexpr int FAST_UPDATE_PERIOD = 250;
        static constexpr int SLOW_UPDATE_INTERVAL = 1;
        static constexpr int SLOW_UPDATE_MAX_COUNT = 1;

        DamageSystem();
        // The dead list must be empty ("deadEntities.Size() == 0").
        virtual ~DamageSystem();
        DamageSystem(const DamageSystem&) = delete;
        DamageSystem& operator=(const DamageSystem&) = delete;

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        // Every tick.
        void Update();
        // The entity can be hurt: its updates are spread from now on.
        void AddEntity(Entity& entity);
        // Damage on its way to the entity names the dealer; a NULL dealer is
        // ignored, and so is an entity outside a started galaxy.
        static void NoteDamageDealer(Entity& entity, const Entity* dealer);
        // After a load: the updater's cursors are put back and every dealer
        // of damage on its way is noted.
        void PostLoad();
        // The entity has just died.
        void AddDeadEntity(Entity& entity);
        // Nothing happens before the release.
        void RemoveEntity(Entity& entity, bool released);
        // Loads what a removal or registration of the entity looks up first (AddressMap::Prefetch).
        void Prefetch(const Entity& entity) const
        {
            damageUpdater.Prefetch(entity);
            m_DealerHolders.Prefetch(entity);
        }
        // Between ticks: the target notes' tables grow ahead (TargetHolders::MakeRoom).
        void MakeRoom() { m_DealerHolders.MakeRoom(); }
        // The end of the tick: each entity that died since is taken out of the
        // living-only systems through systems.RemoveEntityFromSystems(entity,
        // false) (the galaxy), then hears that it is detached.
        template <class Systems>
        void DetachDeadEntities(Systems& systems);

        uint32_t GetCheckSum() const;
        // The galaxy's shut-down.
        void ResetLastUpdateTime() { lastUpdateTime = 0.0f; }

        const EntityList& GetDeadEntities() const { return deadEntities; }
        float GetLastUpdateTime() const { return lastUpdateTime; }
        EntityStaggerUpdater& GetDamageUpdater() { return damageUpdater; }
        const EntityStaggerUpdater& GetDamageUpdater() const { return damageUpdater; }

    private:
        class FastDamageUpdateCallback final : public EntityStaggerUpdateCallback
        {
        public:
            void Update(Entity* entity) override;
        };
        class SlowDamageUpdateCallback final : public EntityStaggerUpdateCallback
        {
        public:
            void Update(Entity* entity) override;
        };

        template <class IO>
        void Transfer(IO& io);

        FastDamageUpdateCallback m_FastCallback;
        SlowDamageUpdateCallback m_SlowCallback;
        EntityStaggerUpdater damageUpdater;
        TargetHolders m_DealerHolders;
        float lastUpdateTime = 0.0f;
        EntityList deadEntities;
    };

    template <class Systems>
    void DamageSystem::DetachDeadEntities(Systems& systems)
    {
        // The removal steps may not touch the dead list: they run with the
        // released flag clear, which leaves it alone.
        for (Entity* entity : deadEntities)
        {
            IDamage* damage = entity->GetIDamagePtr();
            if (damage != nullptr && damage->IsGalaxyDetachPending())
            {
                systems.RemoveEntityFromSystems(*entity, false);
                damage->ClearGalaxyDetachPending();
                damage->OnDetachedFromGalaxy();
            }
        }
    }
}
