/*
 * Builds Orvix network packets from filled bodies and compares them byte for byte with sequences
 * written out by hand. Paired fixtures supply the data: one function fills a record, its twin
 * spells out the bytes that record must become, so the two have to be changed together. The tests
 * put packets and bytes into rows, and a shared checker compares each row and, where the row
 * allows it, reads the bytes back and builds the packet a second time. Two further tests cover
 * what reading does with overlong or out-of-range input, and the lookup tables for statistics,
 * game types, player states and packet sizes.
 */
#include "Engine/Network/EndPoint.h"
#include "Game/Core/GameStatType.h"
#include "Game/Network/OrvixPackets.h"
#include "Support/PacketBytes.h"
#include "Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace Kvar::Test
{
    namespace
    {
        // A bool takes a single byte on the wire, so the byte lists below follow it with padding
        // wherever a wider field comes next.
        Bytes B(bool value) { return {uint8_t(value ? 1 : 0)}; }
        // Zero filler that brings the next field to its alignment: 4 bytes for numbers, 2 for
        // text. In the player record the name ends at 42, the bool and one pad byte bring the
        // channel name to 44, and two more after its end at 86 bring the float to 88.
        Bytes Pad(int count) { return Fill(count, 0); }

        // A text field has a fixed width whatever the text's length: 21 two-byte characters, the
        // terminator included, make 42 bytes. That is why a body holding just one name needs
        // Pad(2) to reach 44.
        Bytes Name(const std::string& text) { return TextField(text, OrvixLayout::TEXT_CAPACITY); }

        // The size counts the whole packet, these 8 bytes included, so a packet without a body is
        // Header(id, 8). Ids are passed as plain numbers so that renumbering an enum value fails a
        // row instead of changing both sides at once.
        Bytes Header(int id, int size) { return Join({I32(id), I32(size)}); }

        // Neighbouring fields get different values where possible, so that two swapped fields show
        // up in the bytes. The twin below must list the numeric value of each enumerator chosen
        // here.
        GameOptions SomeOptions()
        {
            // Fields not assigned here keep their defaults, and the reading test compares whole
            // GameOptions objects, so a field added to the type takes part in that comparison too.
            GameOptions options;
            options.arePiratesActive = false;
            options.areTeamsLocked = true;
            options.buildSpeed = BuildSpeed::Fast;
            options.cultureSpeed = CultureSpeed::Slow;
            options.researchSpeed = ResearchSpeed::Faster;
            options.incomeSpeed = IncomeSpeed::Normal;
            options.shipPhysicsSpeed = ShipPhysicsSpeed::Fast;
            options.fleetSupplyScalar = FleetSupplyScalar::Large;
            options.useQuickStart = true;
            options.diplomaticVictoryEnabled = true;
            options.numberOfVictors = NumberOfVictors::Three;
            options.diplomaticPointsSpeed = DiplomaticPointsSpeed::Slow;
            return options;
        }

        Bytes SomeOptionsBytes()
        {
            // Adds up to 44 bytes: 4 unused, 4 for the first two flags, 24 for six numbers, 4 for
            // the next two flags and 8 for the last two numbers. Build speed therefore sits at
            // offset 8, which the reading test relies on when it overwrites that number.
            return Join({Pad(4),                  // unused
                         B(false), B(true), Pad(2), // pirates, teams locked
                         I32(2), I32(0), I32(3), I32(1), I32(2), I32(2), // the six speeds and the scalar
                         B(true), B(true), Pad(2), // quick start, diplomatic victory
                         I32(2), I32(0)});         // victors, diplomatic points speed
        }

        // The four counts all differ, so a pair written in the wrong order cannot go unnoticed.
        OrvixCustomGameStatus SomeStatus()
        {
            OrvixCustomGameStatus status;
            status.isSetup = true;
            status.isStarted = false;
            status.humanCount = 2;
            status.aiCount = 3;
            status.availableCount = 4;
            status.availableForFriendsCount = 1;
            status.gameOptions = SomeOptions();
            return status;
        }

        Bytes SomeStatusBytes()
        {
            // The flags and their padding take 4 bytes and the counts 16, so the options block
            // starts at offset 20 and the record is 20 + 44 = 64 bytes long. Inside a packet the
            // options then begin at 8 + 20 = 28.
            return Join({B(true), B(false), Pad(2), I32(2), I32(3), I32(4), I32(1), SomeOptionsBytes()});
        }

        // Holds a complete status, which in turn holds the options, so one custom game packet
        // exercises three nested records.
        OrvixCustomGameInfo SomeGame()
        {
            OrvixCustomGameInfo info;
            info.hostOnProxyServer = true;
            info.hostPort = 6112;
            info.gameName = u"Nebula Cup";
            info.password = u"pw";
            info.isNewGame = false;
            info.scenarioOrSaveName = u"Save 7";
            info.saveValue = 9;
            info.status = SomeStatus();
            return info;
        }

        Bytes SomeGameBytes(const std::string& password = "pw")
        {
            // Runs to 204 bytes: 8 up to the first text, two texts to 92, a flag and one pad byte
            // to 94, the third text to 136, the number to 140, then the 64-byte status. One pad
            // byte is enough after the flag because text needs an even offset only.
            return Join({B(true), Pad(3), I32(6112), Name("Nebula Cup"), Name(password), B(false), Pad(1),
                         Name("Save 7"), I32(9), SomeStatusBytes()});
        }

        // Both flags are set and both names filled, so the bytes show where each lands between the
        // padding. The three game counts differ to pin their order.
        OrvixPlayerInfo SomePlayer()
        {
            OrvixPlayerInfo info;
            info.name = u"RaceA Pilot";
            info.isLoggedIn = true;
            info.channelName = u"Lobby";
            info.latency = 0.25f;
            info.gameName = u"Nebula Cup";
            info.isGameStarted = true;
            info.gameCounts[0] = 5;
            info.gameCounts[1] = 6;
            info.gameCounts[2] = 7;
            return info;
        }

        Bytes SomePlayerBytes()
        {
            // Totals 148 bytes: the float stands at 88, the game name runs from 92 to 134, the
            // flag and its pad byte follow, and the three counts start at 136.
            return Join({Name("RaceA Pilot"), B(true), Pad(1), Name("Lobby"), Pad(2), F32(0.25f), Name("Nebula Cup"),
                         B(true), Pad(1), I32(5), I32(6), I32(7)});
        }

        // Fills two of the ship builder slots and one of the ability level slots. The remaining
        // slots must go out as zeros, since the lists have a fixed width in the record whatever
        // their counts say.
        OrvixStatisticsBlock SomeStats()
        {
            OrvixStatisticsBlock stats;
            stats.isValid = true;
            stats.hasWon = false;
            stats.hasLost = true;
            stats.playerDefName = u"PlayerRaceA";
            stats.isRaceRandom = true;
            stats.gameTimeSeconds = 1.5f;
            // Each value equals its own index, so a value that is shifted or skipped shows at once
            // which entry moved.
            for (int i = 0; i < OrvixStatisticsBlock::VALUE_COUNT; ++i)
            {
                stats.values[i] = float(i);
            }
            stats.shipBuilderCount = 2;
            stats.shipBuilderIndices[0] = 11;
            stats.shipBuilderIndices[1] = 12;
            stats.abilityLevelCount = 1;
            stats.abilityLevelIndices[0] = 21;
            return stats;
        }

        Bytes SomeStatsBytes()
        {
            // The values are collected first because they form one run in the middle of the
            // record: 114 floats of 4 bytes are 456 bytes, from offset 116 to 572.
            Bytes values;
            for (int i = 0; i < OrvixStatisticsBlock::VALUE_COUNT; ++i)
            {
                values = Join({values, F32(float(i))});
            }
            // The race name field is wider than the others, 50 characters or 100 bytes, so it ends
            // at 104 and the time stands at 108. The ship builder list has room for 2 + 14 = 16
            // indices and the ability list for 1 + 19 = 20, which brings the last pad to 728 and
            // the record to 732 bytes.
            return Join({B(true), B(false), B(true), Pad(1), TextField("PlayerRaceA", 50), B(true), Pad(3), F32(1.5f),
                         Pad(4), values, Pad(4),                             // 116: the 114 values; 572 unlisted
                         I32(2), I32(11), I32(12), Pad(14 * 4),              // 576: ship builders
                         I32(1), I32(21), Pad(19 * 4), Pad(4)});             // 644: ability levels; unused
        }

        // A packet as built, its bytes, and the packet built again from what
        // a reader of those bytes took: both directions share the layout.
        struct Row
        {
            // Printed with a failed comparison, the sole hint as to which packet of a long table
            // broke.
            const char* name;
            Packet packet;
            Bytes expected;
            // May be null, and then the row checks building alone. The tables leave it null for
            // packets without a field body, for raw data, and for body types that another row
            // already reads back.
            std::function<Packet(const PacketReader&)> rebuild;
        };

        // Returns a function that reads a T from the bytes and builds the same client packet from
        // it. T must be the body type that belongs to the id. The id is captured by value because
        // the function runs later, inside ExpectRows.
        template <class T>
        std::function<Packet(const PacketReader&)> ClientAgain(OrvixClientPacketID id)
        {
            return [id](const PacketReader& reader) {
                return OrvixPackets::MakeClientPacket(id, ReadFieldPacket<T>(reader));
            };
        }

        // The server counterpart of ClientAgain. The two stay apart because ids are numbered per
        // direction: 16 creates a custom game when a client sends it and is a chat message when
        // the server does.
        template <class T>
        std::function<Packet(const PacketReader&)> ServerAgain(OrvixServerPacketID id)
        {
            return [id](const PacketReader& reader) {
                return OrvixPackets::MakeServerPacket(id, ReadFieldPacket<T>(reader));
            };
        }

        void ExpectRows(const std::vector<Row>& rows)
        {
            for (const Row& row : rows)
            {
                // Kept in a local because the PacketReader below gets a pointer into these bytes,
                // which must outlive the read.
                const Bytes bytes = Of(row.packet);
                EXPECT_EQ(row.expected, bytes) << row.name;
                // The second comparison is again with the expected bytes, not with the first
                // build. A field that is written but not read comes back as its default and fails
                // here, provided the row gave it some other value.
                if (row.rebuild)
                {
                    EXPECT_EQ(row.expected, Of(row.rebuild(PacketReader(bytes.data(), int(bytes.size()))))) << row.name;
                }
            }
        }

        // Lets a table row state a one-name body inline. The same body serves both directions, for
        // instance client packet 4 and server packet 6.
        OrvixPackets::NameBody NameOf(const char16_t* name)
        {
            OrvixPackets::NameBody body;
            body.name = name;
            return body;
        }

        // The operation is passed as a plain number, and the rows use 0, 1 and 2 to show that it
        // is written through unchanged after the name and its padding, at packet offset 52.
        OrvixPackets::NameListBody ListEntry(const char16_t* name, int op)
        {
            OrvixPackets::NameListBody body;
            body.name = name;
            body.op = op;
            return body;
        }
    }

    // Checks the record lengths first and the contents afterwards. These are EXPECT checks, so a
    // wrong length does not stop the rows from running, and both results help to find the field at
    // fault.
    TEST(OrvixPacketsTest, RecordsKeepTheirLayoutsByteForByte)
    {
        using namespace OrvixPackets;
        // Each record inside the packet that carries it whole at offset 8.
        EXPECT_EQ(OrvixLayout::GAME_OPTIONS_SIZE, int(SomeOptionsBytes().size()));
        // Guards the handwritten bytes as much as the constants: the sizes must come out as 44,
        // 64, 204, 148 and 732. The packet sizes in the rows are these plus 8, for example 204 + 8
        // = 212.
        EXPECT_EQ(OrvixLayout::CUSTOM_GAME_STATUS_SIZE, int(SomeStatusBytes().size()));
        EXPECT_EQ(OrvixLayout::CUSTOM_GAME_INFO_SIZE, int(SomeGameBytes().size()));
        EXPECT_EQ(OrvixLayout::PLAYER_INFO_SIZE, int(SomePlayerBytes().size()));
        EXPECT_EQ(OrvixStatisticsBlock::SIZE, int(SomeStatsBytes().size()));

        // The last row uses a default StatisticsBody, which must give 732 zero bytes. That pins
        // the defaults of the block: a field starting at anything but zero would break it.
        ExpectRows({
            {"status", MakeClientPacket(OrvixClientPacketID::ChangeCustomGameStatus, CustomGameStatusBody{SomeStatus()}),
             Join({Header(17, 72), SomeStatusBytes()}), ClientAgain<CustomGameStatusBody>(OrvixClientPacketID::ChangeCustomGameStatus)},
            {"custom game", MakeClientPacket(OrvixClientPacketID::CreateCustomGame, CustomGameInfoBody{SomeGame()}),
             Join({Header(16, 212), SomeGameBytes()}), ClientAgain<CustomGameInfoBody>(OrvixClientPacketID::CreateCustomGame)},
            {"player", MakeServerPacket(OrvixServerPacketID::PlayerInfo, PlayerInfoBody{SomePlayer()}),
             Join({Header(27, 156), SomePlayerBytes()}), ServerAgain<PlayerInfoBody>(OrvixServerPacketID::PlayerInfo)},
            {"statistics: 732 bytes in a 740-byte packet",
             MakeClientPacket(OrvixClientPacketID::QuitCustomGame, StatisticsBody{SomeStats()}),
             Join({Header(19, 740), SomeStatsBytes()}), ClientAgain<StatisticsBody>(OrvixClientPacketID::QuitCustomGame)},
            {"empty statistics", MakeClientPacket(OrvixClientPacketID::QuitMatchedGame, StatisticsBody{}),
             Join({Header(11, 740), Pad(732)}), nullptr},
        });
    }

    TEST(OrvixPacketsTest, EveryClientPacketKeepsItsLayout)
    {
        using namespace OrvixPackets;
        // Each number takes 4 bytes, the port included, and the address goes out in its written
        // order 127, 0, 0, 1. Three texts end the fields at 8 + 8 + 126 = 142, so two pad bytes
        // round the packet up to 144.
        LoginBody login;
        login.localPort = 50000;
        login.localAddress = MakeIpAddress(127, 0, 0, 1);
        login.accountName = u"Account";
        login.password = u"Secret";
        login.versionLabel = u"1.0";
        // Clients send the text first and the target name after it; the server's chat message has
        // the name first. Both are 456 bytes long, so the size alone would not reveal a mix-up.
        ClientChatMessageBody chat;
        chat.text = u"Hello";
        chat.targetName = u"Friend";
        chat.kind = 3;
        // Sets nothing but the name filter. The rest of the expected row, from the 0 and the 10 to
        // the options block, records the defaults of this body, so changing a default there means
        // changing the row.
        CustomGameListRequestBody request;
        request.nameFilter = u"Neb";
        // The new e-mail has a field of 101 characters, 202 bytes, behind an ordinary 42-byte text
        // that stays unset here: 8 + 42 + 202 = 252.
        ChangeAccountInfoBody account;
        account.newEmail = u"a@b.c";
        // The two names take 84 bytes, already a multiple of 4, so no padding comes between them
        // and the flag. The flag then needs three pad bytes before the indices, for 108 in total.
        ProxyJoinGameBody proxyJoin;
        proxyJoin.gameName = u"Nebula Cup";
        proxyJoin.playerName = u"RaceA Pilot";
        proxyJoin.joinFlag = true;
        proxyJoin.themeIndex = 1;
        proxyJoin.pictureIndex = 2;
        proxyJoin.colorIndex = 3;
        JoinCustomGameBody join;
        join.gameName = u"Nebula Cup";
        join.password = u"pw";
        // Payload of the ProxyData row, which has no field body: the bytes follow the header as
        // they are and without rounding, so the size is 8 + 3 = 11. CreatePacket hands over
        // ownership, hence the unique_ptr around it, and the row copies the packet before that
        // temporary is destroyed.
        const uint8_t data[] = {9, 8, 7};

        // The join tab's default filter: any speed (-1), pirates on, victors 0.
        const Bytes anyOptions = Join({Pad(4), B(true), B(false), Pad(2), I32(-1), I32(-1), I32(-1), I32(-1), I32(-1),
                                       I32(-1), B(false), B(false), Pad(2), I32(0), I32(-1)});
        ExpectRows({
            {"Version", MakeClientPacket(OrvixClientPacketID::Version, IntBody{PROTOCOL_VERSION}),
             Join({Header(0, 12), I32(23)}), ClientAgain<IntBody>(OrvixClientPacketID::Version)},
            {"Login", MakeClientPacket(OrvixClientPacketID::Login, login),
             Join({Header(2, 144), I32(50000), {127, 0, 0, 1}, Name("Account"), Name("Secret"), Name("1.0"), Pad(2)}),
             ClientAgain<LoginBody>(OrvixClientPacketID::Login)},
            {"AddCharacter", MakeClientPacket(OrvixClientPacketID::AddCharacter, NameOf(u"RaceA Pilot")),
             Join({Header(4, 52), Name("RaceA Pilot"), Pad(2)}), ClientAgain<NameBody>(OrvixClientPacketID::AddCharacter)},
            {"RemoveCharacter", MakeClientPacket(OrvixClientPacketID::RemoveCharacter, NameOf(u"X")),
             Join({Header(5, 52), Name("X"), Pad(2)}), nullptr},
            {"SelectCharacter", MakeClientPacket(OrvixClientPacketID::SelectCharacter, NameOf(u"X")),
             Join({Header(6, 52), Name("X"), Pad(2)}), nullptr},
            {"Logout", MakeEmptyPacket(int(OrvixClientPacketID::Logout)), Header(8, 8), nullptr},
            {"JoinChatChannel", MakeClientPacket(OrvixClientPacketID::JoinChatChannel, NameOf(u"Lobby")),
             Join({Header(12, 52), Name("Lobby"), Pad(2)}), nullptr},
            {"ChatMessage", MakeClientPacket(OrvixClientPacketID::ChatMessage, chat),
             Join({Header(13, 456), TextField("Hello", 201), Name("Friend"), I32(3)}),
             ClientAgain<ClientChatMessageBody>(OrvixClientPacketID::ChatMessage)},
            {"AddFriend", MakeClientPacket(OrvixClientPacketID::AddFriend, NameOf(u"Friend")),
             Join({Header(14, 52), Name("Friend"), Pad(2)}), nullptr},
            {"RemoveFriend", MakeClientPacket(OrvixClientPacketID::RemoveFriend, NameOf(u"Friend")),
             Join({Header(15, 52), Name("Friend"), Pad(2)}), nullptr},
            {"JoinCustomGame", MakeClientPacket(OrvixClientPacketID::JoinCustomGame, join),
             Join({Header(18, 92), Name("Nebula Cup"), Name("pw")}),
             ClientAgain<JoinCustomGameBody>(OrvixClientPacketID::JoinCustomGame)},
            {"RequestCustomGameList", MakeClientPacket(OrvixClientPacketID::RequestCustomGameList, request),
             Join({Header(20, 112), Name("Neb"), Pad(2), B(false), Pad(3), I32(0), I32(10), B(false), B(false),
                   B(false), Pad(1), anyOptions}),
             ClientAgain<CustomGameListRequestBody>(OrvixClientPacketID::RequestCustomGameList)},
            {"GameHostTestReady", MakeClientPacket(OrvixClientPacketID::GameHostTestReady, IntBody{6112}),
             Join({Header(21, 12), I32(6112)}), nullptr},
            {"PingResponse", MakeClientPacket(OrvixClientPacketID::PingResponse, FloatBody{2.5f}),
             Join({Header(22, 12), F32(2.5f)}), ClientAgain<FloatBody>(OrvixClientPacketID::PingResponse)},
            {"RequestPlayerInfo", MakeClientPacket(OrvixClientPacketID::RequestPlayerInfo, NameOf(u"P")),
             Join({Header(23, 52), Name("P"), Pad(2)}), nullptr},
            {"RequestGameHostTest", MakeEmptyPacket(int(OrvixClientPacketID::RequestGameHostTest)), Header(24, 8),
             nullptr},
            {"ChangeAccountInfo", MakeClientPacket(OrvixClientPacketID::ChangeAccountInfo, account),
             Join({Header(25, 252), Name(""), TextField("a@b.c", 101)}),
             ClientAgain<ChangeAccountInfoBody>(OrvixClientPacketID::ChangeAccountInfo)},
            {"ProxyJoinGame", MakeClientPacket(OrvixClientPacketID::ProxyJoinGame, proxyJoin),
             Join({Header(100, 108), Name("Nebula Cup"), Name("RaceA Pilot"), B(true), Pad(3), I32(1), I32(2), I32(3)}),
             ClientAgain<ProxyJoinGameBody>(OrvixClientPacketID::ProxyJoinGame)},
            {"HostGameResponse", MakeClientPacket(OrvixClientPacketID::HostGameResponse, HostGameResponseBody{7, 3}),
             Join({Header(101, 16), I32(7), I32(3)}), ClientAgain<HostGameResponseBody>(OrvixClientPacketID::HostGameResponse)},
            {"ProxyData", *std::unique_ptr<Packet>(CreatePacket(int(OrvixClientPacketID::ProxyData), data, 3)),
             Join({Header(102, 11), {9, 8, 7}}), nullptr},
            {"ProxyDisconnectPlayer", MakeClientPacket(OrvixClientPacketID::ProxyDisconnectPlayer, IntBody{4}),
             Join({Header(103, 12), I32(4)}), nullptr},
        });
    }

    TEST(OrvixPacketsTest, EveryServerPacketKeepsItsLayout)
    {
        using namespace OrvixPackets;
        // The name comes first here, at offset 8, then the 201-character text at 50 and the kind
        // at 452.
        ServerChatMessageBody chat;
        chat.senderName = u"Sender";
        chat.text = u"Hi";
        chat.kind = 2;
        // The operation follows the 204-byte game record at packet offset 212. Add is the value 0,
        // as the expected I32(0) shows.
        CustomGameListBody listed{SomeGame(), OrvixListOp::Add};
        // Here the game name stands in front of the status, so two pad bytes are needed after its
        // 42 bytes before the 64-byte status: 8 + 44 + 64 = 116.
        CustomGameInfoChangeBody change;
        change.gameName = u"Nebula Cup";
        change.status = SomeStatus();
        // The two ports and the two addresses differ from each other, so exchanging the public and
        // the private pair fails the row. Each port precedes its address.
        ConnectToGameHostBody host;
        host.text = u"Nebula Cup";
        host.viaLobbyServer = true;
        host.publicPort = 1;
        host.publicAddress = MakeIpAddress(10, 0, 0, 2);
        host.privatePort = 3;
        host.privateAddress = MakeIpAddress(192, 168, 0, 4);
        ServerSettings settings;
        settings.value = 0.5f;
        settings.values[0] = 1;
        settings.values[1] = 2;
        settings.values[2] = 3;
        settings.values[3] = 4;
        // The request id comes before the text, which therefore starts at 12 and ends at 54; the
        // flag and one pad byte bring the three values to 56.
        HostGameRequestBody request;
        request.requestId = 8;
        request.text = u"Joiner";
        request.flag = true;
        request.values[0] = 1;
        request.values[1] = 2;
        request.values[2] = 3;
        // The text stands between the two values and ends at 54, so unlike the request above it is
        // followed by two pad bytes and then the second value at 56.
        HostGameResultBody result;
        result.value1 = 2;
        result.text = u"Nebula Cup";
        result.value2 = 0;

        // Packets of one body type differ only in their id, so one row per type reads back and the
        // others just confirm the id, the size and the bytes.
        ExpectRows({
            {"InvalidVersion", MakeEmptyPacket(int(OrvixServerPacketID::InvalidVersion)), Header(1, 8), nullptr},
            {"LoginResponse", MakeServerPacket(OrvixServerPacketID::LoginResponse, IntBody{1}),
             Join({Header(3, 12), I32(1)}), ServerAgain<IntBody>(OrvixServerPacketID::LoginResponse)},
            {"CharacterList", MakeServerPacket(OrvixServerPacketID::CharacterList, ListEntry(u"C", 1)),
             Join({Header(5, 56), Name("C"), Pad(2), I32(1)}), ServerAgain<NameListBody>(OrvixServerPacketID::CharacterList)},
            {"SelectedCharacter", MakeServerPacket(OrvixServerPacketID::SelectedCharacter, NameOf(u"C")),
             Join({Header(6, 52), Name("C"), Pad(2)}), nullptr},
            {"FriendList", MakeServerPacket(OrvixServerPacketID::FriendList, ListEntry(u"F", 2)),
             Join({Header(8, 56), Name("F"), Pad(2), I32(2)}), nullptr},
            {"SetupMatchedGameServer", MakeServerPacket(OrvixServerPacketID::SetupMatchedGameServer, IntBody{5}),
             Join({Header(10, 12), I32(5)}), nullptr},
            {"ChatChannelPlayerList", MakeServerPacket(OrvixServerPacketID::ChatChannelPlayerList, ListEntry(u"P", 0)),
             Join({Header(15, 56), Name("P"), Pad(2), I32(0)}), nullptr},
            {"ChatMessage", MakeServerPacket(OrvixServerPacketID::ChatMessage, chat),
             Join({Header(16, 456), Name("Sender"), TextField("Hi", 201), I32(2)}),
             ServerAgain<ServerChatMessageBody>(OrvixServerPacketID::ChatMessage)},
            {"CustomGameList", MakeServerPacket(OrvixServerPacketID::CustomGameList, listed),
             Join({Header(18, 216), SomeGameBytes(), I32(0)}), ServerAgain<CustomGameListBody>(OrvixServerPacketID::CustomGameList)},
            {"CustomGameInfo", MakeServerPacket(OrvixServerPacketID::CustomGameInfo, change),
             Join({Header(19, 116), Name("Nebula Cup"), Pad(2), SomeStatusBytes()}),
             ServerAgain<CustomGameInfoChangeBody>(OrvixServerPacketID::CustomGameInfo)},
            {"CreateCustomGameResponse", MakeServerPacket(OrvixServerPacketID::CreateCustomGameResponse, ResultFlagBody{0, true}),
             Join({Header(20, 16), I32(0), B(true), Pad(3)}), ServerAgain<ResultFlagBody>(OrvixServerPacketID::CreateCustomGameResponse)},
            {"ConnectToGameHost", MakeServerPacket(OrvixServerPacketID::ConnectToGameHost, host),
             Join({Header(22, 68), Name("Nebula Cup"), B(true), Pad(1), I32(1), {10, 0, 0, 2}, I32(3), {192, 168, 0, 4}}),
             ServerAgain<ConnectToGameHostBody>(OrvixServerPacketID::ConnectToGameHost)},
            {"ServerSettings", MakeServerPacket(OrvixServerPacketID::ServerSettings, settings),
             Join({Header(23, 28), F32(0.5f), I32(1), I32(2), I32(3), I32(4)}),
             ServerAgain<ServerSettings>(OrvixServerPacketID::ServerSettings)},
            {"Ping", MakeServerPacket(OrvixServerPacketID::Ping, FloatBody{4.0f}), Join({Header(26, 12), F32(4.0f)}), nullptr},
            {"PlayerStatus", MakeServerPacket(OrvixServerPacketID::PlayerStatus, PlayerStatusBody{SomePlayer(), true}),
             Join({Header(28, 160), SomePlayerBytes(), B(true), Pad(3)}),
             ServerAgain<PlayerStatusBody>(OrvixServerPacketID::PlayerStatus)},
            {"HostGameRequest", MakeServerPacket(OrvixServerPacketID::HostGameRequest, request),
             Join({Header(100, 68), I32(8), Name("Joiner"), B(true), Pad(1), I32(1), I32(2), I32(3)}),
             ServerAgain<HostGameRequestBody>(OrvixServerPacketID::HostGameRequest)},
            {"HostGameResult", MakeServerPacket(OrvixServerPacketID::HostGameResult, result),
             Join({Header(101, 60), I32(2), Name("Nebula Cup"), Pad(2), I32(0)}),
             ServerAgain<HostGameResultBody>(OrvixServerPacketID::HostGameResult)},
            {"ProxyPlayerDisconnected", MakeServerPacket(OrvixServerPacketID::ProxyPlayerDisconnected, IntBody{2}),
             Join({Header(104, 12), I32(2)}), nullptr},
        });
    }

    TEST(OrvixPacketsTest, ReadingCutsTextsTerminatesFieldsAndIgnoresTheOptionsBlocksFirstBytes)
    {
        using namespace OrvixPackets;
        ReportCapture reports;
        // 25 characters sent arrive as their first 20.
        Packet sent(int(OrvixServerPacketID::SelectedCharacter), 44);
        // Offset 8 is the first byte after the header. The 21-character room includes the
        // terminator, which leaves 20 for text, so the letters U to Y are dropped and the pad
        // bytes after the field stay zero.
        sent.WriteString(8, OrvixLayout::TEXT_CAPACITY, u"ABCDEFGHIJKLMNOPQRSTUVWXY");
        const Bytes longName = Of(sent);
        EXPECT_EQ(Join({Header(6, 52), Name("ABCDEFGHIJKLMNOPQRST"), Pad(2)}), longName);
        EXPECT_EQ(std::u16string(u"ABCDEFGHIJKLMNOPQRST"),
                  ReadFieldPacket<NameBody>(PacketReader(longName.data(), int(longName.size()))).name.Get());

        // A field that a peer filled to its end is terminated at capacity - 1.
        Bytes unterminated = Join({Header(6, 52), Bytes(42, 'Z'), Pad(2)});
        // The field holds 21 characters without a zero among them. The reader has to stop at 20 by
        // itself; running on to look for a terminator would take it past the field.
        const NameBody read = ReadFieldPacket<NameBody>(PacketReader(unterminated.data(), int(unterminated.size())));
        EXPECT_EQ(20, read.name.GetLength());

        // The first 4 bytes of an options block mean nothing either way; a
        // number that no speed has reads as Invalid.
        Bytes status = Join({Header(17, 72), SomeStatusBytes()});
        // Packet offsets 28 to 31: 8 for the header, 20 for the status fields before the options.
        for (int i = 0; i < 4; ++i)
        {
            status[size_t(8 + 20 + i)] = 0xAB;
        }
        const Bytes wildSpeed = I32(77);
        // Overwrites the build speed at 8 + 20 + 8 = 36. The five numbers after it keep their
        // valid values, which shows that one bad number spoils just its own field.
        std::copy(wildSpeed.begin(), wildSpeed.end(), status.begin() + 8 + 20 + 8);
        const GameOptions options =
            ReadFieldPacket<CustomGameStatusBody>(PacketReader(status.data(), int(status.size()))).status.gameOptions;
        // Equality with the plain fixture, apart from the one speed, also proves that the altered
        // leading bytes left no trace in what was read.
        GameOptions expected = SomeOptions();
        expected.buildSpeed = BuildSpeed::Invalid;
        EXPECT_TRUE(expected == options);

        // A statistics list count beyond its room reads as the room.
        Bytes stats = Join({Header(19, 740), SomeStatsBytes()});
        const Bytes hugeCount = I32(1000);
        // The ship builder count is at 576 in the record, so at 584 in the packet. The list has 16
        // slots, and a count of 1000 taken as it stands would send a loop over the indices far
        // beyond them.
        std::copy(hugeCount.begin(), hugeCount.end(), stats.begin() + 8 + 576);
        EXPECT_EQ(OrvixStatisticsBlock::SHIP_BUILDER_CAPACITY,
                  ReadFieldPacket<StatisticsBody>(PacketReader(stats.data(), int(stats.size()))).stats.shipBuilderCount);
    }

    TEST(OrvixPacketsTest, TablesOfStatisticsGameTypesPlayerStatesAndSizes)
    {
        // Declared before the lookups so that it catches their reports; the count checked after
        // the unknown game type depends on it.
        ReportCapture reports;
        // A sample of entries, many of them next to a place where the ids skip a number: entry 14
        // is id 15, but entry 15 is id 17. The last two rows lie just outside the valid entries 0
        // to 113 and must give -1.
        const struct
        {
            int entry;
            int statId;
        } STATS[] = {{0, 1},    {14, 15},  {15, 17},  {16, 19},  {22, 25},   {23, 27},   {27, 32},  {28, 34},
                     {35, 42},  {38, 45},  {39, 47},  {51, 59},  {52, 63},   {55, 69},   {57, 72},  {59, 75},
                     {68, 84},  {69, 87},  {88, 106}, {89, 110}, {90, 112},  {92, 115},  {99, 123}, {101, 129},
                     {102, 131}, {103, 133}, {111, 141}, {112, 144}, {113, 146}, {114, -1}, {-1, -1}};
        for (const auto& c : STATS)
        {
            EXPECT_EQ(c.statId, OrvixStatisticsBlock::GetGameStatId(c.entry)) << c.entry;
        }
        // Every statistic the table names exists.
        for (int i = 0; i < OrvixStatisticsBlock::VALUE_COUNT; ++i)
        {
            EXPECT_LT(OrvixStatisticsBlock::GetGameStatId(i), int(GameStatType::EnumSize));
        }

        // The samples take in both ends, 0 and 12, and the neighbours 7 and 8, between which the
        // flag changes.
        const struct
        {
            int type;
            bool flag;
            int teams;
            int players;
        } TYPES[] = {{0, true, 2, 1}, {2, true, 4, 2}, {7, true, 8, 1}, {8, false, 2, 2}, {12, false, 2, 5}};
        for (const auto& c : TYPES)
        {
            const OrvixGameTypeLayout layout = GetOrvixGameTypeLayout(c.type);
            EXPECT_EQ(c.flag, layout.flag) << c.type;
            EXPECT_EQ(c.teams, layout.teamCount) << c.type;
            EXPECT_EQ(c.players, layout.playersPerTeam) << c.type;
        }
        const OrvixGameTypeLayout unknown = GetOrvixGameTypeLayout(13);
        EXPECT_EQ(-1, unknown.teamCount);
        // Exactly one report for the whole test so far: the unknown type 13 makes it, while the
        // statistics entries 114 and -1 looked up earlier return -1 quietly.
        EXPECT_EQ(1u, reports.TakeAll().size());

        // The state is derived from the fields at each call, not stored. The steps below build on
        // one another: login gives the lobby, a game name gives the game lobby, and the started
        // flag gives the running game.
        OrvixPlayerInfo player;
        EXPECT_EQ(OrvixPlayerState::NotLoggedIn, player.GetState());
        player.isLoggedIn = true;
        EXPECT_EQ(OrvixPlayerState::InChatLobby, player.GetState());
        player.gameName = u"Game";
        EXPECT_EQ(OrvixPlayerState::InGameLobby, player.GetState());
        player.isGameStarted = true;
        EXPECT_EQ(OrvixPlayerState::InStartedGame, player.GetState());
        EXPECT_EQ(std::u16string(u"InStartedGame"), OrvixPlayerStateToString(player.GetState()));
        EXPECT_EQ(std::u16string(u"PlayingCustomGameAsClient"),
                  OrvixGameStatusToString(OrvixGameStatus::PlayingCustomGameAsClient));

        // Sizes are looked up per direction, and -1 means that the direction has no such packet.
        // Id 1 is the server's InvalidVersion and id 2 the client's Login, so each is asked of the
        // wrong side here.
        EXPECT_EQ(-1, OrvixPackets::GetClientPacketSize(1));
        EXPECT_EQ(-1, OrvixPackets::GetServerPacketMinSize(2));
    }
}
