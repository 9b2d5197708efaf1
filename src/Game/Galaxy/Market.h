#pragma once
// What the players' economy asks of the galaxy's resource market before the
// market is built: what a unit of metal or crystal is worth to a player, and
// the credits that buying or selling an amount of it would take or bring.
// Without a market (Galaxy::GetMarket answers NULL) nothing can be traded,
// so metal and crystal are worth nothing and no shortfall is covered by a
// trade.

#include "Game/Entity/Support/Resource.h"

namespace Kvar
{
    // Neutral until the market (E6): every answer below.
    class Market
    {
    public:
        virtual ~Market() = default;

        // The current unit price of the resource, shifted by the player's
        // market modifier; 0 for credits or another value.
        virtual float GetUnitValue(Resource::Enum /*resource*/, int /*playerIndex*/) const { return 0.0f; }
        // The credits the player pays to buy the amount, and receives for
        // selling it.
        virtual float GetBuyPrice(Resource::Enum /*resource*/, float /*amount*/, int /*playerIndex*/) const
        {
            return 0.0f;
        }
        virtual float GetSellPrice(Resource::Enum /*resource*/, float /*amount*/, int /*playerIndex*/) const
        {
            return 0.0f;
        }
    };
}
