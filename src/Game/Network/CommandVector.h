#pragma once
// The simulation commands of one grant (or of one recorded clump), in the
// order the host received them. The vector owns its commands: Clear and the
// destructor delete them, and TakeAll hands them to another vector without
// copying a command.
//
// Saved form: "commandCount", then per command "commandId", "senderPlayerIndex"
// (both unsigned) and the command's fields as the sub-object "command".
// Reading is bounded: at most MAX_COMMANDS, no more than the rest of the
// input can hold, and only simulation commands (category 3) are taken, since
// a grant carries nothing else. A read that fails leaves the vector empty,
// so a damaged message executes none of its commands.

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/DynamicVector.h"

namespace Kvar
{
    class Command;

    class CommandVector : public Archivable
    {
    public:
        static constexpr int MAX_COMMANDS = 10000;

        CommandVector() = default;
        ~CommandVector();
        CommandVector(const CommandVector&) = delete;
        CommandVector& operator=(const CommandVector&) = delete;

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        // Takes ownership.
        void Add(Command* command);
        // Appends every command of the source, which is left empty.
        void TakeAll(CommandVector& source);
        // Deletes every command.
        void Clear();
        // Forgets the commands without deleting them (their owner is elsewhere).
        void Release() { m_Commands.Clear(); }
        void Reserve(int capacity);

        int Size() const { return m_Commands.Size(); }
        bool IsEmpty() const { return m_Commands.IsEmpty(); }
        Command* operator[](int i) const { return m_Commands[i]; }
        Command* const* begin() const { return m_Commands.begin(); }
        Command* const* end() const { return m_Commands.end(); }

    private:
        DynamicVector<Command*, 1> m_Commands;
    };
}
