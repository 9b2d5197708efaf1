#pragma once
// One page of the player screen: the player it shows and the flags the
// screen works on (news, the pact panel open and was open, the mission
// composer open). Activating the page clears all four; leaving it clears
// its news. The tab shows the player's name from the running game's setup.
// Neutral until S11: the page shows no portrait, panels or composer.

#include "Engine/String/FixedString.h"
#include "Game/Window/TabContentWindow.h"
#include "Game/Window/WindowDef.h"

namespace Kvar
{
    // The look shared by every page.
    // Neutral until S11: no keys of the page's panels are read.
    class PlayerTabContentWindowDef final : public WindowDef
    {
    public:
        void Read(Archive&) override {}
    };

    class PlayerTabContentWindow final : public TabContentWindow
    {
    public:
        PlayerTabContentWindow(const PlayerTabContentWindowDef& def, int playerIndex);

        int GetPlayerIndex() const { return m_PlayerIndex; }

        Brush* GetTabButtonIcon() override { return nullptr; }
        const char16_t* GetTabButtonText() override;
        void OnTabActivated() override;
        void OnTabDeactivated() override { hasNews = false; }

        bool hasNews = false;
        bool isPactPanelOpen = false;
        bool wasPactPanelOpen = false;
        bool isComposerOpen = false;

    private:
        int m_PlayerIndex;
        FixedString<64> m_TabText;
    };
}
