#pragma once
// The HUD (g_HUD): the in-game root window, one for the program, built with
// the other globals and holding nothing until the game's start-up calls
// StartUp. It owns the HUD windows it creates there, hangs them as its
// children in a fixed order, registers their definitions and takes all of
// it back in ShutDown. The action grid's window is its own child until the
// bottom bar holds it; every refresh of the grid and the tutorial's slot
// areas go through the HUD. It is its own focus group, so focusable widgets
// anywhere below it register with it.
//
// It answers every face the program reaches the HUD through: the game
// object's (GameHUD), the user actions' (UserActionHUD), the galaxy's
// notices and chat lines (GalaxyHudNotices, GalaxyChatMessages), the network
// and lobby chat (HudChatLines), the device layer's screenshot notice
// (ChatSystemMessages), the selection's second listener and the tutorial's
// view. A chat line that arrives while no chat window exists only writes its
// "Chat> %s" debug line.
//
// Routing: every "open" of a full-screen screen first closes all of them,
// so at most one is open; the escape action closes the first open thing of
// a fixed priority list, the HUD's own game-over dialog first. The screens
// come from their own subsystems through SetScreen; until one is set every
// operation skips it.
//
// Every frame's paint keeps the bars, the playback panel and the quick
// market open or closed by the debug switches, the playback and the
// "ShowQuickNPCWindow" setting; the playback's all-visible switch is
// cleared whenever no record plays back. Shutting down hides the detail
// card first, since its context may be a callback of a window that goes.
//
// Saved games hold the HUD as "hud": one object "empireWindow", the empire
// window's pins (an empty object while the HUD is not started).
//
// The empire window (EmpireWindow) answers the user actions' pins, kinds and
// node requests, the galaxy's pins, the selection's stacked question and the
// tutorial's node and pip cloud areas through the HUD's faces.
//
// Its windows: the empire window, the top and bottom bars, the action grid's
// window, the entity panel, chat, rename, game event, tutorial, game-over,
// scuttle, playback and quick market windows, and the one
// MarketScreenInfoCard that the quick market and the NPC screen's market
// page share. The market page (MarketContentWindow) sits in the NPC screen's
// definition and is mounted by StartUp through SetMarketPage, so its shared
// definition answers the market's per-press amounts.
//
// StartUp also makes the in-game screens of Game/Window/Screens (each says
// what it holds at the top of its header): EscapeMenuScreen, on the
// program's OptionPageSources given through HUDServices; PlayerScreen (its
// gift, mission-offer, quest, alliance, war and pact panels send their
// commands and ask PlayerAlliance before a change; the local page shows the
// ranking); RelationshipsScreen (its news comes from the diplomacy step
// through OnDiplomaticVictoryNear); ResearchScreen; and NPCScreen, whose
// pirate page is rebuilt by RefreshForNewSimulation at each simulation's
// start and whose change-bounty amount answers the bounty presses and, taken
// when a game starts, the computer players' bounty step. While a screen is
// open the HUD's keys go to its focus group (FocusWindow::DeliverKey): each
// in-game screen is a modal group, and the player, research, NPC and
// relationships screens take Enter to start a chat line.

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/FixedArray.h"
#include "Engine/DirectX/ChatSystemMessages.h"
#include "Engine/Window/Fader.h"
#include "Engine/Window/FocusWindow.h"
#include "Engine/Window/FocusWindowCallback.h"
#include "Engine/Window/Window.h"
#include "Game/HUD/GalaxyChatMessages.h"
#include "Game/HUD/EmpireWindowInfoCard.h"
#include "Game/HUD/GalaxyHudNotices.h"
#include "Game/HUD/GameHUD.h"
#include "Game/HUD/HudChatLines.h"
#include "Game/HUD/MarketScreenInfoCard.h"
#include "Game/HUD/UserActionHUD.h"
#include "Game/Interaction/SelectionListener.h"
#include "Game/Tutorial/GalaxyTutorialView.h"

namespace Kvar
{
    class BottomWindow;
    class BottomUserInputGridWindow;
    class ChangeNameWindow;
    class ChatWindow;
    class GameEventWindow;
    class GameOverWindow;
    class PlaybackWindow;
    class QuickMarketWindow;
    class ScuttleWindow;
    class TopWindow;
    class TutorialWindow;
    class Color;
    class EmpireWindow;
    class EscapeMenuScreen;
    class NPCScreen;
    class GameEventFocusAction;
    class MarketContentWindow;
    class PlayerScreen;
    class RelationshipsScreen;
    class ResearchScreen;
    class HUDScreen;
    class HUDServices;
    class WindowDefs;

    class HUD final : public Window,
                      public FocusWindow,
                      public FocusWindowCallback,
                      public Archivable,
                      public GameHUD,
                      public UserActionHUD,
                      public GalaxyHudNotices,
                      public GalaxyChatMessages,
                      public HudChatLines,
                      public ChatSystemMessages
    {
    public:
        enum class Screen
        {
            EscapeMenu,
            Player,
            NPC,
            Research,
            Relationships,
            GameOverDialog,
            Count,
        };

        // The escape menu's network status page.
        static constexpr int ESCAPE_MENU_NETWORK_PAGE = 3;
        // The fog fades in or out over two seconds.
        static constexpr float FOG_RATE = 0.5f;

        HUD();
        // Expects a shut-down HUD; a started one is reported and shut down.
        ~HUD() override;

        // Creates, hangs and registers every window; a second call reports
        // and changes nothing.
        void StartUp(WindowDefs& windowDefs, HUDServices& services) override;
        // Without a start-up it does nothing.
        void ShutDown() override;
        bool IsStartedUp() const { return m_IsStartedUp; }

        // The windows; NULL outside StartUp..ShutDown.
        ChatWindow* GetChatWindow() const { return m_pChatWindow; }
        ChangeNameWindow* GetRenameWindow() const { return m_pRenameWindow; }
        TopWindow* GetTopWindow() const { return m_pTopWindow; }
        BottomWindow* GetBottomWindow() const { return m_pBottomWindow; }
        GameEventWindow* GetGameEventWindow() const { return m_pGameEventWindow; }
        TutorialWindow* GetTutorialWindow() const { return m_pTutorialWindow; }
        GameOverWindow* GetGameOverWindow() const { return m_pGameOverWindow; }
        ScuttleWindow* GetScuttleWindow() const { return m_pScuttleWindow; }
        PlaybackWindow* GetPlaybackWindow() const { return m_pPlaybackWindow; }
        QuickMarketWindow* GetQuickMarketWindow() const { return m_pQuickMarketWindow; }
        BottomUserInputGridWindow* GetActionGridWindow() const { return m_pActionGridWindow; }
        EmpireWindow* GetEmpireWindow() const { return m_pEmpireWindow; }
        EmpireWindowInfoCard& GetEmpireWindowInfoCard() { return m_EmpireWindowInfoCard; }
        // The one card of the market widgets (the quick market, the NPC screen's market tab).
        MarketScreenInfoCard& GetMarketInfoCard() { return m_MarketInfoCard; }
        // The NPC screen's market page, once mounted (NULL: none); its shared
        // definition answers the market's per-press amounts.
        void SetMarketPage(const MarketContentWindow* page) { m_pMarketPage = page; }
        // The in-game screens; NULL outside StartUp..ShutDown.
        EscapeMenuScreen* GetEscapeMenu() const { return m_pEscapeMenu; }
        PlayerScreen* GetPlayerScreen() const { return m_pPlayerScreen; }
        ResearchScreen* GetResearchScreen() const { return m_pResearchScreen; }
        NPCScreen* GetNPCScreen() const { return m_pNPCScreen; }
        RelationshipsScreen* GetRelationshipsScreen() const { return m_pRelationshipsScreen; }
        // The research, player and relationships screens built again for the running game.
        void RebuildScreens();
        // NULL outside StartUp..ShutDown.
        HUDServices* GetServices() const { return m_pServices; }
        // The screen of the kind; NULL while its subsystem has none.
        void SetScreen(Screen screen, HUDScreen* window);
        HUDScreen* GetScreen(Screen screen) const { return m_Screens[int(screen)]; }

        void ResetForNewGame();
        // A simulation starts: the action grid and the empire window's flags.
        void RefreshForNewSimulation();
        bool IsTextEntryActive() const;
        bool IsFullScreenWindowOpen() const;
        // The line in the colour, with the notice sound.
        void AddChatNotice(const char16_t* text, const Color& colour);
        void CloseFullScreenWindows(bool withEscapeMenu);
        void OpenPlayerScreen(int playerIndex) override;
        void OpenResearchScreen(int page);
        void ToggleResearchScreen(int page) override;
        void OpenNPCScreen(int page);
        void ToggleNPCScreen(int page) override;
        void OpenRelationshipsScreen();
        void ToggleRelationshipsScreen() override;
        void OpenEscapeMenu(int page);
        void ToggleEscapeMenu(int page) override;
        void DoEscapeAction(bool toggleMenu) override;
        // Open: closes it; closed: opens it for the entity (NULL: no entity).
        void ToggleRenameWindow(Entity* entity);
        void ToggleQuickNPCWindow();
        // The screen a game event's focus action opens: research on the
        // event's page, the player screen of its player, the NPC screen's
        // pirate or market tab, or relationships.
        void ExecuteFocusAction(const GameEventFocusAction& action);
        // Once per drawn frame: the fog fades toward whether the camera is
        // within three radii of a drawn planet the local player has not seen.
        void RenderFogOfWar(bool isNearUnseenPlanet);
        float GetFogValue() const { return m_FogFader.value; }
        // The main menu after a game: the next game starts fully fogged.
        void SetFullyFogged() override;

        // GameHUD.
        Window* GetWindow() override { return this; }
        void OnEntityReleased(Entity& entity) override;
        void Hide() override;
        bool ToggleShown() override;
        // Black over the view, fading out at 0.5 per second; drawn with the
        // fog of war (RenderFogOfWar), whether or not the HUD is shown.
        void StartScreenFade() override;
        float GetScreenFadeValue() const { return m_ScreenFader.value; }
        HUD* GetHUD() override { return this; }
        ::Kvar::SelectionListener& GetSelectionListener() { return m_SelectionListener; }
        GalaxyTutorialView& GetTutorialView() { return m_TutorialView; }

        // UserActionHUD.
        bool IsModalWindowOpen() const override;
        bool IsPlayerScreenShown() const override;
        void HidePlayerScreen() override;
        bool IsRenameWindowOpen() const override;
        void OpenRenameWindow(Entity* entity) override;
        void CloseRenameWindow() override;
        void OnSelectionChanged() override;
        void RefreshActionGrid() override;
        int GetActionGridCellAction(int column, int row, bool rightClick) const override;
        // The bounty's amount comes from the NPC screen's definition, the
        // market's from the market page it mounts; NULL without them.
        const ButtonPressAmount* GetButtonPressAmount(Amount amount) const override;

        // GalaxyHudNotices.
        void OnActivePlayerChanged() override;
        void OpenGameOverWindow() override;
        void RebuildPlayerScreen() override;
        void RevalidateCurrentMission() override;
        void OnQuestReceived(int senderIndex) override;
        void OnAllianceChanged(int playerIndex, int otherIndex) override;
        void OnDiplomaticVictoryNear(int playerIndex) override;

        // The empire window's faces (UserActionHUD, GalaxyHudNotices).
        bool IsEntityPinned(const Entity& entity) const override;
        void SetEntityPinned(Entity& entity, bool isPinned) override;
        void SelectAllPinned() override;
        void RemoveAllPinned() override;
        void RequestCollapseAll() override;
        void RequestExpandAll() override;
        void RequestExpandSelected() override;
        void GetEntitiesOfKind(int kind, EntityList& out) const override;
        void PinInEmpireWindow(Entity& entity) override;
        void RequestEmpireWindowRefresh() override;
        void MarkPinnedEntities() override;
        // The simulation stopped: no tree, no stamp, the menu closed.
        void ResetEmpireWindow();
        // Both refresh flags (the tree and the scroll to the sub-selected entity).
        void RefreshEmpireWindow(bool scrollToSubSelected);

        // The chat faces.
        void AddChatSystemMessage(const char16_t* text) override;
        void AddChatPlayerMessage(const char16_t* text, int playerIndex, ChatTextContext::Enum context) override;
        void AddMessage(const char16_t* text, ChatTextContext::Enum context) override;
        void AddLobbyMessage(int messageKind, const char16_t* text, const char16_t* name) override;
        void AddSystemMessage(const char16_t* text) override;

        // Window.
        void OnParentAreaChanged() override;
        bool OnCursorButtonDown(const Point&, int) override { return false; }
        bool OnCursorButtonClicked(const Point&, int) override { return false; }
        bool OnCursorOver(const Point&) override { return false; }
        bool OnScrollWheel(const Point&, float) override { return true; }
        bool OnGamePadButton(const NavigationEvent&) override { return true; }
        // An open full screen takes the key through its focus group;
        // otherwise Enter opens the chat entry.
        bool OnKey(const KeyEvent& event) override;
        bool IsModal() override { return false; }
        void Paint(const Point& cursorPosition) override;

        // FocusWindowCallback: the HUD's group is never modal and wants no input.
        bool IsFocusModal() override { return false; }

        // Archivable.
        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

    private:
        // The selection's second listener.
        class HUDSelectionListener final : public ::Kvar::SelectionListener
        {
        public:
            explicit HUDSelectionListener(HUD& hud) : m_HUD(hud) {}
            void OnSelectionChanged() override { m_HUD.OnSelectionChanged(); }
            void RefreshActionGrid() override { m_HUD.RefreshActionGrid(); }
            bool CloseRenameWindow() override;
            bool IsShownStacked(const Entity& entity) const override;
            void RequestEmpireWindowRefresh() override { m_HUD.RefreshEmpireWindow(true); }

        private:
            HUD& m_HUD;
        };

        // The scripted tutorial's view of the rename and full-screen windows.
        class HUDTutorialView final : public GalaxyTutorialView
        {
        public:
            explicit HUDTutorialView(HUD& hud) : m_HUD(hud) {}
            bool CloseRenameWindow() override;
            void CloseFullScreenWindows() override { m_HUD.CloseFullScreenWindows(true); }
            void ShowTutorialWindow(const GalaxyTutorialWindowContent& content) override;
            void CloseTutorialWindow() override;
            void SetHighlights(const GalaxyTutorialHighlights& highlights) override;
            int GetHighlightCount() const override;
            bool GetActionGridButtonArea(int userInputID, Rectangle& area) const override;
            void RefreshActionGrid() override { m_HUD.RefreshActionGrid(); }
            void RequestEmpireWindowRefresh() override { m_HUD.RefreshEmpireWindow(false); }
            void OpenResearchScreen(int researchField) override;
            void CloseResearchScreen() override;
            void SetPlanetNodeExpanded(Entity& planet, bool expanded) override;
            bool IsPlanetNodeExpanded(const Entity& planet) const override;
            bool GetPlanetNodeButtonArea(const Entity& planet, Rectangle& area) const override;
            bool GetPipCloudArea(const Entity& planet, Rectangle& area) const override;

        private:
            HUD& m_HUD;
        };

        bool IsScreenOpen(Screen screen) const;
        void OpenScreen(Screen screen);
        void CloseScreen(Screen screen);
        // Clears the rename window's entity and closes it; false when it was not open.
        bool CloseRenameWindowIfOpen();
        // The action grid's window is the bottom bar's child; the HUD reaches it for the refreshes.
        void StartUpActionGrid();
        void ShutDownActionGrid();
        // The escape menu, player and research screens: made with the
        // services (false when one was already there), then registered and
        // set as the screens of their kinds; the shut-down takes them back.
        bool CreateScreens(HUDServices& services);
        void RegisterScreens();
        void ShutDownScreens();

        bool m_IsStartedUp = false;
        ChangeNameWindow* m_pRenameWindow = nullptr;
        ChatWindow* m_pChatWindow = nullptr;
        // The bottom bar's grid window, between start-up and shut-down.
        BottomUserInputGridWindow* m_pActionGridWindow = nullptr;
        TutorialWindow* m_pTutorialWindow = nullptr;
        GameOverWindow* m_pGameOverWindow = nullptr;
        ScuttleWindow* m_pScuttleWindow = nullptr;
        PlaybackWindow* m_pPlaybackWindow = nullptr;
        QuickMarketWindow* m_pQuickMarketWindow = nullptr;
        BottomWindow* m_pBottomWindow = nullptr;
        TopWindow* m_pTopWindow = nullptr;
        GameEventWindow* m_pGameEventWindow = nullptr;
        EmpireWindow* m_pEmpireWindow = nullptr;
        EscapeMenuScreen* m_pEscapeMenu = nullptr;
        PlayerScreen* m_pPlayerScreen = nullptr;
        ResearchScreen* m_pResearchScreen = nullptr;
        NPCScreen* m_pNPCScreen = nullptr;
        RelationshipsScreen* m_pRelationshipsScreen = nullptr;
        // The one card of the empire window's buttons.
        EmpireWindowInfoCard m_EmpireWindowInfoCard;
        MarketScreenInfoCard m_MarketInfoCard;
        const MarketContentWindow* m_pMarketPage = nullptr;
        Fader m_FogFader;
        Fader m_ScreenFader;
        void RenderScreenFade();
        FixedArray<HUDScreen*, int(Screen::Count)> m_Screens;
        WindowDefs* m_pWindowDefs = nullptr;
        HUDServices* m_pServices = nullptr;
        HUDSelectionListener m_SelectionListener;
        HUDTutorialView m_TutorialView;
    };

    extern HUD g_HUD;
}
