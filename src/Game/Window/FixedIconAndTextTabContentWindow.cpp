/*
 * Reads a tab button's icon and text ID and hands them out when the tab button is drawn or
 * queried. Read takes just these two keys and calls no base Read, as the page's base class is not
 * the archivable one.
 */
#include "Game/Window/FixedIconAndTextTabContentWindow.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Debug/Verify.h"
#include "Game/Window/WidgetPaint.h"

namespace Kvar
{
    void FixedIconAndTextTabContentWindow::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        io.SingleLine(u"tabButtonIcon", tabButtonIcon);
        io.String(u"tabButtonText", tabButtonText);
    }

    void FixedIconAndTextTabContentWindow::Write(Archive&)
    {
        Verify(false);
    }

    Brush* FixedIconAndTextTabContentWindow::GetTabButtonIcon()
    {
        return tabButtonIcon.GetBrush();
    }

    const char16_t* FixedIconAndTextTabContentWindow::GetTabButtonText()
    {
        return WidgetPaint::GetString(tabButtonText.Get());
    }
}
