#pragma once
// The keys a headless player's script presses by name: "F1", "A", "1",
// "Escape", with the modifiers before the key ("Ctrl+1", "Ctrl+Shift+D").
// Each names its key code of the keyboard device and what the host window
// hears as it goes down: the character it types (Shift gives the capital or
// the shifted sign; Ctrl with a letter its control character), or for a key
// that types nothing its key-down code. Alt types nothing to the windows.

#include "Engine/Platform/HostWindow.h"

#include <cstdint>
#include <string>

namespace Kvar::Headless
{
    struct KeyStroke
    {
        uint8_t code = 0;
        bool isCtrl = false;
        bool isAlt = false;
        bool isShift = false;
        // The host window's message as the key goes down.
        bool hasMessage = false;
        Platform::HostKeyMessage message;
    };

    class HeadlessKeys
    {
    public:
        // False for a name it does not know (the modifiers are Ctrl, Alt
        // and Shift; any letter case).
        static bool Parse(const std::string& name, KeyStroke& stroke);
        // The key's name as the script writes it; empty for a code of none.
        static const char* GetName(int code);
        // The stroke of a key code with its modifiers held (a binding's).
        static KeyStroke FromCode(uint8_t code, bool isCtrl, bool isAlt, bool isShift);
    };
}
