#pragma once
// The keyboard, the mouse and one game pad of the older device interface
// (g_DirectInput, one of the engine's globals). Create finds the devices the
// platform offers; each frame Update acquires what is not acquired yet and
// hands every change of the keyboard, the mouse and the game pad to an
// InputDeviceCallback, in that order, and counts the update.
//
// Keys and buttons pass on only when they change (key codes in order, then
// the mouse buttons); the mouse's movement (x, y, then the wheel) passes on
// when it is not 0. The game pad's last state is kept so that buttons and
// the hat pass on only when they change; its axes (scaled by 1/1000, with a
// dead zone of 0.2) pass on every frame. The kept key states answer
// IsKeyDown between updates.
//
// Construction touches no device and allocates nothing; Release must run
// before destruction, which reports any device still held. This platform
// offers no device, so the program's DirectInput never has one.

#include "Engine/DataStructures/DynamicVector.h"
#include "Engine/Platform/InputDevices.h"
#include "Engine/String/FixedString.h"

#include <cstdint>

namespace Kvar
{
    class InputDeviceCallback;

    class DirectInput
    {
    public:
        static constexpr int KEY_COUNT = 256;
        // Axes below this (after scaling) read as 0.
        static constexpr float AXIS_DEAD_ZONE = 0.2f;
        static constexpr float AXIS_SCALE = 1000.0f;

        DirectInput() = default;
        ~DirectInput();
        DirectInput(const DirectInput&) = delete;
        DirectInput& operator=(const DirectInput&) = delete;

        // Takes the platform's devices; the first game pad found is used.
        void Create(Platform::InputDevices& devices);
        void Release();

        void Update(InputDeviceCallback& callback);
        // The game pad's new state against the stored one.
        void ProcessGamePadState(InputDeviceCallback& callback, const GamePadState& state);
        void ProcessKeyboardState(InputDeviceCallback& callback, const uint8_t (&keys)[KEY_COUNT]);
        void ProcessMouseState(InputDeviceCallback& callback, const MouseState& state);
        // As of the last update; false outside 0 to 255.
        bool IsKeyDown(int keyID) const;
        // The system cursor's position over the window, from the mouse's
        // platform; false without a mouse or a position to tell.
        bool GetCursorPosition(int32_t& x, int32_t& y) const
        {
            return m_pMouse != nullptr && m_pMouse->GetCursorPosition(x, y);
        }
        // The keyboard's name for the key (1 to 255); empty without one.
        FixedString<256> GetKeyName(int keyID) const;

        bool HasKeyboard() const { return m_pKeyboard != nullptr; }
        bool HasMouse() const { return m_pMouse != nullptr; }
        bool HasGamePad() const { return m_pGamePad != nullptr; }
        bool IsKeyboardAcquired() const { return m_IsKeyboardAcquired; }
        // The device layer sets it after a change of the video settings.
        void SetKeyboardAcquired(bool isAcquired) { m_IsKeyboardAcquired = isAcquired; }
        bool IsMouseAcquired() const { return m_IsMouseAcquired; }
        int GetFrameCount() const { return m_FrameCount; }
        const GamePadState& GetGamePadState() const { return m_GamePadState; }
        const DynamicVector<FixedString<260>, 1>& GetGamePadNames() const { return m_GamePadNames; }

        // The direction of a point-of-view hat value (hundredths of a
        // degree); centred, or any value between the eight, is (0, 0).
        static void HatToDirection(uint32_t hat, int& x, int& y);

    private:
        int m_FrameCount = 0;
        // The devices are the platform's; a NULL one is absent.
        Platform::InputDevices* m_pDI = nullptr;
        Platform::InputDevices* m_pKeyboard = nullptr;
        Platform::InputDevices* m_pMouse = nullptr;
        Platform::InputDevices* m_pGamePad = nullptr;
        uint8_t m_KeyboardState[KEY_COUNT] = {};
        MouseState m_MouseState;
        GamePadState m_GamePadState;
        bool m_IsKeyboardAcquired = false;
        bool m_IsMouseAcquired = false;
        DynamicVector<FixedString<260>, 1> m_GamePadNames;
    };

    extern DirectInput g_DirectInput;
}
