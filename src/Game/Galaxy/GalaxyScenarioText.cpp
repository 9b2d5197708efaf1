/*
 * Tells string IDs from plain texts by their first three letters and looks the IDs up.
 */
#include "Game/Galaxy/GalaxyScenarioText.h"

#include "Engine/String/StringSystem.h"

namespace Kvar::GalaxyScenarioText
{
    bool IsStringID(const char16_t* text)
    {
        // The comparison stops at the first mismatch, so a shorter text is not read past its
        // terminator.
        return text[0] == u'I' && text[1] == u'D' && text[2] == u'S';
    }

    const char16_t* Show(const char16_t* text)
    {
        return IsStringID(text) ? g_StringSystem.GetString(text) : text;
    }
}
