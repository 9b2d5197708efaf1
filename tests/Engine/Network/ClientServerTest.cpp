/*
 * Runs server and client objects against each other over loopback sockets and compares the
 * callbacks they make with the exact lists expected. Small subclasses record each hook call, and
 * the test pumps the network together with server.Update() until the awaited counts show up. The
 * report capture is declared outside an inner block, so whatever is reported while the sockets,
 * clients and servers are destroyed is still there to be examined. Two shorter tests cover a
 * socket that is never given back and the port mapper's busy state.
 */
#include "Engine/Network/Client.h"
#include "Engine/Network/EndPoint.h"
#include "Engine/Network/Server.h"
#include "Engine/Network/Socket.h"
#include "Engine/Network/SocketSystem.h"
#include "Engine/Network/UPnP.h"
#include "Support/FakeClock.h"
#include "Support/LoopbackSockets.h"
#include "Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Kvar::Test
{
    namespace
    {
        class CountingClient : public Client
        {
        public:
            CountingClient() : Client(u"Counting") {}
            void OnConnected() override { ++connects; }
            // Keeps one entry per notice, so comparing the whole vector checks both the error and
            // how often it came.
            void OnDisconnected(SocketError error, const char16_t*) override { disconnects.push_back(error); }
            void OnReceivePacket(const PacketReader&) override {}
            int connects = 0;
            std::vector<SocketError> disconnects;
        };

        class HookServer : public Server
        {
        public:
            std::vector<std::string> hooks;
            std::vector<std::u16string> names;

        protected:
            void OnSetup(int) override { hooks.push_back("setup"); }
            void OnShutdown() override { hooks.push_back("shutdown"); }
            void OnPlayerConnected(Socket* socket) override { names.push_back(socket->GetName()); }
            void SendPing(Socket*, float) override { hooks.push_back("ping"); }
        };
    }

    TEST(ClientServerTest, ConnectionsComeAndGoWithOneNoticeEach)
    {
        ReportCapture reports;
        {
            FakeClock clock;
            // Declared before the server and the clients, so it is destroyed after them.
            LoopbackSockets net;
            HookServer server;
            ASSERT_TRUE(server.Setup(0));

            CountingClient first, second;
            first.Connect(server.GetListenPort(), LoopbackSockets::ADDRESS);
            second.Connect(server.GetListenPort(), LoopbackSockets::ADDRESS);
            // The server's accept and the client's own notice are separate events, so both are
            // waited for. The disconnection below needs the first client to know it is connected.
            ASSERT_TRUE(net.PumpUntil([&] { return server.GetAcceptedSocketCount() == 2 && first.connects == 1; },
                                      [&] { server.Update(); }));
            // Closed before the first ping: the latency stays 0.
            EXPECT_EQ(0.0f, server.GetAcceptedSocketInfo(0).latency);
            first.Disconnect(SocketError::None, u"");
            // The repeated call must add nothing: the vector below still holds a single entry.
            first.Disconnect(SocketError::None, u"");
            EXPECT_EQ(std::vector<SocketError>{SocketError::None}, first.disconnects);
            ASSERT_TRUE(net.PumpUntil([&] { return server.GetAcceptedSocketCount() == 1; }, [&] { server.Update(); }));

            // A name comes back after a disconnection: it counts the sockets
            // accepted at that time.
            CountingClient third;
            third.Connect(server.GetListenPort(), LoopbackSockets::ADDRESS);
            ASSERT_TRUE(net.PumpUntil([&] { return server.GetAcceptedSocketCount() == 2; }, [&] { server.Update(); }));
            // The first two sockets were accepted with 0 and 1 others present. The third came when
            // one of those had left, so the count was 1 again and the name repeats.
            EXPECT_EQ((std::vector<std::u16string>{u"GameServer-0", u"GameServer-1", u"GameServer-1"}), server.names);

            clock.SetRealTime(5001);
            server.Update();
            // Two sockets are accepted at this moment, so one Update adds two pings, one for each.
            EXPECT_EQ((std::vector<std::string>{"setup", "ping", "ping"}), server.hooks);

            // A listen on a port in use gives up before it reports set-up.
            HookServer clash;
            EXPECT_FALSE(clash.Setup(server.GetListenPort()));
            EXPECT_EQ((std::vector<std::string>{"shutdown", "setup"}), clash.hooks);
            EXPECT_EQ(nullptr, clash.GetListenerSocket());

            second.Disconnect(SocketError::None, u"");
            third.Disconnect(SocketError::None, u"");
            // The clients let go first, then the accepted ends, then the listener, all while the
            // loopback network still exists.
            server.DisconnectAllAcceptedSockets();
            server.ReleaseListener();
        }
        TakeLogLinesExpectingNoFault(reports);
    }

    TEST(ClientServerTest, ASocketNeverHandedBackIsReportedAtTheEnd)
    {
        ReportCapture reports;
        {
            SocketSystem system;
            class Quiet : public SocketEventCallback
            {
                void OnError(SocketError, const char16_t*) override {}
                void OnAccept(int) override {}
                void OnConnect() override {}
                void OnClose() override {}
                void OnReceive(const void*, int, const EndPoint*) override {}
            } released, leaked;
            system.ReleaseSocket(system.CreateSocket(u"Released", &released, SocketProtocol::Udp));
            // The returned socket is dropped on purpose. When the system is destroyed at the end
            // of this block, two sockets were created and one was released.
            system.CreateSocket(u"Leaked", &leaked, SocketProtocol::Udp);
        }
        std::vector<std::u16string> faults;
        for (const CapturedReport& report : reports.TakeAll())
        {
            // Ordinary log lines are passed over, so only errors are counted.
            if (report.isError)
            {
                faults.push_back(report.text);
            }
        }
        ASSERT_EQ(1u, faults.size());
        // The report is recognised by the text of the failed condition, which compares all sockets
        // with the released ones.
        EXPECT_NE(std::u16string::npos, faults[0].find(u"m_Sockets.Size() == m_ReleasedSockets.Size()"));
    }

    TEST(ClientServerTest, ThePortMapperIsNeverBusy)
    {
        UPnP mapper;
        EXPECT_FALSE(mapper.IsBusy());
    }
}
