/*
 * Names the five picture kinds once in an X-macro list, from which the enum macro builds the
 * enumeration.
 */
#pragma once

#include "Engine/Archive/EnumText.h"

#define KVAR_PLAYER_PICTURE_TYPE(X, XN) \
    X(LargeScreenPicture)               \
    X(SmallScreenPicture)               \
    X(BottomBarPicture)                 \
    X(ButtonIcon)                       \
    X(MediumScreenPicture)

namespace Kvar
{
    KVAR_NAMED_ENUM(PlayerPictureType, KVAR_PLAYER_PICTURE_TYPE)
}
