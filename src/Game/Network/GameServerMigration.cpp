#include "Game/Network/GameServerMigration.h"

#include "Game/Network/NetworkSystem.h"

namespace Kvar
{
    GameServerMigration::GameServerMigration(NetworkSystem& network) : m_Network(network) {}

    void GameServerMigration::Plan::Read(Archive& /*archive*/) {}
    void GameServerMigration::Plan::Write(Archive& /*archive*/) {}

    void GameServerMigration::Reset()
    {
        m_HasClientQuit = true;
        m_IsCancelRequested = false;
        m_IsMigrating = false;
        m_IsNewServer = false;
        m_IsOldServer = false;
        m_Plan = Plan();
        m_IsConnectPending = false;
        m_ConnectTime = 0.0f;
        m_HasMigrated = false;
    }

    // Skeleton: the migration follows.
    void GameServerMigration::UpdateAndBroadcast() {}
    void GameServerMigration::Refresh(const Plan& /*plan*/) {}
    void GameServerMigration::GameClient_OnDisconnected(SocketError /*error*/) {}
    void GameServerMigration::Update() {}
    void GameServerMigration::UpdateNewServer() {}
    void GameServerMigration::JoinGameInProgress() {}
    void GameServerMigration::OnConnectFailed(int /*result*/) {}
    void GameServerMigration::CanPlayerRejoin(int /*playerId*/, const JoinSecret& /*secret*/, bool* accept) const
    {
        *accept = false;
    }
    bool GameServerMigration::IsPlayerMissing(int /*playerId*/) const { return false; }
    void GameServerMigration::DropMissingPlayer(int /*playerId*/) {}
    void GameServerMigration::MarkOtherHumansQuit() {}
    FixedString<512> GameServerMigration::GetDebugText() const { return {}; }
}
