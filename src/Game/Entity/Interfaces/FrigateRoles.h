#pragma once
// What the computer players, the interface and the combat code ask about a
// ship's purpose. Every answer is false for NULL and for an entity that is
// not a frigate, except IsCargoOrConstructorShip, which asks any entity.

#include "Game/Entity/EntityList.h"
#include "Game/Entity/Support/FrigateRoleType.h"

#include <limits>

namespace Kvar
{
    class Entity;

    // The entity is a frigate whose definition lists the role.
    bool DoesFrigateHaveRole(const Entity* entity, FrigateRoleType::Enum role);
    bool IsFrigateAntiModule(const Entity* entity);
    bool IsFrigateAntiMine(const Entity* entity);
    bool IsFrigateEnvoy(const Entity* entity);
    // A frigate that fights: it carries weapons or squads.
    bool IsCombatFrigate(const Entity* entity);
    // How many of the list's entities answer the test: a count needs no
    // list of them.
    int CountFrigatesWithRole(const EntityList& list, FrigateRoleType::Enum role);
    // The walk ends once the count reaches enough (never below 0): a caller
    // that needs the count only up to a cap reads no frigate past it.
    int CountCombatFrigates(const EntityList& list, int enough = std::numeric_limits<int>::max());
    // A frigate whose bombing definition can bomb.
    bool CanEntityBombPlanets(const Entity* entity);
    // A cargo ship that carries a cargo type, or an entity whose module
    // constructor is at work.
    bool IsCargoOrConstructorShip(const Entity* entity);
}
