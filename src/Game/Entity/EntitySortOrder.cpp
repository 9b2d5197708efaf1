#include "Game/Entity/EntitySortOrder.h"

#include "Engine/Debug/Verify.h"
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
#include "Game/Entity/Interfaces/IPlayerOwned.h"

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
            def->name.Resolve();
            return def->name.GetCachedIndex();
        }

        // Definitions by their manifest place, entities of one definition
        // by ID.
        bool ByDefinitionThenID(const Entity& a, const Entity& b)
        {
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

        int OwnerOf(const Entity& entity) { return entity.GetIPlayerOwnedPtr()->GetPlayerIndex(); }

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
            const bool isNodeA = a.GetIEmpireWindowNodePtr() != nullptr;
            const bool isNodeB = b.GetIEmpireWindowNodePtr() != nullptr;
            if (isNodeA != isNodeB)
            {
                return isNodeA;
            }
            return categoryA > categoryB;
        }

        const int localPlayer = queries.GetLocalPlayerIndex();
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
        const int ownerA = hasOwners ? OwnerOf(a) : -1;
        const int ownerB = hasOwners ? OwnerOf(b) : -1;
        if (ownerOrderForPlanets)
        {
            return ownerA != ownerB ? ownerA < ownerB : ByID(a, b);
        }
        if (localPlayer < 0)
        {
            return ByID(a, b);
        }
        const EntityOrderQueries& queries = EntityOrderQueries::Get();
        const bool isLocalA = ownerA == localPlayer;
        const bool isLocalB = ownerB == localPlayer;
        if (isLocalA && isLocalB)
        {
            const float changedA = queries.GetLastTimePlayerOwnerChanged(a);
            const float changedB = queries.GetLastTimePlayerOwnerChanged(b);
            return changedA != changedB ? changedA < changedB : ByID(a, b);
        }
        if (isLocalA != isLocalB)
        {
            return isLocalA;
        }
        const float sinceA = queries.GetTimeSinceDetectedByLocalPlayer(a);
        const float sinceB = queries.GetTimeSinceDetectedByLocalPlayer(b);
        return sinceA != sinceB ? sinceA < sinceB : ByID(a, b);
    }

    bool EntitySortOrder::ComparePlayerOwned(const Entity& a, const Entity& b, int localPlayer) const
    {
        const EntityOrderQueries& queries = EntityOrderQueries::Get();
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
            const bool isFriendA = queries.IsFriendlyToLocalPlayer(ownerA);
            const bool isFriendB = queries.IsFriendlyToLocalPlayer(ownerB);
            if (isFriendA != isFriendB)
            {
                return isFriendA;
            }
            return ownerA < ownerB;
        }
        if (a.GetICapitalShipPtr() != nullptr && b.GetICapitalShipPtr() != nullptr)
        {
            const int levelA = queries.GetExperienceLevel(a);
            const int levelB = queries.GetExperienceLevel(b);
            return levelA != levelB ? levelA > levelB : ByID(a, b);
        }
        if (a.GetIFrigatePtr() != nullptr && b.GetIFrigatePtr() != nullptr)
        {
            return CompareFrigates(a, b);
        }
        return ByDefinitionThenID(a, b);
    }

    bool EntitySortOrder::CompareFrigates(const Entity& a, const Entity& b) const
    {
        const EntityOrderQueries& queries = EntityOrderQueries::Get();
        const bool isMobileA = queries.IsMobile(a);
        const bool isMobileB = queries.IsMobile(b);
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
