#pragma once
// The brush animations of the interface, one of each; the names label the
// animations' sub-objects in "BrushAnimation.brushanimations" (as
// "animation-<name>"), in value order.

#include "Engine/Archive/EnumText.h"

#define KVAR_BRUSH_ANIMATION_TYPE(X, XN)                \
    X(BottomWindowCoinDrop)                             \
    X(ResearchButtonOverlay)                            \
    X(OpenNPCWindowButtonOverlay)                       \
    X(OpenPlayersWindowButtonOverlay)                   \
    X(ResearchSubjectButtonTopOfQueueOverlay)           \
    X(ResearchSubjectButtonRequiredAsPrerequisiteOverlay) \
    X(AutoCastEnabledOverlay)                           \
    X(ActionInProgressOverlay)                          \
    X(PirateRaidWarning)                                \
    X(TabWindowActiveButtonIndicator)                   \
    X(PirateTabButtonAttentionIndicator)                \
    X(PlayerTabButtonAttentionIndicator)                \
    X(PlayerSetupReadyToStartTrue)                      \
    X(PlayerSetupReadyToStartFalse)                     \
    X(OpenRelationshipWindowButtonOverlay)

namespace Kvar
{
    KVAR_NAMED_ENUM(BrushAnimationType, KVAR_BRUSH_ANIMATION_TYPE)

    // "Invalid" for -1; any other value outside the table is reported and gives NULL.
    inline const char16_t* GetBrushAnimationTypeName(int type) { return BrushAnimationType::ToName(type); }
}
