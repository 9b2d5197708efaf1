/*
 * Builds the effect page's controls from three tables that pair a control name with a setting, so
 * a new row in a table is enough to add a control. Presses of the reset and apply buttons both
 * arrive in OnButtonPressed. The isChanged flags of the texture buttons are the only state the
 * handlers share: reset raises them, apply reads and clears them, and IsWindowEnabled polls them
 * for the apply button.
 */
#include "Game/Window/Screens/EffectOptionsTabContentWindow.h"

#include "Engine/Core/Core.h"
#include "Game/Window/Screens/OptionsScreenSharedDef.h"

#include <algorithm>

namespace Kvar
{
    namespace
    {
        // Expands the table into one constructor call per index, in table order, so a table of 7
        // entries gives 7 buttons. The array is filled as it is created, so the button type needs
        // no default constructor.
        template <std::size_t N, std::size_t... I>
        std::array<TextureQualitySettingButton, N> MakeTextureButtons(const OptionControlEntry (&table)[N],
                                                                      std::index_sequence<I...>)
        {
            return {TextureQualitySettingButton(table[I].key, table[I].setting)...};
        }
    }

    EffectOptionsTabContentWindow::EffectOptionsTabContentWindow(OptionsScreenSharedDef& shared)
        : OptionsTabContentWindow(u"EffectOptionsTabContentWindow", shared),
          checkBoxes(OptionControls::Make<BoolSettingCheckBox>(CHECK_BOXES, &shared.screenCheckBoxDef)),
          scrollBars(OptionControls::Make<PercentageSettingScrollBar>(SCROLL_BARS, &shared.screenScrollBarDef)),
          textureButtons(MakeTextureButtons(TEXTURE_BUTTONS, std::make_index_sequence<std::size(TEXTURE_BUTTONS)>()))
    {
        AddControl(resetButton, u"resetButton", &resetButton);
        AddControl(applyChangesButton, u"applyChangesButton", &applyChangesButton);
        // Makes the page answer for the button's enabled state through IsWindowEnabled.
        applyChangesButton.enabledCallback = this;
        for (BoolSettingCheckBox& box : checkBoxes)
        {
            AddControl(box, box.name, &box);
        }
        for (PercentageSettingScrollBar& bar : scrollBars)
        {
            AddControl(bar, bar.name, &bar);
        }
        for (TextureQualitySettingButton& button : textureButtons)
        {
            AddControl(button, button.name, &button);
        }
    }

    bool EffectOptionsTabContentWindow::IsWindowEnabled(const Window* window) const
    {
        if (window == &applyChangesButton)
        {
            // One changed level out of the seven is enough to enable the button.
            return std::any_of(textureButtons.begin(), textureButtons.end(),
                               [](const TextureQualitySettingButton& button) { return button.isChanged; });
        }
        return true;
    }

    void EffectOptionsTabContentWindow::OnButtonPressed(ScreenButton* screenButton, int)
    {
        if (screenButton == &resetButton)
        {
            g_Settings.SetDefaults(Settings::Group::GraphicsDetail);
            g_Settings.Save();
            for (TextureQualitySettingButton& button : textureButtons)
            {
                // SetDefaults changes the levels without a press of these buttons, so the flags
                // are raised here. They are raised even when a level already had its default.
                button.isChanged = true;
            }
        }
        else if (screenButton == &applyChangesButton)
        {
            bool isReloadNeeded = false;
            for (TextureQualitySettingButton& button : textureButtons)
            {
                isReloadNeeded = isReloadNeeded || button.isChanged;
                // Clearing the flags disables the apply button again until the next change, and
                // seven changed levels still lead to a single reload request.
                button.isChanged = false;
            }
            if (isReloadNeeded)
            {
                g_Core.RequestTextureReload();
            }
        }
    }
}
