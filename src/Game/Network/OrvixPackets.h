#pragma once
// The online lobby protocol: the packets between OrvixClient and the lobby
// server, each one Packet (int32 id, int32 size, body) in one frame of the
// lobby connection. Each body is a record whose Transfer lists its fields at
// their offsets from the packet's start (the body starts at 8); the same
// record builds a packet and reads one, so both directions share one layout.
// Texts are cut to their field's capacity less one when built and terminated
// there when read.
//
// A received packet is used only when its size field equals its length and
// it is at least as long as its layout (GetServerPacketMinSize,
// GetClientPacketSize); anything else is dropped.
//
// The account password travels in the clear in Login: the protocol fixes
// that packet, and the connection is not encrypted.

#include "Game/Network/OrvixRecords.h"
#include "Game/Network/OrvixStatisticsBlock.h"

namespace Kvar
{
    enum class OrvixClientPacketID
    {
        Version = 0,
        Login = 2,
        AddCharacter = 4,
        RemoveCharacter = 5,
        SelectCharacter = 6,
        Logout = 8,
        QuitMatchedGame = 11,
        JoinChatChannel = 12,
        ChatMessage = 13,
        AddFriend = 14,
        RemoveFriend = 15,
        CreateCustomGame = 16,
        ChangeCustomGameStatus = 17,
        JoinCustomGame = 18,
        QuitCustomGame = 19,
        RequestCustomGameList = 20,
        GameHostTestReady = 21,
        PingResponse = 22,
        RequestPlayerInfo = 23,
        RequestGameHostTest = 24,
        ChangeAccountInfo = 25,
        ProxyJoinGame = 100,
        HostGameResponse = 101,
        ProxyData = 102,
        ProxyDisconnectPlayer = 103,
    };

    enum class OrvixServerPacketID
    {
        Empty = 0,
        InvalidVersion = 1,
        LoginResponse = 3,
        AddCharacterResponse = 4,
        CharacterList = 5,
        SelectedCharacter = 6,
        AddFriendResponse = 7,
        FriendList = 8,
        FindMatchedGameCancelled = 9,
        SetupMatchedGameServer = 10,
        WaitForMatchedGameServer = 11,
        MatchedGameResult = 12,
        ChatChannelJoined = 13,
        ChatChannelLeft = 14,
        ChatChannelPlayerList = 15,
        ChatMessage = 16,
        CustomGameCancelled = 17,
        CustomGameList = 18,
        CustomGameInfo = 19,
        CreateCustomGameResponse = 20,
        JoinCustomGameResponse = 21,
        ConnectToGameHost = 22,
        ServerSettings = 23,
        StartGameHostTest = 24,
        GameHostTestResult = 25,
        Ping = 26,
        PlayerInfo = 27,
        PlayerStatus = 28,
        HostGameRequest = 100,
        HostGameResult = 101,
        ProxyData = 102,
        ProxyDisconnected = 103,
        ProxyPlayerDisconnected = 104,
    };

    namespace OrvixPackets
    {
        constexpr int PROTOCOL_VERSION = 23;
        constexpr int CHAT_TEXT_CAPACITY = 201;
        constexpr int EMAIL_CAPACITY = 101;

        // The size of a client packet (ProxyData: its least, 8); -1 for an unknown id.
        int GetClientPacketSize(int id);
        // The length the client requires before reading a server packet's
        // body; -1 for an unknown id.
        int GetServerPacketMinSize(int id);

        // A body of one int32 at 8 (Version, the responses, MatchedGame
        // values, GameHostTestReady, ProxyDisconnectPlayer, ...).
        struct IntBody
        {
            int value = 0;
            template <class IO>
            void Transfer(IO& io)
            {
                io.Int(8, value);
            }
        };

        // A body of one float32 at 8 (Ping, PingResponse).
        struct FloatBody
        {
            float value = 0.0f;
            template <class IO>
            void Transfer(IO& io)
            {
                io.Float(8, value);
            }
        };

        // A body of one name at 8 (characters, friends, channels, player info requests).
        struct NameBody
        {
            OrvixText name;
            template <class IO>
            void Transfer(IO& io)
            {
                io.Text(8, name);
            }
        };

        // A list entry: a name at 8 and its OrvixListOp at 52.
        struct NameListBody
        {
            OrvixText name;
            int op = OrvixListOp::AddAndEnd;
            template <class IO>
            void Transfer(IO& io)
            {
                io.Text(8, name);
                io.Int(52, op);
            }
        };

        struct LoginBody
        {
            int localPort = 0;
            // Network order.
            uint32_t localAddress = 0;
            OrvixText accountName;
            OrvixText password;
            OrvixText versionLabel;
            template <class IO>
            void Transfer(IO& io)
            {
                io.Int(8, localPort);
                io.UInt(12, localAddress);
                io.Text(16, accountName);
                io.Text(58, password);
                io.Text(100, versionLabel);
            }
        };

        struct StatisticsBody
        {
            OrvixStatisticsBlock stats;
            template <class IO>
            void Transfer(IO& io)
            {
                IO block = io.At(8);
                stats.Transfer(block);
            }
        };

        struct ClientChatMessageBody
        {
            FixedString<CHAT_TEXT_CAPACITY> text;
            OrvixText targetName;
            int kind = 0;
            template <class IO>
            void Transfer(IO& io)
            {
                io.Text(8, text);
                io.Text(410, targetName);
                io.Int(452, kind);
            }
        };

        struct ServerChatMessageBody
        {
            OrvixText senderName;
            FixedString<CHAT_TEXT_CAPACITY> text;
            int kind = 0;
            template <class IO>
            void Transfer(IO& io)
            {
                io.Text(8, senderName);
                io.Text(50, text);
                io.Int(452, kind);
            }
        };

        struct CustomGameInfoBody
        {
            OrvixCustomGameInfo info;
            template <class IO>
            void Transfer(IO& io)
            {
                IO fields = io.At(8);
                info.Transfer(fields);
            }
        };

        struct CustomGameStatusBody
        {
            OrvixCustomGameStatus status;
            template <class IO>
            void Transfer(IO& io)
            {
                IO fields = io.At(8);
                status.Transfer(fields);
            }
        };

        struct JoinCustomGameBody
        {
            OrvixText gameName;
            OrvixText password;
            template <class IO>
            void Transfer(IO& io)
            {
                io.Text(8, gameName);
                io.Text(50, password);
            }
        };

        // The filter of RequestCustomGameList; an int option of -1 is any value.
        struct CustomGameListFilter
        {
            bool flag = false;
            int firstValue = 0;
            int secondValue = 10;
            bool bools[3] = {};
            GameOptions gameOptions = AnyGameOptions();

            // The join tab's filter without a user's choice: pirates on,
            // teams not locked, every speed and scalar any, quick start and
            // diplomatic victory off, victors 0.
            static GameOptions AnyGameOptions();
        };

        struct CustomGameListRequestBody
        {
            OrvixText nameFilter;
            CustomGameListFilter filter;
            template <class IO>
            void Transfer(IO& io)
            {
                io.Text(8, nameFilter);
                io.Bool(52, filter.flag);
                io.Int(56, filter.firstValue);
                io.Int(60, filter.secondValue);
                io.Bool(64, filter.bools[0]);
                io.Bool(65, filter.bools[1]);
                io.Bool(66, filter.bools[2]);
                TransferGameOptions(io, 68, filter.gameOptions);
            }
        };

        struct ChangeAccountInfoBody
        {
            // Empty: unchanged.
            OrvixText newPassword;
            FixedString<EMAIL_CAPACITY> newEmail;
            template <class IO>
            void Transfer(IO& io)
            {
                io.Text(8, newPassword);
                io.Text(50, newEmail);
            }
        };

        struct ProxyJoinGameBody
        {
            OrvixText gameName;
            OrvixText playerName;
            bool joinFlag = false;
            int themeIndex = 0;
            int pictureIndex = 0;
            int colorIndex = 0;
            template <class IO>
            void Transfer(IO& io)
            {
                io.Text(8, gameName);
                io.Text(50, playerName);
                io.Bool(92, joinFlag);
                io.Int(96, themeIndex);
                io.Int(100, pictureIndex);
                io.Int(104, colorIndex);
            }
        };

        struct HostGameResponseBody
        {
            int requestId = 0;
            // 0 accepted, 3 refused.
            int result = 0;
            template <class IO>
            void Transfer(IO& io)
            {
                io.Int(8, requestId);
                io.Int(12, result);
            }
        };

        // CreateCustomGameResponse, JoinCustomGameResponse.
        struct ResultFlagBody
        {
            int result = 0;
            bool flag = false;
            template <class IO>
            void Transfer(IO& io)
            {
                io.Int(8, result);
                io.Bool(12, flag);
            }
        };

        struct CustomGameListBody
        {
            OrvixCustomGameInfo info;
            int op = OrvixListOp::AddAndEnd;
            template <class IO>
            void Transfer(IO& io)
            {
                IO fields = io.At(8);
                info.Transfer(fields);
                io.Int(212, op);
            }
        };

        struct CustomGameInfoChangeBody
        {
            OrvixText gameName;
            OrvixCustomGameStatus status;
            template <class IO>
            void Transfer(IO& io)
            {
                io.Text(8, gameName);
                IO fields = io.At(52);
                status.Transfer(fields);
            }
        };

        struct ConnectToGameHostBody
        {
            OrvixText text;
            // Reach the host through the lobby server's relay.
            bool viaLobbyServer = false;
            int publicPort = 0;
            uint32_t publicAddress = 0;
            int privatePort = 0;
            uint32_t privateAddress = 0;
            template <class IO>
            void Transfer(IO& io)
            {
                io.Text(8, text);
                io.Bool(50, viaLobbyServer);
                io.Int(52, publicPort);
                io.UInt(56, publicAddress);
                io.Int(60, privatePort);
                io.UInt(64, privateAddress);
            }
        };

        // The lobby server's settings; the client keeps them as received.
        struct ServerSettings
        {
            float value = 0.0f;
            // The first is -1 until the server sends it (1: a machine that
            // hosts directly cannot be joined).
            int values[4] = {-1, 0, 0, 0};
            template <class IO>
            void Transfer(IO& io)
            {
                io.Float(8, value);
                io.Int(12, values[0]);
                io.Int(16, values[1]);
                io.Int(20, values[2]);
                io.Int(24, values[3]);
            }
        };

        struct PlayerInfoBody
        {
            OrvixPlayerInfo info;
            template <class IO>
            void Transfer(IO& io)
            {
                IO fields = io.At(8);
                info.Transfer(fields);
            }
        };

        struct PlayerStatusBody
        {
            OrvixPlayerInfo info;
            bool flag = false;
            template <class IO>
            void Transfer(IO& io)
            {
                IO fields = io.At(8);
                info.Transfer(fields);
                io.Bool(156, flag);
            }
        };

        struct HostGameRequestBody
        {
            int requestId = 0;
            OrvixText text;
            bool flag = false;
            int values[3] = {};
            template <class IO>
            void Transfer(IO& io)
            {
                io.Int(8, requestId);
                io.Text(12, text);
                io.Bool(54, flag);
                io.Int(56, values[0]);
                io.Int(60, values[1]);
                io.Int(64, values[2]);
            }
        };

        struct HostGameResultBody
        {
            int value1 = 0;
            OrvixText text;
            int value2 = 0;
            template <class IO>
            void Transfer(IO& io)
            {
                io.Int(8, value1);
                io.Text(12, text);
                io.Int(56, value2);
            }
        };

        // A client packet of the id holding the body's fields, at the id's size.
        template <class T>
        Packet MakeClientPacket(OrvixClientPacketID id, const T& body)
        {
            return MakeFieldPacket(int(id), GetClientPacketSize(int(id)), body);
        }

        // A server packet of the id at its least size.
        template <class T>
        Packet MakeServerPacket(OrvixServerPacketID id, const T& body)
        {
            return MakeFieldPacket(int(id), GetServerPacketMinSize(int(id)), body);
        }

        // A packet of a header alone.
        Packet MakeEmptyPacket(int id);
    }
}
