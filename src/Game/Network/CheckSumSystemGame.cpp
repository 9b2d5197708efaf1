/*
 * Writes the galaxy and nothing else unless a derived class overrides it.
 */
#include "Game/Network/CheckSumSystemGame.h"

#include "Game/Galaxy/Galaxy.h"

namespace Kvar
{
    void CheckSumSystemGame::WriteGameState(Archive& archive, Galaxy& galaxy) { galaxy.Write(archive); }
}
