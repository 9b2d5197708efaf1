#pragma once
// The key bindings page: every user input with its bindings (rebuilt each
// time the tab is shown, so bindings made elsewhere show), a reset of every
// binding, add (the next key pressed binds the selected input) and clear
// (the selected input loses its bindings), both enabled only while an input
// row is selected, and whether cards show the bindings.

#include "Game/Window/FixedIconAndTextScreenButton.h"
#include "Game/Window/Screens/OptionControls.h"
#include "Game/Window/Screens/OptionsTabContentWindow.h"
#include "Game/Window/UIMappingList.h"

namespace Kvar
{
    class KeyBindingsEditor;
    class UserInputCatalog;

    class KeyBindingsTabContentWindow : public OptionsTabContentWindow
    {
    public:
        static constexpr const char16_t* DEF_NAME = u"KeyBindingsTabContent";

        KeyBindingsTabContentWindow(OptionsScreenSharedDef& sharedDef, const UserInputCatalog& catalog,
                                    KeyBindingsEditor& editor);

        void OnTabActivated() override;
        bool IsWindowEnabled(const Window* window) const override;
        void OnButtonPressed(ScreenButton* screenButton, int source) override;

        // The input of the selected row; -1 without one or on a header row.
        int GetSelectedUserInput() const;

        UIMappingList uiMappingList;
        FixedIconAndTextScreenButton resetAllMappingsButton{u"resetAllMappingsButton", this};
        FixedIconAndTextScreenButton addMappingButton{u"addMappingButton", this};
        FixedIconAndTextScreenButton clearMappingButton{u"clearMappingButton", this};
        BoolSettingCheckBox showMappingsOnInfoCardsCheckBox;

    private:
        KeyBindingsEditor& m_Editor;
    };
}
