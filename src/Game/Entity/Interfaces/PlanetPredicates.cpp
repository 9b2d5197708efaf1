/*
 * Decides for one player whether a body meets a search's condition. The predicates at the end
 * combine the shared tests above them, which read either the player's own knowledge of the body or
 * its present owner. Player lookups go through FindPlayer and enemy or friend answers through
 * KeptAnswer, both remembering results in bit masks that belong to one galaxy and one playerIndex,
 * so the tests call FindPlayer before KeptAnswer.
 */
#include "Game/Entity/Interfaces/PlanetPredicates.h"

#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IOrbitBody.h"
#include "Game/Entity/Interfaces/IPlanet.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Support/PlayerOrbitBodyInfo.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Player/IPlayer.h"

namespace Kvar
{
    namespace
    {
        // Null for an entity that is no orbit body, so callers treat it like a body the player
        // knows nothing about.
        const PlayerOrbitBodyInfo* KnowledgeOf(const Entity& entity, int playerIndex)
        {
            const IOrbitBody* orbitBody = entity.GetIOrbitBodyPtr();
            return orbitBody != nullptr ? orbitBody->GetConstPlayerOrbitBodyInfo(playerIndex) : nullptr;
        }

        // An entity outside a galaxy is judged by the running one; AskPredicatePlayer accepts null
        // if there is none.
        const Galaxy* PredicateGalaxyOf(const Entity& entity)
        {
            return entity.GetGalaxy() != nullptr ? entity.GetGalaxy() : Galaxy::GetRunningGalaxy();
        }

        const IPlayer* AskPredicatePlayer(const Galaxy* galaxy, int playerIndex)
        {
            const Entity* player = galaxy != nullptr ? galaxy->GetPlayer(playerIndex) : nullptr;
            return player != nullptr ? player->GetIPlayerPtr() : nullptr;
        }
    }

    void IsPlanetValid::KeepAnswersFor(const Galaxy* galaxy) const
    {
        // playerIndex is public and may change between calls. The enemy and friend answers are
        // that player's, so it is part of the key along with the galaxy.
        if (galaxy == m_pKeptGalaxy && playerIndex == m_KeptPlayerIndex)
        {
            return;
        }
        m_pKeptGalaxy = galaxy;
        m_KeptPlayerIndex = playerIndex;
        // Clearing these three masks is enough. Old pointers and answer bits may stay, because
        // each is overwritten before its known or asked bit is set again.
        m_KnownPlayers = 0;
        m_AskedEnemy = 0;
        m_AskedFriendly = 0;
    }

    const IPlayer* IsPlanetValid::FindPlayer(const Entity& entity, int index) const
    {
        const Galaxy* galaxy = PredicateGalaxyOf(entity);
        // An index outside the table would shift out of range and miss the array, so it is looked
        // up directly and not kept.
        if (index < 0 || index >= KEPT_PLAYERS)
        {
            return AskPredicatePlayer(galaxy, index);
        }
        KeepAnswersFor(galaxy);
        const uint32_t bit = uint32_t(1) << index;
        // The bit, not the pointer, tells whether the lookup was made, so a null player is
        // remembered as well.
        if ((m_KnownPlayers & bit) == 0)
        {
            m_Players[std::size_t(index)] = AskPredicatePlayer(galaxy, index);
            m_KnownPlayers |= bit;
        }
        return m_Players[std::size_t(index)];
    }

    template <class Ask>
    bool IsPlanetValid::KeptAnswer(uint32_t& asked, uint32_t& answers, int otherPlayerIndex, Ask&& ask) const
    {
        if (otherPlayerIndex < 0 || otherPlayerIndex >= KEPT_PLAYERS)
        {
            return ask();
        }
        const uint32_t bit = uint32_t(1) << otherPlayerIndex;
        if ((asked & bit) == 0)
        {
            // Player 3 has bit 8: a yes turns answers 0 into 8, a no clears that bit. The clearing
            // matters because answers may still hold bits from before the asked mask was reset.
            answers = ask() ? answers | bit : answers & ~bit;
            asked |= bit;
        }
        return (answers & bit) != 0;
    }

    bool IsPlanetValid::IsExplored(const Entity& entity) const
    {
        const PlayerOrbitBodyInfo* info = KnowledgeOf(entity, playerIndex);
        return info != nullptr && info->IsExplored();
    }

    const PlayerOrbitBodyInfo* IsPlanetValid::OwnableKnowledge(const Entity& entity) const
    {
        const PlayerOrbitBodyInfo* info = KnowledgeOf(entity, playerIndex);
        // The entity must be ownable as well as explored, so that a last detected owner of -1 can
        // be read as unowned.
        return info != nullptr && info->IsExplored() && entity.GetIPlayerOwnedPtr() != nullptr ? info : nullptr;
    }

    int IsPlanetValid::AttackableEnemyChildCount(const Entity& entity) const
    {
        const PlayerOrbitBodyInfo* info = KnowledgeOf(entity, playerIndex);
        return info != nullptr ? info->GetAttackableEnemyChildCount() : 0;
    }

    bool IsPlanetValid::IsOwnedByEnemy(const Entity& entity) const
    {
        // The present owner counts here, not the last detected one that the neutral and friendly
        // tests use.
        const int ownerIndex = IPlayerOwned::GetEntityPlayerOwnerIndex(&entity);
        if (ownerIndex == -1)
        {
            return false;
        }
        // FindPlayer keeps the answers of one galaxy and player index only.
        const IPlayer* player = FindPlayer(entity, playerIndex);
        return player != nullptr &&
               KeptAnswer(m_AskedEnemy, m_IsEnemy, ownerIndex, [&] { return player->IsEnemy(ownerIndex); });
    }

    bool IsPlanetValid::IsFriendlyPlayer(const Entity& entity, int otherPlayerIndex) const
    {
        if (otherPlayerIndex == -1)
        {
            return false;
        }
        const IPlayer* player = FindPlayer(entity, playerIndex);
        return player != nullptr && KeptAnswer(m_AskedFriendly, m_IsFriendly, otherPlayerIndex,
                                               [&] { return player->IsFriendlyPlayer(otherPlayerIndex); });
    }

    bool IsPlanetValid::IsOwnerPirateRaider(const Entity& entity) const
    {
        const int ownerIndex = IPlayerOwned::GetEntityPlayerOwnerIndex(&entity);
        // The owner is looked up by its own index, but the kept answers stay keyed to playerIndex,
        // so this does not discard them.
        const IPlayer* owner = ownerIndex != -1 ? FindPlayer(entity, ownerIndex) : nullptr;
        return owner != nullptr && owner->IsPirateRaider();
    }

    bool IsPlanetValid::IsAttackable(const Entity& entity) const
    {
        return IsExplored(entity) && entity.GetIPlanetPtr() != nullptr && IsOwnedByEnemy(entity);
    }

    bool IsPlanetValid::IsNeutral(const Entity& entity) const
    {
        const PlayerOrbitBodyInfo* info = OwnableKnowledge(entity);
        // A body taken by someone since the player last detected its owner still passes as
        // neutral.
        return info != nullptr && info->GetLastDetectedPlayerOwnerIndex() == -1;
    }

    bool IsPlanetValid::IsEverColonizable(const Entity& entity) const
    {
        const IPlanet* planet = entity.GetIPlanetPtr();
        return IsExplored(entity) && planet != nullptr && planet->IsEverColonizable();
    }

    bool IsPlanetAny::operator()(const Entity&) const { return true; }

    // Also true for an entity that is no orbit body, since IsExplored is false for it.
    bool IsPlanetUnexplored::operator()(const Entity& entity) const { return !IsExplored(entity); }

    bool IsPlanetColonizeable::operator()(const Entity& entity) const
    {
        const IPlanet* planet = entity.GetIPlanetPtr();
        // CanColonize must return 0 to pass; any other result rejects the planet.
        return IsExplored(entity) && planet != nullptr && planet->CanColonize(playerIndex, true) == 0;
    }

    bool IsPlanetResourceCaptureable::operator()(const Entity& entity) const
    {
        const IPlanet* planet = entity.GetIPlanetPtr();
        return IsExplored(entity) && planet != nullptr && planet->HasCaptureableResourceAsteroid(playerIndex);
    }

    bool IsPlanetAttackable::operator()(const Entity& entity) const { return IsAttackable(entity); }

    bool IsPlanetAttackableExcludePirates::operator()(const Entity& entity) const
    {
        return IsAttackable(entity) && !IsOwnerPirateRaider(entity);
    }

    bool IsPlanetAttackableOnlyPirates::operator()(const Entity& entity) const
    {
        // The owner first: the search for pirate planets walks every ring
        // when there is none, and both terms are plain queries.
        return IsOwnerPirateRaider(entity) && IsAttackable(entity);
    }

    bool IsPlanetClearable::operator()(const Entity& entity) const
    {
        // Ownership is not asked: an unowned body, or even the player's own, qualifies while its
        // known attackable enemy child count is above 0. Stars are left out.
        return IsExplored(entity) && entity.GetIStarPtr() == nullptr && AttackableEnemyChildCount(entity) > 0;
    }

    bool IsPlanetNeutral::operator()(const Entity& entity) const { return IsNeutral(entity); }

    bool IsPlanetNeutralAndEverColonizeable::operator()(const Entity& entity) const
    {
        return IsNeutral(entity) && IsEverColonizable(entity);
    }

    bool IsPlanetFriendly::operator()(const Entity& entity) const
    {
        const PlayerOrbitBodyInfo* info = OwnableKnowledge(entity);
        // IsFriendlyPlayer rejects -1, so a body passing the neutral test does not also pass this
        // one.
        return info != nullptr && IsFriendlyPlayer(entity, info->GetLastDetectedPlayerOwnerIndex());
    }

    bool IsPlanetEverColonizable::operator()(const Entity& entity) const { return IsEverColonizable(entity); }
}
