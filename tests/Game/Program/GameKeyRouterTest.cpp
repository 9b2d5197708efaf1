// The host window's key messages as the windows' key events: the keys that
// type nothing by their key-down, the rest by the character typed, control
// characters standing for the editing keys.

#include "Game/Program/GameKeyRouter.h"

#include "Engine/Platform/HostWindow.h"
#include "Engine/Window/KeyEvent.h"

#include <gtest/gtest.h>

namespace Kvar
{
    TEST(GameKeyRouter, KeyMessagesBecomeTheWindowsKeyEventsAndTheRestIsDropped)
    {
        using Type = Platform::HostKeyMessage::Type;
        struct Case
        {
            Type type;
            uint32_t code;
            int repeatCount;
            bool isKey;
            int kind;
            char16_t character;
            int expectedRepeat;
        };
        const Case cases[] = {
            {Type::Character, u'a', 1, true, 0, u'a', 1},
            {Type::Character, 0x00E9, 3, true, 0, 0x00E9, 3},
            {Type::Character, 0x08, 2, true, 1, 0, 2},
            {Type::Character, 0x0D, 1, true, 2, 0, 1},
            {Type::Character, 0x1B, 1, true, 3, 0, 1},
            {Type::Character, 0x09, 1, true, 4, 0, 1},
            // Space is its own kind, still carrying the character it types.
            {Type::Character, u' ', 1, true, 14, u' ', 1},
            {Type::Character, 0x18, 1, true, 15, 0, 1},
            {Type::Character, 0x03, 1, true, 16, 0, 1},
            {Type::Character, 0x16, 1, true, 17, 0, 1},
            // A repeat count the window could not have sent counts once.
            {Type::Character, u'b', 0, true, 0, u'b', 1},
            {Type::KeyDown, Platform::HostKey::UP, 1, true, 6, 0, 1},
            {Type::KeyDown, Platform::HostKey::DOWN, 4, true, 7, 0, 4},
            {Type::KeyDown, Platform::HostKey::LEFT, 1, true, 8, 0, 1},
            {Type::KeyDown, Platform::HostKey::RIGHT, 1, true, 9, 0, 1},
            {Type::KeyDown, Platform::HostKey::DELETE_KEY, 1, true, 10, 0, 1},
            {Type::KeyDown, Platform::HostKey::HOME, 1, true, 11, 0, 1},
            {Type::KeyDown, Platform::HostKey::END, 1, true, 12, 0, 1},
            // Keys that also type (their characters follow) and keys of no window.
            {Type::KeyDown, 0x0D, 1, false, 0, 0, 0},
            {Type::KeyDown, u'A', 1, false, 0, 0, 0},
            {Type::KeyDown, 0x70, 1, false, 0, 0, 0},
            // Control characters that stand for no key, DEL, and no UTF-16 unit.
            {Type::Character, 0x01, 1, false, 0, 0, 0},
            {Type::Character, 0x7F, 1, false, 0, 0, 0},
            {Type::Character, 0x10000, 1, false, 0, 0, 0},
        };
        for (const Case& test : cases)
        {
            Platform::HostKeyMessage message;
            message.type = test.type;
            message.code = test.code;
            message.repeatCount = test.repeatCount;
            KeyEvent event;
            event.kind = -7;
            ASSERT_EQ(test.isKey, GameKeyRouter::ToKeyEvent(message, event)) << std::hex << test.code;
            if (!test.isKey)
            {
                EXPECT_EQ(-7, event.kind) << std::hex << test.code;
                continue;
            }
            EXPECT_EQ(test.kind, event.kind) << std::hex << test.code;
            EXPECT_EQ(test.character, event.character) << std::hex << test.code;
            EXPECT_EQ(test.expectedRepeat, event.repeatCount) << std::hex << test.code;
        }
    }
}
