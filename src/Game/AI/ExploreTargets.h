#pragma once
// Which orbit bodies a player may explore next: those it knows only by a
// connection, leaving out (unless asked) those it already covers, that is
// detects now or sends another of its ships to. Used by the explore routine
// and by the explore auto-cast search (through PlayerAI).

#include "Game/Entity/EntityList.h"

namespace Kvar
{
    class Entity;

    namespace ExploreTargets
    {
        // The player detects the body, or a ship of its other than the
        // excepted one moves there or has it as the target of its last order.
        bool IsOrbitBodyCoveredByPlayer(int playerIndex, const Entity& orbitBody, const Entity* exceptedShip);
        // Appended in the galaxy's orbit-body order; nothing for an unowned ship.
        void CollectExploreTargets(EntityList& out, const Entity& ship, bool onlyReachable, bool includeCovered);
    }
}
