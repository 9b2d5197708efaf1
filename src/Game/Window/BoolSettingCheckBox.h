#pragma once
// A check box that shows and sets one BOOL user setting: a click flips the
// setting and writes the user settings file at once. The setting is the
// state; the box keeps none.

#include "Game/Window/ScreenCheckBox.h"
#include "Game/Window/ScreenCheckBoxCallback.h"

namespace Kvar
{
    class BoolSettingCheckBox : public ScreenCheckBox, public ScreenCheckBoxCallback
    {
    public:
        BoolSettingCheckBox(const char16_t* windowName, ScreenCheckBoxDef* checkBoxDef, int setting);
        ~BoolSettingCheckBox() override = default;

        bool IsChecked(ScreenCheckBox* checkBox) override;
        void OnCheckBoxClicked(ScreenCheckBox* checkBox) override;

        int settingIndex;
    };
}
