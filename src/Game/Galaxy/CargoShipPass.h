#pragma once
// The galaxy's cargo ship step: a trade run is slow, so the cargo ships
// take their step only on every 100th simulation tick, in the order of the
// galaxy's cargo ship list.

#include "Game/Entity/EntityList.h"

namespace Kvar
{
    namespace CargoShipPass
    {
        constexpr int CARGO_SHIP_TICKS = 100;

        // ICargoShip::Update of every cargo ship of the list on a tick that
        // is a multiple of 100, nothing on the others; entities of the list
        // without a cargo part are passed over.
        void Run(const EntityList& cargoShips, int tick);
    }
}
