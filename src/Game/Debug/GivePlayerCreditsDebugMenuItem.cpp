/*
 * Adds a flat 1000 credits per call; stepping backwards adds them too.
 */
#include "Game/Debug/GivePlayerCreditsDebugMenuItem.h"

#include "Game/Player/IPlayer.h"

namespace Kvar
{
    void GivePlayerCreditsDebugMenuItem::ExecuteOnPlayer(bool /*forward*/, IPlayer& player)
    {
        player.AddResourceAmount(Resource::Credits, 1000.0f, ResourceChangeContext::GainedFromDebug);
    }
}
