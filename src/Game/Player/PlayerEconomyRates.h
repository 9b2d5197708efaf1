#pragma once
// The part of a player that computes its income and upkeep rates every game
// second and pays them into the economy. Until the rates are built every
// step earns nothing, nothing is saved and the checksum term is 0.

#include "Engine/Archive/Archivable.h"

#include <cstdint>

namespace Kvar
{
    class PlayerEconomyRates : public Archivable
    {
    public:
        virtual ~PlayerEconomyRates() = default;

        void Read(Archive&) override {}
        void Write(Archive&) override {}

        // The rate sources, in the order the player system steps them after
        // clearing the per-update totals.
        virtual void ClearUpdateTotals() {}
        virtual void UpdatePlanetTax() {}
        virtual void UpdateTradeIncome() {}
        virtual void UpdateStarBaseTax() {}
        virtual void UpdateExtraction() {}
        virtual void UpdateRefineryIncome() {}
        virtual void ApplyCreditIncome(float) {}
        virtual void ApplyMetalIncome(float) {}
        virtual void ApplyCrystalIncome(float) {}
        uint32_t GetCheckSum() const { return 0; }
    };
}
