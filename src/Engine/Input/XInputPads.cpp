/*
 * Turns the platform's pad states into callback calls by comparing each new state with the one
 * stored for that pad. Update reads into a copy of the stored state and hands it to PollPad, which
 * reports the differences and only then overwrites the store. The two tables filled by the
 * constructor translate button bits into directions and button indices, so they decide what a bit
 * means to the callback.
 */
#include "Engine/Input/XInputPads.h"

#include "Engine/Debug/DebugTextRender.h"
#include "Engine/Input/InputDeviceCallback.h"

namespace Kvar
{
    namespace
    {
        // The sum of the held direction bits; it must start at zero because the entries are added
        // to it.
        struct Direction
        {
            int x = 0;
            int y = 0;
        };

        // A square, not a circle: both components must lie strictly inside. With a dead zone of
        // 7849, (7000, 9000) is outside and keeps its x of 7000.
        bool IsInDeadZone(int x, int y, int deadZone)
        {
            return x > -deadZone && x < deadZone && y > -deadZone && y < deadZone;
        }
    }

    XInputPads::XInputPads()
    {
        for (bool& connected : m_IsConnected)
        {
            connected = false;
        }
        // Up, down, left, right; y grows downwards.
        m_DirectionPad.Add({0x0001, 0, -1});
        m_DirectionPad.Add({0x0002, 0, 1});
        m_DirectionPad.Add({0x0004, -1, 0});
        m_DirectionPad.Add({0x0008, 1, 0});
        // Start, back, left thumb, right thumb, left shoulder, right
        // shoulder, A, B, X, Y: the button index is the position here.
        for (int mask : {0x0010, 0x0020, 0x0040, 0x0080, 0x0100, 0x0200, 0x1000, 0x2000, 0x4000, 0x8000})
        {
            m_Buttons.Add(mask);
        }
    }

    void XInputPads::Update(InputDeviceCallback& callback)
    {
        Platform::InputDevices& devices = Platform::GetInputDevices();
        for (int pad = 0; pad < PAD_COUNT; ++pad)
        {
            if (pad != 0 && !m_IsConnected[pad])
            {
                continue;
            }
            // Only pad 0 can arrive here unmarked, so this matters for it alone. A failed read
            // does not clear the mark.
            m_IsConnected[pad] = true;
            // A copy, because PollPad still needs the old state in m_States to compare with.
            XInputState state = m_States[pad];
            if (devices.ReadPad(pad, state))
            {
                PollPad(callback, pad, state);
            }
        }
    }

    void XInputPads::PollPad(InputDeviceCallback& callback, int pad, const XInputState& state)
    {
        if (pad < 0 || pad >= PAD_COUNT)
        {
            return;
        }
        XInputState& stored = m_States[pad];
        // An unchanged packet number ends the poll before any callback, so the axes are not
        // repeated either.
        if (state.packetNumber == stored.packetNumber)
        {
            return;
        }

        // Held bits add up: up and right (0x0009) give (1, -1), while up and down together
        // (0x0003) cancel to (0, 0).
        auto directionOf = [this](uint16_t buttons) {
            Direction direction;
            for (const DirectionPadEntry& entry : m_DirectionPad)
            {
                if ((buttons & entry.mask) != 0)
                {
                    direction.x += entry.x;
                    direction.y += entry.y;
                }
            }
            return direction;
        };
        const Direction before = directionOf(stored.buttons);
        const Direction after = directionOf(state.buttons);
        // The sums are compared, not the bits, so pressing two opposite directions at once from
        // rest reports nothing.
        if (before.x != after.x || before.y != after.y)
        {
            callback.OnPadDirectionPad(pad, 0, after.x, after.y);
        }

        for (int button = 0; button < m_Buttons.Size(); ++button)
        {
            const bool wasPressed = (stored.buttons & m_Buttons[button]) != 0;
            const bool isPressed = (state.buttons & m_Buttons[button]) != 0;
            if (wasPressed != isPressed)
            {
                callback.OnPadButton(pad, button, isPressed);
            }
        }

        // Must follow the comparisons above, which need the old buttons. The dead zones below then
        // change the stored copy and leave the caller's state alone.
        stored = state;
        if (IsInDeadZone(stored.thumbLX, stored.thumbLY, LEFT_THUMB_DEAD_ZONE))
        {
            stored.thumbLX = 0;
            stored.thumbLY = 0;
        }
        if (IsInDeadZone(stored.thumbRX, stored.thumbRY, RIGHT_THUMB_DEAD_ZONE))
        {
            stored.thumbRX = 0;
            stored.thumbRY = 0;
        }
        // Strict: 29 becomes 0, while 30 stays and is reported as about 0.118.
        if (stored.leftTrigger < TRIGGER_THRESHOLD)
        {
            stored.leftTrigger = 0;
        }
        if (stored.rightTrigger < TRIGGER_THRESHOLD)
        {
            stored.rightTrigger = 0;
        }

        // Values outside the dead zone are not stretched to start at 0: a left stick at x = 7849
        // reports about 0.24. The most negative 16-bit value, -32768, comes out just below -1.
        callback.OnPadAxis(pad, 0, float(stored.thumbLX) / 32767.0f);
        callback.OnPadAxis(pad, 1, float(stored.thumbLY) / 32767.0f);
        callback.OnPadAxis(pad, 2, float(stored.thumbRX) / 32767.0f);
        callback.OnPadAxis(pad, 3, float(stored.thumbRY) / 32767.0f);
        callback.OnPadAxis(pad, 4, float(stored.leftTrigger) / 255.0f);
        callback.OnPadAxis(pad, 5, float(stored.rightTrigger) / 255.0f);
    }

    void XInputPads::GetDebugText() const
    {
        const XInputState& state = m_States[0];
        DebugTextRender::StringList lines;
        DebugTextRender::PrintWithColors(lines, u"wButtons:%d", int(state.buttons));
        DebugTextRender::PrintWithColors(lines, u"bLeftTrigger:%d", int(state.leftTrigger));
        DebugTextRender::PrintWithColors(lines, u"bRightTrigger:%d", int(state.rightTrigger));
        DebugTextRender::PrintWithColors(lines, u"sThumbLX:%d", int(state.thumbLX));
        DebugTextRender::PrintWithColors(lines, u"sThumbLY:%d", int(state.thumbLY));
        DebugTextRender::PrintWithColors(lines, u"sThumbRX:%d", int(state.thumbRX));
        DebugTextRender::PrintWithColors(lines, u"sThumbRY:%d", int(state.thumbRY));
        DebugTextRender::RenderStrings(lines, Point(5, 5), DebugTextRender::Placement::TopLeft, false, char16_t(32));
    }
}
