/*
 * Plays a window with plain fields: a setter changes the matching field and adds one line to the
 * log, and a getter answers from the field. Key messages take a separate path, a queue filled by
 * the Post calls and emptied from the front by TakeKeyMessage. A test scripts the fields, runs the
 * code under test and compares TakeLog with the calls it expects.
 */
#include "Support/TestHostWindow.h"

#include <algorithm>
#include <cstdio>

namespace Kvar::Test
{
    TestHostWindow::TestHostWindow()
    {
        Platform::SetHostWindow(this);
    }

    TestHostWindow::~TestHostWindow()
    {
        // Clears the host window and does not put an earlier one back, so two of these must not
        // overlap.
        Platform::SetHostWindow(nullptr);
    }

    bool TestHostWindow::TakeKeyMessage(Platform::HostKeyMessage& message)
    {
        if (keyMessages.empty())
        {
            return false;
        }
        message = keyMessages.front();
        keyMessages.pop_front();
        return true;
    }

    void TestHostWindow::PostKeyDown(uint32_t key, int repeatCount)
    {
        keyMessages.push_back({Platform::HostKeyMessage::Type::KeyDown, key, repeatCount});
    }

    void TestHostWindow::PostCharacter(char16_t character, int repeatCount)
    {
        keyMessages.push_back({Platform::HostKeyMessage::Type::Character, character, repeatCount});
    }

    void TestHostWindow::PostText(std::u16string_view text)
    {
        for (char16_t character : text)
        {
            // A character outside the basic plane arrives as two messages, its surrogates in text
            // order.
            PostCharacter(character);
        }
    }

    void TestHostWindow::SetPlacement(const Platform::WindowPlacement& newPlacement)
    {
        placement = newPlacement;
        log.push_back(std::string("SetPlacement") + (newPlacement.restoreToMaximized ? " restoreToMaximized" : ""));
    }

    void TestHostWindow::SetStyle(uint32_t newStyle)
    {
        style = newStyle;
        // The text takes 9 characters, the hex digits of 32 bits 8 and the end mark 1: 18 of the
        // 32 bytes.
        char line[32];
        std::snprintf(line, sizeof(line), "SetStyle %08x", unsigned(newStyle));
        log.push_back(line);
    }

    void TestHostWindow::SetTopmost(bool newIsTopmost)
    {
        isTopmost = newIsTopmost;
        log.push_back(newIsTopmost ? "SetTopmost 1" : "SetTopmost 0");
    }

    void TestHostWindow::Show()
    {
        isVisible = true;
        log.push_back("Show");
    }

    void TestHostWindow::Hide()
    {
        isVisible = false;
        log.push_back("Hide");
    }

    void TestHostWindow::Restore()
    {
        isMinimized = false;
        isMaximized = false;
        log.push_back("Restore");
    }

    bool TestHostWindow::GetClientSize(int& width, int& height)
    {
        width = clientWidth;
        height = clientHeight;
        return true;
    }

    void TestHostWindow::SetClientSize(int width, int height)
    {
        // With limitWidth 1024, a request for 1280 gives 1024; a limit of 0 leaves the request
        // alone. The log line keeps the size asked for, not the one given.
        clientWidth = limitWidth > 0 ? std::min(width, limitWidth) : width;
        clientHeight = limitHeight > 0 ? std::min(height, limitHeight) : height;
        log.push_back("SetClientSize " + std::to_string(width) + " " + std::to_string(height));
    }

    void TestHostWindow::ClipCursor(const Platform::WindowRect* rect)
    {
        if (rect == nullptr)
        {
            log.push_back("ClipCursor none");
            return;
        }
        log.push_back("ClipCursor " + std::to_string(rect->left) + " " + std::to_string(rect->top) + " " +
                      std::to_string(rect->right) + " " + std::to_string(rect->bottom));
    }

    std::vector<std::string> TestHostWindow::TakeLog()
    {
        std::vector<std::string> taken;
        // The swap empties log, so the next call returns just what came after this one.
        taken.swap(log);
        return taken;
    }
}
