#pragma once
// The toolkit's only way to the system clipboard (Platform/SystemClipboard):
// Unicode text in, Unicode text out. A clipboard that cannot be opened
// writes "OpenClipboard() failed.\n" and changes nothing; a text whose
// memory cannot be had writes "GlobalAlloc() failed.\n" and leaves the
// clipboard empty.

namespace Kvar
{
    class Clipboard
    {
    public:
        // An empty text empties the clipboard.
        static void SetText(const char16_t* text);
        // At most capacity characters, the last of them always the
        // terminator; the buffer is unchanged when the clipboard cannot be
        // opened or holds no text.
        static void GetText(char16_t* buffer, int capacity);
    };
}
