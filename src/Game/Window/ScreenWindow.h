#pragma once
// The base of windows placed by their definition: "area", relative to the
// parent's top-left, is where the window goes whenever its parent's area
// changes (unless the owner places it itself: usesDefinitionArea false).

#include "Engine/Archive/Archivable.h"
#include "Engine/Window/Window.h"

namespace Kvar
{
    class ScreenWindow : public Window, public Archivable
    {
    public:
        explicit ScreenWindow(const char16_t* windowName) : Window(windowName) {}
        ~ScreenWindow() override = default;

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        void OnParentAreaChanged() override;

        // Named so as not to hide Window::area, the area on screen.
        Rectangle definitionArea;
        bool usesDefinitionArea = true;
    };
}
