/*
 * Steps the saved lobby port through a fixed list and shows the current one; the setting itself is
 * the only state, so a port changed elsewhere is picked up.
 */
#include "Game/Debug/OrvixServerPortDebugMenuItem.h"

#include "Engine/Core/Settings.h"
#include "Engine/Debug/BoolDebugMenuItem.h"
#include "Engine/String/String.h"

#include <iterator>

namespace Kvar
{
    void OrvixServerPortDebugMenuItem::Execute(bool /*forward*/)
    {
        constexpr int COUNT = int(std::size(PORTS));
        const int current = g_Settings.GetInt(Settings::Index::OrvixServerPort);
        int found = -1;
        for (int i = 0; i < COUNT && found < 0; ++i)
        {
            found = current == PORTS[i] ? i : -1;
        }
        // From 6000 (index 0) this takes index 1, 7000; from 7000 it wraps to 0, as does an
        // unlisted port through -1 + 1.
        g_Settings.SetInt(Settings::Index::OrvixServerPort, PORTS[(found + 1) % COUNT]);
        g_Settings.Save();
    }

    void OrvixServerPortDebugMenuItem::GetDisplayText(FixedString<256>& text) const
    {
        String::Format(text, u"%-*s %d", BoolDebugMenuItem::NAME_WIDTH, u"OrvixServerPort",
                       g_Settings.GetInt(Settings::Index::OrvixServerPort));
    }
}
