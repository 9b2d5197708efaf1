/*
 * Finds the ability with which a frigate builds planet modules, and keeps, saves and sums up the
 * planet it builds for. The ability is recognised by its definition and its buff's actions rather
 * than by a name or a fixed slot. The free function at the end asks the same role question for an
 * entity that may be null.
 */
#include "Game/Entity/Interfaces/IModuleConstructor.h"

#include "Game/Entity/Entity.h"
#include "Game/Entity/EntitySystem.h"
#include "Game/Entity/Interfaces/IAbility.h"
#include "Game/Entity/Interfaces/IAbilityContainer.h"
#include "Game/Entity/Interfaces/IAbilityDef.h"
#include "Game/Entity/Interfaces/IBuff.h"
#include "Game/Entity/Interfaces/IBuffDef.h"
#include "Game/Entity/Support/ArchivableEntityPtr.h"

#include <algorithm>
#include <utility>

namespace Kvar
{
    namespace
    {
        // Two things must both hold: the target filter carries the constraint against targets
        // being built, and the applied buff has an over-time action that constructs modules. A
        // missing ability side, definition or buff counts as no.
        bool BuildsModules(const Entity& ability)
        {
            const IAbility* part = ability.GetIAbilityPtr();
            const IAbilityDef* def = part != nullptr ? part->GetAbilityDef() : nullptr;
            if (def == nullptr)
            {
                return false;
            }
            const auto& constraints = def->m_buffApplyAction.targetFilter.constraints;
            if (std::find(constraints.begin(), constraints.end(), TargetConstraint::NotActivelyBeingConstructed) ==
                constraints.end())
            {
                return false;
            }
            Entity* buff = g_EntitySystem != nullptr
                               ? g_EntitySystem->GetEntityRefForPlayer(def->m_buffApplyAction.buffType, -1)
                               : nullptr;
            const IBuff* buffPart = buff != nullptr ? buff->GetIBuffPtr() : nullptr;
            if (buffPart == nullptr)
            {
                return false;
            }
            for (const BuffOverTimeAction& action : buffPart->GetBuffDef().overTimeActions)
            {
                if (action.buffOverTimeActionType == BuffOverTimeActionType::DoModuleConstruction)
                {
                    return true;
                }
            }
            return false;
        }
    }

    Entity* IModuleConstructor::GetConstructionAbility(const Entity* entity)
    {
        const IModuleConstructor* constructor = entity != nullptr ? entity->GetIModuleConstructorPtr() : nullptr;
        const IAbilityContainer* slots = entity != nullptr ? entity->GetIAbilityContainerPtr() : nullptr;
        // Carrying the interface is not enough, so the role is asked for before the slots are
        // searched.
        if (constructor == nullptr || !constructor->IsModuleConstructor() || slots == nullptr)
        {
            return nullptr;
        }
        Entity* found = nullptr;
        for (int slot = 0; slot < IAbilityContainer::SLOT_COUNT; ++slot)
        {
            Entity* ability = slots->GetAbility(slot);
            if (ability != nullptr && BuildsModules(*ability))
            {
                // The search goes on after a match, so with matches in slots 1 and 3 the one in
                // slot 3 is returned.
                found = ability;
            }
        }
        return found;
    }

    uint32_t IModuleConstructor::GetCheckSum() const
    {
        return m_pPlanet != nullptr ? uint32_t(m_pPlanet->GetEntityID()) : 0u;
    }

    void IModuleConstructor::Load(Archive& archive)
    {
        // Cleared first, so the planet held before the load cannot remain if the read leaves the
        // pointer alone.
        m_pPlanet = nullptr;
        ArchivableEntityPtr(u"planet", &m_pPlanet).Read(archive);
    }

    void IModuleConstructor::Save(Archive& archive) const
    {
        ArchivableEntityPtr(u"planet", &std::as_const(m_pPlanet)).Write(archive);
    }

    bool IsModuleConstructor(const Entity* entity)
    {
        const IModuleConstructor* constructor = entity != nullptr ? entity->GetIModuleConstructorPtr() : nullptr;
        return constructor != nullptr && constructor->IsModuleConstructor();
    }
}
