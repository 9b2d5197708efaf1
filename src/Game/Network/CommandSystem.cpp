/*
 * Carries commands between machines and runs them at the right moment. Sending writes a header and
 * the command into one shared stream and picks a connection or the local loop; receiving checks
 * the header against the connection, rebuilds the command and executes, relays or queues it.
 * Queued simulation commands wait in m_PendingCommands until a grant takes them or they are
 * scheduled as a clump, a batch with one execute tick. m_Clumps keeps the clumps in tick order,
 * with m_NextClumpIndex at the first that has not run. Reset has to clear the galaxy before the
 * system is destroyed.
 */
#include "Game/Network/CommandSystem.h"

#include "Engine/Archive/ArchiveCountedField.h"
#include "Engine/Archive/ArchiveIntAsUnsigned.h"
#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Debug/Report.h"
#include "Engine/Debug/Verify.h"
#include "Engine/String/String.h"
#include "Engine/Time/TimeSystem.h"
#include "Game/Core/GalaxyGame.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Network/Command.h"
#include "Game/Network/CommandNetwork.h"
#include "Game/Network/GrantedTicks.h"

namespace Kvar
{
    namespace
    {
        // The default network, whose base class answers mean no connection at all. It stands in
        // whenever none is installed, so m_pNetwork is never NULL and needs no test before use.
        CommandNetwork s_NoNetwork;

        // The sender of a message that must be dropped.
        constexpr int DROPPED_SENDER = -2;

        constexpr const char16_t* CLUMP_COUNT_KEY = u"simulationCommandClumpCount";
        constexpr const char16_t* CLUMP_KEY = u"simulationCommandClump";
        // A clump holds at least its tick and its command count; in text, its
        // label line, the tick, the commands' label and their count.
        constexpr int SMALLEST_CLUMP_BYTES = 8;
        constexpr int SMALLEST_CLUMP_LINES = 4;
    }

    // One template serves reading and writing, so both sides agree on the fields and their order.
    // Changing the order here changes the message format for every command.
    template <class IO>
    void CommandSystem::CommandHeader::Transfer(IO& io)
    {
        IntAsUnsigned(io, u"commandId", commandId);
        IntAsUnsigned(io, u"senderPlayerIndex", senderPlayerIndex);
        IntAsUnsigned(io, u"receiveAction", receiveAction);
    }

    void CommandSystem::CommandHeader::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void CommandSystem::CommandHeader::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    template <class IO>
    void CommandSystem::SimulationCommandClump::Transfer(IO& io)
    {
        IntAsUnsigned(io, u"executeTick", executeTick);
        io.Object(u"commands", commands);
    }

    void CommandSystem::SimulationCommandClump::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void CommandSystem::SimulationCommandClump::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    CommandSystem::CommandSystem()
        : m_pNetwork(&s_NoNetwork)
    {
        for (int id = 0; id < CommandID::COUNT; ++id)
        {
            m_SentCounts[id] = 0;
            m_ReceivedCounts[id] = 0;
        }
    }

    CommandSystem::~CommandSystem()
    {
        VerifyText(m_pGalaxy == nullptr, u"galaxy == NULL");
        ShutDown();
    }

    void CommandSystem::StartUp()
    {
        m_Clumps.SetMaxSize(RESERVED_CLUMP_COUNT, true);
    }

    // Deletes the clumps that have run as well as those still waiting, because execution only
    // moves m_NextClumpIndex on and leaves the clump in the list. The index goes back to 0 with
    // the list it points into.
    void CommandSystem::ShutDown()
    {
        for (SimulationCommandClump* clump : m_Clumps)
        {
            delete clump;
        }
        m_Clumps.SetMaxSize(0, false);
        m_NextClumpIndex = 0;
        m_PendingCommands.Clear();
    }

    void CommandSystem::SetNetwork(CommandNetwork* network)
    {
        m_pNetwork = network != nullptr ? network : &s_NoNetwork;
    }

    int CommandSystem::GetLocalPlayerIndex() const
    {
        return m_pGalaxy != nullptr ? m_pGalaxy->GetGame().GetLocalPlayerIndex() : -1;
    }

    bool CommandSystem::IsPlayingBack() const
    {
        return m_pGalaxy != nullptr && m_pGalaxy->GetGame().IsPlayingBackRecording();
    }

    // With a galaxy the local player is the sender. Without one there is no player index to ask
    // for, so the sender already set in the command is kept.
    void CommandSystem::SendCommand(Command& command)
    {
        SendCommand(command, m_pGalaxy != nullptr ? GetLocalPlayerIndex() : command.GetSenderPlayerIndex());
    }

    void CommandSystem::SendCommand(Command& command, int senderPlayerIndex)
    {
        const int id = command.GetCommandID();
        const int category = CommandID::GetCategory(id);
        if (!Verify(category != CommandID::NoCategory))
        {
            return;
        }
        // Simulation commands are refused during a playback or a migration, and this comes before
        // PreExecute: a command that is never sent would otherwise leave a provisional effect that
        // no tick takes back. Commands of the other categories still pass.
        if (category == CommandID::Simulation)
        {
            const bool isPlayingBack = IsPlayingBack();
            const bool isMigrating = m_pNetwork->IsMigrating();
            if (isPlayingBack)
            {
                KVAR_DEBUG_PRINT(u"CommandSystem: Blocked Command [ID=%d].  Playing Back a Recorded Game.\n", id);
            }
            if (isMigrating)
            {
                KVAR_DEBUG_PRINT(u"CommandSystem: Blocked Command [ID=%d].  Migrating to New Server.\n", id);
            }
            if (isPlayingBack || isMigrating)
            {
                return;
            }
        }
        // Set before PreExecute and RouteCommand, since the routing copies the sender from the
        // command into the header.
        command.SetSenderPlayerIndex(senderPlayerIndex);
        // Only the local player's own commands take a provisional effect: only
        // they are taken back at their tick.
        if (m_pGalaxy != nullptr && senderPlayerIndex >= 0 && senderPlayerIndex == GetLocalPlayerIndex())
        {
            command.PreExecute(m_pGalaxy);
        }
        // The category fixes both the direction and what the receiver does. Only Simulation
        // reaches the default, as NoCategory has returned above.
        switch (category)
        {
        case CommandID::ToEveryMachine:
            RouteCommand(command, true, ExecuteNow);
            break;
        case CommandID::ToHost:
            RouteCommand(command, false, ExecuteNow);
            break;
        case CommandID::RelayedByHost:
            RouteCommand(command, false, RelayToAll);
            break;
        default:
            RouteCommand(command, false, QueueForSimulation);
            break;
        }
    }

    // Writes the message once and gives it to one route. A chat message from a directly connected
    // client goes to the host with RelayToAll; the host then calls this again with toAllClients
    // set and ExecuteNow, which sends it to all clients. The proxy is tested first, because it
    // replaces the direct connections. With no fitting connection the message is delivered on this
    // machine.
    void CommandSystem::RouteCommand(Command& command, bool toAllClients, int receiveAction)
    {
        m_Stream.Restart();
        CommandHeader header;
        header.commandId = command.GetCommandID();
        header.senderPlayerIndex = command.GetSenderPlayerIndex();
        header.receiveAction = receiveAction;
        header.Write(m_Stream);
        command.Write(m_Stream);
        // Kept in a local: a command that executes in DeliverLocally may send another one and
        // restart m_Stream, and the totals below must still count this message.
        const int length = m_Stream.GetDataLength();

        if (m_pNetwork->IsProxyConnected() && m_pNetwork->IsServerSetUp())
        {
            // The host of a relayed game is its own server: the relay carries
            // to the players what goes to every machine, and never brings this
            // machine's own messages back to it.
            if (toAllClients)
            {
                m_pNetwork->SendToProxy(m_Stream.GetData(), length);
            }
            DeliverLocally();
        }
        else if (m_pNetwork->IsProxyConnected())
        {
            m_pNetwork->SendToProxy(m_Stream.GetData(), length);
        }
        else if (!toAllClients && m_pNetwork->IsClientConnected())
        {
            m_pNetwork->SendToHost(m_Stream.GetData(), length);
        }
        else if (toAllClients && m_pNetwork->IsServerSetUp())
        {
            m_pNetwork->SendToAllClients(m_Stream.GetData(), length);
        }
        else
        {
            DeliverLocally();
        }
        m_TotalBytesSent += length;
        if (CommandID::IsValid(header.commandId))
        {
            ++m_SentCounts[header.commandId];
        }
    }

    // Local messages take the same path as remote ones, so the command that executes is a new
    // object rebuilt from the bytes and not the one the sender holds.
    void CommandSystem::DeliverLocally()
    {
        // A copy: what the message executes may send messages of its own
        // through the outgoing stream.
        BitStreamArchive message(m_Stream.GetDataLength(), m_Stream.GetData());
        ReceiveCommand(message, CommandOrigin::FromThisMachine());
    }

    void CommandSystem::OnReceiveCommandData(const void* bytes, int size, CommandOrigin origin)
    {
        // NULL bytes are accepted only with size 0. The message is dropped with id -1, as no
        // header has been read yet.
        if (size < 0 || size > BitStreamArchive::MAX_SIZE || (bytes == nullptr && size > 0))
        {
            DropMessage(-1, origin, u"Its size is out of range.");
            return;
        }
        BitStreamArchive message(size, bytes);
        const int id = ReceiveCommand(message, origin);
        // Counted whether or not the command was accepted. Local deliveries call ReceiveCommand
        // directly and so do not enter the received totals.
        m_TotalBytesReceived += size;
        if (CommandID::IsValid(id))
        {
            ++m_ReceivedCounts[id];
        }
    }

    // Matches category and action to the connection. The host may only have commands executed, so
    // it cannot queue a simulation command here; a client may ask for a chat message to be relayed
    // but not for it to be executed directly. The default serves this machine, which needs both
    // actions for relayed commands: without a network, the RelayToAll message comes back locally
    // as a second message with ExecuteNow.
    bool CommandSystem::IsAllowed(int commandID, int receiveAction, CommandOrigin origin)
    {
        const int category = CommandID::GetCategory(commandID);
        switch (origin.kind)
        {
        case CommandOrigin::Host:
            return receiveAction == ExecuteNow &&
                   (category == CommandID::ToEveryMachine || category == CommandID::RelayedByHost);
        case CommandOrigin::Client:
            return (category == CommandID::ToHost && receiveAction == ExecuteNow) ||
                   (category == CommandID::RelayedByHost && receiveAction == RelayToAll) ||
                   (category == CommandID::Simulation && receiveAction == QueueForSimulation);
        default:
            return (category == CommandID::ToEveryMachine && receiveAction == ExecuteNow) ||
                   (category == CommandID::ToHost && receiveAction == ExecuteNow) ||
                   (category == CommandID::RelayedByHost &&
                    (receiveAction == RelayToAll || receiveAction == ExecuteNow)) ||
                   (category == CommandID::Simulation && receiveAction == QueueForSimulation);
        }
    }

    // Only a client's claim is replaced: if its connection holds slot 3 and the header says 5, the
    // sender is 3. Messages from the host or this machine keep the sender they name. The result -1
    // is a valid sender, the system, which is why a refusal needs the separate value
    // DROPPED_SENDER.
    int CommandSystem::GetSenderFrom(const CommandHeader& header, CommandOrigin origin) const
    {
        if (origin.kind != CommandOrigin::Client)
        {
            return header.senderPlayerIndex;
        }
        // The host's own connection may also speak for the system: what the
        // host sends as the system (a dropped player) comes back to it
        // through its own server, and no other connection holds its ID.
        if (header.senderPlayerIndex == -1 && origin.networkPlayerID > 0 &&
            origin.networkPlayerID == m_pNetwork->GetLocalNetworkPlayerID())
        {
            return -1;
        }
        // A client speaks only for the slot its connection holds, whatever
        // the message claims.
        const int slot = m_pNetwork->GetSlotOfNetworkPlayer(origin.networkPlayerID);
        return slot >= 0 ? slot : DROPPED_SENDER;
    }

    int CommandSystem::GetDroppedCount(CommandOrigin origin) const
    {
        for (const DroppedTally& tally : m_DroppedTallies)
        {
            if (tally.kind == origin.kind && tally.networkPlayerID == origin.networkPlayerID)
            {
                return tally.count;
            }
        }
        return 0;
    }

    // Adds one drop to the total and to the tally of its connection, which is found by kind and
    // network player ID together. Returns that connection's count, or 0 when the list of tallies
    // is full and the connection is not in it; the callers then use the total to decide on
    // logging.
    int CommandSystem::CountDropped(CommandOrigin origin)
    {
        ++m_DroppedCount;
        DroppedTally* found = nullptr;
        for (DroppedTally& tally : m_DroppedTallies)
        {
            if (tally.kind == origin.kind && tally.networkPlayerID == origin.networkPlayerID)
            {
                found = &tally;
                break;
            }
        }
        if (found == nullptr)
        {
            if (m_DroppedTallies.Size() >= MAX_TALLIED_CONNECTIONS)
            {
                return 0;
            }
            found = &m_DroppedTallies.Add(DroppedTally{origin.kind, origin.networkPlayerID, 0, 0.0f, 0});
        }
        DroppedTally& tally = *found;
        ++tally.count;
        // Only a client's connection is closed for its drops: the host's
        // and this machine's own are counted only.
        if (origin.kind != CommandOrigin::Client)
        {
            return tally.count;
        }
        const float now = g_TimeSystem.GetRealTime();
        // A window opens at a client's first drop and is replaced by the first drop that comes
        // more than DROP_WINDOW_SECONDS after its start. A windowCount of 0 marks that none is
        // open, so the initial windowStart is not compared.
        if (tally.windowCount == 0 || now - tally.windowStart > DROP_WINDOW_SECONDS)
        {
            tally.windowStart = now;
            tally.windowCount = 0;
        }
        ++tally.windowCount;
        if (tally.windowCount > MAX_DROPS_IN_WINDOW)
        {
            KVAR_DEBUG_PRINT(u"CommandSystem: closes the connection of network player %d: %d messages dropped "
                             u"within %.0f s (%d in all)\n",
                             origin.networkPlayerID, tally.windowCount, double(DROP_WINDOW_SECONDS), tally.count);
            // The window starts afresh before the disconnect, so messages still arriving from this
            // client do not ask for it again at each drop.
            tally.windowStart = now;
            tally.windowCount = 0;
            m_pNetwork->DisconnectClient(origin.networkPlayerID);
        }
        return tally.count;
    }

    // A power of two shares no bit with the number below it: 64 & 63 is 0 and is logged, while 65
    // & 64 is 64 and is not. This keeps a flood of bad messages from flooding the log.
    bool CommandSystem::IsDropLogged(int count)
    {
        // Past the first few, only a count at each power of two.
        return count <= LOGGED_DROPS || (count & (count - 1)) == 0;
    }

    namespace
    {
        FixedString<32> DescribeOrigin(CommandOrigin origin)
        {
            FixedString<32> text;
            switch (origin.kind)
            {
            case CommandOrigin::ThisMachine:
                text = u"this machine";
                break;
            case CommandOrigin::Host:
                text = u"the host";
                break;
            case CommandOrigin::Client:
                String::Format(text, u"client %d", origin.networkPlayerID);
                break;
            case CommandOrigin::RelayedClient:
                text = u"the relay";
                break;
            }
            return text;
        }
    }

    void CommandSystem::DropMessage(int commandID, CommandOrigin origin, const char16_t* reason)
    {
        const int count = CountDropped(origin);
        if (IsDropLogged(count == 0 ? m_DroppedCount : count))
        {
            KVAR_DEBUG_PRINT(u"CommandSystem: Dropped Command [ID=%d] from %s (%d dropped from it): %s\n", commandID,
                             DescribeOrigin(origin).Get(), count, reason);
        }
    }

    // For a command that was already read and whose content is then refused. It shares the tallies
    // with dropped messages, so a client's refusals also count towards closing its connection. The
    // origin comes from the command, where ReceiveCommand stored it.
    void CommandSystem::ReportRefused(const Command& command, const char16_t* what)
    {
        const int count = CountDropped(command.GetOrigin());
        if (IsDropLogged(count == 0 ? m_DroppedCount : count))
        {
            KVAR_DEBUG_PRINT(u"CommandSystem: Refused Command [ID=%d] from %s (%d dropped from it): %s\n",
                             command.GetCommandID(), DescribeOrigin(command.GetOrigin()).Get(), count, what);
        }
    }

    void CommandSystem::DropUnreadMessage(int commandID, CommandOrigin origin, const char16_t* reason)
    {
        // This machine wrote its own message with the matching code, so failing to read it is
        // reported as a programming error. From another machine it is an input to be expected and
        // is only counted.
        if (origin.kind == CommandOrigin::ThisMachine)
        {
            VerifyText(false, reason);
        }
        DropMessage(commandID, origin, reason);
    }

    // Returns the id as read, even for a dropped message, or -1 if the header could not be read.
    // The tests on id, sender and action come before the command is created, so those refusals
    // have nothing to free.
    int CommandSystem::ReceiveCommand(BitStreamArchive& archive, CommandOrigin origin)
    {
        CommandHeader header;
        header.Read(archive);
        if (archive.HasReadFailed())
        {
            DropUnreadMessage(-1, origin, archive.GetReadFailure());
            return -1;
        }
        const int id = header.commandId;
        if (!CommandID::IsValid(id))
        {
            DropUnreadMessage(id, origin, u"No command has this id.");
            return id;
        }
        if (origin.kind == CommandOrigin::RelayedClient)
        {
            const int relayedPlayer = m_pNetwork->GetRelayedPlayerOfSlot(header.senderPlayerIndex);
            if (relayedPlayer <= 0)
            {
                DropMessage(id, origin, u"The sender it names holds no relayed human slot.");
                return id;
            }
            // From here on the message counts as that player's connection, so the sender is taken
            // from the player's slot, the client rules apply and later drops are charged to the
            // player and not to the relay.
            origin = CommandOrigin::FromClient(relayedPlayer);
        }
        const int sender = GetSenderFrom(header, origin);
        if (sender == DROPPED_SENDER)
        {
            DropMessage(id, origin, u"Its connection holds no slot.");
            return id;
        }
        if (!IsAllowed(id, header.receiveAction, origin))
        {
            DropMessage(id, origin, u"Its connection may not send this command with this action.");
            return id;
        }
        Command* command = CommandID::CreateCommand(id);
        if (command == nullptr)
        {
            DropMessage(id, origin, u"No command of this id is installed.");
            return id;
        }
        // Sender and receipt are set before Read, so they are already in place while the fields
        // are read and in OnReadFailed.
        command->SetSenderPlayerIndex(sender);
        command->SetReceipt(this, origin);
        command->Read(archive);
        if (archive.HasReadFailed())
        {
            command->OnReadFailed();
            delete command;
            DropUnreadMessage(id, origin, archive.GetReadFailure());
            return id;
        }

        // IsAllowed has let through only the three known actions, so the default is
        // QueueForSimulation.
        switch (header.receiveAction)
        {
        case ExecuteNow:
            command->Execute(m_pGalaxy);
            break;
        case RelayToAll:
            RouteCommand(*command, true, ExecuteNow);
            break;
        default:
            if (m_pGalaxy != nullptr)
            {
                // The queue takes the command over, hence the return that skips the delete below.
                // Every other way out of the switch deletes it here.
                m_PendingCommands.Add(command);
                return id;
            }
            DropMessage(id, origin, u"No game runs to queue it for.");
            break;
        }
        delete command;
        return id;
    }

    // Moves the waiting commands into the grant's list and sends the grant as the system, sender
    // -1, so it takes no provisional effect. The queue is emptied before sending, so a command
    // that arrives during the send waits for the next grant. The commands travel only if
    // grantCommands is a list the grant writes, and it must be empty on entry.
    void CommandSystem::SendQueuedCommands(Command& grant, CommandVector& grantCommands)
    {
        VerifyText(grantCommands.IsEmpty(), u"grantCommands.Size() == 0");
        grantCommands.TakeAll(m_PendingCommands);
        SendCommand(grant, -1);
        grantCommands.Clear();
    }

    void CommandSystem::ScheduleSimulationCommands(CommandVector& commands, int serverTicksQueued)
    {
        if (commands.IsEmpty())
        {
            return;
        }
        SimulationCommandClump* clump = new SimulationCommandClump();
        // The clump runs on the tick after those already queued: at tick 100 with 3 queued it gets
        // 104, and with none queued 101. An empty list has returned above, so ticks without
        // commands have no clump.
        clump->executeTick = g_TimeSystem.GetGameTimeTick() + serverTicksQueued + 1;
        clump->commands.TakeAll(commands);
        m_Clumps.Add(clump);
    }

    void CommandSystem::SchedulePendingCommands()
    {
        ScheduleSimulationCommands(m_PendingCommands, 0);
    }

    // Runs at most one clump per call, the one at m_NextClumpIndex, and only once its tick has
    // come. A clump for tick 104 thus waits through 101 to 103.
    void CommandSystem::ExecuteSimulationCommands()
    {
        if (m_pGalaxy == nullptr)
        {
            return;
        }
        if (m_NextClumpIndex < m_Clumps.Size())
        {
            SimulationCommandClump& clump = *m_Clumps[m_NextClumpIndex];
            const int tick = g_TimeSystem.GetGameTimeTick();
            // A clump left behind would hold back every later one: it runs now.
            VerifyText(clump.executeTick >= tick, u"clump.executeTick >= g_TimeSystem.GetGameTimeTick()");
            if (clump.executeTick <= tick)
            {
                const bool isPlayingBack = IsPlayingBack();
                const int localPlayerIndex = GetLocalPlayerIndex();
                for (Command* command : clump.commands)
                {
                    // The provisional effect is removed before the real one is applied, or both
                    // would count. During a playback nothing is undone, since SendCommand blocks
                    // simulation commands before PreExecute. This object was rebuilt from a
                    // message, so UndoPreExecute cannot rely on members that PreExecute set in the
                    // sender's object.
                    if (!isPlayingBack && localPlayerIndex >= 0 &&
                        command->GetSenderPlayerIndex() == localPlayerIndex)
                    {
                        command->UndoPreExecute(m_pGalaxy);
                    }
                    command->Execute(m_pGalaxy);
                }
                ++m_NextClumpIndex;
            }
        }
        // Done on each call with a galaxy, even when no clump was due.
        m_pGalaxy->FlushCreatedEntities();
        m_pGalaxy->ProcessReleases();
    }

    // The span leaves out fromTick and includes throughTick. With clumps at 5, 8, 12 and 15, a
    // span from 5 through 12 steps back to the clump at 8, then lends 8 and 12. The clumps stay in
    // m_Clumps, so the receiver must not delete them.
    void CommandSystem::LendClumps(int fromTick, int throughTick, GrantedTicks& grants)
    {
        // The clumps run in tick order: the span's are the last ones.
        int first = m_Clumps.Size();
        while (first > 0 && m_Clumps[first - 1]->executeTick > fromTick)
        {
            --first;
        }
        for (int i = first; i < m_Clumps.Size() && m_Clumps[i]->executeTick <= throughTick; ++i)
        {
            grants.Lend(m_Clumps[i]);
        }
    }

    // Each clump taken is owned here and ends up either in m_Clumps or deleted. Its tick must be
    // strictly later than the last one's: after a clump for 12, another for 12 is refused and 13
    // is added.
    void CommandSystem::AppendGrantedClumps(GrantedTicks& grants, int grantedThroughTick)
    {
        DynamicVector<SimulationCommandClump*, 1> taken;
        grants.TakeClumpsAfter(grantedThroughTick, taken);
        for (SimulationCommandClump* clump : taken)
        {
            // Checked as read: after every clump here, in order.
            if (VerifyText(m_Clumps.IsEmpty() || m_Clumps[m_Clumps.Size() - 1]->executeTick < clump->executeTick,
                           u"clump.executeTick > last clump's"))
            {
                m_Clumps.Add(clump);
            }
            else
            {
                delete clump;
            }
        }
    }

    // Ends a game but not the system: the network, the message counts and the drop tallies stay.
    // The server must already be down. Clearing m_pGalaxy also makes later simulation commands
    // drop instead of queue.
    void CommandSystem::Reset()
    {
        VerifyText(!m_pNetwork->IsServerSetUp(), u"!g_Game.networkSystem->GetGameServer().IsSetup()");
        m_pGalaxy = nullptr;
        m_PendingCommands.Clear();
        for (SimulationCommandClump* clump : m_Clumps)
        {
            delete clump;
        }
        m_Clumps.Clear();
        m_NextClumpIndex = 0;
        m_IsAwaitingCatchUp = false;
    }

    // Writes the clumps that have already run too, so the list covers the game from its first
    // clump. The position m_NextClumpIndex is not part of it.
    void CommandSystem::WriteSimulationCommandClumps(Archive& archive)
    {
        ArchiveCountedField::WriteCount(archive, CLUMP_COUNT_KEY, m_Clumps.Size());
        for (SimulationCommandClump* clump : m_Clumps)
        {
            archive.WriteObject(CLUMP_KEY, *clump);
        }
    }

    void CommandSystem::ReadSimulationCommandClumps(Archive& archive)
    {
        const int count = ArchiveCountedField::ReadCount(archive, CLUMP_COUNT_KEY, SMALLEST_CLUMP_BYTES,
                                                         SMALLEST_CLUMP_LINES, CLUMP_KEY);
        // Clumps are gathered here first and join m_Clumps only if all were read, so a failure
        // halfway leaves the list as it was.
        DynamicVector<SimulationCommandClump*, 1> read;
        read.SetMaxSize(count > 0 ? count : 0, false);
        for (int i = 0; i < count && !archive.HasReadFailed(); ++i)
        {
            SimulationCommandClump* clump = new SimulationCommandClump();
            // Added before it is read, so the clump on which the reading fails is also deleted by
            // the loop below.
            read.Add(clump);
            archive.ReadObject(CLUMP_KEY, *clump);
            ArchiveCountedField::CheckItemFound(archive, CLUMP_KEY);
        }
        const bool isRead = !archive.HasReadFailed();
        for (SimulationCommandClump* clump : read)
        {
            if (isRead)
            {
                m_Clumps.Add(clump);
            }
            else
            {
                delete clump;
            }
        }
    }
}
