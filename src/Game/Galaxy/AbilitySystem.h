#pragma once
// Steps every ability entity of the galaxy (its Ability list, in order) and
// takes a removed entity out of every ability's target. It keeps no list of
// its own: the galaxy's type list is the only one; the abilities that may
// aim at an entity are found through notes taken whenever one takes a target.

#include "Game/Galaxy/TargetHolders.h"

namespace Kvar
{
    class Entity;
    class Galaxy;

    class AbilitySystem
    {
    public:
        explicit AbilitySystem(Galaxy& galaxy);
        AbilitySystem(const AbilitySystem&) = delete;
        AbilitySystem& operator=(const AbilitySystem&) = delete;

        // Every registered entity: an ability's target so far is noted.
        void AddEntity(Entity& entity);
        // The ability took the target; a NULL target is ignored, and so is an
        // ability outside a started galaxy.
        static void NoteTarget(Entity& ability, const Entity* target);
        // After a load: every ability's target is noted.
        void PostLoad();
        void Update(float timeStep);
        // The entity leaves: no ability keeps it as its target.
        void OnEntityRemoved(Entity& entity);
        // Loads what a removal or registration of the entity looks up first (AddressMap::Prefetch).
        void Prefetch(const Entity& entity) const { m_Holders.Prefetch(entity); }
        // Between ticks: the target notes' tables grow ahead (TargetHolders::MakeRoom).
        void MakeRoom() { m_Holders.MakeRoom(); }

    private:
        Galaxy& m_Galaxy;
        TargetHolders m_Holders;
    };
}
