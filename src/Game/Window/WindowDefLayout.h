#pragma once
// How a window is laid out again once its definition has been read into it
// (see WindowDefs): the window takes its current area again, which lets
// every child lay itself out anew, and then, when it has a parent, computes
// its own area from the new definition (its parent-area-changed hook). The
// window toolkit supplies the one the game installs; until one is installed
// a registry reads definitions and lays out nothing.

namespace Kvar
{
    class Window;

    class WindowDefLayout
    {
    public:
        // window is never NULL.
        virtual void LayOutAgain(Window* window) = 0;

    protected:
        ~WindowDefLayout() = default;
    };
}
