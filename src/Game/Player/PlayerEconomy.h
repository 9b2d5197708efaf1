#pragma once
// The part of a player that holds its credits, metal and crystal and pays
// for and refunds purchases, as far as the entity interfaces call it before
// the players exist. Here the stocks are empty and nothing changes: a price
// is affordable only when no part of it is above 0. The players complete
// this class.

#include "Game/Entity/Support/Resource.h"
#include "Game/Player/Price.h"
#include "Game/Player/ResourceChangeContext.h"
#include "Game/Player/UISimulationContext.h"

#include <cstdint>

namespace Kvar
{
    class Entity;

    class PlayerEconomy
    {
    public:
        virtual ~PlayerEconomy() = default;

        virtual float GetResourceAmount(Resource::Enum resource) const;
        // A signed change of one stock, booked under the context.
        virtual void AddResourceAmount(Resource::Enum resource, float amount, ResourceChangeContext::Enum context);
        // Every part of the price above 0 is covered; with showMessage the
        // first missing resource is told to the player.
        virtual bool CanMakePurchase(const Price& price, bool showMessage, UISimulationContext::Enum context) const;
        // Pays the price, booked under the context (-1 books nothing).
        virtual void MakePurchase(const Price& price, ResourceChangeContext::Enum context);
        // Gives back what a purchase built to the fraction is worth (entity
        // NULL where nothing was built).
        virtual void RefundPurchase(Entity* entity, const Price& price, float builtFraction);
        // Raises the bounty this player puts on another (0 to 9).
        virtual void ChangeBountyOnPlayer(int /*playerIndex*/, float /*amount*/, bool /*isNotice*/) {}

        // The steps of every game second, in the player system's order: ship
        // slots, the bounty notice, population, then the one-minute income
        // window grows by the time step (and starts again past 60 seconds).
        virtual void UpdateShipSlots() {}
        virtual void UpdateBountyNotice() {}
        virtual void UpdatePopulation() {}
        virtual void UpdateIncomeWindow(float) {}
        uint32_t GetCheckSum() const { return 0; }
    };
}
