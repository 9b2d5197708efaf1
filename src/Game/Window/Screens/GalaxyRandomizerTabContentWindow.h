#pragma once
// The random galaxy editor as a tab page: its only child is the editor.
// Showing the tab lists the files again. Its definition (registered with
// the editor's as "GalaxyRandomizer") starts with the tab's icon and text.
// It needs nothing of the screen that holds it.

#include "Game/Window/FixedIconAndTextTabContentWindow.h"
#include "Game/Window/Screens/GalaxyRandomizerWindow.h"

namespace Kvar
{
    class WindowDefs;

    class GalaxyRandomizerTabContentWindow final : public FixedIconAndTextTabContentWindow
    {
    public:
        GalaxyRandomizerTabContentWindow();
        ~GalaxyRandomizerTabContentWindow() override;

        void RegisterDefs(WindowDefs& defs) { galaxyRandomizerWindow.RegisterDefs(defs); }
        void UnregisterDefs(WindowDefs& defs) { galaxyRandomizerWindow.UnregisterDefs(defs); }
        void OnTabActivated() override { galaxyRandomizerWindow.RefreshFileList(); }

        GalaxyRandomizerWindow galaxyRandomizerWindow;
    };
}
