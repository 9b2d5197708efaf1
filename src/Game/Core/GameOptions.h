#pragma once
// The options a host chooses for a game. They travel as one record inside the
// galaxy setup, the lobby's commands, the saved-game header and the
// start-game command; the speeds are stored as their numbers.

#include "Engine/Archive/Archivable.h"
#include "Game/Core/BuildSpeed.h"
#include "Game/Core/CultureSpeed.h"
#include "Game/Core/DiplomaticPointsSpeed.h"
#include "Game/Core/FleetSupplyScalar.h"
#include "Game/Core/IncomeSpeed.h"
#include "Game/Core/NumberOfVictors.h"
#include "Game/Core/ResearchSpeed.h"
#include "Game/Core/ShipPhysicsSpeed.h"

namespace Kvar
{
    class GameOptions : public Archivable
    {
    public:
        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        // Every field but useQuickStart: the lobby notices a host's change of
        // an option, and quick start alone is not one.
        bool operator==(const GameOptions& other) const;

        bool arePiratesActive = true;
        bool areTeamsLocked = false;
        BuildSpeed::Enum buildSpeed = BuildSpeed::Normal;
        CultureSpeed::Enum cultureSpeed = CultureSpeed::Normal;
        ResearchSpeed::Enum researchSpeed = ResearchSpeed::Normal;
        IncomeSpeed::Enum incomeSpeed = IncomeSpeed::Normal;
        ShipPhysicsSpeed::Enum shipPhysicsSpeed = ShipPhysicsSpeed::Normal;
        FleetSupplyScalar::Enum fleetSupplyScalar = FleetSupplyScalar::Normal;
        bool useQuickStart = false;
        bool diplomaticVictoryEnabled = false;
        NumberOfVictors::Enum numberOfVictors = NumberOfVictors::One;
        DiplomaticPointsSpeed::Enum diplomaticPointsSpeed = DiplomaticPointsSpeed::Normal;

    private:
        template <class IO>
        void Transfer(IO& io);
    };
}
