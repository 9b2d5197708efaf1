#pragma once
// The state of the four game pads. Core owns the one instance.

#include "Engine/DataStructures/FixedArray.h"

namespace Kvar
{
    class XInputPads
    {
    public:
        static constexpr int PAD_COUNT = 4;

        XInputPads()
        {
            for (bool& connected : m_IsConnected)
            {
                connected = false;
            }
        }
        ~XInputPads() = default;
        XInputPads(const XInputPads&) = delete;
        XInputPads& operator=(const XInputPads&) = delete;

        bool IsConnected(int pad) const { return m_IsConnected[pad]; }

    private:
        FixedArray<bool, PAD_COUNT> m_IsConnected;
    };
}
