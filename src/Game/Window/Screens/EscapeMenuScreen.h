#pragma once
// The in-game menu: quit or surrender, save, load, record, watch a record,
// the network status, then the option pages (user interface, video, sound,
// effects, key bindings: the options screen's page classes on the menu's own
// shared definition, built only when the program's sources are given). Opening it holds one
// single-player pause, re-shows the current page and gives the network
// page's rows to the human players; closing lets the pause
// go (never below 0). A menu the game opened by itself on the network page
// for a stall is closed again by the game when the stall ends, but only
// while that flag holds: any close clears it, so a menu the user closed and
// opened again stays open.
//
// Definition "EscapeMenuScreen": "tabWindow", "sharedScreenTextEntryDef",
// then the pages under "quitGame", "saveGame", "recordGame", "loadGame",
// "watchGame", "networkStatus", and "optionsScreenSharedDef" (read by a menu
// with option pages). The option pages' own definitions are registered apart
// (RegisterWindowDefs), under the names the options screen uses.

#include "Game/Window/FixedIconAndTextTabContentWindow.h"
#include "Game/Window/ScreenTextEntryDef.h"
#include "Game/Window/Screens/EffectOptionsTabContentWindow.h"
#include "Game/Window/Screens/EscapeMenuLoadGameContentWindow.h"
#include "Game/Window/Screens/EscapeMenuNetworkStatusContentWindow.h"
#include "Game/Window/Screens/EscapeMenuQuitGameContentWindow.h"
#include "Game/Window/Screens/EscapeMenuSaveGameContentWindow.h"
#include "Game/Window/Screens/InGameScreen.h"
#include "Game/Window/Screens/KeyBindingsTabContentWindow.h"
#include "Game/Window/Screens/OptionPageSources.h"
#include "Game/Window/Screens/OptionsScreenSharedDef.h"
#include "Game/Window/Screens/SoundOptionsTabContentWindow.h"
#include "Game/Window/Screens/UserInterfaceOptionsTabContentWindow.h"

#include <memory>

namespace Kvar
{
    class WindowDefs;

    class EscapeMenuScreen final : public InGameScreen
    {
    public:
        // The pages the HUD asks for; -1 keeps the current one.
        enum Page
        {
            Quit = 0,
            Save = 1,
            Load = 2,
            NetworkStatus = 3,
        };

        // The option pages and the definition they share.
        struct OptionPages
        {
            explicit OptionPages(const OptionPageSources& sources)
                : videoPage(sharedDef, sources.deviceLists),
                  keyBindingsPage(sharedDef, sources.userInputs, sources.keyBindings)
            {
            }

            OptionsScreenSharedDef sharedDef;
            UserInterfaceOptionsTabContentWindow userInterfacePage{sharedDef};
            VideoOptionsTabContentWindow videoPage;
            SoundOptionsTabContentWindow soundPage{sharedDef};
            EffectOptionsTabContentWindow effectPage{sharedDef};
            KeyBindingsTabContentWindow keyBindingsPage;
        };

        // Without option pages (a HUD run without the program's devices and inputs).
        EscapeMenuScreen();
        explicit EscapeMenuScreen(const OptionPageSources& sources);
        ~EscapeMenuScreen() override;

        void Read(Archive& archive) override;
        // The definitions besides the menu's own: the overwrite question, the
        // file pages' panels and the load and watch pages' selectors, then the option pages'
        // (the video page's confirmation after its page).
        void RegisterWindowDefs(WindowDefs& windowDefs);
        void UnregisterWindowDefs(WindowDefs& windowDefs);

        // Any other page than the four and -1 is reported and keeps the current one.
        void SelectPage(int page);
        // Open, and the current page is the save, record, load or watch page.
        bool IsFilePageCurrent() const;
        // The game opened the menu on the network page by itself.
        void SetOpenedForNetworkStatus() { m_IsOpenedForNetworkStatus = true; }
        bool IsOpenedForNetworkStatus() const { return m_IsOpenedForNetworkStatus; }

        // HUDScreen: the page is one of the four, else -1.
        int GetPage() const override;
        void SetPage(int page) override { SelectPage(page); }
        bool IsTextEntryShown() const override { return IsFilePageCurrent(); }
        // Every frame, open or not: an unanswered video mode runs out.
        void UpdateFrame();

        // The save and record pages' entries' look and their overwrite question.
        ScreenTextEntryDef sharedTextEntryDef;
        EscapeMenuSaveGameContentWindow::AskToOverwriteFileDialogWindow overwriteDialog;
        EscapeMenuQuitGameContentWindow quitPage;
        EscapeMenuSaveGameContentWindow savePage{*this, EscapeMenuSaveGameContentWindow::KIND_SAVE, &sharedTextEntryDef,
                                                 overwriteDialog};
        EscapeMenuSaveGameContentWindow recordPage{*this, EscapeMenuSaveGameContentWindow::KIND_RECORD,
                                                   &sharedTextEntryDef, overwriteDialog};
        EscapeMenuLoadGameContentWindow loadPage{*this, EscapeMenuLoadGameContentWindow::KIND_LOAD};
        EscapeMenuLoadGameContentWindow watchPage{*this, EscapeMenuLoadGameContentWindow::KIND_WATCH};
        EscapeMenuNetworkStatusContentWindow networkStatusPage{*this};
        // NULL for a menu built without sources.
        const std::unique_ptr<OptionPages> optionPages;

    protected:
        void OnScreenOpened() override;
        void OnScreenClosed() override;

    private:
        explicit EscapeMenuScreen(const OptionPageSources* sources);

        bool m_IsOpenedForNetworkStatus = false;
    };
}
