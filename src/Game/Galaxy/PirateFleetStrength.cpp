/*
 * Looks up a strength level's name, text key and color in one table indexed by the level's number,
 * with a range check before each access so that a value outside the enum gets a fallback instead
 * of a read past the table.
 */
#include "Game/Galaxy/PirateFleetStrength.h"

#include "Engine/Debug/Verify.h"

namespace Kvar
{
    namespace
    {
        struct PirateFleetStrengthRow
        {
            const char16_t* name;
            const char16_t* nameStringID;
            int namedColor;
        };

        // The level itself is the index, so the rows have to stand in the order of the enum's
        // values; a new level needs its row at the same place.
        constexpr PirateFleetStrengthRow PIRATE_FLEET_STRENGTH_ROWS[PirateFleetStrength::EnumSize] = {
            {u"Weak", u"IDS_PIRATEFLEETSTRENGTH_WEAK", 50},
            {u"Moderate", u"IDS_PIRATEFLEETSTRENGTH_MODERATE", 9},
            {u"Strong", u"IDS_PIRATEFLEETSTRENGTH_STRONG", 137},
            {u"Massive", u"IDS_PIRATEFLEETSTRENGTH_MASSIVE", 98},
            {u"Overwhelming", u"IDS_PIRATEFLEETSTRENGTH_OVERWHELMING", 112},
        };
        constexpr int PIRATE_FLEET_OTHER_COLOR = 135;

        bool IsPirateFleetStrength(int value) { return value >= 0 && value < PirateFleetStrength::EnumSize; }
    }

    const char16_t* PirateFleetStrength::ToString(int value)
    {
        if (!VerifyText(IsPirateFleetStrength(value), u"false"))
        {
            return nullptr;
        }
        return PIRATE_FLEET_STRENGTH_ROWS[value].name;
    }

    const char16_t* PirateFleetStrength::GetNameStringID(int value)
    {
        return IsPirateFleetStrength(value) ? PIRATE_FLEET_STRENGTH_ROWS[value].nameStringID : nullptr;
    }

    Color PirateFleetStrength::GetColor(int value)
    {
        Color color = Color::GetNamedColor(IsPirateFleetStrength(value) ? PIRATE_FLEET_STRENGTH_ROWS[value].namedColor
                                                                        : PIRATE_FLEET_OTHER_COLOR);
        // Overrides the named color's own alpha.
        color.a = 1.0f;
        return color;
    }
}
