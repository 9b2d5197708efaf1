/*
 * Fills in the lines a text list shows and works out how far a flashing line has faded. The
 * constructors turn null text into an empty string, and those given no colour use opaque white.
 */
#include "Engine/Window/TextListItem.h"

#include <algorithm>

namespace Kvar
{
    namespace
    {
        constexpr int WHITE = 135;

        Color OpaqueWhite()
        {
            Color white = Color::GetNamedColor(WHITE);
            // Alpha is forced to 1 whatever the named colour carries.
            white.a = 1.0f;
            return white;
        }
    }

    TextListItem::TextListItem()
        : colour(OpaqueWhite())
    {
    }

    TextListItem::TextListItem(const char16_t* itemText, const Color& itemColour, bool wraps)
        : text(itemText != nullptr ? itemText : u""), colour(itemColour), isWrapped(wraps)
    {
    }

    TextListItem::TextListItem(const char16_t* itemText, int firstValue)
        : text(itemText != nullptr ? itemText : u""), colour(OpaqueWhite()), value1(firstValue)
    {
    }

    TextListItem::TextListItem(const char16_t* itemText, int firstValue, int secondValue)
        : text(itemText != nullptr ? itemText : u""), colour(OpaqueWhite()), value1(firstValue), value2(secondValue)
    {
    }

    TextListItem::TextListItem(const char16_t* itemText, UserDataTag, int itemUserData)
        : text(itemText != nullptr ? itemText : u""), colour(OpaqueWhite()), userData(itemUserData)
    {
    }

    float TextListItem::GetAlphaFactor(float now) const
    {
        if (!isFlashing)
        {
            return 1.0f;
        }
        if (flashDuration <= 0.0f)
        {
            return 0.0f;
        }
        // With start 10 and duration 2, time 10.5 gives 0.75 and time 12 or later gives 0. The
        // factor then stays 0 until isFlashing is cleared.
        return std::clamp(1.0f - (now - flashStartTime) / flashDuration, 0.0f, 1.0f);
    }
}
