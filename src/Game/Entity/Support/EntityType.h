#pragma once
// The kind of every entity and definition record; its name is the first
// value of every entity file ("entityType"). The mission kinds follow
// MissionType, with MissionFosterRelationships appended last in both.
// A value without a name gives NULL silently, so any number may be asked
// for and the result tested.

#include "Engine/Archive/EnumText.h"

#define KVAR_ENTITY_TYPE(X, XN)      \
    X(Ability)                       \
    X(Buff)                          \
    X(EmpireWindowNode)              \
    X(Fighter)                       \
    X(Squad)                         \
    X(Debris)                        \
    X(Weapon)                        \
    X(CannonShell)                   \
    X(CapitalShip)                   \
    X(EntryVehicle)                  \
    X(Fleet)                         \
    X(Formation)                     \
    X(Frigate)                       \
    X(MissionAttackPlanet)           \
    X(MissionCaptureResources)       \
    X(MissionColonize)               \
    X(MissionBuildStarBase)          \
    X(MissionBuildMines)             \
    X(MissionExplore)                \
    X(MissionRaid)                   \
    X(PipCloud)                      \
    X(Planet)                        \
    X(PlanetBonus)                   \
    X(PlanetConnection)              \
    X(PlanetModuleHangarDefense)     \
    X(PlanetModuleShipFactory)       \
    X(PlanetModuleStandard)          \
    X(PlanetModuleTradePort)         \
    X(PlanetModuleRefinery)          \
    X(PlanetModuleSpaceMine)         \
    X(PlanetModuleUserAbilityModule) \
    X(PlanetModuleWeaponDefense)     \
    X(Player)                        \
    X(Quest)                         \
    X(ResearchSubject)               \
    X(ResourceAsteroid)              \
    X(SpaceMine)                     \
    X(Star)                          \
    X(StarBase)                      \
    X(StarBaseUpgrade)               \
    X(MissionFosterRelationships)

namespace Kvar
{
    KVAR_NAMED_ENUM_WITH(EntityType, KVAR_ENTITY_TYPE, InvalidName::Named, OutOfRange::Silent)
}
