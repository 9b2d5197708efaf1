#include "Game/Window/Screens/PlayerTabContentWindow.h"

#include "Game/Player/PlayerSystem.h"

namespace Kvar
{
    PlayerTabContentWindow::PlayerTabContentWindow(const PlayerTabContentWindowDef& /*def*/, int playerIndex)
        : TabContentWindow(u"PlayerTabContentWindow"), m_PlayerIndex(playerIndex)
    {
    }

    const char16_t* PlayerTabContentWindow::GetTabButtonText()
    {
        const PlayerSystem* players = PlayerSystem::GetGamePlayerSystem();
        m_TabText.Clear();
        if (players != nullptr && m_PlayerIndex >= 0 && m_PlayerIndex < PlayerSystem::NORMAL_PLAYER_COUNT)
        {
            m_TabText.SetTruncated(players->GetPlayerSetup().GetSlot(m_PlayerIndex).name.Get());
        }
        return m_TabText.Get();
    }

    void PlayerTabContentWindow::OnTabActivated()
    {
        hasNews = false;
        isPactPanelOpen = false;
        wasPactPanelOpen = false;
        isComposerOpen = false;
    }
}
