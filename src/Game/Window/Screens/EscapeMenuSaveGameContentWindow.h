#pragma once
// The escape menu's save page (kind 0) and record page (kind 1): a name
// entry and a save button. A name must be a plain file name the saved
// games accept (SaveGameCommand::IsAcceptedName) before anything is
// written or sent: the entry takes only file-name characters, the button
// stays disabled for any other name, and a save asked for by Enter is
// refused with a chat line. A name that exists asks first (the overwrite
// question, a dialog over the whole menu); cancelling keeps the file and
// the typed name (the menu holds the one question both pages ask). A save of a network game goes out as a command every
// machine executes; a record, and every single-player save, is written
// here. After it the entry is emptied and the menu closes.
//
// Definition (the menu's "saveGame" or "recordGame"): "tabButtonIcon",
// "tabButtonText", "fileNameTextEntry", "saveButton". The overwrite
// question reads "AskToOverwriteFileDialog".

#include "Engine/Window/TextEntryCallback.h"
#include "Game/Window/FixedIconAndTextScreenButton.h"
#include "Game/Window/FixedIconAndTextTabContentWindow.h"
#include "Game/Window/FixedTitleDialogWindow.h"
#include "Game/Window/ScreenButtonCallback.h"
#include "Game/Window/ScreenTextEntry.h"

namespace Kvar
{
    class InGameScreen;
    class ScreenTextEntryDef;

    class EscapeMenuSaveGameContentWindow final : public FixedIconAndTextTabContentWindow,
                                                  public ScreenButtonCallback,
                                                  public TextEntryCallback
    {
    public:
        static constexpr int KIND_SAVE = 0;
        static constexpr int KIND_RECORD = 1;
        static constexpr int MAX_NAME_LENGTH = 64;

        // The question, one for both pages (the menu's): accepting saves
        // the asking page's name over the file.
        class AskToOverwriteFileDialogWindow final : public FixedTitleDialogWindow
        {
        public:
            AskToOverwriteFileDialogWindow() : FixedTitleDialogWindow(u"AskToOverwriteTextWindow", BothButtons) {}
            void Ask(EscapeMenuSaveGameContentWindow& page);
            bool GetIsAcceptButtonEnabled() override { return true; }
            bool OnAccept() override;

        private:
            EscapeMenuSaveGameContentWindow* m_pPage = nullptr;
        };

        EscapeMenuSaveGameContentWindow(InGameScreen& screen, int kind, ScreenTextEntryDef* entryDef,
                                        AskToOverwriteFileDialogWindow& overwriteDialog);
        ~EscapeMenuSaveGameContentWindow() override;

        void Read(Archive& archive) override;

        // The save type the page writes now (single player or network).
        int GetSaveType() const;
        void Save(bool overwrite);
        // The name in the entry is one the saved games take.
        bool IsNameAccepted() const;

        bool IsTabEnabled() override;
        bool IsWindowEnabled(const Window* window) const override;
        bool OnKey(const KeyEvent& event) override;
        void OnButtonPressed(ScreenButton* screenButton, int source) override;
        // Path separators, drive marks and the other characters no file name holds are not typed.
        bool IsCharacterAllowed(TextEntry* entry, char16_t character) override;
        void OnTextChanged(TextEntry*) override {}

        ScreenTextEntry fileNameTextEntry;
        FixedIconAndTextScreenButton saveButton;
        AskToOverwriteFileDialogWindow& overwriteDialog;

    private:
        InGameScreen& m_Screen;
        int m_Kind;
    };
}
