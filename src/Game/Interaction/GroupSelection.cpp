/*
 * Ranks entities for selection and keeps a group that holds a single rank while it is filled
 * through AddByPriority. GetPriority derives the rank from the entity's kind, its owner and the
 * local player; AddByPriority compares it with the group's rank and then ignores the entity,
 * appends it or starts the group over. AddIfAbsent skips that comparison, so a group filled by it
 * can mix ranks. Append and Remove change m_Entities and m_Members together, because the list
 * gives the order while the sorted vector answers Contains.
 */
#include "Game/Interaction/GroupSelection.h"

#include "Game/Player/PlayerSystem.h"

#include "Game/Core/GalaxyGame.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/FrigateRoles.h"
#include "Game/Entity/Interfaces/IModuleConstructor.h"
#include "Game/Entity/Interfaces/IPlanetModule.h"
#include "Game/Entity/Interfaces/IPlanetModuleDefinition.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Support/CargoShips.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/PlayerSystem.h"

#include <algorithm>

namespace Kvar
{
    namespace
    {
        const IPlayer* ActivePlayerOf(const Entity& entity)
        {
            const Galaxy* galaxy = entity.GetGalaxy();
            const int active = GroupSelection::GetActivePlayerIndex(galaxy);
            // An index other than -1 already vouches for the galaxy and its player entity, so
            // neither is tested again.
            return active != -1 ? galaxy->GetPlayer(active)->GetIPlayerPtr() : nullptr;
        }

        bool IsStarBaseConstructorFrigate(const Entity* entity)
        {
            return DoesFrigateHaveRole(entity, FrigateRoleType::StarBaseConstructor);
        }

        bool IsColonyOrEnvoyFrigate(const Entity* entity)
        {
            return DoesFrigateHaveRole(entity, FrigateRoleType::Colony) || IsFrigateEnvoy(entity);
        }

        // A result of -1 means the module has no rank of its own, and GetPriority goes on to the
        // later kinds instead of returning it.
        int ModulePriority(const IPlanetModule& module)
        {
            const IPlanetModuleDefinition* definition = module.GetPlanetModuleDefinition();
            if (definition == nullptr)
            {
                return -1;
            }
            switch (definition->planetUpgradeSlotType)
            {
                case PlanetUpgradeModuleSlotType::Civilian: return 5;
                case PlanetUpgradeModuleSlotType::Tactical: return 8;
                default: return -1;
            }
        }
    }

    int GroupSelection::GetActivePlayerIndex(const Galaxy* galaxy)
    {
        const int active = galaxy != nullptr ? galaxy->GetGame().GetLocalPlayerIndex() : -1;
        // The range is tested before GetPlayer is called, and a null galaxy has already given -1,
        // so the pointer is not touched in that case.
        return active >= 0 && active < PlayerSystem::NORMAL_PLAYER_COUNT && galaxy->GetPlayer(active) != nullptr ? active
                                                                                                             : -1;
    }

    int GroupSelection::GetPriority(const Entity* entity)
    {
        if (entity == nullptr)
        {
            return -1;
        }
        // Tested before the owner, so an orbit body ranks 3 whoever holds it and even without an
        // active player.
        if (entity->GetIOrbitBodyPtr() != nullptr)
        {
            return 3;
        }
        const IPlayer* active = ActivePlayerOf(*entity);
        if (active == nullptr)
        {
            return -1;
        }
        const int owner = IPlayerOwned::GetEntityPlayerOwnerIndex(entity);
        // An unowned entity (-1) is ranked by its kind, like the player's own. Another player's
        // capital ship stops here with 1 or 2, below an orbit body's 3, where the player's own
        // reaches 11.
        if (owner != -1 && owner != active->GetPlayerIndex())
        {
            return active->IsFriendlyPlayer(owner) ? 1 : 2;
        }
        // Squads come before the combat ship test because IsCombatShip accepts them too and would
        // make them 11.
        if (entity->GetISquadPtr() != nullptr)
        {
            return 10;
        }
        if (IsCombatShip(entity))
        {
            return 11;
        }
        if (const IPlanetModule* module = entity->GetIPlanetModulePtr())
        {
            const int priority = ModulePriority(*module);
            if (priority >= 0)
            {
                return priority;
            }
        }
        if (entity->GetIStarBasePtr() != nullptr)
        {
            return 9;
        }
        if (IsModuleConstructor(entity))
        {
            return 4;
        }
        if (IsStarBaseConstructorFrigate(entity))
        {
            return 7;
        }
        if (IsColonyOrEnvoyFrigate(entity))
        {
            return 6;
        }
        return 0;
    }

    int GroupSelection::GetMinPriority(const EntityList& entities)
    {
        int lowest = -1;
        // -1 is also a real priority, so a flag marks the first entity instead of a start value;
        // ranks 11, 4 and 6 leave lowest at 11, 4 and 4.
        bool isFirst = true;
        for (const Entity* entity : entities)
        {
            const int priority = GetPriority(entity);
            if (isFirst || priority < lowest)
            {
                lowest = priority;
                isFirst = false;
            }
        }
        return lowest;
    }

    bool GroupSelection::IsCombatShip(const Entity* entity)
    {
        if (entity == nullptr)
        {
            return false;
        }
        if (entity->GetICapitalShipPtr() != nullptr)
        {
            return true;
        }
        if (entity->GetIFrigatePtr() != nullptr)
        {
            return !IsEntityCargoShip(entity) && !IsColonyOrEnvoyFrigate(entity) && !IsModuleConstructor(entity) &&
                   !IsStarBaseConstructorFrigate(entity);
        }
        return entity->GetISquadPtr() != nullptr;
    }

    Entity* GroupSelection::GetFirst() const { return m_Entities.IsEmpty() ? nullptr : *m_Entities.ConstBegin(); }

    bool GroupSelection::Contains(const Entity* entity) const
    {
        return std::binary_search(m_Members.begin(), m_Members.end(), entity);
    }

    void GroupSelection::Append(Entity* entity, int priority)
    {
        m_Entities.PushBack(entity);
        // Inserting at the lower bound keeps the vector sorted, which the binary searches in
        // Contains and Remove need. The callers have already made sure the entity is not in the
        // group.
        m_Members.insert(std::lower_bound(m_Members.begin(), m_Members.end(), entity), entity);
        // Added without priorities, the first entity still ranks the group.
        if (m_Entities.Size() == 1)
        {
            m_Priority = priority;
        }
    }

    void GroupSelection::AddByPriority(Entity* entity, int limit)
    {
        if (entity == nullptr || Contains(entity))
        {
            return;
        }
        const int priority = GetPriority(entity);
        // Remove leaves m_Priority as it was when the last entity goes, so emptiness is asked of
        // the list.
        const int highest = m_Entities.IsEmpty() ? -1 : m_Priority;
        if (limit >= 1 && priority >= limit)
        {
            return;
        }
        // A group of orbit bodies (3) that meets a combat ship (11) is emptied and then holds the
        // ship alone; an orbit body offered after that is ignored.
        if (highest < priority)
        {
            Clear();
            Append(entity, priority);
        }
        else if (highest == priority)
        {
            Append(entity, priority);
        }
    }

    void GroupSelection::AddIfAbsent(Entity* entity)
    {
        if (entity != nullptr && !Contains(entity))
        {
            Append(entity, m_Entities.IsEmpty() ? GetPriority(entity) : m_Priority);
        }
    }

    void GroupSelection::Remove(const Entity* entity)
    {
        const auto member = std::lower_bound(m_Members.begin(), m_Members.end(), entity);
        if (member == m_Members.end() || *member != entity)
        {
            return;
        }
        m_Members.erase(member);
        for (auto i = m_Entities.Begin(); i != m_Entities.End();)
        {
            i = *i == entity ? m_Entities.Erase(i) : ++i;
        }
        if (!m_Entities.IsEmpty())
        {
            // The first entity left gives the new rank, since after AddIfAbsent it may rank
            // differently from the one removed.
            m_Priority = GetPriority(GetFirst());
        }
    }

    void GroupSelection::Clear()
    {
        m_Entities.Clear();
        m_Members.clear();
        m_Priority = -1;
    }
}
