/*
 * Moves this machine between the front end, a lobby and a running game by driving the game client,
 * game server and lobby client that a replaceable network object hands out. Hosting and joining
 * first record the connection type and route the player slots over the network; the connected
 * event then sends the join request, and the join result opens the lobby screen. Event handlers
 * and the leaving code branch on that connection type, so it has to be set before a connection
 * begins. Several handlers also split on whether the simulation runs: before a game they change
 * slots and screens, during one they leave the lobby state alone. Client, server and lobby
 * pointers may be null and are tested before use.
 */
#include "Game/Program/GameSetup.h"

#include "Engine/Core/Core.h"
#include "Engine/Core/Settings.h"
#include "Engine/Debug/Report.h"
#include "Engine/Debug/Verify.h"
#include "Engine/String/StringSystem.h"
#include "Engine/Time/TimeSystem.h"
#include "Engine/Window/Window.h"
#include "Game/Core/GameStatType.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityDef.h"
#include "Game/Entity/EntityLookups.h"
#include "Game/HUD/GalaxyChatMessages.h"
#include "Game/HUD/GameHUD.h"
#include "Game/Network/ControlCommands.h"
#include "Game/Network/GameBroadcastServer.h"
#include "Game/Network/GameClient.h"
#include "Game/Network/GameServer.h"
#include "Game/Network/OrvixClient.h"
#include "Game/Network/OrvixRecords.h"
#include "Game/Network/OrvixStatisticsBlock.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/LocalPlayerSetupTransport.h"
#include "Game/Player/PlayerSystem.h"
#include "Game/Program/Game.h"
#include "Game/Window/GameFrontEnd.h"
#include "Game/Window/MessageWindow.h"

#include <algorithm>

namespace Kvar
{
    namespace
    {
        // Stands in while no network is set, so m_pNetwork is never null and calls through it need
        // no test. constinit makes the compiler initialise it statically, so it is ready before
        // any constructor that runs at start-up.
        constinit GameSetupNetwork s_NeutralNetwork;

        // A result code's text key; the last row answers every other code.
        struct ResultText
        {
            int result;
            const char16_t* textKey;
        };

        // Searches all rows but the last, then falls back to the last, so the catch-all must stay
        // at the end. LOGIN_TEXTS has N = 5: result 3 matches the third row, while 9 passes the
        // first four and gets the UNKNOWN key. The catch-all's own number is not compared.
        template <size_t N>
        const char16_t* TextOfResult(const ResultText (&table)[N], int result)
        {
            for (size_t i = 0; i + 1 < N; ++i)
            {
                if (table[i].result == result)
                {
                    return table[i].textKey;
                }
            }
            return table[N - 1].textKey;
        }

        // Success has no row: OnJoinGameResult handles it before it looks here.
        constexpr ResultText JOIN_GAME_TEXTS[] = {
            {int(JoinGameResult::GameIsFull), u"IDS_CONNECTFAILED_SESSION_FULL"},
            {int(JoinGameResult::Rejected), u"IDS_CONNECTFAILED_REJECTED_BY_HOST"},
            {int(JoinGameResult::InvalidPassword), u"IDS_CONNECTFAILED_INVALID_PASSWORD"},
            {-1, u"IDS_CONNECTFAILED_UNKNOWN_FAILURE"},
        };

        // 0 has no row and would read as UNKNOWN, so OnOrvixLoginResponse looks up failures only.
        constexpr ResultText LOGIN_TEXTS[] = {
            {1, u"IDS_ORVIXLOGINSCREEN_FAILEDLOGIN_NAMENOTFOUND"},
            {2, u"IDS_ORVIXLOGINSCREEN_FAILEDLOGIN_INCORRECTPASSWORD"},
            {3, u"IDS_ORVIXLOGINSCREEN_FAILEDLOGIN_DUPLICATENAME"},
            {4, u"IDS_ORVIXLOGINSCREEN_FAILEDLOGIN_ALREADYLOGGEDIN"},
            {-1, u"IDS_ORVIXLOGINSCREEN_FAILEDLOGIN_UNKNOWN"},
        };

        // Codes 1 and 4 share one text on purpose of the table: both tell the player that the name
        // is invalid.
        constexpr ResultText ADD_CHARACTER_TEXTS[] = {
            {1, u"IDS_ORVIXLOGINSCREEN_ADDCHARARCTERRESPONSE_INVALIDNAME"},
            {2, u"IDS_ORVIXLOGINSCREEN_ADDCHARARCTERRESPONSE_DUPLICATENAME"},
            {3, u"IDS_ORVIXLOGINSCREEN_ADDCHARARCTERRESPONSE_HASMAXNUMCHARACTERS"},
            {4, u"IDS_ORVIXLOGINSCREEN_ADDCHARARCTERRESPONSE_INVALIDNAME"},
            {-1, u"IDS_ORVIXLOGINSCREEN_ADDCHARARCTERRESPONSE_UNKNOWN"},
        };

        // Unlike the login table this one has a row for 0, because its handler shows a message for
        // success as well.
        constexpr ResultText ADD_FRIEND_TEXTS[] = {
            {0, u"IDSOrvixAddFriendResultSuccess"},
            {1, u"IDSOrvixAddFriendResultInvalidPlayerName"},
            {2, u"IDSOrvixAddFriendResultInvalidFriendName"},
            {3, u"IDSOrvixAddFriendResultBothPlayersOwnedBySameAccount"},
            {4, u"IDSOrvixAddFriendResultDuplicateFriend"},
            {5, u"IDSOrvixAddFriendResultHasMaximumFriends"},
            {-1, u"IDSOrvixAddFriendResultUnknown"},
        };

        // The handler looks up whatever it is given, so a code without a row, 0 included, reads as
        // the general failure.
        constexpr ResultText JOIN_CUSTOM_GAME_TEXTS[] = {
            {1, u"IDS_ORVIXJOINCUSTOMGAMEFAILED_GAMENOTFOUND"},
            {2, u"IDS_ORVIXJOINCUSTOMGAMEFAILED_INVALIDPASSWORD"},
            {3, u"IDS_ORVIXJOINCUSTOMGAMEFAILED_ISFULL"},
            {4, u"IDS_ORVIXJOINCUSTOMGAMEFAILED_ISINPROGRESS"},
            {5, u"IDS_ORVIXJOINCUSTOMGAMEFAILED_ISNOTSETUP"},
            {-1, u"IDS_ORVIXJOINCUSTOMGAMEFAILED"},
        };

        // Decides in OnGameClientConnected whether the stored password goes out with the join
        // request.
        bool IsHostType(GameConnectionType type)
        {
            return type == GameConnectionType::LANHostNewGame || type == GameConnectionType::LANHostSavedGame ||
                   type == GameConnectionType::OrvixHostNewGame || type == GameConnectionType::OrvixHostSavedGame;
        }

        // No type is in both this group and the one of IsOrvixType. None is in neither, so it
        // falls through to the last branch of callers that test both.
        bool IsLanType(GameConnectionType type)
        {
            return type == GameConnectionType::LANHostNewGame || type == GameConnectionType::LANHostSavedGame ||
                   type == GameConnectionType::LANJoin;
        }

        bool IsOrvixType(GameConnectionType type)
        {
            return type == GameConnectionType::OrvixHostNewGame || type == GameConnectionType::OrvixHostSavedGame ||
                   type == GameConnectionType::OrvixJoin;
        }

        // OnOpenChanged runs only on a real change and after the flag is written, so the screen
        // finds its new state there. A null screen is passed over.
        void SetScreenShown(Window* screen, bool shown)
        {
            if (screen != nullptr && screen->isVisible != shown)
            {
                screen->isVisible = shown;
                screen->OnOpenChanged();
            }
        }
    }

    // Members initialise in the order the class declares them, not in the order written here.
    // m_MachineTransport is declared ahead of m_NetworkTransport, which takes it; keep it so.
    GameSetup::GameSetup(Game& game)
        : m_Game(game)
        , m_pNetwork(&s_NeutralNetwork)
        , m_MachineTransport(*this, LocalPlayerSetupTransport::Get())
        , m_NetworkTransport(game.commandSystem, *this, m_MachineTransport)
    {
    }

    GameSetup::~GameSetup() = default;

    void GameSetup::SetNetwork(GameSetupNetwork* network)
    {
        m_pNetwork = network != nullptr ? network : &s_NeutralNetwork;
    }

    void GameSetup::StartUp()
    {
        struct ProfileDefault
        {
            int setting;
            // The highest value that can be drawn, itself included.
            int max;
        };
        static constexpr ProfileDefault DEFAULTS[] = {
            {Settings::Index::PlayerThemeIndex, 100},
            {Settings::Index::PlayerPictureIndex, 100},
            {Settings::Index::PlayerColorIndex, 9},
        };
        for (const ProfileDefault& entry : DEFAULTS)
        {
            // Any value but -1 is kept, so a setting is drawn once and later start-ups leave it
            // alone.
            if (g_Settings.GetInt(entry.setting) != -1)
            {
                continue;
            }
            // The profile's look is no part of any game: the cosmetic stream.
            const float u = g_Core.GetRandomStream().NextUnit();
            // Spreads a unit float over 0 to max. For the colour, with max 9, u = 0.37 gives 3.7
            // and is cut to 3. Should u reach 1.0, the product is 10 and min brings it back to 9,
            // so the index stays in range.
            const int value = std::min(static_cast<int>(u * static_cast<float>(entry.max + 1)), entry.max);
            g_Settings.SetInt(entry.setting, value);
            g_Settings.Save();
        }
    }

    // Takes over the contents of both setups but not the transport of the given players. The
    // current transport is fetched before the assignment, since afterwards it could no longer be
    // read from playerSetup. HostGame switches to the network transport after this call.
    void GameSetup::TakeSetups(const GalaxySetup& galaxy, const PlayerSetup& players)
    {
        PlayerSetupTransport& transport = playerSetup.GetTransport();
        galaxySetup = galaxy;
        playerSetup = players;
        // A copy shares the screen's transport; this machine's stays.
        playerSetup.SetTransport(transport);
    }

    void GameSetup::OpenSinglePlayerGameLobby(const GalaxySetup& galaxy, const PlayerSetup& players)
    {
        TakeSetups(galaxy, players);
        // Handed over before the change of screen, so the lobby has its galaxy when it comes up.
        m_Game.frontEnd->ShowGalaxySetup(SinglePlayerGameLobby, galaxySetup);
        m_Game.frontEnd->ChangeScreen(SinglePlayerGameLobby);
    }

    // Hosting includes joining: this machine's own client connects to the server just set up, and
    // OnGameClientConnected then sends the join request like any other player's. Via the lobby
    // server no local server is set up; the lobby client carries the connection, which counts as
    // made at once, so the handler is called directly.
    void GameSetup::HostGame(const GalaxySetup& galaxy, const PlayerSetup& players, const char16_t* password,
                             const char16_t* gameName, GameConnectionType type, bool startLanResponder,
                             bool viaLobbyServer)
    {
        TakeSetups(galaxy, players);
        // Null is stored as an empty password, and one too long for the buffer is cut. It must be
        // in place before the client connects, because OnGameClientConnected reads it for the join
        // request.
        m_Password.SetTruncated(password != nullptr ? password : u"");
        // Type and transport come before any connection: the connected handler chooses its join
        // request by the type, and in the lobby-server case it runs before this method returns.
        m_ConnectionType = type;
        UseNetworkTransport();

        int port = g_Settings.GetInt(Settings::Index::GameHostPort);
        GameClient* client = Client();
        if (!viaLobbyServer)
        {
            // A server that cannot listen shows up as the failed connection
            // of its own client. Port 0 lets the system choose: the client
            // and the LAN answers go where the server listens.
            GameServer* server = Server();
            // Only a successful setup replaces the port. With the setting at 0 and the system
            // choosing 50123, port becomes 50123 for the client and the responder below; after a
            // failure the configured number stays.
            if (server != nullptr && server->Setup(port, gameName, m_Password.Get()))
            {
                port = server->GetListenPort();
            }
            if (client != nullptr)
            {
                client->ConnectToLocalHost(port);
            }
        }
        else
        {
            if (client != nullptr)
            {
                client->SetOrvixClient(Lobby());
            }
            OnGameClientConnected(gameName);
        }

        if (startLanResponder)
        {
            if (GameBroadcastServer* responder = m_pNetwork->GetBroadcastServer())
            {
                responder->Start(gameName, port);
            }
        }

        const OrvixClient* lobby = Lobby();
        // A notice only: the hosting above stands. It concerns a game served from this machine
        // while the lobby client is connected, and it passes its own window style.
        if (!viaLobbyServer && lobby != nullptr && lobby->IsConnected() &&
            lobby->GetServerSettings().values[0] == 1)
        {
            ShowMessage(u"IDSOrvixDetectedGameServerCannotBeJoinedTitle",
                        u"IDSOrvixDetectedGameServerCannotBeJoinedMessage", 15);
        }
    }

    // Joins a game found through the lobby service. The direct way hands the client both the
    // public and the private address and returns; the join request waits for the connected event,
    // which brings its own text. Via the lobby server the handler is called here, with text as the
    // name of the game to join.
    void GameSetup::ConnectToGameHost(const char16_t* text, bool viaLobbyServer, int publicPort,
                                      uint32_t publicAddress, int privatePort, uint32_t privateAddress)
    {
        playerSetup.Reset(PlayerSetupSlotStatus::Available);
        m_ConnectionType = GameConnectionType::OrvixJoin;
        UseNetworkTransport();
        GameClient* client = Client();
        if (!viaLobbyServer)
        {
            if (client != nullptr)
            {
                client->Connect(publicPort, publicAddress, privatePort, privateAddress);
            }
            return;
        }
        if (client != nullptr)
        {
            client->SetOrvixClient(Lobby());
        }
        OnGameClientConnected(text);
    }

    // Connects and no more: OnGameClientConnected sends no join request for LANJoin, so
    // JoinGameServer has to be called separately once the connection stands.
    void GameSetup::ConnectToLanHost(uint32_t address, int port)
    {
        playerSetup.Reset(PlayerSetupSlotStatus::Available);
        m_ConnectionType = GameConnectionType::LANJoin;
        UseNetworkTransport();
        if (GameClient* client = Client())
        {
            client->Connect(port, address);
        }
    }

    void GameSetup::OnQueryGameInfoReceived() { m_Game.frontEnd->OnGameInfoReceived(); }

    // A network without a client answers false, the same as a client that is not connected.
    bool GameSetup::IsClientConnected() const
    {
        const GameClient* client = Client();
        return client != nullptr && client->GetConnectStatus() == ClientConnectStatus::Connected;
    }

    // Expects a connected client; if there is one that is not connected, the check reports it and
    // the request is still handed over. The name, theme, picture and colour come from this
    // machine. GameHostPort is this machine's own setting, not the port of the host being joined.
    void GameSetup::JoinGameServer(const char16_t* gameName, const char16_t* password, bool joinFlag)
    {
        VerifyText(IsClientConnected(),
                   u"g_Game.networkSystem->GetGameClient().GetConnectStatus() == ClientConnectStatus::Connected");
        GameClient* client = Client();
        if (client == nullptr)
        {
            return;
        }
        client->JoinGame(gameName, password, GetLocalPlayerName(), g_Settings.GetInt(Settings::Index::GameHostPort),
                         joinFlag, g_Settings.GetInt(Settings::Index::PlayerThemeIndex),
                         g_Settings.GetInt(Settings::Index::PlayerPictureIndex),
                         g_Settings.GetInt(Settings::Index::PlayerColorIndex));
    }

    void GameSetup::ForgetPassword()
    {
        // Wiped, not only emptied: nothing of it stays in memory once used.
        m_Password = FixedString<256>();
    }

    void GameSetup::DisconnectClient()
    {
        if (GameClient* client = Client())
        {
            client->Disconnect();
        }
    }

    void GameSetup::ShutDownServer()
    {
        if (GameServer* server = Server())
        {
            server->Shutdown();
        }
    }

    void GameSetup::JoinLobbyChatChannel(const char16_t* channel)
    {
        if (OrvixClient* lobby = Lobby())
        {
            lobby->JoinChatChannel(channel);
        }
    }

    // Gives up a lobby before its game starts. The lobby service is told first, then server and
    // client are closed, the slots go back to the local transport, and the connection type picks
    // the screen to return to.
    void GameSetup::LeaveGame()
    {
        // Disconnecting the client reports the disconnection, which leaves
        // the game again: once is enough.
        if (m_IsLeaving)
        {
            return;
        }
        // Held through the whole teardown and cleared on the last line. A return added in between
        // would leave it set, and every later call would do nothing.
        m_IsLeaving = true;
        // -1 means that no creation is awaiting its answer; without this CanSetupOrvixCustomGame
        // would go on refusing new games.
        m_PendingOrvixCustomGameId = -1;
        if (OrvixClient* lobby = Lobby())
        {
            lobby->QuitCustomGameWithoutStats();
        }
        ShutDownServer();
        DisconnectClient();
        UseLocalTransport();
        if (IsLanType(m_ConnectionType))
        {
            m_Game.frontEnd->ChangeScreen(MultiPlayerSetup);
        }
        else if (IsOrvixType(m_ConnectionType))
        {
            m_Game.frontEnd->ChangeScreen(OrvixLobby);
        }
        else
        {
            // A type that is neither LAN nor lobby is reported and changes no screen, but the rest
            // of the teardown still runs.
            VerifyText(false, u"false");
        }
        // Returns to the channel that OnJoinGameResult noted before it moved the player into the
        // game's own.
        JoinLobbyChatChannel(m_LobbyChatChannel.Get());
        m_IsLeaving = false;
    }

    // Allows one creation at a time. An id still waiting for its answer, a server already set up
    // or a missing lobby client each rule it out; otherwise the lobby client decides. A missing
    // server counts as not set up.
    bool GameSetup::CanSetupOrvixCustomGame() const
    {
        const GameServer* server = Server();
        const OrvixClient* lobby = Lobby();
        return m_PendingOrvixCustomGameId == -1 && (server == nullptr || !server->IsSetup()) && lobby != nullptr &&
               lobby->CanSetupOrvixCustomGame();
    }

    // The lobby gets info, while id stays here and goes to the front end with the answer in
    // OnOrvixCreateCustomGameResponse. An id of -1 would not count as pending.
    void GameSetup::SetupOrvixCustomGame(const OrvixCustomGameInfo& info, int id)
    {
        VerifyText(CanSetupOrvixCustomGame(), u"CanSetupOrvixCustomGame()");
        if (OrvixClient* lobby = Lobby())
        {
            lobby->CreateCustomGame(info);
        }
        m_PendingOrvixCustomGameId = id;
    }

    // Checks that the setting is declared as a bool before reading it as one; a mismatch is
    // reported and the read still takes place.
    bool GameSetup::GetHostGameOnProxyServer() const
    {
        VerifyText(Settings::GetDataType(Settings::Index::OrvixHostGameOnProxyServer) == DataType::BOOL,
                   u"m_DataType == DataType::BOOL");
        return g_Settings.GetBool(Settings::Index::OrvixHostGameOnProxyServer);
    }

    void GameSetup::SetupAndStartGame(const GalaxySetup& galaxy, const PlayerSetup& players)
    {
        TakeSetups(galaxy, players);
        StartGame();
    }

    // Sends the start as a command instead of building the game here. The command carries both
    // setups and the seed of the deterministic random stream, so machines that run it can draw the
    // same random numbers.
    void GameSetup::StartGame()
    {
        KVAR_DEBUG_PRINT(u"Starting Game...\n");
        VerifyText(playerSetup.CanStartGame(), u"CanStartGame()");
        // With 0 or 1 teams the start stops here, before any slot is closed or the front end is
        // left, so the lobby stays as it was and the start can be tried again.
        if (playerSetup.CountTeams() <= 1)
        {
            ShowMessage(u"IDS_GAMESTARTFAIL_TEAMCOUNT_TITLE", u"IDS_GAMESTARTFAIL_TEAMCOUNT_MESSAGE");
            return;
        }
        // Has to come before the command is built from playerSetup, or the game would start with
        // slots still open.
        playerSetup.CloseOpenSlots();
        m_Game.frontEnd->LeaveFrontEnd();
        StartGameCommand start(static_cast<unsigned int>(g_Core.GetDeterministicRandomStream().GetSeed()),
                               galaxySetup, playerSetup);
        m_Game.commandSystem.SendCommand(start);
        // Goes to the machine transport directly, so the status is passed on whichever transport
        // playerSetup uses at the moment.
        m_MachineTransport.UpdateLobbyStatus(playerSetup.GetGameInfo(true, true));
    }

    // Reads the channel's name before giving the channel up, since StopGame needs it to go back.
    // Without a lobby client the name noted earlier is kept.
    void GameSetup::LeaveChatChannelForGame()
    {
        OrvixClient* lobby = Lobby();
        if (lobby == nullptr)
        {
            return;
        }
        m_LobbyChatChannel.SetTruncated(lobby->GetChatChannel());
        lobby->JoinChatChannel(u"");
    }

    void GameSetup::CloseLanResponder()
    {
        if (GameBroadcastServer* responder = m_pNetwork->GetBroadcastServer())
        {
            responder->Stop();
        }
    }

    // Ends the network side of a running game. It neither releases the game nor changes a screen;
    // QuitGame and ReturnToFrontEnd do that.
    void GameSetup::StopGame()
    {
        KVAR_DEBUG_PRINT(u"Stopping Game...\n");
        OrvixStatisticsBlock stats;
        // Has to run while the galaxy and its players exist, as the values are read from them.
        // After a release the block would stay at its defaults.
        BuildLocalPlayerStats(stats);
        m_pNetwork->ResetMigration();
        // Both quits are sent with the same block; which kind of game was running, if either, is
        // not asked here.
        if (OrvixClient* lobby = Lobby())
        {
            lobby->QuitMatchedGame(stats);
            lobby->QuitCustomGame(stats);
        }
        // If the simulation still runs, the disconnection event goes to the network and stops
        // there, so it does not lead into LeaveGame and its change of screen.
        DisconnectClient();
        ShutDownServer();
        UseLocalTransport();
        JoinLobbyChatChannel(m_LobbyChatChannel.Get());
    }

    // Stops the network side, pauses the game and opens the statistics screen over it; an ordinary
    // game stays in memory behind that screen. A preview or a tutorial goes on to ReturnToFrontEnd
    // at once, which hides the screen again and releases the game.
    void GameSetup::QuitGame()
    {
        // Cleared here and not in RunRequestedQuit, so a direct quit also cancels a request still
        // waiting and the game is not quit twice.
        m_IsQuitRequested = false;
        StopGame();
        // A count below zero is lifted to 0 first, so the result is at least 1: -2 becomes 1, and
        // 2 becomes 3.
        m_Game.m_PauseCount = std::max(m_Game.m_PauseCount, 0) + 1;
        m_Game.hud->Hide();
        SetScreenShown(m_Game.GetStatsScreen(), true);
        const GalaxySetup& running = m_Game.galaxy.GetGalaxySetup();
        // A tutorialType of -1 means that the galaxy is no tutorial.
        if (running.isPreview || running.tutorialType != -1)
        {
            const OrvixClient* lobby = Lobby();
            const bool isLoggedIn = lobby != nullptr && lobby->GetLoginStatus() == OrvixClientLoginStatus::LoggedIn;
            ReturnToFrontEnd(isLoggedIn ? OrvixLobby : SinglePlayerSetup);
        }
    }

    void GameSetup::RunRequestedQuit()
    {
        if (m_IsQuitRequested)
        {
            QuitGame();
        }
    }

    // Meant to be called again and again: while a host waits for its players it returns with the
    // failure still pending, and a later call carries on. Without a reason to wait, the first call
    // gives the game up.
    void GameSetup::RunFailedStart()
    {
        if (!m_IsStartFailurePending)
        {
            return;
        }
        const GameServer* server = Server();
        // The wait is for this machine's own failure only (slot -1), and only while the server
        // counts more than one player. The host's own client is a player too, so a count of 1
        // leaves nobody to wait for.
        if (m_FailedStartSlot == -1 && server != nullptr && server->IsSetup() && server->GetPlayerCount() > 1)
        {
            const float now = g_TimeSystem.GetRealTime();
            // A negative time means that the wait has not begun, and the first call stamps it.
            // Stamped at 50.0, calls return until just before 60.0; from then on the start is
            // given up even if players remain.
            if (m_FailedStartSince < 0.0f)
            {
                m_FailedStartSince = now;
            }
            if (now - m_FailedStartSince < FAILED_START_WAIT_SECONDS)
            {
                return;
            }
        }
        // Only the pending mark falls here. m_HasStartFailed stays set, so HasStartFailed can
        // still be asked afterwards.
        m_IsStartFailurePending = false;
        int screen = SinglePlayerSetup;
        if (IsLanType(m_ConnectionType))
        {
            screen = MultiPlayerSetup;
        }
        else if (const OrvixClient* lobby = Lobby();
                 IsOrvixType(m_ConnectionType) ||
                 (lobby != nullptr && lobby->GetLoginStatus() == OrvixClientLoginStatus::LoggedIn))
        {
            // A login is enough, whatever the game was: a single-player start that fails while the
            // player is logged in also ends in the lobby. A LAN game is tested first and goes to
            // its own setup screen.
            screen = OrvixLobby;
        }
        ReturnToFrontEnd(screen);
        ShowMessage(u"IDS_MESSAGEWINDOW_TITLETEXT_FILEERROR", u"IDS_GAMESERVERGALAXYSETUPNOTVALID");
    }

    // Enters the front end, picks the screen and only then releases the game, if one was created.
    // Callers must not use anything that belongs to the released game after this returns.
    void GameSetup::ReturnToFrontEnd(int screen)
    {
        SetScreenShown(m_Game.GetStatsScreen(), false);
        m_Game.frontEnd->EnterWithoutScreen();
        m_Game.frontEnd->ChangeScreen(screen);
        if (m_Game.m_IsGameCreated)
        {
            m_Game.ReleaseGame(true);
        }
    }

    // Starts from a default block and leaves it so when no game was created, no player is active
    // or the active index lies outside the normal players. isValid is set only once the player has
    // been found, so it tells the receiver whether the rest counts.
    void GameSetup::BuildLocalPlayerStats(OrvixStatisticsBlock& out) const
    {
        out = OrvixStatisticsBlock();
        const PlayerSystem* players = m_Game.m_IsGameCreated ? m_Game.galaxy.GetPlayerSystem() : nullptr;
        const int playerIndex = players != nullptr ? players->GetActivePlayerIndex() : -1;
        if (playerIndex < 0 || playerIndex >= PlayerSystem::NORMAL_PLAYER_COUNT)
        {
            return;
        }
        Entity* playerEntity = players->GetNormalPlayer(playerIndex);
        const IPlayer* player = PlayerOf(playerEntity);
        if (player == nullptr)
        {
            return;
        }
        out.isValid = true;
        // Both flags are false when the status is neither won nor lost, as when the player quits
        // an undecided game.
        out.hasWon = player->GetVictoryStatus() == IPlayer::VICTORY_WON;
        out.hasLost = player->GetVictoryStatus() == IPlayer::VICTORY_LOST;
        if (playerEntity->GetDef() != nullptr)
        {
            out.playerDefName.SetTruncated(playerEntity->GetDef()->name.GetText());
        }
        out.isRaceRandom = players->GetPlayerSetup().GetSlot(playerIndex).isRaceRandom;
        out.gameTimeSeconds = static_cast<float>(g_TimeSystem.GetGameSeconds());
        const GameStats& stats = m_Game.gameStats;
        // Without a sample there is no latest value to read, so the values keep their defaults.
        // The same holds for entries whose stat id is negative.
        if (stats.GetSampleCount() > 0)
        {
            for (int i = 0; i < OrvixStatisticsBlock::VALUE_COUNT; ++i)
            {
                const int stat = OrvixStatisticsBlock::GetGameStatId(i);
                if (stat >= 0)
                {
                    out.values[i] = stats.GetMostRecentStat(GameStatType::Enum(stat), playerIndex);
                }
            }
        }
        const auto& built = player->GetBuiltShipTypes();
        // The block has a fixed array. The count is cut to its capacity before the copy, so a
        // longer list loses its tail and the copy stays inside both ranges. The abilities below
        // follow the same rule.
        out.shipBuilderCount = std::min<int>(built.Size(), OrvixStatisticsBlock::SHIP_BUILDER_CAPACITY);
        std::copy_n(built.begin(), out.shipBuilderCount, out.shipBuilderIndices);
        const auto& upgraded = player->GetUpgradedAbilities();
        out.abilityLevelCount = std::min<int>(upgraded.Size(), OrvixStatisticsBlock::ABILITY_LEVEL_CAPACITY);
        std::copy_n(upgraded.begin(), out.abilityLevelCount, out.abilityLevelIndices);
    }

    // Turns a connection into a join request according to the connection type. A host sends the
    // stored password and wipes it right after, a lobby join passes on the flag the lobby server
    // gave, and a LAN join sends nothing yet.
    void GameSetup::OnGameClientConnected(const char16_t* text)
    {
        KVAR_DEBUG_PRINT(u"GameClient connected.\n");
        m_pNetwork->OnGameClientConnected();
        // In a running game the network's own handler above has already dealt with the connection;
        // lobby transport and join request belong only to the time before a start.
        if (m_Game.IsSimulationRunning())
        {
            return;
        }
        UseNetworkTransport();
        if (IsHostType(m_ConnectionType))
        {
            JoinGameServer(text, m_Password.Get(), true);
            ForgetPassword();
        }
        else if (m_ConnectionType == GameConnectionType::OrvixJoin)
        {
            JoinGameServer(text, u"", m_JoinFlag);
            // The flag counts for one join; SetJoinFlag has to set it again for the next.
            m_JoinFlag = false;
        }
        else if (m_ConnectionType != GameConnectionType::LANJoin)
        {
            VerifyText(false, u"false");
        }
    }

    // Before a game starts, any disconnection leads to LeaveGame, wanted or not. SocketError::None
    // marks one without an error and shows no message. If LeaveGame itself caused the event, the
    // nested call returns at once.
    void GameSetup::OnGameClientDisconnected(SocketError error)
    {
        KVAR_DEBUG_PRINT(u"GameClient has been disconnected. Error:%s\n", SocketErrorToString(error));
        m_pNetwork->OnGameClientDisconnected(error);
        if (m_Game.IsSimulationRunning())
        {
            return;
        }
        LeaveGame();
        if (error != SocketError::None)
        {
            ShowMessage(PlayerSetup::NETWORK_ERROR_TITLE, u"IDS_DISCONNECTEDFROMGAMESERVER");
        }
    }

    void GameSetup::OnJoinGameResult(JoinGameResult result, const char16_t* gameName)
    {
        if (m_Game.IsSimulationRunning())
        {
            m_pNetwork->OnMigrationConnectFailed(result);
            return;
        }
        if (result != JoinGameResult::Success)
        {
            ShowMessage(PlayerSetup::NETWORK_ERROR_TITLE, TextOfResult(JOIN_GAME_TEXTS, int(result)));
            // The reported disconnection leads through OnGameClientDisconnected to LeaveGame,
            // which goes back to the setup or lobby screen, so no screen is changed here.
            DisconnectClient();
            return;
        }
        if (IsLanType(m_ConnectionType))
        {
            VerifyText(IsClientConnected(), u"g_Game.networkSystem->GetGameClient().IsConnected()");
            m_Game.frontEnd->ChangeScreen(MultiPlayerGameLobby);
        }
        else if (IsOrvixType(m_ConnectionType))
        {
            // A result that finds the client no longer connected opens no lobby. The LAN branch
            // above reports the same state and goes on.
            if (!IsClientConnected())
            {
                return;
            }
            m_Game.frontEnd->ChangeScreen(OrvixGameLobby);
            if (OrvixClient* lobby = Lobby())
            {
                // The players of a lobby game share a channel named after it.
                m_LobbyChatChannel.SetTruncated(lobby->GetChatChannel());
                lobby->JoinChatChannel(gameName);
            }
        }
        else
        {
            VerifyText(false, u"false");
        }
    }

    // Only answers whether a player may join; nothing is reserved, and the slot is filled in
    // OnPlayerJoined. A slot already under the player's name is enough: in a full lobby that
    // player is still accepted, while a new name needs a slot that can take it.
    void GameSetup::AcceptJoinRequest(const char16_t* name, bool joinFlag, bool* accept)
    {
        // With nowhere to write the answer, the null pointer is reported and no answer is given.
        if (!Verify(accept != nullptr))
        {
            return;
        }
        // Without a current or pending screen a game runs: nobody joins it.
        if (!m_Game.frontEnd->IsScreenShownOrPending())
        {
            *accept = false;
            return;
        }
        if (name != nullptr && playerSetup.FindSlotByName(name, joinFlag) != -1)
        {
            *accept = true;
            return;
        }
        *accept = playerSetup.FindSlotForJoiningPlayer(joinFlag) != -1;
    }

    void GameSetup::OnPlayerJoined(int playerId, const char16_t* name, bool joinFlag, int themeIndex,
                                   int pictureIndex, int colorIndex)
    {
        // Done for every join, in a lobby or in a running game, because the group of players that
        // migration has to know about has changed.
        m_pNetwork->UpdateAndBroadcastMigration();
        // Once the simulation runs, the slots in use are those of the galaxy's player system, so
        // the lobby's setup is left as it is.
        if (!m_Game.IsSimulationRunning())
        {
            playerSetup.PlaceJoiningPlayer(name, playerId, joinFlag, themeIndex, pictureIndex, colorIndex);
        }
    }

    // Before a start the lobby slot is handled by playerSetup. In a running game the slot loses
    // its network id here, and a command tells the game that the player has dropped.
    void GameSetup::GameServer_OnPlayerDisconnected(int playerId)
    {
        KVAR_DEBUG_PRINT(u"GameServer_OnPlayerDisconnected:%d\n", playerId);
        // Only the loss of the chosen successor calls for a new round; when another player leaves,
        // the choice still holds.
        if (playerId == m_pNetwork->GetMigrationSuccessor())
        {
            m_pNetwork->UpdateAndBroadcastMigration();
        }
        if (!m_Game.IsSimulationRunning())
        {
            playerSetup.OnNetworkPlayerDisconnected(playerId);
            return;
        }
        const GameClient* client = Client();
        // Without a client the invalid id stands in, so no connected player is taken for the local
        // one.
        const int localId = client != nullptr ? client->GetPlayerId() : PlayerSetupSlot::INVALID_NETWORK_PLAYER_ID;
        PlayerSystem* players = m_Game.galaxy.GetPlayerSystem();
        const int slotIndex =
            players != nullptr ? players->GetPlayerSetup().GetSlotIndexOfNetworkPlayer(playerId) : -1;
        // This machine's own player and an id without a slot send no command. The slot has to be
        // looked up before its id is cleared below, because the search goes by that id.
        if (playerId == localId || slotIndex == -1)
        {
            return;
        }
        if (PlayerSetupSlot* slot = players->GetCurrentSlot(slotIndex))
        {
            slot->networkPlayerID = PlayerSetupSlot::INVALID_NETWORK_PLAYER_ID;
        }
        InGamePlayerDisconnectedCommand disconnected;
        // Slot and player share one numbering, so the slot's index serves as the player's.
        disconnected.playerIndex = slotIndex;
        disconnected.isForSurrender = false;
        // The system speaks for a dropped connection, never a player.
        m_Game.commandSystem.SendCommand(disconnected, -1);
    }

    // The front end hears every result, success included; only a failure, any code but 0, also
    // opens a message.
    void GameSetup::OnOrvixLoginResponse(int result)
    {
        if (result != 0)
        {
            ShowMessage(u"IDS_MESSAGEWINDOW_TITLETEXT_ORVIXLOGINERROR", TextOfResult(LOGIN_TEXTS, result));
        }
        m_Game.frontEnd->OnOrvixLoginResult(result);
    }

    void GameSetup::OnOrvixAddCharacterResponse(int result)
    {
        if (result != 0)
        {
            ShowMessage(u"IDS_MESSAGEWINDOW_TITLETEXT_ORVIXADDACCOUNTRESPONSE",
                        TextOfResult(ADD_CHARACTER_TEXTS, result));
        }
    }

    void GameSetup::OnOrvixAddFriendResult(int result)
    {
        ShowMessage(u"IDSOrvixAddFriendResultDialogTitle", TextOfResult(ADD_FRIEND_TEXTS, result));
    }

    // Three outcomes: in a running game the loss is only a chat line and play goes on; after a
    // user's own disconnection or a refused version the server and client are stopped without a
    // message; otherwise the login screen and an error message follow.
    void GameSetup::OnOrvixDisconnected()
    {
        m_Game.frontEnd->OnOrvixDisconnected();
        // Copied and cleared before the early return below, so the mark cannot linger and silence
        // a later, unwanted disconnection.
        const bool isUserDisconnect = m_IsOrvixUserDisconnect;
        m_IsOrvixUserDisconnect = false;
        if (m_Game.IsSimulationRunning())
        {
            m_Game.galaxy.GetChatMessages().AddChatSystemMessage(
                g_StringSystem.GetString(u"IDS_DISCONNECTEDFROMORVIXSERVER"));
            return;
        }
        // Comes before the change to the login screen, because the client's disconnection can run
        // LeaveGame, which picks a screen of its own and would otherwise replace it.
        StopGameServerAndClient();
        if (!m_IsOrvixVersionInvalid && !isUserDisconnect)
        {
            m_Game.frontEnd->ChangeScreen(OrvixLogin);
            ShowMessage(PlayerSetup::NETWORK_ERROR_TITLE, u"IDS_DISCONNECTEDFROMORVIXSERVER");
        }
        m_IsOrvixVersionInvalid = false;
    }

    void GameSetup::StopGameServerAndClient()
    {
        ShutDownServer();
        DisconnectClient();
    }

    void GameSetup::OnOrvixCreateCustomGameResponse(int result, bool viaLobbyServer)
    {
        if (result == 0)
        {
            m_Game.frontEnd->OnOrvixCustomGameCreated(m_PendingOrvixCustomGameId, viaLobbyServer);
        }
        else
        {
            ShowMessage(u"IDS_MESSAGEWINDOW_TITLETEXT_ORVIXCREATECUSTOMGAMEERROR",
                        result == 1 ? u"IDS_ORVIXCREATECUSTOMGAMEFAILED_DUPLICATEGAMENAME"
                                    : u"IDS_ORVIXCREATECUSTOMGAMEFAILED");
        }
        // Cleared last, since the front end needs the id above, and after a failure too, so that
        // another game can be set up.
        m_PendingOrvixCustomGameId = -1;
    }

    void GameSetup::OnOrvixJoinCustomGameFailed(int result)
    {
        ShowMessage(u"IDS_MESSAGEWINDOW_TITLETEXT_ORVIXJOINCUSTOMGAMEERROR",
                    TextOfResult(JOIN_CUSTOM_GAME_TEXTS, result));
    }

    // The selected character's name counts only while logged in. A null or empty one falls back to
    // the profile's name, so a login without a character still joins under that name.
    const char16_t* GameSetup::GetLocalPlayerName() const
    {
        const OrvixClient* lobby = Lobby();
        if (lobby != nullptr && lobby->GetLoginStatus() == OrvixClientLoginStatus::LoggedIn)
        {
            const char16_t* name = lobby->GetSelectedCharacterName();
            if (name != nullptr && name[0] != 0)
            {
                return name;
            }
        }
        return g_Settings.GetString(Settings::Index::PlayerName);
    }

    void GameSetup::DisconnectFromHost() { DisconnectClient(); }

    // Updates both networked lobby screens, whichever is shown, so the connection type need not be
    // asked.
    void GameSetup::OnGalaxySetupChanged()
    {
        m_Game.frontEnd->ShowGalaxySetup(MultiPlayerGameLobby, galaxySetup);
        m_Game.frontEnd->ShowGalaxySetup(OrvixGameLobby, galaxySetup);
    }

    void GameSetup::AddLobbyChatLine(const char16_t* line) { m_Game.frontEnd->AddLobbyChatLine(line); }

    // The two halves belong together: the transport sends this machine's slot changes out, and the
    // lobby setup lets arriving commands change the slots here.
    void GameSetup::UseNetworkTransport()
    {
        playerSetup.SetTransport(m_NetworkTransport);
        m_Game.commandSystem.SetLobbySetup(this);
    }

    void GameSetup::UseLocalTransport()
    {
        playerSetup.SetTransport(LocalPlayerSetupTransport::Get());
        // Withdraws only itself; a lobby setup that another object has installed stays in place.
        if (m_Game.commandSystem.GetLobbySetup() == this)
        {
            m_Game.commandSystem.SetLobbySetup(nullptr);
        }
    }

    // Takes string keys and looks both up here, so text that is already finished must not be
    // passed in.
    void GameSetup::ShowMessage(const char16_t* titleKey, const char16_t* textKey, int style) const
    {
        g_MessageWindow.Show(g_StringSystem.GetString(titleKey), g_StringSystem.GetString(textKey), style);
    }
}
