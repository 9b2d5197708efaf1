#pragma once
// The lobby service's port ("OrvixServerPort"): each use takes the next of
// 6000 and 7000 (any other port becomes 6000), saved at once.

#include "Engine/Debug/DebugMenuItem2.h"

namespace Kvar
{
    class OrvixServerPortDebugMenuItem final : public DebugMenuItem2
    {
    public:
        static constexpr int PORTS[] = {6000, 7000};

        constexpr OrvixServerPortDebugMenuItem() = default;

        // Yellow.
        Color GetColor() const override { return Color(1.0f, 1.0f, 0.0f, 1.0f); }
        void Execute(bool forward) override;
        // "OrvixServerPort                6000".
        void GetDisplayText(FixedString<256>& text) const override;
    };
}
