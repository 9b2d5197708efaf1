#pragma once
// What the tests of the game's own units share: a frigate record of one
// role with 100 hull points, engines that move it and no anti-matter, added
// to the records under its name.

#include "Game/Entity/Types/FrigateDef.h"
#include "Support/RecordDefinitions.h"

namespace Kvar::Test
{
    inline FrigateDef& AddPlainFrigate(RecordDefinitions& records, const char16_t* name, FrigateRoleType::Enum role)
    {
        FrigateDef& def = records.Add<FrigateDef>(EntityType::Frigate, name);
        def.frigateDef.roles.Add(role);
        def.frigateDef.MaxHullPoints.SetAllLevels(100.0f);
        def.shipPhysicsDef.maxAccelerationLinear = 10.0f;
        def.maxAntiMatter = 0.0f;
        def.antiMatterRestoreRate = 0.0f;
        return def;
    }
}
