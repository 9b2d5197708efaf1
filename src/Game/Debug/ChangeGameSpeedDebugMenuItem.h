#pragma once
// "Change Build Speed" and its five siblings: one option of the running
// game's options steps to its next value (back with false), wrapping within
// its values, and the chat tells the new one. Only this machine's galaxy
// changes.

#include "Engine/Debug/DebugMenuItem2.h"

namespace Kvar
{
    class ChangeGameSpeedDebugMenuItem final : public DebugMenuItem2
    {
    public:
        enum class Option
        {
            Build,
            Culture,
            IncomeRate,
            Research,
            ShipPhysics,
            FleetSupplyScalar,
        };

        constexpr ChangeGameSpeedDebugMenuItem(const char16_t* label, Option option)
            : DebugMenuItem2(label)
            , m_Option(option)
        {
        }

        void Execute(bool forward) override;

    private:
        Option m_Option;
    };
}
