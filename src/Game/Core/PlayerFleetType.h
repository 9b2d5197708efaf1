#pragma once
// What a player's ships at an orbit body are called in fleet messages.

namespace Kvar
{
    namespace PlayerFleetType
    {
        enum Enum
        {
            Fleet = -1,
            Scout,
            Ship,
            ScoutingParty,
            CapitalShip,
            Defense,
            Small,
            Large,
            Huge,
        };

        // The string-table key of the kind; NULL outside Fleet to Huge.
        const char16_t* GetTextId(int fleetType);
    }
}
