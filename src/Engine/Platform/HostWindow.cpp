/*
 * Gives callers a host window at all times: the one passed to SetHostWindow or, while that is
 * null, an inert one. The inert window ignores changes and answers queries with false, zero or
 * default values, so callers need no null check. Its only state is the close request.
 */
#include "Engine/Platform/HostWindow.h"

namespace Kvar::Platform
{
    namespace
    {
        class NoHostWindow final : public HostWindow
        {
        public:
            bool Exists() const override { return false; }
            WindowPlacement GetPlacement() override { return WindowPlacement(); }
            void SetPlacement(const WindowPlacement&) override {}
            uint32_t GetStyle() override { return 0; }
            void SetStyle(uint32_t) override {}
            bool IsTopmost() override { return false; }
            void SetTopmost(bool) override {}
            bool IsVisible() override { return false; }
            void Show() override {}
            void Hide() override {}
            bool IsMinimized() override { return false; }
            bool IsMaximized() override { return false; }
            void Restore() override {}
            // Both sizes are left untouched, so the caller must check the result before using
            // them.
            bool GetClientSize(int&, int&) override { return false; }
            void SetClientSize(int, int) override {}
            WindowRect GetWindowRect() override { return WindowRect(); }
            void ClipCursor(const WindowRect*) override {}
            // The request is kept until ClearCloseRequest, so code that polls for it also works
            // without a window.
            void RequestClose() override { m_IsCloseRequested = true; }
            bool IsCloseRequested() const override { return m_IsCloseRequested; }
            void ClearCloseRequest() override { m_IsCloseRequested = false; }

        private:
            bool m_IsCloseRequested = false;
        };

        // A constant-initialised object: no code runs for it before main.
        constinit NoHostWindow s_NoHostWindow;
        // Not owned: nothing here deletes the window, so its owner must set another one or nullptr
        // before destroying it.
        constinit HostWindow* s_pHostWindow = nullptr;
    }

    HostWindow& GetHostWindow()
    {
        return s_pHostWindow != nullptr ? *s_pHostWindow : s_NoHostWindow;
    }

    void SetHostWindow(HostWindow* window)
    {
        s_pHostWindow = window;
    }
}
