/*
 * Formats each chat line over the one kept before and counts it, with a null name or text read as
 * empty, so a null name and "hi" give ": hi".
 */
#include "Game/Window/Screens/PlaceholderScreen.h"

#include "Engine/String/String.h"

namespace Kvar
{
    void PlaceholderScreen::AddChatLine(const char16_t* name, const char16_t* text)
    {
        String::Format(lastChatLine, u"%s: %s", name != nullptr ? name : u"", text != nullptr ? text : u"");
        ++chatLineCount;
    }
}
