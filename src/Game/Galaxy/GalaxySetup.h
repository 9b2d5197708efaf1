#pragma once
// How one galaxy is to be built and played: its scenario (a file from one of
// the scenario locations, or a random galaxy carried inside the setup), or
// the saved game or tutorial it runs, the game's options and the rules for
// players who have lost. The front end's game setup owns one, the start-game
// and galaxy-creation commands carry one, and the galaxy keeps its own copy
// from start-up on. A setup is a value: copying copies every field, the two
// that are never archived included.

#include "Engine/Archive/Archivable.h"
#include "Engine/String/FixedString.h"
#include "Game/Core/GameOptions.h"
#include "Game/Core/GameSaveType.h"
#include "Game/Galaxy/GalaxyScenario.h"
#include "Game/Galaxy/GalaxyScenarioFileLocation.h"

namespace Kvar
{
    class GalaxySetup : public Archivable
    {
    public:
        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        // Only a preview: no end-of-game checks run.
        bool isPreview = false;
        // The scenario is randomScenario's random galaxy, not a file.
        bool useRandomScenario = false;
        GalaxyScenario randomScenario;
        FixedString<256> scenarioFileName;
        GalaxyScenarioFileLocation::Enum scenarioFileLocation = GalaxyScenarioFileLocation::Invalid;
        FixedString<256> savedGameFileName;
        GameSaveType::Enum savedGameType = GameSaveType::Invalid;
        // The scripted tutorial this galaxy runs; -1 for none.
        int tutorialType = -1;
        GameOptions gameOptions;
        // Kept with the setup; the tutorials' setups clear it.
        bool arePlayerIndicesRandomized = true;
        // A local player who has lost sees the whole galaxy.
        bool isFullVisibilityEnabledWhenLost = true;
        bool isChatEnabledWhenLost = false;
        // Never archived: they travel only with copies of the setup.
        bool isElevationEnabled = true;
        // While false, positions the unit AI computes around a target are
        // flattened onto the target's plane.
        bool isOutOfPlaneMovementEnabled = false;

    private:
        template <class IO>
        void Transfer(IO& io);
    };
}
