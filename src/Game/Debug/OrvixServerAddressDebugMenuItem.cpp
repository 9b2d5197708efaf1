/*
 * Steps the saved lobby address through a fixed list and shows the current one; both methods read
 * the setting afresh and keep no copy in the item.
 */
#include "Game/Debug/OrvixServerAddressDebugMenuItem.h"

#include "Engine/Core/Settings.h"
#include "Engine/Debug/BoolDebugMenuItem.h"
#include "Engine/String/String.h"

#include <iterator>

namespace Kvar
{
    void OrvixServerAddressDebugMenuItem::Execute(bool /*forward*/)
    {
        constexpr int COUNT = int(std::size(ENDPOINTS));
        const char16_t* current = g_Settings.GetString(Settings::Index::OrvixServerAddress);
        int found = -1;
        for (int i = 0; i < COUNT && found < 0; ++i)
        {
            found = current != nullptr && String::IsEqual(current, ENDPOINTS[i]) ? i : -1;
        }
        // An unmatched address leaves found at -1, so (-1 + 1) % 2 takes entry 0; entry 1 gives 2
        // % 2 and wraps to 0.
        g_Settings.SetString(Settings::Index::OrvixServerAddress, ENDPOINTS[(found + 1) % COUNT]);
        g_Settings.Save();
    }

    void OrvixServerAddressDebugMenuItem::GetDisplayText(FixedString<256>& text) const
    {
        const char16_t* current = g_Settings.GetString(Settings::Index::OrvixServerAddress);
        String::Format(text, u"%-*s %s", BoolDebugMenuItem::NAME_WIDTH, u"OrvixServerAddress",
                       current != nullptr ? current : u"");
    }
}
