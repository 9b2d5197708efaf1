#pragma once
// The main window as the graphics device layer moves it between windowed
// and full-screen use: placement, styles, visibility, the client area,
// minimized and maximized states, topmost, and the cursor's clip rectangle.
//
// This platform has no window system: the program's host window says it
// has no window, answers every query with an empty state and does nothing
// when asked to change. Tests put in their own (tests/Support) to script the
// window's state and to see what was asked of it.
//
// The window's key messages (a key went down, a character was typed) wait
// in the host window until the program takes them, once a frame, in the
// order they came; the program's has none.

#include <cstdint>

namespace Kvar::Platform
{
    // The style bits the device layer reads and writes.
    namespace WindowStyle
    {
        constexpr uint32_t POPUP = 0x80000000u;
        constexpr uint32_t MINIMIZE = 0x20000000u;
        constexpr uint32_t VISIBLE = 0x10000000u;
        constexpr uint32_t MAXIMIZE = 0x01000000u;
        constexpr uint32_t SYSMENU = 0x00080000u;
        constexpr uint32_t OVERLAPPEDWINDOW = 0x00CF0000u;
    }

    struct WindowRect
    {
        int left = 0;
        int top = 0;
        int right = 0;
        int bottom = 0;

        int Width() const { return right - left; }
        int Height() const { return bottom - top; }
        friend constexpr bool operator==(const WindowRect&, const WindowRect&) = default;
    };

    // Where the window sits when it is neither minimized nor maximized, and
    // whether a minimized window comes back maximized.
    struct WindowPlacement
    {
        WindowRect normalPosition;
        bool isMinimized = false;
        bool isMaximized = false;
        bool restoreToMaximized = false;

        friend constexpr bool operator==(const WindowPlacement&, const WindowPlacement&) = default;
    };

    // The keys of the window's key-down messages that type no character.
    namespace HostKey
    {
        constexpr uint32_t END = 0x23;
        constexpr uint32_t HOME = 0x24;
        constexpr uint32_t LEFT = 0x25;
        constexpr uint32_t UP = 0x26;
        constexpr uint32_t RIGHT = 0x27;
        constexpr uint32_t DOWN = 0x28;
        constexpr uint32_t DELETE_KEY = 0x2E;
    }

    // One key message: a key went down (code: its HostKey value), or a
    // character was typed (code: one UTF-16 unit; Enter, Backspace, Tab,
    // Escape and Ctrl+X, Ctrl+C, Ctrl+V arrive as their control characters).
    struct HostKeyMessage
    {
        enum class Type : uint8_t
        {
            KeyDown,
            Character,
        };

        Type type = Type::KeyDown;
        uint32_t code = 0;
        // How often the held key repeated into this one message.
        int repeatCount = 1;
    };

    class HostWindow
    {
    public:
        // False for the program's: every other call then does nothing.
        virtual bool Exists() const = 0;
        // The window's handle as the device layer and Core keep it: an
        // opaque value that only this folder may turn back into a window.
        // NULL for the program's, which has none.
        virtual void* GetHandle() const { return nullptr; }

        virtual WindowPlacement GetPlacement() = 0;
        virtual void SetPlacement(const WindowPlacement& placement) = 0;
        virtual uint32_t GetStyle() = 0;
        virtual void SetStyle(uint32_t style) = 0;
        virtual bool IsTopmost() = 0;
        virtual void SetTopmost(bool isTopmost) = 0;
        virtual bool IsVisible() = 0;
        virtual void Show() = 0;
        virtual void Hide() = 0;
        virtual bool IsMinimized() = 0;
        virtual bool IsMaximized() = 0;
        // Back from minimized or maximized to the normal position.
        virtual void Restore() = 0;
        // The client area in pixels. A minimized window answers the size it
        // has when shown again (its normal position less its frame, or the
        // maximized client area when it was maximized before). False without
        // a window.
        virtual bool GetClientSize(int& width, int& height) = 0;
        // Sizes the window so that its client area is width x height.
        virtual void SetClientSize(int width, int height) = 0;
        virtual WindowRect GetWindowRect() = 0;
        // NULL frees the cursor.
        virtual void ClipCursor(const WindowRect* rect) = 0;
        // The user asked to close the window (the main menu's quit). The
        // program's records it for its runner, which stops after the frame;
        // a new start-up clears it.
        virtual void RequestClose() = 0;
        virtual bool IsCloseRequested() const = 0;
        virtual void ClearCloseRequest() = 0;
        // The oldest key message not taken yet; false when none waits.
        virtual bool TakeKeyMessage(HostKeyMessage& /*message*/) { return false; }

    protected:
        ~HostWindow() = default;
    };

    HostWindow& GetHostWindow();
    // nullptr restores the program's host window, which has none.
    void SetHostWindow(HostWindow* window);
}
