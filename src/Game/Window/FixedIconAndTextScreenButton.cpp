/*
 * Extends a screen button's definition with an icon and a text ID and answers the button's queries
 * from them. Read must run the base first, since the two keys follow the button's own.
 */
#include "Game/Window/FixedIconAndTextScreenButton.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Game/Window/WidgetPaint.h"

namespace Kvar
{
    FixedIconAndTextScreenButton::FixedIconAndTextScreenButton(const char16_t* windowName,
                                                               ScreenButtonCallback* screenButtonCallback)
        : ScreenButton(windowName, screenButtonCallback)
    {
    }

    void FixedIconAndTextScreenButton::Read(Archive& archive)
    {
        ScreenButton::Read(archive);
        ArchiveReader io{archive};
        io.SingleLine(u"icon", icon);
        io.String(u"text", text);
    }

    const char16_t* FixedIconAndTextScreenButton::GetText()
    {
        // The ID is looked up on each call, so the stored text stays an ID and is never the shown
        // string.
        return WidgetPaint::GetString(text.Get());
    }

    Brush* FixedIconAndTextScreenButton::GetIconBrush()
    {
        return icon.GetBrush();
    }
}
