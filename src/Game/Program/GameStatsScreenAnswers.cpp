/*
 * Gives the statistics screen its data from the game object and leads back to the front end when
 * the screen closes. Statistics and themes are null unless a game is created, so the screen has to
 * accept null. The player setup and the game time are returned without that check.
 */
#include "Game/Program/GameStatsScreenAnswers.h"

#include "Engine/Time/TimeSystem.h"
#include "Game/Entity/Entity.h"
#include "Game/HUD/DetailedInfoCardWindow.h"
#include "Game/Player/IPlayer.h"
#include "Game/Network/GameSetupNetwork.h"
#include "Game/Network/OrvixClient.h"
#include "Game/Program/Game.h"

namespace Kvar
{
    const GameStats* GameStatsScreenAnswers::GetGameStats() const
    {
        return m_Game.m_IsGameCreated ? &m_Game.gameStats : nullptr;
    }

    const PlayerSetup* GameStatsScreenAnswers::GetPlayerSetup() const { return m_Game.GetPlayerSetup(); }

    double GameStatsScreenAnswers::GetGameSeconds() const { return g_TimeSystem.GetGameSeconds(); }

    Brush* GameStatsScreenAnswers::GetPlayerTheme(int playerIndex)
    {
        // The emblem kind the setup panels and the picker show.
        constexpr int EMBLEM_THEME_TYPE = 3;
        // Each step falls through to null: no created game, no entity for that player index, or an
        // entity without a player interface all give a null brush.
        Entity* entity = m_Game.m_IsGameCreated ? m_Game.galaxy.GetPlayer(playerIndex) : nullptr;
        IPlayer* player = entity != nullptr ? entity->GetIPlayerPtr() : nullptr;
        return player != nullptr ? player->GetThemeRef().GetTheme(EMBLEM_THEME_TYPE) : nullptr;
    }

    void GameStatsScreenAnswers::ShowStatsCard(int sampleIndex, int stat, Brush*, const char16_t*)
    {
        // The card names the statistic itself, so the page's tab title is not shown again.
        DetailedInfoCardContext::StatisticSample sample;
        sample.sampleIndex = sampleIndex;
        sample.statType = stat;
        g_DetailedInfoCardWindow.Show(DetailedInfoCardContext(sample));
    }

    void GameStatsScreenAnswers::OnStatsScreenClosed()
    {
        const OrvixClient* lobby = m_Game.gameSetup.GetNetwork().GetOrvixClient();
        // The login state is read once, before leaving, and that one answer picks both the screen
        // and the chat page, so the two cannot disagree. The chat page is asked for only after the
        // return to the front end.
        const bool isLoggedIn = lobby != nullptr && lobby->GetLoginStatus() == OrvixClientLoginStatus::LoggedIn;
        m_Game.gameSetup.ReturnToFrontEnd(isLoggedIn ? GameSetup::OrvixLobby : MAIN_MENU_SCREEN);
        if (isLoggedIn)
        {
            m_Game.m_FrontEnd.ShowOrvixLobbyChatPage();
        }
    }
}
