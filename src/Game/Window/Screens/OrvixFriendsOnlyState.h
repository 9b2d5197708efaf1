#pragma once
// Who may join a game hosted through the online lobby service.

#include "Engine/Archive/EnumText.h"

#define KVAR_ORVIX_FRIENDS_ONLY_STATE(X, XN) X(Anyone) X(FriendsOnly)

namespace Kvar
{
    KVAR_NAMED_ENUM(OrvixFriendsOnlyState, KVAR_ORVIX_FRIENDS_ONLY_STATE)
}
