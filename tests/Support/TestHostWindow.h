#pragma once
// A host window for the length of a test: the platform's host window while
// it lives. Its state is scripted (public fields); every change asked of it
// is one line in its log ("Hide", "SetStyle 80080000", "SetClientSize 800
// 600", "ClipCursor 0 0 800 600", "ClipCursor none", ...). Key messages
// posted to it wait until the program takes them.

#include "Engine/Platform/HostWindow.h"

#include <cstdint>
#include <deque>
#include <string_view>
#include <string>
#include <vector>

namespace Kvar::Test
{
    class TestHostWindow final : public Platform::HostWindow
    {
    public:
        TestHostWindow();
        ~TestHostWindow();
        TestHostWindow(const TestHostWindow&) = delete;
        TestHostWindow& operator=(const TestHostWindow&) = delete;

        bool Exists() const override { return true; }
        // A value no window has; nothing outside the platform may use it as one.
        void* GetHandle() const override { return handle; }
        Platform::WindowPlacement GetPlacement() override { return placement; }
        void SetPlacement(const Platform::WindowPlacement& newPlacement) override;
        uint32_t GetStyle() override { return style; }
        void SetStyle(uint32_t newStyle) override;
        bool IsTopmost() override { return isTopmost; }
        void SetTopmost(bool newIsTopmost) override;
        bool IsVisible() override { return isVisible; }
        void Show() override;
        void Hide() override;
        bool IsMinimized() override { return isMinimized; }
        bool IsMaximized() override { return isMaximized; }
        void Restore() override;
        bool GetClientSize(int& width, int& height) override;
        void SetClientSize(int width, int height) override;
        Platform::WindowRect GetWindowRect() override { return windowRect; }
        void ClipCursor(const Platform::WindowRect* rect) override;
        // Counted and logged ("RequestClose").
        void RequestClose() override
        {
            ++closeRequestCount;
            log.push_back("RequestClose");
        }
        bool IsCloseRequested() const override { return closeRequestCount > 0; }
        void ClearCloseRequest() override { closeRequestCount = 0; }

        bool TakeKeyMessage(Platform::HostKeyMessage& message) override;
        void PostKeyDown(uint32_t key, int repeatCount = 1);
        void PostCharacter(char16_t character, int repeatCount = 1);
        // One character message per unit of the text.
        void PostText(std::u16string_view text);

        std::vector<std::string> TakeLog();

        Platform::WindowPlacement placement;
        uint32_t style = Platform::WindowStyle::OVERLAPPEDWINDOW | Platform::WindowStyle::VISIBLE;
        bool isTopmost = false;
        bool isVisible = true;
        bool isMinimized = false;
        bool isMaximized = false;
        int clientWidth = 640;
        int clientHeight = 480;
        // When set, SetClientSize ends with this size instead (a window the
        // desktop cannot fit).
        int limitWidth = 0;
        int limitHeight = 0;
        Platform::WindowRect windowRect{10, 20, 810, 620};
        std::vector<std::string> log;
        int closeRequestCount = 0;
        std::deque<Platform::HostKeyMessage> keyMessages;
        void* handle = reinterpret_cast<void*>(static_cast<uintptr_t>(0x1234));
    };
}
