/*
 * Makes the editor the tab's child and gives it the page pointer through which its definition
 * reads the tab's icon and text.
 */
#include "Game/Window/Screens/GalaxyRandomizerTabContentWindow.h"

namespace Kvar
{
    GalaxyRandomizerTabContentWindow::GalaxyRandomizerTabContentWindow()
        : FixedIconAndTextTabContentWindow(u"GalaxyRandomizerTabContentWindow")
    {
        galaxyRandomizerWindow.tabPage = this;
        AddChild(&galaxyRandomizerWindow);
    }

    GalaxyRandomizerTabContentWindow::~GalaxyRandomizerTabContentWindow() { RemoveChild(&galaxyRandomizerWindow); }
}
