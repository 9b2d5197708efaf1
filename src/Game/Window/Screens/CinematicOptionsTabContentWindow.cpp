/*
 * Sets up an options page with a single check box, tied to the ShowOpeningCinematic setting and
 * registered with the base page under the definition key of the same name.
 */
#include "Game/Window/Screens/CinematicOptionsTabContentWindow.h"

#include "Game/Window/Screens/OptionsScreenSharedDef.h"

namespace Kvar
{
    CinematicOptionsTabContentWindow::CinematicOptionsTabContentWindow(OptionsScreenSharedDef& shared)
        : OptionsTabContentWindow(u"CinematicOptionsTabContentWindow", shared),
          showOpeningCinematicCheckBox(u"showOpeningCinematicCheckBox", &shared.screenCheckBoxDef,
                                       Settings::Index::ShowOpeningCinematic)
    {
        AddControl(showOpeningCinematicCheckBox, u"showOpeningCinematicCheckBox", &showOpeningCinematicCheckBox);
    }
}
