/*
 * Answers the setup panels by forwarding each question to the game setup held by reference, so
 * nothing is cached here.
 */
#include "Game/Program/GameSetupPanelServices.h"

#include "Game/Program/GameSetup.h"

namespace Kvar
{
    const char16_t* GameSetupPanelServices::GetLocalPlayerName() const { return m_Setup.GetLocalPlayerName(); }

    GameSetupNetwork& GameSetupPanelServices::GetNetwork() const { return m_Setup.GetNetwork(); }

    bool GameSetupPanelServices::IsHostingOnLobbyProxy() const { return m_Setup.GetHostGameOnProxyServer(); }
}
