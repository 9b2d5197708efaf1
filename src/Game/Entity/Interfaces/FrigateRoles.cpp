/*
 * Answers questions about a ship's purpose from the interfaces an entity exposes and what its
 * definitions say. The single-role tests and CountFrigatesWithRole go through DoesFrigateHaveRole,
 * which turns null entities, non-frigates and missing definitions into false, so a list may hold
 * nulls. CountCombatFrigates works the same way on top of IsCombatFrigate, but can stop before the
 * end of the list.
 */
#include "Game/Entity/Interfaces/FrigateRoles.h"

#include "Engine/DataStructures/PrefetchAheadRange.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IBombPlanet.h"
#include "Game/Entity/Interfaces/IBombPlanetDefinition.h"
#include "Game/Entity/Interfaces/ICargoShip.h"
#include "Game/Entity/Interfaces/IFrigate.h"
#include "Game/Entity/Interfaces/IFrigateDefinition.h"
#include "Game/Entity/Interfaces/IModuleConstructor.h"
#include "Game/Entity/Interfaces/ISquadOwner.h"
#include "Game/Entity/Interfaces/IWeaponOwner.h"

#include <algorithm>

namespace Kvar
{
    bool DoesFrigateHaveRole(const Entity* entity, FrigateRoleType::Enum role)
    {
        const IFrigate* frigate = entity != nullptr ? entity->GetIFrigatePtr() : nullptr;
        const IFrigateDefinition* definition = frigate != nullptr ? frigate->GetFrigateDef() : nullptr;
        return definition != nullptr && definition->HasRole(role);
    }

    bool IsFrigateAntiModule(const Entity* entity) { return DoesFrigateHaveRole(entity, FrigateRoleType::AntiModule); }

    bool IsFrigateAntiMine(const Entity* entity) { return DoesFrigateHaveRole(entity, FrigateRoleType::AntiMine); }

    bool IsFrigateEnvoy(const Entity* entity) { return DoesFrigateHaveRole(entity, FrigateRoleType::Envoy); }

    bool IsCombatFrigate(const Entity* entity)
    {
        // The null and frigate tests come first because GetEntityWeaponCount takes a reference;
        // squads are looked for only when there are no weapons.
        return entity != nullptr && entity->GetIFrigatePtr() != nullptr &&
               (GetEntityWeaponCount(*entity) > 0 || ISquadOwner::EntityHasSquads(entity));
    }

    int CountFrigatesWithRole(const EntityList& list, FrigateRoleType::Enum role)
    {
        return int(std::count_if(list.begin(), list.end(),
                                 [role](const Entity* entity) { return DoesFrigateHaveRole(entity, role); }));
    }

    int CountCombatFrigates(const EntityList& list, int enough)
    {
        int count = 0;
        const PrefetchAheadRange frigates(list);
        // The cap is tested before each step: with enough at 3 the walk ends right after the third
        // combat frigate, and with 0 or less it tests none and returns 0.
        for (auto entity = frigates.begin(); count < enough && entity != frigates.end(); ++entity)
        {
            count += IsCombatFrigate(*entity) ? 1 : 0;
        }
        return count;
    }

    bool CanEntityBombPlanets(const Entity* entity)
    {
        if (entity == nullptr || entity->GetIFrigatePtr() == nullptr)
        {
            return false;
        }
        const IBombPlanet* bomber = entity->GetIBombPlanetPtr();
        const IBombPlanetDefinition* definition = bomber != nullptr ? bomber->GetBombPlanetDefinition() : nullptr;
        return definition != nullptr && definition->canBomb;
    }

    bool IsCargoOrConstructorShip(const Entity* entity)
    {
        if (entity == nullptr)
        {
            return false;
        }
        if (const ICargoShip* cargoShip = entity->GetICargoShipPtr())
        {
            if (cargoShip->GetCargoType() != CargoType::Invalid)
            {
                return true;
            }
        }
        // A cargo ship whose type is Invalid is not turned away above; it falls through to here
        // and can still count as a constructor.
        return IsModuleConstructor(entity);
    }
}
