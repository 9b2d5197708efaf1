#pragma once
// "Force Escape Menu Network Status Action": a number the escape menu
// shows in place of its network status (0: the real one). Each use steps it
// by one, down with false.

#include "Engine/Debug/DebugMenuItem2.h"

namespace Kvar
{
    class ForceEscapeMenuNetworkStatusActionDebugMenuItem final : public DebugMenuItem2
    {
    public:
        constexpr ForceEscapeMenuNetworkStatusActionDebugMenuItem()
            : DebugMenuItem2(u"Force Escape Menu Network Status Action")
        {
        }

        void Execute(bool forward) override { m_Value += forward ? 1 : -1; }

        int GetValue() const { return m_Value; }

    private:
        int m_Value = 0;
    };
}
