#pragma once
// How tutorial steps find what they act on: a planet by its scenario design
// name, the player's entity of a definition at each planet (the planet's
// orbit-body list for the player, then the planet when the player owns it),
// and the player's first capital ship of a definition. Every walk goes in
// list order, so a search finds the same entity on every run.

#include "Engine/String/FixedString.h"
#include "Game/Entity/EntityList.h"

namespace Kvar
{
    class Entity;
    class EntityDefName;
    class Galaxy;
    class IPlayer;

    namespace GalaxyTutorialSearch
    {
        using DesignName = FixedString<64>;

        // NULL when no planet has the name (compared case-sensitively).
        Entity* FindPlanetByDesignName(const Galaxy& galaxy, const DesignName& name);
        // The step's construction-time check: reports a missing name once.
        void ReportIfMissing(const Galaxy& galaxy, const DesignName& name);

        bool HasDefinition(const Entity& entity, const EntityDefName& name);
        // NULL for no such player.
        IPlayer* FindPlayer(const Galaxy& galaxy, int playerIndex);
        // What the orbit body lists for the player; NULL for no player.
        const EntityList* ChildrenOfPlayer(const Entity& orbitBody, int playerIndex);

        // Which candidates a planet offers.
        enum class Candidates
        {
            OrbitBodyAndPlanet,
            OrbitBodyOnly,
            // The orbit body's list only for a player other than -1; with
            // -1 only an unowned planet itself.
            Ping,
        };

        // The planet's target: its first candidate of the definition; NULL for none.
        Entity* FindTargetAtPlanet(Entity& planet, const EntityDefName& childDefName, int playerIndex,
                                   Candidates candidates);

        // Calls visit(planet, target) for every planet in list order that
        // passes the planet definition filter (empty: all) and has a target;
        // stops when visit answers false.
        template <class Visit>
        void ForEachPlanetTarget(const Galaxy& galaxy, const EntityDefName& planetDefName,
                                 const EntityDefName& childDefName, int playerIndex, Candidates candidates,
                                 Visit&& visit);

        // The first capital ship owned by the player of the definition that
        // passes the filter; NULL for none.
        template <class Filter>
        Entity* FindCapitalShip(const Galaxy& galaxy, const EntityDefName& shipDefName, int playerIndex,
                                Filter&& filter);
        Entity* FindCapitalShip(const Galaxy& galaxy, const EntityDefName& shipDefName, int playerIndex);

        // The list walks of the templates.
        const EntityList* GetPlanets(const Galaxy& galaxy);
        const EntityList* GetCapitalShips(const Galaxy& galaxy);
        bool IsOwnedBy(const Entity& entity, int playerIndex);
    }
}

namespace Kvar::GalaxyTutorialSearch
{
    template <class Visit>
    void ForEachPlanetTarget(const Galaxy& galaxy, const EntityDefName& planetDefName,
                             const EntityDefName& childDefName, int playerIndex, Candidates candidates, Visit&& visit)
    {
        const EntityList* planets = GetPlanets(galaxy);
        if (planets == nullptr)
        {
            return;
        }
        for (Entity* planet : *planets)
        {
            if (planet == nullptr)
            {
                continue;
            }
            if (candidates != Candidates::OrbitBodyOnly && !HasDefinition(*planet, planetDefName))
            {
                continue;
            }
            Entity* target = FindTargetAtPlanet(*planet, childDefName, playerIndex, candidates);
            if (target != nullptr && !visit(*planet, *target))
            {
                return;
            }
        }
    }

    template <class Filter>
    Entity* FindCapitalShip(const Galaxy& galaxy, const EntityDefName& shipDefName, int playerIndex, Filter&& filter)
    {
        const EntityList* ships = GetCapitalShips(galaxy);
        if (ships == nullptr)
        {
            return nullptr;
        }
        for (Entity* ship : *ships)
        {
            if (ship != nullptr && IsOwnedBy(*ship, playerIndex) && HasDefinition(*ship, shipDefName) && filter(*ship))
            {
                return ship;
            }
        }
        return nullptr;
    }
}
