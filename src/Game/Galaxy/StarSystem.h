#pragma once
// The ship factories at stars. Called every tick, it acts only on ticks
// that are multiples of its interval, with its own time step.

#include "Game/Galaxy/RallyTargetHolders.h"

namespace Kvar
{
    class Entity;
    class Galaxy;

    class StarSystem
    {
    public:
        static constexpr int UPDATE_INTERVAL = 50;
        static constexpr float TIME_STEP = 0.5f;

        explicit StarSystem(Galaxy& galaxy);
        virtual ~StarSystem() = default;
        StarSystem(const StarSystem&) = delete;
        StarSystem& operator=(const StarSystem&) = delete;

        void Update();
        // Every registered entity: a star's rally targets so far are noted.
        void AddEntity(Entity& entity);
        // After a load: every star's rally targets.
        void PostLoad() { m_RallyHolders.NoteEveryHolder(); }
        // The star's factory took a rally target; nothing for another builder.
        void NoteRallyTarget(Entity& builder, const Entity* target) { m_RallyHolders.Note(builder, target); }
        // No star's factory keeps a rally point naming the entity.
        void RemoveEntity(Entity& entity) { m_RallyHolders.DropTarget(entity); }
        // Loads what a removal or registration of the entity looks up first (AddressMap::Prefetch).
        void Prefetch(const Entity& entity) const { m_RallyHolders.Prefetch(entity); }
        // Between ticks: the target notes' tables grow ahead (TargetHolders::MakeRoom).
        void MakeRoom() { m_RallyHolders.MakeRoom(); }

    private:
        Galaxy& m_Galaxy;
        RallyTargetHolders m_RallyHolders;
        float m_TimeStep = TIME_STEP;
        int m_UpdateInterval = UPDATE_INTERVAL;
    };
}
