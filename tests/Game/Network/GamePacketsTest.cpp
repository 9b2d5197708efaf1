/*
 * Packets built from known values are compared with bytes assembled by hand, so a moved field, a
 * changed width or a changed byte order shows up as a difference. The first test checks the
 * GamePackets makers against a table and reads a join request back through PacketReader. The
 * second feeds the reader hand-made bytes: a name without a terminator, then packets whose size
 * field or body does not fit. The third writes and reads the LAN record, a fixed-size array that
 * has no id and size in front.
 */
#include "Game/Network/GameBroadcastResponse.h"
#include "Game/Network/GamePackets.h"
#include "Support/PacketBytes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Kvar::Test
{
    namespace
    {
        // The bytes run 1, 2, 3 and so on, so a digest that is shifted, reversed or cut short
        // cannot compare equal.
        Sha256Digest Counting()
        {
            Sha256Digest digest{};
            for (size_t i = 0; i < digest.size(); ++i)
            {
                digest[i] = uint8_t(i + 1);
            }
            return digest;
        }

        Bytes CountingBytes()
        {
            const Sha256Digest digest = Counting();
            return Bytes(digest.begin(), digest.end());
        }
    }

    TEST(GamePacketsTest, EveryGamePacketHasItsGoldenBytes)
    {
        GamePackets::QueryGameInfoAnswer info;
        info.gameName.SetTruncated(u"Long Game Name Of 25 Char");
        info.hasPassword = true;
        info.maxPlayerCount = 10;

        GamePackets::JoinGameRequest join;
        join.hostPort = 6112;
        join.password = u"secret";
        join.playerName = u"RaceA Player";
        join.joinFlag = true;
        join.themeIndex = 2;
        join.pictureIndex = 3;
        join.colorIndex = 4;
        join.secretDigest = Counting();

        GamePackets::RejoinGameRequest rejoin;
        rejoin.hostPort = 6113;
        rejoin.playerId = 7;
        rejoin.secret = Counting();

        const uint8_t command[] = {0xAA, 0xBB, 0xCC};
        // The test owns this packet until the delete below; the table holds its bytes as a copy.
        Packet* commandData = CreatePacket(int(GamePacketId::CommandData), command, 3);

        // Expected bytes start with the packet id and the total size, 4 bytes each, and the size
        // counts those 8 bytes too. CommandData is 8 + 3 = 11. The query answer is 8 + 42 for 21
        // two-byte units + 2 + 4 = 56, where the zero after the password flag brings the next
        // integer to offset 52.
        const struct
        {
            const char* name;
            Bytes actual;
            Bytes expected;
        } CASES[] = {
            {"Ping", Of(GamePackets::MakePing(1.5f)), Join({I32(0), I32(12), {0x00, 0x00, 0xC0, 0x3F}})},
            {"VerifyConnection", Of(GamePackets::MakeVerifyConnection(12)), Join({I32(1), I32(12), I32(12)})},
            {"CommandData", Of(*commandData), Join({I32(2), I32(11), {0xAA, 0xBB, 0xCC}})},
            {"QueryGameInfo", Of(GamePackets::MakeQueryGameInfo(12)), Join({I32(3), I32(12), I32(12)})},
            // The 25-character name goes as its first 20.
            {"QueryGameInfo answer", Of(GamePackets::MakeQueryGameInfoAnswer(info)),
             Join({I32(3), I32(56), TextField("Long Game Name Of 25", 21), {1, 0}, I32(10)})},
            {"JoinGame", Of(GamePackets::MakeJoinGame(join)),
             Join({I32(4), I32(148), I32(6112), I32(12), TextField("secret", 21), TextField("RaceA Player", 21), {1, 0, 0, 0},
                   I32(2), I32(3), I32(4), CountingBytes()})},
            {"JoinGame answer", Of(GamePackets::MakeJoinGameAnswer({JoinGameResult::InvalidPassword, 0})),
             Join({I32(4), I32(16), I32(4), I32(0)})},
            {"RejoinGame", Of(GamePackets::MakeRejoinGame(rejoin)),
             Join({I32(5), I32(48), I32(6113), I32(7), CountingBytes()})},
        };
        delete commandData;
        for (const auto& c : CASES)
        {
            EXPECT_EQ(c.expected, c.actual) << c.name;
            // Each reads back as it was written.
            EXPECT_TRUE(PacketReader(c.actual.data(), int(c.actual.size())).IsWhole()) << c.name;
        }

        const Bytes joinBytes = Of(GamePackets::MakeJoinGame(join));
        // The fields compared lie on both sides of the two names and the padded flag, so a wrong
        // offset in the reader shows here.
        const GamePackets::JoinGameRequest read =
            GamePackets::ReadJoinGame(PacketReader(joinBytes.data(), int(joinBytes.size())));
        EXPECT_EQ(u"RaceA Player", std::u16string(read.playerName.Get()));
        EXPECT_EQ(u"secret", std::u16string(read.password.Get()));
        EXPECT_EQ(join.secretDigest, read.secretDigest);
        EXPECT_EQ(4, read.colorIndex);
    }

    TEST(GamePacketsTest, ReceivedFieldsAreTerminatedAndSizesChecked)
    {
        // A name field with no terminator in all 21 units.
        Bytes answer = Join({I32(3), I32(56), Fill(42, 'x'), {0, 0}, I32(10)});
        // The name takes bytes 8 to 49. Clearing the odd ones turns the 42 filler bytes into 21
        // units of 'x', low byte first.
        for (size_t i = 9; i < 50; i += 2)
        {
            answer[i] = 0;
        }
        const PacketReader reader(answer.data(), int(answer.size()));
        ASSERT_TRUE(reader.HasSize(GamePackets::QUERY_ANSWER_SIZE));
        // The last of the 21 units gives way to the terminator, which leaves 20.
        EXPECT_EQ(std::u16string(20, u'x'), std::u16string(GamePackets::ReadQueryGameInfoAnswer(reader).gameName.Get()));

        // A size field that is not the received length, and a body too short
        // for its layout.
        const Bytes lying = Join({I32(4), I32(16), I32(0)});
        EXPECT_FALSE(PacketReader(lying.data(), int(lying.size())).IsWhole());
        const Bytes shortJoin = Join({I32(4), I32(16), I32(0), I32(0)});
        EXPECT_TRUE(PacketReader(shortJoin.data(), int(shortJoin.size())).IsWhole());
        // IsWhole compares the size field with the received length, here 16 and 16; it says
        // nothing about the layout, so a reader of a join must check HasSize as well.
        EXPECT_FALSE(PacketReader(shortJoin.data(), int(shortJoin.size())).HasSize(GamePackets::JOIN_SIZE));
        EXPECT_FALSE(PacketReader(nullptr, 0).IsWhole());
    }

    TEST(GamePacketsTest, TheLanAnswerHasItsGoldenBytes)
    {
        GameBroadcastResponse response;
        response.hostAddress = 0x0100007F;
        // The record has 16 units for the name, so 15 of these 20 characters and a terminator are
        // written.
        response.gameName.SetTruncated(u"Twenty Characters Xy");
        response.hostPort = 6112;
        uint8_t record[GameBroadcastResponse::SIZE];
        response.Write(record);
        EXPECT_EQ(Join({{0x7F, 0, 0, 1}, TextField("Twenty Characte", 16), I32(6112)}),
                  Bytes(record, record + GameBroadcastResponse::SIZE));

        // An unterminated name comes back as its first 15 units.
        for (int i = 4; i < 36; ++i)
        {
            // The name starts at the even offset 4, so even bytes are the low halves: 16 units of
            // 'n' with no zero unit among them.
            record[i] = i % 2 == 0 ? 'n' : 0;
        }
        EXPECT_EQ(std::u16string(15, u'n'), std::u16string(GameBroadcastResponse::Read(record).gameName.Get()));
    }
}
