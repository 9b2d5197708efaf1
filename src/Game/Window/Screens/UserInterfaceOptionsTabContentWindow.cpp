/*
 * Builds the user interface options page from the two control tables in the header and handles its
 * reset button. Each table entry becomes one control, which is then registered under its own name.
 */
#include "Game/Window/Screens/UserInterfaceOptionsTabContentWindow.h"

#include "Game/Window/Screens/OptionsScreenSharedDef.h"

namespace Kvar
{
    UserInterfaceOptionsTabContentWindow::UserInterfaceOptionsTabContentWindow(OptionsScreenSharedDef& shared)
        : OptionsTabContentWindow(u"UserInterfaceOptionsTabContentWindow", shared),
          checkBoxes(OptionControls::Make<BoolSettingCheckBox>(CHECK_BOXES, &shared.screenCheckBoxDef)),
          scrollBars(OptionControls::Make<PercentageSettingScrollBar>(SCROLL_BARS, &shared.screenScrollBarDef))
    {
        AddControl(resetButton, u"resetButton", &resetButton);
        AddControl(toggleScreenShotModeButton, u"toggleScreenShotModeButton", &toggleScreenShotModeButton);
        for (BoolSettingCheckBox& box : checkBoxes)
        {
            // The control's name doubles as its definition key, so renaming a table entry changes
            // the key that is looked up.
            AddControl(box, box.name, &box);
        }
        for (PercentageSettingScrollBar& bar : scrollBars)
        {
            AddControl(bar, bar.name, &bar);
        }
    }

    void UserInterfaceOptionsTabContentWindow::OnButtonPressed(ScreenButton* screenButton, int)
    {
        // The screenshot button has its own press handler, so only the reset is dealt with here.
        if (screenButton == &resetButton)
        {
            g_Settings.SetDefaults(Settings::Group::Interface);
            g_Settings.Save();
        }
    }
}
