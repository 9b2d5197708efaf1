/*
 * Supplies the fallback saved games and the one shared neutral instance, which is built on first
 * use.
 */
#include "Game/Window/Screens/InGameScreenServices.h"

#include "Game/Window/NoSavedGames.h"

namespace Kvar
{
    SavedGames& InGameScreenServices::GetSavedGames() { return NoSavedGames::Get(); }

    InGameScreenServices& InGameScreenServices::Neutral()
    {
        static InGameScreenServices neutral;
        return neutral;
    }
}
