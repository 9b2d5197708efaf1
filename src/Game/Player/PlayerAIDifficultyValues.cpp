/*
 * Maps a difficulty index to one constant row of tuning values. Get returns a reference to static
 * data, so a caller may keep it.
 */
#include "Game/Player/PlayerAIDifficultyValues.h"

#include "Engine/Debug/Verify.h"
#include "Game/Player/PlayerAIDifficulty.h"

namespace Kvar
{
    namespace
    {
        // Rows are found by position and must follow the enum's order. Nightmare, at index 4, gets
        // planet income times 4 and 3 star base points.
        constexpr PlayerAIDifficultyValues ROWS[] = {
            // planet, asteroid, diplomacy, attack, quest, capital, star base, extended, build, relation, relation 2
            {1.0f, 1.0f, 1.5f, 1.0f, 0.0f, 0, 0, false, 40.0f, 0.5f, 0.0f},  // Easy
            {1.0f, 1.0f, 1.4f, 1.0f, 0.0f, 0, 0, false, 40.0f, 0.6f, 0.3f},  // Medium
            {1.5f, 1.5f, 1.3f, 1.0f, 0.1f, 0, 0, false, 40.0f, 0.7f, 0.5f},  // Hard
            {2.0f, 2.0f, 1.15f, 1.0f, 0.2f, 0, 1, false, 20.0f, 0.8f, 0.6f}, // Unfair
            {4.0f, 4.0f, 1.1f, 2.0f, 0.3f, 2, 3, true, 0.0f, 0.9f, 0.8f},    // Nightmare
            {6.0f, 6.0f, 1.0f, 3.0f, 0.3f, 3, 6, true, 0.0f, 1.0f, 1.0f},    // Impossible
        };
        // Catches a difficulty added without a row, but not rows in the wrong order.
        static_assert(sizeof(ROWS) / sizeof(ROWS[0]) == PlayerAIDifficulty::EnumSize);

        constexpr PlayerAIDifficultyValues NEUTRAL = {1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0, 0, false, 40.0f, 1.0f, 1.0f};
    }

    const PlayerAIDifficultyValues& PlayerAIDifficultyValues::Get(int difficulty)
    {
        if (difficulty < 0 || difficulty >= PlayerAIDifficulty::EnumSize)
        {
            VerifyText(false, u"false");
            return NEUTRAL;
        }
        return ROWS[difficulty];
    }
}
