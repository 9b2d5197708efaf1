/*
 * Saves, restores and owns the commands of one grant or clump. Read takes a bounded count, then
 * lets ReadEntry make each command through the factory and fill its fields. Failure is held in the
 * archive rather than returned, so the loop, the entry reader and the final clean-up each ask the
 * archive. Every command made is put in the vector at once, which leaves Clear as the one place
 * that deletes them.
 */
#include "Game/Network/CommandVector.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/ArchiveCountedField.h"
#include "Engine/Debug/Report.h"
#include "Engine/Debug/Verify.h"
#include "Game/Network/Command.h"
#include "Game/Network/CommandID.h"

namespace Kvar
{
    namespace
    {
        // An entry holds at least its id and its sender.
        constexpr int SMALLEST_ENTRY_BYTES = 8;
        constexpr int ENTRY_LINES = 3;

        // The next entry's command, read; NULL (read failed) when the entry
        // names no simulation command this machine can make.
        Command* ReadEntry(Archive& archive)
        {
            unsigned int id = 0;
            unsigned int sender = 0;
            archive.ReadUnsignedInt(u"commandId", id);
            archive.ReadUnsignedInt(u"senderPlayerIndex", sender);
            if (archive.HasReadFailed())
            {
                return nullptr;
            }
            const int commandID = static_cast<int>(id);
            // The ID is judged before anything is created, so an ID of another category never
            // becomes an object that would have to be deleted again.
            if (CommandID::GetCategory(commandID) != CommandID::Simulation)
            {
                archive.FailRead(u"commandId", u"Only simulation commands are handed out.");
                return nullptr;
            }
            Command* command = CommandID::CreateCommand(commandID);
            if (command == nullptr)
            {
                archive.FailRead(u"commandId", u"No command of this id can be made.");
                return nullptr;
            }
            command->SetSenderPlayerIndex(static_cast<int>(sender));
            // The command is returned even if its fields fail to read: Read adds it to the vector
            // and then clears the vector, which deletes it. Returning NULL here would leak it.
            archive.ReadObject(u"command", *command);
            return command;
        }
    }

    CommandVector::~CommandVector()
    {
        Clear();
    }

    void CommandVector::Read(Archive& archive)
    {
        // Entries already present are reported and deleted, so what is read never mixes with older
        // commands.
        VerifyText(Size() == 0, u"Size() == 0");
        Clear();
        const int count = ArchiveCountedField::ReadCount(archive, u"commandCount", SMALLEST_ENTRY_BYTES, ENTRY_LINES,
                                                         u"commandId", true);
        if (count > MAX_COMMANDS)
        {
            ArchiveCountedField::ReportExcess(archive, u"commandCount", count, MAX_COMMANDS);
        }
        if (count <= 0 || archive.HasReadFailed())
        {
            return;
        }
        // The count has passed its bounds by now, so a damaged one cannot ask for a huge
        // allocation.
        m_Commands.SetMaxSize(count, false);
        for (int i = 0; i < count && !archive.HasReadFailed(); ++i)
        {
            Command* command = ReadEntry(archive);
            if (command != nullptr)
            {
                m_Commands.Add(command);
            }
        }
        if (archive.HasReadFailed())
        {
            Clear();
        }
    }

    void CommandVector::Write(Archive& archive)
    {
        ArchiveCountedField::WriteCount(archive, u"commandCount", Size());
        for (Command* command : m_Commands)
        {
            archive.WriteUnsignedInt(u"commandId", static_cast<unsigned int>(command->GetCommandID()));
            archive.WriteUnsignedInt(u"senderPlayerIndex", static_cast<unsigned int>(command->GetSenderPlayerIndex()));
            archive.WriteObject(u"command", *command);
        }
    }

    void CommandVector::Add(Command* command)
    {
        // Write calls through every stored pointer unchecked, so NULL must not get in.
        if (Verify(command != nullptr))
        {
            m_Commands.Add(command);
        }
    }

    void CommandVector::TakeAll(CommandVector& source)
    {
        // Taking from itself would append to the list being walked and then forget every command
        // undeleted.
        if (&source == this)
        {
            return;
        }
        for (Command* command : source.m_Commands)
        {
            m_Commands.Add(command);
        }
        // This empties only the pointer list. The source's own Clear would delete the commands
        // that now belong to this vector.
        source.m_Commands.Clear();
    }

    void CommandVector::Clear()
    {
        for (Command* command : m_Commands)
        {
            delete command;
        }
        m_Commands.Clear();
    }

    void CommandVector::Reserve(int capacity)
    {
        // Only ever grows: a smaller request leaves the storage as it is.
        if (capacity > m_Commands.GetMaxSize())
        {
            m_Commands.SetMaxSize(capacity, true);
        }
    }
}
