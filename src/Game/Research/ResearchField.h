#pragma once
// The tabs of the research tree. Artifact and PactBonus subjects are not
// bought with labs, so those fields have no lab roles.

#include "Engine/Archive/EnumText.h"
#include "Engine/DataStructures/FixedVector.h"
#include "Game/Entity/Support/PlanetModuleRoleType.h"

#define KVAR_RESEARCH_FIELD(X, XN) \
    X(Combat)                      \
    X(Defense)                     \
    X(NonCombat)                   \
    X(Diplomacy)                   \
    X(Artifact)                    \
    X(Fleet)                       \
    X(PactBonus)

namespace Kvar
{
    using ResearchLabModuleRoles = FixedVector<PlanetModuleRoleType::Enum, 2>;

    KVAR_NAMED_ENUM_WITH_MEMBERS(ResearchField, KVAR_RESEARCH_FIELD, InvalidName::Named, OutOfRange::Report,
                                 static ResearchLabModuleRoles GetLabModuleRoles(int e);
                                 // The text key of the field's title for the race of the
                                 // running game's player of that index; NULL (reported)
                                 // without such a player or title.
                                 static const char16_t* GetTitleStringID(int playerIndex, int e);)
}
