/*
 * Hands out one shared object whose load setup is a default GalaxySetup, whatever is asked.
 */
#include "Game/Window/NoSavedGames.h"

#include "Game/Galaxy/GalaxySetup.h"

namespace Kvar
{
    SavedGames& NoSavedGames::Get()
    {
        static NoSavedGames none;
        return none;
    }

    void NoSavedGames::MakeLoadGameSetup(int, const char16_t*, GalaxySetup& setup) { setup = GalaxySetup(); }
}
