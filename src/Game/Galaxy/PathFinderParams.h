#pragma once
// A request for a route between two gravity wells, and what comes back: the
// wells to pass through after the source, the destination last. Made with a
// source, a destination and a player (or a destination and a travelling
// ship), a request starts with kind 2 (travel time) and the first four
// options on; failIfUnexplored is off for the pirate raider and the rebels,
// who go where nobody has looked.
//
// The request's player is the given one, else the traveller's owner; its
// source the given one, else the traveller's gravity well. A request without
// a player must have every option off (RunSanityCheck reports each that is on).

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
            EnemyPlanetFound = 4,
            TradePortNotFound = 5,
            CannotHyperspace = 6,
            CannotMove = 7,
            AssemblyStateRetreatPlanetFound = 8,
        };
    };

    // Which of a player's per-tick route lists may hold the request's answer.
    struct PathFinderCacheType
    {
        enum Enum
        {
            Invalid = -1,
            Plain = 0,
            AvoidEnemyPlanets = 1,
            EnumSize = 2,
        };
    };

    struct PathFinderParams
    {
        PathFinderParams(Entity* sourceBody, Entity* destinationBody, Entity* playerEntity);
        // The traveller needs a drive and orders.
        PathFinderParams(Entity* destinationBody, Entity* travellerEntity);

        // The given source, else the traveller's gravity well (NULL for none).
        Entity* GetSource() const;
        // The given player, else the traveller's owner (NULL for none).
        Entity* GetPlayer() const;
        // A source and a destination exist.
        bool RunSanityCheck() const;
        // Invalid unless the request is a plain travel-time route of a player
        // with the standard options (and, with a traveller, one that moves
        // and jumps).
        PathFinderCacheType::Enum GetCacheType() const;

        Entity* source = nullptr;
        Entity* destination = nullptr;
        Entity* traveller = nullptr;
        Entity* player = nullptr;
        // 0 hops, 1 distance, 2 travel time.
        int requestKind = 2;
        bool usePhaseGates = true;
        bool useTravelledWormHoles = true;
        bool failIfUnexplored = true;
        bool failIfStarTravelResearchNeeded = true;
        bool failIfEnemyPlanetFound = false;
        bool failIfAssemblyStateRetreatPlanetFound = false;
        bool failIfTradePortNotFound = false;
        // A search that fails on an enemy planet is made again without that check.
        bool retryWithoutEnemyCheck = false;

    private:
        void SetExplorationRule();
    };
}
