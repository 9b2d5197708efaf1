/*
 * Turns values from the lobby's records into what the game works with: a player's state, a matched
 * game's team layout and a statistic's id. Each result depends on the arguments or the record
 * alone, and out-of-range numbers get a fallback value instead of reaching a table.
 */
#include "Game/Network/OrvixRecords.h"

#include "Engine/Debug/Verify.h"
#include "Game/Network/OrvixStatisticsBlock.h"

namespace Kvar
{
    OrvixPlayerState::Enum OrvixPlayerInfo::GetState() const
    {
        if (!isLoggedIn)
        {
            return OrvixPlayerState::NotLoggedIn;
        }
        // Tested before isGameStarted, which therefore counts only for a player with a game name.
        if (gameName.IsEmpty())
        {
            return OrvixPlayerState::InChatLobby;
        }
        return isGameStarted ? OrvixPlayerState::InStartedGame : OrvixPlayerState::InGameLobby;
    }

    OrvixGameTypeLayout GetOrvixGameTypeLayout(int gameType)
    {
        // Indexed by game type, so row order matters: type 9 gives four teams of two.
        static constexpr OrvixGameTypeLayout LAYOUTS[ORVIX_GAME_TYPE_COUNT] = {
            {true, 2, 1},  {true, 2, 2},  {true, 4, 2},  {true, 2, 3},  {true, 2, 4},  {true, 2, 5},  {true, 4, 1},
            {true, 8, 1},  {false, 2, 2}, {false, 4, 2}, {false, 2, 3}, {false, 2, 4}, {false, 2, 5},
        };
        if (!Verify(gameType >= 0 && gameType < ORVIX_GAME_TYPE_COUNT))
        {
            return {};
        }
        return LAYOUTS[gameType];
    }

    int OrvixStatisticsBlock::GetGameStatId(int entry)
    {
        // Runs of consecutive entries: {first entry, its statistic id}; a run
        // ends where the next begins.
        static constexpr struct
        {
            int entry;
            int statId;
        } RUNS[] = {
            {0, 1},    {15, 17},  {16, 19},  {23, 27},  {27, 32},  {28, 34},  {35, 42},  {39, 47},
            {52, 63},  {55, 69},  {57, 72},  {59, 75},  {69, 87},  {89, 110}, {90, 112}, {92, 115},
            {99, 123}, {101, 129}, {102, 131}, {103, 133}, {112, 144}, {113, 146}, {VALUE_COUNT, -1},
        };
        if (entry < 0 || entry >= VALUE_COUNT)
        {
            return -1;
        }
        int run = 0;
        // The closing VALUE_COUNT row stops this loop for the last run, as entry is below it.
        // Entry 30 stops at {28, 34} and gives 34 + 2 = 36.
        while (RUNS[run + 1].entry <= entry)
        {
            ++run;
        }
        return RUNS[run].statId + (entry - RUNS[run].entry);
    }
}
