#pragma once
// "AutoSingleStepRate": while its page shows and the rate is above 0, a
// single step is requested every rate seconds of real time (as "Single
// Step" does, so only while paused). Each use steps the rate by 0.01.

#include "Engine/Debug/DebugMenuItem2.h"

namespace Kvar
{
    class AutoSingleStepDebugMenuItem final : public DebugMenuItem2
    {
    public:
        constexpr AutoSingleStepDebugMenuItem() = default;

        void Execute(bool forward) override;
        void Update() override;
        // "AutoSingleStepRate             0.05".
        void GetDisplayText(FixedString<256>& text) const override;

        float GetRate() const { return m_Rate; }

    private:
        float m_Rate = 0.0f;
        float m_LastStepTime = 0.0f;
    };
}
