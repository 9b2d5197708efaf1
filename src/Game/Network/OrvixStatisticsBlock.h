#pragma once
// A player's result of a finished game as the lobby server takes it, 732
// bytes (filled by the game setup; all zero when a game is left without
// statistics). The 114 values are game statistics in the order of the lobby
// statistics table: entry i holds the statistic GetGameStatId(i). The values
// end at 572 and the first list's count starts at 576: the 4 bytes between
// are padding, as are those at 112 and 728.

#include "Engine/String/FixedString.h"

namespace Kvar
{
    struct OrvixStatisticsBlock
    {
        static constexpr int SIZE = 732;
        static constexpr int VALUE_COUNT = 114;
        static constexpr int SHIP_BUILDER_CAPACITY = 16;
        static constexpr int ABILITY_LEVEL_CAPACITY = 20;

        // The game statistic id (GameStatType) of the table's entry, or -1.
        static int GetGameStatId(int entry);

        bool isValid = false;
        bool hasWon = false;
        bool hasLost = false;
        // The definition name of the player's player entity.
        FixedString<50> playerDefName;
        bool isRaceRandom = false;
        float gameTimeSeconds = 0.0f;
        float values[VALUE_COUNT] = {};
        // Definition indices added by the player's ship builders.
        int shipBuilderCount = 0;
        int shipBuilderIndices[SHIP_BUILDER_CAPACITY] = {};
        // One entry each time a capital ship of the player raised an ability's level.
        int abilityLevelCount = 0;
        int abilityLevelIndices[ABILITY_LEVEL_CAPACITY] = {};

        template <class IO>
        void Transfer(IO& io)
        {
            io.Bool(0, isValid);
            io.Bool(1, hasWon);
            io.Bool(2, hasLost);
            io.Text(4, playerDefName);
            io.Bool(104, isRaceRandom);
            io.Float(108, gameTimeSeconds);
            for (int i = 0; i < VALUE_COUNT; ++i)
            {
                io.Float(116 + 4 * i, values[i]);
            }
            TransferList(io, 576, shipBuilderCount, shipBuilderIndices, SHIP_BUILDER_CAPACITY);
            TransferList(io, 644, abilityLevelCount, abilityLevelIndices, ABILITY_LEVEL_CAPACITY);
        }

    private:
        // A count then its entries; a count outside the list's room is cut
        // to it either way, so no reader trusts more entries than there are.
        template <class IO>
        static void TransferList(IO& io, int offset, int& count, int* entries, int capacity)
        {
            count = count < 0 ? 0 : count > capacity ? capacity : count;
            io.Int(offset, count);
            count = count < 0 ? 0 : count > capacity ? capacity : count;
            for (int i = 0; i < capacity; ++i)
            {
                io.Int(offset + 4 + 4 * i, entries[i]);
            }
        }
    };
}
