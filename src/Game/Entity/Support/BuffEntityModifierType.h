/*
 * Declares the numeric modifiers a buff can apply as one named enum. BuffEntityModifier pairs one
 * of these kinds with a value per level, and the damage type lookups return six of them.
 */
#pragma once

#include "Engine/Archive/EnumText.h"

/* Names ending in AsDamageDealer and AsDamageTarget separate the two sides of a hit, so an entry
   for one side does not stand for the other. Not every quantity has both:
   DamageAsDamageTargetFromForward has no dealer entry. The Energy and Physical entries for damage
   dealt, damage received and weapon cooldown are the six used by the damage type lookups, and must
   stay in step with them. */
#define KVAR_BUFF_ENTITY_MODIFIER_TYPE(X, XN)     \
    X(AbilityCooldownRate)                        \
    X(AntimatterCostOfNonUltimates)               \
    X(AntimatterRestoreRate)                      \
    X(ArmorAsDamageDealer)                        \
    X(ArmorAsDamageTarget)                        \
    X(BonusMaxSquads)                             \
    X(ChanceToChangeAttackerTargetAsDamageTarget) \
    X(ChanceToHitAsDamageDealer)                  \
    X(ChanceToHitAsDamageTarget)                  \
    X(ChanceToIgnoreShieldsAsDamageDealer)        \
    X(ChanceToIgnoreShieldsAsDamageTarget)        \
    X(ChanceToBeNotOptimallyTargetted)            \
    X(CultureSpread)                              \
    X(CultureSpreadRateForOwner)                  \
    X(DamageAsDamageDealer)                       \
    X(DamageAsDamageTarget)                       \
    X(DamageAsDamageTargetFromForward)            \
    X(DamageSharing)                              \
    X(EnergyDamageAsDamageDealer)                 \
    X(EnergyDamageAsDamageTarget)                 \
    X(EnergyWeaponCooldown)                       \
    X(FightersPerSquadron)                        \
    X(GravityWellRangeForHyperspace)              \
    X(HullPointRestoreRate)                       \
    X(HyperspaceChargeUpRate)                     \
    X(HyperspaceSpeed)                            \
    X(AngularThrust)                              \
    X(LinearMaxSpeed)                             \
    X(LinearThrust)                               \
    X(MaxHullPoints)                              \
    X(MaxShieldPoints)                            \
    X(PhysicalDamageAsDamageDealer)               \
    X(PhysicalDamageAsDamageTarget)               \
    X(PhysicalWeaponCooldown)                     \
    X(PlanetBombingCooldown)                      \
    X(PlanetBombingDamageAbsorption)              \
    X(PlanetHealthMaxAdjustment)                  \
    X(PlanetMaxPopulation)                        \
    X(PlanetModuleBuildTime)                      \
    X(PlanetPopulationGrowthRate)                 \
    X(PlanetProductionStolen)                     \
    X(PlanetResourceOutput)                       \
    X(PlanetUpgradeCost)                          \
    X(PlanetUpgradeBuildRateAdjustment)           \
    X(PropagateWeaponDamagePerc)                  \
    X(ResourceExtractionRate)                     \
    X(ShieldMitigation)                           \
    X(ShieldPointRestoreRate)                     \
    X(ShipBuildTime)                              \
    X(RefineryIncome)                             \
    X(TradeIncome)                                \
    X(UnderConstructionRate)                      \
    X(WeaponCooldown)                             \
    X(WeaponRange)

namespace Kvar
{
    /* The list does not name Invalid, yet BuffEntityModifier starts with it and the lookups return
       it for an unknown damage type. It comes from this macro and must not be added to the list as
       an entry. */
    KVAR_NAMED_ENUM(BuffEntityModifierType, KVAR_BUFF_ENTITY_MODIFIER_TYPE)
}
