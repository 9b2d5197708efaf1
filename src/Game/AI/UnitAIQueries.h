#pragma once
// What the unit routines and the order AI ask of a unit again and again: the
// target its attacker holds now, the well it stands in, whether it moves,
// its current order and whether its player's computer player commands it.
// Each answers neutrally (NULL, false, NONE) where a part is missing.

namespace Kvar
{
    class Entity;
    class GalaxyPosition;
    class PlayerAI;
    class Vector3;

    namespace UnitAI
    {
        // The taunt target, else the user target, else the AI target.
        Entity* CurrentTargetOf(const Entity& unit);
        // The orbit body whose well the unit is in (itself for an orbit body).
        Entity* CurrentOrbitBodyOf(const Entity& unit);
        // The unit's move queue holds a segment.
        bool IsMoving(const Entity& unit);
        // Ends the unit's moves (nothing without a move queue).
        void StopMoving(Entity& unit);
        int CurrentOrderOf(const Entity& unit);
        bool IsCurrentOrderAuto(const Entity& unit);
        const PlayerAI* OwnerPlayerAIOf(const Entity& unit);
        bool AreUnitsOfOwnerAIControlled(const Entity& unit);
        // The orbit body the unit's move leads to: that of the first move
        // segment's target; NULL without one.
        Entity* DestinationOrbitBodyOf(const Entity& unit);
        // The ship physics' position tolerance; 0 without ship physics.
        float PositionToleranceOf(const Entity& unit);
        float SpeedOf(const Entity& unit);
        // The bomber may bomb the planet now (an automatic bombing also needs
        // the owner's automatic attacks).
        bool CanEntityBombPlanet(const Entity* planet, const Entity& bomber, bool checkRange, bool automatic);
        // A fighter's squad and carrier (the squad's owner, else its illusion owner); NULL without.
        Entity* SquadOfFighter(const Entity& fighter);
        Entity* CarrierOfFighter(const Entity& fighter);
        // The launch slot of the fighter from its carrier's position.
        Vector3 LaunchSlotOffsetOf(const Entity& fighter);
        // The squad's first undocked fighter remembers the well the squad is in.
        void CacheSquadOrbitBodyIfLead(const Entity& fighter);
        // Vector from one position to another, normalised (zero stays zero).
        Vector3 UnitVector(const GalaxyPosition& from, const GalaxyPosition& to);
    }
}
