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
//
// The stars of a random scenario are listed (by their design's shown name,
// "unknown" for a name no design has); a star is added from the definition's
// template and removed; the selected star's player count entry takes digits
// and stores at most MAX_STAR_PLAYERS; its radius bar shows whole units
// within the definition's range and stores what it shows (so a loaded 7.9
// becomes 7 once the star is shown). The galaxy's player count and planet
// count range are worked out from the parameters (GetCounts).

#include "Engine/Window/TextEntryCallback.h"
#include "Engine/Window/TextListCallback.h"
#include "Game/Galaxy/GalaxyScenario.h"
#include "Game/Window/FixedIconAndTextScreenButton.h"
#include "Game/Window/FixedIconAndTextTabContentWindow.h"
#include "Game/Window/FixedTextScreenLabel.h"
#include "Game/Window/FixedTitleDialogWindow.h"
#include "Game/Window/ScreenButtonCallback.h"
#include "Game/Window/ScreenLabel.h"
#include "Game/Window/ScreenLabelCallback.h"
#include "Game/Window/ScreenScrollBar.h"
#include "Game/Window/ScreenScrollBarCallback.h"
#include "Game/Window/ScreenScrollBarDef.h"
#include "Game/Window/ScreenTextEntry.h"
#include "Game/Window/ScreenTextEntryDef.h"
#include "Game/Window/ScreenTextList.h"
#include "Game/Window/Screens/GalaxyRandomizerFiles.h"
#include "Game/Window/WindowDef.h"

#include <array>

namespace Kvar
{
    class WindowDefs;

    class GalaxyRandomizerWindow : public Window,
                                   public ScreenButtonCallback,
                                   public TextListCallback,
                                   public TextEntryCallback,
                                   public ScreenLabelCallback,
                                   public ScreenScrollBarCallback
    {
    public:
        static constexpr int MAX_STAR_PLAYERS = 10;

        // The players the galaxy seats and the fewest and most planets it gets.
        struct Counts
        {
            int players = 0;
            int minPlanets = 0;
            int maxPlanets = 0;
        };
        static Counts GetCounts(const GalaxyScenarioRandomizer::Params& params);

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
        bool IsCharacterAllowed(TextEntry* entry, char16_t character) override;
        void OnTextChanged(TextEntry* entry) override;
        const char16_t* GetLabelText(ScreenLabel* label) override;
        void OnScrollBarPositionChanged(ScreenScrollBar* scrollBar) override;
        // Lists the edited scenario's stars again, keeping the selected row.
        void RebuildStarList();
        // -1 when no star is selected.
        int GetSelectedStar() const;
        bool IsWindowEnabled(const Window* window) const override;
        void OnParentAreaChanged() override;

        Def def{*this};
        ScreenTextEntryDef textEntryDef;
        ScreenScrollBarDef scrollBarDef;
        FixedTextScreenLabel fileListLabel{u"fileListLabel"};
        ScreenTextList fileList{u"fileList"};
        FixedIconAndTextScreenButton previewButton{u"previewButton", this};
        FixedIconAndTextScreenButton createScenarioButton{u"createScenarioButton", this};
        FixedIconAndTextScreenButton deleteScenarioButton{u"deleteScenarioButton", this};
        FixedIconAndTextScreenButton copyScenarioButton{u"copyScenarioButton", this};
        FixedIconAndTextScreenButton renameScenarioButton{u"renameScenarioButton", this};
        FixedIconAndTextScreenButton saveScenarioButton{u"saveScenarioButton", this};
        FixedTextScreenLabel galaxyPlayerCountLabel{u"galaxyPlayerCountLabel"};
        FixedTextScreenLabel galaxyPlanetCountLabel{u"galaxyPlanetCountLabel"};
        ScreenLabel galaxyPlayerCount{u"galaxyPlayerCount", this};
        ScreenLabel galaxyPlanetCount{u"galaxyPlanetCount", this};
        FixedTextScreenLabel starListLabel{u"starListLabel"};
        ScreenTextList starList{u"starList"};
        FixedIconAndTextScreenButton addStarButton{u"addStarButton", this};
        FixedIconAndTextScreenButton removeStarButton{u"removeStarButton", this};
        ScreenTextEntry starPlayerCountTextEntry;
        ScreenScrollBar starRadiusScrollBar{u"starRadiusScrollBar", &scrollBarDef};
        int minStarRadius = 0;
        int maxStarRadius = 0;
        FixedString<256> newScenarioTemplateName;
        GalaxyScenarioRandomizer::StarParams newStarTemplate;
        RenameFileDialogWindow renameDialog{*this};

        GalaxyScenario editedScenario;
        // The file the edited scenario was last loaded from.
        GalaxyRandomizerFiles::Name currentFileName;
        GalaxyRandomizerFiles files;
        // What the count labels show.
        FixedString<32> shownPlayerCount;
        FixedString<32> shownPlanetCount;
        // The page whose tab keys head the definition; NULL: they are skipped.
        FixedIconAndTextTabContentWindow* tabPage = nullptr;

    private:
        // The controls in the definition's order (the dialog last).
        std::array<Window*, 19> Children();
        void RefreshStarControls();
        void SelectByName(const char16_t* name);
        void Rename(const char16_t* newName);
    };
}
