#pragma once
// What the computer player's mission-target managers share: of the
// candidate bodies, those that pass the mission kind's target test, have no
// mission of that kind yet and lie in reach of the owner's planets, put in
// random order by the list's shuffle on Core's deterministic stream; one
// started mission per kept target, in that order; and the gate of
// the defensive kinds (star bases and mines: the player has held 4 planets
// at once, or 30 minutes have passed).

#include "Game/Entity/EntityList.h"
#include "Game/Entity/Support/MissionType.h"

namespace Kvar
{
    class Entity;
    class IPlayer;
    class IsPlanetValid;

    class MissionTargetSearch
    {
    public:
        using TargetTest = bool (*)(int playerIndex, const Entity* target);

        // The candidates: the search's planets nearest to the owned ones,
        // ring by ring outwards; or the owned planets with threats near them.
        static void CollectNearTargets(const IPlayer& owner, const IsPlanetValid& search,
                                       MissionType::Enum missionType, TargetTest isValidTarget, EntityList& out);
        static void CollectThreatenedTargets(const IPlayer& owner, MissionType::Enum missionType,
                                             TargetTest isValidTarget, EntityList& out);
        static void KeepNewTargets(const IPlayer& owner, const EntityList& candidates, MissionType::Enum missionType,
                                   TargetTest isValidTarget, EntityList& out);
        static void StartMissions(IPlayer& owner, const EntityList& targets, const char16_t* definitionName,
                                  float priority);
        static bool HasReachedDefenceGate(const IPlayer& owner);
    };
}
