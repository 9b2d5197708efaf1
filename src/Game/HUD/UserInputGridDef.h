#pragma once
// The look of the action grid, read from its window's definition: slot size
// and gap, where a slot's progress bars sit, the offsets and names of the
// action-in-progress and auto-cast animations, and the overlay of passive
// abilities. Read only.

#include "Engine/Math/Point.h"
#include "Engine/String/FixedString.h"
#include "Engine/Window/BrushRef.h"
#include "Game/Window/WindowDef.h"

namespace Kvar
{
    class UserInputGridDef : public WindowDef
    {
    public:
        static constexpr int ANIMATION_NAME_SIZE = 256;

        void Read(Archive& archive) override;

        Point slotSize;
        Point slotGap;
        int barOffsetFromTop = 0;
        int barWidthModifier = 0;
        Point actionInProgressIconOffsetFromCenter;
        Point autoCastIconOffsetFromCenter;
        FixedString<ANIMATION_NAME_SIZE> actionInProgressBrushAnimation;
        FixedString<ANIMATION_NAME_SIZE> autoCastBrushAnimation;
        BrushRef passiveAbilityOverlay;
    };
}
