#pragma once
// The four game pads of the newer device interface. Core owns the one
// instance; each frame Update reads the pads from the platform and hands
// every change to an InputDeviceCallback.
//
// What is kept of each pad is the state last reported, with the dead zones
// applied, so only changes pass on: buttons and the direction pad when they
// change, the six axes whenever the pad's packet number moves on. Pad 0 is
// always read; pads 1 to 3 only while marked connected.

#include "Engine/DataStructures/FixedArray.h"
#include "Engine/DataStructures/FixedVector.h"
#include "Engine/Platform/InputDevices.h"

#include <cstdint>

namespace Kvar
{
    class InputDeviceCallback;

    class XInputPads
    {
    public:
        static constexpr int PAD_COUNT = 4;
        // The published dead zones of the thumb sticks and the trigger threshold.
        static constexpr int LEFT_THUMB_DEAD_ZONE = 7849;
        static constexpr int RIGHT_THUMB_DEAD_ZONE = 8689;
        static constexpr int TRIGGER_THRESHOLD = 30;

        struct DirectionPadEntry
        {
            uint16_t mask;
            int x;
            int y;
        };

        XInputPads();
        ~XInputPads() = default;
        XInputPads(const XInputPads&) = delete;
        XInputPads& operator=(const XInputPads&) = delete;

        void Update(InputDeviceCallback& callback);
        void PollPad(InputDeviceCallback& callback, int pad, const XInputState& state);
        // Pad 0's stored values as a debug text block at (5, 5).
        void GetDebugText() const;

        bool IsConnected(int pad) const { return m_IsConnected[pad]; }
        // Pads 1 to 3 are read only once something marks them connected.
        void SetConnected(int pad, bool isConnected) { m_IsConnected[pad] = isConnected; }
        const XInputState& GetState(int pad) const { return m_States[pad]; }

    private:
        FixedArray<bool, PAD_COUNT> m_IsConnected;
        FixedArray<XInputState, PAD_COUNT> m_States;
        FixedVector<DirectionPadEntry, 4> m_DirectionPad;
        FixedVector<int, 20> m_Buttons;
    };
}
