#pragma once
// The text of a buff's entity file ("entityType" and the definition's keys,
// lines ending in CR LF, no header) written from a definition built in the
// test, for TestDefinitions::Add:
//
//     IBuffDef shield;
//     shield.stackingLimit = 0;
//     definitions.Add("Buff_Shield", BuffFileBody(shield));
//
// RecordFileBody does the same for any record of the given entity type
// (an AbilityDef built in the test, "Ability").

#include <string>

namespace Kvar
{
    class Archivable;
    struct IBuffDef;
}

namespace Kvar::Test
{
    std::string BuffFileBody(IBuffDef& def);
    std::string RecordFileBody(Archivable& record, const char* entityType);
}
