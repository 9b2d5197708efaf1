#pragma once
// The window toolkit's layout after a definition is read into a window: the
// window takes its own area again, so every child lays itself out anew, and
// then, when it has a parent, works out its area from its parent's (its
// parent-area-changed hook). The game gives it to its definitions registry.

#include "Game/Window/WindowDefLayout.h"

namespace Kvar
{
    class WindowAreaLayout final : public WindowDefLayout
    {
    public:
        void LayOutAgain(Window* window) override;
    };
}
