#pragma once
// How a game was set up. Host types are the odd values; a client's type is
// its host's type + 1.

#include "Engine/Archive/EnumText.h"

#define KVAR_PLAYER_SETUP_TYPE(X, XN)       \
    X(SinglePlayerTutorial)                 \
    X(SinglePlayerSkirmish)                 \
    X(GalaxyRandomizerPreview)              \
    X(SinglePlayerLoadSavedGame)            \
    X(SinglePlayerPlayRecording)            \
    X(MultiPlayerLANHostSkirmish)           \
    X(MultiPlayerLANClientSkirmish)         \
    X(MultiPlayerLANHostLoadSavedGame)      \
    X(MultiPlayerLANClientLoadSavedGame)    \
    X(MultiPlayerOrvixHostSkirmish)         \
    X(MultiPlayerOrvixClientSkirmish)       \
    X(MultiPlayerOrvixHostLoadSavedGame)    \
    X(MultiPlayerOrvixClientLoadSavedGame)  \
    X(MultiPlayerOrvixHostMatch)            \
    X(MultiPlayerOrvixClientMatch)

namespace Kvar
{
    KVAR_NAMED_ENUM(PlayerSetupType, KVAR_PLAYER_SETUP_TYPE)
}
