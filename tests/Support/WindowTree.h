#pragma once
// A window tree read back for a test: windows found by a name path
// ("HUD/BottomWindow/ScuttleButton": each name a child's, from the root's
// children down; the root's own name may lead) and the whole tree listed
// depth first with each window's path, area and flags.

#include "Engine/Math/Rectangle.h"

#include <string>
#include <vector>

namespace Kvar
{
    class Window;
}

namespace Kvar::Test
{
    struct WindowNode
    {
        std::u16string path;
        Rectangle area;
        bool isVisible = true;
        // Visible with every ancestor.
        bool isShown = true;
        bool isEnabled = true;
        int depth = 0;
    };

    // The first window of the path below the root, NULL when a name is missing.
    Window* FindWindow(Window& root, const std::u16string& path);
    // The root and every descendant, depth first, children in order.
    std::vector<WindowNode> ListWindowTree(const Window& root);
    // The tree as text, one window a line, indented by depth: for failure messages.
    std::string DescribeWindowTree(const Window& root);
}
