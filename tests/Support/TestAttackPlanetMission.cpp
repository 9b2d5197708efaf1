/*
 * Counts updates and finishes for the tests to read, and empties the roster when the mission
 * finishes.
 */
#include "Support/TestAttackPlanetMission.h"

#include "Game/Entity/Types/MissionDef.h"

namespace Kvar::Test
{
    TestAttackPlanetMission::TestAttackPlanetMission(Mission_AttackPlanetDef& def)
        : MissionEntity(def, u"Mission_AttackPlanet:%d\n")
    {
    }

    void TestAttackPlanetMission::UpdateMission(float)
    {
        // Counting and logging come before Finish, so the update that ends the mission is noted
        // too.
        ++updates;
        if (updateLog != nullptr)
        {
            updateLog->push_back(GetEntityID());
        }
        if (finishOnUpdate)
        {
            Finish();
        }
    }

    void TestAttackPlanetMission::FinishMission()
    {
        ++finishes;
        ClearRoster();
    }
}
