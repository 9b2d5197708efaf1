#pragma once
// The galaxy's attackers (registered alive). Whatever leaves the game, changes
// sides or can no longer be targeted is taken out of every attacker's
// targets here, so no attacker keeps aiming at it. Only the attackers that
// took it as a target are asked (TargetHolders), in the list's order.

#include "Game/Entity/EntityList.h"
#include "Game/Entity/IndexedEntityList.h"
#include "Game/Galaxy/TargetHolders.h"

namespace Kvar
{
    class Entity;

    class AttackSystem
    {
    public:
        AttackSystem();
        // The list must be empty ("m_AttackerList.Size() == 0").
        ~AttackSystem();
        AttackSystem(const AttackSystem&) = delete;
        AttackSystem& operator=(const AttackSystem&) = delete;

        void AddEntity(Entity& entity);
        // The attacker took the target (any of its targets); a NULL target is
        // ignored, and so is an attacker outside a started galaxy.
        static void NoteTarget(Entity& attacker, const Entity* target);
        // After a load: what each attacker holds is noted.
        void PostLoad();
        // A target that can be hurt (or a squad) leaves every attacker's
        // targets; an attacker leaves the list.
        void RemoveEntity(Entity& entity);
        // Loads what a removal or registration of the entity looks up first (AddressMap::Prefetch).
        void Prefetch(const Entity& entity) const
        {
            m_AttackerList.Prefetch(entity);
            m_Holders.Prefetch(entity);
        }
        // Between ticks: the target notes' tables grow ahead (TargetHolders::MakeRoom).
        void MakeRoom() { m_Holders.MakeRoom(); }
        // The entity changed owner or lost its targetability.
        void OnTargetInvalidated(Entity& entity);
        // Relations between players changed: every attacker drops the targets
        // its owner's filter no longer passes.
        void ValidateTargets();

        const EntityList& GetAttackerList() const { return m_AttackerList.GetList(); }

    private:
        IndexedEntityList m_AttackerList;
        TargetHolders m_Holders;
    };
}
