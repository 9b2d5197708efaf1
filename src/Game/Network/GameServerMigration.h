#pragma once
// GameServerMigration: keeps a running multiplayer game alive when its host
// drops out. The host names a successor whenever its players change and
// sends that plan to every machine (UpdateGameServerMigrationCommand). When a
// client loses the host while a simulation runs, the successor serves a game
// server of its own on the port it announced, every other machine reconnects
// to the planned address and rejoins, and players who never come back are
// handed to the computer on every machine with one disconnect command each.
//
// Rejoining needs proof: the plan carries the digest of each player's join
// secret, and the successor admits a rejoin only when the rejoining
// connection shows the secret of that digest and the player's ID is not
// connected already. The successor serves with the password its own game
// client joined with, which is kept in memory only.
//
// A grant of ticks carries no tick: a host lost between two writes of one
// grant leaves its survivors granted apart. Each survivor that rejoins
// reports what it was granted (MigrationGrantsCommand); the successor waits
// for every rejoined player's report, adopts the grants of one that is
// ahead of it (the lost host did grant them), and before its first own
// grant sends every machine the grants it lacks (MigrationCatchUpCommand,
// GrantedTicks.h), so all go on from the same tick with the same commands.
//
// One instance exists, owned by the network system; every machine's reaches
// the rest of the game through the network system it is given.

#include "Engine/Archive/Archivable.h"
#include "Engine/Archive/Archive.h"
#include "Engine/DataStructures/FixedArray.h"
#include "Engine/DataStructures/FixedVector.h"
#include "Engine/Network/Sha256.h"
#include "Engine/Network/SocketError.h"
#include "Engine/String/FixedString.h"
#include "Game/Network/GamePackets.h"
#include "Game/Network/GrantedTicks.h"

#include <cstdint>

namespace Kvar
{
    class NetworkSystem;
    class PlayerSetupSlot;

    class GameServerMigration
    {
    public:
        static constexpr float FIRST_CONNECT_DELAY_SECONDS = 0.5f;
        static constexpr float RETRY_CONNECT_DELAY_SECONDS = 5.0f;
        // Nobody may be at the network page to drop a player who never comes
        // back: after this long the successor drops whoever is still
        // missing, and a machine not back yet plays on alone.
        static constexpr float GIVE_UP_SECONDS = 60.0f;
        static constexpr int MAX_PLAYERS = 10;

        // One player's proof for a rejoin: the digest its join carried,
        // stored as eight 32-bit words.
        struct PlayerDigest : public Archivable
        {
            int playerId = 0;
            FixedArray<unsigned int, 8> secretDigestWords;

            void SetDigest(const Sha256Digest& digest);
            Sha256Digest GetDigest() const;
            void Read(Archive& archive) override;
            void Write(Archive& archive) override;

        private:
            template <class IO>
            void Transfer(IO& io);
        };

        // What the host sends to every machine.
        struct Plan
        {
            int oldServerPlayerNetworkId = 0;
            int newServerPlayerNetworkId = 0;
            unsigned int port = 0;
            int ipAddress = 0;
            FixedVector<PlayerDigest, MAX_PLAYERS> digests;

            // The digest planned for the player; NULL when the plan has none.
            const PlayerDigest* FindDigest(int playerId) const;

            void Read(Archive& archive);
            void Write(Archive& archive);

        private:
            template <class IO>
            void Transfer(IO& io);
        };

        explicit GameServerMigration(NetworkSystem& network);
        ~GameServerMigration();
        GameServerMigration(const GameServerMigration&) = delete;
        GameServerMigration& operator=(const GameServerMigration&) = delete;

        void Reset();
        // Host: names the successor and sends the plan (also when unchanged).
        void UpdateAndBroadcast();
        // Every machine: the plan the host sent.
        void Refresh(const Plan& plan);
        // The local game client lost its host.
        void GameClient_OnDisconnected(SocketError error);
        // Once per simulation step, UpdateNewServer first.
        void Update();
        void UpdateNewServer();
        // The game client reconnected while migrating.
        void JoinGameInProgress();
        // The answer to a rejoin (0 success).
        void OnConnectFailed(int result);
        // The successor: a rejoined player's report of its grants, from the
        // slot its connection holds. NULL when taken, else why not (the
        // player is then dropped as a lost one while the migration runs).
        const char16_t* OnGrantsReported(int senderSlot, GrantedTicks& grants);
        // The successor's game server: whether a rejoining player may come back.
        void CanPlayerRejoin(int playerId, const JoinSecret& secret, bool* accept) const;
        bool IsPlayerMissing(int playerId) const;
        void DropMissingPlayer(int playerId);
        // Every other connected human goes to the computer on this machine only.
        void MarkOtherHumansQuit();
        FixedString<512> GetDebugText() const;

        void RequestCancel() { m_IsCancelRequested = true; }
        void SetClientQuit(bool hasQuit) { m_HasClientQuit = hasQuit; }
        // The local game client quit the game itself (no migration follows).
        bool HasClientQuit() const { return m_HasClientQuit; }
        bool IsCancelRequested() const { return m_IsCancelRequested; }
        bool IsMigrating() const { return m_IsMigrating; }
        bool IsNewServer() const { return m_IsNewServer; }
        bool IsOldServer() const { return m_IsOldServer; }
        bool HasMigrated() const { return m_HasMigrated; }
        bool IsConnectPending() const { return m_IsConnectPending; }
        float GetConnectTime() const { return m_ConnectTime; }
        const Plan& GetPlan() const { return m_Plan; }

    private:
        // The running game's setup slot of the network player; NULL for none.
        PlayerSetupSlot* FindRunningSlot(int playerId) const;
        int GetLocalPlayerIndex() const;
        void StartMigration();
        // The migration ran past GIVE_UP_SECONDS.
        void GiveUpWaiting();
        // The tick through which this machine was granted.
        int GetGrantedThroughTick() const;
        // A survivor back with the successor: its report of its grants.
        void ReportGrants();
        bool HasReportedGrants(int playerId) const;
        // The successor, every survivor back: every machine to the furthest grant.
        void SendCatchUp();

        NetworkSystem& m_Network;
        bool m_HasClientQuit = true;
        bool m_IsCancelRequested = false;
        bool m_IsMigrating = false;
        bool m_IsNewServer = false;
        bool m_IsOldServer = false;
        Plan m_Plan;
        bool m_IsConnectPending = false;
        float m_ConnectTime = 0.0f;
        bool m_HasMigrated = false;
        float m_StartTime = 0.0f;
        // The successor: the tick each rejoined player was granted through,
        // and the grants after its own of the report furthest ahead.
        struct ReportedGrants
        {
            int playerId = 0;
            int grantedThroughTick = 0;
        };
        FixedVector<ReportedGrants, MAX_PLAYERS> m_Reports;
        GrantedTicks m_Adopted;
    };
}
