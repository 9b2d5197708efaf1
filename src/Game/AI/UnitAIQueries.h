#pragma once
// What the unit routines and the order AI ask of a unit again and again: the
// target its attacker holds now, the well it stands in, whether it moves,
// its current order and whether its player's computer player commands it.
// Each answers neutrally (NULL, false, NONE) where a part is missing. The
// questions that the missions, the user actions and the commands ask too
// are the entity queries' (UnitQueries), named here as well.

#include "Game/Entity/Support/UnitQueries.h"

namespace Kvar
{
    class Entity;
    class PlayerAI;
    class Vector3;

    namespace UnitAI
    {
        using UnitQueries::CanEntityBombPlanet;
        using UnitQueries::CurrentOrbitBodyOf;
        using UnitQueries::CurrentTargetOf;
        using UnitQueries::DestinationOrbitBodyOf;
        using UnitQueries::UnitVector;

        // The unit's move queue holds a segment.
        bool IsMoving(const Entity& unit);
        // Ends the unit's moves (nothing without a move queue).
        void StopMoving(Entity& unit);
        int CurrentOrderOf(const Entity& unit);
        bool IsCurrentOrderAuto(const Entity& unit);
        const PlayerAI* OwnerPlayerAIOf(const Entity& unit);
        bool AreUnitsOfOwnerAIControlled(const Entity& unit);
        // The ship physics' position tolerance; 0 without ship physics.
        float PositionToleranceOf(const Entity& unit);
        float SpeedOf(const Entity& unit);
        // A fighter's squad and carrier (the squad's owner, else its illusion owner); NULL without.
        Entity* SquadOfFighter(const Entity& fighter);
        Entity* CarrierOfFighter(const Entity& fighter);
        // The launch slot of the fighter from its carrier's position.
        Vector3 LaunchSlotOffsetOf(const Entity& fighter);
        // The squad's first undocked fighter remembers the well the squad is in.
        void CacheSquadOrbitBodyIfLead(const Entity& fighter);
    }
}
