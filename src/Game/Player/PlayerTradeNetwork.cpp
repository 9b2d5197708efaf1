/*
 * Finds a player's longest trade route and turns its length into an income bonus.
 * UpdateLongestPath asks the galaxy's path finder for a route between ordered pairs of trade-port
 * orbit bodies and keeps the longest in m_LongestPath, which the archive methods save and the
 * bonus methods measure. The bonus uses stored routes, the partners' included, so it is only as
 * fresh as each player's last update or load.
 */
#include "Game/Player/PlayerTradeNetwork.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Game/Core/GalaxyGameOptions.h"
#include "Game/Entity/EntityLookups.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Game/Core/GameplayConstants.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Support/ArchivableEntityPtrList.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Galaxy/PathFinderParams.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/PlayerTradeNetworkDef.h"

#include <algorithm>

namespace Kvar
{
    namespace
    {
        // A missing galaxy, constants object or definition gives 0, so routes then add nothing to
        // the bonus.
        float BonusPerNode(const Galaxy* galaxy)
        {
            const GameplayConstants* constants =
                galaxy != nullptr ? galaxy->GetGameOptions().GetGameplayConstants() : nullptr;
            const PlayerTradeNetworkDef* def = constants != nullptr ? constants->GetPlayerTradeNetworkDef() : nullptr;
            return def != nullptr ? def->incomeRateBonusPerLongestNodeDistanceNode : 0.0f;
        }

        // Every node of a route beyond its start.
        float RouteBonus(float bonusPerNode, const EntityList& route)
        {
            // A stored route includes its start, so 5 bodies at 0.1 per node give 0.1 * 4 = 0.4.
            // The max keeps an empty route at 0 instead of minus one node.
            return bonusPerNode * float(std::max(0, route.Size() - 1));
        }
    }

    PlayerTradeNetwork::~PlayerTradeNetwork() { m_LongestPath.Clear(); }

    void PlayerTradeNetwork::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        // A read appends: a loaded route replaces the one held.
        m_LongestPath.Clear();
        TransferEntityPtrList(io, u"longestPath", m_LongestPath);
    }

    void PlayerTradeNetwork::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        TransferEntityPtrList(io, u"longestPath", m_LongestPath);
    }

    void PlayerTradeNetwork::UpdateLongestPath()
    {
        const IPlayer* player = m_pOwner != nullptr ? m_pOwner->GetIPlayerPtr() : nullptr;
        if (player != nullptr)
        {
            UpdateLongestPath(player->GetOwnedTradePortOrbitBodies());
        }
    }

    void PlayerTradeNetwork::UpdateLongestPath(const EntityList& tradePortOrbitBodies)
    {
        Galaxy* galaxy = GalaxyOf(m_pOwner);
        // This return stands before the Clear below, so a call made before the galaxy has started
        // leaves a loaded route untouched.
        if (galaxy == nullptr || !galaxy->IsStartedUp())
        {
            return;
        }
        m_LongestPath.Clear();
        EntityList route;
        for (Entity* source : tradePortOrbitBodies)
        {
            // Both directions of a pair are searched, so n different bodies cost n * (n - 1) path
            // searches: 90 for 10 bodies.
            for (Entity* destination : tradePortOrbitBodies)
            {
                if (destination == source)
                {
                    continue;
                }
                // These settings decide which routes count, so changing one can change the stored
                // route and with it the income bonus.
                PathFinderParams params(source, destination, m_pOwner);
                params.requestKind = 2;
                params.usePhaseGates = false;
                params.useTravelledWormHoles = true;
                params.failIfStarTravelResearchNeeded = true;
                params.failIfEnemyPlanetFound = false;
                params.failIfAssemblyStateRetreatPlanetFound = false;
                params.failIfTradePortNotFound = true;
                params.retryWithoutEnemyCheck = false;
                route.Clear();
                galaxy->FindPath(route, params);
                // Strictly longer only: of two equal routes the first found stays.
                const int bodies = route.Size();
                // The path finder's route leaves out the source, hence the + 1: a route of 3
                // bodies is stored as 4 and replaces a stored path of 3 or fewer. An empty route
                // is skipped, so a lone source is never stored.
                if (bodies >= 1 && m_LongestPath.Size() < bodies + 1)
                {
                    m_LongestPath.Clear();
                    m_LongestPath.PushBack(source);
                    for (Entity* body : route)
                    {
                        m_LongestPath.PushBack(body);
                    }
                }
            }
        }
    }

    float PlayerTradeNetwork::GetIncomeBonus() const
    {
        const float bonusPerNode = BonusPerNode(GalaxyOf(m_pOwner));
        const float own = RouteBonus(bonusPerNode, m_LongestPath);
        const IPlayer* player = m_pOwner != nullptr ? m_pOwner->GetIPlayerPtr() : nullptr;
        if (player == nullptr)
        {
            return own;
        }
        // Research is added, not multiplied, so it counts even when the player has no route.
        const float research = player->GetResearchFloatModifier(ResearchFloatModifierType::CargoShipCapacityAdjustment) +
                               player->GetResearchFloatModifier(ResearchFloatModifierType::TradeGoodsValueAdjustment);
        float partners = 0.0f;
        for (const Entity* partner : player->GetTradePartnerPlayers())
        {
            if (const IPlayer* partnerPlayer = partner != nullptr ? partner->GetIPlayerPtr() : nullptr)
            {
                // A partner's route is valued at this player's rate per node, and only the route
                // counts, not the partner's own research or partners.
                partners += RouteBonus(bonusPerNode, partnerPlayer->GetLongestPath());
            }
        }
        return partners + research + own;
    }

    float PlayerTradeNetwork::GetIncomeBonusFactor() const
    {
        // A bonus of 0.25 gives 1.25, and one of -0.25 gives 1 / 1.25 = 0.8, so a large penalty
        // shrinks income without turning it negative.
        return GameplayConstants::ModifierAsMultiplier(GetIncomeBonus());
    }
}
