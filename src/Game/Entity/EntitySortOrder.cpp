/*
 * Decides which of two entities comes first in a list shown to the local player. The call operator
 * tries the broadest differences first: fleets, then the selection category from
 * EntityOrderQueries. Entities still level go to ComparePlanets or ComparePlayerOwned, and from
 * there two frigates of one owner go to CompareFrigates. Each step returns as soon as it finds a
 * difference, and the entity ID settles what is left, so the result does not depend on addresses.
 * The ownerOrderForPlanets setting changes the order of planets only.
 */
#include "Game/Entity/EntitySortOrder.h"

#include "Engine/Debug/Verify.h"
#include "Game/Core/GalaxyGame.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityDef.h"
#include "Game/Entity/EntityOrderQueries.h"
#include "Game/Entity/Interfaces/ICapitalShip.h"
#include "Game/Entity/Interfaces/IEmpireWindowNode.h"
#include "Game/Entity/Interfaces/IFleet.h"
#include "Game/Entity/Interfaces/IFrigate.h"
#include "Game/Entity/Interfaces/IFrigateDefinition.h"
#include "Game/Entity/Interfaces/IPlanet.h"
#include "Game/Entity/Interfaces/IPlanetModule.h"
#include "Game/Entity/Interfaces/IOrbitBody.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Interfaces/IShipPhysics.h"
#include "Game/Entity/Interfaces/IShipPhysicsDefinition.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Player/IPlayer.h"
#include "Game/Entity/Support/PlayerOrbitBodyInfo.h"

#include <cfloat>

namespace Kvar
{
    namespace
    {
        bool ByID(const Entity& a, const Entity& b) { return a.GetEntityID() < b.GetEntityID(); }

        // The definition's place in the manifest, -1 for one the system
        // does not list.
        int ManifestIndex(const Entity& entity)
        {
            const EntityDef* def = entity.GetDef();
            if (def == nullptr)
            {
                return -1;
            }
            // The cached index is only read after Resolve, which brings it up to date.
            def->name.Resolve();
            return def->name.GetCachedIndex();
        }

        // Definitions by their manifest place, entities of one definition
        // by ID.
        bool ByDefinitionThenID(const Entity& a, const Entity& b)
        {
            // Entities that share a definition skip the lookup. An unlisted definition has index
            // -1 and so comes before the listed ones; two different unlisted ones are level and
            // fall through to the ID.
            if (a.GetDef() != b.GetDef())
            {
                const int indexA = ManifestIndex(a);
                const int indexB = ManifestIndex(b);
                if (indexA != indexB)
                {
                    return indexA < indexB;
                }
            }
            return ByID(a, b);
        }

        // The entity must have an owner interface: the pointer is not tested here, so callers test
        // it first.
        int OwnerOf(const Entity& entity) { return entity.GetIPlayerOwnedPtr()->GetPlayerIndex(); }

        // An entity that has no galaxy of its own is taken to belong to the running one. The
        // result can still be null.
        const Galaxy* GalaxyOf(const Entity& entity)
        {
            return entity.GetGalaxy() != nullptr ? entity.GetGalaxy() : Galaxy::GetRunningGalaxy();
        }

        int LocalPlayerOf(const Entity& entity)
        {
            const Galaxy* galaxy = GalaxyOf(entity);
            return galaxy != nullptr ? galaxy->GetGame().GetLocalPlayerIndex() : -1;
        }

        // The entity serves only to find the galaxy; the player being judged is playerIndex.
        // Without a galaxy or a local player nobody counts as friendly.
        bool IsFriendlyToLocalPlayer(const Entity& entity, int localPlayer, int playerIndex)
        {
            const Galaxy* galaxy = GalaxyOf(entity);
            const Entity* local = galaxy != nullptr ? galaxy->GetPlayer(localPlayer) : nullptr;
            const IPlayer* player = local != nullptr ? local->GetIPlayerPtr() : nullptr;
            return player != nullptr && player->IsFriendlyPlayer(playerIndex);
        }

        // A planet the local player knows nothing of was never detected: it
        // comes after every detected one.
        float TimeSinceDetectedByLocalPlayer(const Entity& planet, int localPlayer)
        {
            const IOrbitBody* orbitBody = planet.GetIOrbitBodyPtr();
            const PlayerOrbitBodyInfo* info =
                orbitBody != nullptr ? orbitBody->GetConstPlayerOrbitBodyInfo(localPlayer) : nullptr;
            return info != nullptr ? info->GetTimeSinceDetected() : FLT_MAX;
        }

        // A squad, or a ship whose physics let it accelerate.
        bool IsMobile(const Entity& entity)
        {
            if (entity.GetISquadPtr() != nullptr)
            {
                return true;
            }
            const IShipPhysics* physics = entity.GetIShipPhysicsPtr();
            const IShipPhysicsDefinition* def = physics != nullptr ? physics->GetDefinition() : nullptr;
            // Either kind of acceleration is enough, so a ship that can only turn counts as
            // mobile. Without a physics definition it does not.
            return def != nullptr && (def->maxAccelerationLinear > 0.0f || def->maxAccelerationAngular > 0.0f);
        }

        // The entity must be a frigate. One without a definition counts as free and so comes
        // before those with a price.
        float CreditsOf(const Entity& entity)
        {
            const IFrigateDefinition* def = entity.GetIFrigatePtr()->GetFrigateDef();
            return def != nullptr ? def->basePrice.m_Credits : 0.0f;
        }
    }

    bool EntitySortOrder::operator()(const Entity* pA, const Entity* pB) const
    {
        if (!Verify(pA != NULL) || !Verify(pB != NULL))
        {
            // Null comes after every entity, and two nulls are level. The answer must be given
            // here, as both pointers are dereferenced next.
            return pA != nullptr && pB == nullptr;
        }
        const Entity& a = *pA;
        const Entity& b = *pB;
        const bool isFleetA = a.GetIFleetPtr() != nullptr;
        const bool isFleetB = b.GetIFleetPtr() != nullptr;
        if (isFleetA != isFleetB)
        {
            return isFleetA;
        }

        const EntityOrderQueries& queries = EntityOrderQueries::Get();
        const int categoryA = queries.GetSelectionCategory(a);
        const int categoryB = queries.GetSelectionCategory(b);
        if (categoryA != categoryB)
        {
            // Empire window nodes are only looked at when the categories differ, and then outrank
            // them: a node of category 2 comes before another entity of category 9.
            const bool isNodeA = a.GetIEmpireWindowNodePtr() != nullptr;
            const bool isNodeB = b.GetIEmpireWindowNodePtr() != nullptr;
            if (isNodeA != isNodeB)
            {
                return isNodeA;
            }
            // The higher category comes first, so -1, no category, comes last.
            return categoryA > categoryB;
        }

        // Taken from the first entity only, and -1 when no galaxy can be found.
        const int localPlayer = LocalPlayerOf(a);
        if (a.GetIPlanetPtr() != nullptr && b.GetIPlanetPtr() != nullptr)
        {
            return ComparePlanets(a, b, localPlayer);
        }
        if (a.GetIPlayerOwnedPtr() != nullptr && b.GetIPlayerOwnedPtr() != nullptr)
        {
            return ComparePlayerOwned(a, b, localPlayer);
        }
        return ByID(a, b);
    }

    bool EntitySortOrder::ComparePlanets(const Entity& a, const Entity& b, int localPlayer) const
    {
        const bool hasOwners = a.GetIPlayerOwnedPtr() != nullptr && b.GetIPlayerOwnedPtr() != nullptr;
        // Owners count only if both planets have the interface. Otherwise both get -1, which makes
        // them level in the owner order and local to nobody.
        const int ownerA = hasOwners ? OwnerOf(a) : -1;
        const int ownerB = hasOwners ? OwnerOf(b) : -1;
        if (ownerOrderForPlanets)
        {
            return ownerA != ownerB ? ownerA < ownerB : ByID(a, b);
        }
        // Must come before the owner tests: with a local player of -1, planets with owner -1 would
        // pass as the local player's own.
        if (localPlayer < 0)
        {
            return ByID(a, b);
        }
        const bool isLocalA = ownerA == localPlayer;
        const bool isLocalB = ownerB == localPlayer;
        if (isLocalA && isLocalB)
        {
            const float changedA = a.GetIPlanetPtr()->GetLastTimePlayerOwnerChanged();
            const float changedB = b.GetIPlanetPtr()->GetLastTimePlayerOwnerChanged();
            // The smaller time comes first: a planet that changed hands at 100 precedes one that
            // did so at 250.
            return changedA != changedB ? changedA < changedB : ByID(a, b);
        }
        if (isLocalA != isLocalB)
        {
            return isLocalA;
        }
        const float sinceA = TimeSinceDetectedByLocalPlayer(a, localPlayer);
        const float sinceB = TimeSinceDetectedByLocalPlayer(b, localPlayer);
        // The planet detected most recently comes first. Two that were never detected both have
        // FLT_MAX, so they are level and go by ID.
        return sinceA != sinceB ? sinceA < sinceB : ByID(a, b);
    }

    // Different owners are ranked as local player, friendly players, then the rest, each group by
    // player index. If the local player is 2 and only 5 is friendly, owners 0, 2 and 5 come out as
    // 2, 5, 0.
    bool EntitySortOrder::ComparePlayerOwned(const Entity& a, const Entity& b, int localPlayer) const
    {
        const int ownerA = OwnerOf(a);
        const int ownerB = OwnerOf(b);
        if (ownerA != ownerB)
        {
            if (localPlayer < 0)
            {
                return ByID(a, b);
            }
            const bool isLocalA = ownerA == localPlayer;
            const bool isLocalB = ownerB == localPlayer;
            if (isLocalA != isLocalB)
            {
                return isLocalA;
            }
            const bool isFriendA = IsFriendlyToLocalPlayer(a, localPlayer, ownerA);
            const bool isFriendB = IsFriendlyToLocalPlayer(a, localPlayer, ownerB);
            if (isFriendA != isFriendB)
            {
                return isFriendA;
            }
            return ownerA < ownerB;
        }
        if (a.GetICapitalShipPtr() != nullptr && b.GetICapitalShipPtr() != nullptr)
        {
            const int levelA = a.GetICapitalShipPtr()->GetExperienceLevel();
            const int levelB = b.GetICapitalShipPtr()->GetExperienceLevel();
            // The more experienced capital ship comes first.
            return levelA != levelB ? levelA > levelB : ByID(a, b);
        }
        if (a.GetIFrigatePtr() != nullptr && b.GetIFrigatePtr() != nullptr)
        {
            return CompareFrigates(a, b);
        }
        return ByDefinitionThenID(a, b);
    }

    // Mobile frigates come before immobile ones, then cheaper before dearer: 300 credits precede
    // 500. Equal prices go by definition, which keeps frigates of one type together.
    bool EntitySortOrder::CompareFrigates(const Entity& a, const Entity& b) const
    {
        const bool isMobileA = IsMobile(a);
        const bool isMobileB = IsMobile(b);
        if (isMobileA != isMobileB)
        {
            return isMobileA;
        }
        const float creditsA = CreditsOf(a);
        const float creditsB = CreditsOf(b);
        if (creditsA != creditsB)
        {
            return creditsA < creditsB;
        }
        return ByDefinitionThenID(a, b);
    }
}
