#pragma once
// The game connection's packets between GameClient and GameServer, ids 0 to
// 5, each one Packet (a frame of its socket). Both ends run this program's
// one build, so the layouts below are the whole contract:
//
// | id | name             | size   | body (offsets from the packet start)                        |
// |  0 | Ping             | 12     | 8 float32 the server's real time when sent                   |
// |  1 | VerifyConnection | 12     | 8 int32 (client: protocol version; server: answer value)     |
// |  2 | CommandData      | 8 + n  | 8 the command bytes                                          |
// |  3 | QueryGameInfo    | 12     | 8 int32 protocol version                                     |
// |  3 | ... answer       | 56     | 8 char16[21] game name; 50 bool has password; 52 int32 max   |
// |  4 | JoinGame         | 148    | 8 int32 host port; 12 int32 version; 16 char16[21] password; |
// |    |                  |        | 58 char16[21] player name; 100 bool join flag; 104/108/112   |
// |    |                  |        | int32 theme, picture, colour; 116 byte[32] secret digest     |
// |  4 | ... answer       | 16     | 8 int32 JoinGameResult; 12 int32 player id (0: not joined)   |
// |  5 | RejoinGame       | 48     | 8 int32 host port; 12 int32 player id; 16 byte[32] secret    |
//
// A joiner draws a 32-byte secret from the operating system and sends its
// SHA-256 digest with JoinGame; after a host migration RejoinGame carries the
// secret itself, which the new host checks against the digest, so no other
// machine can take over a player's id.

#include "Engine/Network/Packet.h"
#include "Engine/Network/Sha256.h"
#include "Engine/String/FixedString.h"

namespace Kvar
{
    enum class GamePacketId
    {
        Ping = 0,
        VerifyConnection = 1,
        CommandData = 2,
        QueryGameInfo = 3,
        JoinGame = 4,
        RejoinGame = 5,
    };

    enum class JoinGameResult
    {
        Success = 0,
        GameNotFound = 1,
        GameIsFull = 2,
        Rejected = 3,
        InvalidPassword = 4,
        AlreadyJoined = 5,
    };

    // The name; another value is a reported fault and NULL.
    const char16_t* JoinGameResultToString(JoinGameResult result);

    using JoinSecret = std::array<uint8_t, 32>;

    namespace GamePackets
    {
        constexpr int PROTOCOL_VERSION = 12;
        // What a server answers to VerifyConnection; the client requires it.
        constexpr int VERIFICATION_ANSWER = 0x4B565231;
        // Texts carried in a fixed field: at most 20 characters.
        constexpr int TEXT_CAPACITY = 21;

        constexpr int PING_SIZE = 12;
        constexpr int VERIFY_SIZE = 12;
        constexpr int QUERY_SIZE = 12;
        constexpr int QUERY_ANSWER_SIZE = 56;
        constexpr int JOIN_SIZE = 148;
        constexpr int JOIN_ANSWER_SIZE = 16;
        constexpr int REJOIN_SIZE = 48;

        struct QueryGameInfoAnswer
        {
            FixedString<TEXT_CAPACITY> gameName;
            bool hasPassword = false;
            int maxPlayerCount = 0;
        };

        struct JoinGameRequest
        {
            int hostPort = 0;
            int protocolVersion = PROTOCOL_VERSION;
            FixedString<TEXT_CAPACITY> password;
            FixedString<TEXT_CAPACITY> playerName;
            bool joinFlag = false;
            int themeIndex = 0;
            int pictureIndex = 0;
            int colorIndex = 0;
            Sha256Digest secretDigest{};
        };

        struct JoinGameAnswer
        {
            JoinGameResult result = JoinGameResult::Success;
            int playerId = 0;
        };

        struct RejoinGameRequest
        {
            int hostPort = 0;
            int playerId = 0;
            JoinSecret secret{};
        };

        Packet MakePing(float time);
        Packet MakeVerifyConnection(int value);
        Packet MakeQueryGameInfo(int protocolVersion);
        Packet MakeQueryGameInfoAnswer(const QueryGameInfoAnswer& answer);
        Packet MakeJoinGame(const JoinGameRequest& request);
        Packet MakeJoinGameAnswer(const JoinGameAnswer& answer);
        Packet MakeRejoinGame(const RejoinGameRequest& request);

        // The readers expect a whole packet of at least the layout's size.
        QueryGameInfoAnswer ReadQueryGameInfoAnswer(const PacketReader& packet);
        JoinGameRequest ReadJoinGame(const PacketReader& packet);
        JoinGameAnswer ReadJoinGameAnswer(const PacketReader& packet);
        RejoinGameRequest ReadRejoinGame(const PacketReader& packet);
    }
}
