/*
 * Turns presses on the page's buttons into changes of the key bindings, made through the editor.
 * The row selected in the mapping list is the shared state: GetSelectedUserInput translates it to
 * an input id, which decides both whether add and clear are enabled and which input they act on.
 * Reset works without a selection.
 */
#include "Game/Window/Screens/KeyBindingsTabContentWindow.h"

#include "Game/Window/Screens/KeyBindingsEditor.h"
#include "Game/Window/Screens/OptionsScreenSharedDef.h"

namespace Kvar
{
    KeyBindingsTabContentWindow::KeyBindingsTabContentWindow(OptionsScreenSharedDef& shared,
                                                             const UserInputCatalog& catalog,
                                                             KeyBindingsEditor& editor)
        : OptionsTabContentWindow(u"KeyBindingsTabContentWindow", shared), uiMappingList(catalog),
          showMappingsOnInfoCardsCheckBox(u"showMappingsOnInfoCardsCheckBox", &shared.screenCheckBoxDef,
                                          Settings::Index::ShowUserInputOnInfoCards),
          m_Editor(editor)
    {
        AddControl(uiMappingList, u"uiMappingList", &uiMappingList);
        AddControl(resetAllMappingsButton, u"resetAllMappingsButton", &resetAllMappingsButton);
        AddControl(addMappingButton, u"addMappingButton", &addMappingButton);
        AddControl(clearMappingButton, u"clearMappingButton", &clearMappingButton);
        AddControl(showMappingsOnInfoCardsCheckBox, u"showMappingsOnInfoCardsCheckBox",
                   &showMappingsOnInfoCardsCheckBox);
        // These two buttons ask this page's IsWindowEnabled for their state, which is how they
        // follow the selection.
        addMappingButton.enabledCallback = this;
        clearMappingButton.enabledCallback = this;
    }

    void KeyBindingsTabContentWindow::OnTabActivated() { uiMappingList.Rebuild(); }

    int KeyBindingsTabContentWindow::GetSelectedUserInput() const
    {
        const int row = uiMappingList.selectedItem;
        // The bounds are tested before GetItem is called: with 5 items, rows 0 to 4 pass, while -1
        // and 5 both give -1.
        if (row < 0 || row >= uiMappingList.GetItemCount())
        {
            return -1;
        }
        return uiMappingList.GetItem(row).userInputId;
    }

    bool KeyBindingsTabContentWindow::IsWindowEnabled(const Window* window) const
    {
        if (window == &addMappingButton || window == &clearMappingButton)
        {
            return GetSelectedUserInput() >= 0;
        }
        return true;
    }

    void KeyBindingsTabContentWindow::OnButtonPressed(ScreenButton* screenButton, int)
    {
        // Add and clear test the input again here, so a press that arrives without a selected
        // input does nothing.
        const int input = GetSelectedUserInput();
        if (screenButton == &resetAllMappingsButton)
        {
            m_Editor.SetDefaultMappings();
            m_Editor.SaveMappings();
        }
        else if (screenButton == &addMappingButton && input >= 0)
        {
            // Nothing is saved at this point, since the new binding does not exist until a key or
            // button is pressed.
            m_Editor.AwaitMapping(input);
        }
        else if (screenButton == &clearMappingButton && input >= 0)
        {
            m_Editor.ClearMappings(input);
            m_Editor.SaveMappings();
        }
    }
}
