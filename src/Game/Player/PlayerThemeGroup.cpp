/*
 * Reads a theme group's four brush layouts and hands out one brush by type and index, answering
 * null for a type outside the enum.
 */
#include "Game/Player/PlayerThemeGroup.h"

namespace Kvar
{
    void PlayerThemeGroup::Load()
    {
        static constexpr const char16_t* TYPE_NAMES[PlayerThemeType::EnumSize] = {u"Icon", u"IconOverlay",
                                                                                   u"Picture", u"PlanetIcon"};
        LoadFile(u"themeCount", TYPE_NAMES);
    }

    Brush* PlayerThemeGroup::GetTheme(int themeType, int themeIndex) const
    {
        if (themeType < 0 || themeType >= PlayerThemeType::EnumSize || themeIndex < 0)
        {
            return nullptr;
        }
        const int count = GetType(themeType).brushes.Size();
        if (count == 0)
        {
            return nullptr;
        }
        // With 4 brushes, index 6 gives 6 % 4 = 2. The check for 0 above has to come first, or
        // this would divide by zero.
        return GetBrushAt(themeType, themeIndex % count);
    }
}
