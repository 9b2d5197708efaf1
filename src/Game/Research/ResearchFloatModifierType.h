/*
 * Makes the enum of numeric research effects from one X-macro list, with two static functions that
 * answer per type. A ResearchFloatModifierTable holds one such type beside its baseValue and
 * perLevelValue. The type is transferred first, because ResearchFloatModifierTable::GetLink maps
 * it to the kind of link that decides whether one more key follows and which link HasValidLink
 * looks at. With baseValue 0.1 and perLevelValue 0.05, for example, a subject at level 2
 * contributes 0.1 + 0.05 x 2 = 0.2 to the sum of its type.
 */
#pragma once
// What a research subject changes by an amount. Names are stored in entity
// files. Seven types are summed per linked value (a planet type, an upgrade
// path or a weapon class) rather than as one number.

#include "Engine/Archive/EnumText.h"

// The seven linked types are PlanetPopulationCapAdjustment, PlanetUpgradeBuildRateAdjustment,
// PlanetUpgradeCostAdjustment, WeaponDamageAdjustment, WeaponIgnoresShieldsAdjustment,
// WeaponRangeAdjustment and WeaponRateOfFireAdjustment. Similar names such as
// StarBaseWeaponDamageAdjustment are not linked and fall to Link::None. A new type summed per link
// needs a case in GetLink too; without it no link key is read or written and HasValidLink answers
// true. Renaming an entry changes the name that entity files must carry. Each line but the last
// ends in a backslash, and a // comment inside the list would swallow the entries after it, since
// lines are joined before comments are removed.
#define KVAR_RESEARCH_FLOAT_MODIFIER_TYPE(X, XN) \
    X(AllegianceFromCultureMaxPerc)                              \
    X(AntimatterCapacityAdjustment)                              \
    X(AntimatterRegenAdjustment)                                 \
    X(ArmorBaseAdjustment)                                       \
    X(BombingDamageAsDamageDealerAdjustment)                     \
    X(BombingDamageAsDamageTargetAdjustment)                     \
    X(BombingPopulationKilledAsDamageDealerAdjustment)           \
    X(BombingPopulationKilledPercAsDamageTarget)                 \
    X(BombingRangeAdjustment)                                    \
    X(BountyBoughtAdjustment)                                    \
    X(BountyCollectedAdjustment)                                 \
    X(ChanceToIgnoreShieldsAsDamageTarget)                       \
    X(CultureAntimatterRegenAmount)                              \
    X(CultureResistPercent)                                      \
    X(CultureShieldMitigationAdjustment)                         \
    X(CultureSpreadDecayAdjustment)                              \
    X(CultureSpreadRateAdjustment)                               \
    X(CultureWeaponDamageAdjustment)                             \
    X(CultureEnemyBuildRateAdjustment)                           \
    X(CapitalShipAngularThrustAdjustment)                        \
    X(CapitalShipAccelerationAdjustment)                         \
    X(CapitalShipCultureProtectRateAdjustment)                   \
    X(CapitalShipMaxSlots)                                       \
    X(CapitalShipMaxSlotLevel)                                   \
    X(CapitalShipMaxTrainableLevel)                              \
    X(CapitalShipWeaponTargetPerBankAdjustment)                  \
    X(ExtractionRateMetalAdjustment)                             \
    X(ExtractionRateCrystalAdjustment)                           \
    X(ExtractionRateFromResourceFocus)                           \
    X(CreditCostAdjustment)                                      \
    X(ResourceCostAdjustment)                                    \
    X(DerivativeCreditsFromPurchasesPercent)                     \
    X(DerivativeCreditsFromTradePercent)                         \
    X(ExperienceAwardedAdjustment)                               \
    X(ExperienceConstantGainRate)                                \
    X(ExperienceConstantGainLevelCap)                            \
    X(HangarFightersPerSquadAdjustment)                          \
    X(CarrierFightersPerSquadAdjustment)                         \
    X(HullPointsMaxAdjustment)                                   \
    X(HullPointsRegenAdjustment)                                 \
    X(HullPointsMaxBonusPerArmorPointMax)                        \
    X(HullPointsMaxBonusPerArmorPoint)                           \
    X(IncomePercLost)                                            \
    X(CargoShipMaxHullPointsAdjustment)                          \
    X(HyperspaceAntimatterCostAdjustment)                        \
    X(HyperspaceChargeUpRateAdjustment)                          \
    X(HyperspaceExitDistanceAdjustment)                          \
    X(HyperspaceBetweenSystemSpeedAdjustment)                    \
    X(HyperspaceInSystemSpeedAdjustment)                         \
    X(HyperspaceSpeedPhaseGateAdjustment)                        \
    X(PlanetHealthRegenRateAdjustment)                           \
    X(PlanetPopulationCapAdjustment)                             \
    X(PlanetSlotsCivilianIncrease)                               \
    X(PlanetSlotsShipsAdjustment)                                \
    X(PlanetSlotsTacticalIncrease)                               \
    X(PlanetUpgradeBuildRateAdjustment)                          \
    X(PlanetUpgradeCostAdjustment)                               \
    X(PopulationGrowthRateAdjustment)                            \
    X(PopulationTaxRateAdjustment)                               \
    X(MassReduction)                                             \
    X(ModuleBuildRateAdjustment)                                 \
    X(ModuleCostForSimilarTypesAdjustment)                       \
    X(QuestDeadlineAdjustment)                                   \
    X(QuestFailureHappinessAdjustment)                           \
    X(QuestRewardHappinessAdjustment)                            \
    X(RebellionLevel)                                            \
    X(RefineryShipCapacityAdjustment)                            \
    X(RelationshipBonus)                                         \
    X(SelfRelationshipBonus)                                     \
    X(ResearchBuildRateAdjustment)                               \
    X(ResearchCostAdjustment)                                    \
    X(SalvageWreckagePercent)                                    \
    X(ScuttleRateAdjustment)                                     \
    X(ScuttleValueAdjustment)                                    \
    X(ShieldPointsMaxAdjustment)                                 \
    X(ShieldPointsRegenAdjustment)                               \
    X(ShieldMaxMitigationAdjustment)                             \
    X(ShipBuildRateAdjustment)                                   \
    X(ShipMaxSlots)                                              \
    X(ShipMaxSlotLevel)                                          \
    X(StarBaseArmorAdjustment)                                   \
    X(StarBaseBuildRateAtEnemyOrbitBodyAdjustment)               \
    X(StarBaseHullPointsMaxAdjustment)                           \
    X(StarBaseShieldPointsMaxAdjustment)                         \
    X(StarBaseShieldPointsRegenAdjustment)                       \
    X(StarBaseWeaponDamageAdjustment)                            \
    X(StarBaseWeaponTargetPerBankAdjustment)                     \
    X(BlackMarketBuyPriceAdjustment)                             \
    X(BlackMarketSellPriceAdjustment)                            \
    X(CargoShipCapacityAdjustment)                               \
    X(TacticalStructureWeaponDamageAdjustment)                   \
    X(TacticalStructureHullPointsMaxAdjustment)                  \
    X(TacticalStructureArmorAdjustment)                          \
    X(TemporaryRelationshipFromGiveResourceMaxAdjustment)        \
    X(TemporaryRelationshipFromGiveCreditsValueAdjustment)       \
    X(TemporaryRelationshipFromGiveMetalValueAdjustment)         \
    X(TemporaryRelationshipFromGiveCrystalValueAdjustment)       \
    X(TradeGoodsValueAdjustment)                                 \
    X(CargoShipArmorBaseAdjustment)                              \
    X(CargoShipHullPointsMaxAdjustment)                          \
    X(WeaponDamageAdjustment)                                    \
    X(WeaponIgnoresShieldsAdjustment)                            \
    X(WeaponRangeAdjustment)                                     \
    X(WeaponRateOfFireAdjustment)                                \
    X(WeaponTargetsPerBankAdjustmentCapitalShipsOrStarbases)

namespace Kvar
{
    // Both functions take a plain int, as GetLink does, so the compiler lets through values that
    // are no enumerator, and Invalid, the type a fresh ResearchFloatModifierTable starts with, can
    // be passed as well. IsHigherWorse receives the type without an amount, so its answer holds
    // for the type as a whole and not for one modifier's value or sign. The two declarations
    // travel in one macro argument, parted by semicolons; a comma outside parentheses would begin
    // another argument.
    KVAR_NAMED_ENUM_WITH_MEMBERS(ResearchFloatModifierType, KVAR_RESEARCH_FLOAT_MODIFIER_TYPE, InvalidName::Named,
                                 OutOfRange::Report, static const char16_t* GetNameStringID(int e);
                                 static bool IsHigherWorse(int e);)
}
