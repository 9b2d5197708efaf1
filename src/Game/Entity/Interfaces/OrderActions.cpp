#include "Game/Entity/Interfaces/OrderActions.h"

#include "Engine/String/String.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IAbilityContainer.h"
#include "Game/Entity/Interfaces/IAbilityContainerDef.h"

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

    bool OrderActions::AreAutoAttacksAllowed(const Entity&) const { return false; }

    void OrderActions::StartAttack(Entity&, Entity*, bool) {}

    void OrderActions::StartBombing(Entity&, Entity*, bool) {}

    void OrderActions::StartAbility(Entity&, int, Entity*, bool) {}

    void OrderActions::StopActions(Entity&, int) {}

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
