#pragma once
// Who holds a setup slot. A slot takes part in the game when it is Human or AI.

#include "Engine/Archive/EnumText.h"

#define KVAR_PLAYER_SETUP_SLOT_STATUS(X, XN) \
    X(Available)                             \
    X(AvailableForFriend)                    \
    X(Human)                                 \
    X(AI)                                    \
    X(Closed)

namespace Kvar
{
    KVAR_NAMED_ENUM_WITH_MEMBERS(PlayerSetupSlotStatus, KVAR_PLAYER_SETUP_SLOT_STATUS, InvalidName::Named,
                                 OutOfRange::Report, static bool IsAvailable(int e) {
                                     return e == Available || e == AvailableForFriend;
                                 })
}
