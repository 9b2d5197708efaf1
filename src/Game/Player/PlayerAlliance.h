#pragma once
// The part of a player that holds its alliances and pacts with the other
// players. Until the alliances are built no flag is ever set: every pact
// question answers no, nothing is saved and the checksum term is 0. Indexes
// of the own player or above 9 never hold an alliance.
//
// IPlayer overrides Read and Write; a caller that wants this part's keys
// alone calls them qualified.

#include "Engine/Archive/Archivable.h"
#include "Game/Player/AllianceType.h"
#include "Game/Player/UISimulationContext.h"

#include <cstdint>

namespace Kvar
{
    class PlayerAlliance : public Archivable
    {
    public:
        virtual ~PlayerAlliance() = default;

        void Read(Archive&) override {}
        void Write(Archive&) override {}

        // This player's own flag toward the other, in the context.
        virtual bool HasAllianceFlagInContext(int, AllianceType::Enum, UISimulationContext::Enum) const
        {
            return false;
        }
        bool HasAllianceFlag(int otherPlayerIndex, AllianceType::Enum type) const
        {
            return HasAllianceFlagInContext(otherPlayerIndex, type, UISimulationContext::Simulation);
        }
        // Ends the grace periods that ran out and tells the galaxy.
        virtual void UpdateGracePeriods() {}
        uint32_t GetCheckSum() const { return 0; }
    };
}
