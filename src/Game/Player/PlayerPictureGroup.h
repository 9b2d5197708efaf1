#pragma once
// One picture group: per picture five pictures for the screens, the bottom
// bar and buttons, cut from the layouts of one group file.

#include "Game/Player/PlayerBrushGroup.h"
#include "Game/Player/PlayerPictureType.h"

namespace Kvar
{
    class PlayerPictureGroup : public PlayerBrushGroup<PlayerPictureType::EnumSize>
    {
    public:
        using PlayerPictureTypeDef = TypeDef;

        explicit PlayerPictureGroup(const char16_t* path) : PlayerBrushGroup(path) {}

        // "pictureCount", then one layout per picture type, by its name.
        void Load();
        // NULL when the type has no brushes. With n brushes and r the
        // remainder of index / n (truncated): r for an index of 0 or more,
        // n + r - 1 for a negative one (-1 gives n - 2, -n gives n - 1).
        Brush* GetPicture(int pictureIndex, int pictureType) const;
    };
}
