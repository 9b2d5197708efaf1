/*
 * Plays the lobby service inside a test. Each connection gets a Session, and each well-formed
 * packet passes through OnReceivePacket, which records it, to OnPacket, which hands it to a
 * handler once the client has sent its version and logged in. Handlers work on shared lists of
 * sessions, hosted games and joins awaiting a host's answer. A relayed game takes the longest
 * path: OnProxyJoin asks the host, OnHostGameResponse lets the player in and OnProxyData carries
 * data both ways. Games and joins refer to sessions by id, so a client that has gone leaves no
 * dangling pointer.
 */
#include "Support/TestLobbyServer.h"

#include "Engine/Core/Core.h"
#include "Engine/Core/Settings.h"
#include "Engine/Debug/Report.h"
#include "Engine/Network/Socket.h"
#include "Engine/Network/SocketSystem.h"
#include "Support/LoopbackSockets.h"

#include <algorithm>

namespace Kvar::Test
{
    namespace
    {
        // AddCharacter compares the size before it adds, so an account with 9 names takes one more
        // and an account with 10 is refused.
        constexpr int LOBBY_CHARACTER_CAPACITY = 10;
        // The host of a relayed game plays as 1, its relayed players from 2.
        constexpr int LOBBY_HOST_PLAYER_ID = 1;
        // Relayed players start above the host's id, so the two can never be the same within a
        // game.
        constexpr int LOBBY_FIRST_PROXY_PLAYER_ID = 2;
        // The client's kind of a whispered line, and the kind its target receives.
        constexpr int WHISPER_KIND = 2;
        // OnChat swaps the sender's kind 2 for this one when the line has a target, so the
        // receiver can tell a whisper from a line it sent itself.
        constexpr int RECEIVED_WHISPER_KIND = 6;

        // Null becomes an empty string, since building a std::u16string from a null pointer is
        // undefined. Handlers can then test for a missing name with empty().
        std::u16string LobbyText(const char16_t* text) { return text != NULL ? std::u16string(text) : std::u16string(); }

        template <class Body>
        Packet LobbyPacket(OrvixServerPacketID id, const Body& body)
        {
            return OrvixPackets::MakeServerPacket(id, body);
        }

        OrvixPackets::NameBody LobbyNameBody(const std::u16string& name)
        {
            OrvixPackets::NameBody body;
            body.name.SetTruncated(name.c_str());
            return body;
        }

        // op says what the entry does to the list the client holds: Add for a name with more to
        // come, AddAndEnd for the last or only one, Remove to take the name out.
        OrvixPackets::NameListBody LobbyNameListBody(const std::u16string& name, int op)
        {
            OrvixPackets::NameListBody body;
            body.name.SetTruncated(name.c_str());
            body.op = op;
            return body;
        }
    }

    // One connected client, from the moment its socket connects, before any login, until it
    // disconnects. The account name stays set after a logout, so isLoggedIn is the field that
    // tells whether the client may act.
    struct TestLobbyServer::Session
    {
        int id = 0;
        // Set on connection and cleared first thing in OnPlayerDisconnected, which makes Send skip
        // this client while the rest is cleaned up.
        Socket* socket = NULL;
        // Set by a matching Version packet and kept through a logout, so the client can log in
        // again without sending its version a second time.
        bool hasVersion = false;
        bool isLoggedIn = false;
        std::u16string account;
        // Empty until SelectCharacter succeeds. Channel lists show the account name in the
        // meantime.
        std::u16string character;
        // Empty while in no channel. Chat without a target then reaches nobody.
        std::u16string channel;
    };

    // A hosted game, found by its name or by its host's session. OnCreateGame keeps both unique:
    // no two games share a name, and a session hosts one game at a time.
    struct TestLobbyServer::Game
    {
        OrvixCustomGameInfo info;
        int hostSession = 0;
        // Direct joiners (sessions) and relayed players {session, player id}.
        std::vector<int> joinedSessions;
        std::vector<std::pair<int, int>> proxyPlayers;
        // Grows with each relayed join request, even one the host goes on to refuse, so an id is
        // not given out twice in one game: the first request gets 2, the next 3.
        int nextPlayerId = LOBBY_FIRST_PROXY_PLAYER_ID;
    };

    // A relayed join between OnProxyJoin and the host's answer. requestId is also the player id
    // the player gets if let in, and it is unique only within one host's game, so a lookup must
    // compare hostSession as well.
    struct TestLobbyServer::PendingJoin
    {
        int requestId = 0;
        int hostSession = 0;
        int playerSession = 0;
        std::u16string gameName;
        // What the host sent while it decided: a host places the player and
        // tells everyone before it answers, so the player gets it once in.
        std::vector<std::vector<uint8_t>> heldData;
    };

    // The server's side of a game host test: connects to the client's
    // listener; the client closes the connection at once.
    class TestLobbyServer::HostTestConnection : public Client
    {
    public:
        HostTestConnection(TestLobbyServer& server, int session)
            : Client(u"TestLobbyServer-HostTest")
            , m_Server(server)
            , m_Session(session)
        {
        }
        // Disconnects here because a call made from the base destructor could no longer reach this
        // class's OnDisconnected.
        ~HostTestConnection() override { Disconnect(SocketError::None, u""); }

        int GetSession() const { return m_Session; }
        bool IsDone() const { return m_IsDone; }

    protected:
        void OnConnected() override
        {
            ++m_Server.m_HostTestConnections;
            // OnDisconnected sorts the outcome by this flag: set, the client took the connection
            // and it ended later; not set, the attempt counts as a failure.
            m_IsConnected = true;
        }
        void OnDisconnected(SocketError, const char16_t*) override
        {
            // Connected, then closed by the client: the test succeeded.
            ++(m_IsConnected ? m_Server.m_HostTestClosedByClient : m_Server.m_HostTestFailures);
            // Only marks the end. OnUpdate destroys the object afterwards, so it is not deleted
            // from inside its own callback.
            m_IsDone = true;
        }
        void OnReceivePacket(const PacketReader&) override { ++m_Server.m_HostTestBytesReceived; }

    private:
        TestLobbyServer& m_Server;
        int m_Session;
        bool m_IsConnected = false;
        bool m_IsDone = false;
    };

    TestLobbyServer::TestLobbyServer() = default;

    // Winds everything down while this class is still whole. By the time the base destructor runs,
    // OnPlayerDisconnected and the lists it works on are gone.
    TestLobbyServer::~TestLobbyServer()
    {
        // The host tests go first, since their callbacks count into members of this server.
        m_HostTests.clear();
        DisconnectAllAcceptedSockets();
        ReleaseListener();
    }

    // Returns the port in use, or 0 when it could not start. The address is checked before Setup
    // is called, so with another listen address no listener is opened at all.
    int TestLobbyServer::Start()
    {
        // Nothing but this machine may reach it.
        if (!Verify(g_Core.GetSocketSystem()->GetNetworkConfig().listenAddress == LoopbackSockets::ADDRESS) ||
            !Setup(0))
        {
            return 0;
        }
        return GetListenPort();
    }

    // Copies the port as it is at the moment of the call, so Start must have succeeded before.
    void TestLobbyServer::PointSettingsHere() const
    {
        g_Settings.SetString(Settings::Index::OrvixServerAddress, u"127.0.0.1");
        g_Settings.SetInt(Settings::Index::OrvixServerPort, GetListenPort());
    }

    // Names should be unique: FindAccount stops at the first match, so a second account of the
    // same name would never be found.
    void TestLobbyServer::AddAccount(const Account& account) { m_Accounts.push_back(account); }

    // Builds a ready-made game record, with one human in and three places open, that differs from
    // the next only in name and password.
    OrvixCustomGameInfo TestLobbyServer::ListedGame(const char16_t* name, const char16_t* password)
    {
        OrvixCustomGameInfo info;
        info.hostPort = 6112;
        info.gameName = name;
        info.password = password;
        info.scenarioOrSaveName = u"Ring";
        info.status.humanCount = 1;
        info.status.availableCount = 3;
        return info;
    }

    const TestLobbyServer::Account* TestLobbyServer::FindAccount(const std::u16string& name) const
    {
        for (const Account& account : m_Accounts)
        {
            if (account.name == name)
            {
                return &account;
            }
        }
        return NULL;
    }

    // Looks the account up by name each time and keeps no pointer in the session, so adding
    // accounts cannot leave a stale one. The const_cast is sound because m_Accounts itself is not
    // const; it saves a second search loop.
    TestLobbyServer::Account* TestLobbyServer::AccountOf(const Session& session)
    {
        return const_cast<Account*>(FindAccount(session.account));
    }

    TestLobbyServer::Session* TestLobbyServer::FindSession(const Socket* socket)
    {
        for (auto& session : m_Sessions)
        {
            if (session->socket == socket)
            {
                return session.get();
            }
        }
        return NULL;
    }

    // The name has to match exactly. Sessions that have not chosen a character have an empty one,
    // and the test for an empty name keeps a blank request from matching them.
    TestLobbyServer::Session* TestLobbyServer::FindSessionByCharacter(const std::u16string& name)
    {
        for (auto& session : m_Sessions)
        {
            if (session->isLoggedIn && !name.empty() && session->character == name)
            {
                return session.get();
            }
        }
        return NULL;
    }

    TestLobbyServer::Game* TestLobbyServer::FindGame(const std::u16string& name)
    {
        for (auto& game : m_Games)
        {
            if (game->info.gameName == name.c_str())
            {
                return game.get();
            }
        }
        return NULL;
    }

    // One result is enough, since OnCreateGame refuses a second game to a session that already
    // hosts.
    TestLobbyServer::Game* TestLobbyServer::FindGameOfHost(const Session& host)
    {
        for (auto& game : m_Games)
        {
            if (game->hostSession == host.id)
            {
                return game.get();
            }
        }
        return NULL;
    }

    // Searches relayed players only. Direct joiners are in joinedSessions, and a host's own
    // relayed join is never put in proxyPlayers, so neither is found here.
    TestLobbyServer::Game* TestLobbyServer::FindGameOfPlayer(const Session& player)
    {
        for (auto& game : m_Games)
        {
            for (const auto& entry : game->proxyPlayers)
            {
                if (entry.first == player.id)
                {
                    return game.get();
                }
            }
        }
        return NULL;
    }

    void TestLobbyServer::Send(Session& session, const Packet& packet)
    {
        // The socket is null while a disconnect is being handled. Handlers can therefore send
        // without asking whether the client is still there.
        if (session.socket != NULL)
        {
            SendPacket(session.socket, packet);
        }
    }

    // An id that no longer belongs to a session sends nothing, which lets games, pending joins and
    // host tests keep the ids of clients that have left.
    void TestLobbyServer::SendToSession(int id, const Packet& packet)
    {
        for (auto& session : m_Sessions)
        {
            if (session->id == id)
            {
                Send(*session, packet);
            }
        }
    }

    // Goes out whatever state the session is in. The answer is accepted even before the version,
    // and its value lands in m_PingAnswers.
    void TestLobbyServer::Ping(int session, float value)
    {
        SendToSession(session, LobbyPacket(OrvixServerPacketID::Ping, OrvixPackets::FloatBody{value}));
    }

    void TestLobbyServer::DisconnectSession(int id)
    {
        for (auto& session : m_Sessions)
        {
            if (session->id == id)
            {
                DisconnectAcceptedSocket(session->socket);
                // Must not go on with the loop: a disconnect that leads to OnPlayerDisconnected
                // erases from the very list being walked.
                return;
            }
        }
    }

    // Ids come in order of arrival. They include packets that OnPacket then ignored, for example
    // one sent before login, but not the malformed ones counted in m_DroppedCount.
    std::vector<int> TestLobbyServer::GetReceivedIds(int session) const
    {
        std::vector<int> ids;
        for (const ReceivedPacket& packet : m_Received)
        {
            if (packet.session == session)
            {
                ids.push_back(packet.id);
            }
        }
        return ids;
    }

    // Walks backwards to get the newest packet with this id from any session. The pointer leads
    // into m_Received, so use it before more packets are taken in.
    const TestLobbyServer::ReceivedPacket* TestLobbyServer::FindLastReceived(int id) const
    {
        for (auto i = m_Received.rbegin(); i != m_Received.rend(); ++i)
        {
            if (i->id == id)
            {
                return &*i;
            }
        }
        return NULL;
    }

    bool TestLobbyServer::IsHostTestPending() const { return !m_HostTests.empty(); }

    // Returns copies of the records as the hosts gave them, passwords included, unlike the list
    // SendGameList sends to clients.
    std::vector<OrvixCustomGameInfo> TestLobbyServer::GetCustomGames() const
    {
        std::vector<OrvixCustomGameInfo> games;
        for (const auto& game : m_Games)
        {
            games.push_back(game->info);
        }
        return games;
    }

    void TestLobbyServer::OnPlayerConnected(Socket* socket)
    {
        auto session = std::make_unique<Session>();
        // Ids only count up, so one left behind in a game or a host test never comes to mean a
        // later client.
        session->id = m_NextSessionId++;
        session->socket = socket;
        m_Sessions.push_back(std::move(session));
    }

    // Undoes whatever the client took part in before the session is erased: its channel, its place
    // as a relayed player, its direct joins and the game it hosts. The session must stay in the
    // list until the end, because these steps still read its name and id.
    void TestLobbyServer::OnPlayerDisconnected(Socket* socket)
    {
        Session* session = FindSession(socket);
        if (session == NULL)
        {
            return;
        }
        // Cleared before the clean-up, so the notices below go to the other clients and not to a
        // closed socket.
        session->socket = NULL;
        // An empty channel name means leaving only. The members who stay are told to remove this
        // name.
        JoinChannel(*session, u"");
        if (Game* game = FindGameOfPlayer(*session))
        {
            for (const auto& entry : game->proxyPlayers)
            {
                if (entry.first == session->id)
                {
                    DropProxyPlayer(*game, entry.second, true);
                    // DropProxyPlayer has erased from the list this loop walks, so the loop must
                    // end here.
                    break;
                }
            }
        }
        OnQuitGame(*session);
        // The lambda compares with this copy and does not read through session, because remove_if
        // can destroy the session when it moves a later one into its slot.
        const int id = session->id;
        m_Sessions.erase(std::remove_if(m_Sessions.begin(), m_Sessions.end(),
                                        [&](const std::unique_ptr<Session>& s) { return s->id == id; }),
                         m_Sessions.end());
    }

    void TestLobbyServer::OnUpdate()
    {
        // All tests receive first and the finished ones are taken out in a second pass, so nothing
        // is erased while this loop runs.
        for (auto& test : m_HostTests)
        {
            test->Receive();
        }
        for (size_t i = 0; i < m_HostTests.size();)
        {
            if (!m_HostTests[i]->IsDone())
            {
                ++i;
                continue;
            }
            // Read before the erase, which destroys the test that holds it.
            const int sessionId = m_HostTests[i]->GetSession();
            m_HostTests.erase(m_HostTests.begin() + long(i));
            // Sent once the test is over, whether it succeeded or failed, and carries no verdict.
            // The outcome shows only in the counters.
            SendToSession(sessionId, OrvixPackets::MakeEmptyPacket(int(OrvixServerPacketID::GameHostTestResult)));
        }
    }

    void TestLobbyServer::OnReceivePacket(Socket* socket, const PacketReader& packet)
    {
        Session* session = FindSession(socket);
        if (session == NULL)
        {
            return;
        }
        const int id = packet.GetId();
        const int size = OrvixPackets::GetClientPacketSize(id);
        // Three ways to be dropped: the packet is cut short, its id has no known client size, or
        // its size differs from the one expected. Past this point handlers can read the body as a
        // fixed layout.
        if (!packet.IsWhole() || size < 0 || !packet.HasSize(size))
        {
            ++m_DroppedCount;
            return;
        }
        // Steps back from the body to the header, so the record holds the whole packet as it came
        // in.
        const uint8_t* start = packet.GetBody() - PACKET_HEADER_SIZE;
        // Recorded before it is handled, so a test also sees packets that the handlers leave
        // unanswered.
        m_Received.push_back({session->id, id, std::vector<uint8_t>(start, start + packet.GetSize())});
        OnPacket(*session, packet);
    }

    // Lets a packet through in stages: Version and PingResponse at any time, Login once the
    // version is accepted, everything else only when logged in. A packet that comes too early is
    // ignored without an answer, so a client that skips a step simply hears nothing.
    void TestLobbyServer::OnPacket(Session& session, const PacketReader& packet)
    {
        using namespace OrvixPackets;
        const auto id = OrvixClientPacketID(packet.GetId());
        if (id == OrvixClientPacketID::Version)
        {
            if (ReadFieldPacket<IntBody>(packet).value != PROTOCOL_VERSION)
            {
                Send(session, MakeEmptyPacket(int(OrvixServerPacketID::InvalidVersion)));
                // hasVersion stays as it was, so a new client cannot log in until it sends the
                // right version.
                return;
            }
            session.hasVersion = true;
            Send(session, LobbyPacket(OrvixServerPacketID::ServerSettings, m_Settings));
            return;
        }
        if (id == OrvixClientPacketID::PingResponse)
        {
            m_PingAnswers.push_back(ReadFieldPacket<FloatBody>(packet).value);
            return;
        }
        if (!session.hasVersion)
        {
            return;
        }
        if (id == OrvixClientPacketID::Login)
        {
            OnLogin(session, ReadFieldPacket<LoginBody>(packet));
            return;
        }
        // Fetched anew for each packet, so the cases below can change the account directly and the
        // change lasts beyond this session.
        Account* account = AccountOf(session);
        if (!session.isLoggedIn || account == NULL)
        {
            return;
        }
        switch (id)
        {
        case OrvixClientPacketID::AddCharacter:
        {
            const std::u16string name = LobbyText(ReadFieldPacket<OrvixPackets::NameBody>(packet).name.Get());
            auto& characters = account->characters;
            // Refused for an empty name, a full account or a name the account already has. Other
            // accounts are not searched, so two of them may hold the same character name.
            const bool canAdd = !name.empty() && int(characters.size()) < LOBBY_CHARACTER_CAPACITY &&
                                std::find(characters.begin(), characters.end(), name) == characters.end();
            // The response comes first, 0 for added and 1 for refused; the list entry follows only
            // when the name was added.
            Send(session, LobbyPacket(OrvixServerPacketID::AddCharacterResponse, IntBody{canAdd ? 0 : 1}));
            if (canAdd)
            {
                characters.push_back(name);
                Send(session, LobbyPacket(OrvixServerPacketID::CharacterList, LobbyNameListBody(name, OrvixListOp::AddAndEnd)));
            }
            return;
        }
        case OrvixClientPacketID::RemoveCharacter:
        {
            const std::u16string name = LobbyText(ReadFieldPacket<OrvixPackets::NameBody>(packet).name.Get());
            auto& characters = account->characters;
            characters.erase(std::remove(characters.begin(), characters.end(), name), characters.end());
            // Sent whether or not the account had the name, so the client's list loses it either
            // way.
            Send(session, LobbyPacket(OrvixServerPacketID::CharacterList, LobbyNameListBody(name, OrvixListOp::Remove)));
            return;
        }
        case OrvixClientPacketID::SelectCharacter:
        {
            const std::u16string name = LobbyText(ReadFieldPacket<OrvixPackets::NameBody>(packet).name.Get());
            const auto& characters = account->characters;
            // A name that is not in the account gets no answer, and the character chosen before
            // stays selected.
            if (std::find(characters.begin(), characters.end(), name) != characters.end())
            {
                session.character = name;
                Send(session, LobbyPacket(OrvixServerPacketID::SelectedCharacter, LobbyNameBody(name)));
            }
            return;
        }
        case OrvixClientPacketID::Logout:
            // Has to come before the character is cleared: JoinChannel tells the other members
            // which name to remove, and that name is the character's.
            JoinChannel(session, u"");
            session.isLoggedIn = false;
            session.character.clear();
            return;
        case OrvixClientPacketID::AddFriend:
        {
            const std::u16string name = LobbyText(ReadFieldPacket<OrvixPackets::NameBody>(packet).name.Get());
            // Any name is accepted with 0. Whether such an account or character exists is not
            // looked up.
            Send(session, LobbyPacket(OrvixServerPacketID::AddFriendResponse, IntBody{0}));
            account->friends.push_back(name);
            Send(session, LobbyPacket(OrvixServerPacketID::FriendList, LobbyNameListBody(name, OrvixListOp::AddAndEnd)));
            return;
        }
        case OrvixClientPacketID::RemoveFriend:
        {
            const std::u16string name = LobbyText(ReadFieldPacket<OrvixPackets::NameBody>(packet).name.Get());
            auto& friends = account->friends;
            // Takes out every entry of this name, as AddFriend may have added it more than once.
            friends.erase(std::remove(friends.begin(), friends.end(), name), friends.end());
            Send(session, LobbyPacket(OrvixServerPacketID::FriendList, LobbyNameListBody(name, OrvixListOp::Remove)));
            return;
        }
        case OrvixClientPacketID::JoinChatChannel:
            JoinChannel(session, LobbyText(ReadFieldPacket<OrvixPackets::NameBody>(packet).name.Get()));
            return;
        case OrvixClientPacketID::ChatMessage:
            OnChat(session, ReadFieldPacket<ClientChatMessageBody>(packet));
            return;
        case OrvixClientPacketID::CreateCustomGame:
            OnCreateGame(session, ReadFieldPacket<CustomGameInfoBody>(packet).info);
            return;
        case OrvixClientPacketID::ChangeCustomGameStatus:
            // Only a host's change counts; from anyone else the packet has no effect.
            if (Game* game = FindGameOfHost(session))
            {
                game->info.status = ReadFieldPacket<CustomGameStatusBody>(packet).status;
                CustomGameInfoChangeBody change;
                change.gameName = game->info.gameName;
                change.status = game->info.status;
                for (auto& other : m_Sessions)
                {
                    // The host is left out, as the change came from it. All others who are logged
                    // in hear of it, whether or not they are in the game.
                    if (other->id != session.id && other->isLoggedIn)
                    {
                        Send(*other, LobbyPacket(OrvixServerPacketID::CustomGameInfo, change));
                    }
                }
            }
            return;
        case OrvixClientPacketID::JoinCustomGame:
            OnJoinGame(session, ReadFieldPacket<JoinCustomGameBody>(packet));
            return;
        case OrvixClientPacketID::QuitCustomGame:
            OnQuitGame(session);
            return;
        case OrvixClientPacketID::RequestCustomGameList:
        {
            // A request for one name asks for that game's record.
            const OrvixPackets::CustomGameListRequestBody request =
                ReadFieldPacket<OrvixPackets::CustomGameListRequestBody>(packet);
            // An empty filter asks for the whole list. A name that matches no game gets no answer.
            if (request.nameFilter.IsEmpty())
            {
                SendGameList(session);
            }
            else if (const Game* game = FindGame(LobbyText(request.nameFilter.Get())))
            {
                CustomGameInfoChangeBody record;
                record.gameName = game->info.gameName;
                record.status = game->info.status;
                Send(session, LobbyPacket(OrvixServerPacketID::CustomGameInfo, record));
            }
            return;
        }
        case OrvixClientPacketID::RequestGameHostTest:
            // Only asks the client to open its listener. The test itself starts when the client
            // reports its port with GameHostTestReady.
            Send(session, MakeEmptyPacket(int(OrvixServerPacketID::StartGameHostTest)));
            return;
        case OrvixClientPacketID::GameHostTestReady:
            StartHostTest(session, ReadFieldPacket<IntBody>(packet).value);
            return;
        case OrvixClientPacketID::RequestPlayerInfo:
            OnPlayerInfoRequest(session, LobbyText(ReadFieldPacket<OrvixPackets::NameBody>(packet).name.Get()));
            return;
        case OrvixClientPacketID::ChangeAccountInfo:
        {
            const ChangeAccountInfoBody change = ReadFieldPacket<ChangeAccountInfoBody>(packet);
            // An empty field means no change, so a client can set the email alone and keep its
            // password. No answer is sent.
            if (!change.newPassword.IsEmpty())
            {
                account->password = change.newPassword.Get();
            }
            if (!change.newEmail.IsEmpty())
            {
                account->email = change.newEmail.Get();
            }
            return;
        }
        case OrvixClientPacketID::ProxyJoinGame:
            OnProxyJoin(session, ReadFieldPacket<ProxyJoinGameBody>(packet));
            return;
        case OrvixClientPacketID::HostGameResponse:
            OnHostGameResponse(session, ReadFieldPacket<HostGameResponseBody>(packet));
            return;
        case OrvixClientPacketID::ProxyData:
            OnProxyData(session, packet);
            return;
        case OrvixClientPacketID::ProxyDisconnectPlayer:
            if (Game* game = FindGameOfHost(session))
            {
                // The host asked for this itself, so it gets no notice back; the player does.
                DropProxyPlayer(*game, ReadFieldPacket<IntBody>(packet).value, false);
            }
            return;
        // The last three have already returned above and are listed only so that the switch names
        // them; QuitMatchedGame is accepted and ignored.
        case OrvixClientPacketID::QuitMatchedGame:
        case OrvixClientPacketID::Version:
        case OrvixClientPacketID::Login:
        case OrvixClientPacketID::PingResponse:
            return;
        }
    }

    // Answers 0 or 1 and, on success, sends the character and friend lists. An unknown account and
    // a wrong password give the same 1.
    void TestLobbyServer::OnLogin(Session& session, const OrvixPackets::LoginBody& login)
    {
        const Account* account = FindAccount(LobbyText(login.accountName.Get()));
        const bool isKnown = account != NULL && account->password == login.password.Get();
        Send(session, LobbyPacket(OrvixServerPacketID::LoginResponse, OrvixPackets::IntBody{isKnown ? 0 : 1}));
        if (!isKnown)
        {
            return;
        }
        session.isLoggedIn = true;
        session.account = account->name;
        // The lists go out after the response, characters before friends. An account without names
        // in one of them sends nothing for it.
        SendNameBatch(session, OrvixServerPacketID::CharacterList, account->characters);
        SendNameBatch(session, OrvixServerPacketID::FriendList, account->friends);
    }

    // Sends one packet per name and marks the last, so three names go out as Add, Add, AddAndEnd.
    // With no names nothing is sent, and so no end mark either.
    void TestLobbyServer::SendNameBatch(Session& session, OrvixServerPacketID id, const std::vector<std::u16string>& names)
    {
        for (size_t i = 0; i < names.size(); ++i)
        {
            const int op = i + 1 == names.size() ? OrvixListOp::AddAndEnd : OrvixListOp::Add;
            Send(session, LobbyPacket(id, LobbyNameListBody(names[i], op)));
        }
    }

    // Leaves the current channel, if there is one, then enters the new one. An empty name only
    // leaves, which logout and disconnect rely on. Joining the channel one is already in leaves it
    // first and comes back.
    void TestLobbyServer::JoinChannel(Session& session, const std::u16string& channel)
    {
        // Must match the way members are named further down, or a Remove would not fit the name
        // the others were given.
        const std::u16string name = session.character.empty() ? session.account : session.character;
        if (!session.channel.empty())
        {
            const std::u16string old = session.channel;
            // Cleared before the loop, so the one who leaves gets ChatChannelLeft but no Remove
            // entry for itself.
            session.channel.clear();
            Send(session, LobbyPacket(OrvixServerPacketID::ChatChannelLeft, LobbyNameBody(old)));
            for (auto& other : m_Sessions)
            {
                if (other->channel == old)
                {
                    Send(*other, LobbyPacket(OrvixServerPacketID::ChatChannelPlayerList, LobbyNameListBody(name, OrvixListOp::Remove)));
                }
            }
        }
        if (channel.empty() || session.socket == NULL)
        {
            return;
        }
        // Stores the name as OrvixText gives it back, so everyone in the channel is compared by
        // the same form of it.
        session.channel = OrvixText(channel.c_str()).Get();
        std::vector<std::u16string> members;
        for (auto& other : m_Sessions)
        {
            // The joiner already has this channel set, so it finds itself too and its own name is
            // in the list it gets. The list is therefore never empty and always ends with
            // AddAndEnd.
            if (other->channel == session.channel)
            {
                members.push_back(other->character.empty() ? other->account : other->character);
                if (other.get() != &session)
                {
                    Send(*other, LobbyPacket(OrvixServerPacketID::ChatChannelPlayerList, LobbyNameListBody(name, OrvixListOp::AddAndEnd)));
                }
            }
        }
        // The joiner learns that it is in before it gets the names. If B connected after A and
        // joins A's channel, A gets AddAndEnd for B, and B gets ChatChannelJoined, Add for A and
        // AddAndEnd for B.
        Send(session, LobbyPacket(OrvixServerPacketID::ChatChannelJoined, LobbyNameBody(session.channel)));
        SendNameBatch(session, OrvixServerPacketID::ChatChannelPlayerList, members);
    }

    void TestLobbyServer::OnChat(Session& session, const OrvixPackets::ClientChatMessageBody& chat)
    {
        OrvixPackets::ServerChatMessageBody message;
        message.senderName.SetTruncated(session.character.c_str());
        message.text = chat.text;
        message.kind = chat.kind;
        // Built before the kind can change below, so lines to a channel always carry the kind the
        // sender gave.
        const Packet packet = LobbyPacket(OrvixServerPacketID::ChatMessage, message);
        if (!chat.targetName.IsEmpty())
        {
            if (Session* target = FindSessionByCharacter(LobbyText(chat.targetName.Get())))
            {
                // A whisper reaches its target as a received whisper.
                if (chat.kind == WHISPER_KIND)
                {
                    message.kind = RECEIVED_WHISPER_KIND;
                }
                Send(*target, LobbyPacket(OrvixServerPacketID::ChatMessage, message));
            }
            // A line with a target stops here even when nobody has that name, so a failed whisper
            // never spills into the channel.
            return;
        }
        for (auto& other : m_Sessions)
        {
            // The sender is in the channel as well and gets its own line back. The test for an
            // empty channel keeps a sender outside any channel from reaching everyone else who is
            // in none.
            if (!session.channel.empty() && other->channel == session.channel)
            {
                Send(*other, packet);
            }
        }
    }

    void TestLobbyServer::OnCreateGame(Session& session, const OrvixCustomGameInfo& info)
    {
        // Refuses a game without a name, a name already in use, and a second game from the same
        // host. FindGame and FindGameOfHost count on the last two.
        const bool isTaken = info.gameName.IsEmpty() || FindGame(LobbyText(info.gameName.Get())) != NULL ||
                             FindGameOfHost(session) != NULL;
        Send(session, LobbyPacket(OrvixServerPacketID::CreateCustomGameResponse,
                           OrvixPackets::ResultFlagBody{isTaken ? 1 : 0, info.hostOnProxyServer}));
        if (isTaken)
        {
            return;
        }
        auto game = std::make_unique<Game>();
        game->info = info;
        game->hostSession = session.id;
        m_Games.push_back(std::move(game));
    }

    void TestLobbyServer::OnJoinGame(Session& session, const OrvixPackets::JoinCustomGameBody& join)
    {
        Game* game = FindGame(LobbyText(join.gameName.Get()));
        // 1 means no such game, 2 a wrong password, 0 joined. The null test comes first because
        // the password is read through game. A game without a password is joined with an empty
        // one.
        const int result = game == NULL ? 1 : !(game->info.password == join.password) ? 2 : 0;
        Send(session, LobbyPacket(OrvixServerPacketID::JoinCustomGameResponse, OrvixPackets::ResultFlagBody{result, false}));
        if (result != 0)
        {
            return;
        }
        // Noted as soon as the client is told where to connect; the server does not see whether it
        // gets there. The entry is what brings it CustomGameCancelled if the host quits.
        game->joinedSessions.push_back(session.id);
        OrvixPackets::ConnectToGameHostBody host;
        host.text = game->info.gameName;
        host.viaLobbyServer = game->info.hostOnProxyServer;
        for (auto& other : m_Sessions)
        {
            if (other->id == game->hostSession && other->socket != NULL)
            {
                // The server knows the host only by the address at the other end of its socket, so
                // it gives that one as both public and private.
                host.publicAddress = other->socket->GetPeerEndPoint().address;
                host.privateAddress = other->socket->GetPeerEndPoint().address;
            }
        }
        host.publicPort = game->info.hostPort;
        host.privatePort = game->info.hostPort;
        Send(session, LobbyPacket(OrvixServerPacketID::ConnectToGameHost, host));
    }

    // Serves both sides: it takes the session out of the games it joined directly, and if it hosts
    // a game, ends that game for everyone in it. Calling it for a session in no game does nothing.
    void TestLobbyServer::OnQuitGame(Session& session)
    {
        for (auto& game : m_Games)
        {
            auto& joined = game->joinedSessions;
            joined.erase(std::remove(joined.begin(), joined.end(), session.id), joined.end());
        }
        Game* hosted = FindGameOfHost(session);
        if (hosted == NULL)
        {
            return;
        }
        for (int joiner : hosted->joinedSessions)
        {
            SendToSession(joiner, OrvixPackets::MakeEmptyPacket(int(OrvixServerPacketID::CustomGameCancelled)));
        }
        // DropProxyPlayer erases the player it is given, so taking the front each time reaches
        // them all and the loop ends. The host is not told, since it is the one that quit.
        while (!hosted->proxyPlayers.empty())
        {
            DropProxyPlayer(*hosted, hosted->proxyPlayers.front().second, false);
        }
        // Compares addresses and never reads through hosted, which the pass itself may already
        // have destroyed.
        m_Games.erase(std::remove_if(m_Games.begin(), m_Games.end(),
                                     [&](const std::unique_ptr<Game>& g) { return g.get() == hosted; }),
                      m_Games.end());
    }

    void TestLobbyServer::SendGameList(Session& session)
    {
        OrvixPackets::CustomGameListBody entry;
        entry.op = OrvixListOp::Remove;
        // A Remove entry with an untouched record opens every list. With no games it is the only
        // packet; with three games it is followed by Add, Add and AddAndEnd.
        Send(session, LobbyPacket(OrvixServerPacketID::CustomGameList, entry));
        for (size_t i = 0; i < m_Games.size(); ++i)
        {
            // A copy, so masking the password below leaves the game's own record, which OnJoinGame
            // checks, as it was.
            entry.info = m_Games[i]->info;
            // A list never carries a game's password, only a mark that the
            // game has one.
            entry.info.password = entry.info.password.IsEmpty() ? u"" : u"*";
            entry.op = i + 1 == m_Games.size() ? OrvixListOp::AddAndEnd : OrvixListOp::Add;
            Send(session, LobbyPacket(OrvixServerPacketID::CustomGameList, entry));
        }
    }

    void TestLobbyServer::OnProxyJoin(Session& session, const OrvixPackets::ProxyJoinGameBody& join)
    {
        Game* game = FindGame(LobbyText(join.gameName.Get()));
        // A game that does not use the proxy server is refused in the same way as a name that does
        // not exist: value2 is 3, and the host hears nothing.
        if (game == NULL || !game->info.hostOnProxyServer)
        {
            OrvixPackets::HostGameResultBody refused;
            refused.text = join.gameName;
            refused.value2 = 3;
            Send(session, LobbyPacket(OrvixServerPacketID::HostGameResult, refused));
            return;
        }
        // The request names the player as the game will know it: the host
        // places the player under this id, and the player is told the same.
        const int requestId = session.id == game->hostSession ? LOBBY_HOST_PLAYER_ID : game->nextPlayerId++;
        // Stored before the request goes out, because the host's answer is matched against this
        // list. The game is kept by name, since it may end before the answer comes.
        m_PendingJoins.push_back({requestId, game->hostSession, session.id, LobbyText(game->info.gameName.Get()), {}});
        OrvixPackets::HostGameRequestBody request;
        request.requestId = requestId;
        request.text = join.playerName;
        request.flag = join.joinFlag;
        request.values[0] = join.themeIndex;
        request.values[1] = join.pictureIndex;
        request.values[2] = join.colorIndex;
        SendToSession(game->hostSession, LobbyPacket(OrvixServerPacketID::HostGameRequest, request));
    }

    // Finishes a join that OnProxyJoin started. Accepted, the player is added to the game, told
    // its id and sent the data held for it; refused, it gets only the result and the held data is
    // dropped.
    void TestLobbyServer::OnHostGameResponse(Session& session, const OrvixPackets::HostGameResponseBody& response)
    {
        // Only the host a request went to may answer it.
        auto pending = std::find_if(m_PendingJoins.begin(), m_PendingJoins.end(), [&](const PendingJoin& join) {
            return join.requestId == response.requestId && join.hostSession == session.id;
        });
        if (pending == m_PendingJoins.end())
        {
            return;
        }
        // Copied out because the erase ends the entry's life. The entry goes whatever the answer
        // is, so a second answer to the same request finds nothing.
        const PendingJoin join = *pending;
        m_PendingJoins.erase(pending);
        Game* game = FindGame(join.gameName);
        if (game == NULL)
        {
            return;
        }
        OrvixPackets::HostGameResultBody result;
        result.text = game->info.gameName;
        // Any answer other than 0 reaches the player as 3, the same value an unknown game gives.
        result.value2 = response.result == 0 ? 0 : 3;
        // The host's own join places it in its game; it is never sent its
        // own data back.
        if (response.result == 0)
        {
            result.value1 = join.requestId;
            if (join.playerSession != game->hostSession)
            {
                // From here on OnProxyData sends the host's data to this player directly and holds
                // no more of it.
                game->proxyPlayers.push_back({join.playerSession, result.value1});
            }
        }
        SendToSession(join.playerSession, LobbyPacket(OrvixServerPacketID::HostGameResult, result));
        if (response.result == 0)
        {
            // Sent after the result, so the player knows its id before game data arrives, and in
            // the order the host sent it.
            for (const std::vector<uint8_t>& data : join.heldData)
            {
                Packet* held = CreatePacket(int(OrvixServerPacketID::ProxyData), data.data(), int(data.size()));
                SendToSession(join.playerSession, *held);
                // CreatePacket hands over ownership, so each packet is deleted here once it has
                // been sent.
                delete held;
            }
        }
    }

    // Passes game data on unchanged: from a host to all its relayed players, from a relayed player
    // to its host alone. Players never reach each other directly. Data from a session that is
    // neither goes nowhere.
    void TestLobbyServer::OnProxyData(Session& session, const PacketReader& packet)
    {
        Packet* relayed = CreatePacket(int(OrvixServerPacketID::ProxyData), packet.GetBody(), packet.GetBodySize());
        // Hosting is tried first, so a session that hosts a game is always treated as its host.
        if (Game* hosted = FindGameOfHost(session))
        {
            for (const auto& player : hosted->proxyPlayers)
            {
                SendToSession(player.first, *relayed);
            }
            for (PendingJoin& join : m_PendingJoins)
            {
                // Players still waiting for an answer get a copy later. The host's own pending
                // join is passed over, or its data would come back to it.
                if (join.hostSession == session.id && join.playerSession != session.id)
                {
                    const uint8_t* body = static_cast<const uint8_t*>(packet.GetBody());
                    // The bytes are copied, because they are sent only when the host has answered,
                    // long after this packet is done with.
                    join.heldData.emplace_back(body, body + packet.GetBodySize());
                }
            }
        }
        else if (Game* joined = FindGameOfPlayer(session))
        {
            SendToSession(joined->hostSession, *relayed);
        }
        delete relayed;
    }

    // Takes one relayed player out of a game and tells that player. tellHost is true only when the
    // player's connection was lost; when the host removes the player or ends the game, it already
    // knows. An id that is not in the game does nothing.
    void TestLobbyServer::DropProxyPlayer(Game& game, int playerId, bool tellHost)
    {
        auto player = std::find_if(game.proxyPlayers.begin(), game.proxyPlayers.end(),
                                   [&](const std::pair<int, int>& entry) { return entry.second == playerId; });
        if (player == game.proxyPlayers.end())
        {
            return;
        }
        // Kept before the erase, which makes player invalid.
        const int playerSession = player->first;
        game.proxyPlayers.erase(player);
        SendToSession(playerSession, OrvixPackets::MakeEmptyPacket(int(OrvixServerPacketID::ProxyDisconnected)));
        if (tellHost)
        {
            SendToSession(game.hostSession,
                          LobbyPacket(OrvixServerPacketID::ProxyPlayerDisconnected, OrvixPackets::IntBody{playerId}));
        }
    }

    // Always answers, even for a name nobody is playing: the reply then holds the name and the
    // defaults. The name is matched against chosen characters, not accounts.
    void TestLobbyServer::OnPlayerInfoRequest(Session& session, const std::u16string& name)
    {
        OrvixPackets::PlayerInfoBody answer;
        answer.info.name.SetTruncated(name.c_str());
        if (Session* player = FindSessionByCharacter(name))
        {
            answer.info.isLoggedIn = true;
            answer.info.channelName.SetTruncated(player->channel.c_str());
            if (const AcceptedSocketInfo* info = FindAcceptedSocketInfo(player->socket))
            {
                answer.info.latency = info->latency;
            }
            // Looks only for a game this player hosts. One it has merely joined does not show.
            if (Game* game = FindGameOfHost(*player))
            {
                answer.info.gameName = game->info.gameName;
                answer.info.isGameStarted = game->info.status.isStarted;
            }
        }
        Send(session, LobbyPacket(OrvixServerPacketID::PlayerInfo, answer));
    }

    void TestLobbyServer::StartHostTest(Session& session, int port)
    {
        // Ports outside 1 to 65535 are ignored, so 0 or 65536 starts no test and brings no
        // GameHostTestResult.
        if (session.socket == NULL || port <= 0 || port > 65535)
        {
            return;
        }
        // Only the address the request came from is ever tested.
        auto test = std::make_unique<HostTestConnection>(*this, session.id);
        test->Connect(port, session.socket->GetPeerEndPoint().address);
        // Kept until its connection ends. OnUpdate then removes it and sends the result to the
        // session, or to nobody if that client has left by then.
        m_HostTests.push_back(std::move(test));
    }
}
