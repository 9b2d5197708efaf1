// A real broadcast, in a network namespace of its own whose only interface is
// the loopback: nothing leaves the namespace, and where the system does not
// let the test make one the test is skipped.

#include "Engine/Core/Core.h"
#include "Engine/Debug/Report.h"
#include "Engine/Network/EndPoint.h"
#include "Engine/Network/SocketSystem.h"
#include "Game/Network/GameBroadcastClient.h"
#include "Game/Network/GameBroadcastServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace Kvar::Test
{
    namespace
    {
        // Exit status of a child that could not enter its namespace. It differs from 0 and 1, the
        // two results of the search itself, so the parent can tell a skip from a failure.
        constexpr int SKIPPED = 77;

        bool EnterLoopbackOnlyNamespace()
        {
            // A privileged process may unshare the network alone. Otherwise a user namespace is
            // tried with it, which Linux grants only to a process with a single thread; the child
            // of a fork has just one.
            if (::unshare(CLONE_NEWNET) != 0 && ::unshare(CLONE_NEWUSER | CLONE_NEWNET) != 0)
            {
                return false;
            }
            const int control = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
            ifreq request{};
            std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
            // A new namespace starts with its loopback down. The flags are read first and IFF_UP
            // is added to them, so the others keep their values; a step that fails ends the chain
            // and gives false.
            const bool isUp = control >= 0 && ::ioctl(control, SIOCGIFFLAGS, &request) == 0 &&
                              (request.ifr_flags |= IFF_UP, ::ioctl(control, SIOCSIFFLAGS, &request) == 0);
            if (control >= 0)
            {
                ::close(control);
            }
            return isUp;
        }

        class FoundGames : public GameBroadcastClientCallback
        {
        public:
            void OnGameBroadcastResponse(const GameBroadcastResponse&, int) override { ++count; }
            int count = 0;
        };

        // The child's reports: debug lines are dropped, faults counted.
        class FaultCount : public ReportHandler
        {
        public:
            int Report(const char16_t*, int, const char16_t*, bool isError) override
            {
                faults += isError ? 1 : 0;
                return 0;
            }
            int faults = 0;
        };

        // Runs in the child: 0 when the game was found by broadcast.
        int FindGameByBroadcast()
        {
            // Set in the child, the handler changes only the child's copy of the process; the
            // parent's stays as it was.
            FaultCount reports;
            SetReportHandler(&reports);
            // This comes before the server and the client start, because a socket stays in the
            // namespace in which it was made.
            if (!EnterLoopbackOnlyNamespace())
            {
                return SKIPPED;
            }
            SocketSystem& system = *g_Core.GetSocketSystem();
            SocketNetworkConfig config;
            config.broadcastAddress = MakeIpAddress(127, 255, 255, 255);
            config.localHostAddress = MakeIpAddress(127, 0, 0, 1);
            system.SetNetworkConfig(config);

            GameBroadcastServer server;
            GameBroadcastClient client;
            FoundGames counting;
            client.SetCallback(&counting);
            server.Start(u"Namespace Game", 6112, 0);
            client.Start(server.GetPort());
            // 400 rounds with 2 ms of sleep give the search at least 0.8 seconds before it gives
            // up.
            for (int i = 0; i < 400 && counting.count == 0; ++i)
            {
                system.Pump();
                server.Update();
                client.Update();
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
            // The count is tested first, so the list is not indexed when nothing answered.
            const bool found = counting.count == 1 && client.GetResponses()[0].hostAddress == MakeIpAddress(127, 0, 0, 1);
            client.Stop();
            server.Stop();
            system.Pump();
            return found && reports.faults == 0 ? 0 : 1;
        }
    }

    TEST(GameBroadcastNamespaceTest, ABroadcastOnTheLoopbackSubnetFindsTheGame)
    {
        // unshare changes its caller for good, so the work is done in a child and the other tests
        // keep their network.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            ::_exit(FindGameByBroadcast());
        }
        int status = 0;
        pid_t done = 0;
        // WNOHANG gives 0 while the child still runs; 1000 polls of 10 ms are the ten seconds
        // named in the failure below.
        for (int i = 0; i < 1000 && done == 0; ++i)
        {
            done = ::waitpid(child, &status, WNOHANG);
            if (done == 0)
            {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        }
        if (done == 0)
        {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            FAIL() << "the broadcast child did not end within ten seconds";
        }
        // A child ended by a signal has no exit status, so this comes before WEXITSTATUS is used.
        ASSERT_TRUE(WIFEXITED(status));
        if (WEXITSTATUS(status) == SKIPPED)
        {
            GTEST_SKIP() << "no network namespace may be made here";
        }
        EXPECT_EQ(0, WEXITSTATUS(status));
    }
}
