/*
 * Moves a running game to another machine when its host is lost. While the game runs, the host
 * broadcasts a plan naming its successor and the digest of each player's secret, and the machines
 * keep the latest one. On a disconnection each compares its own id with the plan: the successor
 * opens a server, and all but the old host connect to it and rejoin. Rejoined machines report
 * which ticks they were granted, and once nobody is missing the successor sends one catch-up that
 * brings all to the same tick. Update and UpdateNewServer must run regularly, as the waiting,
 * retries and giving up happen there.
 */
#include "Game/Network/GameServerMigration.h"

#include "Engine/Archive/ArchiveCountedField.h"
#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Core/Settings.h"
#include "Engine/Debug/Report.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Network/EndPoint.h"
#include "Engine/String/String.h"
#include "Engine/String/StringSystem.h"
#include "Engine/Time/TimeSystem.h"
#include "Game/Entity/EntityLookups.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/HUD/GalaxyChatMessages.h"
#include "Game/Network/CommandSystem.h"
#include "Game/Network/ControlCommands.h"
#include "Game/Network/NetworkGameServices.h"
#include "Game/Network/NetworkSystem.h"
#include "Game/Network/UpdateGameServerMigrationCommand.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/PlayerSetup.h"
#include "Game/Player/PlayerSetupSlot.h"
#include "Game/Player/PlayerSystem.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace Kvar
{
    namespace
    {
        constexpr int INVALID_PLAYER_ID = PlayerSetupSlot::INVALID_NETWORK_PLAYER_ID;

        // Null when no galaxy is running, so callers check the result before using a slot.
        PlayerSystem* PlayerSystemOf(NetworkGameServices& game)
        {
            Galaxy* galaxy = game.GetRunningGalaxy();
            return galaxy != nullptr ? galaxy->GetPlayerSystem() : nullptr;
        }

        FixedString<32> AddressText(const GameServerMigration::Plan& plan)
        {
            FixedString<32> text;
            String::Format(text, u"%s:%d", IpAddressToString(uint32_t(plan.ipAddress)).Get(), int(plan.port));
            return text;
        }

        // The secrets compare whole, in time that does not depend on where they differ.
        bool AreDigestsEqual(const Sha256Digest& a, const Sha256Digest& b)
        {
            // Differing bits are gathered over all the bytes and judged once at the end; leaving
            // the loop at the first difference would tie the time to its position.
            unsigned int difference = 0;
            for (size_t i = 0; i < a.size(); ++i)
            {
                difference |= unsigned(a[i] ^ b[i]);
            }
            return difference == 0;
        }
    }

    // The 32 digest bytes travel as eight 32-bit words, word 3 for instance holding bytes 12 to
    // 15. The bytes are copied as they lie in memory, and GetDigest copies them back the same way;
    // the two must change together.
    void GameServerMigration::PlayerDigest::SetDigest(const Sha256Digest& digest)
    {
        for (int word = 0; word < 8; ++word)
        {
            uint32_t value = 0;
            std::memcpy(&value, digest.data() + word * 4, 4);
            secretDigestWords[word] = value;
        }
    }

    Sha256Digest GameServerMigration::PlayerDigest::GetDigest() const
    {
        Sha256Digest digest{};
        for (int word = 0; word < 8; ++word)
        {
            const uint32_t value = secretDigestWords[word];
            std::memcpy(digest.data() + word * 4, &value, 4);
        }
        return digest;
    }

    // Reading and writing share this one list of fields, so their order cannot drift apart. A
    // field added here changes the format for both at once.
    template <class IO>
    void GameServerMigration::PlayerDigest::Transfer(IO& io)
    {
        io.Int(u"playerId", playerId);
        io.Counted(u"secretDigestWordCount", u"secretDigestWord", secretDigestWords);
    }

    void GameServerMigration::PlayerDigest::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void GameServerMigration::PlayerDigest::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    // The pointer leads into the plan's own list and must not be kept past the next change of the
    // plan. Null means that no proof was planned for the id, which CanPlayerRejoin takes as a
    // refusal.
    const GameServerMigration::PlayerDigest* GameServerMigration::Plan::FindDigest(int playerId) const
    {
        for (const PlayerDigest& digest : digests)
        {
            if (digest.playerId == playerId)
            {
                return &digest;
            }
        }
        return nullptr;
    }

    template <class IO>
    void GameServerMigration::Plan::Transfer(IO& io)
    {
        io.Int(u"oldServerPlayerNetworkId", oldServerPlayerNetworkId);
        io.Int(u"newServerPlayerNetworkId", newServerPlayerNetworkId);
        io.UnsignedInt(u"port", port);
        io.Int(u"ipAddress", ipAddress);
        io.Counted(u"playerDigestCount", u"playerDigest", digests);
    }

    void GameServerMigration::Plan::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void GameServerMigration::Plan::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    GameServerMigration::GameServerMigration(NetworkSystem& network) : m_Network(network) {}

    GameServerMigration::~GameServerMigration() = default;

    // Ends a migration on this machine and forgets the plan. The quit flag is left set, so a
    // disconnection that follows counts as this machine's own leaving and starts no new migration
    // while the flag stands.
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
        m_StartTime = 0.0f;
        m_Reports.Clear();
        m_Adopted.Clear();
        m_Adopted.fromTick = 0;
        // Zero lets the first report that is ahead of this machine be adopted in OnGrantsReported,
        // which compares against this tick.
        m_Adopted.throughTick = 0;
    }

    // Server ids start at 1, so an id of 0 or less is turned away before the search. A slot whose
    // player was dropped has lost its id and is no longer found.
    PlayerSetupSlot* GameServerMigration::FindRunningSlot(int playerId) const
    {
        PlayerSystem* players = PlayerSystemOf(m_Network.GetGame());
        if (players == nullptr || playerId <= 0)
        {
            return nullptr;
        }
        for (int i = 0; i < PlayerSetup::SLOT_COUNT; ++i)
        {
            PlayerSetupSlot* slot = players->GetCurrentSlot(i);
            if (slot != nullptr && slot->networkPlayerID == playerId)
            {
                return slot;
            }
        }
        return nullptr;
    }

    int GameServerMigration::GetLocalPlayerIndex() const
    {
        const PlayerSystem* players = PlayerSystemOf(m_Network.GetGame());
        return players != nullptr ? players->GetActivePlayerIndex() : -1;
    }

    // Only a machine with an open server and an id of its own gets past the checks. The plan is
    // rebuilt from the players connected now, so it has to be sent again when they change.
    void GameServerMigration::UpdateAndBroadcast()
    {
        const GameServer& server = m_Network.GetGameServer();
        if (!server.IsSetup())
        {
            return;
        }
        m_Plan.oldServerPlayerNetworkId = m_Network.GetLocalNetworkPlayerID();
        // The game client holds 0 until the host admitted it.
        if (m_Plan.oldServerPlayerNetworkId <= 0)
        {
            return;
        }
        // A successor still waiting for players keeps their proofs: the
        // rejoins it has admitted must not take the others' away.
        const Plan previous = m_Plan;
        bool hasSuccessor = false;
        m_Plan.digests.Clear();
        for (int i = 0; i < server.GetPlayerCount(); ++i)
        {
            const GameServer::PlayerInfo player = server.GetPlayerInfo(i);
            PlayerDigest& digest = m_Plan.digests.Add(PlayerDigest());
            digest.playerId = player.playerId;
            digest.SetDigest(player.secretDigest);
            // The successor is the first admitted player other than the host. With host 1 and
            // players 2 and 3 it is 2; if 2 has left by the next call, it is 3. The address is the
            // one this server sees, the port the one the player announced.
            if (!hasSuccessor && player.playerId != m_Plan.oldServerPlayerNetworkId)
            {
                hasSuccessor = true;
                m_Plan.newServerPlayerNetworkId = player.playerId;
                m_Plan.ipAddress = int(player.address);
                m_Plan.port = unsigned(player.hostPort);
            }
        }
        if (m_IsMigrating)
        {
            for (const PlayerDigest& digest : previous.digests)
            {
                // A player who has rejoined is already in the list with its current digest, so
                // only those still away are copied over, up to the plan's limit.
                if (m_Plan.digests.Size() < MAX_PLAYERS && !server.IsPlayerConnected(digest.playerId))
                {
                    m_Plan.digests.Add(digest);
                }
            }
        }
        UpdateGameServerMigrationCommand command(m_Plan);
        m_Network.GetGame().GetCommandSystem().SendCommand(command, -1);
    }

    void GameServerMigration::Refresh(const Plan& plan)
    {
        m_Plan = plan;
        KVAR_DEBUG_PRINT(u"GameServerMigration Refreshed - OldPlayerId:%d NewPlayerId:%d NewAddress:%s\n",
                         m_Plan.oldServerPlayerNetworkId, m_Plan.newServerPlayerNetworkId, AddressText(m_Plan).Get());
    }

    // The order of the checks matters: reasons not to migrate come first, and each hands the other
    // humans to the computer so that the game can go on. Only then does a first loss start the
    // migration, while a loss during one counts as a failed attempt to connect.
    void GameServerMigration::GameClient_OnDisconnected(SocketError error)
    {
        if (!m_Network.GetGame().IsSimulationRunning())
        {
            return;
        }
        KVAR_DEBUG_PRINT(u"GameServerMigration::GameClient_OnDisconnected - %s\n", SocketErrorToString(error));
        if (!g_Settings.GetBool(Settings::Index::IsGameServerMigrationEnabled))
        {
            KVAR_DEBUG_PRINT(u"GameServerMigration is disabled.\n");
            MarkOtherHumansQuit();
            return;
        }
        if (m_HasClientQuit)
        {
            KVAR_DEBUG_PRINT(u"cancelled migration as client quit game themselves.\n");
            MarkOtherHumansQuit();
            return;
        }
        if (!m_IsMigrating && m_Plan.newServerPlayerNetworkId <= 0)
        {
            // No successor was ever planned (a game the lobby relays runs no
            // game server to plan with): there is nowhere to reconnect, and
            // waiting for one would hold the game for good.
            KVAR_DEBUG_PRINT(u"no new server was planned.\n");
            MarkOtherHumansQuit();
            return;
        }
        if (!m_IsMigrating)
        {
            StartMigration();
            return;
        }
        KVAR_DEBUG_PRINT(u"another attempt to connect to new server.\n");
        m_IsConnectPending = true;
        // Only the time of the next attempt is set here; Update makes the connection. The start
        // time stays as it was, so retries do not push back the moment of giving up.
        m_ConnectTime = g_TimeSystem.GetRealTime() + RETRY_CONNECT_DELAY_SECONDS;
    }

    // Sorts the machines into three roles by their ids. The successor opens the server and then
    // connects to it as a client like the rest, because UpdateNewServer also waits for its own
    // client to join.
    void GameServerMigration::StartMigration()
    {
        const int ownId = m_Network.GetLocalNetworkPlayerID();
        m_IsMigrating = true;
        m_HasMigrated = true;
        m_StartTime = g_TimeSystem.GetRealTime();
        // The roles are kept in flags because the plan can change under way: once the successor's
        // server runs, UpdateAndBroadcast writes this machine in as the old host and names another
        // successor.
        m_IsNewServer = ownId == m_Plan.newServerPlayerNetworkId;
        m_IsOldServer = ownId == m_Plan.oldServerPlayerNetworkId;
        KVAR_DEBUG_PRINT(u"starting migration. IsNewServer:%d  IsOldServer:%d\n", int(m_IsNewServer),
                         int(m_IsOldServer));
        // The lost host does not connect to its successor. It stays in the migrating state with no
        // attempt pending, until a cancel or the time limit in Update lets it play on alone.
        if (m_IsOldServer)
        {
            return;
        }
        if (PlayerSetupSlot* slot = FindRunningSlot(m_Plan.oldServerPlayerNetworkId))
        {
            KVAR_DEBUG_PRINT(u"setting old server player slot to InvalidPlayerID (%d)\n",
                             m_Plan.oldServerPlayerNetworkId);
            // Without an id the lost host is not waited for. Its slot keeps the status Human, by
            // which UpdateNewServer later finds it and announces its leaving.
            slot->networkPlayerID = INVALID_PLAYER_ID;
        }
        if (m_IsNewServer)
        {
            KVAR_DEBUG_PRINT(u"setting up new migration server.\n");
            // The game's own password: the players rejoin with their secrets,
            // and nobody else may join the game in progress without it.
            m_Network.GetGameServer().Setup(int(m_Plan.port), u"MigratedGame",
                                            m_Network.GetGameClient().GetJoinPassword());
        }
        m_IsConnectPending = true;
        m_ConnectTime = g_TimeSystem.GetRealTime() + FIRST_CONNECT_DELAY_SECONDS;
        m_Network.GetGame().ShowNetworkPage();
    }

    // Only a successor whose own client has joined can finish without the missing players. Any
    // other machine has no game to go on with and cancels, which Update carries out right after
    // this call.
    void GameServerMigration::GiveUpWaiting()
    {
        KVAR_DEBUG_PRINT(u"migration gave up waiting after %.0f s.\n", double(GIVE_UP_SECONDS));
        if (!m_IsNewServer ||
            m_Network.GetGameClient().GetJoinGameStatus() != GameClientJoinGameStatus::Joined)
        {
            m_IsCancelRequested = true;
            return;
        }
        PlayerSystem* players = PlayerSystemOf(m_Network.GetGame());
        const int ownId = m_Network.GetLocalNetworkPlayerID();
        for (int i = 0; players != nullptr && i < PlayerSetup::SLOT_COUNT; ++i)
        {
            const PlayerSetupSlot* slot = players->GetCurrentSlot(i);
            const int playerId = slot != nullptr ? slot->networkPlayerID : INVALID_PLAYER_ID;
            if (playerId == INVALID_PLAYER_ID)
            {
                continue;
            }
            // Back but silent about its grants: it would hold the catch-up.
            if (playerId != ownId && m_Network.GetGameServer().IsPlayerConnected(playerId) &&
                !HasReportedGrants(playerId))
            {
                KVAR_DEBUG_PRINT(u"player %d never reported its grants: dropped.\n", playerId);
                // The disconnection has to come first: DropMissingPlayer acts only on players who
                // are not connected, so the call below would otherwise leave this one in place.
                m_Network.GetGameServer().DisconnectPlayer(playerId);
            }
            DropMissingPlayer(playerId);
        }
        // Once: the drops let the migration end at the next check.
        m_StartTime = g_TimeSystem.GetRealTime();
    }

    // The time limit is tested before the cancel flag, so a migration given up here is also wound
    // up in the same call.
    void GameServerMigration::Update()
    {
        if (m_IsMigrating && !m_IsCancelRequested && g_TimeSystem.GetRealTime() - m_StartTime > GIVE_UP_SECONDS)
        {
            GiveUpWaiting();
        }
        if (m_IsCancelRequested)
        {
            KVAR_DEBUG_PRINT(u"cancelled migration as requested by user.\n");
            // The role is read before Reset clears it. MarkOtherHumansQuit also has to run before
            // Reset, since it treats slots without an id differently while a migration is under
            // way.
            const bool wasNewServer = m_IsNewServer;
            MarkOtherHumansQuit();
            Reset();
            // Nobody comes back to a migration given up: this machine plays on
            // alone. A successor's server left open would still listen and
            // pace a game it no longer serves; a reconnection under way would
            // rejoin a game whose other players this machine already handed
            // to the computer.
            if (wasNewServer)
            {
                m_Network.GetGameServer().Shutdown();
            }
            // The connection is closed after Reset, so that a report of this disconnection finds
            // the quit flag set and no migration to retry.
            m_Network.GetGameClient().Disconnect();
            return;
        }
        if (m_IsConnectPending && g_TimeSystem.GetRealTime() > m_ConnectTime)
        {
            KVAR_DEBUG_PRINT(u"connecting to new migration server.\n");
            m_Network.GetGameClient().Connect(int(m_Plan.port), uint32_t(m_Plan.ipAddress));
            // One schedule gives one attempt; a failed one is scheduled anew by
            // GameClient_OnDisconnected.
            m_IsConnectPending = false;
        }
    }

    // Asks the new host for the place this player already had: the id comes from the running
    // game's slot, not from a new admission. The port is this machine's own host port, which the
    // new host needs should it plan this machine as the next successor.
    void GameServerMigration::JoinGameInProgress()
    {
        const int localIndex = GetLocalPlayerIndex();
        PlayerSystem* players = PlayerSystemOf(m_Network.GetGame());
        if (localIndex == -1 || players == nullptr)
        {
            return;
        }
        KVAR_DEBUG_PRINT(u"player %d joining game already in progress.\n", localIndex);
        for (int i = 0; i < PlayerSetup::SLOT_COUNT; ++i)
        {
            const PlayerSetupSlot* slot = players->GetCurrentSlot(i);
            if (slot != nullptr)
            {
                KVAR_DEBUG_PRINT(u"player %d - Status:%s PlayerId:%d\n", i, PlayerSetupSlotStatusToString(slot->status),
                                 slot->networkPlayerID);
            }
        }
        const PlayerSetupSlot* local = players->GetCurrentSlot(localIndex);
        if (local != nullptr)
        {
            m_Network.GetGameClient().RejoinGame(g_Settings.GetInt(Settings::Index::GameHostPort),
                                                 local->networkPlayerID);
        }
    }

    void GameServerMigration::CanPlayerRejoin(int playerId, const JoinSecret& secret, bool* accept) const
    {
        *accept = false;
        // Once UpdateNewServer has ended the migration, nobody can rejoin any more: the catch-up
        // is sent and the missing players are handed over.
        if (!m_IsMigrating)
        {
            return;
        }
        const PlayerSetupSlot* slot = FindRunningSlot(playerId);
        const PlayerDigest* planned = m_Plan.FindDigest(playerId);
        // The ID alone is guessable: the rejoining machine must show the
        // secret whose digest the host planned for that player, and the ID
        // must not be connected already.
        *accept = slot != nullptr && slot->status == PlayerSetupSlotStatus::Human && planned != nullptr &&
                  !m_Network.GetGameServer().IsPlayerConnected(playerId) &&
                  AreDigestsEqual(CalculateSha256(secret.data(), secret.size()), planned->GetDigest());
    }

    // Checks on each call whether the wait is over, and does nothing until it is. With host 1
    // lost, 2 the successor and 3 and 4 still playing, it waits until 3 and 4 have connected and
    // reported their grants, then sends the catch-up and one disconnection for the slot of 1.
    void GameServerMigration::UpdateNewServer()
    {
        if (!m_IsNewServer || !m_IsMigrating)
        {
            return;
        }
        PlayerSystem* players = PlayerSystemOf(m_Network.GetGame());
        if (players == nullptr)
        {
            return;
        }
        int missing = 0;
        const int ownId = m_Network.GetLocalNetworkPlayerID();
        for (int i = 0; i < PlayerSetup::SLOT_COUNT; ++i)
        {
            const PlayerSetupSlot* slot = players->GetCurrentSlot(i);
            if (slot == nullptr || slot->networkPlayerID == INVALID_PLAYER_ID)
            {
                continue;
            }
            // A connection alone is not enough, since the catch-up must start at the lowest
            // reported tick. The successor sends itself no report and is excused from that part.
            const bool isBack = m_Network.GetGameServer().IsPlayerConnected(slot->networkPlayerID) &&
                                (slot->networkPlayerID == ownId || HasReportedGrants(slot->networkPlayerID));
            missing += isBack ? 0 : 1;
        }
        if (missing != 0 || m_Network.GetGameClient().GetJoinGameStatus() != GameClientJoinGameStatus::Joined)
        {
            return;
        }
        // The catch-up goes out before the disconnections below, so that machines which lag behind
        // have the missing ticks ahead of any new command.
        SendCatchUp();
        m_IsMigrating = false;
        for (int i = 0; i < PlayerSetup::SLOT_COUNT; ++i)
        {
            const PlayerSetupSlot* slot = players->GetCurrentSlot(i);
            // A human slot without an id is the lost host or a player dropped while waiting. The
            // command tells the machines of it through the common command stream, so that they all
            // make the change at the same point of the game.
            if (slot != nullptr && slot->status == PlayerSetupSlotStatus::Human &&
                slot->networkPlayerID == INVALID_PLAYER_ID)
            {
                InGamePlayerDisconnectedCommand command;
                command.playerIndex = i;
                command.isForSurrender = false;
                m_Network.GetGame().GetCommandSystem().SendCommand(command, -1);
            }
        }
    }

    // Takes both outcomes, whatever the name says. Any result but 0 ends the migration here and
    // leaves the other humans to the computer. With 0 a returning player reports its grants and is
    // done, while the successor stays migrating until UpdateNewServer finds everyone back.
    void GameServerMigration::OnConnectFailed(int result)
    {
        if (result != 0)
        {
            MarkOtherHumansQuit();
            Reset();
            m_Network.GetGameClient().Disconnect();
            return;
        }
        if (!m_IsNewServer)
        {
            ReportGrants();
            Reset();
        }
    }

    // The last tick the host has let this machine play: at tick 500 with 6 ticks queued it is 506.
    // Machines can differ in it when the host is lost, which is what the reports and the catch-up
    // even out.
    int GameServerMigration::GetGrantedThroughTick() const
    {
        return g_TimeSystem.GetGameTimeTick() + m_Network.GetGame().GetServerTicksQueued();
    }

    void GameServerMigration::ReportGrants()
    {
        CommandSystem& commands = m_Network.GetGame().GetCommandSystem();
        MigrationGrantsCommand report;
        report.grants.throughTick = GetGrantedThroughTick();
        // The report reaches back by at most the longest span and never below tick 0, which
        // matters for a host lost early in the game.
        report.grants.fromTick = std::max(0, report.grants.throughTick - GrantedTicks::MAX_SPAN_TICKS);
        commands.LendClumps(report.grants.fromTick, report.grants.throughTick, report.grants);
        KVAR_DEBUG_PRINT(u"reporting grants through tick %d to the new host.\n", report.grants.throughTick);
        // Set before the report is sent, so that no answer can arrive while this machine is not
        // yet waiting for it.
        commands.SetAwaitingCatchUp(true);
        commands.SendCommand(report);
    }

    bool GameServerMigration::HasReportedGrants(int playerId) const
    {
        for (const ReportedGrants& report : m_Reports)
        {
            if (report.playerId == playerId)
            {
                return true;
            }
        }
        return false;
    }

    // Returns null when the report is taken, else the reason for refusing it. Senders that are no
    // rejoined player are only refused; once the player is known, a bad report also costs it the
    // connection, and it then counts as missing.
    const char16_t* GameServerMigration::OnGrantsReported(int senderSlot, GrantedTicks& grants)
    {
        if (!m_IsMigrating || !m_IsNewServer)
        {
            return u"No migration to this machine awaits a report of grants.";
        }
        PlayerSystem* players = PlayerSystemOf(m_Network.GetGame());
        const PlayerSetupSlot* slot =
            players != nullptr && senderSlot >= 0 && senderSlot < PlayerSetup::SLOT_COUNT ? players->GetCurrentSlot(senderSlot)
                                                                                            : nullptr;
        const int playerId = slot != nullptr ? slot->networkPlayerID : INVALID_PLAYER_ID;
        if (playerId == INVALID_PLAYER_ID || playerId == m_Network.GetLocalNetworkPlayerID() ||
            !m_Network.GetGameServer().IsPlayerConnected(playerId))
        {
            return u"A report of grants from no rejoined player.";
        }
        const int own = GetGrantedThroughTick();
        const char16_t* refusal = nullptr;
        if (HasReportedGrants(playerId))
        {
            refusal = u"A player reported its grants twice.";
        }
        else if (std::abs(grants.throughTick - own) > GrantedTicks::MAX_SPAN_TICKS)
        {
            refusal = u"A report of grants further from this machine's than a host grants ahead.";
        }
        else if (grants.throughTick > own && grants.fromTick > own)
        {
            refusal = u"A report of grants ahead of this machine's lacks the clumps between.";
        }
        if (refusal != nullptr)
        {
            // Its grants are not known: it cannot go on with the others.
            m_Network.GetGameServer().DisconnectPlayer(playerId);
            return refusal;
        }
        KVAR_DEBUG_PRINT(u"player %d was granted through tick %d, this machine through %d.\n", playerId,
                         grants.throughTick, own);
        // Reports that lag behind are recorded too: SendCatchUp takes its starting tick from the
        // lowest of them.
        m_Reports.Add(ReportedGrants{playerId, grants.throughTick});
        // The lost host granted those ticks: whoever lacks them takes them
        // from the report furthest ahead.
        if (grants.throughTick > own && grants.throughTick > m_Adopted.throughTick)
        {
            m_Adopted.MoveFrom(grants);
        }
        return nullptr;
    }

    // Builds one command that serves the machine furthest behind as well as the one furthest
    // ahead. With own at 506 and reports through 504 and 510, it runs from 504 through 510: this
    // machine's clumps up to 506, the rest from the adopted report.
    void GameServerMigration::SendCatchUp()
    {
        CommandSystem& commands = m_Network.GetGame().GetCommandSystem();
        const int own = GetGrantedThroughTick();
        MigrationCatchUpCommand catchUp;
        catchUp.grants.fromTick = own;
        catchUp.grants.throughTick = own;
        for (const ReportedGrants& report : m_Reports)
        {
            // Starts from this machine's own tick, so without a lagging report the range begins
            // there.
            catchUp.grants.fromTick = std::min(catchUp.grants.fromTick, report.grantedThroughTick);
        }
        commands.LendClumps(catchUp.grants.fromTick, own, catchUp.grants);
        if (m_Adopted.throughTick > own)
        {
            catchUp.grants.throughTick = m_Adopted.throughTick;
            m_Adopted.LendTo(catchUp.grants);
        }
        KVAR_DEBUG_PRINT(u"bringing every machine from tick %d to the grants through tick %d.\n",
                         catchUp.grants.fromTick, catchUp.grants.throughTick);
        // Its own machine takes it too, as it comes back through its connection.
        commands.SetAwaitingCatchUp(true);
        commands.SendCommand(catchUp, -1);
        // The adopted clumps are only lent to the command, so they are cleared after it has been
        // sent, not before.
        m_Adopted.Clear();
    }

    // True only on the successor during a migration, for a player whose slot still has an id. One
    // who is connected but has not reported yet is not missing in this sense, though
    // UpdateNewServer waits for it.
    bool GameServerMigration::IsPlayerMissing(int playerId) const
    {
        return m_IsMigrating && m_IsNewServer && FindRunningSlot(playerId) != nullptr &&
               !m_Network.GetGameServer().IsPlayerConnected(playerId);
    }

    void GameServerMigration::DropMissingPlayer(int playerId)
    {
        if (!IsPlayerMissing(playerId))
        {
            return;
        }
        // IsPlayerMissing has just found this slot in the running game, so neither the slot nor
        // the player system can be null here.
        PlayerSetupSlot* slot = FindRunningSlot(playerId);
        PlayerSystem* players = PlayerSystemOf(m_Network.GetGame());
        int slotIndex = -1;
        for (int i = 0; i < PlayerSetup::SLOT_COUNT; ++i)
        {
            if (players->GetCurrentSlot(i) == slot)
            {
                slotIndex = i;
            }
        }
        KVAR_DEBUG_PRINT(u"set migrating player %d to InvalidPlayerID\n", slotIndex);
        // Taking the id ends the wait for this player and also bars its return, because
        // CanPlayerRejoin no longer finds a slot for it. The index found above serves only the log
        // line.
        slot->networkPlayerID = INVALID_PLAYER_ID;
    }

    // Hands the other humans to the computer on this machine alone, without a command, for the
    // cases where no common game is left. Without a running galaxy there is nothing to change.
    void GameServerMigration::MarkOtherHumansQuit()
    {
        Galaxy* galaxy = m_Network.GetGame().GetRunningGalaxy();
        PlayerSystem* players = galaxy != nullptr ? galaxy->GetPlayerSystem() : nullptr;
        if (players == nullptr)
        {
            return;
        }
        const int localIndex = players->GetActivePlayerIndex();
        for (int i = 0; i < PlayerSetup::SLOT_COUNT && i < players->GetAllPlayersCount(); ++i)
        {
            PlayerSetupSlot* slot = players->GetCurrentSlot(i);
            IPlayer* player = PlayerOf(players->GetAnyPlayer(i));
            if (i == localIndex || slot == nullptr || player == nullptr ||
                slot->status != PlayerSetupSlotStatus::Human)
            {
                continue;
            }
            // A migration under way already took the lost host (and any
            // player its successor dropped) off the network, to hand them
            // over with one command each once all are back; given up, no
            // such command comes, so the computer takes them here too.
            const bool isLeftByMigration = m_IsMigrating && !player->IsComputerPlayerOn();
            // Outside a migration a slot without an id was handed over earlier, so a second call
            // neither repeats the change nor the chat message.
            if (slot->networkPlayerID == INVALID_PLAYER_ID && !isLeftByMigration)
            {
                continue;
            }
            // The id goes first, so the slot already counts as off the network when the computer
            // takes the player over.
            slot->networkPlayerID = INVALID_PLAYER_ID;
            player->SetComputerControlled(slot);
            FixedString<512> text;
            String::Format(text, g_StringSystem.GetString(u"IDS_PLAYERQUITGAME_MESSAGE"), slot->name.Get());
            galaxy->GetChatMessages().AddChatSystemMessage(text.Get());
        }
    }

    FixedString<512> GameServerMigration::GetDebugText() const
    {
        // The last part stays empty unless a migration is under way, and then tells whether this
        // machine is the successor.
        FixedString<512> text;
        String::Format(text, u"OldServer - PlayerId:%d\nNewServer - PlayerId:%d  Address:%s\n%s",
                       m_Plan.oldServerPlayerNetworkId, m_Plan.newServerPlayerNetworkId, AddressText(m_Plan).Get(),
                       !m_IsMigrating ? u""
                       : m_IsNewServer ? u"\nIsMigrating - IsNewServer:True\n"
                                       : u"\nIsMigrating - IsNewServer:False\n");
        return text;
    }
}
