#pragma once
// Told of every change of a text list's selection. A list without one tells
// its parent window (OnChildChanged) instead.

namespace Kvar
{
    class TextList;

    class TextListCallback
    {
    public:
        virtual void OnTextListSelectionChanged(TextList* list) = 0;

    protected:
        ~TextListCallback() = default;
    };
}
