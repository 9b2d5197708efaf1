/*
 * Turns an entity's orders into action: it hands targets to the attacker, the bomber or an
 * ability, takes them away again, and answers questions about ability slots. Each start method
 * first checks that the entity has the interface and that the target is acceptable, and otherwise
 * leaves everything as it was. StopActions is the counterpart of all three. Callers reach the
 * object through Get, which prefers an installed instance to the built-in one. Slot names come
 * from the container's definition, while the other slot questions need an ability entity in the
 * slot.
 */
#include "Game/Entity/Interfaces/OrderActions.h"

#include "Engine/Debug/Verify.h"
#include "Engine/String/String.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntitySystem.h"
#include "Game/Entity/Interfaces/IAbility.h"
#include "Game/Entity/Interfaces/IAbilityContainer.h"
#include "Game/Entity/Interfaces/IAbilityContainerDef.h"
#include "Game/Entity/Interfaces/IAbilityDef.h"
#include "Game/Entity/Interfaces/IAttacker.h"
#include "Game/Entity/Interfaces/IBombPlanet.h"
#include "Game/Entity/Interfaces/IBuffContainer.h"
#include "Game/Entity/Interfaces/IOrder.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Interfaces/ISpaceMine.h"

namespace Kvar
{
    namespace
    {
        // Asks the definition alone, so a slot's name can be found even where AbilityAt finds no
        // ability entity.
        const IAbilityContainerDef* ContainerDefOf(const Entity& owner)
        {
            const IAbilityContainer* container = owner.GetIAbilityContainerPtr();
            return container != nullptr ? container->GetAbilityContainerDef() : nullptr;
        }

        // The ability in the slot; NULL for none or a slot outside 0 to 4.
        IAbility* AbilityAt(const Entity& owner, int abilityIndex)
        {
            const IAbilityContainer* container = owner.GetIAbilityContainerPtr();
            if (container == nullptr || abilityIndex < 0 || abilityIndex >= IAbilityContainer::SLOT_COUNT)
            {
                return nullptr;
            }
            Entity* ability = container->GetAbility(abilityIndex);
            return ability != nullptr ? ability->GetIAbilityPtr() : nullptr;
        }

        const IAbilityDef* AbilityDefAt(const Entity& owner, int abilityIndex)
        {
            const IAbility* ability = AbilityAt(owner, abilityIndex);
            return ability != nullptr ? ability->GetAbilityDef() : nullptr;
        }

        BuffInstantActionTargetting::Enum TargettingOf(const IAbilityDef& def)
        {
            return def.m_buffApplyAction.GetTargetting();
        }

        // Dereferences g_EntitySystem, so callers test that pointer first.
        const EntityDefName& DecloakBuffName()
        {
            return g_EntitySystem->GetConstDefName(ConstDefNameEntitySystemHelper::Index::BuffDecloakMineForMovement);
        }
    }

    OrderActions& OrderActions::Get()
    {
        // Built on the first call that finds nothing installed, so callers get a usable object
        // either way. The choice is made anew at each call; a reference kept across an install
        // would still lead to the former object.
        static OrderActions neutral;
        return s_pInstalled != nullptr ? *s_pInstalled : neutral;
    }

    bool OrderActions::AreAutoAttacksAllowed(const Entity& owner) const
    {
        // The debug switch outranks the rest: a forced auto attack is still refused when the
        // switch says no. An entity without an attacker is never allowed.
        const IAttacker* attacker = owner.GetIAttackerPtr();
        return attacker != nullptr && AttackDebugSwitches::IsAutoAttackAllowed(&owner) &&
               (attacker->IsAutoAttackForced() || attacker->IsAutoAttackEnabled(UISimulationContext::Simulation));
    }

    void OrderActions::StartAttack(Entity& owner, Entity* target, bool automatic)
    {
        // Status 0 is the only one that lets the attack start. The order's origin decides which
        // target is set, and the other one keeps its value, so an automatic attack does not
        // overwrite the user's choice.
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
        // Automatic bombing passes through the auto-attack test, which requires an attacker
        // interface; a bomber without one can therefore bomb only by a direct order. IsValidTarget
        // is told which of the two it is.
        IBombPlanet* bomber = owner.GetIBombPlanetPtr();
        if (bomber == nullptr || (automatic && !AreAutoAttacksAllowed(owner)) ||
            !IBombPlanet::HasBombingCapability(&owner) || !bomber->IsValidTarget(target, true, automatic))
        {
            return;
        }
        bomber->SetTarget(target);
    }

    void OrderActions::StartAbility(Entity& owner, int abilityIndex, Entity* target, bool automatic)
    {
        IAbility* ability = AbilityAt(owner, abilityIndex);
        const IAbilityDef* def = ability != nullptr ? ability->GetAbilityDef() : nullptr;
        // A definition can only come from an ability, so past this check both pointers are set.
        if (!VerifyText(def != nullptr, u"ability != NULL"))
        {
            return;
        }
        switch (TargettingOf(*def))
        {
        case BuffInstantActionTargetting::SingleTarget:
        {
            const IOrder* orders = owner.GetIOrderPtr();
            // Without an order interface this is false, and CanUseAtTarget is asked without the
            // same-well condition.
            const bool sameWell = orders != nullptr && orders->IsAutoOrderWithRangedAbility(abilityIndex);
            if (!ability->CanUseAtTarget(target, UISimulationContext::UserInterface, false, sameWell, automatic))
            {
                return;
            }
            ability->SetTarget(target);
            // A mine that moves to use its ability shows itself.
            IBuffContainer* buffs = owner.GetIBuffContainerPtr();
            // StopActions removes this buff again under the same conditions. The entity is its own
            // target and source here, and the buff is applied only after CanUseAtTarget has
            // accepted the target.
            if (owner.GetISpaceMinePtr() != nullptr && buffs != nullptr && g_EntitySystem != nullptr)
            {
                buffs->ApplyBuff(DecloakBuffName(), &owner, IPlayerOwned::GetEntityPlayerOwner(&owner), &owner, &owner,
                                 0, 0.0f, 0.0f);
            }
            return;
        }
        // Nothing is set for a location here, and the target passed in is not looked at.
        case BuffInstantActionTargetting::LocationTarget: return;
        // The remaining kinds take no target entity: one that is passed is reported, and nothing
        // is started either way.
        default: VerifyText(target == nullptr, u"m_target == NULL"); return;
        }
    }

    void OrderActions::StopActions(Entity& entity, int abilityIndex)
    {
        // User and AI targets are both cleared, whichever of them the order had set.
        if (IAttacker* attacker = entity.GetIAttackerPtr())
        {
            attacker->SetUserTarget(nullptr);
            attacker->SetAITarget(nullptr);
        }
        if (IBombPlanet* bomber = entity.GetIBombPlanetPtr())
        {
            bomber->ClearTarget();
        }
        // An order without an ability can pass an index such as -1: AbilityAt then gives null, and
        // the method ends with the attack and the bombing already stopped.
        IAbility* ability = AbilityAt(entity, abilityIndex);
        const IAbilityDef* def = ability != nullptr ? ability->GetAbilityDef() : nullptr;
        // Mirrors StartAbility, which sets a target and applies the decloak buff for SingleTarget
        // alone; for other kinds there is nothing to undo.
        if (def == nullptr || TargettingOf(*def) != BuffInstantActionTargetting::SingleTarget)
        {
            return;
        }
        ability->SetTarget(nullptr);
        IBuffContainer* buffs = entity.GetIBuffContainerPtr();
        if (entity.GetISpaceMinePtr() != nullptr && buffs != nullptr && g_EntitySystem != nullptr)
        {
            buffs->RemoveBuffOfType(DecloakBuffName());
        }
    }

    int OrderActions::FindAbilityIndex(const Entity& owner, const char16_t* abilityDefName) const
    {
        const IAbilityContainerDef* definition = ContainerDefOf(owner);
        if (definition == nullptr || abilityDefName == nullptr || abilityDefName[0] == u'\0')
        {
            return -1;
        }
        // The lowest slot wins when a name is listed twice: a name in slots 1 and 3 gives 1.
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
        // The reverse of FindAbilityIndex. Its -1 for "not found" may be passed straight in and
        // yields an empty text, not null.
        const IAbilityContainerDef* definition = ContainerDefOf(owner);
        if (definition == nullptr || abilityIndex < 0 || abilityIndex >= IAbilityContainerDef::SLOT_COUNT)
        {
            return u"";
        }
        return definition->abilities[abilityIndex].GetText();
    }

    bool OrderActions::CanCollideWithAbilityTarget(const Entity& owner, int abilityIndex) const
    {
        const IAbilityDef* def = AbilityDefAt(owner, abilityIndex);
        // A slot without an ability answers true, so collision stays on unless a definition turns
        // it off. The two questions below answer false in that case.
        return def == nullptr || def->m_canCollideWithTarget;
    }

    bool OrderActions::HasAbilityRange(const Entity& owner, int abilityIndex) const
    {
        const IAbilityDef* def = AbilityDefAt(owner, abilityIndex);
        return def != nullptr && def->m_buffApplyAction.HasRange();
    }

    bool OrderActions::DoesAbilityTargetPosition(const Entity& owner, int abilityIndex) const
    {
        const IAbilityDef* def = AbilityDefAt(owner, abilityIndex);
        return def != nullptr && TargettingOf(*def) == BuffInstantActionTargetting::LocationTarget;
    }
}
