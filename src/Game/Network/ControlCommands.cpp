/*
 * Commands that steer a game session rather than its units: they start the game, grant simulation
 * ticks, pause, report progress and checksums, handle players who leave or fail to load, save the
 * game, and carry grants across a host migration. In most of them one Transfer template describes
 * the fields for both directions, and Execute then judges sender, indices and state before it
 * touches anything. They work on shared state, chiefly the global game with its setup, pacing
 * counters and command system, and the per-player records of the galaxy. StartGame builds that
 * state, so the other commands test for a missing galaxy, player or running simulation and drop
 * out. InstallControlCommands ties each command ID to its class.
 */
#include "Game/Network/ControlCommands.h"

#include "Engine/Archive/ArchiveIntAsUnsigned.h"
#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Core/Settings.h"
#include "Engine/Debug/Report.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Render/Mesh/MeshSystem.h"
#include "Engine/Render/Texture/TextureSystem.h"
#include "Engine/String/String.h"
#include "Engine/String/StringSystem.h"
#include "Engine/Time/TimeSystem.h"
#include "Engine/Time/Timer.h"
#include "Engine/Window/PlainFileName.h"
#include "Game/Core/GameSaveType.h"
#include "Game/Core/SimulationInterfaceHooks.h"
#include "Game/Core/SimulationStateHooks.h"
#include "Game/Core/SimulationTutorialHook.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityDef.h"
#include "Game/Entity/EntityLookups.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/HUD/GalaxyChatMessages.h"
#include "Game/Network/CheckSumSystem.h"
#include "Game/Network/CommandFields.h"
#include "Game/Network/CommandNetwork.h"
#include "Game/Network/GameCheckSumSystem.h"
#include "Game/Network/GameNetwork.h"
#include "Game/Network/GameServerMigration.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/PlayerSystem.h"
#include "Game/Program/Game.h"
#include "Game/Program/GameLoadingSystem.h"
#include "Game/Window/GameFrontEnd.h"

namespace Kvar
{
    namespace
    {
        // Valid slots run from 0 to SLOT_COUNT - 1, so the -1 that stands for no player fails here
        // too.
        bool IsPlayerSlot(int playerIndex) { return playerIndex >= 0 && playerIndex < PlayerSetup::SLOT_COUNT; }

        // Finds a player by index, or gives null when there is no galaxy, no player system or no
        // such index. Callers lean on this: a non-null result also proves that the galaxy and its
        // player system exist.
        IPlayer* AnyPlayerOf(const Galaxy* galaxy, int playerIndex)
        {
            const PlayerSystem* players = galaxy != nullptr ? galaxy->GetPlayerSystem() : nullptr;
            // The bound is the player system's own count and not SLOT_COUNT, because the index
            // goes straight into GetAnyPlayer. The null test has to come first, since the count is
            // read through the same pointer.
            if (players == nullptr || playerIndex < 0 || playerIndex >= players->GetAllPlayersCount())
            {
                return nullptr;
            }
            return PlayerOf(players->GetAnyPlayer(playerIndex));
        }

        // A command that speaks for a player names its own sender; one that
        // names another was made up and changes nothing.
        bool NamesItsSender(const Command& command, int playerIndex)
        {
            // The slot test matters even when both numbers agree: a command sent by the system has
            // sender -1, and a player index of -1 would otherwise match it.
            return IsPlayerSlot(playerIndex) && command.GetSenderPlayerIndex() == playerIndex;
        }

        void ShowSystemMessage(const char16_t* text) { g_Game.galaxy.GetChatMessages().AddChatSystemMessage(text); }

        // The local player's first owned planet: its opening view.
        Entity* FirstOwnedPlanetOf(const IPlayer* player)
        {
            if (player == nullptr || player->GetOwnedPlanets().IsEmpty())
            {
                return nullptr;
            }
            // The list is known to hold an element here; reading begin() of an empty one would be
            // invalid.
            return *player->GetOwnedPlanets().begin();
        }
    }

    StartGameCommand::StartGameCommand(unsigned int seed, const GalaxySetup& galaxy, const PlayerSetup& players)
        : Command(CommandID::StartGame)
        , randomStreamSeed(seed)
        , galaxySetup(galaxy)
        , playerSetup(players)
    {
    }

    // One template serves both directions: Read runs it with an ArchiveReader and Write with an
    // ArchiveWriter, so names, types and order of the fields cannot drift apart. A field added,
    // removed or moved here changes the format for both sides at once. The other Transfer
    // templates below work the same way.
    template <class IO>
    void StartGameCommand::Transfer(IO& io)
    {
        io.UnsignedInt(u"randomStreamSeed", randomStreamSeed);
        io.Object(u"galaxySetup", galaxySetup);
        io.Object(u"playerSetup", playerSetup);
    }

    void StartGameCommand::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void StartGameCommand::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    // Runs on each machine that receives the setup. It leaves the front end, creates the game,
    // installs the player setup and only then starts the simulation; a failed start ends in the
    // early return, a good one goes on to open the local player's view and to take down the load
    // screen. The order matters, as the player system used in the middle belongs to the galaxy
    // that CreateGame has just prepared.
    void StartGameCommand::Execute(Galaxy* /*galaxy*/)
    {
        Game& game = g_Game;
        game.gameSetup.OnGameStarting();
        game.networkSystem->LeaveChatChannelForGame();

        Timer<0> timer;
        timer.Start();
        g_MeshSystem.ResetLoadTime();
        g_MeshSystem.ResetRenderInfoTime();

        game.frontEnd->LeaveFrontEnd();
        const int localSlot = playerSetup.GetLocalSlotIndex();
        // Without a local slot the index is negative and must not reach GetSlot, so the load
        // screen gets an empty definition name in place of a race.
        g_GameLoadingSystem.Start(localSlot >= 0 ? playerSetup.GetSlot(localSlot).actualRace : EntityDefName());
        game.CreateGame();
        // The setup names the local player; one without a local slot leaves
        // none, not the previous game's.
        game.galaxy.GetPlayerSystem()->SetActivePlayerIndex(-1);
        // The setup came off the wire: this machine's transport tells which
        // of its Human slots are played here.
        playerSetup.SetTransport(game.gameSetup.playerSetup.GetTransport());
        // The setup is stored after its transport has been replaced, so the player system holds
        // this machine's view of which slots are local and not the sender's.
        game.galaxy.GetPlayerSystem()->SetPlayerSetup(playerSetup);
        // "Damage Disabled" and "No Slot Restrictions" go off; a networked
        // game takes every debug power away.
        game.debugMenu.OnGameStarted(game.IsNetworkGame());
        g_MeshSystem.LoadUnloadedMeshes();
        // The seed travels as unsigned and is cast here; since each machine makes the same cast,
        // they all start from the same value.
        if (!game.StartSimulation(static_cast<int>(randomStreamSeed), galaxySetup))
        {
            // No galaxy came of the setup, which its reader reported: the
            // load screen goes, and the setup gives the game up once this
            // command is done with (the network may still be delivering it).
            g_GameLoadingSystem.Stop();
            // The failure is recorded before the others are told. GameLoadFailedCommand::Execute
            // returns early when the setup has already failed, so if the host's own message is
            // also executed here it does nothing more.
            game.gameSetup.OnGameStartFailed();
            // The other machines built their game and would play on without
            // this player's: they are told before this machine lets its
            // connection go, and give the game up too.
            // The setup now holds this machine's transport: its local slot
            // is this machine's player.
            const int failedSlot = playerSetup.GetLocalSlotIndex();
            // With no local slot there is no player in whose name to speak, and outside a network
            // game there is nobody to tell.
            if (failedSlot >= 0 && game.IsNetworkGame())
            {
                GameLoadFailedCommand failed(failedSlot);
                if (game.commandSystem.GetNetwork().IsServerSetUp())
                {
                    // The host tells everyone itself: with no game loaded it
                    // knows no slot of its own connection to relay it from.
                    failed.SetSenderPlayerIndex(failedSlot);
                    // The sender set just before is what lets the message through: the receivers
                    // accept a failed load only if its sender equals the player index it names.
                    game.commandSystem.RouteCommand(failed, true, CommandSystem::ExecuteNow);
                }
                else
                {
                    // A client sends under its own slot, the same number the command carries, so
                    // the check of sender against player index holds at the other end.
                    game.commandSystem.SendCommand(failed, failedSlot);
                }
            }
            // The view, HUD, settings and tutorial steps below need a running simulation, so a
            // failed start must not fall through to them.
            return;
        }

        // An index of -1 means that nobody plays on this machine. The whole block is then skipped,
        // and the load screen is still dealt with below.
        const int localPlayerIndex = game.GetLocalPlayerIndex();
        if (localPlayerIndex != -1)
        {
            const IPlayer* local = AnyPlayerOf(&game.galaxy, localPlayerIndex);
            // A camera target that is already set is kept. Otherwise the view opens on the
            // player's first planet, or gets null if the player owns none. The second argument is
            // true only for a new game, as a loaded one has a saved game type other than Invalid.
            if (!game.interfaceHooks->HasCameraTarget())
            {
                game.interfaceHooks->ShowStart(FirstOwnedPlanetOf(local),
                                               galaxySetup.savedGameType == GameSaveType::Invalid);
            }
            game.interfaceHooks->OpenHUDForNewGame();
            const Entity* playerEntity = local != nullptr ? local->GetEntity() : nullptr;
            if (playerEntity != nullptr && playerEntity->GetDef() != nullptr)
            {
                // Remembers which player definition was last played. Save follows at once so that
                // the choice does not depend on a later write of the settings.
                g_Settings.SetString(Settings::Index::LastUsedPlayerDefName, playerEntity->GetDef()->name.GetText());
                g_Settings.Save();
            }
            game.tutorialHook->Start(galaxySetup.tutorialType);
            game.stateHooks->OpenSyncLog();
        }

        if (game.networkSystem->IsGameClientConnected())
        {
            g_GameLoadingSystem.Stop();
        }
        else
        {
            // The galaxy's first update takes the load screen down.
            game.galaxy.RequestLoadScreenStop();
        }
        KVAR_DEBUG_PRINT(u"StartGame took %.2f seconds.\n", timer.GetElapsedTime());
        KVAR_DEBUG_PRINT(u"- Loading Meshes: %.2f\n", g_MeshSystem.GetLoadTime());
        KVAR_DEBUG_PRINT(u"- Creating Mesh RenderInfo: %.2f\n", g_MeshSystem.GetRenderInfoTime());
        KVAR_DEBUG_PRINT(u"- Loading Textures: %.2f\n", g_TextureSystem.GetTextureLoadTime());
    }

    template <class IO>
    void UpdateSimulationCommand::Transfer(IO& io)
    {
        io.Object(u"simulationCommands", simulationCommands);
    }

    void UpdateSimulationCommand::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void UpdateSimulationCommand::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    // Takes one grant from the host: its commands are stamped with this command's receiver and
    // origin, handed to the command system, and then the pacing is told of the grant.
    void UpdateSimulationCommand::Execute(Galaxy* /*galaxy*/)
    {
        // Outside a running simulation the commands go with this grant.
        if (!g_Game.isSimulationStarted)
        {
            return;
        }
        // Each command carries what the host sent, and is judged as such.
        for (Command* command : simulationCommands)
        {
            command->SetReceipt(GetReceiver(), GetOrigin());
        }
        // The queued tick count is read before OnGranted runs, so the commands are placed by the
        // count as it stood before this grant. Swapping the two calls could shift them to another
        // tick than on the other machines.
        g_Game.commandSystem.ScheduleSimulationCommands(simulationCommands,
                                                        g_Game.multiPlayerUpdate.serverUpdateTicksQueued);
        g_Game.multiPlayerUpdate.OnGranted();
    }

    template <class IO>
    void UpdatePlayerClientInfoCommand::Transfer(IO& io)
    {
        IntAsUnsigned(io, u"playerIndex", playerIndex);
        io.Object(u"clientInfo", clientInfo);
    }

    void UpdatePlayerClientInfoCommand::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void UpdatePlayerClientInfoCommand::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    // Copies the broadcast client information of one player into that player's record, lag state
    // included, except for an action count that this machine keeps itself.
    void UpdatePlayerClientInfoCommand::Execute(Galaxy* galaxy)
    {
        // The two tests differ in tone: -1 is passed to IsActionable with a text, while any other
        // index outside the slots is dropped silently.
        if (!IsActionable(playerIndex != -1, u"playerIndex != -1") || !IsPlayerSlot(playerIndex))
        {
            return;
        }
        IPlayer* player = AnyPlayerOf(galaxy, playerIndex);
        if (player == nullptr)
        {
            return;
        }
        // The local player's own count, and on the host every count, come
        // from this machine's progress reports, not from the broadcast.
        const bool keepsOwnCount = playerIndex == g_Game.GetLocalPlayerIndex() ||
                                   g_Game.commandSystem.GetNetwork().IsServerSetUp();
        // Must be read before the assignment below, which replaces the whole record. For example,
        // a local count of 42 and a broadcast count of 37 leave 37 after the assignment, and the
        // 42 saved here is then put back.
        const float userActionCount = player->GetClientInfo().userActionCount;
        player->GetClientInfo() = clientInfo;
        player->SetLagging(clientInfo.isLagging);
        if (keepsOwnCount)
        {
            player->GetClientInfo().userActionCount = userActionCount;
        }
    }

    template <class IO>
    void TogglePausedMessageCommand::Transfer(IO& io)
    {
        io.Bool(u"isPaused", isPaused);
        IntAsUnsigned(io, u"playerIndex", playerIndex);
        IntAsUnsigned(io, u"remainingPauseCount", remainingPauseCount);
    }

    void TogglePausedMessageCommand::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void TogglePausedMessageCommand::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    // Applies the pause state and announces it in the chat. The state is set even if the player
    // cannot be found; only the name in the message then stays empty.
    void TogglePausedMessageCommand::Execute(Galaxy* galaxy)
    {
        // The result is deliberately left unused in the flow below: an index of -1 fails
        // IsPlayerSlot in the lookup and ends as an empty name.
        IsActionable(playerIndex != -1, u"playerIndex != -1");
        const PlayerSystem* players = galaxy != nullptr ? galaxy->GetPlayerSystem() : nullptr;
        const Entity* entity = players != nullptr && IsPlayerSlot(playerIndex) ? players->GetNormalPlayer(playerIndex)
                                                                               : nullptr;
        const IPlayer* player = PlayerOf(entity);
        const char16_t* name = player != nullptr ? player->GetName().Get() : u"";
        g_Game.m_IsMultiPlayerPaused = isPaused;
        FixedString<512> text;
        if (isPaused)
        {
            // The localised text must take a name and then a number, in that order; the text for
            // resuming takes the name alone. A translation that changes the order or kinds of its
            // placeholders would not match these arguments.
            String::Format(text, g_StringSystem.GetString(u"IDSNotifyIsMultiplayerPausedTrue"), name,
                           remainingPauseCount);
        }
        else
        {
            String::Format(text, g_StringSystem.GetString(u"IDSNotifyIsMultiplayerPausedFalse"), name);
        }
        ShowSystemMessage(text.Get());
    }

    template <class IO>
    void SimulationUpdatedCommand::Transfer(IO& io)
    {
        CommandFields::PlayerIndex4Bits(io, u"playerIndex", playerIndex);
        IntAsUnsigned(io, u"gameTimeTick", gameTimeTick);
        io.UnsignedInt(u"checkSum", checkSum);
        io.Float(u"simulationUpdateTime", simulationUpdateTime);
        io.Float(u"userActionCount", userActionCount);
    }

    void SimulationUpdatedCommand::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void SimulationUpdatedCommand::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    // Takes a player's progress report: the tick reached, the checksum there, the time an update
    // took and the action count. A report that passes all tests moves the player's last known tick
    // forward and has its checksum compared.
    void SimulationUpdatedCommand::Execute(Galaxy* galaxy)
    {
        if (galaxy == nullptr || !NamesItsSender(*this, playerIndex))
        {
            return;
        }
        IPlayer* player = AnyPlayerOf(galaxy, playerIndex);
        // Progress only goes forward: a report of a tick already reported
        // tells nothing new. Reports come every REPORT_TICK_INTERVAL ticks
        // and never far ahead of the host; any other tick is the peer's
        // fault, and its checksum has no place to be compared.
        const int hostTick = g_TimeSystem.GetGameTimeTick();
        // The tests run in order and stop at the first failure, so the player is known to exist
        // before its last tick is read. Suppose the interval were 10, the lead limit 20, the last
        // known tick 40 and the host at 47: tick 50 passes, 40 is not newer, 45 is no report tick,
        // and 70 exceeds 67.
        if (player == nullptr ||
            !IsActionable(gameTimeTick > player->GetLastKnownTick(), u"lastKnownTick < _lastKnownTick") ||
            !IsActionable(gameTimeTick % GameCheckSumSystem::REPORT_TICK_INTERVAL == 0,
                          u"The reported tick is not one of the report ticks.") ||
            !IsActionable(gameTimeTick <= hostTick + GameCheckSumSystem::MAX_REPORT_LEAD_TICKS,
                          u"The reported tick is too far ahead of the host's."))
        {
            return;
        }
        // The tick is recorded before the checksum is compared, so a second report of the same
        // tick fails the test above and is not compared again.
        player->SetLastKnownTick(gameTimeTick, simulationUpdateTime, g_TimeSystem.GetGameTimeTick());
        g_Game.stateHooks->CompareClientCheckSum(gameTimeTick, playerIndex, checkSum);
        // The local player's count is maintained on this machine, and a report that has travelled
        // would set it back to an older value.
        if (playerIndex != g_Game.GetLocalPlayerIndex())
        {
            player->GetClientInfo().userActionCount = userActionCount;
        }
    }

    template <class IO>
    void TogglePausedCommand::Transfer(IO& io)
    {
        IntAsUnsigned(io, u"playerIndex", playerIndex);
    }

    void TogglePausedCommand::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void TogglePausedCommand::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    void TogglePausedCommand::Execute(Galaxy* /*galaxy*/)
    {
        // A player can toggle the pause only in its own name; a mismatch, or an index outside the
        // slots, is ignored without a message.
        if (NamesItsSender(*this, playerIndex))
        {
            g_Game.ToggleMultiPlayerPaused(playerIndex);
        }
    }

    template <class IO>
    void InGamePlayerDisconnectedCommand::Transfer(IO& io)
    {
        IntAsUnsigned(io, u"playerIndex", playerIndex);
        io.Bool(u"isForSurrender", isForSurrender);
    }

    void InGamePlayerDisconnectedCommand::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void InGamePlayerDisconnectedCommand::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    // Serves two cases. A surrender marks the player as lost and stops there; a dropped connection
    // hands the player to the computer and tells the others in the chat.
    void InGamePlayerDisconnectedCommand::Execute(Galaxy* galaxy)
    {
        // A surrender is the player's own; a dropped connection is the
        // host's word, sent by the system.
        const bool isSenderRight = isForSurrender ? NamesItsSender(*this, playerIndex)
                                                  : GetSenderPlayerIndex() == -1 && IsPlayerSlot(playerIndex);
        // A wrong sender is turned into a null player, so that one test below covers both an
        // unentitled sender and a player that does not exist.
        IPlayer* player = isSenderRight ? AnyPlayerOf(galaxy, playerIndex) : nullptr;
        if (player == nullptr)
        {
            return;
        }
        if (isForSurrender)
        {
            // The victory kind the player already has is passed back in, so surrendering does not
            // choose a new one. The slot keeps its network player and is not given to the
            // computer.
            player->SetLost(player->GetVictoryKind());
            return;
        }
        // The galaxy and its player system need no test here, because AnyPlayerOf found a player
        // through them.
        PlayerSetupSlot* slot = galaxy->GetPlayerSystem()->GetCurrentSlot(playerIndex);
        // The network identity is cleared before the slot is passed on, so SetComputerControlled
        // sees a slot that no longer belongs to a connected machine.
        slot->networkPlayerID = PlayerSetupSlot::INVALID_NETWORK_PLAYER_ID;
        player->SetComputerControlled(slot);
        KVAR_DEBUG_PRINT(u"PlayerDisconnected - %s - tick:%d\n", slot->name.Get(), g_TimeSystem.GetGameTimeTick());
        FixedString<512> text;
        String::Format(text, g_StringSystem.GetString(u"IDS_PLAYERQUITGAME_MESSAGE"), slot->name.Get());
        ShowSystemMessage(text.Get());
    }

    // Verifies that there is a name but still builds the command without one: null is stored as an
    // empty text, which Execute later refuses because its length is below 1.
    SaveGameCommand::SaveGameCommand(const char16_t* fileName)
        : Command(CommandID::SaveGame)
    {
        VerifyText(fileName != nullptr && String::GetLength(fileName) > 0, u"String::GetLength( m_FileName ) > 0");
        m_FileName = fileName != nullptr ? fileName : u"";
    }

    template <class IO>
    void SaveGameCommand::Transfer(IO& io)
    {
        CommandFields::String(io, u"FileName", m_FileName);
    }

    void SaveGameCommand::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void SaveGameCommand::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    // Both length limits are inclusive, and the name must also pass IsPlainFileName. Execute
    // relies on this test alone before the name reaches the save code, so a loosened rule here
    // applies directly to what is written to disk.
    bool SaveGameCommand::IsAcceptedName(const char16_t* name)
    {
        const int length = String::GetLength(name);
        return length >= 1 && length <= MAX_SAVED_NAME_LENGTH && IsPlainFileName(name);
    }

    void SaveGameCommand::Execute(Galaxy* galaxy)
    {
        // During playback the commands come from a recording, and running a recorded save again
        // must not write a file.
        if (galaxy == nullptr || g_Game.stateHooks->IsPlayingBack())
        {
            return;
        }
        // The name becomes part of a path on every machine: only a plain
        // name of the length a save name takes names a file in the saved
        // games' folder. The field holds longer ones; a save asked for under
        // one is refused aloud on every machine, never lost unsaid.
        if (!IsAcceptedName(m_FileName.Get()))
        {
            ReportError(u"Saved game name refused: '%s' (a plain file name of 1 to %d characters).\n",
                        m_FileName.Get(), MAX_SAVED_NAME_LENGTH);
            return;
        }
        // The type follows the connection at the moment of saving, not the number of players: a
        // connected game client gives a multiplayer save, anything else a single player one.
        const int saveType = g_Game.networkSystem->IsGameClientConnected() ? GameSaveType::SavedMultiPlayer
                                                                            : GameSaveType::SavedSinglePlayer;
        g_Game.stateHooks->SaveGame(m_FileName.Get(), saveType, *galaxy);
    }

    template <class IO>
    void SyncErrorDetectedCommand::Transfer(IO& io)
    {
        io.Object(u"info", info);
    }

    void SyncErrorDetectedCommand::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void SyncErrorDetectedCommand::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    void SyncErrorDetectedCommand::Execute(Galaxy* galaxy)
    {
        // Only the host's comparison reports a sync error, as the system; a
        // report that says nothing was detected writes nothing.
        if (galaxy == nullptr || galaxy->GetCheckSumSystem() == nullptr || GetSenderPlayerIndex() != -1 ||
            !info.isDetected)
        {
            return;
        }
        galaxy->GetCheckSumSystem()->SaveSyncError(*galaxy, info);
    }

    template <class IO>
    void GameLoadFailedCommand::Transfer(IO& io)
    {
        IntAsUnsigned(io, u"playerIndex", playerIndex);
    }

    void GameLoadFailedCommand::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void GameLoadFailedCommand::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    // Ends the game here because another machine could not load it. Since this stops everybody's
    // game, it is accepted only from the failing player itself, only for a human slot, and only
    // while that player has not yet reported any progress.
    void GameLoadFailedCommand::Execute(Galaxy* galaxy)
    {
        GameSetup& setup = g_Game.gameSetup;
        // This machine's own failure is given up already.
        if (galaxy == nullptr || !g_Game.m_IsGameCreated || setup.HasStartFailed() ||
            !IsActionable(NamesItsSender(*this, playerIndex), u"A failed load is its own machine's word."))
        {
            return;
        }
        IPlayer* player = AnyPlayerOf(galaxy, playerIndex);
        const PlayerSystem* players = galaxy->GetPlayerSystem();
        // The order of these tests carries weight: the slot is read only once a player was found,
        // and the ticks only once the first test held. A last known tick below 0 means that no
        // progress was recorded. Both copies are checked, the one set from progress reports and
        // the one that arrives with the broadcast client information, so a tick of 0 or more in
        // either refuses the command.
        if (!IsActionable(player != nullptr &&
                              players->GetPlayerSetup().GetSlot(playerIndex).status == PlayerSetupSlotStatus::Human,
                          u"The player of a failed load is no human of this game.") ||
            !IsActionable(player->GetLastKnownTick() < 0 && player->GetClientInfo().lastKnownTick < 0,
                          u"The player of a failed load has played this game."))
        {
            return;
        }
        KVAR_DEBUG_PRINT(u"The machine of the player of slot %d could not load the game: it stops here too.\n",
                         playerIndex);
        // As a start that failed here: given up at the start of the next
        // frame, before another tick runs.
        setup.OnGameStartFailed(playerIndex);
    }

    // With a single field there is no shared Transfer, so the name and the object in Read and
    // Write must be kept equal by hand. The same holds for the catch-up command below.
    void MigrationGrantsCommand::Read(Archive& archive) { archive.ReadObject(u"grants", grants); }

    void MigrationGrantsCommand::Write(Archive& archive) { archive.WriteObject(u"grants", grants); }

    // Passes a machine's report of its grants to the migration that is running on the receiving
    // side.
    void MigrationGrantsCommand::Execute(Galaxy* galaxy)
    {
        // The migration is looked up through the command system that received this command, not
        // through the global game. Without a receiver there is no migration, and the report is
        // turned down.
        CommandSystem* receiver = GetReceiver();
        GameServerMigration* migration = receiver != nullptr ? receiver->GetNetwork().GetHostMigration() : nullptr;
        if (galaxy == nullptr || !IsActionable(migration != nullptr, u"No host migration here takes a report."))
        {
            return;
        }
        // The migration answers with a reason or with null: null means that the report was taken,
        // any other result is the text handed to IsActionable.
        const char16_t* refusal = migration->OnGrantsReported(GetSenderPlayerIndex(), grants);
        IsActionable(refusal == nullptr, refusal);
    }

    void MigrationCatchUpCommand::Read(Archive& archive) { archive.ReadObject(u"grants", grants); }

    void MigrationCatchUpCommand::Write(Archive& archive) { archive.WriteObject(u"grants", grants); }

    // Brings this machine up to the tick through which the new host has granted, by appending the
    // clumps it lacks and telling the pacing how many ticks were added.
    void MigrationCatchUpCommand::Execute(Galaxy* galaxy)
    {
        CommandSystem& commands = GetReceiver() != nullptr ? *GetReceiver() : g_Game.commandSystem;
        MultiPlayerUpdate& pacing = g_Game.multiPlayerUpdate;
        // The current tick plus the ticks still queued is the last one this machine may already
        // run. At tick 100 with 3 queued that is 103: grants from 95 through 110 cover it and add
        // 7 ticks, grants from 104 are refused, and grants through 102 end too early.
        const int grantedThrough = g_TimeSystem.GetGameTimeTick() + pacing.serverUpdateTicksQueued;
        if (galaxy == nullptr || !g_Game.isSimulationStarted ||
            !IsActionable(commands.IsAwaitingCatchUp(), u"No host migration here awaits a catch-up.") ||
            !IsActionable(grants.fromTick <= grantedThrough && grantedThrough <= grants.throughTick,
                          u"The catch-up does not cover the ticks granted here."))
        {
            return;
        }
        // Cleared as soon as the catch-up is accepted, so a second one fails the test above and
        // its ticks are not added twice. A refused catch-up leaves the flag set, and a fitting one
        // can still follow.
        commands.SetAwaitingCatchUp(false);
        // Cannot be negative, as the test above demands that throughTick is at least
        // grantedThrough. If they are equal the result is 0 and no tick is added.
        const int ticks = grants.throughTick - grantedThrough;
        KVAR_DEBUG_PRINT(u"the new host's catch-up: %d ticks granted through tick %d, %d clumps.\n", ticks,
                         grants.throughTick, grants.GetClumpCount());
        // Each command carries what the host sent, and is judged as such.
        for (int i = 0; i < grants.GetClumpCount(); ++i)
        {
            for (Command* command : grants.GetClump(i).commands)
            {
                command->SetReceipt(GetReceiver(), GetOrigin());
            }
        }
        // Uses the grantedThrough worked out at the top, before OnCaughtUp is told of the new
        // ticks; both calls have to start from the same count.
        commands.AppendGrantedClumps(grants, grantedThrough);
        pacing.OnCaughtUp(ticks, commands.GetNetwork().IsServerSetUp());
    }

    // Registers a creator for each command class implemented above, so that a command can be made
    // from its ID alone. A new control command needs its own entry here, and the ID must be paired
    // with the class whose Read understands its fields.
    void InstallControlCommands()
    {
        CommandID::SetCreator(CommandID::StartGame, &CreateCommandOf<StartGameCommand>);
        CommandID::SetCreator(CommandID::UpdateSimulation, &CreateCommandOf<UpdateSimulationCommand>);
        CommandID::SetCreator(CommandID::UpdatePlayerClientInfo, &CreateCommandOf<UpdatePlayerClientInfoCommand>);
        CommandID::SetCreator(CommandID::TogglePausedMessage, &CreateCommandOf<TogglePausedMessageCommand>);
        CommandID::SetCreator(CommandID::SimulationUpdated, &CreateCommandOf<SimulationUpdatedCommand>);
        CommandID::SetCreator(CommandID::TogglePaused, &CreateCommandOf<TogglePausedCommand>);
        CommandID::SetCreator(CommandID::InGamePlayerDisconnected,
                              &CreateCommandOf<InGamePlayerDisconnectedCommand>);
        CommandID::SetCreator(CommandID::SaveGame, &CreateCommandOf<SaveGameCommand>);
        CommandID::SetCreator(CommandID::SyncErrorDetected, &CreateCommandOf<SyncErrorDetectedCommand>);
        CommandID::SetCreator(CommandID::GameLoadFailed, &CreateCommandOf<GameLoadFailedCommand>);
        CommandID::SetCreator(CommandID::MigrationGrants, &CreateCommandOf<MigrationGrantsCommand>);
        CommandID::SetCreator(CommandID::MigrationCatchUp, &CreateCommandOf<MigrationCatchUpCommand>);
    }
}
