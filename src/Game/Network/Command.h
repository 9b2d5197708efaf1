#pragma once
// A change to the synchronised game, as it travels between machines. A
// command holds entity IDs, never entity pointers, and resolves them when it
// executes on every machine; what it asks is checked again there against the
// committed state, so a command that no longer holds (or that a hostile peer
// made up) does nothing. Its fields are its Read/Write; the id and the sender
// travel in the message header, not in the fields.
//
// PreExecute and UndoPreExecute run on the sending machine only, for the
// local player's own commands: the first adds a provisional effect to the
// values the user interface reads (UISimulationValue), the second takes it
// back just before Execute applies the real change.

#include "Engine/Archive/Archivable.h"
#include "Game/Network/CommandOrigin.h"

namespace Kvar
{
    class CommandSystem;
    class Galaxy;

    class Command : public Archivable
    {
    public:
        virtual ~Command() = default;

        // Runs at the command's tick on every machine; the galaxy is NULL
        // when no game exists (lobby commands).
        virtual void Execute(Galaxy* galaxy) = 0;
        // A received message whose fields could not be read whole (cut short,
        // or refused by a field's own checks) is dropped unexecuted; this runs
        // first, after the receipt is set, for a command whose machine must
        // still hear of it.
        virtual void OnReadFailed() {}
        virtual void PreExecute(Galaxy* /*galaxy*/) {}
        virtual void UndoPreExecute(Galaxy* /*galaxy*/) {}

        int GetCommandID() const { return m_CommandID; }
        // -1 for commands the system sends rather than a player.
        int GetSenderPlayerIndex() const { return m_SenderPlayerIndex; }
        void SetSenderPlayerIndex(int senderPlayerIndex) { m_SenderPlayerIndex = senderPlayerIndex; }

        // The command system that received the message and the connection
        // it came on, set before Execute; neither travels. A command made
        // here and executed directly has no receiver (NULL).
        void SetReceipt(CommandSystem* receiver, CommandOrigin origin)
        {
            m_pReceiver = receiver;
            m_Origin = origin;
        }
        CommandSystem* GetReceiver() const { return m_pReceiver; }
        const CommandOrigin& GetOrigin() const { return m_Origin; }

        // Whether a value the command carries (an entity of the wrong kind,
        // an index, an enumeration) can be acted on. A command that came in
        // another machine's message carries that machine's values: one that
        // cannot is refused with a debug line naming the connection, and
        // counted for it. A command this machine made and runs on its own
        // loop or directly carries this code's own values: one that cannot
        // is this code's fault and an assertion (what says which). A
        // command's first refusal alone is said: one message may name
        // thousands of entities.
        bool IsActionable(bool condition, const char16_t* what) const;

    protected:
        explicit Command(int commandID) : m_CommandID(commandID) {}
        Command(const Command&) = default;
        Command& operator=(const Command&) = default;

    private:
        int m_CommandID;
        int m_SenderPlayerIndex = -1;
        CommandSystem* m_pReceiver = nullptr;
        CommandOrigin m_Origin;
        mutable bool m_WasRefused = false;
    };
}
