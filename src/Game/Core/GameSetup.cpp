/*
 * Gives the setup's operations their bodies. The constructor binds the game reference, and the
 * commands and event handlers take their arguments and leave the setup's state as it is. The
 * queries answer with fixed values. Two methods hand their result back through an argument, the
 * statistics block and the join answer, and overwrite what the caller had put there.
 */
#include "Game/Core/GameSetup.h"

#include "Game/Network/OrvixRecords.h"
#include "Game/Network/OrvixStatisticsBlock.h"

namespace Kvar
{
    GameSetup::GameSetup(Game& game) : m_Game(game) {}

    GameSetup::~GameSetup() = default;

    void GameSetup::StartUp() {}
    void GameSetup::OpenSinglePlayerGameLobby(const GalaxySetup&, const PlayerSetup&) {}
    void GameSetup::HostGame(const GalaxySetup&, const PlayerSetup&, const char16_t*, const char16_t*,
                             GameConnectionType, bool, bool)
    {
    }
    void GameSetup::ConnectToGameHost(const char16_t*, bool, int, uint32_t, int, uint32_t) {}
    void GameSetup::JoinGameServer(const char16_t*, const char16_t*, bool) {}
    void GameSetup::LeaveGame() {}
    bool GameSetup::CanSetupOrvixCustomGame() const { return false; }
    void GameSetup::SetupOrvixCustomGame(const OrvixCustomGameInfo&, int) {}
    bool GameSetup::GetHostGameOnProxyServer() const { return false; }
    void GameSetup::SetupAndStartGame(const GalaxySetup&, const PlayerSetup&) {}
    void GameSetup::StartGame() {}
    void GameSetup::LeaveChatChannelForGame() {}
    void GameSetup::StopGame() {}
    void GameSetup::QuitGame() {}
    void GameSetup::ReturnToFrontEnd(int) {}
    // Assigning a fresh block clears what the caller's block held. It needs the full type, which
    // the header only declares.
    void GameSetup::BuildLocalPlayerStats(OrvixStatisticsBlock& out) const { out = OrvixStatisticsBlock(); }
    void GameSetup::SetGalaxyCreationInfo(const GalaxySetup&, uint32_t) {}
    void GameSetup::OnGameClientConnected(const char16_t*) {}
    void GameSetup::OnGameClientDisconnected(SocketError) {}
    void GameSetup::OnJoinGameResult(JoinGameResult, const char16_t*) {}
    // The answer is written without a test of the pointer, so the caller has to pass a real bool.
    void GameSetup::AcceptJoinRequest(const char16_t*, bool, bool* accept) const { *accept = false; }
    void GameSetup::OnPlayerJoined(int, const char16_t*, bool, int, int, int) {}
    void GameSetup::GameServer_OnPlayerDisconnected(int) {}
    void GameSetup::OnOrvixLoginResponse(int) {}
    void GameSetup::OnOrvixAddCharacterResponse(int) {}
    void GameSetup::OnOrvixAddFriendResult(int) {}
    void GameSetup::OnOrvixDisconnected() {}
    void GameSetup::OnOrvixCreateCustomGameResponse(int, bool) {}
    void GameSetup::OnOrvixJoinCustomGameFailed(int) {}
    // A literal lives as long as the program, so the caller may keep the pointer.
    const char16_t* GameSetup::GetLocalPlayerName() const { return u""; }
    void GameSetup::DisconnectFromHost() {}
    void GameSetup::OnGalaxySetupChanged() {}
    void GameSetup::AddLobbyChatLine(const char16_t*) {}
}
