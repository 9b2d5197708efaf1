/*
 * Turns each game message into a packet and back, with every field at a fixed byte offset. Offsets
 * count from the start of the packet, header included, so the first body field sits at 8. Each
 * Make function must agree with its Read partner, and with GameClient, which reads the ping,
 * verification and join answers by offset itself. The Read functions do not check the size, so the
 * caller does that first, as GameClient does with HasSize.
 */
#include "Game/Network/GamePackets.h"

#include "Engine/Debug/Verify.h"

namespace Kvar
{
    // Returns static text that nobody frees. A value outside the enumerators is a fault and gives
    // NULL, so numbers from the network need a check before they come here.
    const char16_t* JoinGameResultToString(JoinGameResult result)
    {
        switch (result)
        {
        case JoinGameResult::Success:
            return u"Success";
        case JoinGameResult::GameNotFound:
            return u"GameNotFound";
        case JoinGameResult::GameIsFull:
            return u"GameIsFull";
        case JoinGameResult::Rejected:
            return u"Rejected";
        case JoinGameResult::InvalidPassword:
            return u"InvalidPassword";
        case JoinGameResult::AlreadyJoined:
            return u"AlreadyJoined";
        }
        Verify(false);
        return NULL;
    }

    namespace GamePackets
    {
        namespace
        {
            // The body is 4 bytes, enough for the one integer at offset 8, for a total of 12.
            Packet MakeWithInt(GamePacketId id, int value)
            {
                Packet packet(int(id), 4);
                packet.WriteInt32(8, value);
                return packet;
            }

            // The size constants cover the whole packet while the Packet constructor takes the
            // body alone, so the header is taken off here.
            constexpr int BODY(int size) { return size - PACKET_HEADER_SIZE; }
        }

        Packet MakePing(float time)
        {
            Packet packet(int(GamePacketId::Ping), BODY(PING_SIZE));
            packet.WriteFloat(8, time);
            return packet;
        }

        Packet MakeVerifyConnection(int value) { return MakeWithInt(GamePacketId::VerifyConnection, value); }
        // The question and its answer share one id; only the direction and the size tell them
        // apart.
        Packet MakeQueryGameInfo(int protocolVersion) { return MakeWithInt(GamePacketId::QueryGameInfo, protocolVersion); }

        Packet MakeQueryGameInfoAnswer(const QueryGameInfoAnswer& answer)
        {
            Packet packet(int(GamePacketId::QueryGameInfo), BODY(QUERY_ANSWER_SIZE));
            packet.WriteString(8, TEXT_CAPACITY, answer.gameName.Get());
            // The name fills 42 bytes, 8 to 49, which is 21 char16_t units, so the flag follows at
            // 50. The count starts at 52 to stay on a multiple of four, and ends the packet at 56.
            packet.WriteBool(50, answer.hasPassword);
            packet.WriteInt32(52, answer.maxPlayerCount);
            return packet;
        }

        Packet MakeJoinGame(const JoinGameRequest& request)
        {
            Packet packet(int(GamePacketId::JoinGame), BODY(JOIN_SIZE));
            packet.WriteInt32(8, request.hostPort);
            packet.WriteInt32(12, request.protocolVersion);
            packet.WriteString(16, TEXT_CAPACITY, request.password.Get());
            // Both texts take 42 bytes: the password from 16 to 57, the player name from 58 to 99.
            // A change of TEXT_CAPACITY moves every offset after the first text, here and in
            // ReadJoinGame.
            packet.WriteString(58, TEXT_CAPACITY, request.playerName.Get());
            packet.WriteBool(100, request.joinFlag);
            packet.WriteInt32(104, request.themeIndex);
            packet.WriteInt32(108, request.pictureIndex);
            packet.WriteInt32(112, request.colorIndex);
            // The SHA-256 digest is 32 bytes, so it runs from 116 to 147 and JOIN_SIZE has to
            // cover 148.
            packet.WriteBytes(116, request.secretDigest.data(), int(request.secretDigest.size()));
            return packet;
        }

        Packet MakeJoinGameAnswer(const JoinGameAnswer& answer)
        {
            Packet packet(int(GamePacketId::JoinGame), BODY(JOIN_ANSWER_SIZE));
            packet.WriteInt32(8, int(answer.result));
            // GameClient uses this id only when the result is Success and takes 0 otherwise.
            packet.WriteInt32(12, answer.playerId);
            return packet;
        }

        Packet MakeRejoinGame(const RejoinGameRequest& request)
        {
            Packet packet(int(GamePacketId::RejoinGame), BODY(REJOIN_SIZE));
            packet.WriteInt32(8, request.hostPort);
            packet.WriteInt32(12, request.playerId);
            // Carries the 32-byte secret itself, at 16 to 47, where the first join carried only
            // its digest.
            packet.WriteBytes(16, request.secret.data(), int(request.secret.size()));
            return packet;
        }

        QueryGameInfoAnswer ReadQueryGameInfoAnswer(const PacketReader& packet)
        {
            QueryGameInfoAnswer answer;
            // Written straight into the string's own buffer, which must therefore hold at least
            // TEXT_CAPACITY units.
            packet.ReadString(8, TEXT_CAPACITY, answer.gameName.GetData());
            answer.hasPassword = packet.ReadBool(50);
            answer.maxPlayerCount = packet.ReadInt32(52);
            return answer;
        }

        JoinGameRequest ReadJoinGame(const PacketReader& packet)
        {
            JoinGameRequest request;
            request.hostPort = packet.ReadInt32(8);
            request.protocolVersion = packet.ReadInt32(12);
            packet.ReadString(16, TEXT_CAPACITY, request.password.GetData());
            packet.ReadString(58, TEXT_CAPACITY, request.playerName.GetData());
            request.joinFlag = packet.ReadBool(100);
            request.themeIndex = packet.ReadInt32(104);
            request.pictureIndex = packet.ReadInt32(108);
            request.colorIndex = packet.ReadInt32(112);
            // The length comes from the array, not from the packet, so sender and receiver must
            // use the same digest type.
            packet.ReadBytes(116, request.secretDigest.data(), int(request.secretDigest.size()));
            return request;
        }

        JoinGameAnswer ReadJoinGameAnswer(const PacketReader& packet)
        {
            JoinGameAnswer answer;
            // The number is cast as it came, with no range check.
            answer.result = JoinGameResult(packet.ReadInt32(8));
            answer.playerId = packet.ReadInt32(12);
            return answer;
        }

        RejoinGameRequest ReadRejoinGame(const PacketReader& packet)
        {
            RejoinGameRequest request;
            request.hostPort = packet.ReadInt32(8);
            request.playerId = packet.ReadInt32(12);
            // Mirrors MakeRejoinGame: the secret follows the two integers at 8 and 12.
            packet.ReadBytes(16, request.secret.data(), int(request.secret.size()));
            return request;
        }
    }
}
