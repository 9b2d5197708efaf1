#pragma once
// The commands that run a networked game rather than carry a player's
// orders: the start of a game, the host's grants of ticks, the machines'
// progress reports, the multiplayer pause, the connection state of each
// player, saving at one tick on every machine, the loss of a player, a
// machine's failed load and the reconciling of a lost host's grants.
// None has a provisional effect.
//
// Their fields come from another machine: each Execute checks the player
// index against the ten slots and, where a command speaks for a player (a
// progress report, a pause request, a surrender), that the player is its
// sender; a dropped connection is the system's (sender -1). A command that
// fails a check does nothing, on every machine alike.
//
// InstallControlCommands fills their rows of the command factory.

#include "Engine/String/FixedString.h"
#include "Game/Galaxy/GalaxySetup.h"
#include "Game/Network/Command.h"
#include "Game/Network/CommandID.h"
#include "Game/Network/CommandVector.h"
#include "Game/Network/GrantedTicks.h"
#include "Game/Network/SyncErrorInfo.h"
#include "Game/Player/PlayerClientInfo.h"
#include "Game/Player/PlayerSetup.h"

namespace Kvar
{
    // Every machine, on receipt: leaves the lobby, creates the game and
    // starts its simulation; with a local player also its opening view.
    class StartGameCommand final : public Command
    {
    public:
        StartGameCommand() : Command(CommandID::StartGame) {}
        // Full copies of both records.
        StartGameCommand(unsigned int seed, const GalaxySetup& galaxy, const PlayerSetup& players);

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;
        void Execute(Galaxy* galaxy) override;

        unsigned int randomStreamSeed = 0;
        GalaxySetup galaxySetup;
        PlayerSetup playerSetup;

    private:
        template <class IO>
        void Transfer(IO& io);
    };

    // The host's grant: its commands are scheduled and 5 more ticks may run.
    // Outside a running simulation nothing is scheduled and the commands go
    // with the grant.
    class UpdateSimulationCommand final : public Command
    {
    public:
        UpdateSimulationCommand() : Command(CommandID::UpdateSimulation) {}

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;
        void Execute(Galaxy* galaxy) override;

        CommandVector simulationCommands;

    private:
        template <class IO>
        void Transfer(IO& io);
    };

    // Every machine: one player's connection state, as the host measured it.
    class UpdatePlayerClientInfoCommand final : public Command
    {
    public:
        UpdatePlayerClientInfoCommand() : Command(CommandID::UpdatePlayerClientInfo) {}

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;
        void Execute(Galaxy* galaxy) override;

        int playerIndex = -1;
        PlayerClientInfo clientInfo;

    private:
        template <class IO>
        void Transfer(IO& io);
    };

    // Every machine: the host's decision on a pause request.
    class TogglePausedMessageCommand final : public Command
    {
    public:
        TogglePausedMessageCommand() : Command(CommandID::TogglePausedMessage) {}

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;
        void Execute(Galaxy* galaxy) override;

        bool isPaused = false;
        int playerIndex = -1;
        int remainingPauseCount = 0;

    private:
        template <class IO>
        void Transfer(IO& io);
    };

    // The host: a machine's progress every 100 ticks.
    class SimulationUpdatedCommand final : public Command
    {
    public:
        SimulationUpdatedCommand() : Command(CommandID::SimulationUpdated) {}

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;
        void Execute(Galaxy* galaxy) override;

        int playerIndex = 0;
        int gameTimeTick = 0;
        unsigned int checkSum = 0;
        float simulationUpdateTime = 0.0f;
        float userActionCount = 0.0f;

    private:
        template <class IO>
        void Transfer(IO& io);
    };

    // The host: a connected player asks to pause or resume.
    class TogglePausedCommand final : public Command
    {
    public:
        TogglePausedCommand() : Command(CommandID::TogglePaused) {}

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;
        void Execute(Galaxy* galaxy) override;

        int playerIndex = -1;

    private:
        template <class IO>
        void Transfer(IO& io);
    };

    // Every machine at its tick: a player surrendered (marked lost, nothing
    // else) or lost its connection (the computer takes it over).
    class InGamePlayerDisconnectedCommand final : public Command
    {
    public:
        InGamePlayerDisconnectedCommand() : Command(CommandID::InGamePlayerDisconnected) {}

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;
        void Execute(Galaxy* galaxy) override;

        int playerIndex = -1;
        bool isForSurrender = false;

    private:
        template <class IO>
        void Transfer(IO& io);
    };

    // Every machine at its tick: each writes its own copy of the same state.
    class SaveGameCommand final : public Command
    {
    public:
        static constexpr int FILE_NAME_CAPACITY = 260;
        // The longest name a machine writes: it becomes part of a path.
        static constexpr int MAX_SAVED_NAME_LENGTH = 63;

        SaveGameCommand() : Command(CommandID::SaveGame) {}
        explicit SaveGameCommand(const char16_t* fileName);

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;
        void Execute(Galaxy* galaxy) override;

        // A plain file name of 1 to MAX_SAVED_NAME_LENGTH characters.
        static bool IsAcceptedName(const char16_t* name);

        FixedString<FILE_NAME_CAPACITY> m_FileName;

    private:
        template <class IO>
        void Transfer(IO& io);
    };

    // Every machine at its tick: the first mismatch the host found is written
    // out as a sync-error file (only the first of a game). The host's
    // comparison sends it as the system.
    class SyncErrorDetectedCommand final : public Command
    {
    public:
        SyncErrorDetectedCommand() : Command(CommandID::SyncErrorDetected) {}
        explicit SyncErrorDetectedCommand(const SyncErrorInfo& detected)
            : Command(CommandID::SyncErrorDetected)
            , info(detected)
        {
        }

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;
        void Execute(Galaxy* galaxy) override;

        SyncErrorInfo info;

    private:
        template <class IO>
        void Transfer(IO& io);
    };

    // Every machine, relayed by the host: the machine of a player could not
    // load the game a start-game command began (its copy of the saved game
    // did not read). The game cannot go on without that player's state, so
    // every machine gives it up as it gives up a start that failed at home.
    // Only a human of the game may say so of itself, and only before its
    // machine has reported a tick of it: a player in play cannot stop the
    // game for the others this way.
    class GameLoadFailedCommand final : public Command
    {
    public:
        GameLoadFailedCommand() : Command(CommandID::GameLoadFailed) {}
        explicit GameLoadFailedCommand(int failedPlayerIndex)
            : Command(CommandID::GameLoadFailed)
            , playerIndex(failedPlayerIndex)
        {
        }

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;
        void Execute(Galaxy* galaxy) override;

        int playerIndex = -1;

    private:
        template <class IO>
        void Transfer(IO& io);
    };

    // A survivor of a lost host, rejoined to the new host: the grants it
    // holds (GrantedTicks.h). The new host takes one report from each
    // player that rejoined its migration, only while that migration runs,
    // and only within the ticks a host could have granted ahead of it; a
    // report it refuses drops its player, as a lost one.
    class MigrationGrantsCommand final : public Command
    {
    public:
        MigrationGrantsCommand() : Command(CommandID::MigrationGrants) {}

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;
        void Execute(Galaxy* galaxy) override;

        GrantedTicks grants;
    };

    // The new host, once every survivor reported, before its first grant:
    // every machine takes the lost host's grants it lacks (the clumps after
    // the tick it was granted through, and the ticks up to the furthest).
    // Taken only from the host, by a machine that awaits it, and only when
    // it covers what that machine was granted.
    class MigrationCatchUpCommand final : public Command
    {
    public:
        MigrationCatchUpCommand() : Command(CommandID::MigrationCatchUp) {}

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;
        void Execute(Galaxy* galaxy) override;

        GrantedTicks grants;
    };

    // The rows of the control commands in the command factory. The
    // migration plan (5) is written with the migration's record
    // (UpdateGameServerMigrationCommand.h).
    void InstallControlCommands();
}
