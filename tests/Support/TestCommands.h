#pragma once
// Command kinds of the tests, installed in the command factory while a
// ScopedTestCommands lives (the rows it fills are emptied again after).
//
// TestCommand stands for any command class: it carries a value, an entity ID
// list and a short name, and writes every PreExecute, UndoPreExecute and
// Execute it sees into the shared CommandLog with the machine's galaxy, the
// sender and the game tick. Its PreExecute adds the value to the galaxy
// machine's provisional list and UndoPreExecute removes the oldest, as a
// resource request would.
//
// TestGrantCommand stands for the update-simulation command (the grant, id 1)
// until the control commands exist: executing it schedules its commands on
// the machine whose galaxy it runs in, then grants that machine 5 ticks.

#include "Engine/String/FixedString.h"
#include "Game/Network/Command.h"
#include "Game/Network/CommandFields.h"
#include "Game/Network/CommandID.h"
#include "Game/Network/CommandVector.h"

#include <ostream>
#include <string>
#include <vector>

namespace Kvar
{
    class CommandSystem;
    class Galaxy;
}

namespace Kvar::Test
{
    struct CommandLogEntry
    {
        enum Step
        {
            Pre,
            Undo,
            Execute,
        };

        Step step;
        const Galaxy* galaxy;
        int commandID;
        int sender;
        int tick;
        int value;

        bool operator==(const CommandLogEntry&) const = default;
    };
    void PrintTo(const CommandLogEntry& entry, std::ostream* out);

    // What the test commands saw, in order (cleared by ScopedTestCommands).
    std::vector<CommandLogEntry>& CommandLog();

    class TestCommand : public Command
    {
    public:
        static constexpr int NAME_CAPACITY = 32;

        explicit TestCommand(int commandID = CommandID::Ping, int value = 0) : Command(commandID), value(value) {}

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;
        void Execute(Galaxy* galaxy) override;
        void PreExecute(Galaxy* galaxy) override;
        void UndoPreExecute(Galaxy* galaxy) override;

        int value = 0;
        EntityIDList ids;
        FixedString<NAME_CAPACITY> name;

    private:
        template <class IO>
        void Transfer(IO& io);
    };

    // What a grant reaches on the machine it executes on.
    class GrantReceiver
    {
    public:
        virtual ~GrantReceiver() = default;
        virtual CommandSystem& GetCommandSystem() = 0;
        virtual int& GetServerTicksQueued() = 0;
    };

    class TestGrantCommand : public Command
    {
    public:
        TestGrantCommand() : Command(CommandID::UpdateSimulation) {}

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;
        void Execute(Galaxy* galaxy) override;

        CommandVector simulationCommands;

        // The machine of each galaxy (the tests' machines register themselves).
        static void Register(const Galaxy* galaxy, GrantReceiver* receiver);
    };

    // The test kinds fill every row of the factory: the grant's id makes a
    // TestGrantCommand, every other id a TestCommand of that id.
    class ScopedTestCommands
    {
    public:
        ScopedTestCommands();
        ~ScopedTestCommands();
        ScopedTestCommands(const ScopedTestCommands&) = delete;
        ScopedTestCommands& operator=(const ScopedTestCommands&) = delete;

    private:
        CommandID::Creator m_Previous[CommandID::COUNT];
    };

    // What the command system does at a command's tick on the machine that
    // sent it: the provisional effect taken back, then the real change.
    void RunAsSentAtItsTick(Command& command, Galaxy& galaxy);

    // The provisional values the test commands' PreExecute adds, per galaxy.
    std::vector<int>& PendingValuesOf(const Galaxy* galaxy);
}
