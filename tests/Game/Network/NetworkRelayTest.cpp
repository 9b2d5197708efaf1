#include "Engine/Core/Settings.h"
#include "Game/HUD/HudChatLines.h"
#include "Game/Network/CommandSystem.h"
#include "Game/Network/ControlCommands.h"
#include "Game/Network/GameCommands.h"
#include "Game/Network/GameSetupEvents.h"
#include "Game/Network/IgnoreSystem.h"
#include "Game/Network/NetworkGameServices.h"
#include "Game/Network/NetworkSystem.h"
#include "Game/Network/OrvixRecords.h"
#include "Game/Network/UpdateGameServerMigrationCommand.h"
#include "Game/Player/PlayerSetupSlot.h"
#include "Game/Player/PlayerSystem.h"
#include "Support/FakeClock.h"
#include "Support/LoopbackSockets.h"
#include "Support/ReportCapture.h"
#include "Support/ScopedEnvironment.h"
#include "Support/TempFolder.h"
#include "Support/TestLobbyServer.h"
#include "Support/TestPlayerGame.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Kvar::Test
{
    namespace
    {
        constexpr int LOBBY_HOST_NEW_GAME = 3;
        constexpr int LOBBY_JOIN = 5;

        // Stands in for the game setup of a game the lobby relays: it admits
        // every join and records the players the host placed.
        class RelayedSetup final : public GameSetupEvents
        {
        public:
            explicit RelayedSetup(int connectionType) : m_ConnectionType(connectionType) {}

            void AcceptJoinRequest(const char16_t*, bool, bool* accept) override { *accept = true; }
            void OnPlayerJoined(int playerId, const char16_t*, bool, int, int, int) override
            {
                joinedPlayers.push_back(playerId);
            }
            void GameServer_OnPlayerDisconnected(int playerId) override { leftPlayers.push_back(playerId); }
            int GetConnectionType() const override { return m_ConnectionType; }

            std::vector<int> joinedPlayers;
            std::vector<int> leftPlayers;

        private:
            int m_ConnectionType;
        };

        // One machine of a relayed game: its own command system and network
        // system, its lobby client logged in to the test lobby server.
        class RelayMachine final : public NetworkGameServices
        {
        public:
            explicit RelayMachine(int connectionType) : setup(connectionType)
            {
                commands.StartUp();
                commands.SetNetwork(&network);
                network.SetGameSetup(&setup);
            }
            ~RelayMachine() override
            {
                network.ShutDown();
                commands.SetGalaxy(nullptr);
                commands.Reset();
                commands.SetNetwork(nullptr);
                commands.ShutDown();
            }

            CommandSystem& GetCommandSystem() override { return commands; }
            bool IsSimulationRunning() const override { return runningGalaxy != nullptr; }
            Galaxy* GetRunningGalaxy() override { return runningGalaxy; }
            void ShowNetworkPage() override {}
            const IgnoreSystem& GetIgnoreSystem() const override { return ignored; }
            int GetServerTicksQueued() const override { return 0; }

            OrvixClient& Lobby() { return network.GetOrvixClient(); }

            Galaxy* runningGalaxy = nullptr;
            CommandSystem commands;
            IgnoreSystem ignored;
            RelayedSetup setup;
            NetworkSystem network{*this};
        };

        // The host (slot 0), two relayed players (slots 1 and 2), a computer
        // player (slot 3) and an open slot (4), with the network IDs the
        // lobby gave: 1 for the host, then 2 and 3.
        class RelayedGameTest : public testing::Test
        {
        protected:
            RelayedGameTest()
            {
                g_Settings.SetUp();
                InstallGameCommands();
                server.AddAccount({u"AccountH", u"PasswordH", {u"Hostess"}, {}, {}});
                server.AddAccount({u"AccountA", u"PasswordA", {u"PilotA"}, {}, {}});
                server.AddAccount({u"AccountB", u"PasswordB", {u"PilotB"}, {}, {}});
                EXPECT_NE(0, server.Start());
                server.PointSettingsHere();
            }

            ~RelayedGameTest() override
            {
                machines.clear();
                server.DisconnectAllAcceptedSockets();
                net.PumpFor(3, [&] { server.Update(); });
                TakeLogLinesExpectingNoFault(reports);
                g_Settings.SetDefaults(Settings::Group::All);
                g_Settings.ShutDown();
            }

            void Poll()
            {
                server.Update();
                for (auto& machine : machines)
                {
                    machine->network.Update();
                }
            }

            bool PumpUntil(const std::function<bool()>& done) { return net.PumpUntil(done, [&] { Poll(); }); }

            RelayMachine& AddMachine(int connectionType, const char16_t* account, const char16_t* password,
                                     const char16_t* character)
            {
                machines.push_back(std::make_unique<RelayMachine>(connectionType));
                RelayMachine& machine = *machines.back();
                machine.Lobby().ConnectToLobbyServer();
                EXPECT_TRUE(PumpUntil([&] { return machine.Lobby().IsConnected(); }));
                machine.Lobby().Login(account, password);
                EXPECT_TRUE(
                    PumpUntil([&] { return machine.Lobby().GetLoginStatus() == OrvixClientLoginStatus::LoggedIn; }));
                machine.Lobby().SelectCharacter(character);
                EXPECT_TRUE(
                    PumpUntil([&] { return machine.Lobby().GetSelectedCharacterName() == std::u16string(character); }));
                return machine;
            }

            // The game client rides on the lobby connection and joins the
            // relayed game, as the game setup does for a relayed game.
            void JoinRelayed(RelayMachine& machine, const char16_t* playerName, int expectedID)
            {
                GameClient& client = machine.network.GetGameClient();
                client.SetOrvixClient(&machine.Lobby());
                client.JoinGame(GAME, u"", playerName, 6112, false, 0, 0, 0);
                EXPECT_TRUE(PumpUntil([&] { return machine.network.GetLocalNetworkPlayerID() == expectedID; }));
            }

            void StartRelayedGame()
            {
                RelayMachine& host = AddMachine(LOBBY_HOST_NEW_GAME, u"AccountH", u"PasswordH", u"Hostess");
                OrvixCustomGameInfo info;
                info.gameName.SetTruncated(GAME);
                info.hostOnProxyServer = true;
                host.Lobby().CreateCustomGame(info);
                ASSERT_TRUE(PumpUntil([&] { return server.GetCustomGames().size() == 1; }));
                JoinRelayed(host, u"Hostess", 1);
                RelayMachine& a = AddMachine(LOBBY_JOIN, u"AccountA", u"PasswordA", u"PilotA");
                JoinRelayed(a, u"PilotA", 2);
                RelayMachine& b = AddMachine(LOBBY_JOIN, u"AccountB", u"PasswordB", u"PilotB");
                JoinRelayed(b, u"PilotB", 3);
                EXPECT_EQ((std::vector<int>{1, 2, 3}), host.setup.joinedPlayers);

                game.Start(4);
                PlayerSystem& players = *game.World().GetPlayerSystem();
                for (int i = 0; i < 3; ++i)
                {
                    PlayerSetupSlot& slot = *players.GetCurrentSlot(i);
                    slot.status = PlayerSetupSlotStatus::Human;
                    slot.networkPlayerID = i + 1;
                }
                players.SetActivePlayerIndex(0);
                host.runningGalaxy = &game.World();
                host.commands.SetGalaxy(&game.World());
                TakeLogLinesExpectingNoFault(reports);
            }

            RelayMachine& Host() { return *machines[0]; }
            RelayMachine& PlayerA() { return *machines[1]; }
            RelayMachine& PlayerB() { return *machines[2]; }

            static constexpr const char16_t* GAME = u"Relayed";
            ReportCapture reports;
            TempFolder userFolder;
            ScopedEnvironmentVariable userRoot{"KVAR_USER_DATA_ROOT", userFolder.Native().c_str()};
            LoopbackSockets net;
            TestLobbyServer server;
            TestPlayerGame game;
            std::vector<std::unique_ptr<RelayMachine>> machines;
        };

        int CountLines(const std::vector<std::u16string>& lines, const std::u16string& text)
        {
            int count = 0;
            for (const std::u16string& line : lines)
            {
                count += line.find(text) != std::u16string::npos ? 1 : 0;
            }
            return count;
        }
    }

    // The relay names no sender, so the host believes the one a relayed
    // player's message names only when it is that kind of slot: a relayed
    // human's other than the host's own. A claim of anyone else is dropped
    // with the command system's one line, and nothing of it is queued.
    // (Which relayed player sent a message the relay does not say: a claim
    // of another relayed player's slot cannot be told from that player's.)
    TEST_F(RelayedGameTest, TheHostBelievesARelayedSenderOnlyForARelayedHumanSlot)
    {
        StartRelayedGame();
        const struct
        {
            const char* name;
            int claimedSlot;
            bool isAccepted;
        } CASES[] = {
            {"its own slot", 1, true},
            {"the host's slot", 0, false},
            {"a computer player's slot", 3, false},
            {"an open slot", 4, false},
            {"no slot", 12, false},
            {"no player", -1, false},
        };
        for (const auto& c : CASES)
        {
            SCOPED_TRACE(c.name);
            InGamePlayerDisconnectedCommand surrender;
            surrender.playerIndex = 1;
            surrender.isForSurrender = true;
            PlayerA().commands.SendCommand(surrender, c.claimedSlot);
            const int before = Host().commands.GetReceivedCount(CommandID::InGamePlayerDisconnected);
            ASSERT_TRUE(PumpUntil([&] {
                return Host().commands.GetReceivedCount(CommandID::InGamePlayerDisconnected) > before;
            }));
            const CommandVector& pending = Host().commands.GetPendingCommands();
            const std::vector<std::u16string> lines = TakeLogLinesExpectingNoFault(reports);
            const std::u16string dropped = u"CommandSystem: Dropped Command [ID=12]";
            if (c.isAccepted)
            {
                ASSERT_EQ(1, pending.Size());
                EXPECT_EQ(1, pending[0]->GetSenderPlayerIndex());
                EXPECT_EQ(0, CountLines(lines, dropped));
            }
            else
            {
                EXPECT_EQ(0, pending.Size());
                EXPECT_EQ(1, CountLines(lines, dropped));
            }
            Host().commands.SchedulePendingCommands();
        }
        // The other relayed player is believed for its own slot too.
        InGamePlayerDisconnectedCommand surrender;
        PlayerB().commands.SendCommand(surrender, 2);
        ASSERT_TRUE(PumpUntil([&] { return Host().commands.GetPendingCommands().Size() == 1; }));
        EXPECT_EQ(2, Host().commands.GetPendingCommands()[0]->GetSenderPlayerIndex());
        TakeLogLinesExpectingNoFault(reports);
    }

    // A relayed game ends for everyone when its host leaves, so the host
    // waits for its players by what the relay tells it: a player whose lobby
    // connection ends is reported once, to the host alone, under the id the
    // host placed it by.
    TEST_F(RelayedGameTest, OnlyTheHostHearsARelayedPlayerLeave)
    {
        StartRelayedGame();
        PlayerB().Lobby().Disconnect(SocketError::None, u"");
        ASSERT_TRUE(PumpUntil([&] { return !Host().setup.leftPlayers.empty(); }));
        net.PumpFor(5, [&] { Poll(); });
        EXPECT_EQ(std::vector<int>{3}, Host().setup.leftPlayers);
        EXPECT_TRUE(PlayerA().setup.leftPlayers.empty());
        TakeLogLinesExpectingNoFault(reports);
    }

    // A relayed player that holds the game is dropped through the relay, as
    // the network page's drop would: the relay tells the host, which loses
    // it as any player that left, and ends that player's part in the game.
    TEST_F(RelayedGameTest, AStalledRelayedPlayerIsDroppedThroughTheRelay)
    {
        StartRelayedGame();
        Host().network.DropStalledPlayer(2);
        ASSERT_TRUE(PumpUntil([&] {
            return !Host().setup.leftPlayers.empty() &&
                   PlayerB().network.GetGameClient().GetOrvixClientIfConnected() == nullptr;
        }));
        net.PumpFor(5, [&] { Poll(); });
        EXPECT_EQ(std::vector<int>{3}, Host().setup.leftPlayers);
        EXPECT_NE(nullptr, PlayerA().network.GetGameClient().GetOrvixClientIfConnected());
        EXPECT_TRUE(PlayerB().Lobby().IsConnected());
        TakeLogLinesExpectingNoFault(reports);
    }

    // A relayed player whose host sent nothing for the bound (its machine
    // frozen) gives it up as a lost host and plays on; what the relay brings
    // of that host later is no host's any more. A host heard within the
    // bound is kept.
    TEST_F(RelayedGameTest, APlayerGivesUpAHostSilentPastTheBound)
    {
        StartRelayedGame();
        FakeClock clock;
        RelayMachine& a = PlayerA();
        a.runningGalaxy = &game.World();
        const uint32_t bound = uint32_t(NetworkSystem::SILENT_HOST_SECONDS * 1000.0f);
        const auto hostSpeaks = [&] {
            UpdateGameServerMigrationCommand news;
            news.plan.oldServerPlayerNetworkId = 1;
            Host().commands.SendCommand(news, -1);
        };
        a.network.UpdateMigrationChecks();
        clock.SetRealTime(bound - 1000);
        hostSpeaks();
        ASSERT_TRUE(PumpUntil([&] { return a.commands.GetReceivedCount(CommandID::UpdateGameServerMigration) == 1; }));
        clock.SetRealTime(2 * bound - 1500);
        a.network.UpdateMigrationChecks();
        EXPECT_TRUE(a.network.IsGameClientConnected()) << "heard within the bound";

        clock.SetRealTime(2 * bound);
        a.network.UpdateMigrationChecks();
        EXPECT_EQ(nullptr, a.network.GetGameClient().GetOrvixClientIfConnected());
        EXPECT_TRUE(a.Lobby().IsConnected());
        EXPECT_FALSE(a.network.IsMigrating());

        // The relay still carries the host's data to the lobby connection.
        hostSpeaks();
        ASSERT_TRUE(PumpUntil([&] {
            return PlayerB().commands.GetReceivedCount(CommandID::UpdateGameServerMigration) == 2;
        }));
        net.PumpFor(5, [&] { Poll(); });
        EXPECT_EQ(1, a.commands.GetReceivedCount(CommandID::UpdateGameServerMigration));
        a.runningGalaxy = nullptr;
        std::vector<std::u16string> lines = reports.TakeTexts();
        EXPECT_EQ(1, CountLines(lines, u"The host sent nothing for 31 s: it is lost."));
        TakeLogLinesExpectingNoFault(reports);
    }

    // The host of a relayed game is its own server: what it sends to every
    // machine reaches the players through the relay and this machine at once;
    // what it sends to the host stays here and never reaches a player.
    TEST_F(RelayedGameTest, TheHostDeliversItsOwnMessagesHereAndBroadcastsThroughTheRelay)
    {
        StartRelayedGame();
        EXPECT_TRUE(Host().network.IsServerSetUp());
        EXPECT_FALSE(PlayerA().network.IsServerSetUp());

        InGamePlayerDisconnectedCommand surrender;
        surrender.playerIndex = 0;
        surrender.isForSurrender = true;
        Host().commands.SendCommand(surrender, 0);
        ASSERT_EQ(1, Host().commands.GetPendingCommands().Size());
        EXPECT_EQ(0, Host().commands.GetPendingCommands()[0]->GetSenderPlayerIndex());

        UpdateGameServerMigrationCommand plan;
        plan.plan.oldServerPlayerNetworkId = 1;
        plan.plan.newServerPlayerNetworkId = 3;
        Host().commands.SendCommand(plan, -1);
        EXPECT_EQ(3, Host().network.GetMigration().GetPlan().newServerPlayerNetworkId);
        ASSERT_TRUE(PumpUntil([&] {
            return PlayerA().network.GetMigration().GetPlan().newServerPlayerNetworkId == 3 &&
                   PlayerB().network.GetMigration().GetPlan().newServerPlayerNetworkId == 3;
        }));
        net.PumpFor(5, [&] { Poll(); });
        // Neither player heard the host's own simulation command, and the
        // relay did not bring the host's broadcast back to it.
        EXPECT_EQ(0, PlayerA().commands.GetReceivedCount(CommandID::InGamePlayerDisconnected));
        EXPECT_EQ(0, PlayerB().commands.GetReceivedCount(CommandID::InGamePlayerDisconnected));
        EXPECT_EQ(0, Host().commands.GetReceivedCount(CommandID::UpdateGameServerMigration));
        EXPECT_EQ(1, PlayerA().commands.GetReceivedCount(CommandID::UpdateGameServerMigration));
        TakeLogLinesExpectingNoFault(reports);
    }
}

namespace Kvar::Test
{
    namespace
    {
        class RelayHudChat final : public HudChatLines
        {
        public:
            void AddLobbyMessage(int messageKind, const char16_t* text, const char16_t* name) override
            {
                lines.push_back(std::u16string(name) + u"|" + text + u"|" + std::u16string(1, u'0' + messageKind));
            }
            std::vector<std::u16string> lines;
        };
    }

    // A whisper reaches the HUD's chat as a lobby line with its sender, whom
    // the chat can then answer.
    TEST_F(RelayedGameTest, ALobbyWhisperDuringAGameReachesTheHudChatWithItsSender)
    {
        RelayMachine& a = AddMachine(LOBBY_JOIN, u"AccountA", u"PasswordA", u"PilotA");
        RelayMachine& b = AddMachine(LOBBY_JOIN, u"AccountB", u"PasswordB", u"PilotB");
        RelayHudChat hud;
        b.network.SetHudChat(&hud);
        a.Lobby().SendChatMessage(u"psst 50%", u"PilotB", 2);
        ASSERT_TRUE(PumpUntil([&] { return !hud.lines.empty(); }));
        EXPECT_EQ(std::vector<std::u16string>{u"PilotA|psst 50%|6"}, hud.lines);
        b.network.SetHudChat(nullptr);
        TakeLogLinesExpectingNoFault(reports);
    }
}
