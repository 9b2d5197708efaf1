/*
 * Makes the enum of on/off research effects from one X-macro list. A ResearchBoolModifierTable
 * holds one of these types, and its Transfer and HasValidLink branch on PlanetIsColonizable and
 * UnlockPact.
 */
#pragma once
// What a research subject switches on. PlanetIsColonizable is tied to a
// LinkedPlanetType and UnlockPact to an AllianceType; the rest stand alone.

#include "Engine/Archive/EnumText.h"

// A new entry that needs a link of its own must also be handled in Transfer and HasValidLink of
// ResearchBoolModifierTable; otherwise it is stored as a bare modifierType and its link counts as
// valid.
#define KVAR_RESEARCH_BOOL_MODIFIER_TYPE(X, XN)  \
    X(AllowGalaxyTravel)                         \
    X(AllowWormHoleTravel)                       \
    X(CultureSpreadIsAlwaysVisible)              \
    X(HyperspaceDetectionOneJump)                \
    X(HyperspaceDetectionTwoJumps)               \
    X(HyperspaceDetectionAnyJumps)               \
    X(PlanetIsColonizable)                       \
    X(PlanetsDetectedByCulture)                  \
    X(AllowNonFactionCommunication)              \
    X(AllowResourceDemandAndGifts)               \
    X(AllowMissionOffers)                        \
    X(AllowTradeAlliances)                       \
    X(AllowPacts)                                \
    X(AllowAttackEnvoysWithShips)                \
    X(AllowAttackEnvoysWithDefenses)             \
    X(UnlockPact)                                \
    X(AllowPirateMissions)                       \
    X(RemoveRacialRelationPenalty)               \
    X(PirateRaidsOneLevelLower)                  \
    X(AllowUseAlliedPhaseGateWithPhaseJumpPact)

namespace Kvar
{
    // Unlike the float types, this enum adds no member functions, so the plain macro does.
    KVAR_NAMED_ENUM(ResearchBoolModifierType, KVAR_RESEARCH_BOOL_MODIFIER_TYPE)
}
