#include "Game/Galaxy/AbilitySystem.h"

#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IAbility.h"
#include "Game/Galaxy/Galaxy.h"

namespace Kvar
{
    void AbilitySystem::Update(float timeStep)
    {
        const EntityList* abilities = m_Galaxy.GetEntityListOfType(EntityType::Ability);
        if (abilities == nullptr)
        {
            return;
        }
        for (Entity* entity : *abilities)
        {
            if (IAbility* ability = entity->GetIAbilityPtr())
            {
                ability->Update(timeStep);
            }
        }
    }

    void AbilitySystem::OnEntityRemoved(Entity& entity)
    {
        const EntityList* abilities = m_Galaxy.GetEntityListOfType(EntityType::Ability);
        if (entity.GetISpatialPtr() == nullptr || abilities == nullptr)
        {
            return;
        }
        for (Entity* abilityEntity : *abilities)
        {
            IAbility* ability = abilityEntity->GetIAbilityPtr();
            if (ability != nullptr && ability->GetTarget() == &entity)
            {
                ability->SetTarget(nullptr);
            }
        }
    }
}
