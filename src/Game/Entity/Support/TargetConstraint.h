/*
 * Lists the conditions a target can be asked to meet, each a named enum value. The tests behind
 * them are kept in a table indexed by that value.
 */
#pragma once

#include "Engine/Archive/EnumText.h"

/* The order here must match the order of the rows in the test table, which is checked when that
   table is compiled. A new constraint needs a test and a row at the same position, even if it is
   added at the end. */
#define KVAR_TARGET_CONSTRAINT(X, XN) \
    X(NotSelf)                        \
    X(LinkedSquad)                    \
    X(LinkedCargoShip)                \
    X(CanBeCaptured)                  \
    X(CanBeJumpBlocked)               \
    X(CanPhaseDodge)                  \
    X(CanHaveFighters)                \
    X(CanHaveShields)                 \
    X(CanSpreadWeaponDamage)          \
    X(HasAbilityWithCooldown)         \
    X(HasAntiMatterPool)              \
    X(HasPhaseMissiles)               \
    X(HasPopulation)                  \
    X(HasEnergyWeapons)               \
    X(HasHullDamage)                  \
    X(HasShieldDamage)                \
    X(HasAntiMatterShortage)          \
    X(HasWeapons)                     \
    X(IsCargoShip)                    \
    X(IsColonizable)                  \
    X(IsExplored)                     \
    X(IsResourceExtractor)            \
    X(IsMovingToLocalOrbitBody)       \
    X(IsPsi)                          \
    X(WithinCurrentSolarSystem)       \
    X(ModuleUnderConstruction)        \
    X(IsActivelyBeingConstructed)     \
    X(NotActivelyBeingConstructed)    \
    X(IsHomeworld)                    \
    X(NotInvulnerable)

namespace Kvar
{
    KVAR_NAMED_ENUM(TargetConstraint, KVAR_TARGET_CONSTRAINT)
}
