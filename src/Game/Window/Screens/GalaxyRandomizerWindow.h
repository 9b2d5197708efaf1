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
//
// Below the stars, each level has its own list and controls: the selected
// star's rings (a row per ring, "ringListItemStringId" formatted with its
// index) with their radius range and militia bars, and the selected ring's
// planet groups (a row per group, the first design's shown name, "unknown"
// without one, so a row index is always a group index) with their count
// entries. The ring minimum drags the maximum along and the other way round.
// The galaxy scale bar and every random-only control are shown only for a
// random scenario. Save swaps a planet group's counts given upside down.
// Preview saves the selected file and starts a game of the edited random
// scenario with the local player alone.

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
    class LobbyScreenSetup;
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

        // The design chooser: the designs of one kind (0 stars, 1 planets)
        // by their shown names; accept gives the selected star or planet
        // group the design of the selected row.
        class SelectEntityTypeDialogWindow final : public FixedTitleDialogWindow
        {
        public:
            explicit SelectEntityTypeDialogWindow(GalaxyRandomizerWindow& owner);
            ~SelectEntityTypeDialogWindow() override;

            void Read(Archive& archive) override;
            bool GetIsAcceptButtonEnabled() override;
            bool OnAccept() override;
            void OnParentAreaChanged() override;

            ScreenTextList typeList{u"typeList"};
            // -1 until the chooser is first opened.
            int kind = -1;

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

        // The window ("GalaxyRandomizer"), the rename dialog
        // ("GalaxyRandomizerRenameFileDialog") and the design chooser
        // ("GalaxyRandomizerEntityTypeDialog").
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
        // -1 when no ring (of the selected star) or group (of the selected ring) is selected.
        int GetSelectedRing() const;
        int GetSelectedPlanetGroup() const;
        // Every control from the edited scenario.
        void RefreshAllControls();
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
        ScreenScrollBarDef galaxyScaleScrollBarDef;
        ScreenScrollBar galaxyScaleScrollBar{u"galaxyScaleScrollBar", &galaxyScaleScrollBarDef};
        FixedTextScreenLabel galaxyPlayerCountLabel{u"galaxyPlayerCountLabel"};
        FixedTextScreenLabel galaxyPlanetCountLabel{u"galaxyPlanetCountLabel"};
        ScreenLabel galaxyPlayerCount{u"galaxyPlayerCount", this};
        ScreenLabel galaxyPlanetCount{u"galaxyPlanetCount", this};
        FixedTextScreenLabel starListLabel{u"starListLabel"};
        ScreenTextList starList{u"starList"};
        FixedIconAndTextScreenButton addStarButton{u"addStarButton", this};
        FixedIconAndTextScreenButton removeStarButton{u"removeStarButton", this};
        FixedIconAndTextScreenButton selectStarTypeButton{u"selectStarTypeButton", this};
        ScreenTextEntry starPlayerCountTextEntry;
        ScreenScrollBar starRadiusScrollBar{u"starRadiusScrollBar", &scrollBarDef};
        ScreenScrollBar starConnectionsRangeScrollBar{u"starConnectionsRangeScrollBar", &scrollBarDef};
        ScreenScrollBar starConnectionsChanceScrollBar{u"starConnectionsChanceScrollBar", &scrollBarDef};
        FixedTextScreenLabel ringListLabel{u"ringListLabel"};
        ScreenTextList ringList{u"ringList"};
        FixedIconAndTextScreenButton addRingButton{u"addRingButton", this};
        FixedIconAndTextScreenButton removeRingButton{u"removeRingButton", this};
        ScreenScrollBar ringMinRangeScrollBar{u"ringMinRangeScrollBar", &scrollBarDef};
        ScreenScrollBar ringMaxRangeScrollBar{u"ringMaxRangeScrollBar", &scrollBarDef};
        ScreenScrollBar militiaColonizationPercScrollBar{u"militiaColonizationPercScrollBar", &scrollBarDef};
        FixedTextScreenLabel planetListLabel{u"planetListLabel"};
        ScreenTextList planetList{u"planetList"};
        FixedIconAndTextScreenButton addPlanetButton{u"addPlanetButton", this};
        FixedIconAndTextScreenButton removePlanetButton{u"removePlanetButton", this};
        FixedIconAndTextScreenButton selectPlanetTypeButton{u"selectPlanetTypeButton", this};
        ScreenTextEntry planetMinCountTextEntry;
        ScreenTextEntry planetMaxCountTextEntry;
        int minGalaxyScale = 0;
        int maxGalaxyScale = 0;
        int minStarRadius = 0;
        int maxStarRadius = 0;
        FixedString<256> starListItemStringId;
        FixedString<256> ringListItemStringId;
        FixedString<256> newScenarioTemplateName;
        GalaxyScenarioRandomizer::StarParams newStarTemplate;
        GalaxyScenarioRandomizer::StarRingParams newRingTemplate;
        GalaxyScenarioRandomizer::PlanetGroup newPlanetTemplate;
        RenameFileDialogWindow renameDialog{*this};
        SelectEntityTypeDialogWindow typeDialog{*this};

        GalaxyScenario editedScenario;
        // The file the edited scenario was last loaded from.
        GalaxyRandomizerFiles::Name currentFileName;
        GalaxyRandomizerFiles files;
        // What the count labels show.
        FixedString<32> shownPlayerCount;
        FixedString<32> shownPlanetCount;
        // Starts the preview game; NULL: preview stays disabled.
        LobbyScreenSetup* previewSetup = nullptr;
        // The page whose tab keys head the definition; NULL: they are skipped.
        FixedIconAndTextTabContentWindow* tabPage = nullptr;

    private:
        // The controls in the definition's order (the dialog last).
        std::array<Window*, 38> Children();
        void RefreshStarControls();
        void RebuildRingList();
        void RefreshRingControls();
        void RebuildPlanetList();
        void RefreshPlanetControls();
        void EditRingsAndPlanets(ScreenButton* screenButton);
        void Preview();
        void OpenTypeDialog(int kind);
        void ApplyChosenType(int row);
        GalaxyScenarioRandomizer::StarRingParams* SelectedRing();
        GalaxyScenarioRandomizer::PlanetGroup* SelectedPlanetGroup();
        // While the controls are set from the scenario, a bar's report only stores.
        bool m_IsRefreshing = false;
        void SelectByName(const char16_t* name);
        void Rename(const char16_t* newName);
    };
}
