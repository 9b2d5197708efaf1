/*
 * Copies text to and from the system clipboard, opening it for each call and closing it again on
 * every path that opened it.
 */
#include "Engine/Window/Clipboard.h"

#include "Engine/Debug/Report.h"
#include "Engine/Platform/SystemClipboard.h"
#include "Engine/String/String.h"

namespace Kvar
{
    void Clipboard::SetText(const char16_t* text)
    {
        if (!Platform::OpenClipboard())
        {
            KVAR_DEBUG_PRINT(u"OpenClipboard() failed.\n");
            return;
        }
        Platform::EmptyClipboard();
        // A null or empty text stops here, after the old contents have been dropped.
        if (text != nullptr && text[0] != 0 && !Platform::SetClipboardText(text, String::GetLength(text)))
        {
            KVAR_DEBUG_PRINT(u"GlobalAlloc() failed.\n");
        }
        Platform::CloseClipboard();
    }

    void Clipboard::GetText(char16_t* buffer, int capacity)
    {
        if (buffer == nullptr || capacity < 1)
        {
            return;
        }
        if (!Platform::OpenClipboard())
        {
            KVAR_DEBUG_PRINT(u"OpenClipboard() failed.\n");
            return;
        }
        if (const char16_t* text = Platform::GetClipboardText())
        {
            int i = 0;
            // May fill the whole buffer without a terminator; the last slot is then overwritten
            // below. With capacity 4, "abcdef" is first copied as "abcd" and ends up as "abc",
            // while "ab" gets its terminator at index 2.
            for (; i < capacity && text[i] != 0; ++i)
            {
                buffer[i] = text[i];
            }
            if (i < capacity)
            {
                buffer[i] = 0;
            }
            buffer[capacity - 1] = 0;
        }
        Platform::CloseClipboard();
    }
}
