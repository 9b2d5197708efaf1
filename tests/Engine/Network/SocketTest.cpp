/*
 * Exercises sockets of the socket system over loopback, mostly against raw platform handles that
 * can send any bytes, including broken ones. Messages travel as a four-byte length followed by the
 * payload; the tests cut, corrupt, oversize or abandon such frames and watch what reaches the
 * callbacks. A Recorder stores each event, and a StreamPair sets up a listener, a raw peer and the
 * accepted end. Events arrive only while the test pumps the network or calls Receive, so each
 * check follows a bounded wait. The captured log lines are examined last.
 */
#include "Engine/Network/EndPoint.h"
#include "Engine/Network/Socket.h"
#include "Engine/Network/SocketEventCallback.h"
#include "Engine/Network/SocketSystem.h"
#include "Engine/Platform/NetworkSocket.h"
#include "Support/LoopbackSockets.h"
#include "Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace Kvar::Test
{
    namespace
    {
        // Stores each callback in order, so that tests can compare whole lists and catch an extra
        // event as well as a missing one.
        class Recorder : public SocketEventCallback
        {
        public:
            void OnError(SocketError error, const char16_t*) override { errors.push_back(error); }
            void OnAccept(int handle) override { accepted.push_back(handle); }
            void OnConnect() override { ++connects; }
            void OnClose() override
            {
                ++closes;
                // Copies the list at this moment. A message delivered after the close would show
                // up in messages but not in this copy.
                messagesAtClose = messages;
            }
            void OnReceive(const void* data, int size, const EndPoint* from) override
            {
                // Built from pointer and size, because the payload may be empty or hold zero
                // bytes.
                messages.emplace_back(static_cast<const char*>(data), size_t(size));
                // Grows in step with messages, so the same index gives a message and its sender.
                senders.push_back(*from);
            }

            std::vector<SocketError> errors;
            std::vector<int> accepted;
            int connects = 0;
            int closes = 0;
            std::vector<std::string> messages;
            // What had been told when OnClose came.
            std::vector<std::string> messagesAtClose;
            std::vector<EndPoint> senders;
        };

        // Builds the bytes a well-formed peer would send. Frame("hello") is 05 00 00 00 followed
        // by the five letters, nine bytes in all.
        std::string Frame(const std::string& message)
        {
            const auto length = uint32_t(message.size());
            std::string bytes(4, '\0');
            for (int i = 0; i < 4; ++i)
            {
                // The lowest byte comes first: a length of 300 (0x012C) is written as 2C 01 00 00.
                bytes[size_t(i)] = char(length >> (8 * i));
            }
            return bytes + message;
        }

        // Writes a length prefix alone, so a test can announce a size that does not match the
        // bytes that follow.
        std::string Length(uint32_t length)
        {
            std::string bytes(4, '\0');
            for (int i = 0; i < 4; ++i)
            {
                bytes[size_t(i)] = char(length >> (8 * i));
            }
            return bytes;
        }

        // A listener of the socket system and a raw peer connected to it, the
        // accepted end wrapped as the server would.
        class StreamPair
        {
        public:
            // Works through the steps in a fixed order: the listener needs its port before the
            // peer can connect, and the accepted end can be wrapped only after OnAccept has handed
            // over its handle. EXPECT is used here because the ASSERT macros return from the
            // function, which a constructor does not permit.
            explicit StreamPair(LoopbackSockets& net)
                : m_Net(net)
            {
                listener = net.System().CreateSocket(u"Listener", &listenerEvents, SocketProtocol::Tcp);
                EXPECT_TRUE(listener->Listen(0));
                raw = Platform::OpenStreamSocket();
                // The result is not examined here; the wait for OnAccept below shows whether the
                // connection came about.
                Platform::ConnectSocket(raw, {LoopbackSockets::ADDRESS, listener->GetLocalEndPoint().port});
                EXPECT_TRUE(net.PumpUntil([&] { return !listenerEvents.accepted.empty(); }));
                // The socket is given an existing handle instead of opening one. at(0) throws if
                // no connection was accepted, so the pair is never half built.
                accepted = net.System().CreateSocket(u"Accepted", &acceptedEvents, SocketProtocol::None,
                                                     listenerEvents.accepted.at(0));
            }

            ~StreamPair()
            {
                // A test that closes the peer itself sets raw to the invalid handle, which keeps
                // it from being closed twice.
                if (raw != Platform::INVALID_NET_HANDLE)
                {
                    Platform::CloseSocket(raw);
                }
                m_Net.System().ReleaseSocket(listener);
                // Letting a socket go clears this pointer in its callback object, so a socket that
                // has already been detached after a close is not released again here.
                if (acceptedEvents.m_pSocket != NULL)
                {
                    m_Net.System().ReleaseSocket(accepted);
                }
            }

            void SendRaw(const std::string& bytes)
            {
                // Demands that one call takes all the bytes, so this helper suits short writes.
                // The tests with large frames keep their own count of what was sent.
                ASSERT_EQ(int(bytes.size()), Platform::SendSocket(raw, bytes.data(), int(bytes.size())));
            }

            // Receives until the count of messages is reached or the pumps run out.
            bool ReceiveMessages(size_t count)
            {
                // The count is the total since the pair was made, not the number of new messages.
                return m_Net.PumpUntil([&] { return acceptedEvents.messages.size() >= count; },
                                       [&] { accepted->Receive(); });
            }

            // Only a reference: the network must be declared before the pair and outlive it, since
            // the destructor still releases sockets through it.
            LoopbackSockets& m_Net;
            Recorder listenerEvents;
            Recorder acceptedEvents;
            Socket* listener = NULL;
            Socket* accepted = NULL;
            Platform::NetHandle raw = Platform::INVALID_NET_HANDLE;
        };
    }

    TEST(SocketTest, StreamFramesArriveWholeAndInOrderHoweverTheBytesAreCut)
    {
        ReportCapture reports;
        LoopbackSockets net;
        {
            StreamPair pair(net);

            // A length split across two reads.
            pair.SendRaw(Frame("hello").substr(0, 2));
            // Only two of the four length bytes have been sent. A few polls must neither deliver
            // anything nor lose those two bytes.
            pair.m_Net.PumpFor(3, [&] { pair.accepted->Receive(); });
            EXPECT_TRUE(pair.acceptedEvents.messages.empty());
            pair.SendRaw(Frame("hello").substr(2));
            ASSERT_TRUE(pair.ReceiveMessages(1));

            // Two frames and an empty message in one write: in order, one poll.
            pair.SendRaw(Frame("one") + Frame("") + Frame("two"));
            // Four in total: "hello" from before and the three sent now. The empty message counts
            // as a message of its own.
            ASSERT_TRUE(pair.ReceiveMessages(4));

            // A 3,000-byte message waiting whole arrives in one poll.
            const std::string large(3000, 'x');
            pair.SendRaw(Frame(large));
            int polls = 0;
            // The total reaches 5 with this message. Each step makes one Receive call and counts
            // it, so polls is the number of calls the 3,004 bytes needed.
            ASSERT_TRUE(net.PumpUntil([&] { return pair.acceptedEvents.messages.size() >= 5; },
                                      [&] { pair.accepted->Receive(), ++polls; }));
            EXPECT_EQ(1, polls);

            // One comparison covers content, order and the absence of anything extra.
            EXPECT_EQ((std::vector<std::string>{"hello", "one", "", "two", large}), pair.acceptedEvents.messages);
            for (const EndPoint& from : pair.acceptedEvents.senders)
            {
                EXPECT_EQ(pair.accepted->GetPeerEndPoint(), from);
            }
        }
        TakeLogLinesExpectingNoFault(reports);
    }

    TEST(SocketTest, AnImpossibleFrameLengthClosesTheStreamOnce)
    {
        // The first two have the top bit set and would be negative as signed 32-bit numbers. The
        // third stays positive and is one byte more than 4 MiB, so a check for negative values
        // alone would let it through.
        for (const uint32_t length : {0xFFFFFFFFu, 0x80000000u, 4u * 1024 * 1024 + 1})
        {
            SCOPED_TRACE(length);
            ReportCapture reports;
            LoopbackSockets net;
            {
                StreamPair pair(net);
                // Neither the loose bytes nor the well-formed frame behind them may be delivered,
                // because after a bad length there is no telling where the next frame starts.
                pair.SendRaw(Length(length) + "abc" + Frame("after"));
                net.PumpUntil([&] { return pair.acceptedEvents.closes > 0; }, [&] { pair.accepted->Receive(); });
                // Goes on polling after the close, which gives a second OnClose or a late message
                // the chance to appear.
                net.PumpFor(3, [&] { pair.accepted->Receive(); });
                EXPECT_EQ(1, pair.acceptedEvents.closes);
                EXPECT_TRUE(pair.acceptedEvents.messages.empty());
            }
            EXPECT_TRUE(ContainsLine(TakeLogLinesExpectingNoFault(reports), u"received a frame length of"));
        }
    }

    TEST(SocketTest, ALargeFrameHoldsItsMemoryOnlyUntilItIsDelivered)
    {
        ReportCapture reports;
        LoopbackSockets net;
        {
            StreamPair pair(net);
            const std::string large(300 * 1024, 'x');
            // The second frame shows that the stream is still in step once the large one has been
            // taken out.
            const std::string bytes = Frame(large) + Frame("after");
            size_t sent = 0;
            int mostHeld = 0;
            ASSERT_TRUE(net.PumpUntil(
                [&] { return pair.acceptedEvents.messages.size() == 2; },
                [&] {
                    // At most 100 KB a pump: the frame is still coming in
                    // between polls, however much the connection would take.
                    if (sent < bytes.size())
                    {
                        // The two frames come to 307,204 and 9 bytes. At 102,400 a pump this takes
                        // at least four writes, so the large frame is incomplete for several
                        // pumps.
                        const size_t chunk = std::min(bytes.size() - sent, size_t(100 * 1024));
                        const int written = Platform::SendSocket(pair.raw, bytes.data() + sent, int(chunk));
                        // A write that takes nothing or fails adds 0, and the same bytes are
                        // offered again at the next pump.
                        sent += written > 0 ? size_t(written) : 0;
                    }
                    // Polls many times for each write and samples the capacity after each poll, so
                    // the growth is seen while the frame is still incomplete.
                    for (int i = 0; i < 64; ++i)
                    {
                        pair.accepted->Receive();
                        mostHeld = std::max(mostHeld, pair.accepted->GetBufferCapacity());
                    }
                },
                4000));
            EXPECT_EQ((std::vector<std::string>{large, "after"}), pair.acceptedEvents.messages);
            // Seen between polls, while the frame was still coming in.
            EXPECT_GT(mostHeld, SocketDataBuffer::KEPT_CAPACITY);
            // With both messages delivered, the buffer must be back at its starting size and not
            // merely smaller than its peak.
            EXPECT_EQ(SocketDataBuffer::INITIAL_CAPACITY, pair.accepted->GetBufferCapacity());
        }
        TakeLogLinesExpectingNoFault(reports);
    }

    // The owner polls once a frame. A frame of the largest size must not take
    // a poll for each small block of it: every message behind it, and a game
    // waiting on them, would wait thousands of frames.
    TEST(SocketTest, AFrameOfTheLargestSizeArrivesInAFewPolls)
    {
        ReportCapture reports;
        LoopbackSockets net;
        {
            StreamPair pair(net);
            // Exactly the limit, which must still be accepted.
            const std::string largest(size_t(SocketDataBuffer::MAX_FRAME_LENGTH), 'x');
            const std::string bytes = Frame(largest) + Frame("after");
            size_t sent = 0;
            int polls = 0;
            // Each pump writes what the connection takes and polls once.
            EXPECT_TRUE(net.PumpUntil([&] { return pair.acceptedEvents.messages.size() == 2; },
                                      [&] {
                                          if (sent < bytes.size())
                                          {
                                              // Offers everything that is left. The connection may
                                              // take only part of it, and sent moves on by what
                                              // was really written.
                                              const int written = Platform::SendSocket(
                                                  pair.raw, bytes.data() + sent, int(bytes.size() - sent));
                                              sent += written > 0 ? size_t(written) : 0;
                                          }
                                          pair.accepted->Receive();
                                          ++polls;
                                      },
                                      // A poll of one small block each needs
                                      // over 4,000.
                                      2000))
                << polls << " polls took " << sent << " bytes";
            // Stops the test here if a message is missing, because the next lines index into the
            // list.
            ASSERT_EQ(2u, pair.acceptedEvents.messages.size());
            // Compared inside EXPECT_TRUE so that a mismatch does not print both huge strings.
            EXPECT_TRUE(pair.acceptedEvents.messages[0] == largest);
            EXPECT_EQ("after", pair.acceptedEvents.messages[1]);
            EXPECT_EQ(0, pair.acceptedEvents.closes);
        }
        TakeLogLinesExpectingNoFault(reports);
    }

    TEST(SocketTest, ALoweredFrameLimitAndAnUnsentLimitCloseTheConnection)
    {
        ReportCapture reports;
        LoopbackSockets net;
        {
            StreamPair pair(net);
            pair.accepted->SetMaxFrameLength(8);
            // The limit includes its own value: the frame of 8 passes, the frame of 9 closes the
            // connection, and the one after it is never delivered.
            pair.SendRaw(Frame("12345678") + Frame("123456789") + Frame("after"));
            net.PumpUntil([&] { return pair.acceptedEvents.closes > 0; }, [&] { pair.accepted->Receive(); });
            EXPECT_EQ(1, pair.acceptedEvents.closes);
            EXPECT_EQ(std::vector<std::string>{"12345678"}, pair.acceptedEvents.messages);
        }
        EXPECT_TRUE(ContainsLine(TakeLogLinesExpectingNoFault(reports), u"received a frame length of 9: closing"));
        {
            // The peer reads nothing: once the system holds all it will, the
            // rest waits here until it passes the limit.
            StreamPair pair(net);
            pair.accepted->SetMaxUnsentBytes(64 * 1024);
            const std::string block(64 * 1024, 'y');
            // Each step offers another 65,536 bytes while nothing reads from the raw peer. The
            // system's own buffers absorb the first blocks, and how many depends on the machine,
            // so the test waits for the close instead of counting sends.
            ASSERT_TRUE(net.PumpUntil([&] { return pair.acceptedEvents.closes > 0; },
                                      [&] { pair.accepted->Send(block.data(), int(block.size())); }, 4000));
            // The close must also drop what was queued, since it can no longer be sent.
            EXPECT_FALSE(pair.accepted->HasUnsentData());
        }
        EXPECT_TRUE(ContainsLine(TakeLogLinesExpectingNoFault(reports), u"unsent bytes, more than 65536: closing"));
    }

    // A peer that writes its last words and goes with a reset (it left what
    // it was sent unread): the words still waiting here are told before the
    // one OnClose, a frame the reset cut is not, and the sends that meet the
    // gone peer before the close say so once.
    TEST(SocketTest, APeersLastWordsBeforeItsResetAreToldAndItsLossSaidOnce)
    {
        // Pairs the raw bytes the peer writes before it goes with the messages that must come out
        // of them.
        struct Case
        {
            const char* name;
            std::string lastBytes;
            std::vector<std::string> told;
        };
        // In the second case the six bytes kept of Frame("goodbye") are its length and "go", so
        // only "one" is complete.
        const Case cases[] = {
            {"whole frames", Frame("one") + Frame("goodbye"), {"one", "goodbye"}},
            {"a frame cut short", Frame("one") + Frame("goodbye").substr(0, 6), {"one"}},
            {"nothing", "", {}},
        };
        for (const Case& lastWords : cases)
        {
            SCOPED_TRACE(lastWords.name);
            ReportCapture reports;
            LoopbackSockets net;
            {
                StreamPair pair(net);
                // Unread by the peer: its close becomes a reset.
                pair.accepted->Send("unread", 6);
                if (!lastWords.lastBytes.empty())
                {
                    pair.SendRaw(lastWords.lastBytes);
                }
                Platform::CloseSocket(pair.raw);
                // Stops the pair's destructor from closing the same handle a second time.
                pair.raw = Platform::INVALID_NET_HANDLE;
                // Waits for the reset itself, without pumping the socket
                // system (which would close the socket).
                Platform::NetPollEntry entry;
                entry.handle = pair.accepted->GetHandle();
                // Polls the handle directly until the system reports a failure or a hang-up. The
                // number of rounds is bounded, so a reset that never shows ends in the assertion
                // below and not in an endless loop.
                for (int i = 0; i < LoopbackSockets::MAX_PUMPS && !entry.failed && !entry.hungUp; ++i)
                {
                    Platform::PollSockets(&entry, 1);
                    if (!entry.failed && !entry.hungUp)
                    {
                        std::this_thread::sleep_for(std::chrono::milliseconds(LoopbackSockets::PUMP_SLEEP_MILLISECONDS));
                    }
                }
                ASSERT_TRUE(entry.failed || entry.hungUp);
                // The host's sends to the gone peer before its close.
                for (int i = 0; i < 5; ++i)
                {
                    pair.accepted->Send("update", 6);
                }
                // No Receive step is passed: pumping alone has to deliver the waiting words and
                // then close.
                ASSERT_TRUE(net.PumpUntil([&] { return pair.acceptedEvents.closes > 0; }));
                // Further pumps would bring out a second OnClose if there were one.
                net.PumpFor(3);
                EXPECT_EQ(1, pair.acceptedEvents.closes);
                // This list was copied inside OnClose, so equality means that the words came
                // before the close. The next check shows that none came after it.
                EXPECT_EQ(lastWords.told, pair.acceptedEvents.messagesAtClose);
                EXPECT_EQ(lastWords.told, pair.acceptedEvents.messages);
            }
            int failedSends = 0;
            for (const std::u16string& line : TakeLogLinesExpectingNoFault(reports))
            {
                failedSends += line.find(u"failed send") != std::u16string::npos ? 1 : 0;
            }
            // Five sends met the gone peer, yet only one line may say so.
            EXPECT_EQ(1, failedSends);
        }
    }

    TEST(SocketTest, EachDatagramIsParsedAloneAndCarriesItsOwnSender)
    {
        ReportCapture reports;
        LoopbackSockets net;
        {
            Recorder events;
            Socket* socket = net.System().CreateSocket(u"Datagrams", &events, SocketProtocol::Udp);
            // Port 0 lets the system pick a free port, which is then read back to build the
            // address the senders use.
            ASSERT_TRUE(socket->Bind(0, LoopbackSockets::ADDRESS));
            const Platform::NetAddress to{LoopbackSockets::ADDRESS, socket->GetLocalEndPoint().port};

            Platform::NetHandle senders[2];
            EndPoint senderEndPoints[2];
            for (int i = 0; i < 2; ++i)
            {
                senders[i] = Platform::OpenDatagramSocket();
                ASSERT_TRUE(Platform::BindSocket(senders[i], {LoopbackSockets::ADDRESS, 0}));
                Platform::NetAddress local;
                ASSERT_TRUE(Platform::GetLocalAddress(senders[i], &local));
                // The two types take their fields in opposite order: EndPoint has the port first,
                // NetAddress the address.
                senderEndPoints[i] = EndPoint{local.port, local.address};
            }
            // An ASSERT inside the lambda returns from the lambda only; the test itself goes on.
            const auto send = [&](int sender, const std::string& bytes) {
                ASSERT_EQ(int(bytes.size()), Platform::SendSocketTo(senders[sender], bytes.data(), int(bytes.size()), to));
            };
            // The first sender's frame is cut short; its tail must not be
            // completed by the second sender's datagram.
            send(0, Frame("0123456789").substr(0, 8));
            // Two frames in a single datagram must come out as two messages, both with this
            // sender.
            send(1, Frame("b1") + Frame("b2"));
            send(0, Length(0xFFFFFFFFu) + "x");
            send(0, Length(0x80000000u) + "x");
            // With its length prefix this datagram is 1,104 bytes, above the 1,024 named in the
            // log line below.
            send(0, Frame(std::string(1100, 'y')));
            // A good datagram from the sender of all the bad ones: those must not have spoiled the
            // socket or what this sender sends later.
            send(0, Frame("a1"));
            // The result is not checked, because the comparison below shows a failure more clearly
            // by printing the messages that did arrive.
            net.PumpUntil([&] { return events.messages.size() >= 3; }, [&] { socket->Receive(); });
            net.PumpFor(3, [&] { socket->Receive(); });

            EXPECT_EQ((std::vector<std::string>{"b1", "b2", "a1"}), events.messages);
            ASSERT_EQ(3u, events.senders.size());
            EXPECT_EQ(senderEndPoints[1], events.senders[0]);
            EXPECT_EQ(senderEndPoints[1], events.senders[1]);
            EXPECT_EQ(senderEndPoints[0], events.senders[2]);
            // Bad datagrams are dropped one by one. Unlike a bad length on a stream, they do not
            // close the socket.
            EXPECT_EQ(0, events.closes);

            for (Platform::NetHandle sender : senders)
            {
                Platform::CloseSocket(sender);
            }
            net.System().ReleaseSocket(socket);
        }
        const auto lines = TakeLogLinesExpectingNoFault(reports);
        EXPECT_TRUE(ContainsLine(lines, u"dropped a malformed datagram"));
        EXPECT_TRUE(ContainsLine(lines, u"dropped a datagram longer than 1024 bytes"));
    }

    TEST(SocketTest, ConnectionEventsComeOnceAndNeverAfterRelease)
    {
        ReportCapture reports;
        LoopbackSockets net;
        {
            // A port with nobody listening: the listener that had it is gone.
            Recorder gone;
            Socket* closed = net.System().CreateSocket(u"Gone", &gone, SocketProtocol::Tcp);
            ASSERT_TRUE(closed->Listen(0));
            // Read before the release, while the listener still holds the port.
            const int freePort = closed->GetLocalEndPoint().port;
            net.System().ReleaseSocket(closed);
            // The second release of the same socket is deliberate: it must not upset the count
            // checked after the pump.
            net.System().ReleaseSocket(closed);
            // Released sockets are queued and leave the system when it is pumped.
            net.System().Pump();
            EXPECT_EQ(0, net.System().GetSocketCount());

            Recorder refused;
            Socket* connecting = net.System().CreateSocket(u"Refused", &refused, SocketProtocol::Tcp);
            connecting->Connect(freePort, LoopbackSockets::ADDRESS);
            net.PumpUntil([&] { return !refused.errors.empty(); });
            // Keeps pumping after the first error, so a repeated one would be recorded too.
            net.PumpFor(3);
            EXPECT_EQ(std::vector<SocketError>{SocketError::ConnectionRefused}, refused.errors);
            EXPECT_EQ(0, refused.connects);
            // The connection was never made, so there is nothing to close and the error is the
            // only event.
            EXPECT_EQ(0, refused.closes);
            net.System().ReleaseSocket(connecting);

            // A peer that closes gives one OnClose; a send to it later keeps
            // the process alive (no signal) and gives no second OnClose.
            Recorder listenerEvents, clientEvents;
            Socket* listener = net.System().CreateSocket(u"Listener", &listenerEvents, SocketProtocol::Tcp);
            ASSERT_TRUE(listener->Listen(0));
            Socket* client = net.System().CreateSocket(u"Client", &clientEvents, SocketProtocol::Tcp);
            client->Connect(listener->GetLocalEndPoint().port, LoopbackSockets::ADDRESS);
            ASSERT_TRUE(net.PumpUntil([&] { return clientEvents.connects == 1 && !listenerEvents.accepted.empty(); }));
            // The accepted handle was never wrapped in a Socket, so the test owns it and closes it
            // directly.
            Platform::CloseSocket(listenerEvents.accepted[0]);
            net.PumpUntil([&] { return clientEvents.closes > 0; }, [&] { client->Receive(); });
            const std::string payload(600, 'z');
            // A first send to a closed peer can still succeed, and the reset comes back later.
            // Repeating sends and pumps covers both the calls before it and those after it.
            for (int i = 0; i < 20; ++i)
            {
                client->Send(payload.data(), int(payload.size()));
                net.PumpFor(1, [&] { client->Receive(); });
            }
            EXPECT_EQ(1, clientEvents.closes);
            // A peer that goes away is told through OnClose alone, not as an error as well.
            EXPECT_TRUE(clientEvents.errors.empty());

            // A connect that completes after its owner let the socket go
            // reaches nobody.
            Recorder released;
            Socket* late = net.System().CreateSocket(u"Late", &released, SocketProtocol::Tcp);
            late->Connect(listener->GetLocalEndPoint().port, LoopbackSockets::ADDRESS);
            // Released straight after Connect with no pump between, so the connection completes
            // while the socket is waiting in the release queue.
            net.System().ReleaseSocket(late);
            // The callback object is detached at the release itself, before the next pump, so its
            // owner may go away at once.
            EXPECT_EQ(nullptr, released.m_pSocket);
            net.PumpFor(3);
            // The sum is zero only if none of the three kinds of event arrived.
            EXPECT_EQ(0, released.connects + released.closes + int(released.errors.size()));

            net.System().ReleaseSocket(client);
            net.System().ReleaseSocket(listener);
            // Starts at 1 because handle 0 was closed above. Further entries, such as the late
            // connection, are plain handles that nothing else closes.
            for (size_t i = 1; i < listenerEvents.accepted.size(); ++i)
            {
                Platform::CloseSocket(listenerEvents.accepted[i]);
            }
        }
        const auto lines = TakeLogLinesExpectingNoFault(reports);
        EXPECT_TRUE(ContainsLine(lines, u"Late has connected while being queued for release... ignored."));
    }

    TEST(SocketTest, IpAddressesAreWrittenInNetworkOrder)
    {
        // The arguments are in reading order, and the text must give them back in that order
        // whatever the byte order of the machine.
        EXPECT_EQ(u"192.168.1.20", std::u16string(IpAddressToString(MakeIpAddress(192, 168, 1, 20)).Get()));
        EXPECT_EQ(u"127.0.0.1:6112", std::u16string((EndPoint{6112, LoopbackSockets::ADDRESS}).ToString().Get()));
        // A dotted address must resolve to the same value that MakeIpAddress builds from its four
        // parts.
        EXPECT_EQ(MakeIpAddress(10, 1, 2, 3), SocketSystem::ResolveAddress(u"10.1.2.3"));
    }
}
