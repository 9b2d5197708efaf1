/*
 * Keeps one pointer to the race catalog in use: Get returns what it points at, or the game's own
 * catalog while it is null.
 */
#include "Game/Player/PlayerRaceCatalog.h"

#include "Game/Player/GamePlayerRaceCatalog.h"

namespace Kvar
{
    namespace
    {
        const PlayerRaceCatalog* s_pInstalled = nullptr;
    }

    const PlayerRaceCatalog& PlayerRaceCatalog::Get()
    {
        // Built on the first call, even while another catalog is installed.
        static const GamePlayerRaceCatalog game;
        return s_pInstalled != nullptr ? *s_pInstalled : game;
    }

    const PlayerRaceCatalog* PlayerRaceCatalog::Install(const PlayerRaceCatalog* catalog)
    {
        const PlayerRaceCatalog* previous = s_pInstalled;
        s_pInstalled = catalog;
        return previous;
    }
}
