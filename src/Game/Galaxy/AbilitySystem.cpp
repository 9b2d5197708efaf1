/*
 * Keeps abilities from aiming at entities that have left, and steps the abilities each update.
 * Targets are noted from three sides: on registration, when an ability takes a target, and after a
 * load. A removal then visits the noted abilities and clears the target of those that still aim at
 * the entity. The local functions are the callbacks m_Holders and the removal work with.
 */
#include "Game/Galaxy/AbilitySystem.h"

#include "Engine/DataStructures/PrefetchAheadRange.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IAbility.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Galaxy/GalaxySystems.h"

namespace Kvar
{
    namespace
    {
        bool AbilityAimsAt(const Entity& ability, const Entity& target)
        {
            const IAbility* aims = ability.GetIAbilityPtr();
            return aims != nullptr && aims->GetTarget() == &target;
        }

        void AbilityDropsTarget(Entity& ability, Entity& target)
        {
            // A note says only that the ability took this target at some time, so the present
            // target is compared first: an ability that has since turned to another entity keeps
            // it.
            if (AbilityAimsAt(ability, target))
            {
                ability.GetIAbilityPtr()->SetTarget(nullptr);
            }
        }

        void NoteAbilityTarget(Entity& ability, TargetHolders& notes)
        {
            if (const IAbility* aims = ability.GetIAbilityPtr())
            {
                notes.Note(ability, aims->GetTarget());
            }
        }
    }

    AbilitySystem::AbilitySystem(Galaxy& galaxy)
        : m_Galaxy(galaxy)
        , m_Holders(galaxy, EntityType::Ability, &AbilityAimsAt, &NoteAbilityTarget)
    {
    }

    void AbilitySystem::AddEntity(Entity& entity)
    {
        if (entity.GetIAbilityPtr() != nullptr)
        {
            m_Holders.NoteHeld(entity);
        }
    }

    void AbilitySystem::NoteTarget(Entity& ability, const Entity* target)
    {
        // An ability whose galaxy has no systems yet gets no note here; AddEntity and PostLoad
        // pick up the target it holds by then.
        const Galaxy* galaxy = target != nullptr ? ability.GetGalaxy() : nullptr;
        if (GalaxySystems* systems = galaxy != nullptr ? galaxy->GetSystems() : nullptr)
        {
            systems->abilities.m_Holders.Note(ability, target);
        }
    }

    void AbilitySystem::PostLoad() { m_Holders.NoteEveryHolder(); }

    void AbilitySystem::Update(float timeStep)
    {
        const EntityList* abilities = m_Galaxy.GetEntityListOfType(EntityType::Ability);
        if (abilities == nullptr)
        {
            return;
        }
        for (Entity* entity : PrefetchAheadRange<EntityList, 8>(*abilities))
        {
            if (IAbility* ability = entity->GetIAbilityPtr())
            {
                ability->Update(timeStep);
            }
        }
    }

    void AbilitySystem::OnEntityRemoved(Entity& entity)
    {
        // With false, unlike in AttackSystem, the leaving entity gets no extra visit at its own
        // place.
        m_Holders.Visit(entity, false, &AbilityDropsTarget);
    }
}
