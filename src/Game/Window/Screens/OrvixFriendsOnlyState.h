#pragma once
// Who may join a game hosted through the online lobby service. Every page
// that offers the choice starts at Anyone.

#include "Engine/Archive/EnumText.h"

#define KVAR_ORVIX_FRIENDS_ONLY_STATE(X, XN) X(FriendsOnly) X(Anyone)

namespace Kvar
{
    KVAR_NAMED_ENUM(OrvixFriendsOnlyState, KVAR_ORVIX_FRIENDS_ONLY_STATE)
}
