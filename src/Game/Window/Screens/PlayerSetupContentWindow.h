#pragma once
// The profile page of the setup screens: the local player's name, emblem
// (theme and colour) and portrait picture, all four kept in the settings
// ("PlayerName", "PlayerThemeIndex", "PlayerColorIndex",
// "PlayerPictureIndex") and written to the settings file at every change.
// The theme picker and the name dialog are not children of the page: the
// screen that holds it adds them to itself, so they cover the whole screen.
//
// The picture index steps by one and never goes below 0 (the picture shown
// is the index modulo its group's count); stepping stops at the largest int
// rather than wrapping to a negative index. An empty name is not accepted.

#include "Game/Window/FixedIconAndTextScreenButton.h"
#include "Game/Window/FixedIconAndTextTabContentWindow.h"
#include "Game/Window/FixedTitleDialogWindow.h"
#include "Game/Window/ScreenButtonCallback.h"
#include "Game/Window/ScreenTextEntry.h"
#include "Game/Window/ScreenTextEntryDef.h"
#include "Game/Window/WindowDef.h"
#include "Game/Window/Screens/PlayerBigNameAndIconWindow.h"
#include "Game/Window/Screens/PlayerPicturePreviewWindow.h"
#include "Game/Window/Screens/PlayerThemePickerWindow.h"
#include "Game/Window/Screens/PlayerThemePickerWindowCallback.h"

namespace Kvar
{
    class SetupPanelServices;
    class WindowDefs;

    class PlayerSetupContentWindow : public FixedIconAndTextTabContentWindow,
                                     public PlayerThemePickerWindowCallback,
                                     public ScreenButtonCallback
    {
    public:
        static constexpr int MAX_NAME_LENGTH = 20;

        class ChangePlayerNameDialogWindow : public FixedTitleDialogWindow
        {
        public:
            explicit ChangePlayerNameDialogWindow(const SetupPanelServices& services);
            ~ChangePlayerNameDialogWindow() override;

            void Read(Archive& archive) override;
            bool GetIsAcceptButtonEnabled() override;
            bool OnAccept() override;
            void OnDialogOpened() override;
            void OnParentAreaChanged() override;

            ScreenTextEntryDef textEntryDef;
            ScreenTextEntry nameTextEntry;

        private:
            const SetupPanelServices& m_Services;
        };

        // The page's own definition ("PlayerSetupContentWindow"): its windows.
        class Def : public WindowDef
        {
        public:
            explicit Def(PlayerSetupContentWindow& page) : m_Page(page) {}
            void Read(Archive& archive) override;

        private:
            PlayerSetupContentWindow& m_Page;
        };

        explicit PlayerSetupContentWindow(const SetupPanelServices& services);
        ~PlayerSetupContentWindow() override;

        // The page, the picker ("PlayerThemePickerDialog"), its buttons
        // ("PlayerThemeButton") and the name dialog ("ChangePlayerNameDialog").
        void RegisterDefs(WindowDefs& defs);
        void UnregisterDefs(WindowDefs& defs);

        void GetCurrentThemeAndColor(int& themeIndex, int& colorIndex) override;
        void OnThemeAndColorChosen(int themeIndex, int colorIndex) override;
        bool IsColorAvailable(int) override { return true; }
        void OnButtonPressed(ScreenButton* screenButton, int source) override;

        Def def{*this};
        PlayerPicturePreviewWindow picturePreviewWindow;
        PlayerThemePickerWindow themePicker{this};
        ChangePlayerNameDialogWindow nameDialog;
        FixedIconAndTextScreenButton changeNameButton;
        FixedIconAndTextScreenButton changeThemeButton;
        FixedIconAndTextScreenButton changePictureButton;
        PlayerBigNameAndIconWindow bigNameAndIconWindow;
    };
}
