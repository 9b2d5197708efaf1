/*
 * Points the engine's socket system at one loopback address for the life of a LoopbackSockets and
 * gives tests bounded waits on it. The constructor keeps the configuration it finds and the
 * destructor puts it back, so nested objects must end in reverse order. The free functions read
 * captured reports for such tests.
 */
#include "Support/LoopbackSockets.h"

#include "Engine/Core/Core.h"
#include "Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace Kvar::Test
{
    LoopbackSockets::LoopbackSockets()
        : m_pSystem(g_Core.GetSocketSystem())
        , m_PreviousConfig(m_pSystem->GetNetworkConfig())
    {
        SocketNetworkConfig config;
        config.listenAddress = ADDRESS;
        config.broadcastAddress = ADDRESS;
        config.localHostAddress = ADDRESS;
        m_pSystem->SetNetworkConfig(config);
    }

    LoopbackSockets::~LoopbackSockets()
    {
        m_pSystem->Pump();
        // EXPECT does not leave the destructor, so the old configuration returns even when a
        // socket was left open.
        EXPECT_EQ(0, m_pSystem->GetSocketCount()) << "a test left a socket behind";
        m_pSystem->SetNetworkConfig(m_PreviousConfig);
    }

    bool LoopbackSockets::PumpUntil(const std::function<bool()>& done, const std::function<void()>& poll,
                                    int maxPumps)
    {
        for (int i = 0; i < maxPumps; ++i)
        {
            m_pSystem->Pump();
            if (poll)
            {
                poll();
            }
            // Asked after the pump and the poll, so a condition that already holds still costs one
            // pump; with maxPumps 0 it is not asked at all.
            if (done())
            {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(PUMP_SLEEP_MILLISECONDS));
        }
        return false;
    }

    void LoopbackSockets::PumpFor(int pumps, const std::function<void()>& poll)
    {
        PumpUntil([] { return false; }, poll, pumps);
    }

    std::vector<std::u16string> TakeLogLinesExpectingNoFault(ReportCapture& reports)
    {
        std::vector<std::u16string> lines;
        for (const CapturedReport& report : reports.TakeAll())
        {
            EXPECT_FALSE(report.isError) << "unexpected fault: " << Narrow(report.text);
            lines.push_back(report.text);
        }
        return lines;
    }

    bool ContainsLine(const std::vector<std::u16string>& lines, const std::u16string& part)
    {
        for (const std::u16string& line : lines)
        {
            if (line.find(part) != std::u16string::npos)
            {
                return true;
            }
        }
        return false;
    }
}
