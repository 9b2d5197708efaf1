#pragma once
// A player's ship slot record as ship building reads it: how many supply
// slots its built and queued ships may take, and how many capital ships it
// may have built and queued. The economy keeps the record
// (PlayerEconomyShipSlots); a record made here on its own sets no limit
// (the capacities are far above any fleet), for a player without economy.

namespace Kvar
{
    struct PlayerShipSlots
    {
        static constexpr float UNLIMITED = 1.0e9f;

        float maxSupplySlots = UNLIMITED;
        float maxQueuedSupplySlots = UNLIMITED;
        float maxCapitalShipSlots = UNLIMITED;
        float maxQueuedCapitalShipSlots = UNLIMITED;
        float usedCapitalShipSlots = 0.0f;
        // The supply slots the player's ships and queued requests take, by kind.
        float usedSupplySlotsByFrigates = 0.0f;
        float usedSupplySlotsByCapitalShips = 0.0f;
    };
}
