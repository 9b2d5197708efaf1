#pragma once
// The five levels of a pirate fleet: each picks a fleet composition and the
// credits a pirate quest costs. The names are part of the keys of
// "pirateRaidDef" ("fleetStrengthLevel:%s").

#include "Engine/Render/Color.h"

namespace Kvar
{
    struct PirateFleetStrength
    {
        enum Enum
        {
            Weak = 0,
            Moderate = 1,
            Strong = 2,
            Massive = 3,
            Overwhelming = 4,
            EnumSize = 5,
        };

        // NULL for another value (the name is reported "false"; the text key
        // is not).
        static const char16_t* ToString(int value);
        static const char16_t* GetNameStringID(int value);
        // Opaque; white for another value.
        static Color GetColor(int value);
    };
}
