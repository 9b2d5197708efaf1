/*
 * Polls the keyboard, mouse and game pad and turns their raw states into callback events. Create
 * attaches the devices, Update is then called repeatedly, and Release must come before
 * destruction. Each Update reads a fresh state and compares it with the one kept from the last
 * successful read, so keys, buttons and the hat are reported only when they change, while game pad
 * axes are reported on each read.
 */
#include "Engine/Input/DirectInput.h"

#include "Engine/Debug/Verify.h"
#include "Engine/DirectX/D3D9.h"
#include "Engine/Input/InputDeviceCallback.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace Kvar
{
    namespace
    {
        float ScaledAxis(int32_t raw)
        {
            // Values inside the dead zone become zero, so a stick at rest does not drift. Values
            // outside are not rescaled, so the output jumps from zero straight to the dead zone's
            // edge.
            const float value = float(raw) / DirectInput::AXIS_SCALE;
            return std::fabs(value) < DirectInput::AXIS_DEAD_ZONE ? 0.0f : value;
        }
    }

    DirectInput::~DirectInput()
    {
        // The destructor only checks; it detaches nothing itself.
        Verify(m_pDI == NULL);
        Verify(m_pKeyboard == NULL);
        Verify(m_pMouse == NULL);
        Verify(m_pGamePad == NULL);
    }

    void DirectInput::Create(Platform::InputDevices& devices)
    {
        // Starting from a released state makes a second Create acquire the devices again and
        // forget old keys.
        Release();
        m_pDI = &devices;
        // All the device pointers lead to the same object and serve as presence flags: null means
        // that device is absent. The object is borrowed, so it must stay alive until Release.
        m_pKeyboard = devices.HasKeyboard() ? &devices : nullptr;
        m_pMouse = devices.HasMouse() ? &devices : nullptr;
        m_GamePadNames.Clear();
        const int count = devices.GetGamePadCount();
        for (int i = 0; i < count; ++i)
        {
            m_GamePadNames.Add(devices.GetGamePadName(i));
        }
        m_pGamePad = devices.HasGamePad() ? &devices : nullptr;
    }

    void DirectInput::Release()
    {
        m_pGamePad = nullptr;
        m_pMouse = nullptr;
        m_pKeyboard = nullptr;
        m_pDI = nullptr;
        m_IsKeyboardAcquired = false;
        m_IsMouseAcquired = false;
        // No key stays held across devices.
        std::fill(std::begin(m_KeyboardState), std::end(m_KeyboardState), uint8_t(0));
        m_MouseState = MouseState();
    }

    void DirectInput::Update(InputDeviceCallback& callback)
    {
        // The flag limits this to one acquire per device until Release clears it.
        if (m_pKeyboard != nullptr && !m_IsKeyboardAcquired)
        {
            DirectXVerify(m_pKeyboard->AcquireKeyboard());
            m_IsKeyboardAcquired = true;
        }
        if (m_pMouse != nullptr && !m_IsMouseAcquired)
        {
            DirectXVerify(m_pMouse->AcquireMouse());
            m_IsMouseAcquired = true;
        }
        if (m_pKeyboard != nullptr)
        {
            uint8_t keys[KEY_COUNT] = {};
            // A failed read leaves the kept state alone, so the next good read is compared with
            // the last good one.
            if (DirectXVerify(m_pKeyboard->ReadKeyboard(keys)))
            {
                ProcessKeyboardState(callback, keys);
            }
        }
        if (m_pMouse != nullptr)
        {
            MouseState state;
            if (DirectXVerify(m_pMouse->ReadMouse(state)))
            {
                ProcessMouseState(callback, state);
            }
        }
        if (m_pGamePad != nullptr)
        {
            // Starting from the kept state means that a field the read leaves unwritten shows no
            // change.
            GamePadState state = m_GamePadState;
            if (DirectXVerify(m_pGamePad->ReadGamePad(state)))
            {
                ProcessGamePadState(callback, state);
            }
        }
        ++m_FrameCount;
    }

    void DirectInput::ProcessGamePadState(InputDeviceCallback& callback, const GamePadState& state)
    {
        for (int button = 0; button < GamePadState::BUTTON_COUNT; ++button)
        {
            // The high bit alone means pressed; changes in the lower bits raise no event.
            const bool wasPressed = (m_GamePadState.buttons[button] & 0x80) != 0;
            const bool isPressed = (state.buttons[button] & 0x80) != 0;
            if (wasPressed != isPressed)
            {
                callback.OnGamePadButton(0, button, isPressed);
            }
            m_GamePadState.buttons[button] = state.buttons[button];
        }
        for (int axis = 0; axis < GamePadState::AXIS_COUNT; ++axis)
        {
            // Sent even when the value is unchanged, so a centred stick keeps reporting 0.
            callback.OnGamePadAxis(0, axis, ScaledAxis(state.axes[axis]));
            m_GamePadState.axes[axis] = state.axes[axis];
        }
        // The first slider is reported as one more axis, numbered just after the last real one.
        callback.OnGamePadAxis(0, GamePadState::AXIS_COUNT, ScaledAxis(state.sliders[0]));
        m_GamePadState.sliders[0] = state.sliders[0];
        if (state.hats[0] != m_GamePadState.hats[0])
        {
            int x = 0;
            int y = 0;
            HatToDirection(state.hats[0], x, y);
            callback.OnGamePadHat(0, 0, x, y);
            m_GamePadState.hats[0] = state.hats[0];
        }
    }

    void DirectInput::ProcessKeyboardState(InputDeviceCallback& callback, const uint8_t (&keys)[KEY_COUNT])
    {
        for (int key = 0; key < KEY_COUNT; ++key)
        {
            const bool wasDown = (m_KeyboardState[key] & 0x80) != 0;
            const bool isDown = (keys[key] & 0x80) != 0;
            // Stored before the callback, so IsKeyDown already gives the new state for this key
            // when asked from inside it. Keys with higher numbers still show their previous state
            // then.
            m_KeyboardState[key] = keys[key];
            if (wasDown != isDown)
            {
                callback.OnKeyboardKey(0, key, isDown);
            }
        }
    }

    void DirectInput::ProcessMouseState(InputDeviceCallback& callback, const MouseState& state)
    {
        // The size in bytes equals the number of buttons only while each button takes one byte.
        constexpr int BUTTON_COUNT = int(sizeof(state.buttons));
        for (int button = 0; button < BUTTON_COUNT; ++button)
        {
            const bool wasDown = (m_MouseState.buttons[button] & 0x80) != 0;
            const bool isDown = (state.buttons[button] & 0x80) != 0;
            m_MouseState.buttons[button] = state.buttons[button];
            if (wasDown != isDown)
            {
                callback.OnMouseButton(0, button, isDown);
            }
        }
        const int32_t deltas[] = {state.x, state.y, state.z};
        for (int axis = 0; axis < 3; ++axis)
        {
            // These values are movements, not positions, so they are tested against zero rather
            // than the kept state: moving by 5 in two updates running sends 5 twice.
            if (deltas[axis] != 0)
            {
                callback.OnMouseAxis(0, axis, float(deltas[axis]));
            }
        }
        m_MouseState.x = state.x;
        m_MouseState.y = state.y;
        m_MouseState.z = state.z;
    }

    bool DirectInput::IsKeyDown(int keyID) const
    {
        // The range tests come first, so a number outside the table gives false without indexing
        // it.
        return keyID >= 0 && keyID < KEY_COUNT && (m_KeyboardState[keyID] & 0x80) != 0;
    }

    FixedString<256> DirectInput::GetKeyName(int keyID) const
    {
        FixedString<256> name;
        // Each check runs in its own statement, so one that fails does not keep the others from
        // being made, as a single && chain would.
        const bool hasKeyboard = Verify(m_pKeyboard != NULL);
        const bool isNotNegative = Verify(keyID >= 0);
        const bool isBelowCount = Verify(keyID < 256);
        // Key 0 names no key: the keyboard cannot be asked for it.
        const bool isKey = Verify(keyID != 0);
        if (hasKeyboard && isNotNegative && isBelowCount && isKey)
        {
            if (!m_pKeyboard->GetKeyName(keyID, name))
            {
                // A failed lookup gives an empty name, whatever the call left in the buffer.
                name.Clear();
            }
        }
        return name;
    }

    void DirectInput::HatToDirection(uint32_t hat, int& x, int& y)
    {
        // Angles are hundredths of a degree clockwise from up, and y grows downwards: 4500 is 45
        // degrees, up and right, hence (1, -1). Any other value, such as 2250 or the one for a
        // centred hat, gives (0, 0) and is not rounded to a neighbour.
        switch (hat)
        {
        case 0: x = 0; y = -1; return;
        case 4500: x = 1; y = -1; return;
        case 9000: x = 1; y = 0; return;
        case 13500: x = 1; y = 1; return;
        case 18000: x = 0; y = 1; return;
        case 22500: x = -1; y = 1; return;
        case 27000: x = -1; y = 0; return;
        case 31500: x = -1; y = -1; return;
        default: x = 0; y = 0; return;
        }
    }
}
