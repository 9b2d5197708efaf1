#pragma once
// The root of every window tree (g_MainWindow). The game hangs its top-level
// windows (front end, HUD, load screen) under the proxy child and paints and
// dispatches through the main window. Neither swallows clicks, so a click
// that no real window handles comes back unhandled for the game's own input
// handling. The proxy always covers the main window's area, so setting that
// area lays out every top-level window again.
//
// The proxy joins the tree when it is first asked for: a global that takes
// no block before it is used (the tool never is). Until then the tree holds
// nothing the proxy would change.

#include "Engine/Window/Window.h"

namespace Kvar
{
    class MainWindow : public Window
    {
    public:
        MainWindow();
        ~MainWindow() override;

        void OnAreaChanged() override;

        // The parent of the game's top-level windows.
        Window& GetProxyChild();
        // The pre-query on the children, last to first, and on the main
        // window, then the cursor query; whether a window claims the cursor.
        bool QueryCursor(const Point& position);

    private:
        Window m_ProxyChild;
        bool m_IsProxyAdded = false;
    };

    extern MainWindow g_MainWindow;
}
