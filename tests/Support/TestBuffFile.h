#pragma once
// The text of a buff's entity file ("entityType" and the definition's keys,
// lines ending in CR LF, no header) written from a definition built in the
// test, for TestDefinitions::Add:
//
//     IBuffDef shield;
//     shield.stackingLimit = 0;
//     definitions.Add("Buff_Shield", BuffFileBody(shield));

#include <string>

namespace Kvar
{
    struct IBuffDef;
}

namespace Kvar::Test
{
    std::string BuffFileBody(IBuffDef& def);
}
