#include "Game/Network/GameCommands.h"

#include "Game/Network/ControlCommands.h"
#include "Game/Network/EconomyAndDiplomacyCommands.h"
#include "Game/Network/LobbySetupCommands.h"
#include "Game/Network/OrderCommands.h"
#include "Game/Network/UpdateGameServerMigrationCommand.h"

namespace Kvar
{
    void InstallGameCommands()
    {
        // Each family writes the same rows every time: a second call changes nothing.
        InstallControlCommands();
        InstallOrderCommands();
        InstallEconomyAndDiplomacyCommands();
        InstallLobbySetupCommands();
        InstallUpdateGameServerMigrationCommand();
    }
}
