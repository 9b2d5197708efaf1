/*
 * Finds the orbit bodies a ship could explore and tells which of them its player already has
 * covered. The collector walks the galaxy's bodies and filters them by what the ship's owner
 * knows, by coverage and by whether the ship can get there. Coverage means that the player detects
 * the body or that another of their ships is heading for it.
 */
#include "Game/AI/ExploreTargets.h"

#include "Game/AI/UnitAIQueries.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityList.h"
#include "Game/Entity/EntityLookups.h"
#include "Game/Entity/Interfaces/IMove.h"
#include "Game/Entity/Interfaces/IOrbitBody.h"
#include "Game/Entity/Interfaces/IOrder.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Support/PlayerOrbitBodyInfo.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Player/IPlayer.h"

namespace Kvar
{
    namespace ExploreTargets
    {
        namespace
        {
            // The last order's target counts as well as the present destination, so a ship that is
            // bound elsewhere first still claims the body.
            bool IsShipHeadingFor(const Entity& ship, const Entity& orbitBody)
            {
                if (UnitAI::DestinationOrbitBodyOf(ship) == &orbitBody)
                {
                    return true;
                }
                const IOrder* order = ship.GetIOrderPtr();
                return order != nullptr && order->GetLastOrderTarget() == &orbitBody;
            }

            bool AnyOtherShipHeadingFor(const EntityList& ships, const Entity& orbitBody, const Entity* exceptedShip)
            {
                for (const Entity* ship : ships)
                {
                    if (ship != exceptedShip && IsShipHeadingFor(*ship, orbitBody))
                    {
                        return true;
                    }
                }
                return false;
            }
        }

        // The excepted ship is left out so that its own course does not make its target look
        // taken; with NULL every owned capital ship and frigate counts. An unknown player covers
        // nothing.
        bool IsOrbitBodyCoveredByPlayer(int playerIndex, const Entity& orbitBody, const Entity* exceptedShip)
        {
            const Galaxy* galaxy = GalaxyOf(&orbitBody);
            const IPlayer* player = galaxy != nullptr ? PlayerOf(galaxy->GetPlayer(playerIndex)) : nullptr;
            if (player == nullptr)
            {
                return false;
            }
            if (player->IsDetected(orbitBody))
            {
                return true;
            }
            return AnyOtherShipHeadingFor(player->GetOwnedCapitalShips(), orbitBody, exceptedShip) ||
                   AnyOtherShipHeadingFor(player->GetOwnedFrigates(), orbitBody, exceptedShip);
        }

        // Appends to the list without clearing it, and adds nothing for a ship without an owner or
        // a galaxy.
        void CollectExploreTargets(EntityList& out, const Entity& ship, bool onlyReachable, bool includeCovered)
        {
            const int owner = IPlayerOwned::GetEntityPlayerOwnerIndex(&ship);
            const Galaxy* galaxy = GalaxyOf(&ship);
            const EntityList* bodies = galaxy != nullptr ? galaxy->GetOrbitBodyEntities() : nullptr;
            if (owner == -1 || bodies == nullptr)
            {
                return;
            }
            const IMove* move = ship.GetIMovePtr();
            for (Entity* body : *bodies)
            {
                IOrbitBody* orbitBody = body->GetIOrbitBodyPtr();
                const PlayerOrbitBodyInfo* info = orbitBody != nullptr ? orbitBody->GetPlayerOrbitBodyInfo(owner) : nullptr;
                if (info == nullptr || !info->IsKnownByConnection())
                {
                    continue;
                }
                if (!includeCovered && IsOrbitBodyCoveredByPlayer(owner, *body, &ship))
                {
                    continue;
                }
                // A move status of 0 is the one that lets the body through. A ship without a move
                // interface gets no targets when only reachable ones are asked for.
                if (!onlyReachable || (move != nullptr && move->GetCanMoveToStatus(body, false, true) == 0))
                {
                    out.PushBack(body);
                }
            }
        }
    }
}
