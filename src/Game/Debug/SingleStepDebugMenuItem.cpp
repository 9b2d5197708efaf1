/*
 * Only places a request with the game's debug menu; no tick is run inside this call.
 */
#include "Game/Debug/SingleStepDebugMenuItem.h"

#include "Game/Debug/DebugMenuGame.h"

namespace Kvar
{
    void SingleStepDebugMenuItem::Execute(bool /*forward*/) { DebugMenuGame::Get().RequestSingleStep(); }
}
