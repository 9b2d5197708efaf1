#pragma once
// The button of one tab: it shows its page's icon, text and colours, is
// enabled exactly when its page says so, takes the tab window's look for
// active or other buttons, and is placed by the tab window. A press of any
// kind selects its tab.

#include "Game/Window/ScreenButton.h"
#include "Game/Window/ScreenButtonCallback.h"

namespace Kvar
{
    class TabContentWindow;
    class TabWindow;

    class TabWindowButton : public ScreenButton, public ScreenButtonCallback
    {
    public:
        TabWindowButton(TabWindow* owner, int tabIndex, TabContentWindow* page);
        ~TabWindowButton() override = default;

        const char16_t* GetText() override;
        Brush* GetIconBrush() override;
        Color GetTextColor() override;
        Color GetIconColor() override;

        void OnButtonPressed(ScreenButton* screenButton, int source) override;
        using ScreenButton::OnButtonPressed;
        // The button is its own enabled callback: it answers for itself.
        bool IsWindowEnabled(const Window* window) const override;

        TabWindow* tabWindow;
        int index;
        // Not owned; NULL for a placeholder tab.
        TabContentWindow* content;
    };
}
