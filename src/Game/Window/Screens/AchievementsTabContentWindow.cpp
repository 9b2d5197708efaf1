/*
 * Wraps the achievements window as a tab page, giving it the page's whole area and rebuilding its
 * list when the tab is activated.
 */
#include "Game/Window/Screens/AchievementsTabContentWindow.h"

#include "Engine/Archive/Archive.h"

namespace Kvar
{
    AchievementsTabContentWindow::AchievementsTabContentWindow(Achievements& achievements)
        : FixedIconAndTextTabContentWindow(u"AchievementsTabContentWindow"), achievementsWindow(achievements)
    {
        AddChild(&achievementsWindow);
    }

    // The member is destroyed before the base window, so it must leave the child list first.
    AchievementsTabContentWindow::~AchievementsTabContentWindow() { RemoveChild(&achievementsWindow); }

    void AchievementsTabContentWindow::Read(Archive& archive)
    {
        // The base's fields come first in the definition, ahead of the nested window's.
        FixedIconAndTextTabContentWindow::Read(archive);
        archive.ReadObject(u"achievementsWindow", achievementsWindow);
    }

    // The window covers the page.
    void AchievementsTabContentWindow::OnAreaChanged() { achievementsWindow.SetArea(area); }
}
