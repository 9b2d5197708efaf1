/*
 * Sorts abilities by the action they apply and later tells which of them an entity carries. Build
 * goes from ship and squad names to their reference entities and gathers the matching ability
 * names, one list per purpose. The lookups compare an entity's ability slots with one such list,
 * so they find nothing before Build has run or after Clear.
 */
#include "Game/Entity/AbilityDefNameEntitySystemHelper.h"

#include "Game/Entity/Entity.h"
#include "Game/Entity/EntitySystem.h"
#include "Game/Entity/Interfaces/IAbility.h"
#include "Game/Entity/Interfaces/IAbilityContainer.h"
#include "Game/Entity/Interfaces/IAbilityContainerDef.h"
#include "Game/Entity/Interfaces/IAbilityDef.h"

namespace Kvar
{
    // Only appends, so a second build without Clear in between would list the names again. The
    // order of the calls matters too, because FindCarried prefers later entries: in the colonize
    // list those from frigates follow those from capital ships.
    void AbilityDefNameEntitySystemHelper::Build(EntitySystem& system, const NameList& capitalShips,
                                                 const NameList& frigates, const NameList& squads)
    {
        AddAbilitiesWithAction(system, m_Lists[List::Colonize], capitalShips, BuffInstantActionType::ColonizePlanet);
        AddAbilitiesWithAction(system, m_Lists[List::Colonize], frigates, BuffInstantActionType::ColonizePlanet);
        AddAbilitiesWithAction(system, m_Lists[List::BuildStarBase], frigates, BuffInstantActionType::CreateStarBase);
        AddAbilitiesWithAction(system, m_Lists[List::Mine], frigates, BuffInstantActionType::CreateSpaceMine);
        // Squads reach mines through a different action, yet share the list with frigates, so one
        // lookup serves both.
        AddAbilitiesWithAction(system, m_Lists[List::Mine], squads,
                               BuffInstantActionType::ConvertSquadMembersToMines);
    }

    void AbilityDefNameEntitySystemHelper::Clear()
    {
        for (NameList& list : m_Lists)
        {
            list.Clear();
        }
    }

    void AbilityDefNameEntitySystemHelper::AddAbilitiesWithAction(EntitySystem& system, NameList& destination,
                                                                  const NameList& source,
                                                                  BuffInstantActionType::Enum actionType)
    {
        for (const EntityDefName& name : source)
        {
            const Entity* ref = system.GetEntityRef(name);
            const IAbilityContainer* container = ref != nullptr ? ref->GetIAbilityContainerPtr() : nullptr;
            const IAbilityContainerDef* slots = container != nullptr ? container->GetAbilityContainerDef() : nullptr;
            // A source that has no reference entity or no ability container adds nothing and does
            // not stop the others.
            if (slots == nullptr)
            {
                continue;
            }
            for (const EntityDefName& abilityName : slots->abilities)
            {
                // Slots may be blank; a blank one is passed over, and the slots after it are still
                // read.
                if (!abilityName.IsValid())
                {
                    continue;
                }
                const Entity* abilityRef = system.GetEntityRef(abilityName);
                const IAbility* ability = abilityRef != nullptr ? abilityRef->GetIAbilityPtr() : nullptr;
                const IAbilityDef* def = ability != nullptr ? ability->GetAbilityDef() : nullptr;
                // Only the action type held directly in m_buffApplyAction counts.
                if (def != nullptr && def->m_buffApplyAction.buffInstantActionType == actionType)
                {
                    destination.Add(abilityName);
                }
            }
        }
    }

    EntityDefName AbilityDefNameEntitySystemHelper::GetColonizeAbility(const Entity* entity) const
    {
        return FindCarried(m_Lists[List::Colonize], entity);
    }

    EntityDefName AbilityDefNameEntitySystemHelper::GetBuildStarBaseAbility(const Entity* entity) const
    {
        return FindCarried(m_Lists[List::BuildStarBase], entity);
    }

    EntityDefName AbilityDefNameEntitySystemHelper::GetMineAbility(const Entity* entity) const
    {
        return FindCarried(m_Lists[List::Mine], entity);
    }

    EntityDefName AbilityDefNameEntitySystemHelper::FindCarried(const NameList& list, const Entity* entity) const
    {
        EntityDefName result;
        const IAbilityContainer* container = entity != nullptr ? entity->GetIAbilityContainerPtr() : nullptr;
        const IAbilityContainerDef* slots = container != nullptr ? container->GetAbilityContainerDef() : nullptr;
        if (slots == nullptr)
        {
            return result;
        }
        // The outer loop runs on after a match, so the last match in list order wins, not the
        // first slot of the entity. With the list A, B and an entity carrying B, A, the result
        // goes from A to B and stays B.
        for (const EntityDefName& name : list)
        {
            for (const EntityDefName& carried : slots->abilities)
            {
                if (carried == name)
                {
                    result = name;
                    // Leaves only the inner loop: further slots cannot change the result for this
                    // name, but later names in the list can.
                    break;
                }
            }
        }
        return result;
    }
}
