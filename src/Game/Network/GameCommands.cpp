#include "Game/Network/GameCommands.h"

#include "Game/Network/ControlCommands.h"

namespace Kvar
{
    void InstallGameCommands()
    {
        // Each family writes the same rows every time: a second call changes nothing.
        InstallControlCommands();
    }
}
