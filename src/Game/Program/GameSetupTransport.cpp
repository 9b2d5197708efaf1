/*
 * Carries out the transport calls that need the game setup or the message window, while the header
 * passes the others straight to the local transport.
 */
#include "Game/Program/GameSetupTransport.h"

#include "Engine/String/String.h"
#include "Engine/String/StringSystem.h"
#include "Game/Network/GameSetupNetwork.h"
#include "Game/Network/OrvixClient.h"
#include "Game/Program/GameSetup.h"
#include "Game/Window/MessageWindow.h"

namespace Kvar
{
    void GameSetupTransport::UpdateLobbyStatus(const PlayerSetupGameInfo& info)
    {
        // The lobby client is fetched anew on each call and may be null, in which case there is
        // nobody to tell and the status is dropped.
        OrvixClient* lobby = m_Setup.GetNetwork().GetOrvixClient();
        if (lobby == nullptr)
        {
            return;
        }
        OrvixCustomGameStatus status;
        status.isSetup = info.firstFlag;
        status.isStarted = info.secondFlag;
        status.humanCount = info.humanCount;
        status.aiCount = info.aiCount;
        status.availableCount = info.availableCount;
        status.availableForFriendsCount = info.availableForFriendCount;
        // The options come from the galaxy setup, because info supplies only the two flags and the
        // counts.
        status.gameOptions = m_Setup.galaxySetup.gameOptions;
        lobby->ChangeCustomGameStatus(status);
    }

    void GameSetupTransport::ShowMessage(const char16_t* titleKey, const char16_t* textKey, const char16_t* argument0,
                                         const char16_t* argument1)
    {
        FixedString<256> text;
        // A null argument becomes empty text, so the format gets two strings whatever the caller
        // passes.
        String::Format(text, g_StringSystem.GetString(textKey), argument0 != nullptr ? argument0 : u"",
                       argument1 != nullptr ? argument1 : u"");
        g_MessageWindow.Show(g_StringSystem.GetString(titleKey), text.Get(), GameSetup::MESSAGE_STYLE);
    }

    void GameSetupTransport::LeaveGame() { m_Setup.LeaveGame(); }

    bool GameSetupTransport::IsLobbyClientConnected() const
    {
        const OrvixClient* lobby = m_Setup.GetNetwork().GetOrvixClient();
        return lobby != nullptr && lobby->IsConnected();
    }
}
