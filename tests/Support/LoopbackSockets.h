#pragma once
// Socket tests on this machine only: while it lives, g_Core's socket system
// listens, broadcasts and names this host on 127.0.0.1, and every wait is a
// bounded number of pumps with a short sleep, so no test can hang. At its end
// it releases nothing itself but checks that the test left no socket behind.

#include "Engine/Network/EndPoint.h"
#include "Engine/Network/SocketSystem.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Kvar::Test
{
    class ReportCapture;

    class LoopbackSockets
    {
    public:
        static constexpr uint32_t ADDRESS = MakeIpAddress(127, 0, 0, 1);
        static constexpr int MAX_PUMPS = 400;
        static constexpr int PUMP_SLEEP_MILLISECONDS = 2;

        LoopbackSockets();
        ~LoopbackSockets();
        LoopbackSockets(const LoopbackSockets&) = delete;
        LoopbackSockets& operator=(const LoopbackSockets&) = delete;

        SocketSystem& System() { return *m_pSystem; }

        // Pumps the socket system, then runs poll, until done answers true or
        // the pumps run out; whether done was reached.
        bool PumpUntil(const std::function<bool()>& done, const std::function<void()>& poll = {},
                       int maxPumps = MAX_PUMPS);
        // A few pumps, for what must not happen.
        void PumpFor(int pumps, const std::function<void()>& poll = {});

    private:
        SocketSystem* m_pSystem;
        SocketNetworkConfig m_PreviousConfig;
    };

    // Takes every report: the debug lines are returned, and the test fails
    // for any assertion or error among them.
    std::vector<std::u16string> TakeLogLinesExpectingNoFault(ReportCapture& reports);
    bool ContainsLine(const std::vector<std::u16string>& lines, const std::u16string& part);
}
