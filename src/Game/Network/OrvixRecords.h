#pragma once
// The records the game and the online lobby server share, each with its
// wire layout (offsets from the record's start; every integer is a
// little-endian 32-bit value, every text UTF-16 zero-terminated inside its
// fixed field, a bool one byte, padding zero when sent and meaningless when
// read). Each record lists its fields once in Transfer (PacketFields.h), at
// the offset where it sits in a packet.
//
// The options block is the game's GameOptions in its stored layout: its
// first 4 bytes are sent as zero and ignored when read.

#include "Game/Core/GameOptions.h"
#include "Game/Network/PacketFields.h"

#include "Engine/Archive/EnumText.h"

namespace Kvar
{
    namespace OrvixLayout
    {
        // Names, channels and games: at most 20 characters.
        constexpr int TEXT_CAPACITY = 21;
        constexpr int GAME_OPTIONS_SIZE = 44;
        constexpr int CUSTOM_GAME_STATUS_SIZE = 64;
        constexpr int CUSTOM_GAME_INFO_SIZE = 204;
        constexpr int PLAYER_INFO_SIZE = 148;
    }

    using OrvixText = FixedString<OrvixLayout::TEXT_CAPACITY>;

    // The options block of Transfer's writer and reader at the offset.
    template <class IO>
    void TransferGameOptions(IO& io, int offset, GameOptions& options)
    {
        IO block = io.At(offset);
        block.Bool(4, options.arePiratesActive);
        block.Bool(5, options.areTeamsLocked);
        block.Enum(8, options.buildSpeed);
        block.Enum(12, options.cultureSpeed);
        block.Enum(16, options.researchSpeed);
        block.Enum(20, options.incomeSpeed);
        block.Enum(24, options.shipPhysicsSpeed);
        block.Enum(28, options.fleetSupplyScalar);
        block.Bool(32, options.useQuickStart);
        block.Bool(33, options.diplomaticVictoryEnabled);
        block.Enum(36, options.numberOfVictors);
        block.Enum(40, options.diplomaticPointsSpeed);
    }

    // The state of a hosted custom game, 64 bytes.
    struct OrvixCustomGameStatus
    {
        bool isSetup = false;
        bool isStarted = false;
        int humanCount = 0;
        int aiCount = 0;
        int availableCount = 0;
        int availableForFriendsCount = 0;
        GameOptions gameOptions;

        template <class IO>
        void Transfer(IO& io)
        {
            io.Bool(0, isSetup);
            io.Bool(1, isStarted);
            io.Int(4, humanCount);
            io.Int(8, aiCount);
            io.Int(12, availableCount);
            io.Int(16, availableForFriendsCount);
            TransferGameOptions(io, 20, gameOptions);
        }
    };

    // One custom game as its host creates it and as the server lists it, 204 bytes.
    struct OrvixCustomGameInfo
    {
        bool hostOnProxyServer = false;
        int hostPort = 0;
        OrvixText gameName;
        // Sent by a host when it creates its game; never kept from a list.
        OrvixText password;
        // True: a galaxy scenario is played; false: a saved game is continued.
        bool isNewGame = true;
        OrvixText scenarioOrSaveName;
        // -1 for a new game.
        int saveValue = -1;
        OrvixCustomGameStatus status;
        // Whether a listed game asks for a password: the lobby client notes
        // it before blanking the password. Kept here only, never sent.
        bool hasPassword = false;

        template <class IO>
        void Transfer(IO& io)
        {
            io.Bool(0, hostOnProxyServer);
            io.Int(4, hostPort);
            io.Text(8, gameName);
            io.Text(50, password);
            io.Bool(92, isNewGame);
            io.Text(94, scenarioOrSaveName);
            io.Int(136, saveValue);
            IO statusFields = io.At(140);
            status.Transfer(statusFields);
        }
    };

#define KVAR_ORVIX_PLAYER_STATE(X, XN) X(NotLoggedIn) X(InChatLobby) X(InGameLobby) X(InStartedGame)
    KVAR_NAMED_ENUM(OrvixPlayerState, KVAR_ORVIX_PLAYER_STATE)

    // One player as the server describes it, 148 bytes.
    struct OrvixPlayerInfo
    {
        OrvixText name;
        bool isLoggedIn = false;
        OrvixText channelName;
        float latency = 0.0f;
        // Empty when in no game.
        OrvixText gameName;
        bool isGameStarted = false;
        // Shown by the player information window; the server's meaning.
        int gameCounts[3] = {};

        OrvixPlayerState::Enum GetState() const;

        template <class IO>
        void Transfer(IO& io)
        {
            io.Text(0, name);
            io.Bool(42, isLoggedIn);
            io.Text(44, channelName);
            io.Float(88, latency);
            io.Text(92, gameName);
            io.Bool(134, isGameStarted);
            io.Int(136, gameCounts[0]);
            io.Int(140, gameCounts[1]);
            io.Int(144, gameCounts[2]);
        }
    };

    // The matched-game kinds 0 to 12 and their team layout.
    struct OrvixGameTypeLayout
    {
        bool flag = false;
        int teamCount = -1;
        int playersPerTeam = -1;
    };

    constexpr int ORVIX_GAME_TYPE_COUNT = 13;
    // Another type is a reported fault and {false, -1, -1}.
    OrvixGameTypeLayout GetOrvixGameTypeLayout(int gameType);

    // The int32 op of the list packets.
    struct OrvixListOp
    {
        enum : int
        {
            Add = 0,         // more follow
            AddAndEnd = 1,   // the batch's last entry
            Remove = 2,      // for the custom game list: clear the list
        };
    };

#define KVAR_ORVIX_GAME_STATUS(X, XN)                                                                               \
    X(None) X(FindingMatchedGame) X(SettingUpMatchedGameServer) X(WaitingForMatchedGameServer) X(PlayingMatchedGame) \
        X(PlayingCustomGameAsHost) X(PlayingCustomGameAsClient)
    // The lobby client's game status.
    KVAR_NAMED_ENUM(OrvixGameStatus, KVAR_ORVIX_GAME_STATUS)
}
