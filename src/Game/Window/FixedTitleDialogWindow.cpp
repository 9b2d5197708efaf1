/*
 * Adds a title to a dialog's definition: Read takes the dialog's keys first and then the title's
 * string ID, which GetTitleText looks up anew on each call.
 */
#include "Game/Window/FixedTitleDialogWindow.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Game/Window/WidgetPaint.h"

namespace Kvar
{
    void FixedTitleDialogWindow::Read(Archive& archive)
    {
        DialogWindow::Read(archive);
        ArchiveReader io{archive};
        io.String(u"titleTextId", titleTextId);
    }

    const char16_t* FixedTitleDialogWindow::GetTitleText()
    {
        return WidgetPaint::GetString(titleTextId.Get());
    }
}
