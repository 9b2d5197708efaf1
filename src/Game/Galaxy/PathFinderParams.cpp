/*
 * Builds a route request, fills in its implied source and player, and decides whether a cached
 * route list may answer it. Both constructors store their entities, check that these have the
 * interfaces a search needs, then derive the exploration rule from the player. Callers may change
 * the public options afterwards, so the sanity check and the cache choice read the fields as they
 * stand when called.
 */
#include "Game/Galaxy/PathFinderParams.h"

#include "Engine/Debug/Verify.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IChild.h"
#include "Game/Entity/Interfaces/IHyperspace.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Interfaces/IShipPhysics.h"
#include "Game/Player/IPlayer.h"

namespace Kvar
{
    // A missing source or player is no fault here: the traveller may stand
    // for the one, and a request without a player is checked by
    // RunSanityCheck.
    PathFinderParams::PathFinderParams(Entity* sourceBody, Entity* destinationBody, Entity* playerEntity)
        : source(sourceBody), destination(destinationBody), player(playerEntity)
    {
        VerifyText(sourceBody == nullptr || sourceBody->GetIOrbitBodyPtr() != nullptr,
                   u"_srcOrbitBody->GetIOrbitBodyPtr() != NULL");
        VerifyText(destinationBody != nullptr && destinationBody->GetIOrbitBodyPtr() != nullptr,
                   u"_dstOrbitBody->GetIOrbitBodyPtr() != NULL");
        VerifyText(playerEntity == nullptr || playerEntity->GetIPlayerPtr() != nullptr,
                   u"_pathPlayer->GetIPlayerPtr() != NULL");
        // Must follow the member initialisers, since the rule is worked out through GetPlayer,
        // which reads player and traveller.
        SetExplorationRule();
    }

    PathFinderParams::PathFinderParams(Entity* destinationBody, Entity* travellerEntity)
        : destination(destinationBody), traveller(travellerEntity)
    {
        VerifyText(travellerEntity != nullptr && travellerEntity->GetIHyperspacePtr() != nullptr,
                   u"_pathTraveller->GetIHyperspacePtr() != NULL");
        VerifyText(travellerEntity != nullptr && travellerEntity->GetIOrderPtr() != nullptr,
                   u"_pathTraveller->GetIOrderPtr() != NULL");
        VerifyText(destinationBody != nullptr && destinationBody->GetIOrbitBodyPtr() != nullptr,
                   u"_dstOrbitBody->GetIOrbitBodyPtr() != NULL");
        SetExplorationRule();
    }

    // Runs only at construction: a later change to player or traveller leaves failIfUnexplored as
    // it was.
    void PathFinderParams::SetExplorationRule()
    {
        const Entity* playerEntity = GetPlayer();
        const IPlayer* owner = playerEntity != nullptr ? playerEntity->GetIPlayerPtr() : nullptr;
        // No player, or an entity without a player interface, gives true, so a caller making a
        // request without a player has to clear the flag itself.
        failIfUnexplored = owner == nullptr || !(owner->IsPirateRaider() || owner->IsRebel());
    }

    Entity* PathFinderParams::GetSource() const
    {
        if (source != nullptr)
        {
            return source;
        }
        // Looked up on each call, so without a given source the answer follows the traveller's
        // current orbit body.
        const IChild* child = traveller != nullptr ? traveller->GetIChildPtr() : nullptr;
        return child != nullptr ? child->GetOrbitBody() : nullptr;
    }

    Entity* PathFinderParams::GetPlayer() const
    {
        return player != nullptr ? player : IPlayerOwned::GetEntityPlayerOwner(traveller);
    }

    bool PathFinderParams::RunSanityCheck() const
    {
        if (source == nullptr)
        {
            VerifyText(traveller != nullptr, u"pathTraveller != NULL");
        }
        // The options below depend on a player's state. Breaking one is reported but does not
        // change the result, which rests on source and destination alone.
        if (GetPlayer() == nullptr)
        {
            VerifyText(!usePhaseGates, u"!usePhaseGates");
            VerifyText(!useTravelledWormHoles, u"!useTravelledWormHoles");
            VerifyText(!failIfUnexplored, u"!failIfUnexplored");
            VerifyText(!failIfStarTravelResearchNeeded, u"!failIfStarTravelResearchNeeded");
            VerifyText(!failIfEnemyPlanetFound, u"!failIfEnemyPlanetFound");
            VerifyText(!failIfAssemblyStateRetreatPlanetFound, u"!failIfAssemblyStateRetreatPlanetFound");
            VerifyText(!failIfTradePortNotFound, u"!failIfTradePortNotFound");
        }
        return GetSource() != nullptr && destination != nullptr;
    }

    PathFinderCacheType::Enum PathFinderParams::GetCacheType() const
    {
        // One departure from the standard options rules the cache out. A rebel's request, for
        // instance, has failIfUnexplored off from construction and so gets Invalid.
        if (GetPlayer() == nullptr || requestKind != 2 || !usePhaseGates || !useTravelledWormHoles ||
            !failIfUnexplored || !failIfStarTravelResearchNeeded || failIfTradePortNotFound ||
            failIfAssemblyStateRetreatPlanetFound)
        {
            return PathFinderCacheType::Invalid;
        }
        if (traveller != nullptr && (!IsEntityMobile(*traveller) || !IHyperspace::CanEntityHyperspace(*traveller)))
        {
            return PathFinderCacheType::Invalid;
        }
        // The enemy check is the one option that may vary, because each setting has its own list:
        // off gives 0, on gives 1.
        return failIfEnemyPlanetFound ? PathFinderCacheType::AvoidEnemyPlanets : PathFinderCacheType::Plain;
    }
}
