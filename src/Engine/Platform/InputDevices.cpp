/*
 * Answers for the platform's input devices with a set that has none: presence checks say false,
 * counts are 0 and reads fail with -1, leaving the caller's state untouched. Callers go through
 * GetInputDevices, which hands out the set installed by SetInputDevices or else this empty one.
 */
#include "Engine/Platform/InputDevices.h"

namespace Kvar::Platform
{
    namespace
    {
        class NoInputDevices final : public InputDevices
        {
        public:
            bool HasKeyboard() override { return false; }
            bool HasMouse() override { return false; }
            bool HasGamePad() override { return false; }
            int GetGamePadCount() override { return 0; }
            FixedString<260> GetGamePadName(int) override { return FixedString<260>(); }
            int32_t AcquireKeyboard() override { return -1; }
            int32_t AcquireMouse() override { return -1; }
            int32_t ReadGamePad(GamePadState&) override { return -1; }
            int32_t ReadKeyboard(uint8_t (&)[256]) override { return -1; }
            int32_t ReadMouse(MouseState&) override { return -1; }
            bool GetKeyName(int, FixedString<256>&) override { return false; }
            bool ReadPad(int, XInputState&) override { return false; }
        };

        constinit NoInputDevices s_NoInputDevices;
        constinit InputDevices* s_pInputDevices = nullptr;
    }

    InputDevices& GetInputDevices()
    {
        return s_pInputDevices != nullptr ? *s_pInputDevices : s_NoInputDevices;
    }

    void SetInputDevices(InputDevices* devices)
    {
        // Only the pointer is kept, so the caller still owns the object, which must outlive its
        // use here.
        s_pInputDevices = devices;
    }
}
