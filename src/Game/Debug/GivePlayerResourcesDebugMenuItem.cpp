/*
 * Adds 1000 metal and 1000 crystal in two separate bookings; the direction is ignored, so stepping
 * backwards adds them as well.
 */
#include "Game/Debug/GivePlayerResourcesDebugMenuItem.h"

#include "Game/Player/IPlayer.h"

namespace Kvar
{
    void GivePlayerResourcesDebugMenuItem::ExecuteOnPlayer(bool /*forward*/, IPlayer& player)
    {
        player.AddResourceAmount(Resource::Metal, 1000.0f, ResourceChangeContext::GainedFromDebug);
        player.AddResourceAmount(Resource::Crystal, 1000.0f, ResourceChangeContext::GainedFromDebug);
    }
}
