#pragma once
// The entity types a galaxy's shut-down releases, in its order, each type's
// releases flushed before the next type goes: shots and wreckage, the units,
// squads and fighters, then the connections, asteroids, planets and the
// stars last, so that what goes first may still ask for its well. What each
// owns (weapons, buffs, modules, squads) goes with its owner; the pip clouds
// and the players are left to the caller. An owner that tears its galaxy
// down itself (the test world) keeps to the same order.

#include "Game/Entity/Support/EntityType.h"

namespace Kvar {
inline constexpr EntityType::Enum SHUTDOWN_RELEASE_ORDER[] = {
    EntityType::SpaceMine,
    EntityType::CannonShell,
    EntityType::Debris,
    EntityType::CapitalShip,
    EntityType::Frigate,
    EntityType::StarBase,
    EntityType::Squad,
    EntityType::Fighter,
    EntityType::PlanetConnection,
    EntityType::ResourceAsteroid,
    EntityType::Planet,
    EntityType::Star};
}
