/*
 * Puts one condition, CanLoad, in front of loading: it enables the button and is checked again on
 * the press before the derived page's Load runs.
 */
#include "Game/Window/Screens/LoadGameContentWindow.h"

#include "Engine/Archive/ArchiveReader.h"

namespace Kvar
{
    LoadGameContentWindow::~LoadGameContentWindow() { RemoveChild(&loadButton); }

    void LoadGameContentWindow::AddLoadPageChildren(Window* leadingPanel)
    {
        AddPageChildren(leadingPanel, {&loadButton});
    }

    void LoadGameContentWindow::ReadButtonKeys(ArchiveReader& io) { io.Object(u"loadButton", loadButton); }

    bool LoadGameContentWindow::CanLoad() const { return galaxyInfoWindow.IsShownValid(); }

    bool LoadGameContentWindow::IsWindowEnabled(const Window* window) const
    {
        if (window == &loadButton)
        {
            return CanLoad();
        }
        return SavedGameListContentWindow::IsWindowEnabled(window);
    }

    void LoadGameContentWindow::OnButtonPressed(ScreenButton* screenButton, int)
    {
        // CanLoad can be overridden, so the file selection is tested separately; Load may rely on
        // both whatever a derived page answers.
        if (screenButton == &loadButton && fileNameList.IsFileNameSelected() && CanLoad())
        {
            Load();
        }
    }
}
