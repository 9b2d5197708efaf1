/*
 * Ties a check box to one boolean entry of g_Settings by acting as its own callback, so the answer
 * to IsChecked is read live from the settings.
 */
#include "Game/Window/BoolSettingCheckBox.h"

#include "Engine/Core/Settings.h"
#include "Engine/Debug/Verify.h"

namespace Kvar
{
    BoolSettingCheckBox::BoolSettingCheckBox(const char16_t* windowName, ScreenCheckBoxDef* checkBoxDef, int setting)
        : ScreenCheckBox(windowName, checkBoxDef, nullptr), settingIndex(setting)
    {
        callback = this;
    }

    bool BoolSettingCheckBox::IsChecked(ScreenCheckBox* checkBox)
    {
        VerifyText(checkBox == this, u"checkBox == this");
        return g_Settings.GetBool(settingIndex);
    }

    void BoolSettingCheckBox::OnCheckBoxClicked(ScreenCheckBox* checkBox)
    {
        VerifyText(checkBox == this, u"checkBox == this");
        // The flip must come before Save, or the old value would be written.
        g_Settings.SetBool(settingIndex, !g_Settings.GetBool(settingIndex));
        g_Settings.Save();
    }
}
