/*
 * Builds the ranking enum from one X-macro list and adds two static lookups to it, for a name's
 * string ID and a group's parts.
 */
#pragma once
// The ranking categories. The first four are groups, each made of three
// measured categories; the rest are measured.

#include "Engine/Archive/EnumText.h"
#include "Engine/DataStructures/FixedVector.h"

// The order carries meaning: PlayerRanking treats what stands before CapitalShip as a group, and
// the string ID table is indexed by these values, so a new category needs its ID at the same place
// there.
#define KVAR_PLAYER_RANKING_TYPE(X, XN) \
    X(Military)                         \
    X(Civilian)                         \
    X(Economy)                          \
    X(Diplomacy)                        \
    X(CapitalShip)                      \
    X(Fleet)                            \
    X(TacticalModule)                   \
    X(Culture)                          \
    X(PlanetsOwned)                     \
    X(Research)                         \
    X(CreditIncome)                     \
    X(MetalIncome)                      \
    X(CrystalIncome)                    \
    X(Relationship)                     \
    X(DiplomaticPoints)                 \
    X(EnvoyBonuses)

namespace Kvar
{
    KVAR_NAMED_ENUM_WITH_MEMBERS(PlayerRankingType, KVAR_PLAYER_RANKING_TYPE, InvalidName::Named, OutOfRange::Report,
                                 static const char16_t* GetNameStringID(int e);
                                 static FixedVector<Enum, 3> GetSubTypes(int group);)
}
