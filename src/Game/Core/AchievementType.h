/*
 * Lists the achievements once in a macro and turns that list into an enum with matching names. The
 * position in the list is the value that indexes the arrays of saved state and display texts,
 * while the name is the label under which the state is stored in the user's file.
 */
#pragma once
// The 63 achievements, stored in files only by name. There is no Invalid
// value: a name is asked for only of 0 to 62, and anything else is reported
// and has none.

#include "Engine/Archive/EnumText.h"

// The order matters, because the achievements file is read and written in list order and an entry
// put in the middle shifts the values after it. GetCompletedFraction divides by a literal 63, so
// that number has to change together with the length of this list.
#define KVAR_ACHIEVEMENT_TYPE(X, XN)                                                                          \
    X(HasWonAsTech) X(HasWonAsPsi) X(HasWonAsPhase) X(HasWonAsRandom) X(HasWonAgainst1AI) X(HasWonAgainst2AI) \
    X(HasWonAgainst3AI) X(HasWonAgainst4AI) X(HasWonWithNoCapitalShips) X(HasWonWithNoSquads)                 \
    X(HasWonWithNoTacticalModules) X(HasWonWithNoFrigates) X(HasResearchedAllCombatTech)                      \
    X(HasResearchedAllCombatPsi) X(HasResearchedAllCombatPhase) X(HasResearchedAllNonCombatTech)              \
    X(HasResearchedAllNonCombatPsi) X(HasResearchedAllNonCombatPhase) X(HasFoundEveryArtifact)                \
    X(HasBuiltEveryCapitalShipTypeTech) X(HasBuiltEveryCapitalShipTypePsi)                                    \
    X(HasBuiltEveryCapitalShipTypePhase) X(HasReachedMaxCapitalShipLevel) X(HasBuiltSquads)                   \
    X(HasMaxedCapitalShipSlots) X(HasMaxedShipSlots) X(HasDoneQuests) X(HasTravelledStarLane)                 \
    X(HasTravelledWormHole) X(HasGivenCredits) X(HasGivenMetal) X(HasGivenCrystal)                            \
    X(HasFormedAllianceCeaseFire) X(HasFormedAlliancePeaceTreaty) X(HasFormedAllianceTrade)                   \
    X(HasFormedAllianceInternalVision) X(HasFormedAllianceExternalVision) X(HasPopulation)                    \
    X(HasMadeTaxIncome) X(HasMadeTradeIncome) X(HasMadeMetalIncome) X(HasMadeCrystalIncome)                   \
    X(HasMadeRefineryIncome) X(HasUsedCulture) X(HasBombedPlanet) X(HasKilledFrigates)                        \
    X(HasKilledCapitalShips) X(HasKilledModules) X(HasKilledFighters) X(HasKilledPirates)                     \
    X(HasKilledTradeShips) X(HasKilledRefineryShips) X(HasKilledModuleConstructors)                           \
    X(HasColonizedPiratePlanet) X(HasFoundSpacePonies) X(HasColonizedPlanets) X(HasBoughtMetal)               \
    X(HasSoldMetalToMarket) X(HasBoughtCrystal) X(HasSoldCrystalToMarket) X(HasSoldResourcesToPlayers)        \
    X(HasIncreasedBounty) X(HasPreviewedRandomGalaxy)

namespace Kvar
{
    // EnumSize bounds the loops and arrays that run over the achievements, so those follow the
    // list by themselves.
    KVAR_NAMED_ENUM_WITH(AchievementType, KVAR_ACHIEVEMENT_TYPE, InvalidName::Unnamed, OutOfRange::Report)
}
