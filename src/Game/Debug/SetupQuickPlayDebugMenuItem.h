#pragma once
// "Setup Quick Play": instant build times and ability cooldowns, infinite
// antimatter and no slot restrictions; then the active player alone gets all
// research and 1,000,000 of each resource (1000 uses of "Give Resources" and
// "Give Credits").

#include "Engine/Debug/DebugMenuItem2.h"

#include <array>

namespace Kvar
{
    class BoolDebugMenuItem;
    class AllPlayersDebugMenuItem;

    class SetupQuickPlayDebugMenuItem final : public DebugMenuItem2
    {
    public:
        static constexpr int GIFT_COUNT = 1000;

        // The switches it turns on, and the entries it uses for the gifts
        // (research, resources, credits).
        SetupQuickPlayDebugMenuItem(const std::array<BoolDebugMenuItem*, 4>& switches,
                                    const std::array<AllPlayersDebugMenuItem*, 3>& gifts)
            : DebugMenuItem2(u"Setup Quick Play")
            , m_Switches(switches)
            , m_Gifts(gifts)
        {
        }

        void Execute(bool forward) override;

    private:
        std::array<BoolDebugMenuItem*, 4> m_Switches;
        std::array<AllPlayersDebugMenuItem*, 3> m_Gifts;
    };
}
