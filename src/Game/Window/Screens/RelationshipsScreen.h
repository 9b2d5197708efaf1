#pragma once
// The full-screen window of how the other players stand toward a player:
// one page per player taking part, the active player's first, then the
// others by ascending slot. Pages are made at every rebuild (a simulation's
// start, a change of the active player) and lose their news then. A page's
// news (its player's diplomatic points passed three quarters of what a
// diplomatic victory needs) is this machine's display alone: it is never
// saved, checksummed or drawn from the random streams. Without an active
// player there is no page.
//
// Definition "RelationshipsScreen": "tabWindow", "relationshipsTabContentWindowDef".

#include "Engine/DataStructures/FixedVector.h"
#include "Game/Window/Screens/InGameScreen.h"
#include "Game/Window/Screens/RelationshipTabContentWindow.h"

namespace Kvar
{
    class RelationshipsScreen final : public InGameScreen
    {
    public:
        static constexpr int MAX_PAGES = 10;

        RelationshipsScreen();
        ~RelationshipsScreen() override;

        void Read(Archive& archive) override;

        // From the running game's player system (NULL: no pages).
        void Rebuild();
        void Rebuild(const PlayerSystem* players);
        void RemoveAllPages();
        // No page of the player: nothing.
        void ShowPlayerPage(int playerIndex);
        void SetPlayerNews(int playerIndex);
        bool HasNews() const;
        int GetPageCount() const { return m_Pages.Size(); }
        RelationshipTabContentWindow* GetPage(int index) const { return m_Pages[index]; }
        // The definition every page shares (read from the screen's file).
        RelationshipTabContentWindowDef& GetPageDef() { return m_PageDef; }

        // HUDScreen: the page is the shown player.
        int GetPage() const override;
        void SetPage(int playerIndex) override { ShowPlayerPage(playerIndex); }

        // A mouse release outside the screen closes it.
        void OnCursorButtonUp(const Point& position, int button) override;
        // Focus input: Enter starts a chat line.
        bool WantsFocusInput(const KeyEvent& event) override { return StartsChatOnEnter(event); }

    private:
        RelationshipTabContentWindow* FindPage(int playerIndex) const;
        void AddPage(const PlayerSystem& players, int playerIndex);

        RelationshipTabContentWindowDef m_PageDef;
        FixedVector<RelationshipTabContentWindow*, MAX_PAGES> m_Pages;
    };
}
