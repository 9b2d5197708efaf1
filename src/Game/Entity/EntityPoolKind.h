#pragma once
// The pools of EntityPool, in its order. Most pooled entity types have a pool
// of their own; the eight mission kinds share one and the six planet module
// kinds another, each slot sized for the largest class it holds. Which type
// goes where is a column of EntityTypeCatalogue.

namespace Kvar
{
    namespace EntityPoolKind
    {
        enum Enum : int
        {
            None = -1,
            Ability,
            Buff,
            CannonShell,
            CapitalShip,
            EntryVehicle,
            Frigate,
            Mission,
            PlanetModule,
            Debris,
            Weapon,
            EmpireWindowNode,
            Squad,
            Fighter,
            PlanetBonus,
            PlanetConnection,
            ResourceAsteroid,
            PipCloud,
            Quest,
            Fleet,
            Formation,
            SpaceMine,
            StarBase,
            StarBaseUpgrade,
            EnumSize
        };
    }
}
