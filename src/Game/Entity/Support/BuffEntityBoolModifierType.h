/*
 * Declares the on/off modifiers as one named enum, built from a single list so that the
 * enumerators are spelled in one place.
 */
#pragma once

#include "Engine/Archive/EnumText.h"

/* Each line but the last needs its closing backslash, with nothing after it. A line comment
   between entries would swallow the rest of the list, because lines are joined before comments are
   removed. Entries go through X; XN is a parameter that no entry here uses.
   ActivelyBeingConstructed is looked up by name in the finish condition test for planet modules,
   so renaming it means changing that test too. */
#define KVAR_BUFF_ENTITY_BOOL_MODIFIER_TYPE(X, XN) \
    X(ActivelyBeingConstructed)                    \
    X(CanBeCaptured)                               \
    X(CannotBeColonized)                           \
    X(CannotBeDamaged)                             \
    X(CancelCannotBeDamaged)                       \
    X(CannotBeScuttled)                            \
    X(DetectIncomingHyperspacingEntities)          \
    X(DisableAbilities)                            \
    X(DisableAbilitiesUltimate)                    \
    X(DisableConstruction)                         \
    X(DisableFighterLaunch)                        \
    X(DisableModuleFunctionality)                  \
    X(DisablePhaseJump)                            \
    X(DisableLinearEngines)                        \
    X(DisableAngularEngines)                       \
    X(DisableRegeneration)                         \
    X(DisableWeapons)                              \
    X(DisableWeaponsUltimate)                      \
    X(ForceIsDamagedOverlayInHyperspace)           \
    X(HasDestabilizedHyperspaceEffect)             \
    X(HasShieldMeshEffect)                         \
    X(HasTauntTarget)                              \
    X(ImmuneToNonUltimateDisable)                  \
    X(IsIllusionShip)                              \
    X(IsResourceFocusActive)                       \
    X(InstantBuildFighters)                        \
    X(IsPhaseGateEndPoint)                         \
    X(JumpBlockerImmune)                           \
    X(PhaseDodge)                                  \
    X(PhaseOut)                                    \
    X(CancelPhaseOut)                              \
    X(ProxySensor)                                 \
    X(ApplyProxySensor)                            \
    X(WeaponsDealNoDamage)

namespace Kvar
{
    KVAR_NAMED_ENUM(BuffEntityBoolModifierType, KVAR_BUFF_ENTITY_BOOL_MODIFIER_TYPE)
}
