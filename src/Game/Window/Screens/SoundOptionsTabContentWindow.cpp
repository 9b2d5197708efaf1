/*
 * Builds the sound page from the two control tables in its header, so that a new check box or
 * volume bar needs only a table entry, and puts the sound settings back to their defaults on
 * reset.
 */
#include "Game/Window/Screens/SoundOptionsTabContentWindow.h"

#include "Engine/Core/Settings.h"
#include "Game/Window/Screens/OptionsScreenSharedDef.h"

namespace Kvar
{
    SoundOptionsTabContentWindow::SoundOptionsTabContentWindow(OptionsScreenSharedDef& shared)
        : OptionsTabContentWindow(u"SoundOptionsTabContentWindow", shared),
          checkBoxes(OptionControls::Make<BoolSettingCheckBox>(CHECK_BOXES, &shared.screenCheckBoxDef)),
          scrollBars(OptionControls::Make<PercentageSettingScrollBar>(SCROLL_BARS, &shared.screenScrollBarDef))
    {
        AddControl(resetButton, u"resetButton", &resetButton);
        for (BoolSettingCheckBox& box : checkBoxes)
        {
            AddControl(box, box.name, &box);
        }
        for (PercentageSettingScrollBar& bar : scrollBars)
        {
            AddControl(bar, bar.name, &bar);
        }
    }

    void SoundOptionsTabContentWindow::OnButtonPressed(ScreenButton* screenButton, int)
    {
        if (screenButton == &resetButton)
        {
            // Only the settings are changed here. The controls are not touched, as each was made
            // from a table entry naming its setting.
            g_Settings.SetDefaults(Settings::Group::Sound);
            g_Settings.Save();
        }
    }
}
