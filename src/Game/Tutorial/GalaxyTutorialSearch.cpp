/*
 * Finds the entities that tutorial steps act on by walking the galaxy's lists from front to back
 * and stopping at the first match. A planet is found by design name, or it offers a target through
 * FindTargetAtPlanet, which tries the player's children from ChildrenOfPlayer before the planet
 * itself. Nothing is cached here, so each call reads the lists as they are at that moment, and a
 * missing list, player or interface ends in a null result.
 */
#include "Game/Tutorial/GalaxyTutorialSearch.h"

#include "Engine/Debug/Report.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityDef.h"
#include "Game/Entity/Interfaces/IOrbitBody.h"
#include "Game/Entity/Interfaces/IPlanet.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Support/PlayerOrbitBodyInfo.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Player/IPlayer.h"

namespace Kvar::GalaxyTutorialSearch
{
    const EntityList* GetPlanets(const Galaxy& galaxy) { return galaxy.GetPlanetEntities(); }
    const EntityList* GetCapitalShips(const Galaxy& galaxy)
    {
        return galaxy.GetEntityListOfType(EntityType::CapitalShip);
    }

    bool IsOwnedBy(const Entity& entity, int playerIndex)
    {
        return IPlayerOwned::GetEntityPlayerOwnerIndex(&entity) == playerIndex;
    }

    Entity* FindPlanetByDesignName(const Galaxy& galaxy, const DesignName& name)
    {
        const EntityList* planets = GetPlanets(galaxy);
        if (planets == nullptr)
        {
            return nullptr;
        }
        for (Entity* planet : *planets)
        {
            // Entries that are null or lack the planet interface are skipped, so one odd entry
            // does not end the search.
            const IPlanet* settings = planet != nullptr ? planet->GetIPlanetPtr() : nullptr;
            if (settings != nullptr && settings->GetDesignName() == name)
            {
                return planet;
            }
        }
        return nullptr;
    }

    void ReportIfMissing(const Galaxy& galaxy, const DesignName& name)
    {
        if (FindPlanetByDesignName(galaxy, name) == nullptr)
        {
            ReportFormattedError(u"Galaxy Tutorial Scenario has no entity with the name: %s\n", name.Get());
        }
    }

    bool HasDefinition(const Entity& entity, const EntityDefName& name)
    {
        // An invalid name means no filter, so it matches even an entity without a definition.
        if (!name.IsValid())
        {
            return true;
        }
        return entity.GetDef() != nullptr && entity.GetDef()->name == name;
    }

    IPlayer* FindPlayer(const Galaxy& galaxy, int playerIndex)
    {
        // A negative index such as -1 never reaches the galaxy lookup and gives null.
        Entity* player = playerIndex >= 0 ? galaxy.GetPlayer(playerIndex) : nullptr;
        return player != nullptr ? player->GetIPlayerPtr() : nullptr;
    }

    const EntityList* ChildrenOfPlayer(const Entity& orbitBody, int playerIndex)
    {
        const IOrbitBody* body = orbitBody.GetIOrbitBodyPtr();
        const PlayerOrbitBodyInfo* info =
            body != nullptr && playerIndex >= 0 ? body->GetConstPlayerOrbitBodyInfo(playerIndex) : nullptr;
        return info != nullptr ? &info->GetOwnedChildren() : nullptr;
    }

    Entity* FindTargetAtPlanet(Entity& planet, const EntityDefName& childDefName, int playerIndex,
                               Candidates candidates)
    {
        // Ping with player -1 skips the child lists, leaving the planet itself as the one
        // candidate.
        const bool readsOrbitBody = candidates != Candidates::Ping || playerIndex != -1;
        if (readsOrbitBody)
        {
            if (const EntityList* children = ChildrenOfPlayer(planet, playerIndex))
            {
                for (Entity* child : *children)
                {
                    if (child != nullptr && HasDefinition(*child, childDefName))
                    {
                        return child;
                    }
                }
            }
        }
        // Reached when no child matched. With player -1 the ownership test passes for a planet
        // whose owner index is -1.
        if (candidates != Candidates::OrbitBodyOnly && IsOwnedBy(planet, playerIndex) &&
            HasDefinition(planet, childDefName))
        {
            return &planet;
        }
        return nullptr;
    }

    Entity* FindCapitalShip(const Galaxy& galaxy, const EntityDefName& shipDefName, int playerIndex)
    {
        // The filter accepts every ship, so owner and definition alone decide.
        return FindCapitalShip(galaxy, shipDefName, playerIndex, [](const Entity&) { return true; });
    }
}
