#include "Game/Galaxy/AttackSystem.h"

#include "Engine/Debug/Verify.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IAttacker.h"

namespace Kvar
{
    AttackSystem::~AttackSystem()
    {
        VerifyText(m_AttackerList.Size() == 0, u"m_AttackerList.Size() == 0");
    }

    void AttackSystem::AddEntity(Entity& entity)
    {
        m_AttackerList.PushBack(entity);
    }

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
        for (Entity* attacker : m_AttackerList)
        {
            attacker->GetIAttackerPtr()->RemoveTarget(&entity);
        }
    }

    void AttackSystem::ValidateTargets()
    {
        for (Entity* attacker : m_AttackerList)
        {
            attacker->GetIAttackerPtr()->ValidateEnemyTargets();
        }
    }
}
