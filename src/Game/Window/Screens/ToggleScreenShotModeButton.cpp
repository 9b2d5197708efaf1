/*
 * Switches the screenshot mode held by g_Settings and shows the icon and text for its current
 * state. The button keeps no flag of its own, so it stays right when the overlays are toggled from
 * elsewhere.
 */
#include "Game/Window/Screens/ToggleScreenShotModeButton.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Core/Settings.h"
#include "Game/Window/WidgetPaint.h"

namespace Kvar
{
    ToggleScreenShotModeButton::ToggleScreenShotModeButton(const char16_t* windowName)
        : ScreenButton(windowName, this)
    {
    }

    void ToggleScreenShotModeButton::Read(Archive& archive)
    {
        // The base class reads its keys first; the four keys below follow them in the definition.
        ScreenButton::Read(archive);
        ArchiveReader io{archive};
        io.SingleLine(u"onIcon", onIcon);
        io.SingleLine(u"offIcon", offIcon);
        io.String(u"onText", onText);
        io.String(u"offText", offText);
    }

    const char16_t* ToggleScreenShotModeButton::GetText()
    {
        return WidgetPaint::GetString(g_Settings.AreOverlaysHidden() ? onText.Get() : offText.Get());
    }

    Brush* ToggleScreenShotModeButton::GetIconBrush()
    {
        return g_Settings.AreOverlaysHidden() ? onIcon.GetBrush() : offIcon.GetBrush();
    }

    void ToggleScreenShotModeButton::OnButtonPressed(ScreenButton*, int)
    {
        // No redraw call is needed, since GetText and GetIconBrush ask the settings each time.
        g_Settings.ToggleOverlays();
    }
}
