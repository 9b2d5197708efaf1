#pragma once
// One squad request of a squad type added (+1) or removed (-1) on the first
// of the listed squad owners of the sender that can take it; owners that
// cannot are passed over. Any other delta does nothing.
//
// On the sending machine PreExecute walks the owners the same way in the
// interface's view and appends an entry to each owner it visits (+1 or -1
// for the one that takes it, 0 for those passed over), and remembers which
// owners those were: UndoPreExecute removes the oldest entry of those
// owners only, so other commands' entries on the owners past the taker stay.

#include "Game/Network/Command.h"
#include "Game/Network/CommandFields.h"
#include "Game/Network/CommandID.h"

namespace Kvar
{
    class ChangeSquadRequestCommand final : public Command
    {
    public:
        ChangeSquadRequestCommand() : Command(CommandID::ChangeSquadRequest) {}

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;
        void Execute(Galaxy* galaxy) override;
        void PreExecute(Galaxy* galaxy) override;
        void UndoPreExecute(Galaxy* galaxy) override;

        EntityIDList squadOwnerIDs;
        int squadTypeIndex = 0;
        int delta = 0;

    private:
        template <class IO>
        void Transfer(IO& io);
        bool IsWellFormed() const;

        // The owners PreExecute appended to; this machine's alone, never sent.
        EntityIDList m_PendingOwnerIDs;
    };
}
