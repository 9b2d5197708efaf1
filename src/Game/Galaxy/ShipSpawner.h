#pragma once
// The ship spawning of a SpawnShips record: a budget of fleet points drawn
// between two limits (a normal player's capped by its free fleet supply),
// the required ships as far as the budget goes, then weighted random picks
// until one does not fit; the ships are made for the player, tagged with
// their hyperspace spawn type and placed as one group at the location,
// displaced in a drawn direction by the distance the player's ships travel
// in hyperspace in the arrival delay. Every draw comes from Core's
// deterministic stream, in this order: the budget; per required entry its
// count; per random attempt its pick; the direction.
//
// What the data may hold is guarded: a ship type costing 0, less or not a
// number costs 1 fleet point, so every pick takes from the budget; random
// weights summing to 0 act as no random entries; the counts of attempts are
// taken without overflow.

#include "Engine/DataStructures/FixedVector.h"
#include "Game/Entity/EntityDefName.h"
#include "Game/Entity/EntityList.h"

namespace Kvar
{
    class Entity;
    class RandomStream;
    class SpawnShips;

    class ShipSpawner
    {
    public:
        static constexpr int MAX_SPAWN_LIST_SIZE = 50;

        // The types chosen, in the order of their first choice, with how
        // many of each.
        struct SpawnEntry
        {
            EntityDefName type;
            int count = 0;
        };
        using SpawnList = FixedVector<SpawnEntry, MAX_SPAWN_LIST_SIZE>;

        // The running sums of the random entries' weights over their total.
        struct Threshold
        {
            EntityDefName type;
            float threshold = 0.0f;
        };
        using Thresholds = FixedVector<Threshold, 5>;

        // The ships join outShips when given. Nothing happens, and nothing is
        // drawn, without a location or a player of the index.
        static void Spawn(const SpawnShips& ships, EntityList* outShips, Entity* location, int playerIndex,
                          float minFleetPoints, float maxFleetPoints, float fleetPointsScale, float arrivalDelayTime,
                          int hyperspaceSpawnType);

        // The steps of the choice, each on its own for the tests.
        static void ChooseShips(const SpawnShips& ships, RandomStream& stream, float lo, float hi, float scale,
                                SpawnList& spawnList);
        // Each returns the budget left.
        static float AddRequiredShips(const SpawnShips& ships, RandomStream& stream, float budget,
                                      SpawnList& spawnList);
        static void BuildThresholds(const SpawnShips& ships, Thresholds& thresholds);
        static float AddRandomShips(const Thresholds& thresholds, RandomStream& stream, float budget,
                                    SpawnList& spawnList);
        // The first threshold entry at least u; NULL for none.
        static const Threshold* Pick(const Thresholds& thresholds, float u);
        static void AddToSpawnList(SpawnList& spawnList, const EntityDefName& type);
        // The fleet supply one ship of the type uses: its frigate
        // definition's slot count; 1 for a type without a reference entity,
        // one that is not a frigate (reported) and a count not above 0
        // (reported).
        static float GetFleetPoints(const EntityDefName& type);
    };
}
