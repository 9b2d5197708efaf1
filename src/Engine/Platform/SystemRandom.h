#pragma once
// Unpredictable bytes from the operating system, for names another user must
// not be able to guess. Never for the game: its randomness is deterministic
// and comes from Core's streams.

#include <cstddef>

namespace Kvar::Platform
{
    // Fills the bytes; false (the bytes then hold nothing useful) when the
    // system had none to give.
    bool GetSystemRandomBytes(void* destination, size_t bytes);
}
