#pragma once
// The escape menu's save page (kind 0) and record page (kind 1): a name
// entry, the files of the type the page writes (none preselected) with the
// chosen one's information, a save button, and the box of the automatic
// saves (the save page) or recordings (the record page). Choosing a file
// puts its name in the entry; typing clears the choice. A name must be a plain file name the saved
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
// "tabButtonText", "fileNameTextEntry", "fileNameListLabel", "fileNameList",
// "saveButton", then "autoSaveCheckBoxDef" and "autoSaveCheckBox" (save) or
// "autoRecordCheckBoxDef" and "autoRecordCheckBox" (record), last
// "galaxyInfoWindow" (the panel's area). The overwrite question reads
// "AskToOverwriteFileDialog", the panel "GalaxyInfo".

#include "Engine/Window/TextEntryCallback.h"
#include "Game/Window/BoolSettingCheckBox.h"
#include "Game/Window/FileNameListWindow.h"
#include "Game/Window/FileNameListWindowCallback.h"
#include "Game/Window/FixedIconAndTextScreenButton.h"
#include "Game/Window/FixedIconAndTextTabContentWindow.h"
#include "Game/Window/FixedTextScreenLabel.h"
#include "Game/Window/FixedTitleDialogWindow.h"
#include "Game/Window/ScreenButtonCallback.h"
#include "Game/Window/ScreenCheckBoxDef.h"
#include "Game/Window/ScreenTextEntry.h"
#include "Game/Window/Screens/GalaxyInfoWindow.h"
#include "Game/Window/Screens/InGameScreenSavedGames.h"

namespace Kvar
{
    class InGameScreen;
    class ScreenTextEntryDef;
    class WindowDefs;

    class EscapeMenuSaveGameContentWindow final : public FixedIconAndTextTabContentWindow,
                                                  public ScreenButtonCallback,
                                                  public TextEntryCallback,
                                                  public FileNameListWindowCallback
    {
        // First: the list and the panel hold it from their construction.
        InGameScreen& m_Screen;
        InGameScreenSavedGames m_SavedGames;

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
        // The panel ("GalaxyInfo").
        void RegisterDefs(WindowDefs& defs);
        void UnregisterDefs(WindowDefs& defs);

        // The files of the type the page writes now, none chosen.
        void RefreshFileList();

        // The save type the page writes now (single player or network).
        int GetSaveType() const;
        void Save(bool overwrite);
        // The name in the entry is one the saved games take.
        bool IsNameAccepted() const;

        bool IsTabEnabled() override;
        void OnTabActivated() override { RefreshFileList(); }
        bool IsWindowEnabled(const Window* window) const override;
        bool OnKey(const KeyEvent& event) override;
        void OnButtonPressed(ScreenButton* screenButton, int source) override;
        // Path separators, drive marks and the other characters no file name holds are not typed.
        bool IsCharacterAllowed(TextEntry* entry, char16_t character) override;
        // Typing clears the chosen file.
        void OnTextChanged(TextEntry*) override;
        // The chosen file's information, and its name in the entry.
        void OnFileNameSelectionChanged(FileNameListWindow* window) override;

        ScreenTextEntry fileNameTextEntry;
        FixedTextScreenLabel fileNameListLabel{u"fileNameListLabel"};
        FileNameListWindow fileNameList;
        FixedIconAndTextScreenButton saveButton;
        ScreenCheckBoxDef checkBoxDef;
        // A child of its page only: the save page's first, the record page's second.
        BoolSettingCheckBox autoSaveCheckBox;
        BoolSettingCheckBox autoRecordCheckBox;
        AskToOverwriteFileDialogWindow& overwriteDialog;
        GalaxyInfoWindow galaxyInfoWindow;

    private:
        int m_Kind;
        bool m_IsCopyingName = false;
    };
}
