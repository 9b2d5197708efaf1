/*
 * Sums, clears and reads out a player's slot counters. GetCheckSum and ClearValues go over the
 * same eleven stored values, so a counter added to the class belongs in both. The getters combine
 * a stored counter with its pending change for the context asked for and write nothing.
 */
#include "Game/Player/PlayerEconomyShipSlots.h"

#include "Engine/Archive/CheckSum.h"

namespace Kvar
{
    uint32_t PlayerEconomyShipSlots::GetCheckSum() const
    {
        uint32_t sum = CalculateCheckSum(maxSupplySlots);
        sum += CalculateCheckSum(maxQueuedSupplySlots);
        sum += CalculateCheckSum(supplySlotsUsedByFrigateRequests);
        sum += CalculateCheckSum(supplySlotsUsedByCapitalShipRequests);
        sum += CalculateCheckSum(supplySlotsUsedByFrigates);
        sum += CalculateCheckSum(supplySlotsUsedByCapitalShips);
        // The counters go in as plain numbers, without a float checksum; unsigned addition wraps
        // on overflow.
        sum += maxCapitalShipSlots + maxQueuedCapitalShipSlots + usedCapitalShipSlots;
        sum += numFrigateRequests + numCapitalShipRequests;
        return sum;
    }

    void PlayerEconomyShipSlots::ClearValues()
    {
        maxSupplySlots = 0.0f;
        maxQueuedSupplySlots = 0.0f;
        supplySlotsUsedByFrigateRequests = 0.0f;
        supplySlotsUsedByCapitalShipRequests = 0.0f;
        supplySlotsUsedByFrigates = 0.0f;
        supplySlotsUsedByCapitalShips = 0.0f;
        maxCapitalShipSlots = 0;
        maxQueuedCapitalShipSlots = 0;
        usedCapitalShipSlots = 0;
        numFrigateRequests = 0;
        numCapitalShipRequests = 0;
    }

    float PlayerEconomyShipSlots::GetUsedSupplySlots(UISimulationContext::Enum context) const
    {
        // Only ships that exist count here. With no pending changes, 40 slots for frigates and 50
        // for capital ships give 90, whatever the two request counters hold.
        return pendingSupplySlotsUsedByFrigates.InContext(supplySlotsUsedByFrigates, context) +
               pendingSupplySlotsUsedByCapitalShips.InContext(supplySlotsUsedByCapitalShips, context);
    }

    unsigned int PlayerEconomyShipSlots::GetUsedCapitalShipSlots(UISimulationContext::Enum context) const
    {
        return pendingUsedCapitalShipSlots.InContext(usedCapitalShipSlots, context);
    }

    unsigned int PlayerEconomyShipSlots::GetNumFrigateRequests() const
    {
        // The context is fixed, so a caller that needs the stored number reads the field.
        return pendingNumFrigateRequests.InContext(numFrigateRequests, UISimulationContext::UserInterface);
    }

    unsigned int PlayerEconomyShipSlots::GetNumCapitalShipRequests() const
    {
        return pendingNumCapitalShipRequests.InContext(numCapitalShipRequests, UISimulationContext::UserInterface);
    }
}
