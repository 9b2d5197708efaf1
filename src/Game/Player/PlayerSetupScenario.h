#pragma once
// What a setup takes from the galaxy setup it is built for: the scenario's
// value the setup keeps, the number of players (a scenario file's players or
// a random galaxy's parameters) and, for a scenario file, each player's team
// (-1 keeps the slot's team).

namespace Kvar
{
    struct PlayerSetupScenario
    {
        static constexpr int MAX_TEAM_ENTRIES = 10;

        int value = 0;
        int playerCount = 0;
        bool isScenarioFile = false;
        int teamIndexes[MAX_TEAM_ENTRIES] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    };
}
