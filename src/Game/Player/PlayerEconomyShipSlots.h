#pragma once
// A player's supply and capital-ship slots: the capacities its research
// gives (for the ships it has and, with queued research, for those it may
// queue) and what its ships and queued requests use. Every used counter has
// its own pending changes for the user-interface context, which a copy
// takes along (the computer player and the HUD plan on copies); the pending
// changes are never stored and stay out of the checksum.

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Game/Player/UISimulationValue.h"

#include <cstdint>

namespace Kvar
{
    class PlayerEconomyShipSlots : public Archivable
    {
    public:
        void Read(Archive& archive) override { ArchiveReader io{archive}; Transfer(io); }
        void Write(Archive& archive) override { ArchiveWriter io{archive}; Transfer(io); }
        // The six floats' checksums plus the five counters.
        uint32_t GetCheckSum() const;

        // Every value 0; the pending changes stay.
        void ClearValues();

        float GetUsedSupplySlots(UISimulationContext::Enum context) const;
        unsigned int GetUsedCapitalShipSlots(UISimulationContext::Enum context) const;
        // With their pending changes in every context but while the
        // simulation values are forced.
        unsigned int GetNumFrigateRequests() const;
        unsigned int GetNumCapitalShipRequests() const;

        float maxSupplySlots = 0.0f;
        float maxQueuedSupplySlots = 0.0f;
        float supplySlotsUsedByFrigateRequests = 0.0f;
        UISimulationValue<float> pendingSupplySlotsUsedByFrigateRequests;
        float supplySlotsUsedByCapitalShipRequests = 0.0f;
        UISimulationValue<float> pendingSupplySlotsUsedByCapitalShipRequests;
        float supplySlotsUsedByFrigates = 0.0f;
        UISimulationValue<float> pendingSupplySlotsUsedByFrigates;
        float supplySlotsUsedByCapitalShips = 0.0f;
        UISimulationValue<float> pendingSupplySlotsUsedByCapitalShips;
        unsigned int maxCapitalShipSlots = 0;
        unsigned int maxQueuedCapitalShipSlots = 0;
        unsigned int usedCapitalShipSlots = 0;
        UISimulationValue<int> pendingUsedCapitalShipSlots;
        unsigned int numFrigateRequests = 0;
        UISimulationValue<int> pendingNumFrigateRequests;
        unsigned int numCapitalShipRequests = 0;
        UISimulationValue<int> pendingNumCapitalShipRequests;

    private:
        template <class IO>
        void Transfer(IO& io)
        {
            io.Float(u"maxSupplySlots", maxSupplySlots);
            io.Float(u"maxQueuedSupplySlots", maxQueuedSupplySlots);
            io.Float(u"supplySlotsUsedByFrigateRequests", supplySlotsUsedByFrigateRequests);
            io.Float(u"supplySlotsUsedByCapitalShipRequests", supplySlotsUsedByCapitalShipRequests);
            io.Float(u"supplySlotsUsedByFrigates", supplySlotsUsedByFrigates);
            io.Float(u"supplySlotsUsedByCapitalShips", supplySlotsUsedByCapitalShips);
            io.UnsignedInt(u"maxCapitalShipSlots", maxCapitalShipSlots);
            io.UnsignedInt(u"maxQueuedCapitalShipSlots", maxQueuedCapitalShipSlots);
            io.UnsignedInt(u"usedCapitalShipSlots", usedCapitalShipSlots);
            io.UnsignedInt(u"numFrigateRequests", numFrigateRequests);
            io.UnsignedInt(u"numCapitalShipRequests", numCapitalShipRequests);
        }
    };
}
