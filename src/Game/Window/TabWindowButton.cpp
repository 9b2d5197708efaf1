/*
 * Passes each question about the button's looks on to its page, holding no copies, so a change in
 * the page shows at the next query. A press goes to the tab window as a selection of this button's
 * index.
 */
#include "Game/Window/TabWindowButton.h"

#include "Engine/Debug/Verify.h"
#include "Game/Window/TabContentWindow.h"
#include "Game/Window/TabWindow.h"

namespace Kvar
{
    TabWindowButton::TabWindowButton(TabWindow* owner, int tabIndex, TabContentWindow* page)
        : ScreenButton(u"TabWindowButton", nullptr), tabWindow(owner), index(tabIndex), content(page)
    {
        // The button is both its own press receiver and its own enabled callback.
        ScreenButton::callback = this;
        enabledCallback = this;
        usesDefinitionArea = false;
        if (tabWindow != nullptr)
        {
            // Points into the tab window's definition, which must therefore outlive the button.
            sharedInternals = &tabWindow->def.nonActiveButtonInternals;
        }
    }

    const char16_t* TabWindowButton::GetText()
    {
        return content != nullptr ? content->GetTabButtonText() : nullptr;
    }

    Brush* TabWindowButton::GetIconBrush()
    {
        return content != nullptr ? content->GetTabButtonIcon() : nullptr;
    }

    Color TabWindowButton::GetTextColor()
    {
        return content != nullptr ? content->GetTabButtonTextColor() : GetColor();
    }

    Color TabWindowButton::GetIconColor()
    {
        return content != nullptr ? content->GetTabButtonIconColor() : GetColor();
    }

    void TabWindowButton::OnButtonPressed(ScreenButton*, int)
    {
        if (tabWindow != nullptr)
        {
            tabWindow->SelectTab(index);
        }
    }

    bool TabWindowButton::IsWindowEnabled(const Window* window) const
    {
        // Asked about itself, the button answers with its page's state, so a placeholder is
        // disabled; for other windows the base class answers.
        if (window == this)
        {
            return content != nullptr && content->IsTabEnabled();
        }
        return ScreenButton::IsWindowEnabled(window);
    }
}
