#pragma once
// Why a ship may or may not be requested at a gravity well, first failure
// first (see IShipBuilder), with the string-table key of each answer.

namespace Kvar
{
    namespace CanRequestShipStatus
    {
        enum Enum
        {
            Ok,
            NoFrigateFactories,
            NoCapitalShipFactories,
            ResearchNeeded,
            NotEnoughCredits,
            NotEnoughMetal,
            NotEnoughCrystal,
            NotEnoughShipSlots,
            NotEnoughCapitalShipSlots,
            NoPlayerOwner,
        };
    }

    // NULL (reported) for a value outside the table.
    const char16_t* CanRequestShipStatusToStringID(int status);
}
