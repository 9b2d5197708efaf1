#include "Game/Entity/Interfaces/PlanetPredicates.h"

#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IOrbitBody.h"
#include "Game/Entity/Interfaces/IPlanet.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/PlayerOrbitBodyInfo.h"

namespace Kvar
{
    namespace
    {
        const PlayerOrbitBodyInfo* KnowledgeOf(const Entity& entity, int playerIndex)
        {
            const IOrbitBody* orbitBody = entity.GetIOrbitBodyPtr();
            return orbitBody != nullptr ? orbitBody->GetConstPlayerOrbitBodyInfo(playerIndex) : nullptr;
        }

        const IPlayer* PlayerOf(const Entity& entity, int playerIndex)
        {
            const Galaxy* galaxy = entity.GetGalaxy() != nullptr ? entity.GetGalaxy() : Galaxy::GetRunningGalaxy();
            const Entity* player = galaxy != nullptr ? galaxy->GetPlayer(playerIndex) : nullptr;
            return player != nullptr ? player->GetIPlayerPtr() : nullptr;
        }

        bool IsOwnerPirateRaider(const Entity& entity)
        {
            const int ownerIndex = IPlayerOwned::GetEntityPlayerOwnerIndex(&entity);
            const IPlayer* owner = ownerIndex != -1 ? PlayerOf(entity, ownerIndex) : nullptr;
            return owner != nullptr && owner->IsPirateRaider();
        }
    }

    bool IsPlanetValid::IsExplored(const Entity& entity) const
    {
        const PlayerOrbitBodyInfo* info = KnowledgeOf(entity, playerIndex);
        return info != nullptr && info->IsExplored();
    }

    int IsPlanetValid::LastDetectedOwner(const Entity& entity) const
    {
        const PlayerOrbitBodyInfo* info = KnowledgeOf(entity, playerIndex);
        return info != nullptr ? info->GetLastDetectedPlayerOwnerIndex() : -1;
    }

    int IsPlanetValid::AttackableEnemyChildCount(const Entity& entity) const
    {
        const PlayerOrbitBodyInfo* info = KnowledgeOf(entity, playerIndex);
        return info != nullptr ? info->GetAttackableEnemyChildCount() : 0;
    }

    bool IsPlanetValid::IsOwnedByEnemy(const Entity& entity) const
    {
        const int ownerIndex = IPlayerOwned::GetEntityPlayerOwnerIndex(&entity);
        const IPlayer* player = PlayerOf(entity, playerIndex);
        return ownerIndex != -1 && player != nullptr && player->IsEnemy(ownerIndex);
    }

    bool IsPlanetValid::IsFriendlyPlayer(const Entity& entity, int otherPlayerIndex) const
    {
        const IPlayer* player = PlayerOf(entity, playerIndex);
        return otherPlayerIndex != -1 && player != nullptr && player->IsFriendlyPlayer(otherPlayerIndex);
    }

    bool IsPlanetAny::operator()(const Entity&) const { return true; }

    bool IsPlanetUnexplored::operator()(const Entity& entity) const { return !IsExplored(entity); }

    bool IsPlanetColonizeable::operator()(const Entity& entity) const
    {
        const IPlanet* planet = entity.GetIPlanetPtr();
        return IsExplored(entity) && planet != nullptr && planet->CanColonize(playerIndex, true) == 0;
    }

    bool IsPlanetResourceCaptureable::operator()(const Entity& entity) const
    {
        const IPlanet* planet = entity.GetIPlanetPtr();
        return IsExplored(entity) && planet != nullptr && planet->HasCaptureableResourceAsteroid(playerIndex);
    }

    bool IsPlanetAttackable::operator()(const Entity& entity) const
    {
        return IsExplored(entity) && entity.GetIPlanetPtr() != nullptr && IsOwnedByEnemy(entity);
    }

    bool IsPlanetAttackableExcludePirates::operator()(const Entity& entity) const
    {
        return IsPlanetAttackable(playerIndex)(entity) && !IsOwnerPirateRaider(entity);
    }

    bool IsPlanetAttackableOnlyPirates::operator()(const Entity& entity) const
    {
        return IsPlanetAttackable(playerIndex)(entity) && IsOwnerPirateRaider(entity);
    }

    bool IsPlanetClearable::operator()(const Entity& entity) const
    {
        return IsExplored(entity) && entity.GetIStarPtr() == nullptr && AttackableEnemyChildCount(entity) > 0;
    }

    bool IsPlanetNeutral::operator()(const Entity& entity) const
    {
        return IsExplored(entity) && entity.GetIPlayerOwnedPtr() != nullptr && LastDetectedOwner(entity) == -1;
    }

    bool IsPlanetNeutralAndEverColonizeable::operator()(const Entity& entity) const
    {
        return IsPlanetNeutral(playerIndex)(entity) && IsPlanetEverColonizable(playerIndex)(entity);
    }

    bool IsPlanetFriendly::operator()(const Entity& entity) const
    {
        return IsExplored(entity) && entity.GetIPlayerOwnedPtr() != nullptr &&
               IsFriendlyPlayer(entity, LastDetectedOwner(entity));
    }

    bool IsPlanetEverColonizable::operator()(const Entity& entity) const
    {
        const IPlanet* planet = entity.GetIPlanetPtr();
        return IsExplored(entity) && planet != nullptr && planet->IsEverColonizable();
    }
}
