/*
 * Loads and saves an area relative to the parent and places the window from it each time the
 * parent's area changes.
 */
#include "Game/Window/ScreenWindow.h"

#include "Engine/Archive/Archive.h"

namespace Kvar
{
    void ScreenWindow::Read(Archive& archive)
    {
        archive.ReadIntRect(u"area", definitionArea);
    }

    void ScreenWindow::Write(Archive& archive)
    {
        archive.WriteIntRect(u"area", definitionArea);
    }

    void ScreenWindow::OnParentAreaChanged()
    {
        if (usesDefinitionArea && parent != nullptr)
        {
            // Offsetting definitionArea itself would add the parent's position again at each
            // change.
            Rectangle placed = definitionArea;
            placed.Offset(parent->area.GetTopLeft());
            SetArea(placed);
        }
    }
}
