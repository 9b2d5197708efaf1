#pragma once
// "Shake Camera": a strong shake of the main camera from the sub-selected
// entity, its duration worked out by the camera; nothing without one.

#include "Engine/Debug/DebugMenuItem2.h"

namespace Kvar
{
    class ShakeCameraDebugMenuItem final : public DebugMenuItem2
    {
    public:
        static constexpr float RADIUS = 40000.0f;

        constexpr ShakeCameraDebugMenuItem()
            : DebugMenuItem2(u"Shake Camera")
        {
        }

        void Execute(bool forward) override;
    };
}
