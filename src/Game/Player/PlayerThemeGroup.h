#pragma once
// One theme group: per theme an icon, an icon overlay, a picture and a
// planet icon, cut from the layouts of one group file.

#include "Game/Player/PlayerBrushGroup.h"
#include "Game/Player/PlayerThemeType.h"

namespace Kvar
{
    class PlayerThemeGroup : public PlayerBrushGroup<PlayerThemeType::EnumSize>
    {
    public:
        using PlayerThemeTypeDef = TypeDef;

        explicit PlayerThemeGroup(const char16_t* path) : PlayerBrushGroup(path) {}

        // "themeCount", then the layouts "Icon", "IconOverlay", "Picture", "PlanetIcon".
        void Load();
        // NULL when the type has no brushes or the index is negative; an
        // index past the count wraps around.
        Brush* GetTheme(int themeType, int themeIndex) const;
    };
}
