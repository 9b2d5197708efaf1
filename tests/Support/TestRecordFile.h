#pragma once
// The text of an entity file ("entityType" and a record part's keys, lines
// ending in CR LF, no header) written from a part built in the test, for
// TestDefinitions::Add:
//
//     IStarBaseUpgradeDef armour;
//     armour.stages.Add(stage);
//     definitions.Add("Upgrade_Armour", RecordFileBody(armour, "StarBaseUpgrade"));

#include <string>

namespace Kvar
{
    class Archivable;
}

namespace Kvar::Test
{
    std::string RecordFileBody(Archivable& part, const char* entityType);
}
