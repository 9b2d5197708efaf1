#pragma once
// The kind of a saved game: saved or recorded, single or multi player, by the
// player or automatically. Types 4 to 7 are records.

#include "Engine/Archive/EnumText.h"

#define KVAR_GAME_SAVE_TYPE(X, XN)                                                                             \
    X(SavedSinglePlayer) X(SavedMultiPlayer) X(AutoSavedSinglePlayer) X(AutoSavedMultiPlayer)                  \
    X(RecordedSinglePlayer) X(RecordedMultiPlayer) X(AutoRecordedSinglePlayer) X(AutoRecordedMultiPlayer)

namespace Kvar
{
    KVAR_NAMED_ENUM(GameSaveType, KVAR_GAME_SAVE_TYPE)
}
