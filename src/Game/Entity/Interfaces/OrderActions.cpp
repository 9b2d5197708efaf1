#include "Game/Entity/Interfaces/OrderActions.h"

#include "Engine/String/String.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IAbilityContainer.h"
#include "Game/Entity/Interfaces/IAbilityContainerDef.h"
#include "Game/Entity/Interfaces/IAttacker.h"
#include "Game/Entity/Interfaces/IBombPlanet.h"

namespace Kvar
{
    namespace
    {
        const IAbilityContainerDef* ContainerDefOf(const Entity& owner)
        {
            const IAbilityContainer* container = owner.GetIAbilityContainerPtr();
            return container != nullptr ? container->GetAbilityContainerDef() : nullptr;
        }
    }

    OrderActions& OrderActions::Get()
    {
        static OrderActions neutral;
        return s_pInstalled != nullptr ? *s_pInstalled : neutral;
    }

    bool OrderActions::AreAutoAttacksAllowed(const Entity& owner) const
    {
        const IAttacker* attacker = owner.GetIAttackerPtr();
        return g_EnableAutoAttack && attacker != nullptr &&
               (attacker->IsAutoAttackForced() || attacker->IsAutoAttackEnabled(UISimulationContext::Simulation));
    }

    void OrderActions::StartAttack(Entity& owner, Entity* target, bool automatic)
    {
        IAttacker* attacker = owner.GetIAttackerPtr();
        if (attacker == nullptr || (automatic && !AreAutoAttacksAllowed(owner)) ||
            attacker->GetCanAttackTargetStatus(target) != 0)
        {
            return;
        }
        if (automatic)
        {
            attacker->SetAITarget(target);
        }
        else
        {
            attacker->SetUserTarget(target);
        }
    }

    void OrderActions::StartBombing(Entity& owner, Entity* target, bool automatic)
    {
        IBombPlanet* bomber = owner.GetIBombPlanetPtr();
        if (bomber == nullptr || (automatic && !AreAutoAttacksAllowed(owner)) ||
            !IBombPlanet::HasBombingCapability(&owner) || !bomber->IsValidTarget(target, true, automatic))
        {
            return;
        }
        bomber->SetTarget(target);
    }

    // The ability side of a use order waits for the abilities' own start.
    void OrderActions::StartAbility(Entity&, int, Entity*, bool) {}

    void OrderActions::StopActions(Entity& entity, int)
    {
        if (IAttacker* attacker = entity.GetIAttackerPtr())
        {
            attacker->SetUserTarget(nullptr);
            attacker->SetAITarget(nullptr);
        }
        if (IBombPlanet* bomber = entity.GetIBombPlanetPtr())
        {
            bomber->ClearTarget();
        }
    }

    int OrderActions::FindAbilityIndex(const Entity& owner, const char16_t* abilityDefName) const
    {
        const IAbilityContainerDef* definition = ContainerDefOf(owner);
        if (definition == nullptr || abilityDefName == nullptr || abilityDefName[0] == u'\0')
        {
            return -1;
        }
        for (int i = 0; i < IAbilityContainerDef::SLOT_COUNT; ++i)
        {
            if (String::Compare(definition->abilities[i].GetText(), abilityDefName) == 0)
            {
                return i;
            }
        }
        return -1;
    }

    const char16_t* OrderActions::GetAbilityDefName(const Entity& owner, int abilityIndex) const
    {
        const IAbilityContainerDef* definition = ContainerDefOf(owner);
        if (definition == nullptr || abilityIndex < 0 || abilityIndex >= IAbilityContainerDef::SLOT_COUNT)
        {
            return u"";
        }
        return definition->abilities[abilityIndex].GetText();
    }

    bool OrderActions::CanCollideWithAbilityTarget(const Entity&, int) const { return true; }

    bool OrderActions::HasAbilityRange(const Entity&, int) const { return false; }

    bool OrderActions::DoesAbilityTargetPosition(const Entity&, int) const { return false; }
}
