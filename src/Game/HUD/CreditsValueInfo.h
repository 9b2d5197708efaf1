#pragma once
// A credits amount as a card shows it: the credits icon, the amount in a
// number format kind (String::FormatValue) and its colour, used as stored
// (the card's alpha does not touch it).

#include "Engine/Render/Color.h"

namespace Kvar
{
    class Brush;

    struct CreditsValueInfo
    {
        Brush* brush = nullptr;
        float amount = 0.0f;
        // 0: the floor of the amount.
        int displayKind = 0;
        Color colour;

        // The local player's credits icon (none without a local player) and
        // "highlight", or "negative" when checked and the amount exceeds the
        // local player's credits as its interface shows them (pending
        // purchases counted unless "Force show simulation values" is on).
        static CreditsValueInfo Create(float amount, bool checkAffordability);
    };
}
