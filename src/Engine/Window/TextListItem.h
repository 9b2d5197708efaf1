#pragma once
// One line of a TextList: its text and colour, three values for the list's
// owner (ids of what the line stands for), whether it wraps to the list's
// width, its measured height (-1 until the list measures it) and an
// optional fade-out flash.

#include "Engine/Render/Color.h"
#include "Engine/String/DynamicString.h"
#include "Engine/Window/ListWindowItem.h"

namespace Kvar
{
    struct TextListItem : public ListWindowItem
    {
        TextListItem();
        TextListItem(const char16_t* itemText, const Color& itemColour, bool wraps);
        TextListItem(const char16_t* itemText, int firstValue);
        TextListItem(const char16_t* itemText, int firstValue, int secondValue);
        // The tag tells this one from the (text, value1) form.
        struct UserDataTag
        {
        };
        TextListItem(const char16_t* itemText, UserDataTag, int itemUserData);

        int GetHeight() const override { return height; }
        // 1 when not flashing; while flashing it falls from 1 to 0 over flashDuration.
        float GetAlphaFactor(float now) const;

        DynamicString text;
        Color colour;
        int value1 = -1;
        int value2 = -1;
        int userData = 0;
        bool isWrapped = false;
        int height = -1;
        bool isFlashing = false;
        float flashStartTime = -1.0f;
        float flashDuration = -1.0f;
    };
}
