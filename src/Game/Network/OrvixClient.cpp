/*
 * Keeps the client's side of a session with the lobby server: requests go out as packets, and the
 * answers update cached state before m_pImpl hears of them. Most public calls fill a body
 * structure, wrap it with MakeClientPacket and pass it to Send; OnReceivePacket checks an incoming
 * packet and dispatches it by id. A connection comes first, then a login, then the character and
 * game calls. The game host test spans several steps: a packet sets a flag, a later Update opens
 * the listening socket, and the result packet closes it.
 */
#include "Game/Network/OrvixClient.h"

#include "Engine/Core/Core.h"
#include "Engine/Core/Settings.h"
#include "Engine/Debug/Report.h"
#include "Engine/File/Directories.h"
#include "Engine/Network/Socket.h"
#include "Engine/Network/SocketSystem.h"
#include "Engine/Network/UPnP.h"
#include "Engine/Platform/NetworkSocket.h"
#include "Engine/Sound/SoundSystem.h"
#include "Engine/String/StringSystem.h"
#include "Engine/Time/TimeSystem.h"
#include "Game/HUD/HudChatLines.h"
#include "Game/Network/ChatFormatter.h"
#include "Game/Network/OrvixClientImpl.h"
#include "Game/Window/Screens/OrvixLobbyScreens.h"

#include <algorithm>

namespace Kvar
{
    namespace
    {
        // These texts name the checked condition in VerifyText reports and are shared by the calls
        // that make the same check. They are plain text, so a changed condition needs its text
        // changed by hand.
        constexpr const char16_t* ORVIX_CONNECTED_TEXT = u"GetConnectStatus() == ClientConnectStatus::Connected";
        constexpr const char16_t* ORVIX_LOGGED_IN_TEXT = u"loginStatus == OrvixClientLoginStatus::LoggedIn";

        // Builds the body for the requests that carry just a name. A null name becomes an empty
        // one, and a name too long for the field is cut, not refused.
        OrvixPackets::NameBody OrvixNameBody(const char16_t* name)
        {
            OrvixPackets::NameBody body;
            body.name.SetTruncated(name != NULL ? name : u"");
            return body;
        }

        // A strict "less than", as std::stable_sort requires: equal names give false both ways
        // round.
        bool IsOrvixNameBefore(const OrvixText& a, const OrvixText& b) { return String::Compare(a.Get(), b.Get()) < 0; }

        // Linear search that does not rely on the list being sorted. Callers must compare the
        // result with 0 using < or >=, since 0 is a valid hit and -1 means not found.
        template <class List>
        int FindOrvixName(const List& list, const char16_t* name)
        {
            for (int i = 0; i < list.Size(); ++i)
            {
                if (list[i] == name)
                {
                    return i;
                }
            }
            return -1;
        }
    }

    // The socket goes back to the SocketSystem that created it instead of being deleted. It is
    // null if Start never ran.
    OrvixClient::GameHostTest::~GameHostTest()
    {
        if (m_Socket != NULL)
        {
            g_Core.GetSocketSystem()->ReleaseSocket(m_Socket);
            m_Socket = NULL;
        }
    }

    // Opens a TCP listener that is given this object, so the object has to live as long as the
    // socket; the destructor sees to that. False means either a second Start on the same object or
    // a failed Listen. After a failed Listen the socket is kept, and the destructor still releases
    // it.
    bool OrvixClient::GameHostTest::Start(int port)
    {
        if (!VerifyText(m_Socket == NULL, u"socket == NULL"))
        {
            return false;
        }
        m_Socket = g_Core.GetSocketSystem()->CreateSocket(u"GameHostTest-Socket", this, SocketProtocol::Tcp);
        // The game server takes the same port once the test is over.
        m_Socket->SetReuseAddress();
        return m_Socket->Listen(port);
    }

    // Gives 0 while there is no socket. Update takes a 0 as the cue to report the port it asked
    // for instead.
    int OrvixClient::GameHostTest::GetPort() const
    {
        return m_Socket != NULL ? m_Socket->GetLocalEndPoint().port : 0;
    }

    // The accepted handle belongs to this callback. Shutting it down ends the traffic but does not
    // free the handle, so it must also be closed, or each test connection would leave one open.
    void OrvixClient::GameHostTest::OnAccept(int acceptedHandle)
    {
        // The server learns what it needs from the connection itself: no
        // byte is exchanged.
        Platform::ShutdownSocket(acceptedHandle);
        Platform::CloseSocket(acceptedHandle);
    }

    // The test socket listens and does not connect to anything itself, so a call here means a
    // programming error.
    void OrvixClient::GameHostTest::OnConnect()
    {
        Verify(false);
    }

    // The screens and the HUD chat start as neutral objects, so later code calls them without null
    // checks. m_pImpl has no such stand-by: it is called unchecked and not deleted here, so it
    // must be non-null and outlive its use by the client.
    OrvixClient::OrvixClient(OrvixClientImpl* impl)
        : Client(u"OrvixClient")
        , m_pImpl(impl)
        , m_pLobbyScreens(&OrvixLobbyScreens::GetNeutral())
        , m_pHudChat(&HudChatLines::GetNeutral())
    {
    }

    OrvixClient::~OrvixClient()
    {
        DeleteGameHostTest();
    }

    // Null puts the neutral object back, which keeps the pointer usable at all times. The screens
    // stay owned by the caller.
    void OrvixClient::SetLobbyScreens(OrvixLobbyScreens* screens)
    {
        m_pLobbyScreens = screens != NULL ? screens : &OrvixLobbyScreens::GetNeutral();
    }

    void OrvixClient::SetHudChat(HudChatLines* chat)
    {
        m_pHudChat = chat != NULL ? chat : &HudChatLines::GetNeutral();
    }

    // Null does not switch port mapping off: Update then falls back to the UPnP object of g_Core.
    void OrvixClient::SetPortMapper(const UPnP* portMapper)
    {
        m_pPortMapper = portMapper;
    }

    // Reads the settings and resolves the address on each call, so a changed server setting takes
    // effect with the next connect.
    void OrvixClient::ConnectToLobbyServer()
    {
        const uint32_t address = SocketSystem::ResolveAddress(g_Settings.GetString(Settings::Index::OrvixServerAddress));
        Connect(g_Settings.GetInt(Settings::Index::OrvixServerPort), address);
    }

    // The one place that hands packets to the socket. It asks for a socket, not for a finished
    // connection or a login, so a caller that needs more has to test for it first. With no socket
    // the packet is dropped after the failed check is reported.
    void OrvixClient::Send(const Packet& packet)
    {
        if (VerifyText(HasSocket(), u"socket != NULL"))
        {
            SendPacket(GetSocket(), packet);
        }
    }

    // ---- connection

    void OrvixClient::OnConnecting(int port, uint32_t address)
    {
        m_pImpl->OnConnecting(port, address);
    }

    void OrvixClient::OnConnected()
    {
        // The version goes out before the implementation is told, so whatever OnConnected sends in
        // turn, such as a login, follows it. A server that refuses the version answers with
        // InvalidVersion.
        Send(OrvixPackets::MakeClientPacket(OrvixClientPacketID::Version,
                                            OrvixPackets::IntBody{OrvixPackets::PROTOCOL_VERSION}));
        m_pImpl->OnConnected();
    }

    void OrvixClient::OnDisconnected(SocketError error, const char16_t* text)
    {
        // ClearAllLoginState does not touch the login status, so it is set here, and first: the
        // callbacks made while clearing then already see NotLoggedIn. The implementation hears of
        // the disconnect last, when the session data is gone.
        m_LoginStatus = OrvixClientLoginStatus::NotLoggedIn;
        ClearAllLoginState();
        m_pImpl->OnDisconnected(error, text);
    }

    void OrvixClient::Update()
    {
        const UPnP* portMapper = m_pPortMapper != NULL ? m_pPortMapper : g_Core.GetUPnP();
        // A busy port mapper postpones the test: the flag stays set and the next Update tries
        // again. Without any port mapper there is nothing to wait for and the test starts at once.
        if (!m_IsGameHostTestRequested || (portMapper != NULL && portMapper->IsBusy()))
        {
            return;
        }
        // Cleared before the attempt, so one request leads to one attempt even if listening fails.
        m_IsGameHostTestRequested = false;
        // An earlier test may still be listening, so its socket is released before the new one
        // asks for a port.
        DeleteGameHostTest();
        const int port = m_pImpl->GetGameHostTestPort();
        m_pGameHostTest = new GameHostTest();
        if (!m_pGameHostTest->Start(port))
        {
            // The server still tests the port: what it finds there is its answer.
            KVAR_DEBUG_PRINT(u"%s could not listen for the game host test on port %d\n", GetName(), port);
        }
        if (IsConnected())
        {
            // The port listened on: the one asked for, or the system's choice for 0.
            const int listenPort = m_pGameHostTest->GetPort();
            // For example, with port 0 requested and 50123 chosen by the system, 50123 is sent. If
            // GetPort gives 0, the requested port is sent instead.
            Send(OrvixPackets::MakeClientPacket(OrvixClientPacketID::GameHostTestReady,
                                                OrvixPackets::IntBody{listenPort != 0 ? listenPort : port}));
        }
    }

    // Deleting null does nothing, so this may be called at any time. The reset to null matters
    // beyond the delete: RequestGameHostTest and CanSetupOrvixCustomGame read a null pointer as
    // "no test is running".
    void OrvixClient::DeleteGameHostTest()
    {
        delete m_pGameHostTest;
        m_pGameHostTest = NULL;
    }

    // ---- account

    void OrvixClient::Login(const char16_t* accountName, const char16_t* password)
    {
        // Without a connection there is no socket to take the local end point from further down,
        // so this check has to end the call.
        if (!VerifyText(IsConnected(), ORVIX_CONNECTED_TEXT))
        {
            return;
        }
        // Unlike the connection check above, this result is not acted on: it reports an unexpected
        // status, and the login still goes out.
        VerifyText(m_LoginStatus == OrvixClientLoginStatus::NotLoggedIn,
                   u"loginStatus == OrvixClientLoginStatus::NotLoggedIn");
        m_LoginStatus = OrvixClientLoginStatus::LoggingIn;
        // The shortened name is stored first and then used for both the packet and OnLoginSent, so
        // all three agree when a long name is cut.
        m_AccountName.SetTruncated(accountName != NULL ? accountName : u"");
        OrvixPackets::LoginBody body;
        // The local end of the lobby connection. Behind address translation it differs from the
        // address the server sees, so the client has to send it.
        const EndPoint& local = GetSocket()->GetLocalEndPoint();
        body.localPort = local.port;
        body.localAddress = local.address;
        body.accountName = m_AccountName;
        body.password.SetTruncated(password != NULL ? password : u"");
        body.versionLabel.SetTruncated(Directories::VERSION_LABEL);
        Packet packet = OrvixPackets::MakeClientPacket(OrvixClientPacketID::Login, body);
        // The packet now holds the password, so the body's copy is dropped at once. The packet's
        // own copy has to stay until Send has run.
        body.password.Clear();
        Send(packet);
        // The socket has its own copy to send; none is kept here.
        packet.WriteString(58, OrvixLayout::TEXT_CAPACITY, u"");
        m_pImpl->OnLoginSent(m_AccountName.Get());
    }

    // Only asks the server. m_LoginStatus and the session data stay as they are until a
    // LoginResponse arrives or the connection ends.
    void OrvixClient::Logout()
    {
        VerifyText(m_LoginStatus == OrvixClientLoginStatus::LoggedIn, ORVIX_LOGGED_IN_TEXT);
        Send(OrvixPackets::MakeEmptyPacket(int(OrvixClientPacketID::Logout)));
    }

    // Both checks must pass before anything is sent. The second is skipped when the first fails,
    // so a missing connection is reported once and not also as a missing login.
    void OrvixClient::ChangePassword(const char16_t* newPassword)
    {
        // An account's password changes only on the account's own connection.
        if (!VerifyText(IsConnected(), ORVIX_CONNECTED_TEXT) ||
            !VerifyText(m_LoginStatus == OrvixClientLoginStatus::LoggedIn, ORVIX_LOGGED_IN_TEXT))
        {
            return;
        }
        OrvixPackets::ChangeAccountInfoBody body;
        body.newPassword.SetTruncated(newPassword != NULL ? newPassword : u"");
        Packet packet = OrvixPackets::MakeClientPacket(OrvixClientPacketID::ChangeAccountInfo, body);
        body.newPassword.Clear();
        Send(packet);
        // Done after Send, which still reads the password from the packet. The position is tied to
        // the layout of ChangeAccountInfoBody, so a change to its fields has to be followed here.
        packet.WriteString(8, OrvixLayout::TEXT_CAPACITY, u"");
    }

    // Shares its packet id and body with ChangePassword. Only the email field is filled; the
    // password field keeps its default.
    void OrvixClient::ChangeEmail(const char16_t* newEmail)
    {
        if (!VerifyText(IsConnected(), ORVIX_CONNECTED_TEXT))
        {
            return;
        }
        OrvixPackets::ChangeAccountInfoBody body;
        body.newEmail.SetTruncated(newEmail != NULL ? newEmail : u"");
        Send(OrvixPackets::MakeClientPacket(OrvixClientPacketID::ChangeAccountInfo, body));
    }

    // m_Characters is not changed here. The outcome arrives as AddCharacterResponse, and the list
    // itself changes through CharacterList packets. As in the other character calls, the login
    // check reports a wrong status but does not stop the request.
    void OrvixClient::AddCharacter(const char16_t* name)
    {
        VerifyText(m_LoginStatus == OrvixClientLoginStatus::LoggedIn, ORVIX_LOGGED_IN_TEXT);
        Send(OrvixPackets::MakeClientPacket(OrvixClientPacketID::AddCharacter, OrvixNameBody(name)));
    }

    void OrvixClient::RemoveCharacter(const char16_t* name)
    {
        VerifyText(m_LoginStatus == OrvixClientLoginStatus::LoggedIn, ORVIX_LOGGED_IN_TEXT);
        Send(OrvixPackets::MakeClientPacket(OrvixClientPacketID::RemoveCharacter, OrvixNameBody(name)));
    }

    // The selection takes effect when the server's SelectedCharacter packet arrives. Until then
    // GetSelectedCharacterName still gives the previous name.
    void OrvixClient::SelectCharacter(const char16_t* name)
    {
        VerifyText(m_LoginStatus == OrvixClientLoginStatus::LoggedIn, ORVIX_LOGGED_IN_TEXT);
        Send(OrvixPackets::MakeClientPacket(OrvixClientPacketID::SelectCharacter, OrvixNameBody(name)));
    }

    // The pointer leads into the client's own string, which changes with the next
    // SelectedCharacter packet and is cleared on disconnect. Copy the name to keep it longer.
    const char16_t* OrvixClient::GetSelectedCharacterName() const
    {
        VerifyText(m_LoginStatus == OrvixClientLoginStatus::LoggedIn, ORVIX_LOGGED_IN_TEXT);
        return m_SelectedCharacter.Get();
    }

    // Like the character calls, this leaves the local list alone: m_Friends follows the server's
    // FriendList packets, and AddFriendResponse carries the result.
    void OrvixClient::AddFriend(const char16_t* name)
    {
        Send(OrvixPackets::MakeClientPacket(OrvixClientPacketID::AddFriend, OrvixNameBody(name)));
    }

    void OrvixClient::RemoveFriend(const char16_t* name)
    {
        Send(OrvixPackets::MakeClientPacket(OrvixClientPacketID::RemoveFriend, OrvixNameBody(name)));
    }

    // The answer is passed to m_pImpl's OnPlayerInfo and is not stored, so it does not change what
    // FindPlayerInfo returns.
    void OrvixClient::RequestPlayerInfo(const char16_t* name)
    {
        Send(OrvixPackets::MakeClientPacket(OrvixClientPacketID::RequestPlayerInfo, OrvixNameBody(name)));
    }

    // The null test comes first because the search compares the name with each entry.
    bool OrvixClient::IsFriend(const char16_t* name) const
    {
        return name != NULL && FindOrvixName(m_Friends, name) >= 0;
    }

    // Looks among the players known from PlayerStatus packets; a null or unknown name gives NULL.
    // The result points into m_Players, whose entries are overwritten by later packets and dropped
    // on disconnect, so do not keep it across packets.
    const OrvixPlayerInfo* OrvixClient::FindPlayerInfo(const char16_t* name) const
    {
        for (const OrvixPlayerInfo& info : m_Players)
        {
            if (name != NULL && info.name == name)
            {
                return &info;
            }
        }
        return NULL;
    }

    // ---- chat

    void OrvixClient::JoinChatChannel(const char16_t* name)
    {
        // Without a connection the request is dropped silently instead of being reported as a
        // failed check. m_ChatChannel changes once ChatChannelJoined arrives.
        if (IsConnected())
        {
            Send(OrvixPackets::MakeClientPacket(OrvixClientPacketID::JoinChatChannel, OrvixNameBody(name)));
        }
    }

    // Applies the lobby limits, hence the false. A message refused by the flood check is lost, not
    // queued for later.
    void OrvixClient::SendChatMessage(const char16_t* text, const char16_t* target, int kind)
    {
        if (!CheckChatFlood(false))
        {
            return;
        }
        OrvixPackets::ClientChatMessageBody body;
        body.text.SetTruncated(text != NULL ? text : u"");
        body.targetName.SetTruncated(target != NULL ? target : u"");
        body.kind = kind;
        Send(OrvixPackets::MakeClientPacket(OrvixClientPacketID::ChatMessage, body));
    }

    // Counts messages in a sliding time window that includes the current one. With a window of 10
    // seconds and times 1, 5 and 12, the entry at 1 is dropped because 11 > 10, and the count is
    // 2. Refused messages count too, so writing on after a warning leads towards the disconnect.
    // The lobby and the game share the list of times and differ in their limits.
    bool OrvixClient::CheckChatFlood(bool isInGame)
    {
        const float now = g_TimeSystem.GetRealTime();
        // Adding before the loop also makes the loop end: the newest entry has age 0, so the list
        // cannot run empty while its first element is read.
        m_ChatMessageTimes.Add(now);
        // Times are added in order, so the old ones are a prefix.
        while (now - m_ChatMessageTimes[0] > CHAT_FLOOD_WINDOW_SECONDS)
        {
            m_ChatMessageTimes.Erase(m_ChatMessageTimes.Begin());
        }
        const int count = m_ChatMessageTimes.Size();
        // The disconnect limit has to be tested before the warning limit. With limits of, say, 10
        // and 5, a count of 11 passes both tests, and in the other order it would just bring a
        // warning.
        if (count > (isInGame ? GAME_CHAT_DISCONNECT_LIMIT : LOBBY_CHAT_DISCONNECT_LIMIT))
        {
            Disconnect(SocketError::None, u"");
            return false;
        }
        if (count > (isInGame ? GAME_CHAT_WARNING_LIMIT : LOBBY_CHAT_WARNING_LIMIT))
        {
            WarnOfChatFlood(isInGame);
            return false;
        }
        return true;
    }

    // The warning is a local line that is not sent to anyone. In the lobby the screens get the
    // plain text and a chat kind; in a game the text is first formatted like a server message for
    // the HUD, and a notice sound is played.
    void OrvixClient::WarnOfChatFlood(bool isInGame)
    {
        const char16_t* warning = g_StringSystem.GetString(u"IDSOrvixFloodWarning");
        if (!isInGame)
        {
            m_pLobbyScreens->AddChatLine(u"", warning, FLOOD_WARNING_CHAT_KIND);
            return;
        }
        const ChatFormatter::FormattedText line =
            ChatFormatter::FormatOrvixChatMessage(OrvixChatMessageKind::ReceivedServerMessage, u"", warning);
        m_pHudChat->AddMessage(line.text.Get(), line.context);
        g_SoundSystem.PlayStereo(u"UI_COMMON_DEFAULTNOTICE");
    }

    // ---- games

    void OrvixClient::SetGameStatus(OrvixGameStatus::Enum status, const char16_t* context)
    {
        // Printed before the assignment, while the old status is still there to show. Any change
        // of status is accepted here; which ones make sense is decided by the callers.
        KVAR_DEBUG_PRINT(u"OrvixClient GameStatus changed: %s -> %s. Context=%s\n", OrvixGameStatusToString(m_GameStatus),
                         OrvixGameStatusToString(status), context);
        m_GameStatus = status;
    }

    void OrvixClient::CreateCustomGame(const OrvixCustomGameInfo& info)
    {
        KVAR_DEBUG_PRINT(u"OrvixClient-CreateCustomGame: %s\n", info.gameName.Get());
        VerifyText(m_LoginStatus == OrvixClientLoginStatus::LoggedIn, ORVIX_LOGGED_IN_TEXT);
        OrvixPackets::CustomGameInfoBody body;
        body.info = info;
        Send(OrvixPackets::MakeClientPacket(OrvixClientPacketID::CreateCustomGame, body));
        // Set when the request is sent, without waiting for the answer, so ChangeCustomGameStatus
        // works straight away. A CreateCustomGameResponse with a non-zero result sets the status
        // back to None.
        SetGameStatus(OrvixGameStatus::PlayingCustomGameAsHost, u"CreateCustomGame");
    }

    void OrvixClient::ChangeCustomGameStatus(const OrvixCustomGameStatus& status)
    {
        KVAR_DEBUG_PRINT(
            u"OrvixClient-ChangeCustomGameStatus: Setup:%d Started:%d Humans:%d AI:%d Available:%d AvailableFF:%d\n",
            int(status.isSetup), int(status.isStarted), status.humanCount, status.aiCount, status.availableCount,
            status.availableForFriendsCount);
        // Only the host of a custom game reports its status. For anyone else this counts as an
        // ordinary case: it is printed and dropped, not treated as a failed check.
        if (m_GameStatus != OrvixGameStatus::PlayingCustomGameAsHost)
        {
            KVAR_DEBUG_PRINT(u"Packet not sent... OrvixClient GameStatus == %s\n", OrvixGameStatusToString(m_GameStatus));
            return;
        }
        Send(OrvixPackets::MakeClientPacket(OrvixClientPacketID::ChangeCustomGameStatus,
                                            OrvixPackets::CustomGameStatusBody{status}));
    }

    void OrvixClient::JoinCustomGame(const char16_t* gameName, const char16_t* password)
    {
        VerifyText(m_LoginStatus == OrvixClientLoginStatus::LoggedIn, ORVIX_LOGGED_IN_TEXT);
        const float elapsed = g_TimeSystem.GetRealTime() - m_LastQuitCustomGameTime;
        // The flag is needed because m_LastQuitCustomGameTime means nothing before the first quit.
        // Without it, a first join soon after the start of the clock could be refused.
        if (m_HasQuitCustomGame && elapsed <= JOIN_AFTER_QUIT_SECONDS)
        {
            // The cast cuts the fraction and the 1 makes up for it, so the message does not tell
            // the player to wait 0 seconds. With a delay of 5 and 2.3 seconds elapsed, 2.7 becomes
            // 2 and then 3; at exactly 5 elapsed it shows 1.
            m_pLobbyScreens->ShowJoinTooSoonMessage(int(JOIN_AFTER_QUIT_SECONDS - elapsed) + 1);
            return;
        }
        OrvixPackets::JoinCustomGameBody body;
        body.gameName.SetTruncated(gameName != NULL ? gameName : u"");
        body.password.SetTruncated(password != NULL ? password : u"");
        Packet packet = OrvixPackets::MakeClientPacket(OrvixClientPacketID::JoinCustomGame, body);
        body.password.Clear();
        Send(packet);
        // As with the other passwords, the packet's copy goes after Send has used it. The position
        // follows the layout of JoinCustomGameBody and must change with it.
        packet.WriteString(50, OrvixLayout::TEXT_CAPACITY, u"");
        // Taken as joined until the server says otherwise: a JoinCustomGameResponse with a
        // non-zero result sets the status back to None.
        SetGameStatus(OrvixGameStatus::PlayingCustomGameAsClient, u"JoinCustomGame");
    }

    // Tells the server only if the client is hosting or playing a custom game, so a repeated call
    // sends nothing more.
    void OrvixClient::QuitCustomGame(const OrvixStatisticsBlock& stats)
    {
        if (m_GameStatus == OrvixGameStatus::PlayingCustomGameAsHost ||
            m_GameStatus == OrvixGameStatus::PlayingCustomGameAsClient)
        {
            SetGameStatus(OrvixGameStatus::None, u"QuitCustomGame");
            Send(OrvixPackets::MakeClientPacket(OrvixClientPacketID::QuitCustomGame, OrvixPackets::StatisticsBody{stats}));
        }
        // Noted even when no packet was sent, so each call starts the waiting time of
        // JoinCustomGame again.
        m_LastQuitCustomGameTime = g_TimeSystem.GetRealTime();
        m_HasQuitCustomGame = true;
    }

    // The packet still carries a full statistics body, filled with the default values of
    // OrvixStatisticsBlock.
    void OrvixClient::QuitCustomGameWithoutStats()
    {
        QuitCustomGame(OrvixStatisticsBlock{});
    }

    void OrvixClient::QuitMatchedGame(const OrvixStatisticsBlock& stats)
    {
        // Covers the stages from server setup to play. A search in progress (FindingMatchedGame)
        // is not among them, so the call then does nothing. Unlike QuitCustomGame, it does not
        // delay a later JoinCustomGame.
        if (m_GameStatus != OrvixGameStatus::SettingUpMatchedGameServer &&
            m_GameStatus != OrvixGameStatus::WaitingForMatchedGameServer &&
            m_GameStatus != OrvixGameStatus::PlayingMatchedGame)
        {
            return;
        }
        SetGameStatus(OrvixGameStatus::None, u"QuitMatchedGame");
        Send(OrvixPackets::MakeClientPacket(OrvixClientPacketID::QuitMatchedGame, OrvixPackets::StatisticsBody{stats}));
    }

    // Fills the name filter and leaves the other filter at its defaults; the overload below does
    // the reverse. Neither clears m_CustomGames: the list is emptied and refilled by the
    // CustomGameList packets that the server sends.
    void OrvixClient::RequestCustomGameList(const char16_t* nameFilter)
    {
        OrvixPackets::CustomGameListRequestBody body;
        body.nameFilter.SetTruncated(nameFilter != NULL ? nameFilter : u"");
        Send(OrvixPackets::MakeClientPacket(OrvixClientPacketID::RequestCustomGameList, body));
    }

    void OrvixClient::RequestCustomGameList(const OrvixPackets::CustomGameListFilter& filter)
    {
        OrvixPackets::CustomGameListRequestBody body;
        body.filter = filter;
        Send(OrvixPackets::MakeClientPacket(OrvixClientPacketID::RequestCustomGameList, body));
    }

    // There is no request of its own for one game: the list request is used, with the game's name
    // as the filter.
    void OrvixClient::RequestCustomGameInfo(const char16_t* gameName) { RequestCustomGameList(gameName); }

    // While a test object exists, a further request is ignored. The object goes away with the
    // GameHostTestResult packet or a disconnect, and requests work again.
    void OrvixClient::RequestGameHostTest()
    {
        if (m_pGameHostTest == NULL)
        {
            Send(OrvixPackets::MakeEmptyPacket(int(OrvixClientPacketID::RequestGameHostTest)));
        }
    }

    void OrvixClient::SendProxyJoinGame(const char16_t* gameName, const char16_t* playerName, bool joinFlag,
                                        int themeIndex, int pictureIndex, int colorIndex)
    {
        if (!VerifyText(IsConnected(), u"IsConnected()"))
        {
            return;
        }
        OrvixPackets::ProxyJoinGameBody body;
        body.gameName.SetTruncated(gameName != NULL ? gameName : u"");
        body.playerName.SetTruncated(playerName != NULL ? playerName : u"");
        body.joinFlag = joinFlag;
        body.themeIndex = themeIndex;
        body.pictureIndex = pictureIndex;
        body.colorIndex = colorIndex;
        Send(OrvixPackets::MakeClientPacket(OrvixClientPacketID::ProxyJoinGame, body));
    }

    void OrvixClient::SendProxyData(const void* data, int size)
    {
        if (!VerifyText(IsConnected(), u"IsConnected()"))
        {
            return;
        }
        // The data has no body structure of its own, so the packet is built from the raw bytes.
        // CreatePacket returns an object that the caller owns, and it can be deleted right after
        // Send because the socket keeps its own copy.
        Packet* packet = CreatePacket(int(OrvixClientPacketID::ProxyData), data, size);
        Send(*packet);
        delete packet;
    }

    void OrvixClient::SendProxyDisconnectPlayer(int playerId)
    {
        if (!VerifyText(IsConnected(), u"IsConnected()"))
        {
            return;
        }
        Send(OrvixPackets::MakeClientPacket(OrvixClientPacketID::ProxyDisconnectPlayer, OrvixPackets::IntBody{playerId}));
    }

    // The selected character is tested apart from the login because logging in does not select
    // one: it arrives later, in its own packet.
    bool OrvixClient::CanJoinOrvixCustomGame() const
    {
        return m_LoginStatus == OrvixClientLoginStatus::LoggedIn && !m_SelectedCharacter.IsEmpty() &&
               m_GameStatus == OrvixGameStatus::None;
    }

    // Hosting also requires that no host test is running, because the test's listening socket
    // occupies the port that the game server is to use.
    bool OrvixClient::CanSetupOrvixCustomGame() const
    {
        return CanJoinOrvixCustomGame() && m_pGameHostTest == NULL;
    }

    // Without a connection the account, character and channel texts have nothing to show, so the
    // connection status alone is returned.
    FixedString<256> OrvixClient::GetDebugText() const
    {
        FixedString<256> text;
        if (!IsConnected())
        {
            text = ClientConnectStatusToString(GetConnectStatus());
            return text;
        }
        String::Format(text, u"Account:%s  SelectedPlayer:%s  ChatChannel:%s  GameStatus:%s", m_AccountName.Get(),
                       m_SelectedCharacter.Get(), m_ChatChannel.Get(), OrvixGameStatusToString(m_GameStatus));
        return text;
    }

    // ---- receiving

    template <class List>
    OrvixClient::ListUpdate OrvixClient::UpdateNameList(List& list, int capacity, const char16_t* listName,
                                                        const OrvixPackets::NameListBody& entry)
    {
        // A removal is carried out and reported at once, while additions wait for the end of their
        // batch. Removing an unknown name counts as no change, so the owner is not told about it.
        if (entry.op == OrvixListOp::Remove)
        {
            if (FindOrvixName(list, entry.name.Get()) < 0)
            {
                return ListUpdate::Unchanged;
            }
            list.Remove(entry.name);
            return ListUpdate::Changed;
        }
        if (entry.op != OrvixListOp::Add && entry.op != OrvixListOp::AddAndEnd)
        {
            return ListUpdate::Unchanged;
        }
        // Only the batch's last entry tells the owner.
        const ListUpdate endOfBatch = entry.op == OrvixListOp::AddAndEnd ? ListUpdate::Changed : ListUpdate::Unchanged;
        if (FindOrvixName(list, entry.name.Get()) >= 0)
        {
            return ListUpdate::Unchanged;
        }
        if (list.Size() >= capacity)
        {
            KVAR_DEBUG_PRINT(u"%s ignored an entry of its full %s list (%d): %s\n", GetName(), listName, capacity,
                             entry.name.Get());
            // The entry is lost, but the end of the batch is still reported, since earlier entries
            // of the same batch may have been added.
            return endOfBatch;
        }
        list.Add(entry.name);
        // The list is sorted again after each addition, so it is in order whenever the owner
        // looks. Taking the address of element 0 is valid because an entry has just been added,
        // and the pointer range relies on the list storing its entries side by side.
        std::stable_sort(&list[0], &list[0] + list.Size(), IsOrvixNameBefore);
        return endOfBatch;
    }

    void OrvixClient::OnReceivePacket(const PacketReader& packet)
    {
        using namespace OrvixPackets;
        // Three tests come before the dispatch: the packet is complete, its id is known, and it is
        // at least as long as that id requires. The cases below rely on them and read their fields
        // without further size checks. A packet that fails is dropped, and the connection stays
        // up.
        if (!packet.IsWhole())
        {
            KVAR_DEBUG_PRINT(u"%s dropped a packet whose size is not its length\n", GetName());
            return;
        }
        const int id = packet.GetId();
        const int minSize = GetServerPacketMinSize(id);
        if (minSize < 0)
        {
            KVAR_DEBUG_PRINT(u"%s received unknown packet: %d\n", GetName(), id);
            return;
        }
        if (!packet.HasSize(minSize))
        {
            KVAR_DEBUG_PRINT(u"%s dropped a short packet: %d\n", GetName(), id);
            return;
        }
        switch (OrvixServerPacketID(id))
        {
        case OrvixServerPacketID::Empty:
            return;
        case OrvixServerPacketID::InvalidVersion:
            // Told before the disconnect, so the implementation knows the reason when
            // OnDisconnected follows.
            m_pImpl->OnInvalidVersion();
            Disconnect(SocketError::None, u"");
            return;
        case OrvixServerPacketID::LoginResponse:
        {
            const int result = ReadFieldPacket<IntBody>(packet).value;
            // 0 means success. The status is updated before the callback, so the implementation
            // can act on the new state from within it, for example by sending another Login after
            // a refusal.
            m_LoginStatus = result == 0 ? OrvixClientLoginStatus::LoggedIn : OrvixClientLoginStatus::NotLoggedIn;
            if (result != 0)
            {
                m_AccountName.Clear();
            }
            m_pImpl->OnLoginResponse(result);
            return;
        }
        case OrvixServerPacketID::AddCharacterResponse:
            m_pImpl->OnAddCharacterResponse(ReadFieldPacket<IntBody>(packet).value);
            return;
        case OrvixServerPacketID::AddFriendResponse:
            m_pImpl->OnAddFriendResponse(ReadFieldPacket<IntBody>(packet).value);
            return;
        case OrvixServerPacketID::CharacterList:
            if (UpdateNameList(m_Characters, MAX_CHARACTERS, u"character", ReadFieldPacket<NameListBody>(packet)) ==
                ListUpdate::Changed)
            {
                m_pImpl->OnCharacterListChanged();
            }
            return;
        case OrvixServerPacketID::FriendList:
            if (UpdateNameList(m_Friends, MAX_FRIENDS, u"friend", ReadFieldPacket<NameListBody>(packet)) ==
                ListUpdate::Changed)
            {
                m_pImpl->OnFriendListChanged();
            }
            return;
        case OrvixServerPacketID::SelectedCharacter:
            // Stored before the callback, which gets no argument and has to ask the client for the
            // new name.
            m_SelectedCharacter = ReadFieldPacket<NameBody>(packet).name;
            m_pImpl->OnSelectedCharacterChanged();
            return;
        case OrvixServerPacketID::FindMatchedGameCancelled:
            SetGameStatus(OrvixGameStatus::None, u"OrvixServerPacketID::FindMatchedGameCancelled");
            m_pImpl->OnFindMatchedGameCancelled();
            return;
        case OrvixServerPacketID::SetupMatchedGameServer:
            SetGameStatus(OrvixGameStatus::SettingUpMatchedGameServer, u"OrvixServerPacketID::SetupMatchedGameServer");
            m_pImpl->OnSetupMatchedGameServer(ReadFieldPacket<IntBody>(packet).value);
            return;
        case OrvixServerPacketID::WaitForMatchedGameServer:
            SetGameStatus(OrvixGameStatus::WaitingForMatchedGameServer,
                          u"OrvixServerPacketID::WaitForMatchedGameServer");
            m_pImpl->OnWaitForMatchedGameServer(ReadFieldPacket<IntBody>(packet).value);
            return;
        case OrvixServerPacketID::MatchedGameResult:
            m_pImpl->OnMatchedGameResult(ReadFieldPacket<IntBody>(packet).value);
            return;
        case OrvixServerPacketID::ChatChannelJoined:
            m_ChatChannel = ReadFieldPacket<NameBody>(packet).name;
            m_pImpl->OnChatChannelJoined(m_ChatChannel.Get());
            return;
        case OrvixServerPacketID::ChatChannelLeft:
            OnChatChannelLeft(ReadFieldPacket<NameBody>(packet).name.Get());
            return;
        case OrvixServerPacketID::ChatChannelPlayerList:
        {
            const NameListBody entry = ReadFieldPacket<NameListBody>(packet);
            if (UpdateNameList(m_ChannelPlayers, MAX_LISTED, u"channel player", entry) == ListUpdate::Changed)
            {
                // After a batch of additions the implementation hears once, with the name of the
                // last entry. The flag is true for additions and false for a removal.
                m_pImpl->OnChatChannelPlayerListChanged(entry.name.Get(), entry.op != OrvixListOp::Remove);
            }
            return;
        }
        case OrvixServerPacketID::ChatMessage:
        {
            const ServerChatMessageBody message = ReadFieldPacket<ServerChatMessageBody>(packet);
            m_pImpl->OnChatMessage(message.senderName.Get(), message.text.Get(), message.kind);
            return;
        }
        case OrvixServerPacketID::CustomGameCancelled:
            SetGameStatus(OrvixGameStatus::None, u"OrvixServerPacketID::CustomGameCancelled");
            m_pImpl->OnCustomGameCancelled();
            return;
        case OrvixServerPacketID::CustomGameList:
            OnCustomGameList(ReadFieldPacket<CustomGameListBody>(packet));
            return;
        case OrvixServerPacketID::CustomGameInfo:
            OnCustomGameInfo(ReadFieldPacket<CustomGameInfoChangeBody>(packet));
            return;
        case OrvixServerPacketID::CreateCustomGameResponse:
        {
            const ResultFlagBody response = ReadFieldPacket<ResultFlagBody>(packet);
            // A refusal takes back the status that CreateCustomGame set when it sent the request.
            // The join response below works the same way.
            if (response.result != 0)
            {
                SetGameStatus(OrvixGameStatus::None, u"OrvixServerPacketID::CreateCustomGameResponse");
            }
            m_pImpl->OnCreateCustomGameResponse(response.result, response.flag);
            return;
        }
        case OrvixServerPacketID::JoinCustomGameResponse:
        {
            const ResultFlagBody response = ReadFieldPacket<ResultFlagBody>(packet);
            if (response.result != 0)
            {
                SetGameStatus(OrvixGameStatus::None, u"OrvixServerPacketID::JoinCustomGameResponse");
            }
            m_pImpl->OnJoinCustomGameResponse(response.result, response.flag);
            return;
        }
        case OrvixServerPacketID::ConnectToGameHost:
        {
            const ConnectToGameHostBody host = ReadFieldPacket<ConnectToGameHostBody>(packet);
            m_pImpl->OnConnectToGameHost(host.text.Get(), host.viaLobbyServer, host.publicPort, host.publicAddress,
                                         host.privatePort, host.privateAddress);
            return;
        }
        case OrvixServerPacketID::ServerSettings:
            // Kept for later reading; the implementation is not notified.
            m_ServerSettings = ReadFieldPacket<ServerSettings>(packet);
            return;
        case OrvixServerPacketID::StartGameHostTest:
            // Only noted here. Update starts the test, because it may have to wait for the port
            // mapper.
            m_IsGameHostTestRequested = true;
            return;
        case OrvixServerPacketID::GameHostTestResult:
            // The content is not read: the arrival of the result is enough to end the test, which
            // frees the port and lets a game be set up.
            DeleteGameHostTest();
            return;
        case OrvixServerPacketID::Ping:
            // The received value is sent back unchanged, so the server can match the answer to its
            // ping.
            Send(MakeClientPacket(OrvixClientPacketID::PingResponse, FloatBody{ReadFieldPacket<FloatBody>(packet).value}));
            return;
        case OrvixServerPacketID::PlayerInfo:
            m_pImpl->OnPlayerInfo(ReadFieldPacket<PlayerInfoBody>(packet).info);
            return;
        case OrvixServerPacketID::PlayerStatus:
            OnPlayerStatus(ReadFieldPacket<PlayerStatusBody>(packet));
            return;
        case OrvixServerPacketID::HostGameRequest:
            OnHostGameRequest(ReadFieldPacket<HostGameRequestBody>(packet));
            return;
        case OrvixServerPacketID::HostGameResult:
        {
            const HostGameResultBody result = ReadFieldPacket<HostGameResultBody>(packet);
            m_pImpl->OnHostGameResult(result.value1, result.text.Get(), result.value2);
            return;
        }
        case OrvixServerPacketID::ProxyData:
            // Passed on as raw bytes with their length. The pointer leads into the packet, so the
            // implementation should copy what it needs during the call.
            m_pImpl->OnProxyData(packet.GetBody(), packet.GetBodySize());
            return;
        case OrvixServerPacketID::ProxyDisconnected:
            m_pImpl->OnProxyDisconnected();
            return;
        case OrvixServerPacketID::ProxyPlayerDisconnected:
            m_pImpl->OnProxyPlayerDisconnected(ReadFieldPacket<IntBody>(packet).value);
            return;
        }
        // Every case above returns, so this line is reached by an id that has a minimum size but
        // no case in the switch.
        KVAR_DEBUG_PRINT(u"%s received unknown packet: %d\n", GetName(), id);
    }

    void OrvixClient::OnChatChannelLeft(const char16_t* channel)
    {
        // Cleared before the callback, so the implementation already sees no current channel; the
        // name it is given comes from the packet.
        m_ChatChannel.Clear();
        m_pImpl->OnChatChannelLeft(channel);
        if (!m_ChannelPlayers.IsEmpty())
        {
            m_ChannelPlayers.Clear();
            // A null name means that the list as a whole was emptied, not that one player left. An
            // already empty list is not reported.
            m_pImpl->OnChatChannelPlayerListChanged(NULL, false);
        }
    }

    void OrvixClient::OnCustomGameList(const OrvixPackets::CustomGameListBody& entry)
    {
        // Remove means something else here than in UpdateNameList: it empties the whole list,
        // whatever game the entry names. The server can thus clear an old result before sending a
        // new one.
        if (entry.op == OrvixListOp::Remove)
        {
            m_CustomGames.Clear();
            m_pImpl->OnCustomGameListChanged();
            return;
        }
        if (entry.op != OrvixListOp::Add && entry.op != OrvixListOp::AddAndEnd)
        {
            return;
        }
        if (m_CustomGames.Size() < MAX_LISTED)
        {
            OrvixCustomGameInfo& game = m_CustomGames.Add(entry.info);
            // A listed game's password is the host's and no one else's: the
            // join page only learns that there is one.
            game.hasPassword = !game.password.IsEmpty();
            game.password.Clear();
        }
        else
        {
            KVAR_DEBUG_PRINT(u"%s ignored an entry of its full custom game list (%d): %s\n", GetName(), MAX_LISTED,
                             entry.info.gameName.Get());
        }
        // Reported even if this last entry found no room, because earlier entries of the batch may
        // have been added.
        if (entry.op == OrvixListOp::AddAndEnd)
        {
            m_pImpl->OnCustomGameListChanged();
        }
    }

    // Replaces only the status of the first game with this name; its other details stay as listed.
    // A game that is not listed is ignored. The index passed on is valid until the list next
    // changes.
    void OrvixClient::OnCustomGameInfo(const OrvixPackets::CustomGameInfoChangeBody& change)
    {
        for (int i = 0; i < m_CustomGames.Size(); ++i)
        {
            if (m_CustomGames[i].gameName == change.gameName)
            {
                m_CustomGames[i].status = change.status;
                m_pImpl->OnCustomGameInfoChanged(i);
                return;
            }
        }
    }

    void OrvixClient::OnPlayerStatus(const OrvixPackets::PlayerStatusBody& status)
    {
        for (OrvixPlayerInfo& info : m_Players)
        {
            if (info.name == status.info.name)
            {
                // The old data has to be copied before it is overwritten, because the callback
                // gets both versions and can compare them.
                const OrvixPlayerInfo previous = info;
                info = status.info;
                m_pImpl->OnPlayerStatus(previous, info, status.flag);
                return;
            }
        }
        if (m_Players.Size() < MAX_LISTED)
        {
            m_Players.Add(status.info);
        }
        else
        {
            KVAR_DEBUG_PRINT(u"%s ignored a player beyond its %d known: %s\n", GetName(), MAX_LISTED,
                             status.info.name.Get());
        }
        // For a player not known before, the previous data is a default OrvixPlayerInfo. The
        // callback is made even when the list was full and the player could not be stored.
        m_pImpl->OnPlayerStatus(OrvixPlayerInfo{}, status.info, status.flag);
    }

    void OrvixClient::OnHostGameRequest(const OrvixPackets::HostGameRequestBody& request)
    {
        // Starts as a refusal, so an implementation that leaves the value alone declines the
        // request.
        bool accept = false;
        m_pImpl->OnHostGameRequest(&accept, request.requestId, request.text.Get(), request.flag, request.values[0],
                                   request.values[1], request.values[2]);
        // The answer goes out as soon as the callback returns, so the decision has to be made
        // within it. The request's id is sent back so that the server can match the two; 0 accepts
        // and 3 declines.
        Send(OrvixPackets::MakeClientPacket(OrvixClientPacketID::HostGameResponse,
                                            OrvixPackets::HostGameResponseBody{request.requestId, accept ? 0 : 3}));
    }

    // Returns the session data to its state before a login. The parts with a callback are reported
    // only if there was something to clear, so a connection lost before login does not announce
    // empty lists. The lists are emptied before their callbacks, which therefore see the new
    // state.
    void OrvixClient::ClearAllLoginState()
    {
        if (!m_SelectedCharacter.IsEmpty())
        {
            m_SelectedCharacter.Clear();
            m_pImpl->OnSelectedCharacterChanged();
        }
        if (!m_Characters.IsEmpty())
        {
            m_Characters.Clear();
            m_pImpl->OnCharacterListChanged();
        }
        if (!m_Friends.IsEmpty())
        {
            m_Friends.Clear();
            m_pImpl->OnFriendListChanged();
        }
        m_Players.Clear();
        if (!m_ChatChannel.IsEmpty())
        {
            // The callback gets a copy, so the name it is reading stays intact even if
            // m_ChatChannel changes meanwhile.
            const OrvixText channel = m_ChatChannel;
            m_pImpl->OnChatChannelLeft(channel.Get());
            m_ChatChannel.Clear();
        }
        if (!m_ChannelPlayers.IsEmpty())
        {
            m_ChannelPlayers.Clear();
            m_pImpl->OnChatChannelPlayerListChanged(NULL, false);
        }
        // Has to be checked before the status is reset below, or a running search would end
        // without the implementation being told.
        if (m_GameStatus == OrvixGameStatus::FindingMatchedGame)
        {
            m_pImpl->OnFindMatchedGameCancelled();
        }
        SetGameStatus(OrvixGameStatus::None, u"ClearAllLoginState");
        m_AccountName.Clear();
        DeleteGameHostTest();
        m_ServerSettings = OrvixPackets::ServerSettings{};
        // Together with deleting the test above, this keeps a later Update from starting a test
        // that was requested over the lost connection.
        m_IsGameHostTestRequested = false;
    }
}
