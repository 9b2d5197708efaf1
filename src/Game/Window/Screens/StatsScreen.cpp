/*
 * Builds the nine statistics pages, hangs them in one tab window and reads their definitions. The
 * page index ties everything together: it selects the archive key, the slot in pages and the
 * category the page shows. Closing the tab window hides the screen and then tells the game object.
 */
#include "Game/Window/Screens/StatsScreen.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Window/WindowDebugOptions.h"
#include "Engine/Window/WindowPainter.h"
#include "Game/Window/Screens/InGameScreen.h"
#include "Game/Window/Screens/StatsScreenGame.h"
#include "Game/Window/WidgetPaint.h"

namespace Kvar
{
    namespace
    {
        // Indexed by category, so the order must match the category numbers: entry 3 names the
        // ships page and is passed with category 3.
        constexpr const char16_t* PAGE_KEYS[StatsScreen::PAGE_COUNT] = {
            u"creditsStatsContentWindow",  u"metalStatsContentWindow",        u"crystalStatsContentWindow",
            u"shipsStatsContentWindow",    u"capitalShipsStatsContentWindow", u"modulesStatsContentWindow",
            u"planetsStatsContentWindow",  u"combatStatsContentWindow",       u"empireStatsContentWindow"};
    }

    StatsScreen::StatsScreen(StatsScreenGame& game) : Window(u"StatsScreen"), tabWindow(this, PAGE_COUNT), m_Game(game)
    {
        owner = this;
        focusWindow = this;
        isVisible = false;
        AddChild(&tabWindow);
        for (int category = 0; category < PAGE_COUNT; ++category)
        {
            // The page is built in place and keeps references to the two definitions, which are
            // filled only later by Read.
            pages[category].emplace(PAGE_KEYS[category], playerButtonDef, sharedDef, category, game);
            tabWindow.AddTab(&*pages[category]);
        }
    }

    StatsScreen::~StatsScreen()
    {
        // The tab window holds raw pointers to the pages, and pages is destroyed before tabWindow,
        // so the tabs go first.
        tabWindow.RemoveAllTabs();
        RemoveChild(&tabWindow);
    }

    void StatsScreen::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        io.Object(u"tabWindow", tabWindow);
        io.Object(u"statsContentWindowSharedDef", sharedDef);
        for (int category = 0; category < PAGE_COUNT; ++category)
        {
            io.Object(PAGE_KEYS[category], *pages[category]);
        }
    }

    void StatsScreen::PaintContents(const Point&)
    {
        if (WindowDebugOptions::Get().IsWindowOutlineShown())
        {
            g_WindowPainter.AddRectangleBorder(area, WidgetPaint::OpaqueNamed(InGameScreen::OUTLINE_COLOUR), 1);
        }
    }

    void StatsScreen::OnParentAreaChanged()
    {
        if (parent != nullptr)
        {
            SetArea(parent->area);
        }
    }

    void StatsScreen::OnTabWindowClosed()
    {
        isVisible = false;
        // Runs after isVisible is cleared, so it sees the closed state; the game is told last.
        OnOpenChanged();
        m_Game.OnStatsScreenClosed();
    }
}
