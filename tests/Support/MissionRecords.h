#pragma once
// The mission classes under their fixed definition names ("MissionColonize",
// "MissionAttackPlanet", ...), with the fleets and formations ("Fleet",
// "Formation") that missions form, registered and added to a game's records.
// The attack-planet mission is the real one, or for the tests of the mission
// list and the recruitment rule alone the stand-in TestAttackPlanetMission.
//
//     AddMissionRecords(records, MissionAttackClass::Real);

namespace Kvar::Test
{
    class RecordDefinitions;

    enum class MissionAttackClass
    {
        Real,
        StandIn,
    };

    void AddMissionRecords(RecordDefinitions& records, MissionAttackClass attackClass);
}
