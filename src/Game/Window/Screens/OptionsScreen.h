#pragma once
// The options screen: a tab window of eight pages in this order: user
// interface, video, sound, effects, key bindings, saved games, cinematic and
// mods. Every option page's control is bound to its setting, so a change is
// live; leaving the screen saves the settings file once more. The pages
// share the screen's OptionsScreenSharedDef ("sharedDef"); the escape menu
// builds the same page classes with its own.
//
// The front end holds it as one of its screens: it gives it where its close
// goes (back to the main menu), the program's device lists and its user
// inputs (OptionPageSources), calls UpdateFrame every frame, registers its
// definitions with its own (RegisterWindowDefs, in a fixed order, and
// UnregisterWindowDefs in the same order) and tells it when it is shown and
// left (OnScreenOpened, OnScreenClosed).

#include "Game/Window/Screens/CinematicOptionsTabContentWindow.h"
#include "Game/Window/Screens/EffectOptionsTabContentWindow.h"
#include "Game/Window/Screens/FrontEndScreen.h"
#include "Game/Window/Screens/KeyBindingsTabContentWindow.h"
#include "Game/Window/NoSavedGames.h"
#include "Game/Window/Screens/ManageModsWindow.h"
#include "Game/Window/Screens/ManageSaveGamesWindow.h"
#include "Game/Window/Screens/OptionPageSources.h"
#include "Game/Window/Screens/OptionsScreenSharedDef.h"
#include "Game/Window/Screens/SoundOptionsTabContentWindow.h"
#include "Game/Window/Screens/UserInterfaceOptionsTabContentWindow.h"
#include "Game/Window/Screens/VideoOptionsTabContentWindow.h"
#include "Game/Window/TabWindow.h"
#include "Game/Window/TabWindowCallback.h"
#include "Game/Window/WindowDef.h"

namespace Kvar
{
    class OptionsScreenOwner;
    class WindowDefs;

    class OptionsScreen : public FrontEndScreen, public WindowDef, public TabWindowCallback
    {
    public:
        static constexpr int TAB_COUNT = 8;
        static constexpr const char16_t* DEF_NAME = u"OptionsScreen";

        // The device lists are the program's; the video page shows them. The
        // key bindings page lists the catalog's inputs and changes their
        // bindings through the editor. The saved-games page lists and
        // erases the saved games' files.
        OptionsScreen(OptionsScreenOwner& owner, DeviceOptionLists deviceLists, const UserInputCatalog& catalog,
                      KeyBindingsEditor& keyBindings, SavedGames& savedGames = NoSavedGames::Get());
        OptionsScreen(OptionsScreenOwner& owner, const OptionPageSources& sources,
                      SavedGames& savedGames = NoSavedGames::Get())
            : OptionsScreen(owner, sources.deviceLists, sources.userInputs, sources.keyBindings, savedGames)
        {
        }
        ~OptionsScreen() override;

        // "tabWindow", "sharedDef".
        void Read(Archive& archive) override;

        void RegisterWindowDefs(WindowDefs& defs);
        void UnregisterWindowDefs(WindowDefs& defs);
        // Rescans the saved-games page's files.
        void OnScreenOpened() override;
        // Saves the settings file.
        void OnScreenClosed() override;
        // Every frame, shown or not: an unanswered video mode runs out.
        void UpdateFrame() { videoPage.UpdateFrame(); }

        void OnTabWindowClosed() override;

        TabWindow tabWindow;
        OptionsScreenSharedDef sharedDef;
        UserInterfaceOptionsTabContentWindow userInterfacePage{sharedDef};
        VideoOptionsTabContentWindow videoPage;
        SoundOptionsTabContentWindow soundPage{sharedDef};
        EffectOptionsTabContentWindow effectPage{sharedDef};
        KeyBindingsTabContentWindow keyBindingsPage;
        ManageSaveGamesWindow savedGamesPage;
        CinematicOptionsTabContentWindow cinematicPage{sharedDef};
        ManageModsWindow modsPage;

    private:
        OptionsScreenOwner& m_Owner;
    };
}
