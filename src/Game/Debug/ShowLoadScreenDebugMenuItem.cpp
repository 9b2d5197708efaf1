/*
 * Passes each use on to the game's debug menu, which takes the load screen's next step.
 */
#include "Game/Debug/ShowLoadScreenDebugMenuItem.h"

#include "Game/Debug/DebugMenuGame.h"

namespace Kvar
{
    void ShowLoadScreenDebugMenuItem::Execute(bool /*forward*/) { DebugMenuGame::Get().ForceShowLoadScreenStep(); }
}
