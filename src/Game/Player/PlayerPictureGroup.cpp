/*
 * Loads one brush list per picture type and picks a brush by wrapping the index around the list,
 * so an index of any size finds a picture.
 */
#include "Game/Player/PlayerPictureGroup.h"

namespace Kvar
{
    void PlayerPictureGroup::Load()
    {
        static constexpr const char16_t* TYPE_NAMES[PlayerPictureType::EnumSize] = {
            u"LargeScreenPicture", u"SmallScreenPicture", u"BottomBarPicture", u"ButtonIcon",
            u"MediumScreenPicture"};
        LoadFile(u"pictureCount", TYPE_NAMES);
    }

    Brush* PlayerPictureGroup::GetPicture(int pictureIndex, int pictureType) const
    {
        if (pictureType < 0 || pictureType >= PlayerPictureType::EnumSize)
        {
            return nullptr;
        }
        const int count = GetType(pictureType).brushes.Size();
        // Must come before the remainder, which would divide by zero.
        if (count == 0)
        {
            return nullptr;
        }
        const int remainder = pictureIndex % count;
        // With five brushes, 7 gives 2, -4 gives 0 and -5 gives 4.
        return GetBrushAt(pictureType, pictureIndex >= 0 ? remainder : count + remainder - 1);
    }
}
