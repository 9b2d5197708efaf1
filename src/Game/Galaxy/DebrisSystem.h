#pragma once
// Turns a dying entity into debris pieces and releases each piece once it
// has expired; every piece is looked at once every 50 ticks.
//
// Saved: "debrisUpdater" (the updater's cursors); the galaxy adds the pieces
// to the updater again before its PostLoad.

#include "Engine/Archive/Archivable.h"
#include "Game/Entity/EntityStaggerUpdateCallback.h"
#include "Game/Entity/EntityStaggerUpdater.h"

namespace Kvar
{
    class Entity;

    class DebrisSystem : public Archivable
    {
    public:
        static constexpr int UPDATE_PERIOD = 50;

        DebrisSystem();
        virtual ~DebrisSystem() = default;
        DebrisSystem(const DebrisSystem&) = delete;
        DebrisSystem& operator=(const DebrisSystem&) = delete;

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        // Every tick.
        void Update();
        void AddEntity(Entity& entity);
        void RemoveEntity(Entity& entity);
        // The pieces the dying entity leaves, made in its galaxy.
        void SpawnDebris(Entity& entity);

        EntityStaggerUpdater& GetDebrisUpdater() { return debrisUpdater; }
        const EntityStaggerUpdater& GetDebrisUpdater() const { return debrisUpdater; }

    private:
        class DebrisUpdateCallback final : public EntityStaggerUpdateCallback
        {
        public:
            void Update(Entity* entity) override;
        };

        template <class IO>
        void Transfer(IO& io);

        DebrisUpdateCallback m_Callback;
        EntityStaggerUpdater debrisUpdater;
    };
}
