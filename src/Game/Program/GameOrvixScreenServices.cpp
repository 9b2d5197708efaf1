/*
 * Passes the lobby screens' requests straight through to the game's set-up and ignore system,
 * holding no state besides the game reference.
 */
#include "Game/Program/GameOrvixScreenServices.h"

#include "Game/Program/Game.h"

namespace Kvar
{
    OrvixClient* GameOrvixScreenServices::GetLobbyClient() const
    {
        return m_Game.gameSetup.GetNetwork().GetOrvixClient();
    }

    IgnoreSystem& GameOrvixScreenServices::GetIgnoreSystem() const { return m_Game.ignoreSystem; }

    void GameOrvixScreenServices::MarkUserDisconnect() { m_Game.gameSetup.MarkOrvixUserDisconnect(); }

    void GameOrvixScreenServices::StopGameServerAndClient() { m_Game.gameSetup.StopGameServerAndClient(); }
}
