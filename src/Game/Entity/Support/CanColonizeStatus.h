#pragma once
// The answer to whether a player may colonise a planet now: 0 yes, else the
// first obstacle found, in the order the tests run.

namespace Kvar
{
    struct CanColonizeStatus
    {
        enum Enum
        {
            Valid = 0,
            NotColonizable = 1,
            AlreadyOwned = 2,
            AlreadyBeingColonized = 3,
            NeedPrerequisiteResearch = 4,
            HasTakeoverCulture = 5,
            HasDebuff = 6,
            BlockedByEnemyStarBase = 7,
        };
    };
}
