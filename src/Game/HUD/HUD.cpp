/*
 * Creates, layers, registers and finally deletes the in-game windows, and passes requests from the
 * game, the input and the tutorial on to them. StartUp must run before the windows exist; until
 * then most methods find a null pointer and answer as if the window were closed. The full screens
 * are reached in two ways: through owning pointers for their own calls, and through a table of
 * borrowed pointers for opening, closing and paging them alike. Opening a full screen closes the
 * others first, so one is open at a time. Changes of selection or player arrive as refresh calls,
 * while the visibility of the bars, chat, playback and market windows is set again at each paint.
 * ShutDown undoes the start-up while the definitions and services are still at hand.
 */
#include "Game/HUD/HUD.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Core/Settings.h"
#include "Engine/Debug/Report.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Sound/SoundSystem.h"
#include "Engine/Window/MainWindow.h"
#include "Engine/Window/KeyEvent.h"
#include "Engine/Window/WindowPainter.h"
#include "Game/Core/GameEventFocusAction.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/EmpireWindowInfo.h"
#include "Game/Entity/Interfaces/IEmpireWindow.h"
#include "Game/Entity/Interfaces/IPipCloud.h"
#include "Game/Entity/Interfaces/IPipCloudContainer.h"
#include "Game/Entity/Support/PipCloudContainer.h"
#include "Game/Entity/Support/PipCloudType.h"
#include "Game/HUD/BottomUserInputGridWindow.h"
#include "Game/HUD/BottomWindow.h"
#include "Game/HUD/ChangeNameWindow.h"
#include "Game/HUD/ChatWindow.h"
#include "Game/HUD/DetailedInfoCardWindow.h"
#include "Game/HUD/EmpireWindow.h"
#include "Game/HUD/GameEventWindow.h"
#include "Game/HUD/GameOverWindow.h"
#include "Game/HUD/HUDScreen.h"
#include "Game/HUD/HUDWindowPaint.h"
#include "Game/Window/Screens/EscapeMenuScreen.h"
#include "Game/Window/Screens/InGameScreenServices.h"
#include "Game/Window/Screens/NPCScreen.h"
#include "Game/Window/Screens/MarketContentWindow.h"
#include "Game/Window/Screens/PlayerScreen.h"
#include "Game/Window/Screens/RelationshipsScreen.h"
#include "Game/Window/Screens/ResearchScreen.h"
#include "Game/HUD/HUDServices.h"
#include "Game/HUD/HUDSkinBrush.h"
#include "Game/HUD/PlaybackWindow.h"
#include "Game/HUD/QuickMarketWindow.h"
#include "Game/HUD/ScuttleWindow.h"
#include "Game/HUD/TopWindow.h"
#include "Game/HUD/TutorialWindow.h"
#include "Game/Interaction/ActionGridState.h"
#include "Game/Interaction/CursorActionMode.h"
#include "Game/Interaction/UserActionSystem.h"
#include "Game/Network/ChatFormatter.h"
#include "Game/Window/HUDColor.h"
#include "Game/Window/WindowDefs.h"

#include <algorithm>
#include <type_traits>

namespace Kvar
{
    namespace
    {
        constexpr const char16_t* HUD_NOTICE_SOUND = u"UI_COMMON_DEFAULTNOTICE";

        // The NPC screen's tabs.
        constexpr int HUD_NPC_PIRATE_PAGE = 0;
        constexpr int HUD_NPC_MARKET_PAGE = 1;

        // The saved object of a window that does not exist: no keys.
        class HUDNoObject final : public Archivable
        {
        public:
            void Read(Archive&) override {}
            void Write(Archive&) override {}
        };

        // Creates the window unless one is there (reported: a second start-up
        // keeps the first windows).
        template <class T, class... Args>
        bool CreateOnce(T*& window, Args&... args)
        {
            // The pointer itself is the record of whether the window exists, so a window that is
            // deleted must have its pointer set to null, as DeleteChild does, or the next start-up
            // would fail here.
            if (!VerifyText(window == nullptr, u"pPtr == NULL"))
            {
                return false;
            }
            window = new T(args...);
            return true;
        }

        // Takes the window out of the child list before deleting it, so the HUD never holds a dead
        // child. Setting the caller's pointer to null makes the null checks throughout the HUD
        // answer as if no window were there. A null window is skipped.
        template <class T>
        void DeleteChild(HUD& hud, T*& window)
        {
            if (window != nullptr)
            {
                hud.RemoveChild(window);
                delete window;
                window = nullptr;
            }
        }
    }

    bool HUD::HUDSelectionListener::CloseRenameWindow() { return m_HUD.CloseRenameWindowIfOpen(); }

    bool HUD::HUDTutorialView::CloseRenameWindow() { return m_HUD.CloseRenameWindowIfOpen(); }

    void HUD::HUDTutorialView::ShowTutorialWindow(const GalaxyTutorialWindowContent& content)
    {
        if (TutorialWindow* window = m_HUD.GetTutorialWindow())
        {
            // The tutorial's content has its own list type, so the keys are copied one by one into
            // the window's. The window is opened with that copy, not with a reference into the
            // content.
            TutorialWindow::Keys keys;
            for (int key : content.userInputs)
            {
                keys.Add(key);
            }
            window->Open(content.textStringID, content.isCursorInputBlocked, content.isOKButtonShown,
                         content.highlightArea, keys);
        }
    }

    void HUD::HUDTutorialView::CloseTutorialWindow()
    {
        if (TutorialWindow* window = m_HUD.GetTutorialWindow())
        {
            window->Close();
        }
    }

    void HUD::HUDTutorialView::SetHighlights(const GalaxyTutorialHighlights& highlights)
    {
        if (TutorialWindow* window = m_HUD.GetTutorialWindow())
        {
            // The new list replaces the window's areas as a whole; an empty list of highlights
            // therefore hands over an empty list of areas.
            TutorialWindow::Highlights areas;
            for (const Rectangle& area : highlights)
            {
                areas.Add(area);
            }
            window->SetHighlights(areas);
        }
    }

    int HUD::HUDTutorialView::GetHighlightCount() const
    {
        const TutorialWindow* window = m_HUD.GetTutorialWindow();
        return window != nullptr ? window->GetHighlights().Size() : 0;
    }

    HUD::HUD() : Window(u"HUD"), m_SelectionListener(*this), m_TutorialView(*this)
    {
        // The HUD is its own owner and its own focus window, and it receives the focus callbacks
        // itself. The screens table starts empty so that IsScreenOpen can be asked before any
        // start-up.
        FocusWindow::callback = this;
        owner = this;
        focusWindow = this;
        for (HUDScreen*& screen : m_Screens)
        {
            screen = nullptr;
        }
    }

    HUD::~HUD()
    {
        // Destroyed while started: reported, and the windows still go with it.
        if (!VerifyText(!m_IsStartedUp, u"!m_IsStartedUp"))
        {
            ShutDown();
        }
    }

    void HUD::StartUp(WindowDefs& windowDefs, HUDServices& services)
    {
        // Each result is kept in its own variable so that every creation is tried. Joined with &&
        // directly, the first failure would keep the later windows from being created.
        const bool createdEmpire = CreateOnce(m_pEmpireWindow);
        const bool createdPlayback = CreateOnce(m_pPlaybackWindow);
        const bool createdQuickMarket = CreateOnce(m_pQuickMarketWindow);
        const bool createdTop = CreateOnce(m_pTopWindow);
        const bool createdBottom = CreateOnce(m_pBottomWindow);
        const bool createdRename = CreateOnce(m_pRenameWindow, *this);
        const bool createdChat = CreateOnce(m_pChatWindow, *this);
        const bool createdGameEvent = CreateOnce(m_pGameEventWindow);
        const bool createdTutorial = CreateOnce(m_pTutorialWindow);
        const bool createdGameOver = CreateOnce(m_pGameOverWindow);
        const bool createdScuttle = CreateOnce(m_pScuttleWindow);
        // A second start-up ends here, before any child is added or any definition registered
        // twice. The windows, definitions and services of the first start-up stay in use.
        if (!VerifyText(!m_IsStartedUp, u"! m_IsStartedUp") || !createdEmpire || !createdTop || !createdBottom ||
            !createdRename || !createdChat || !createdGameEvent || !createdTutorial || !createdGameOver ||
            !createdScuttle || !createdPlayback || !createdQuickMarket)
        {
            return;
        }
        // The children in their order, the last on top: the empire window's
        // column lies over the top bar's caps and under every other window.
        AddChild(m_pPlaybackWindow);
        AddChild(m_pTopWindow);
        AddChild(m_pEmpireWindow);
        AddChild(m_pBottomWindow);
        AddChild(m_pRenameWindow);
        AddChild(m_pScuttleWindow);
        AddChild(m_pQuickMarketWindow);
        // The services go in as an argument because the member is not set until further down. When
        // this fails, the screens are neither added as children nor registered, and the rest of
        // the HUD starts without them.
        const bool createdScreens = CreateScreens(services);
        if (createdScreens)
        {
            AddChild(m_pPlayerScreen);
            AddChild(m_pNPCScreen);
            AddChild(m_pResearchScreen);
            AddChild(m_pRelationshipsScreen);
        }
        // From here on the children lie over the full screens: the tutorial, the chat and the
        // event line stay visible on top of an open screen. The escape menu covers those in turn,
        // and the game-over dialog covers everything.
        AddChild(m_pTutorialWindow);
        AddChild(m_pChatWindow);
        AddChild(m_pGameEventWindow);
        if (createdScreens)
        {
            AddChild(m_pEscapeMenu);
        }
        AddChild(m_pGameOverWindow);
        m_IsStartedUp = true;
        // Both members must be set before StartUpActionGrid and RegisterScreens below, which read
        // them instead of taking arguments.
        m_pWindowDefs = &windowDefs;
        m_pServices = &services;
        windowDefs.Register(m_pGameOverWindow, m_pGameOverWindow, u"GameOverDialog");
        windowDefs.Register(m_pTopWindow, m_pTopWindow, u"TopBar");
        windowDefs.Register(m_pBottomWindow, m_pBottomWindow, u"BottomBar");
        m_pEmpireWindow->SetServices(&services);
        // The first argument is the object that ShutDown later gives to Unregister. Windows with a
        // separate definition object register that object, the others register themselves, and the
        // two lists must agree.
        windowDefs.Register(&m_pEmpireWindow->GetDef(), m_pEmpireWindow, u"EmpireWindow");
        windowDefs.Register(&m_pChatWindow->GetDef(), m_pChatWindow, u"ChatWindow");
        windowDefs.Register(&m_pGameEventWindow->GetDef(), m_pGameEventWindow, u"GameEventWindow");
        windowDefs.Register(m_pRenameWindow, m_pRenameWindow, u"ChangeNameWindow");
        windowDefs.Register(m_pPlaybackWindow, m_pPlaybackWindow, u"Playback");
        windowDefs.Register(m_pScuttleWindow, m_pScuttleWindow, u"ScuttleWindow");
        windowDefs.Register(&m_pTutorialWindow->GetDef(), m_pTutorialWindow, u"TutorialWindow");
        windowDefs.Register(m_pQuickMarketWindow, m_pQuickMarketWindow, u"QuickMarket");
        // The settings now hold a pointer to this window, so ShutDown has to remove it before the
        // window is deleted.
        g_Settings.AddCallback(m_pQuickMarketWindow);
        m_pQuickMarketWindow->SetMarketCard(&m_MarketInfoCard);
        StartUpActionGrid();
        if (createdScreens)
        {
            RegisterScreens();
        }
    }

    // The bounty step belongs to the NPC screen and is answered before the market page is looked
    // at; the other amounts all come from the market page's shared definition. The result points
    // into a window, so it must not be kept past ShutDown, and it is null when that window is
    // absent or the amount is unknown.
    const ButtonPressAmount* HUD::GetButtonPressAmount(Amount amount) const
    {
        if (amount == Amount::ChangeBounty)
        {
            return m_pNPCScreen != nullptr ? &m_pNPCScreen->GetChangeBountyPressAmount() : nullptr;
        }
        if (m_pMarketPage == nullptr)
        {
            return nullptr;
        }
        const MarketResourceWindow::SharedDef& amounts = m_pMarketPage->GetPressAmounts();
        switch (amount)
        {
        case Amount::Buy:
            return &amounts.buyButtonPressAmount;
        case Amount::Sell:
            return &amounts.sellButtonPressAmount;
        case Amount::BucketQuantity:
            return &amounts.bucketQuantityButtonPressAmount;
        case Amount::BucketPrice:
            return &amounts.bucketPriceButtonPressAmount;
        default:
            return nullptr;
        }
    }

    void HUD::ShutDown()
    {
        // Makes a repeated call harmless: everything below follows pointers that are set only by a
        // completed start-up.
        if (!m_IsStartedUp)
        {
            return;
        }
        g_Settings.RemoveCallback(m_pQuickMarketWindow);
        // The card may describe one of the windows that go now (their cards are callbacks of theirs).
        g_DetailedInfoCardWindow.Hide();
        // The screens and the grid go first, while the window definitions they unregister from and
        // the bottom window that holds the grid still exist.
        ShutDownScreens();
        ShutDownActionGrid();
        // Every definition is unregistered before the first window is deleted, since several
        // definition objects lie inside their windows.
        m_pWindowDefs->Unregister(m_pGameOverWindow);
        m_pWindowDefs->Unregister(m_pTopWindow);
        m_pWindowDefs->Unregister(m_pBottomWindow);
        m_pWindowDefs->Unregister(&m_pEmpireWindow->GetDef());
        m_pWindowDefs->Unregister(&m_pChatWindow->GetDef());
        m_pWindowDefs->Unregister(&m_pGameEventWindow->GetDef());
        m_pWindowDefs->Unregister(m_pRenameWindow);
        m_pWindowDefs->Unregister(m_pPlaybackWindow);
        m_pWindowDefs->Unregister(m_pScuttleWindow);
        m_pWindowDefs->Unregister(&m_pTutorialWindow->GetDef());
        m_pWindowDefs->Unregister(m_pQuickMarketWindow);
        DeleteChild(*this, m_pChatWindow);
        DeleteChild(*this, m_pPlaybackWindow);
        DeleteChild(*this, m_pBottomWindow);
        DeleteChild(*this, m_pTopWindow);
        // The tree's nodes go back to their pool; pins are gone with their entities.
        m_pEmpireWindow->ClearTree();
        DeleteChild(*this, m_pEmpireWindow);
        if (m_pRenameWindow->GetEntity() != nullptr)
        {
            // A game shut down mid-rename: the entity is let go with the window.
            m_pRenameWindow->Close();
        }
        DeleteChild(*this, m_pRenameWindow);
        DeleteChild(*this, m_pGameEventWindow);
        DeleteChild(*this, m_pGameOverWindow);
        DeleteChild(*this, m_pTutorialWindow);
        DeleteChild(*this, m_pScuttleWindow);
        DeleteChild(*this, m_pQuickMarketWindow);
        // These go to null only now because the steps above still use them. From here on
        // GetServices answers null, which callers such as the game-over dialog check for.
        m_pWindowDefs = nullptr;
        m_pServices = nullptr;
        m_IsStartedUp = false;
        // The front end hides the HUD while it is open; a later start-up
        // begins with the HUD shown, as the first one did.
        isVisible = true;
    }

    void HUD::SetScreen(Screen screen, HUDScreen* window)
    {
        // The table borrows the screen and never deletes it. Null empties the slot, which then
        // counts as closed. An index out of range is reported and ignored.
        if (Verify(screen >= Screen::EscapeMenu && screen < Screen::Count))
        {
            m_Screens[int(screen)] = window;
        }
    }

    // An empty slot counts as closed, so callers need no null check of their own before asking.
    // The index is not checked here: Screen::Count or a larger value must not be passed.
    bool HUD::IsScreenOpen(Screen screen) const
    {
        const HUDScreen* window = m_Screens[int(screen)];
        return window != nullptr && window->IsOpen();
    }

    void HUD::OpenScreen(Screen screen)
    {
        if (HUDScreen* window = m_Screens[int(screen)])
        {
            window->Open();
        }
    }

    // Close is called only on a screen that is open, so closing a whole list of screens does not
    // disturb those already closed.
    void HUD::CloseScreen(Screen screen)
    {
        if (IsScreenOpen(screen))
        {
            m_Screens[int(screen)]->Close();
        }
    }

    // Empties the windows of what the last game left in them but keeps the windows themselves; no
    // start-up is needed afterwards. The full screens are closed along with the escape menu.
    void HUD::ResetForNewGame()
    {
        if (m_pChatWindow != nullptr)
        {
            m_pChatWindow->Clear();
        }
        ResetEmpireWindow();
        CloseFullScreenWindows(true);
        if (m_pTutorialWindow != nullptr)
        {
            m_pTutorialWindow->Close();
        }
    }

    void HUD::RefreshForNewSimulation()
    {
        RefreshActionGrid();
        RefreshEmpireWindow(true);
    }

    // Three places can take typed text: the escape menu while it shows an entry, the chat's entry
    // line and the rename window. For the menu it is not enough to be open. IsModalWindowOpen
    // gives the same answer.
    bool HUD::IsTextEntryActive() const
    {
        const HUDScreen* menu = m_Screens[int(Screen::EscapeMenu)];
        return (menu != nullptr && menu->IsOpen() && menu->IsTextEntryShown()) ||
               (m_pChatWindow != nullptr && m_pChatWindow->IsTextEntryOpen()) ||
               (m_pRenameWindow != nullptr && m_pRenameWindow->IsOpen());
    }

    // The game-over dialog is not in this list, so it does not count as a full screen. The event
    // line reads this answer at each paint to decide whether it has to move out of the way.
    bool HUD::IsFullScreenWindowOpen() const
    {
        for (Screen screen : {Screen::EscapeMenu, Screen::Research, Screen::Player, Screen::NPC, Screen::Relationships})
        {
            if (IsScreenOpen(screen))
            {
                return true;
            }
        }
        return false;
    }

    void HUD::AddChatNotice(const char16_t* text, const Color& colour)
    {
        // Without a chat window the line goes to the debug output and no sound is played. The null
        // text is replaced there because the print needs a string.
        if (m_pChatWindow == nullptr)
        {
            KVAR_DEBUG_PRINT(u"Chat> %s\n", text != nullptr ? text : u"");
            return;
        }
        m_pChatWindow->AddMessage(text, colour);
        g_SoundSystem.PlayStereo(HUD_NOTICE_SOUND);
    }

    // Closes the empire window's selection window as well, which is no screen of the table. The
    // flag decides only about the escape menu; the methods that open a screen pass true, so that
    // nothing stays open beside the new one.
    void HUD::CloseFullScreenWindows(bool withEscapeMenu)
    {
        if (m_pEmpireWindow != nullptr)
        {
            m_pEmpireWindow->CloseSelectionWindow();
        }
        for (Screen screen : {Screen::Research, Screen::Player, Screen::NPC, Screen::Relationships})
        {
            CloseScreen(screen);
        }
        if (withEscapeMenu)
        {
            CloseScreen(Screen::EscapeMenu);
        }
    }

    void HUD::OpenPlayerScreen(int playerIndex)
    {
        CloseFullScreenWindows(true);
        HUDScreen* screen = m_Screens[int(Screen::Player)];
        // Page and player index are the same number here. With -1 the screen opens on the page it
        // had before.
        if (screen != nullptr && playerIndex != -1)
        {
            screen->SetPage(playerIndex);
        }
        OpenScreen(Screen::Player);
    }

    bool HUD::IsPlayerScreenShown() const { return IsScreenOpen(Screen::Player); }

    void HUD::HidePlayerScreen() { CloseScreen(Screen::Player); }

    void HUD::OpenResearchScreen(int page)
    {
        CloseFullScreenWindows(true);
        HUDScreen* screen = m_Screens[int(Screen::Research)];
        // Field pages only: diplomacy (3) has no page of its own.
        if (screen != nullptr && (page == 0 || page == 1 || page == 2 || page == 4 || page == 5))
        {
            screen->SetPage(page);
        }
        OpenScreen(Screen::Research);
    }

    void HUD::ToggleResearchScreen(int page)
    {
        const HUDScreen* screen = m_Screens[int(Screen::Research)];
        // With page 1 open, asking for 1 or -1 closes the screen, while asking for 4 falls through
        // and opens it again on 4. The page is read only after IsScreenOpen has found the slot
        // filled, so the pointer is not null there.
        if (IsScreenOpen(Screen::Research) && (page == -1 || page == screen->GetPage()))
        {
            CloseScreen(Screen::Research);
            return;
        }
        OpenResearchScreen(page);
    }

    void HUD::OpenNPCScreen(int page)
    {
        CloseFullScreenWindows(true);
        HUDScreen* screen = m_Screens[int(Screen::NPC)];
        // Only 0 and 1 are tabs; -1 or any other number keeps the tab that was last shown.
        if (screen != nullptr && (page == HUD_NPC_PIRATE_PAGE || page == HUD_NPC_MARKET_PAGE))
        {
            screen->SetPage(page);
        }
        OpenScreen(Screen::NPC);
    }

    void HUD::ToggleNPCScreen(int page)
    {
        const HUDScreen* screen = m_Screens[int(Screen::NPC)];
        // The same rule as for the research screen: -1 or the page already shown closes it, and
        // the other tab switches to it by closing and opening again.
        if (IsScreenOpen(Screen::NPC) && (page == -1 || page == screen->GetPage()))
        {
            CloseScreen(Screen::NPC);
            return;
        }
        OpenNPCScreen(page);
    }

    void HUD::OpenRelationshipsScreen()
    {
        CloseFullScreenWindows(true);
        // The screen fills its content as it opens.
        OpenScreen(Screen::Relationships);
    }

    void HUD::ToggleRelationshipsScreen()
    {
        if (IsScreenOpen(Screen::Relationships))
        {
            CloseScreen(Screen::Relationships);
            return;
        }
        OpenRelationshipsScreen();
    }

    void HUD::OpenEscapeMenu(int page)
    {
        CloseFullScreenWindows(true);
        // The page is set before the screen opens, so it is already in place when Open runs.
        if (HUDScreen* menu = m_Screens[int(Screen::EscapeMenu)])
        {
            menu->SetPage(page);
        }
        OpenScreen(Screen::EscapeMenu);
    }

    void HUD::ToggleEscapeMenu(int page)
    {
        // Unlike the research and NPC toggles, an open menu closes whatever page is asked for.
        if (IsScreenOpen(Screen::EscapeMenu))
        {
            CloseScreen(Screen::EscapeMenu);
            return;
        }
        OpenEscapeMenu(page);
    }

    // With the flag set, only the escape menu is opened or closed. Without it, each call undoes a
    // single thing, the first one found in the order below, and returns. With the chat entry open
    // and a targeting cursor active, the first call closes the entry and the second ends the
    // cursor mode. Moving a step changes which thing gives way first.
    void HUD::DoEscapeAction(bool toggleMenu)
    {
        if (toggleMenu)
        {
            if (IsScreenOpen(Screen::EscapeMenu))
            {
                CloseScreen(Screen::EscapeMenu);
                return;
            }
            CloseFullScreenWindows(true);
            // No page is set on this path, so the menu comes up on the one it last had, unlike
            // OpenEscapeMenu.
            OpenScreen(Screen::EscapeMenu);
            return;
        }
        if (m_pGameOverWindow != nullptr && m_pGameOverWindow->IsOpen())
        {
            m_pGameOverWindow->Close();
            return;
        }
        if (IsScreenOpen(Screen::GameOverDialog))
        {
            CloseScreen(Screen::GameOverDialog);
            return;
        }
        if (m_pChatWindow != nullptr && m_pChatWindow->IsTextEntryOpen())
        {
            m_pChatWindow->CloseTextEntry();
            return;
        }
        // The escape menu stands last, so another screen that is open together with it is closed
        // first.
        for (Screen screen : {Screen::Research, Screen::Player, Screen::Relationships, Screen::NPC, Screen::EscapeMenu})
        {
            if (IsScreenOpen(screen))
            {
                CloseScreen(screen);
                return;
            }
        }
        if (m_pRenameWindow != nullptr && m_pRenameWindow->IsOpen())
        {
            m_pRenameWindow->Close();
            return;
        }
        // The user actions are reached only when no window was left to close: first the cursor's
        // mode ends, and on a later call the action grid goes back to its state 0.
        if (g_UserActionSystem.GetCursorActionMode() != CursorActionMode::None)
        {
            g_UserActionSystem.SetCursorActionMode(CursorActionMode::None);
            return;
        }
        if (g_UserActionSystem.GetActionGridState() != ActionGridState::Enum(0))
        {
            g_UserActionSystem.SetActionGridState(ActionGridState::Enum(0));
            return;
        }
        if (m_pEmpireWindow != nullptr && m_pEmpireWindow->IsSelectionWindowOpen())
        {
            m_pEmpireWindow->CloseSelectionWindow();
        }
    }

    // Tells whether there was something to close. ToggleRenameWindow uses the answer to stop,
    // OnSelectionChanged to build the grid again, and the selection listener and tutorial view
    // pass it on.
    bool HUD::CloseRenameWindowIfOpen()
    {
        if (m_pRenameWindow == nullptr || !m_pRenameWindow->IsOpen())
        {
            return false;
        }
        m_pRenameWindow->Close();
        return true;
    }

    // An open window is only closed, even when another entity is passed; renaming that one takes a
    // second call.
    void HUD::ToggleRenameWindow(Entity* entity)
    {
        if (CloseRenameWindowIfOpen())
        {
            return;
        }
        // Nothing to rename: the window stays closed rather than commit for no entity.
        if (m_pRenameWindow != nullptr && entity != nullptr)
        {
            m_pRenameWindow->Open(entity);
        }
    }

    bool HUD::IsRenameWindowOpen() const { return m_pRenameWindow != nullptr && m_pRenameWindow->IsOpen(); }

    void HUD::OpenRenameWindow(Entity* entity)
    {
        // While a rename is under way this does nothing, also for a different entity. The check
        // matters because the toggle below would otherwise close the window.
        if (!IsRenameWindowOpen())
        {
            ToggleRenameWindow(entity);
        }
    }

    void HUD::CloseRenameWindow() { CloseRenameWindowIfOpen(); }

    void HUD::ToggleQuickNPCWindow()
    {
        if (m_pServices != nullptr)
        {
            // Only the services' flag is flipped here. The quick market window itself follows at
            // the next Paint, which also keeps it hidden during a playback.
            m_pServices->SetQuickNPCWindowShown(!m_pServices->IsQuickNPCWindowShown());
        }
    }

    // Turns an event's action into the matching screen. Field and player index go through
    // unchecked, since the opening methods sort out values that are no page: a research field of 3
    // opens the screen on its last page. Other action types do nothing.
    void HUD::ExecuteFocusAction(const GameEventFocusAction& action)
    {
        switch (action.type)
        {
        case GameEventFocusActionType::OpenResearchWindow:
            OpenResearchScreen(action.researchField);
            break;
        case GameEventFocusActionType::OpenPlayerWindow:
            OpenPlayerScreen(action.playerIndex);
            break;
        case GameEventFocusActionType::OpenPirateWindow:
            OpenNPCScreen(HUD_NPC_PIRATE_PAGE);
            break;
        case GameEventFocusActionType::OpenMarketWindow:
            OpenNPCScreen(HUD_NPC_MARKET_PAGE);
            break;
        case GameEventFocusActionType::OpenRelationshipWindow:
            OpenRelationshipsScreen();
            break;
        default:
            break;
        }
    }

    void HUD::RenderFogOfWar(bool isNearUnseenPlanet)
    {
        // The fader moves and is drawn before its direction is chosen, so a change of direction
        // takes effect from the next call on.
        m_FogFader.Update(FOG_RATE, false);
        if (m_FogFader.isFadingIn || m_FogFader.value > 0.0f)
        {
            Color colour(1.0f, 1.0f, 1.0f, m_FogFader.value);
            g_WindowPainter.AddBrush(GetHUDSkinBrush(HUDSkinBrushID::FogOfWar), area, colour);
        }
        if (isNearUnseenPlanet)
        {
            m_FogFader.FadeIn();
        }
        else
        {
            m_FogFader.FadeOut();
        }
        // The black fade is drawn after the fog and so covers it. It advances only when it is
        // rendered, which ties its progress to this call.
        RenderScreenFade();
    }

    void HUD::StartScreenFade()
    {
        // The value jumps straight to full black, then the fader is sent towards 0. Without the
        // jump the fade would begin at whatever value the last one ended on.
        m_ScreenFader.value = 1.0f;
        m_ScreenFader.isChangePending = true;
        m_ScreenFader.FadeOut();
    }

    void HUD::RenderScreenFade()
    {
        constexpr float SCREEN_FADE_RATE = 0.5f;
        // The rate of 0.5 takes the value from 1 to 0 in two seconds. Once it reaches 0 nothing is
        // drawn any more. The rectangle covers the main window and not just the HUD's area.
        m_ScreenFader.Update(SCREEN_FADE_RATE, false);
        if (m_ScreenFader.value > 0.0f)
        {
            g_WindowPainter.AddRectangle(g_MainWindow.area, Color(0.0f, 0.0f, 0.0f, m_ScreenFader.value), nullptr);
        }
    }

    void HUD::SetFullyFogged()
    {
        // Sets the strength only. The next RenderFogOfWar chooses the direction: it clears the
        // fog, or keeps it when the view is near an unseen planet.
        m_FogFader.value = 1.0f;
        m_FogFader.isChangePending = true;
    }

    // Lets go of an entity in the three places that can still name it: the rename window, the
    // action grid and the pins. The start-up check comes first because the rename and empire
    // windows are used below without a null check.
    void HUD::OnEntityReleased(Entity& entity)
    {
        if (!m_IsStartedUp)
        {
            return;
        }
        if (m_pRenameWindow->GetEntity() == &entity)
        {
            m_pRenameWindow->Close();
        }
        // The grid borrows what it shows; an entity that goes takes every slot with it until the next refresh.
        if (m_pActionGridWindow != nullptr && m_pActionGridWindow->GetGrid().Names(entity))
        {
            m_pActionGridWindow->Clear();
        }
        // Only an entity with an empire window part is unpinned; for others there is nothing to
        // remove.
        if (entity.GetIEmpireWindowPtr() != nullptr)
        {
            m_pEmpireWindow->SetEntityPinned(entity, false);
        }
    }

    void HUD::Hide()
    {
        isVisible = false;
        OnOpenChanged();
    }

    bool HUD::ToggleShown()
    {
        // Each change of isVisible, here and in Hide, is followed by OnOpenChanged so that the
        // window hears of it; setting the field alone would skip that.
        isVisible = !isVisible;
        OnOpenChanged();
        return isVisible;
    }

    bool HUD::IsModalWindowOpen() const { return IsTextEntryActive(); }

    // ------------------------------------------------------------ the action grid
    void HUD::StartUpActionGrid()
    {
        m_pBottomWindow->SetServices(m_pServices);
        // The grid window is part of the bottom window and only borrowed here. The pointer must be
        // dropped before the bottom window is deleted, which ShutDown ensures by its order.
        m_pActionGridWindow = &m_pBottomWindow->GetGridWindow();
    }

    void HUD::ShutDownActionGrid()
    {
        if (m_pActionGridWindow == nullptr)
        {
            return;
        }
        // The grid lets go of the entities it names before the game's go.
        m_pActionGridWindow->Clear();
        m_pActionGridWindow = nullptr;
    }

    void HUD::RefreshActionGrid()
    {
        if (m_pActionGridWindow != nullptr)
        {
            m_pActionGridWindow->Refresh();
        }
    }

    // Looks up what a click on a cell would do, with -1 for no grid or a cell outside it. In a
    // grid 5 wide, columns 0 to 4 are valid and 5 gives -1. A right click reads the slot's button
    // 1 action, a left click its button 0 action.
    int HUD::GetActionGridCellAction(int column, int row, bool rightClick) const
    {
        if (m_pActionGridWindow == nullptr)
        {
            return -1;
        }
        const UserInputGrid& grid = m_pActionGridWindow->GetGrid();
        // The range check has to come before GetSlot, which is given the coordinates as they are.
        if (column < 0 || row < 0 || column >= grid.GetWidth() || row >= grid.GetHeight())
        {
            return -1;
        }
        const UserInputGrid::SlotInfo& slot = grid.GetSlot(Point(column, row));
        return rightClick ? slot.button1Action : slot.button0Action;
    }

    bool HUD::HUDTutorialView::GetActionGridButtonArea(int userInputID, Rectangle& area) const
    {
        const BottomUserInputGridWindow* window = m_HUD.GetActionGridWindow();
        if (window == nullptr)
        {
            // Without a grid the caller's area is reset, so it does not keep a rectangle from an
            // earlier call.
            area = Rectangle();
            return false;
        }
        return window->FindSlotArea(userInputID, area);
    }

    void HUD::OnSelectionChanged()
    {
        // The grid is built once before the rename window is closed and, if one was open, once
        // more afterwards, so that it reflects the state after the closing. Without an open rename
        // window one build is enough.
        RefreshActionGrid();
        if (CloseRenameWindowIfOpen())
        {
            RefreshActionGrid();
        }
        RefreshEmpireWindow(true);
    }

    void HUD::OnActivePlayerChanged()
    {
        // A different player also means a different selection, so the selection's refresh runs
        // first. Then the screens that show player data are built anew; the NPC screen and the
        // escape menu are not among them.
        OnSelectionChanged();
        RebuildScreens();
    }

    // ------------------------------------------------------------ the in-game screens
    bool HUD::CreateScreens(HUDServices& services)
    {
        const OptionPageSources* optionPages = services.GetOptionPageSources();
        // The escape menu has two constructors: with the option pages' sources when the services
        // have them, and without any otherwise.
        const bool createdMenu = optionPages != nullptr ? CreateOnce(m_pEscapeMenu, *optionPages) : CreateOnce(m_pEscapeMenu);
        // The first creation that fails ends the chain, and the method returns before any services
        // are set. StartUp then leaves all the screens out of the child list and the table.
        if (!createdMenu || !CreateOnce(m_pPlayerScreen) || !CreateOnce(m_pResearchScreen) || !CreateOnce(m_pNPCScreen) ||
            !CreateOnce(m_pRelationshipsScreen))
        {
            return false;
        }
        InGameScreenServices* screenServices = services.GetScreenServices();
        m_pEscapeMenu->SetServices(&services, screenServices);
        m_pPlayerScreen->SetServices(&services, screenServices);
        m_pResearchScreen->SetServices(&services, screenServices);
        m_pNPCScreen->SetServices(&services, screenServices);
        m_pRelationshipsScreen->SetServices(&services, screenServices);
        // Makes the NPC screen's market page the source of the press amounts that
        // GetButtonPressAmount returns.
        SetMarketPage(&m_pNPCScreen->GetMarketContentWindow());
        return true;
    }

    // Needs the member m_pWindowDefs, so it may run only after StartUp has set it. The escape menu
    // also registers further definitions of its own, and ShutDownScreens has to take those back
    // separately.
    void HUD::RegisterScreens()
    {
        m_pWindowDefs->Register(m_pEscapeMenu, m_pEscapeMenu, u"EscapeMenuScreen");
        m_pEscapeMenu->RegisterWindowDefs(*m_pWindowDefs);
        m_pWindowDefs->Register(m_pPlayerScreen, m_pPlayerScreen, u"PlayerScreen");
        m_pWindowDefs->Register(m_pResearchScreen, m_pResearchScreen, u"ResearchScreen");
        m_pWindowDefs->Register(m_pNPCScreen, m_pNPCScreen, u"NPCScreen");
        m_pWindowDefs->Register(m_pRelationshipsScreen, m_pRelationshipsScreen, u"RelationshipsScreen");
        // Only with these slots filled do the open, close and toggle methods reach the screens;
        // before that every screen counts as closed.
        SetScreen(Screen::EscapeMenu, m_pEscapeMenu);
        SetScreen(Screen::Player, m_pPlayerScreen);
        SetScreen(Screen::Research, m_pResearchScreen);
        SetScreen(Screen::NPC, m_pNPCScreen);
        SetScreen(Screen::Relationships, m_pRelationshipsScreen);
    }

    void HUD::ShutDownScreens()
    {
        // The table is emptied first, so that nothing called during the rest of the shut-down
        // finds a screen through it that is about to be deleted.
        for (Screen screen : {Screen::EscapeMenu, Screen::Player, Screen::Research, Screen::NPC, Screen::Relationships})
        {
            SetScreen(screen, nullptr);
        }
        if (m_pEscapeMenu != nullptr)
        {
            m_pEscapeMenu->UnregisterWindowDefs(*m_pWindowDefs);
        }
        // The casts bring the five screen types to their common base so that one list can hold
        // them; a screen that was never created stays null and is skipped.
        for (InGameScreen* screen : {static_cast<InGameScreen*>(m_pEscapeMenu), static_cast<InGameScreen*>(m_pPlayerScreen),
                                     static_cast<InGameScreen*>(m_pResearchScreen), static_cast<InGameScreen*>(m_pNPCScreen),
                                     static_cast<InGameScreen*>(m_pRelationshipsScreen)})
        {
            if (screen != nullptr)
            {
                m_pWindowDefs->Unregister(screen);
            }
        }
        if (m_pPlayerScreen != nullptr)
        {
            m_pPlayerScreen->ClearTabs();
        }
        if (m_pRelationshipsScreen != nullptr)
        {
            m_pRelationshipsScreen->RemoveAllPages();
        }
        DeleteChild(*this, m_pRelationshipsScreen);
        // The market page lies inside the NPC screen, so the pointer to it is cleared before that
        // screen is deleted. The comparison leaves a page that was set from elsewhere untouched.
        if (m_pNPCScreen != nullptr && m_pMarketPage == &m_pNPCScreen->GetMarketContentWindow())
        {
            SetMarketPage(nullptr);
        }
        DeleteChild(*this, m_pNPCScreen);
        DeleteChild(*this, m_pResearchScreen);
        DeleteChild(*this, m_pPlayerScreen);
        DeleteChild(*this, m_pEscapeMenu);
    }

    void HUD::RebuildScreens()
    {
        if (m_pResearchScreen != nullptr)
        {
            m_pResearchScreen->Rebuild();
        }
        RebuildPlayerScreen();
        if (m_pRelationshipsScreen != nullptr)
        {
            m_pRelationshipsScreen->Rebuild();
        }
    }

    void HUD::OnDiplomaticVictoryNear(int playerIndex)
    {
        if (m_pRelationshipsScreen != nullptr)
        {
            m_pRelationshipsScreen->SetPlayerNews(playerIndex);
        }
    }

    void HUD::RebuildPlayerScreen()
    {
        if (m_pPlayerScreen != nullptr)
        {
            m_pPlayerScreen->Rebuild();
        }
    }

    void HUD::RevalidateCurrentMission()
    {
        if (m_pPlayerScreen != nullptr)
        {
            m_pPlayerScreen->RevalidateCurrentMission();
        }
    }

    void HUD::OnQuestReceived(int senderIndex)
    {
        if (m_pPlayerScreen != nullptr)
        {
            m_pPlayerScreen->SetPlayerTabNews(senderIndex);
        }
    }

    void HUD::OnAllianceChanged(int playerIndex, int otherIndex)
    {
        const int local = HUDWindowPaint::LocalPlayerIndex();
        // Without a local player the index is -1 and nothing is marked. The change matters here
        // only when the local player is one of the two sides.
        if (m_pPlayerScreen == nullptr || local == -1 || (playerIndex != local && otherIndex != local))
        {
            return;
        }
        // Marks the tab of the other side. With local player 2, the pairs (2, 5) and (5, 2) both
        // mark tab 5, while (3, 5) was already dropped above.
        m_pPlayerScreen->SetPlayerTabNews(playerIndex == local ? otherIndex : playerIndex);
    }

    void HUD::HUDTutorialView::OpenResearchScreen(int researchField)
    {
        // A number outside 0 to 5 becomes -1, which keeps the screen's last page. Field 3 passes
        // here, but the HUD's method then treats it the same way.
        if (researchField >= 0 && researchField <= 5)
        {
            m_HUD.OpenResearchScreen(researchField);
        }
        else
        {
            m_HUD.OpenResearchScreen(-1);
        }
    }

    void HUD::HUDTutorialView::CloseResearchScreen() { m_HUD.CloseScreen(Screen::Research); }

    void HUD::OpenGameOverWindow()
    {
        if (m_pGameOverWindow != nullptr)
        {
            m_pGameOverWindow->Open();
        }
    }

    // Unlike AddChatNotice this plays no sound here; without a chat window it also falls back to
    // the debug output.
    void HUD::AddChatSystemMessage(const char16_t* text)
    {
        if (m_pChatWindow == nullptr)
        {
            KVAR_DEBUG_PRINT(u"Chat> %s\n", text != nullptr ? text : u"");
            return;
        }
        m_pChatWindow->AddSystemMessage(text);
    }

    void HUD::AddSystemMessage(const char16_t* text) { AddChatSystemMessage(text); }

    void HUD::AddChatPlayerMessage(const char16_t* text, int playerIndex, ChatTextContext::Enum context)
    {
        if (m_pChatWindow == nullptr)
        {
            KVAR_DEBUG_PRINT(u"Chat> %s\n", text != nullptr ? text : u"");
            return;
        }
        // The sent and received contexts of one message type share it.
        int messageType = -1;
        // Each type covers a sent and a received context, so both directions of a conversation get
        // the same message type. The starting value of -1 never reaches the chat window, because
        // the default case returns.
        switch (context)
        {
        case ChatTextContext::GameMessageToAllSent:
        case ChatTextContext::GameMessageToAllReceived:
            messageType = ChatCommandType::Message;
            break;
        case ChatTextContext::GameMessageToAlliesSent:
        case ChatTextContext::GameMessageToAlliesReceived:
            messageType = ChatCommandType::Allies;
            break;
        case ChatTextContext::GameMessageToOneSent:
        case ChatTextContext::GameMessageToOneReceived:
            messageType = ChatCommandType::Whisper;
            break;
        case ChatTextContext::GameMessageToOneAllySent:
        case ChatTextContext::GameMessageToOneAllyReceived:
            messageType = ChatCommandType::WhisperAlly;
            break;
        default:
            // Contexts that are no player line keep their own colour.
            m_pChatWindow->AddMessage(text, g_HUDColor.GetChatTextContextColor(context));
            return;
        }
        m_pChatWindow->AddPlayerMessage(playerIndex, text, messageType);
    }

    void HUD::AddMessage(const char16_t* text, ChatTextContext::Enum context)
    {
        AddChatNotice(text, g_HUDColor.GetChatTextContextColor(context));
    }

    void HUD::AddLobbyMessage(int messageKind, const char16_t* text, const char16_t* name)
    {
        if (m_pChatWindow != nullptr)
        {
            // The window gets the raw parts and not a finished line. Mind the order of the
            // arguments: the text comes before the name here, but after it in the formatter's call
            // below.
            m_pChatWindow->AddLobbyMessage(messageKind, text, name);
            return;
        }
        const ChatFormatter::FormattedText line = ChatFormatter::FormatOrvixChatMessage(messageKind, name, text);
        // An empty result means there is nothing to show. Since the chat window is missing on this
        // path, AddChatNotice sends the line to the debug output.
        if (!line.text.IsEmpty())
        {
            AddChatNotice(line.text.Get(), line.color);
        }
    }

    void HUD::OnParentAreaChanged()
    {
        if (parent != nullptr)
        {
            // The HUD fills its parent completely. Its area is also the reference for the event
            // line's placement and for the fog.
            SetArea(parent->area);
        }
    }

    bool HUD::OnKey(const KeyEvent& event)
    {
        // An open full screen's focus group has the keys first; the escape menu lies over the others.
        for (Screen screen : {Screen::EscapeMenu, Screen::Research, Screen::Player, Screen::NPC, Screen::Relationships})
        {
            if (IsScreenOpen(screen))
            {
                // The screen's answer is final even when it did not use the key, so Enter does not
                // open the chat entry while a full screen is open.
                return m_Screens[int(screen)]->OnFocusKey(event);
            }
        }
        if (event.kind != KeyKind::ENTER || m_pChatWindow == nullptr)
        {
            return false;
        }
        m_pChatWindow->OpenTextEntry();
        return true;
    }

    // Draws nothing itself but sets which windows are visible, from the services' switches and
    // state. A visibility set elsewhere on one of these windows lasts only until the next call.
    // The null checks let this run on a HUD that has not been started.
    void HUD::Paint(const Point& /*cursorPosition*/)
    {
        if (m_pChatWindow != nullptr && m_pServices != nullptr)
        {
            // The switch works as for the bars below: on means hidden.
            m_pChatWindow->isVisible = !m_pServices->IsDebugSwitchOn(HUDServices::DebugSwitch::ShowChatWindow);
            m_pChatWindow->OnOpenChanged();
        }
        // A switch that is on hides its bar.
        if (m_pServices != nullptr && m_pBottomWindow != nullptr && m_pTopWindow != nullptr)
        {
            m_pBottomWindow->isVisible = !m_pServices->IsDebugSwitchOn(HUDServices::DebugSwitch::ShowBottomBar);
            m_pBottomWindow->OnOpenChanged();
            m_pTopWindow->isVisible = !m_pServices->IsDebugSwitchOn(HUDServices::DebugSwitch::ShowTopBar);
            m_pTopWindow->OnOpenChanged();
        }
        if (m_pServices != nullptr && m_pPlaybackWindow != nullptr && m_pQuickMarketWindow != nullptr)
        {
            const bool isPlayingBack = m_pServices->IsPlayingBackRecording();
            // The playback bar and the quick market window never show together. During a playback
            // the market window is hidden whatever its flag says; outside one the playback bar is
            // hidden and the flag decides.
            m_pPlaybackWindow->isVisible =
                isPlayingBack && !m_pServices->IsDebugSwitchOn(HUDServices::DebugSwitch::ShowPlaybackWindow);
            m_pPlaybackWindow->OnOpenChanged();
            m_pQuickMarketWindow->isVisible = !isPlayingBack && m_pServices->IsQuickNPCWindowShown();
            m_pQuickMarketWindow->OnOpenChanged();
            // The switch shows the whole galaxy only to a record's watcher.
            if (!isPlayingBack && m_pServices->IsPlaybackAllVisible())
            {
                m_pServices->SetPlaybackAllVisible(false);
            }
        }
    }

    void HUD::Read(Archive& archive)
    {
        HUDNoObject none;
        // The key is read even without an empire window, into an object that takes nothing from
        // it. Write does the same with the same key, so the saved layout does not depend on
        // whether the HUD was started.
        archive.ReadObject(u"empireWindow", m_pEmpireWindow != nullptr ? static_cast<Archivable&>(*m_pEmpireWindow) : none);
    }

    void HUD::Write(Archive& archive)
    {
        HUDNoObject none;
        archive.WriteObject(u"empireWindow", m_pEmpireWindow != nullptr ? static_cast<Archivable&>(*m_pEmpireWindow) : none);
    }

    // ---- The empire window's faces ----------------------------------------------
    // Without a started HUD each answers as no window would.

    bool HUD::IsEntityPinned(const Entity& entity) const
    {
        return m_pEmpireWindow != nullptr && m_pEmpireWindow->IsEntityPinned(entity);
    }

    void HUD::SetEntityPinned(Entity& entity, bool isPinned)
    {
        if (m_pEmpireWindow != nullptr)
        {
            m_pEmpireWindow->SetEntityPinned(entity, isPinned);
        }
    }

    void HUD::PinInEmpireWindow(Entity& entity) { SetEntityPinned(entity, true); }

    void HUD::SelectAllPinned()
    {
        if (m_pEmpireWindow != nullptr)
        {
            m_pEmpireWindow->SelectAllPinned();
        }
    }

    void HUD::RemoveAllPinned()
    {
        if (m_pEmpireWindow != nullptr)
        {
            m_pEmpireWindow->UnpinAll();
        }
    }

    void HUD::RequestCollapseAll()
    {
        if (m_pEmpireWindow != nullptr)
        {
            m_pEmpireWindow->RequestCollapseAll();
        }
    }

    void HUD::RequestExpandAll()
    {
        if (m_pEmpireWindow != nullptr)
        {
            m_pEmpireWindow->RequestExpandAll();
        }
    }

    void HUD::RequestExpandSelected()
    {
        if (m_pEmpireWindow != nullptr)
        {
            // This goes to the empire window's toggle request for the sub-selected, not to one
            // that only expands.
            m_pEmpireWindow->RequestToggleSubSelected();
        }
    }

    void HUD::GetEntitiesOfKind(int kind, EntityList& out) const
    {
        // Cleared before the null check, so that without an empire window the caller gets an empty
        // list and not its old contents.
        out.Clear();
        if (m_pEmpireWindow != nullptr)
        {
            m_pEmpireWindow->GetEntitiesForSelectionType(out, kind);
        }
    }

    // Refreshes without scrolling. OnSelectionChanged and RefreshForNewSimulation pass true
    // instead, so that the list moves to the sub-selected entity.
    void HUD::RequestEmpireWindowRefresh() { RefreshEmpireWindow(false); }

    void HUD::RefreshEmpireWindow(bool scrollToSubSelected)
    {
        if (m_pEmpireWindow != nullptr)
        {
            m_pEmpireWindow->RequestRefresh(scrollToSubSelected);
        }
    }

    void HUD::MarkPinnedEntities()
    {
        if (m_pEmpireWindow != nullptr)
        {
            m_pEmpireWindow->MarkPinnedEntities();
        }
    }

    void HUD::ResetEmpireWindow()
    {
        if (m_pEmpireWindow != nullptr)
        {
            m_pEmpireWindow->Reset();
        }
    }

    bool HUD::HUDSelectionListener::IsShownStacked(const Entity& entity) const
    {
        const EmpireWindow* window = m_HUD.GetEmpireWindow();
        return window != nullptr && window->IsShownStacked(entity);
    }

    void HUD::HUDTutorialView::SetPlanetNodeExpanded(Entity& planet, bool expanded)
    {
        if (IEmpireWindow* window = planet.GetIEmpireWindowPtr())
        {
            // The flag lives in the planet's own record, number 0, and not in the window. The
            // refresh afterwards is what lets the window's list pick the change up; an entity
            // without such a record is ignored.
            window->GetInfo(0).areChildrenVisible = expanded;
            m_HUD.RefreshEmpireWindow(false);
        }
    }

    bool HUD::HUDTutorialView::IsPlanetNodeExpanded(const Entity& planet) const
    {
        const IEmpireWindow* window = planet.GetIEmpireWindowPtr();
        return window != nullptr && window->GetInfo(0).areChildrenVisible;
    }

    // Gives the area only when the empire window has a current record for the planet and that
    // record's first layout flag is set. Otherwise it returns false and leaves the caller's area
    // as it was, so the result must be checked first.
    bool HUD::HUDTutorialView::GetPlanetNodeButtonArea(const Entity& planet, Rectangle& area) const
    {
        const EmpireWindow* empire = m_HUD.GetEmpireWindow();
        const EmpireWindowInfo* info = empire != nullptr ? empire->GetCurrentInfo(planet, 0) : nullptr;
        if (info == nullptr || !info->layoutFlags[0])
        {
            return false;
        }
        // The toggle area is the record's first rectangle.
        const int32_t* v = info->layoutValues[0];
        area = Rectangle(v[0], v[1], v[2], v[3]);
        return true;
    }

    // Joins the rectangles of the planet's clouds that contain entities into one. Clouds (10, 20,
    // 30, 40) and (25, 15, 50, 35) give (10, 15, 50, 40). With no empire window, no current row or
    // no filled cloud it returns false and does not touch the area.
    bool HUD::HUDTutorialView::GetPipCloudArea(const Entity& planet, Rectangle& area) const
    {
        const EmpireWindow* empire = m_HUD.GetEmpireWindow();
        const IPipCloudContainer* holder = planet.GetIPipCloudContainerPtr();
        if (empire == nullptr || empire->GetCurrentInfo(planet, 0) == nullptr || holder == nullptr)
        {
            return false;
        }
        // The span of the clouds the row shows.
        bool found = false;
        for (int type = 0; type < PipCloudType::EnumSize; ++type)
        {
            // The const_cast is needed because the container is reached through a const planet;
            // the cloud is only read here.
            const IPipCloud* cloud = const_cast<IPipCloudContainer*>(holder)->GetPipCloudContainer().GetPipCloud(type);
            // An empty cloud is left out, since its rectangle would otherwise stretch the span.
            if (cloud == nullptr || cloud->GetEntityCount() == 0)
            {
                continue;
            }
            const Rectangle& r = cloud->GetEmpireWindowRectangle();
            // The first cloud found sets the area outright; only later ones are merged. This way
            // the caller's old values never enter the result.
            area = found ? Rectangle(std::min(area.left, r.left), std::min(area.top, r.top), std::max(area.right, r.right),
                                     std::max(area.bottom, r.bottom))
                         : r;
            found = true;
        }
        return found;
    }
}
