#pragma once
// The message a refused player action leaves: one game event for the local
// player whose text is the string-table text of a key ("IDS_GAMEMESSAGE_..."),
// posted to the running galaxy's game events (nowhere without a galaxy).

#include "Game/Core/GameEventType.h"

namespace Kvar
{
    void PostGameMessage(GameEventType::Enum type, const char16_t* textKey);
    // The key's text is a format with one string argument.
    void PostGameMessageWithText(GameEventType::Enum type, const char16_t* textKey, const char16_t* argument);
}
