/*
 * Declares an options page whose check boxes and scroll bar come from constant tables pairing a
 * definition key with a setting index. The tables fix the sizes of the control arrays at compile
 * time, and the constructor fills the arrays from them. An ordinary on/off option is therefore
 * added with one table line, plus its key in the definition file.
 */
#pragma once
// The user interface page: the screenshot mode, the overlay and empire
// window options, auto-pinning, the camera's inversions and the zoom
// sensitivity. Its reset restores the user interface group of the settings
// (which leaves the camera's zoom-to-cursor and free rotation alone) and
// saves.

#include "Game/Window/FixedIconAndTextScreenButton.h"
#include "Game/Window/Screens/OptionControls.h"
#include "Game/Window/Screens/OptionsTabContentWindow.h"
#include "Game/Window/Screens/ToggleScreenShotModeButton.h"

namespace Kvar
{
    class UserInterfaceOptionsTabContentWindow : public OptionsTabContentWindow
    {
    public:
        // Differs from the window name the constructor passes to the base class, which ends in
        // "Window"; the two are not interchangeable.
        static constexpr const char16_t* DEF_NAME = u"UserInterfaceOptionsTabContent";
        using I = Settings::Index;
        // The first part of an entry names the control and serves as its definition key, so it
        // must match the definition file letter for letter. The second part is the setting the box
        // is bound to.
        static constexpr OptionControlEntry CHECK_BOXES[] = {
            {u"showInfoCardsCheckBox", I::ShowInfoCards},
            {u"showGavWellCheckBox", I::ShowGravWell},
            {u"showConnectionsCheckBox", I::ShowConnections},
            {u"showNamesCheckBox", I::ShowNames},
            {u"showTeamColorsCheckBox", I::ShowTeamColors},
            {u"showMainViewIconsCheckBox", I::ShowMainViewIcons},
            {u"showMeshPlayerOwnerIconAlwaysCheckBox", I::ShowMeshPlayerOwnerIconAlways},
            {u"showEmpireWindowAlliesCheckBox", I::ShowEmpireWindowAllies},
            {u"showEmpireWindowBackdropCheckBox", I::ShowEmpireWindowBackdrop},
            {u"showEmpireWindowFleetsCheckBox", I::ShowEmpireWindowFleets},
            {u"alwaysShowEmpireWindowFleetsCheckBox", I::AlwaysShowEmpireWindowFleets},
            {u"autoPinPlanetsCheckBox", I::AutoPinPlanets},
            {u"autoPinCapitalShipsCheckBox", I::AutoPinCapitalShips},
            {u"autoPinFrigatesCheckBox", I::AutoPinFrigates},
            {u"showCargoShipMainViewIconsCheckBox", I::ShowCargoShipMainViewIcons},
            {u"showTacticalGridCheckBox", I::ShowTacticalGrid},
            {u"alwaysAutoPlaceExtractorsCheckBox", I::AlwaysAutoPlaceExtractors},
            {u"invertCameraHorizontalRotationCheckBox", I::InvertCameraHorizontalRotation},
            {u"invertCameraVerticalRotationCheckBox", I::InvertCameraVerticalRotation},
            {u"isCameraZoomToCursorCheckBox", I::IsCameraZoomToCursor},
            {u"isCameraFreeRotateEnabledCheckBox", I::IsCameraFreeRotateEnabled},
            {u"enableAutoStrafeCheckBox", I::EnableAutoStrafe},
            {u"showQuickNPCWindowCheckBox", I::ShowQuickNPCWindow}};
        // One entry gives an array of one scroll bar; it stays a table so that it is built and
        // registered in the same way as the check boxes.
        static constexpr OptionControlEntry SCROLL_BARS[] = {{u"zoomSensitivityScrollBar", I::ZoomSensitivity}};

        explicit UserInterfaceOptionsTabContentWindow(OptionsScreenSharedDef& sharedDef);

        void OnButtonPressed(ScreenButton* screenButton, int source) override;

        // Given the page as its callback, so its press arrives in OnButtonPressed above.
        FixedIconAndTextScreenButton resetButton{u"resetButton", this};
        // Takes no callback, because it handles its own press.
        ToggleScreenShotModeButton toggleScreenShotModeButton{u"toggleScreenShotModeButton"};
        // Sized from the table, so the two cannot disagree in length. The constructor registers
        // the address of each element, so the controls must stay where they are for the page's
        // lifetime.
        std::array<BoolSettingCheckBox, std::size(CHECK_BOXES)> checkBoxes;
        std::array<PercentageSettingScrollBar, std::size(SCROLL_BARS)> scrollBars;
    };
}
