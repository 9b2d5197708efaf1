#pragma once
// A page of a tab window. The page decides its tab button's icon, text and
// colours, whether the tab is enabled (a disabled page's button cannot be
// pressed, and the page does not stay active), is told when it becomes the
// active page and stops being it, and may draw an attention indicator on
// its button while it is not active.

#include "Engine/Render/Color.h"
#include "Engine/Window/Window.h"

namespace Kvar
{
    class Brush;

    class TabContentWindow : public Window
    {
    public:
        explicit TabContentWindow(const char16_t* windowName) : Window(windowName) {}
        ~TabContentWindow() override = default;

        virtual bool IsTabEnabled() { return true; }
        virtual Brush* GetTabButtonIcon() = 0;
        virtual const char16_t* GetTabButtonText() = 0;
        // White with the page's alpha.
        virtual Color GetTabButtonIconColor() { return GetColor(); }
        virtual Color GetTabButtonTextColor() { return GetColor(); }
        virtual void OnTabActivated() {}
        virtual void OnTabDeactivated() {}
        virtual void PaintTabButtonIndicator(const Rectangle&) {}
    };
}
