#pragma once
// The full-screen diplomacy window: one page per player taking part, the
// local player's first, then the others by ascending slot index (slots
// Human or AI). Pages are made at every rebuild (a simulation's start, a
// change of the active player, a defeat) and lose their state then; the
// game clears them when a game ends, and a screen destroyed with pages left
// reports it and deletes them. Without a local player there is no page and
// every query gives -1 or false.
//
// Definition "PlayerScreen": "tabWindow", "playerTabContentWindowDef".

#include "Engine/DataStructures/FixedVector.h"
#include "Game/Window/Screens/InGameScreen.h"
#include "Game/Window/Screens/PlayerTabContentWindow.h"

namespace Kvar
{
    class PlayerSystem;

    class PlayerScreen final : public InGameScreen
    {
    public:
        static constexpr int MAX_PAGES = 10;

        PlayerScreen();
        ~PlayerScreen() override;

        void Read(Archive& archive) override;

        // From the running game's player system.
        void Rebuild();
        // NULL: no pages.
        void Rebuild(const PlayerSystem* players);
        void ClearTabs();
        // Clears every page's panel and composer flags; the page of the
        // player (if any) becomes the active tab.
        void OpenOnPlayer(int playerIndex);
        int GetCurrentTabPlayerIndex() const;
        // The composer of the active tab's page validates its mission again
        // (a planet or player it names may be gone); no active tab: nothing.
        void RevalidateCurrentMission();
        bool HasTabWithNews() const;
        // No page of the player: nothing.
        void SetPlayerTabNews(int playerIndex);
        int GetPageCount() const { return m_Pages.Size(); }
        PlayerTabContentWindow* GetPage(int index) const { return m_Pages[index]; }
        // The definition every page shares (read from the screen's file).
        const PlayerTabContentWindowDef& GetPageDef() const { return m_PageDef; }

        // HUDScreen: the page is the shown player.
        int GetPage() const override { return GetCurrentTabPlayerIndex(); }
        void SetPage(int playerIndex) override { OpenOnPlayer(playerIndex); }
        // Focus input: Enter starts a chat line.
        bool WantsFocusInput(const KeyEvent& event) override { return StartsChatOnEnter(event); }

    private:
        PlayerTabContentWindow* FindPage(int playerIndex) const;
        void AddPage(int playerIndex);

        PlayerTabContentWindowDef m_PageDef;
        FixedVector<PlayerTabContentWindow*, MAX_PAGES> m_Pages;
    };
}
