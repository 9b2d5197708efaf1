#pragma once
// The thirteen components of one player's relationship toward another. The
// capped group together counts at most the definition's maxRelationship;
// the uncapped group (Missions, EnvoyBonus, ResearchBonus, IsHuman) adds
// on top of it.

#include "Engine/Archive/EnumText.h"

#define KVAR_RELATIONSHIP_MODIFIER(X, XN) \
    X(Aggressiveness)                     \
    X(RaceRelations)                      \
    X(AdjacentTerritory)                  \
    X(Missions)                           \
    X(MissionRejections)                  \
    X(MilitaryPresence)                   \
    X(MilitaryActions)                    \
    X(DiplomaticActions)                  \
    X(ResourceGiven)                      \
    X(TradeBonus)                         \
    X(EnvoyBonus)                         \
    X(ResearchBonus)                      \
    X(IsHuman)

namespace Kvar
{
    KVAR_NAMED_ENUM_WITH_MEMBERS(RelationshipModifier, KVAR_RELATIONSHIP_MODIFIER, InvalidName::Named,
                                 OutOfRange::Report, static bool IsCapped(int e);)

    inline bool RelationshipModifier::IsCapped(int e)
    {
        return e != Missions && e != EnvoyBonus && e != ResearchBonus && e != IsHuman;
    }
}
