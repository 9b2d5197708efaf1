#pragma once
// The capital ship record "CapitalA" of 500 hull points and no antimatter,
// carrying in its first slot the intrinsic ability "AbilityBoost" of three
// levels (its name "IDS_ABILITY_BOOST"), with both classes registered: the
// ship the level, point and ability tests build.

namespace Kvar
{
    class AbilityDef;
    class CapitalShipDef;
}

namespace Kvar::Test
{
    class RecordDefinitions;

    struct BoostCapitalShipRecords
    {
        CapitalShipDef& capital;
        AbilityDef& boost;
    };

    BoostCapitalShipRecords AddBoostCapitalShip(RecordDefinitions& records);
}
