#pragma once
// The panel in which a new game's galaxy is chosen: a location button, the
// scenarios of that location in a list, and the button that opens the game
// options dialog. The last scenario chosen by hand ("LastSelectedScenarioName")
// and the last accepted options are remembered in the settings; a refill
// selects the remembered scenario when the location holds it, else the
// first, without storing anything. The owning tab fills a GalaxySetup from
// it when the game starts. The options dialog is not a child: the screen
// that holds the panel adds it last, so it covers the screen.

#include "Engine/DataStructures/DynamicVector.h"
#include "Engine/String/FixedString.h"
#include "Engine/Window/TextListCallback.h"
#include "Engine/Window/Window.h"
#include "Game/Window/FixedIconAndTextScreenButton.h"
#include "Game/Window/ScreenButtonCallback.h"
#include "Game/Window/ScreenLabel.h"
#include "Game/Window/ScreenLabelCallback.h"
#include "Game/Window/ScreenTextList.h"
#include "Game/Window/StatefulEnumScreenButton.h"
#include "Game/Window/StatefulScreenButtonCallback.h"
#include "Game/Window/WindowDef.h"
#include "Game/Window/Screens/GalaxyInfoWindow.h"
#include "Game/Window/Screens/GameOptionsDialogWindow.h"
#include "Game/Window/Screens/GameOptionsDialogWindowCallback.h"

namespace Kvar
{
    class GalaxySetup;
    class WindowDefs;

    class GalaxySetupWindow : public Window,
                              public WindowDef,
                              public StatefulScreenButtonCallback,
                              public TextListCallback,
                              public ScreenLabelCallback,
                              public GameOptionsDialogWindowCallback,
                              public ScreenButtonCallback
    {
    public:
        static constexpr int LOCATION_COUNT = GalaxyScenarioFileLocation::EnumSize;

        GalaxySetupWindow();
        ~GalaxySetupWindow() override;

        void Read(Archive& archive) override;
        // The panel ("GalaxySetup"), its information window ("GalaxyInfo") and
        // the options dialog ("GameOptionsDialog"), which then loads the
        // remembered options.
        void RegisterDefs(WindowDefs& defs);
        void UnregisterDefs(WindowDefs& defs);

        void RefreshScenarioList();
        bool HasSelectedScenario() const;
        // Null when nothing is selected.
        const char16_t* GetSelectedScenarioName() const;
        void FillGalaxySetup(GalaxySetup& setup);

        void OnParentAreaChanged() override;
        void OnStateChanged(ScreenButton* button) override;
        void OnTextListSelectionChanged(TextList* list) override;
        const char16_t* GetLabelText(ScreenLabel* label) override;
        bool UsesRememberedOptions() override { return true; }
        bool AreOptionsReadOnly() override { return false; }
        // The options are read from the dialog when the game is set up.
        void OnGameOptionsChanged() override {}
        void OnButtonPressed(ScreenButton* screenButton, int source) override;

        Rectangle definitionArea;
        ScreenLabel scenarioListLabel;
        ScreenTextList scenarioList;
        GalaxyInfoWindow galaxyInfoWindow{true, nullptr};
        StatefulEnumScreenButton<GalaxyScenarioFileLocation> scenarioFileLocationButton;
        FixedIconAndTextScreenButton openGameOptionsDialogButton;
        GameOptionsDialogWindow gameOptionsDialog;
        FixedString<256> scenarioListLabelTextIds[LOCATION_COUNT];

    private:
        // The file name kept with each list item, by item.
        DynamicVector<FixedString<256>, 1> m_FileNames;
        bool m_IsSelectingItself = false;
    };
}
