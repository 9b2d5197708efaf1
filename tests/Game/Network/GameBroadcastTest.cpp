/*
 * Runs a game's broadcast server and a searching client against each other over loopback sockets
 * in one process. The client's Start sends a query, the server answers it, and the client lists
 * the answer and hands it to its callback. Nothing moves by itself: a wait has to pump the sockets
 * and run both Update calls through Poll. The server starts first, because the client needs its
 * port.
 */
#include "Engine/Network/EndPoint.h"
#include "Engine/Network/Socket.h"
#include "Engine/Platform/NetworkSocket.h"
#include "Game/Network/GameBroadcastClient.h"
#include "Game/Network/GameBroadcastServer.h"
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
        // Gathers names and indices in the order they arrive, over all searches. It is not cleared
        // when the client starts again, so the tests wait for its size to grow, while GetResponses
        // holds the current search alone.
        class Listing : public GameBroadcastClientCallback
        {
        public:
            void OnGameBroadcastResponse(const GameBroadcastResponse& response, int index) override
            {
                names.push_back(response.gameName.Get());
                indices.push_back(index);
            }
            std::vector<std::u16string> names;
            std::vector<int> indices;
        };

        // Puts the message's length in front of it as four bytes, lowest first: 39 becomes 27 00
        // 00 00 in hexadecimal. A raw platform socket sends just the bytes it is given, so a test
        // that goes past the Socket class has to add the length itself.
        std::string Frame(const std::string& message)
        {
            std::string bytes(4, '\0');
            for (int i = 0; i < 4; ++i)
            {
                bytes[size_t(i)] = char(uint32_t(message.size()) >> (8 * i));
            }
            return bytes + message;
        }

        // Four bytes, lowest first, so Int(12) is 0C 00 00 00.
        std::string Int(int value)
        {
            std::string bytes(4, '\0');
            for (int i = 0; i < 4; ++i)
            {
                bytes[size_t(i)] = char(uint32_t(value) >> (8 * i));
            }
            return bytes;
        }

        class GameBroadcastTest : public testing::Test
        {
        protected:
            // Both ends stop and the raw socket closes before the last pump, and the log is taken
            // only after it, so a fault raised while shutting down still fails the test.
            ~GameBroadcastTest() override
            {
                client.Stop();
                server.Stop();
                if (raw != Platform::INVALID_NET_HANDLE)
                {
                    Platform::CloseSocket(raw);
                }
                net.System().Pump();
                lines = TakeLogLinesExpectingNoFault(reports);
            }

            void Poll()
            {
                client.Update();
                server.Update();
            }

            // A datagram from a raw socket to the server.
            void SendRaw(const std::string& bytes)
            {
                if (raw == Platform::INVALID_NET_HANDLE)
                {
                    raw = Platform::OpenDatagramSocket();
                }
                Platform::SendSocketTo(raw, bytes.data(), int(bytes.size()), {LoopbackSockets::ADDRESS, server.GetPort()});
            }

            // Members are destroyed from the last to the first: the client and the server go
            // before the sockets they run on, and the report capture outlives them all.
            ReportCapture reports;
            LoopbackSockets net;
            GameBroadcastServer server;
            GameBroadcastClient client;
            Listing listing;
            Platform::NetHandle raw = Platform::INVALID_NET_HANDLE;
            std::vector<std::u16string> lines;
        };
    }

    TEST_F(GameBroadcastTest, AGameIsFoundWithItsShortNameAndTheAddressItAnsweredFrom)
    {
        // The answer claims another address; the list keeps where it came from.
        SocketNetworkConfig config = net.System().GetNetworkConfig();
        config.localHostAddress = MakeIpAddress(10, 9, 8, 7);
        net.System().SetNetworkConfig(config);
        server.Start(u"Twenty Characters Xy", 6112, 0);
        client.SetCallback(&listing);
        client.Start(server.GetPort());
        ASSERT_TRUE(net.PumpUntil([&] { return listing.names.size() == 1; }, [&] { Poll(); }));

        // The same search hears the game twice: it is listed twice.
        client.m_pSocket->SendTo(EndPoint{server.GetPort(), LoopbackSockets::ADDRESS}, Int(12).data(), 4);
        ASSERT_TRUE(net.PumpUntil([&] { return listing.names.size() == 2; }, [&] { Poll(); }));

        // The name given to Start has 20 units and the listed one 15, so the last five, "rs Xy",
        // are gone.
        EXPECT_EQ((std::vector<std::u16string>{u"Twenty Characte", u"Twenty Characte"}), listing.names);
        EXPECT_EQ((std::vector<int>{0, 1}), listing.indices);
        ASSERT_EQ(2, client.GetResponses().Size());
        EXPECT_EQ(LoopbackSockets::ADDRESS, client.GetResponses()[0].hostAddress);
        EXPECT_EQ(6112, client.GetResponses()[0].hostPort);

        // A new search starts a fresh list.
        client.Start(server.GetPort());
        ASSERT_TRUE(net.PumpUntil([&] { return listing.names.size() == 3; }, [&] { Poll(); }));
        // The listener has three names by now, the client's list just the one from this search.
        EXPECT_EQ(1, client.GetResponses().Size());
        EXPECT_EQ(0, listing.indices.back());
    }

    TEST_F(GameBroadcastTest, OnlyWellFormedQueriesOfTheVersionAreAnsweredAndNotTooOften)
    {
        // The limit on answers depends on time, so the test holds the clock itself; otherwise a
        // slow run could reach the next second and get more answers.
        FakeClock clock;
        server.Start(u"Host", 6112, 0);
        client.SetCallback(&listing);
        client.Start(server.GetPort());
        ASSERT_TRUE(net.PumpUntil([&] { return listing.names.size() == 1; }, [&] { Poll(); }));

        const auto query = [&](const std::string& bytes) {
            client.m_pSocket->SendTo(EndPoint{server.GetPort(), LoopbackSockets::ADDRESS}, bytes.data(), int(bytes.size()));
        };
        query(Int(11));         // another version
        query(Int(12) + "x");   // too long
        query("");              // too short
        // An answer that should not come gives nothing to wait for, so the sockets are pumped for
        // a fixed while before the count is checked.
        net.PumpFor(10, [&] { Poll(); });
        EXPECT_EQ(1u, listing.names.size());

        // Ten answers a second at most.
        for (int i = 0; i < 15; ++i)
        {
            query(Int(12));
        }
        // The answer to the client's own Start counts toward the ten, so 9 of the 15 queries are
        // answered. The extra pumping afterwards gives an eleventh answer the chance to show
        // itself.
        net.PumpUntil([&] { return listing.names.size() >= 10; }, [&] { Poll(); });
        net.PumpFor(10, [&] { Poll(); });
        EXPECT_EQ(10u, listing.names.size());
        clock.SetRealTime(1000);
        query(Int(12));
        ASSERT_TRUE(net.PumpUntil([&] { return listing.names.size() == 11; }, [&] { Poll(); }));
        TakeLogLinesExpectingNoFault(reports);
    }

    TEST_F(GameBroadcastTest, WrongAnswersAreDroppedAndUnheardAnswersAreNotCounted)
    {
        server.Start(u"Host", 6112, 0);
        client.Start(server.GetPort());
        // Without a callback the answer is logged, not listed.
        ASSERT_TRUE(net.PumpUntil([&] { return ContainsLine(lines = reports.TakeTexts(), u"Received GameBroadcastResponse"); },
                                  [&] { Poll(); }));
        EXPECT_EQ(0, client.GetResponses().Size());

        client.SetCallback(&listing);
        // An answer of the wrong length, straight to the client's socket.
        const EndPoint clientEndPoint = client.m_pSocket->GetLocalEndPoint();
        raw = Platform::OpenDatagramSocket();
        // The length in front is right for these 39 bytes; it is the size of the message inside
        // that the client turns down.
        const std::string shortAnswer = Frame(std::string(39, 'a'));
        Platform::SendSocketTo(raw, shortAnswer.data(), int(shortAnswer.size()), {LoopbackSockets::ADDRESS, clientEndPoint.port});
        // A proper query follows, and its answer shows that the client goes on working after the
        // bad one.
        client.m_pSocket->SendTo(EndPoint{server.GetPort(), LoopbackSockets::ADDRESS}, Int(12).data(), 4);
        ASSERT_TRUE(net.PumpUntil([&] { return listing.names.size() == 1; }, [&] { Poll(); }));
        net.PumpFor(3, [&] { Poll(); });
        // The one listed answer has index 0: neither the answer that came without a callback nor
        // the wrong one took a place in the list.
        EXPECT_EQ(std::vector<int>{0}, listing.indices);
        EXPECT_TRUE(ContainsLine(TakeLogLinesExpectingNoFault(reports), u"GameBroadcastClient received unknown packet."));
    }
}
