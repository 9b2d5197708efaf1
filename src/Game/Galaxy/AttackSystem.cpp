/*
 * Ties the list of attackers to notes of who took which target, so that an entity that goes is
 * taken out of the targets of those attackers. Both a removal and a change of owner or
 * targetability end in OnTargetInvalidated, which visits the noted attackers. A change of
 * relations instead goes through the whole list.
 */
#include "Game/Galaxy/AttackSystem.h"

#include "Engine/Debug/Verify.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IAttacker.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Galaxy/GalaxySystems.h"

namespace Kvar
{
    namespace
    {
        bool AttackerHoldsTarget(const Entity& attacker, const Entity& target)
        {
            // The attacker part is used unchecked here and in the other callbacks, so AddEntity
            // may be given only entities that have one.
            return attacker.GetIAttackerPtr()->HoldsTarget(&target);
        }

        void AttackerDropsTarget(Entity& attacker, Entity& target)
        {
            attacker.GetIAttackerPtr()->RemoveTarget(&target);
        }

        // Covers the user, AI and taunt targets and those of each bank. A further kind of target
        // must be added here too, or targets of that kind held at registration or after a load go
        // unnoted.
        void NoteAttackerTargets(Entity& attacker, TargetHolders& notes)
        {
            const IAttacker& targets = *attacker.GetIAttackerPtr();
            for (const Entity* target : {targets.GetUserTarget(), targets.GetAITarget(), targets.GetTauntTarget()})
            {
                notes.Note(attacker, target);
            }
            for (const IAttacker::BankTargetList& bank : targets.GetBankTargets())
            {
                for (const Entity* target : bank)
                {
                    notes.Note(attacker, target);
                }
            }
        }
    }

    // m_Holders is built from m_AttackerList, so the list must stay declared before it in the
    // class: members are constructed in declaration order.
    AttackSystem::AttackSystem() : m_Holders(m_AttackerList, &AttackerHoldsTarget, &NoteAttackerTargets) {}

    AttackSystem::~AttackSystem()
    {
        VerifyText(m_AttackerList.Size() == 0, u"m_AttackerList.Size() == 0");
    }

    void AttackSystem::AddEntity(Entity& entity)
    {
        m_AttackerList.PushBack(entity);
        m_Holders.NoteHeld(entity);
    }

    void AttackSystem::NoteTarget(Entity& attacker, const Entity* target)
    {
        const Galaxy* galaxy = target != nullptr ? attacker.GetGalaxy() : nullptr;
        if (GalaxySystems* systems = galaxy != nullptr ? galaxy->GetSystems() : nullptr)
        {
            systems->attack.m_Holders.Note(attacker, target);
        }
    }

    void AttackSystem::PostLoad() { m_Holders.NoteEveryHolder(); }

    void AttackSystem::RemoveEntity(Entity& entity)
    {
        // An attacker that is its own target forgets itself before it goes.
        if (entity.GetIDamagePtr() != nullptr || entity.GetISquadPtr() != nullptr)
        {
            OnTargetInvalidated(entity);
        }
        if (entity.GetIAttackerPtr() != nullptr)
        {
            m_AttackerList.Erase(entity);
        }
    }

    void AttackSystem::OnTargetInvalidated(Entity& entity)
    {
        // The entity is visited at its own place too: an attacker drops
        // everything when it is the entity that went.
        m_Holders.Visit(entity, true, &AttackerDropsTarget);
    }

    void AttackSystem::ValidateTargets()
    {
        // The notes lead from one target to its attackers, but changed relations name no single
        // target, so each attacker checks its own.
        for (Entity* attacker : m_AttackerList)
        {
            attacker->GetIAttackerPtr()->ValidateEnemyTargets();
        }
    }
}
