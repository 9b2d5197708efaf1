#pragma once
// The owner's say over a text entry: the last word on each character that
// would be typed or pasted, and word of every edit.

namespace Kvar
{
    class TextEntry;

    class TextEntryCallback
    {
    public:
        virtual bool IsCharacterAllowed(TextEntry* entry, char16_t character) = 0;
        virtual void OnTextChanged(TextEntry* entry) = 0;

    protected:
        ~TextEntryCallback() = default;
    };
}
