/*
 * Turns written key names and keyboard device codes into strokes that pair a device code and its
 * held modifiers with the message a host window would hear. Parse peels the modifiers off a name
 * and looks up what remains, while FromCode starts from the code; both then build the stroke
 * through MakeStroke, so a key sends the same message whichever way it was reached. GetName runs
 * the same lookup in the other direction. All of it reads constant tables and keeps no state
 * between calls, so calls may come in any order.
 */
#include "HeadlessKeys.h"

#include "Engine/Input/KeyCode.h"

#include <cctype>

namespace Kvar::Headless
{
    namespace
    {
        // Holds two separate number spaces: code belongs to the keyboard device, hostKey to the
        // host window. The same number can occur in both for different keys, as 0x2C does for Z's
        // code and PrintScreen's hostKey, so the two must not be swapped.
        struct KeyRow
        {
            const char* name;
            uint8_t code;
            // What it types, unshifted and shifted; 0: it types nothing.
            char16_t character;
            // A key that Shift does not change repeats its character here, as Escape does, because
            // MakeStroke takes this value under Shift without falling back to the unshifted one.
            char16_t shifted;
            // Its key-down code for the windows when it types nothing; 0: none.
            uint32_t hostKey;
        };

        // The letters and digits are made in order; the rest are listed.
        const uint8_t LETTER_CODES[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                          0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                          0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
        // Shares its index with LETTER_CODES, so both tables must stay in alphabetical order.
        const char* const LETTER_NAMES[26] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
                                              "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z"};
        const char* const DIGIT_NAMES[10] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
        // Indexed by the digit itself, so the sign for 0 comes first: Shift+1 gives '!' and
        // Shift+0 gives ')'.
        const char16_t DIGIT_SHIFTED[10] = {u')', u'!', u'@', u'#', u'$', u'%', u'^', u'&', u'*', u'('};

        // A row fills either the characters or hostKey. If both were set, MakeStroke would send
        // the key-down code and the character would be lost.
        const KeyRow OTHER_KEYS[] = {
            {"Escape", KeyCode::Escape, 0x1B, 0x1B, 0},
            {"Enter", KeyCode::Return, 0x0D, 0x0D, 0},
            {"Space", KeyCode::Space, u' ', u' ', 0},
            {"Tab", KeyCode::Tab, 0x09, 0x09, 0},
            {"Backspace", KeyCode::Backspace, 0x08, 0x08, 0},
            {"Minus", KeyCode::Minus, u'-', u'_', 0},
            {"Equals", KeyCode::Equals, u'=', u'+', 0},
            {"LeftBracket", KeyCode::LeftBracket, u'[', u'{', 0},
            {"RightBracket", KeyCode::RightBracket, u']', u'}', 0},
            {"Grave", KeyCode::Grave, u'`', u'~', 0},
            {"Semicolon", KeyCode::Semicolon, u';', u':', 0},
            {"Comma", KeyCode::Comma, u',', u'<', 0},
            {"Period", KeyCode::Period, u'.', u'>', 0},
            {"Slash", KeyCode::Slash, u'/', u'?', 0},
            {"Backslash", KeyCode::Backslash, u'\\', u'|', 0},
            {"F1", KeyCode::F1, 0, 0, 0x70},
            {"F2", KeyCode::F2, 0, 0, 0x71},
            {"F3", KeyCode::F3, 0, 0, 0x72},
            {"F4", KeyCode::F4, 0, 0, 0x73},
            {"F5", KeyCode::F5, 0, 0, 0x74},
            {"F6", KeyCode::F6, 0, 0, 0x75},
            {"F7", KeyCode::F7, 0, 0, 0x76},
            {"F8", KeyCode::F8, 0, 0, 0x77},
            {"F9", KeyCode::F9, 0, 0, 0x78},
            {"F10", KeyCode::F10, 0, 0, 0x79},
            {"F11", KeyCode::F11, 0, 0, 0x7A},
            {"F12", KeyCode::F12, 0, 0, 0x7B},
            {"Insert", KeyCode::Insert, 0, 0, 0x2D},
            {"Delete", KeyCode::Delete, 0, 0, Platform::HostKey::DELETE_KEY},
            {"Home", KeyCode::Home, 0, 0, Platform::HostKey::HOME},
            {"End", KeyCode::End, 0, 0, Platform::HostKey::END},
            {"PageUp", KeyCode::PageUp, 0, 0, 0x21},
            {"PageDown", KeyCode::PageDown, 0, 0, 0x22},
            {"Up", KeyCode::Up, 0, 0, Platform::HostKey::UP},
            {"Down", KeyCode::Down, 0, 0, Platform::HostKey::DOWN},
            {"Left", KeyCode::Left, 0, 0, Platform::HostKey::LEFT},
            {"Right", KeyCode::Right, 0, 0, Platform::HostKey::RIGHT},
            {"PrintScreen", KeyCode::PrintScreen, 0, 0, 0x2C},
            {"Pause", KeyCode::Pause, 0, 0, 0x13},
            {"Numpad0", KeyCode::Numpad0, 0, 0, 0x60},
            {"Numpad1", KeyCode::Numpad1, 0, 0, 0x61},
            {"Numpad2", KeyCode::Numpad2, 0, 0, 0x62},
            {"Numpad3", KeyCode::Numpad3, 0, 0, 0x63},
            {"Numpad4", KeyCode::Numpad4, 0, 0, 0x64},
            {"Numpad5", KeyCode::Numpad5, 0, 0, 0x65},
            {"Numpad6", KeyCode::Numpad6, 0, 0, 0x66},
            {"NumpadAdd", KeyCode::NumpadAdd, 0, 0, 0x6B},
            {"NumpadSubtract", KeyCode::NumpadSubtract, 0, 0, 0x6D},
        };

        bool IsSameWord(const std::string& text, const char* word)
        {
            size_t i = 0;
            for (; i < text.size() && word[i] != 0; ++i)
            {
                // The casts matter because tolower is undefined for a negative char, which a byte
                // above 127 can be.
                if (std::tolower(static_cast<unsigned char>(text[i])) !=
                    std::tolower(static_cast<unsigned char>(word[i])))
                {
                    return false;
                }
            }
            // Both words must end together, so "F1" does not match "F10": the loop stops at i = 2
            // with '0' still left in the word.
            return i == text.size() && word[i] == 0;
        }

        // The row of a key by name or code; false for none.
        bool FindKey(const std::string* name, int code, KeyRow& row)
        {
            for (int i = 0; i < 26; ++i)
            {
                // A non-null name selects the search by name and code is then ignored; a null name
                // selects the search by code.
                if (name != nullptr ? IsSameWord(*name, LETTER_NAMES[i]) : code == LETTER_CODES[i])
                {
                    // The characters follow from the index: i = 2 gives 'c' and 'C'.
                    row = {LETTER_NAMES[i], LETTER_CODES[i], char16_t(u'a' + i), char16_t(u'A' + i), 0};
                    return true;
                }
            }
            for (int i = 0; i < 10; ++i)
            {
                // Zero has its own constant, while 1 to 9 are counted up from Digit1 (i = 3 gives
                // Digit1 + 2), which relies on those nine codes being consecutive.
                const uint8_t digitCode = i == 0 ? uint8_t(KeyCode::Digit0) : uint8_t(KeyCode::Digit1 + i - 1);
                if (name != nullptr ? *name == DIGIT_NAMES[i] : code == digitCode)
                {
                    row = {DIGIT_NAMES[i], digitCode, char16_t(u'0' + i), DIGIT_SHIFTED[i], 0};
                    return true;
                }
            }
            for (const KeyRow& other : OTHER_KEYS)
            {
                if (name != nullptr ? IsSameWord(*name, other.name) : code == other.code)
                {
                    row = other;
                    return true;
                }
            }
            return false;
        }

        // The code and modifiers are filled in for every stroke, even when no message goes with
        // it, so a caller must check hasMessage before using the message.
        KeyStroke MakeStroke(const KeyRow& row, bool isCtrl, bool isAlt, bool isShift)
        {
            KeyStroke stroke;
            stroke.code = row.code;
            stroke.isCtrl = isCtrl;
            stroke.isAlt = isAlt;
            stroke.isShift = isShift;
            if (isAlt)
            {
                return stroke;
            }
            // This comes before the Ctrl test, so Ctrl+F1 still sends F1's key-down code, whereas
            // Ctrl+1 sends no message.
            if (row.hostKey != 0)
            {
                stroke.hasMessage = true;
                stroke.message.type = Platform::HostKeyMessage::Type::KeyDown;
                stroke.message.code = row.hostKey;
            }
            else if (row.character != 0)
            {
                // Tested on the unshifted character, so Shift does not affect whether a key counts
                // as a letter.
                const bool isLetter = row.character >= u'a' && row.character <= u'z';
                // Ctrl types a letter's control character and nothing else.
                if (isCtrl && !isLetter)
                {
                    return stroke;
                }
                stroke.hasMessage = true;
                stroke.message.type = Platform::HostKeyMessage::Type::Character;
                // Ctrl wins over Shift: Ctrl+D and Ctrl+Shift+D both give 'd' - 'a' + 1 = 4, and
                // only isShift tells the two strokes apart.
                stroke.message.code = isCtrl ? uint32_t(row.character - u'a' + 1)
                                             : uint32_t(isShift ? row.shifted : row.character);
            }
            return stroke;
        }
    }

    // Takes one modifier per pass and leaves start at the first character after its plus sign. For
    // "Ctrl+Shift+D", start moves from 0 to 5 to 11, and "D" is looked up as the key. The
    // modifiers may come in any order.
    bool HeadlessKeys::Parse(const std::string& name, KeyStroke& stroke)
    {
        bool isCtrl = false;
        bool isAlt = false;
        bool isShift = false;
        size_t start = 0;
        // "Ctrl+", "Alt+", "Shift+" before the key; a lone "+" is no key.
        for (size_t plus = name.find('+'); plus != std::string::npos && plus + 1 < name.size();
             plus = name.find('+', start))
        {
            const std::string modifier = name.substr(start, plus - start);
            bool* held = IsSameWord(modifier, "Ctrl")    ? &isCtrl
                         : IsSameWord(modifier, "Alt")   ? &isAlt
                         : IsSameWord(modifier, "Shift") ? &isShift
                                                         : nullptr;
            // An unknown or empty modifier fails the whole name, and so does a repeated one, as in
            // "Ctrl+Ctrl+A".
            if (held == nullptr || *held)
            {
                return false;
            }
            *held = true;
            start = plus + 1;
        }
        KeyRow row{};
        const std::string key = name.substr(start);
        if (!FindKey(&key, 0, row))
        {
            return false;
        }
        // The caller's stroke is written only here, so a name that fails leaves it as it was.
        stroke = MakeStroke(row, isCtrl, isAlt, isShift);
        return true;
    }

    // The returned pointer outlives the local row because it points at a string literal from the
    // tables. A code outside the range of a byte matches no row and gives the empty string.
    const char* HeadlessKeys::GetName(int code)
    {
        KeyRow row{};
        return FindKey(nullptr, code, row) ? row.name : "";
    }

    KeyStroke HeadlessKeys::FromCode(uint8_t code, bool isCtrl, bool isAlt, bool isShift)
    {
        KeyRow row{};
        if (!FindKey(nullptr, code, row))
        {
            // A key with no name still goes down and up; it types nothing.
            row.code = code;
        }
        return MakeStroke(row, isCtrl, isAlt, isShift);
    }
}
