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
    class Galaxy;
    class IPlayer;

    class GalaxySetup : public Archivable
    {
    public:
        // The scripted tutorials are 0 to 3.
        static constexpr int MAX_TUTORIAL_TYPE = 3;

        // A setup read from a peer or a file is checked once read, alike on
        // every machine: a scenario or saved-game name that is not a plain
        // file name, a location, saved-game type or tutorial outside its
        // values, or random-map parameters out of bounds fail the archive's
        // read with one report and leave the setup refused (IsValid false),
        // so that no galaxy is built from it.
        void Read(Archive& archive) override;
        void Write(Archive& archive) override;
        // False for a setup whose read was refused or failed; copies keep it.
        bool IsValid() const { return m_IsValid; }

        // The scenario of a new game: a copy of randomScenario, or the
        // scenario file of its location. False, with nothing changed, for a
        // refused setup or one without a location; a file that does not load
        // leaves what the file system left and gives false.
        bool GetScenario(GalaxyScenario& scenario) const;

        // The end-of-game rules of a running galaxy (GalaxySetupEndOfGame.cpp).
        // Every 100 ticks, unless a preview, a tutorial or the debug switch
        // stops them: the players without planets lose, then the diplomatic
        // and the allied victory. A decided player (won or lost) is never
        // decided again. Allied means a mutual peace treaty.
        void UpdateVictoryConditions(Galaxy& galaxy) const;
        // The tick's step before them: while the option "diplomaticVictoryEnabled"
        // is on, the diplomacy of every normal player still playing takes its step.
        void UpdateDiplomaticVictorySteps(Galaxy& galaxy) const;
        // In the game, not lost, and a computer player or a human still
        // present: judged only from what every machine holds alike (the
        // slot's network player ID, whether the game is networked).
        static bool IsPlayerStillPlaying(const IPlayer& player);
        void CheckDiplomaticVictory(Galaxy& galaxy) const;
        void CheckAlliedVictory(Galaxy& galaxy) const;
        // Reasons: 1 military, 2 diplomatic.
        void SetPlayerDefeated(Galaxy& galaxy, int playerIndex, int reason) const;
        void SetPlayerWon(Galaxy& galaxy, int playerIndex, int reason, bool includeAllies) const;
        void CheckDefeatedPlayers(Galaxy& galaxy) const;
        void CheckPlayerDefeated(Galaxy& galaxy, int playerIndex) const;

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
        // The peer checks of Read; false after failing the read.
        bool IsAcceptable(Archive& archive) const;

        bool m_IsValid = true;
    };
}
