#pragma once
// The kind of action for which the selection picks the entities that can
// perform it (Selection::CanEntityPerformAction). The values are stored by
// the user actions' tables: 17 was retired and stays unused, and passes
// nothing, as does any value outside the table.

namespace Kvar
{
    namespace SelectionActionType
    {
        enum Enum
        {
            Any = 0,
            CapitalShip = 1,
            Frigate = 2,
            Planet = 3,
            ResourceAsteroid = 4,
            StarBase = 5,
            UseAbility = 6,
            Attack = 7,
            BuildCapitalShips = 8,
            BuildFrigates = 9,
            BuildPlanetModules = 10,
            GroupHyperspace = 11,
            Fleet = 12,
            Move = 13,
            Scuttle = 14,
            Rename = 15,
            SquadOwner = 16,
            Squad = 18,
            SetRallyPoint = 19,
            Stop = 20,
            Attacker = 21,
            Tactics = 22,
            FleetCohesion = 23,
            EnumSize = 24,
        };
    }
}
