#pragma once
// A request for a route between two gravity wells, and what comes back: the
// wells to pass through after the source, the destination last. Made with a
// source, a destination and a player, a request starts with kind 2 and the
// first four options on.

#include "Game/Entity/EntityList.h"

namespace Kvar
{
    class Entity;

    struct PathFindResult
    {
        enum Enum
        {
            Success = 0,
            Failed = 1,
            NoPathObserved = 2,
            NoPathBetweenStars = 3,
        };
    };

    struct PathFinderParams
    {
        PathFinderParams(Entity* sourceBody, Entity* destinationBody, Entity* playerEntity)
            : source(sourceBody), destination(destinationBody), player(playerEntity)
        {
        }

        Entity* source;
        Entity* destination;
        // Needs a drive and orders when given.
        Entity* traveller = nullptr;
        Entity* player;
        int requestKind = 2;
        bool usePhaseGates = true;
        bool useTravelledWormHoles = true;
        bool failIfUnexplored = true;
        bool failIfStarTravelResearchNeeded = true;
        bool failIfEnemyPlanetFound = false;
        bool failIfAssemblyStateRetreatPlanetFound = false;
        bool failIfTradePortNotFound = false;
        bool avoidUnsafeWells = false;
    };
}
