/*
 * Plays scripted input steps to the program as keyboard, mouse and window messages, one queued
 * frame per program frame. The Push methods append frames and mark the last of each step with its
 * id. BeginFrame takes one frame and applies it to the lasting key, button and cursor state, which
 * the Read methods and KeyWindow serve while the program runs. EndFrame then reports a finished
 * step, so the two calls must enclose each program frame.
 */
#include "HeadlessInput.h"

#include "Engine/Input/DirectInput.h"
#include "Engine/Input/KeyCode.h"

#include <cstring>
#include <iterator>

namespace Kvar::Headless
{
    HeadlessInput::HeadlessInput() = default;

    // The platform holds pointers to this object and its window, which must be taken back before
    // they die.
    HeadlessInput::~HeadlessInput() { Uninstall(); }

    void HeadlessInput::Install()
    {
        // A second pass could store m_Window as its own previous, and every call it forwards would
        // then recurse without end.
        if (m_IsInstalled)
        {
            return;
        }
        m_Window.previous = &Platform::GetHostWindow();
        Platform::SetHostWindow(&m_Window);
        Platform::SetInputDevices(this);
        m_IsInstalled = true;
    }

    void HeadlessInput::Uninstall()
    {
        if (!m_IsInstalled)
        {
            return;
        }
        Platform::SetInputDevices(nullptr);
        // The program's window was the one before (SetHostWindow takes no other back).
        Platform::SetHostWindow(nullptr);
        m_IsInstalled = false;
    }

    // Ctrl with a key makes four frames: Ctrl down, key down with its message, key up, Ctrl up.
    // Without modifiers there are two. Several modifiers share one frame each way.
    void HeadlessInput::PushKey(int id, const KeyStroke& stroke)
    {
        // The modifiers go down a frame ahead, as a hand holds them first:
        // the key's press then finds them held.
        const std::pair<bool, uint8_t> modifiers[] = {
            {stroke.isCtrl, KeyCode::LeftControl}, {stroke.isAlt, KeyCode::LeftAlt}, {stroke.isShift, KeyCode::LeftShift}};
        Frame held;
        Frame released;
        for (const auto& [isHeld, code] : modifiers)
        {
            if (isHeld)
            {
                held.keys.emplace_back(code, true);
                released.keys.emplace_back(code, false);
            }
        }
        if (!held.keys.empty())
        {
            m_Frames.push_back(held);
        }
        Frame down;
        down.keys.emplace_back(stroke.code, true);
        down.hasMessage = stroke.hasMessage;
        down.message = stroke.message;
        m_Frames.push_back(down);
        Frame up;
        up.keys.emplace_back(stroke.code, false);
        m_Frames.push_back(up);
        if (!released.keys.empty())
        {
            m_Frames.push_back(released);
        }
        // The last frame is the modifiers' release or, without any, the key's own, so the id is
        // set only here.
        m_Frames.back().doneId = id;
    }

    void HeadlessInput::PushMoveFrame(int x, int y)
    {
        Frame move;
        move.isMove = true;
        move.x = x;
        move.y = y;
        m_Frames.push_back(move);
    }

    void HeadlessInput::PushMove(int id, int x, int y)
    {
        PushMoveFrame(x, y);
        m_Frames.back().doneId = id;
    }

    // Press and release need separate frames, since a frame holds a single button state. The
    // button indexes MouseState's buttons in BeginFrame, where a negative one means no change.
    void HeadlessInput::PushClick(int id, int x, int y, int button)
    {
        PushMoveFrame(x, y);
        Frame down;
        down.button = button;
        down.isButtonDown = true;
        m_Frames.push_back(down);
        Frame up;
        up.button = button;
        m_Frames.push_back(up);
        m_Frames.back().doneId = id;
    }

    void HeadlessInput::PushHover(int id, int x, int y, int frames)
    {
        PushMoveFrame(x, y);
        for (int i = 0; i < frames; ++i)
        {
            // An empty frame changes nothing but still takes up a program frame. With frames at 0
            // the move itself ends the step.
            m_Frames.push_back(Frame());
        }
        m_Frames.back().doneId = id;
    }

    void HeadlessInput::PushDrag(int id, int x, int y, int toX, int toY)
    {
        PushMoveFrame(x, y);
        Frame down;
        down.button = 0;
        down.isButtonDown = true;
        m_Frames.push_back(down);
        PushMoveFrame(toX, toY);
        Frame up;
        up.button = 0;
        m_Frames.push_back(up);
        m_Frames.back().doneId = id;
    }

    void HeadlessInput::BeginFrame()
    {
        // Noted before the program runs, so EndFrame can tell from a changed count that the input
        // was read.
        m_InputFrameBefore = g_DirectInput.GetFrameCount();
        m_IsFramePlaying = !m_Frames.empty();
        if (!m_IsFramePlaying)
        {
            return;
        }
        m_Playing = m_Frames.front();
        m_Frames.pop_front();
        for (const auto& [code, isDown] : m_Playing.keys)
        {
            // Frames carry changes only, so a key stays down across frames until one releases it.
            m_Keys[code] = isDown ? 0x80 : 0;
        }
        m_HasMessage = m_Playing.hasMessage;
        m_Message = m_Playing.message;
        if (m_Playing.isMove)
        {
            // The first move has no earlier point and gives a position without movement. Later
            // ones add the difference, so from (100, 50) to (130, 40) adds 30 and -10, and unread
            // movement adds up until ReadMouse.
            if (m_HasCursor)
            {
                m_Mouse.x += m_Playing.x - m_CursorX;
                m_Mouse.y += m_Playing.y - m_CursorY;
            }
            m_HasCursor = true;
            m_CursorX = m_Playing.x;
            m_CursorY = m_Playing.y;
        }
        if (m_Playing.button >= 0)
        {
            m_Mouse.buttons[m_Playing.button] = m_Playing.isButtonDown ? 0x80 : 0;
        }
    }

    std::vector<HeadlessInput::DoneStep> HeadlessInput::EndFrame()
    {
        std::vector<DoneStep> done;
        if (!m_IsFramePlaying)
        {
            return done;
        }
        m_IsFramePlaying = false;
        // A message the windows did not take this frame is gone, as a key
        // pressed while nothing listens.
        m_HasMessage = false;
        // One unread frame marks the whole step unread, even if later frames are read. The flag is
        // set again once the step is reported, so the next step starts afresh.
        m_IsStepRead = m_IsStepRead && g_DirectInput.GetFrameCount() != m_InputFrameBefore;
        if (m_Playing.doneId >= 0)
        {
            done.push_back({m_Playing.doneId, m_IsStepRead});
            m_IsStepRead = true;
        }
        return done;
    }

    int32_t HeadlessInput::ReadKeyboard(uint8_t (&keys)[256])
    {
        std::memcpy(keys, m_Keys, sizeof(keys));
        return 0;
    }

    int32_t HeadlessInput::ReadMouse(MouseState& state)
    {
        state = m_Mouse;
        // Movement is relative and cleared once handed over, or a second read would move the mouse
        // again. The buttons are states and stay.
        m_Mouse.x = 0;
        m_Mouse.y = 0;
        m_Mouse.z = 0;
        return 0;
    }

    bool HeadlessInput::GetKeyName(int keyID, FixedString<256>& name)
    {
        const char* text = HeadlessKeys::GetName(keyID);
        if (*text == 0)
        {
            return false;
        }
        char16_t wide[32] = {};
        // Stops after 31 characters, so the zeroed array keeps its terminator.
        for (size_t i = 0; text[i] != 0 && i + 1 < std::size(wide); ++i)
        {
            wide[i] = char16_t(text[i]);
        }
        name = wide;
        return true;
    }

    bool HeadlessInput::GetCursorPosition(int32_t& x, int32_t& y)
    {
        if (!m_HasCursor)
        {
            return false;
        }
        x = m_CursorX;
        y = m_CursorY;
        return true;
    }

    bool HeadlessInput::KeyWindow::TakeKeyMessage(Platform::HostKeyMessage& message)
    {
        if (!m_Input.m_HasMessage)
        {
            return previous->TakeKeyMessage(message);
        }
        // Cleared on delivery, so a further call in the same frame goes on to the program's own
        // window.
        m_Input.m_HasMessage = false;
        message = m_Input.m_Message;
        return true;
    }
}
