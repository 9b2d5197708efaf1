#pragma once
// OrvixClient: the game's client of the online lobby service, one stream
// connection to the lobby server speaking the protocol of OrvixPackets.h. It
// keeps the account's login state, characters, friends, the chat channel and
// its players, the players the server reported, the custom game list, the
// game status and the server's settings, and reports every change to its
// OrvixClientImpl. One instance exists, owned by the network system, which
// connects it and polls it (Receive, then Update) every frame.
//
// What it guarantees:
//   - A server packet is used only when its size field equals its length and
//     it is as long as its layout; others are dropped with a debug line.
//     Texts are terminated at their field's capacity - 1.
//   - No list grows past its room: 10 characters, 100 friends (a surplus
//     entry is dropped with a debug line), and at most 1,000 known players,
//     channel players and custom games.
//   - The account password is sent once, in Login, and kept nowhere: not in
//     a field, a log line or a call to the implementation; the packet's copy
//     is cleared after sending. A password change is sent only while logged
//     in. A listed custom game's password is blanked as it arrives
//     (whether it had one is kept as its hasPassword flag).
//   - Chat is held to 15 lobby messages (20 in game) in any 60 seconds of
//     real time: beyond, a message is refused with a warning, and beyond 17
//     (22) the connection is closed.
//   - A custom game cannot be joined within 10 seconds of leaving one.
//
// The game host test: when the server asks (StartGameHostTest), the next
// Update while the router port mapper is idle listens on the port the
// implementation gives and tells the server; the server connects to it to
// learn whether this machine can host, and each connection is closed at once
// without a byte exchanged.
//
// Its shared records are in OrvixRecords.h and OrvixStatisticsBlock.h; the
// server is named by the settings "OrvixServerAddress" and "OrvixServerPort".
// Each packet body is a record whose one Transfer template lists its fields
// at their offsets, run by PacketFieldWriter to build it and by
// PacketFieldReader to read it, so the two directions share one layout. The
// lobby screens (OrvixLobbyScreens) and the in-game chat (HudChatLines) are
// narrow seams. GameClient::SetOrvixClient lets the lobby connection carry a
// relayed game. Tests speak to tests/Support/TestLobbyServer (127.0.0.1, its
// relay rules written at its top).

#include "Engine/DataStructures/DynamicVector.h"
#include "Engine/DataStructures/FixedVector.h"
#include "Engine/Network/Client.h"
#include "Game/Network/OrvixPackets.h"

namespace Kvar
{
    class HudChatLines;
    class OrvixClientImpl;
    class OrvixLobbyScreens;
    class UPnP;

    enum class OrvixClientLoginStatus
    {
        NotLoggedIn = 0,
        LoggingIn = 1,
        LoggedIn = 2,
    };

    class OrvixClient : public Client
    {
    public:
        static constexpr int MAX_CHARACTERS = 10;
        static constexpr int MAX_FRIENDS = 100;
        // The lists a server fills without a count of its own.
        static constexpr int MAX_LISTED = 1000;
        static constexpr float CHAT_FLOOD_WINDOW_SECONDS = 60.0f;
        static constexpr int LOBBY_CHAT_WARNING_LIMIT = 15;
        static constexpr int LOBBY_CHAT_DISCONNECT_LIMIT = 17;
        static constexpr int GAME_CHAT_WARNING_LIMIT = 20;
        static constexpr int GAME_CHAT_DISCONNECT_LIMIT = 22;
        static constexpr float JOIN_AFTER_QUIT_SECONDS = 10.0f;
        // The kind of the flood warning's line in the lobby screens' chat.
        static constexpr int FLOOD_WARNING_CHAT_KIND = 7;

        class GameHostTest : public SocketEventCallback
        {
        public:
            GameHostTest() = default;
            ~GameHostTest() override;
            GameHostTest(const GameHostTest&) = delete;
            GameHostTest& operator=(const GameHostTest&) = delete;

            // Listens on the port; false when it cannot.
            bool Start(int port);
            int GetPort() const;

            void OnError(SocketError, const char16_t*) override {}
            void OnAccept(int acceptedHandle) override;
            void OnConnect() override;
            void OnClose() override {}
            void OnReceive(const void*, int, const EndPoint*) override {}

        private:
            Socket* m_Socket = NULL;
        };

        explicit OrvixClient(OrvixClientImpl* impl);
        ~OrvixClient() override;

        // The lobby screens, the in-game chat and the port mapper it answers
        // to (NULL: the neutral ones, g_Core's port mapper).
        void SetLobbyScreens(OrvixLobbyScreens* screens);
        void SetHudChat(HudChatLines* chat);
        void SetPortMapper(const UPnP* portMapper);

        // Connects to the settings' "OrvixServerAddress" and "OrvixServerPort";
        // an address that does not resolve ends in OnDisconnected.
        void ConnectToLobbyServer();

        void Update() override;

        void Login(const char16_t* accountName, const char16_t* password);
        void Logout();
        void ChangePassword(const char16_t* newPassword);
        void ChangeEmail(const char16_t* newEmail);
        void AddCharacter(const char16_t* name);
        void RemoveCharacter(const char16_t* name);
        void SelectCharacter(const char16_t* name);
        void AddFriend(const char16_t* name);
        void RemoveFriend(const char16_t* name);
        void RequestPlayerInfo(const char16_t* name);
        void JoinChatChannel(const char16_t* name);
        void SendChatMessage(const char16_t* text, const char16_t* target, int kind);
        // Whether a chat message may go now; the HUD asks with true before it
        // sends game chat.
        bool CheckChatFlood(bool isInGame);
        void CreateCustomGame(const OrvixCustomGameInfo& info);
        void ChangeCustomGameStatus(const OrvixCustomGameStatus& status);
        void JoinCustomGame(const char16_t* gameName, const char16_t* password);
        void QuitCustomGame(const OrvixStatisticsBlock& stats);
        void QuitCustomGameWithoutStats();
        void QuitMatchedGame(const OrvixStatisticsBlock& stats);
        void RequestCustomGameList(const char16_t* nameFilter);
        void RequestCustomGameList(const OrvixPackets::CustomGameListFilter& filter);
        // One listed game's current record: a list request for its name,
        // which the server answers with the game's record, not a new list
        // (OrvixClientImpl::OnCustomGameInfoChanged).
        void RequestCustomGameInfo(const char16_t* gameName);
        void RequestGameHostTest();
        void SendProxyJoinGame(const char16_t* gameName, const char16_t* playerName, bool joinFlag, int themeIndex,
                               int pictureIndex, int colorIndex);
        void SendProxyData(const void* data, int size);
        void SendProxyDisconnectPlayer(int playerId);

        bool CanSetupOrvixCustomGame() const;
        bool CanJoinOrvixCustomGame() const;
        bool IsConnected() const { return GetConnectStatus() == ClientConnectStatus::Connected; }

        OrvixClientLoginStatus GetLoginStatus() const { return m_LoginStatus; }
        const char16_t* GetAccountName() const { return m_AccountName.Get(); }
        const FixedVector<OrvixText, MAX_CHARACTERS>& GetCharacters() const { return m_Characters; }
        const char16_t* GetSelectedCharacterName() const;
        const FixedVector<OrvixText, MAX_FRIENDS>& GetFriends() const { return m_Friends; }
        bool IsFriend(const char16_t* name) const;
        const DynamicVector<OrvixPlayerInfo, 1>& GetPlayers() const { return m_Players; }
        const OrvixPlayerInfo* FindPlayerInfo(const char16_t* name) const;
        const char16_t* GetChatChannel() const { return m_ChatChannel.Get(); }
        const DynamicVector<OrvixText, 1>& GetChannelPlayers() const { return m_ChannelPlayers; }
        OrvixGameStatus::Enum GetGameStatus() const { return m_GameStatus; }
        const DynamicVector<OrvixCustomGameInfo, 1>& GetCustomGames() const { return m_CustomGames; }
        const OrvixPackets::ServerSettings& GetServerSettings() const { return m_ServerSettings; }
        bool IsGameHostTestRunning() const { return m_pGameHostTest != NULL; }
        bool IsGameHostTestRequested() const { return m_IsGameHostTestRequested; }
        const GameHostTest* GetGameHostTest() const { return m_pGameHostTest; }
        FixedString<256> GetDebugText() const;

    protected:
        void OnConnecting(int port, uint32_t address) override;
        void OnConnected() override;
        void OnDisconnected(SocketError error, const char16_t* text) override;
        void OnReceivePacket(const PacketReader& packet) override;

    private:
        // Whether a list changed so that its owner is to be told.
        enum class ListUpdate
        {
            Unchanged,
            Changed,
        };

        template <class List>
        ListUpdate UpdateNameList(List& list, int capacity, const char16_t* listName,
                                  const OrvixPackets::NameListBody& entry);
        void OnCustomGameList(const OrvixPackets::CustomGameListBody& entry);
        void OnCustomGameInfo(const OrvixPackets::CustomGameInfoChangeBody& change);
        void OnPlayerStatus(const OrvixPackets::PlayerStatusBody& status);
        void OnHostGameRequest(const OrvixPackets::HostGameRequestBody& request);
        void OnChatChannelLeft(const char16_t* channel);
        void SetGameStatus(OrvixGameStatus::Enum status, const char16_t* context);
        void ClearAllLoginState();
        void DeleteGameHostTest();
        void WarnOfChatFlood(bool isInGame);
        void Send(const Packet& packet);

        OrvixClientImpl* m_pImpl;
        OrvixLobbyScreens* m_pLobbyScreens;
        HudChatLines* m_pHudChat;
        const UPnP* m_pPortMapper = NULL;
        OrvixClientLoginStatus m_LoginStatus = OrvixClientLoginStatus::NotLoggedIn;
        OrvixText m_AccountName;
        FixedVector<OrvixText, MAX_CHARACTERS> m_Characters;
        OrvixText m_SelectedCharacter;
        FixedVector<OrvixText, MAX_FRIENDS> m_Friends;
        DynamicVector<OrvixPlayerInfo, 1> m_Players;
        OrvixText m_ChatChannel;
        DynamicVector<OrvixText, 1> m_ChannelPlayers;
        OrvixGameStatus::Enum m_GameStatus = OrvixGameStatus::None;
        DynamicVector<OrvixCustomGameInfo, 1> m_CustomGames;
        OrvixPackets::ServerSettings m_ServerSettings;
        GameHostTest* m_pGameHostTest = NULL;
        bool m_IsGameHostTestRequested = false;
        // Real times (seconds) of the recent chat messages, oldest first.
        DynamicVector<float, 1> m_ChatMessageTimes;
        float m_LastQuitCustomGameTime = 0.0f;
        // No join waits on a game this run never left.
        bool m_HasQuitCustomGame = false;
    };
}
