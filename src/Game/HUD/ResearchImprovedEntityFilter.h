#pragma once
// Which entities a research subject improves, as the research cards list
// them: a kind 0 to 22 (ResearchInfoCard::IsEntityImproved says what each
// passes), with the weapon class of kind 5, the planet module roles of kind
// 9 and the subject name of kind 8.

#include "Game/Entity/EntityDefName.h"

namespace Kvar
{
    struct ResearchImprovedEntityFilter
    {
        static constexpr int ROLE_COUNT = 4;

        int kind = -1;
        int weaponClass = -1;
        int roles[ROLE_COUNT] = {-1, -1, -1, -1};
        EntityDefName subjectName;
    };
}
