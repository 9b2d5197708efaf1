#pragma once
// The random galaxy editor: the scenario files of the user's own location
// in a list, and the buttons that create (from the built-in template named
// by the definition), copy, rename, save and delete them
// (GalaxyRandomizerFiles). Selecting a file loads it into the edited
// scenario unless it is the one loaded already, so unsaved edits stay until
// another file is chosen. Copy, rename and save write the edited scenario.
// The rename dialog accepts only a plain, free name of at most 100
// characters. It needs nothing of the screen that shows it: a tab page
// (GalaxyRandomizerTabContentWindow) holds it.

#include "Engine/Window/TextListCallback.h"
#include "Game/Galaxy/GalaxyScenario.h"
#include "Game/Window/FixedIconAndTextScreenButton.h"
#include "Game/Window/FixedIconAndTextTabContentWindow.h"
#include "Game/Window/FixedTextScreenLabel.h"
#include "Game/Window/FixedTitleDialogWindow.h"
#include "Game/Window/ScreenButtonCallback.h"
#include "Game/Window/ScreenTextEntry.h"
#include "Game/Window/ScreenTextEntryDef.h"
#include "Game/Window/ScreenTextList.h"
#include "Game/Window/Screens/GalaxyRandomizerFiles.h"
#include "Game/Window/WindowDef.h"

namespace Kvar
{
    class WindowDefs;

    class GalaxyRandomizerWindow : public Window, public ScreenButtonCallback, public TextListCallback
    {
    public:
        class RenameFileDialogWindow final : public FixedTitleDialogWindow
        {
        public:
            explicit RenameFileDialogWindow(GalaxyRandomizerWindow& owner);
            ~RenameFileDialogWindow() override;

            void Read(Archive& archive) override;
            bool GetIsAcceptButtonEnabled() override;
            bool OnAccept() override;
            void OnParentAreaChanged() override;

            ScreenTextEntryDef textEntryDef;
            ScreenTextEntry textEntry;

        private:
            GalaxyRandomizerWindow& m_Owner;
        };

        // The definition ("GalaxyRandomizer"): the controls, then the template's name.
        class Def final : public WindowDef
        {
        public:
            explicit Def(GalaxyRandomizerWindow& window) : m_Window(window) {}
            void Read(Archive& archive) override;

        private:
            GalaxyRandomizerWindow& m_Window;
        };

        GalaxyRandomizerWindow();
        ~GalaxyRandomizerWindow() override;

        // The window ("GalaxyRandomizer") and the rename dialog
        // ("GalaxyRandomizerRenameFileDialog").
        void RegisterDefs(WindowDefs& defs);
        void UnregisterDefs(WindowDefs& defs);

        // Lists the location's files again, keeping the selected name selected.
        void RefreshFileList();
        // NULL when no row is selected.
        const char16_t* GetSelectedFileName() const;

        void OnButtonPressed(ScreenButton* screenButton, int source) override;
        void OnTextListSelectionChanged(TextList* list) override;
        bool IsWindowEnabled(const Window* window) const override;
        void OnParentAreaChanged() override;

        Def def{*this};
        FixedTextScreenLabel fileListLabel{u"fileListLabel"};
        ScreenTextList fileList{u"fileList"};
        FixedIconAndTextScreenButton previewButton{u"previewButton", this};
        FixedIconAndTextScreenButton createScenarioButton{u"createScenarioButton", this};
        FixedIconAndTextScreenButton deleteScenarioButton{u"deleteScenarioButton", this};
        FixedIconAndTextScreenButton copyScenarioButton{u"copyScenarioButton", this};
        FixedIconAndTextScreenButton renameScenarioButton{u"renameScenarioButton", this};
        FixedIconAndTextScreenButton saveScenarioButton{u"saveScenarioButton", this};
        FixedString<256> newScenarioTemplateName;
        RenameFileDialogWindow renameDialog{*this};

        GalaxyScenario editedScenario;
        // The file the edited scenario was last loaded from.
        GalaxyRandomizerFiles::Name currentFileName;
        GalaxyRandomizerFiles files;
        // The page whose tab keys head the definition; NULL: they are skipped.
        FixedIconAndTextTabContentWindow* tabPage = nullptr;

    private:
        void SelectByName(const char16_t* name);
        void Rename(const char16_t* newName);
    };
}
