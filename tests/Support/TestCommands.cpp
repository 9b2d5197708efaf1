/*
 * Fills the command factory with test commands and keeps what they do in function-local statics
 * that outlive a single command. ScopedTestCommands swaps the creators in and later puts the old
 * ones back. Commands made in between append to one shared log, while their provisional values are
 * kept per galaxy. A grant finds its machine through the galaxy pointer, so that machine has to be
 * registered before the grant executes.
 */
#include "TestCommands.h"

#include "Engine/Archive/ArchiveIntAsUnsigned.h"
#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Time/TimeSystem.h"
#include "Game/Network/CommandSystem.h"

#include <map>
#include <utility>

namespace Kvar::Test
{
    namespace
    {
        std::map<const Galaxy*, GrantReceiver*>& Receivers()
        {
            static std::map<const Galaxy*, GrantReceiver*> receivers;
            return receivers;
        }

        std::map<const Galaxy*, std::vector<int>>& PendingValues()
        {
            static std::map<const Galaxy*, std::vector<int>> values;
            return values;
        }

        void Log(CommandLogEntry::Step step, const Galaxy* galaxy, const TestCommand& command)
        {
            CommandLog().push_back({step, galaxy, command.GetCommandID(), command.GetSenderPlayerIndex(),
                                    g_TimeSystem.GetGameTimeTick(), command.value});
        }

        template <int ID>
        Command* CreateTestCommand()
        {
            return new TestCommand(ID);
        }

        // A creator takes no arguments, so the id has to be part of the function's type: one
        // instantiation per id, placed at the index equal to that id.
        template <int... IDS>
        constexpr CommandID::Creator TEST_CREATORS[] = {&CreateTestCommand<IDS>...};

        // The unnamed parameter only lets the compiler deduce IDS. The array has static storage,
        // so the returned pointer stays valid.
        template <int... IDS>
        constexpr const CommandID::Creator* MakeTable(std::integer_sequence<int, IDS...>)
        {
            return TEST_CREATORS<IDS...>;
        }
    }

    std::vector<CommandLogEntry>& CommandLog()
    {
        static std::vector<CommandLogEntry> log;
        return log;
    }

    void PrintTo(const CommandLogEntry& entry, std::ostream* out)
    {
        // Indexed by CommandLogEntry::Step, so the names must keep the enumerators' order.
        static const char* const STEPS[] = {"Pre", "Undo", "Execute"};
        *out << "{" << STEPS[entry.step] << " galaxy " << entry.galaxy << " id " << entry.commandID << " sender "
             << entry.sender << " tick " << entry.tick << " value " << entry.value << "}";
    }

    void RunAsSentAtItsTick(Command& command, Galaxy& galaxy)
    {
        command.UndoPreExecute(&galaxy);
        command.Execute(&galaxy);
    }

    std::vector<int>& PendingValuesOf(const Galaxy* galaxy)
    {
        // Indexing creates an empty list for a galaxy not seen before. The reference lasts until
        // Register drops that galaxy.
        return PendingValues()[galaxy];
    }

    template <class IO>
    void TestCommand::Transfer(IO& io)
    {
        IntAsUnsigned(io, u"value", value);
        CommandFields::EntityIDs(io, u"idCount", u"id", ids);
        CommandFields::String(io, u"name", name);
    }

    void TestCommand::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void TestCommand::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    void TestCommand::Execute(Galaxy* galaxy)
    {
        Log(CommandLogEntry::Execute, galaxy, *this);
    }

    void TestCommand::PreExecute(Galaxy* galaxy)
    {
        Log(CommandLogEntry::Pre, galaxy, *this);
        PendingValuesOf(galaxy).push_back(value);
    }

    void TestCommand::UndoPreExecute(Galaxy* galaxy)
    {
        Log(CommandLogEntry::Undo, galaxy, *this);
        std::vector<int>& pending = PendingValuesOf(galaxy);
        // Removal is first in, first out and ignores the command's own value: {5, 7} becomes {7}
        // whichever command is undone. Without the check, an undo on an empty list would erase at
        // end(), which is undefined.
        if (!pending.empty())
        {
            pending.erase(pending.begin());
        }
    }

    void TestGrantCommand::Read(Archive& archive)
    {
        archive.ReadObject(u"simulationCommands", simulationCommands);
    }

    void TestGrantCommand::Write(Archive& archive)
    {
        archive.WriteObject(u"simulationCommands", simulationCommands);
    }

    void TestGrantCommand::Execute(Galaxy* galaxy)
    {
        const auto found = Receivers().find(galaxy);
        if (galaxy == nullptr || found == Receivers().end())
        {
            return;
        }
        // A reference, so the addition below changes the receiver's own counter. Scheduling comes
        // first and is handed the count from before the grant: 10 with 10 ticks queued, not 15.
        int& queued = found->second->GetServerTicksQueued();
        found->second->GetCommandSystem().ScheduleSimulationCommands(simulationCommands, queued);
        queued += 5;
    }

    void TestGrantCommand::Register(const Galaxy* galaxy, GrantReceiver* receiver)
    {
        if (receiver != nullptr)
        {
            Receivers()[galaxy] = receiver;
        }
        else
        {
            // Both entries go together, so a later galaxy at the same address doesn't inherit a
            // machine or provisional values.
            Receivers().erase(galaxy);
            PendingValues().erase(galaxy);
        }
    }

    ScopedTestCommands::ScopedTestCommands()
    {
        const CommandID::Creator* creators = MakeTable(std::make_integer_sequence<int, CommandID::COUNT>{});
        for (int id = 0; id < CommandID::COUNT; ++id)
        {
            CommandID::Creator creator =
                id == CommandID::UpdateSimulation ? &CreateCommandOf<TestGrantCommand> : creators[id];
            // SetCreator hands back the creator it replaces, kept by id for the destructor. Nested
            // scopes must therefore end in reverse order.
            m_Previous[id] = CommandID::SetCreator(id, creator);
        }
        CommandLog().clear();
    }

    ScopedTestCommands::~ScopedTestCommands()
    {
        for (int id = 0; id < CommandID::COUNT; ++id)
        {
            CommandID::SetCreator(id, m_Previous[id]);
        }
        CommandLog().clear();
    }
}
