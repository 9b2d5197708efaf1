#pragma once
// The shape and the rules of the two research queue commands: a player and
// a research subject type; one level queued (paid now) or the last queued
// level cancelled (refunded). The player must be the sender.
//
// Execute checks again against the committed state and does nothing when the
// subject can no longer be upgraded or has nothing queued. On the sending
// machine PreExecute shows the change at once: a pending queued level (+1,
// -1 or 0 when the request would fail) on the subject, and the price as a
// pending deduction (or the refund as a pending addition) of metal, credits
// and crystal. A subject type the player does not have touches no subject
// and appends only the three resource entries (0), so UndoPreExecute, which
// removes one entry of each list the other appended to, keeps them balanced.

#include "Game/Entity/EntityDefName.h"
#include "Game/Network/Command.h"
#include "Game/Network/CommandID.h"

namespace Kvar
{
    class IResearchSubject;

    class ResearchUpgradeCommand : public Command
    {
    public:
        void Read(Archive& archive) override;
        void Write(Archive& archive) override;
        void Execute(Galaxy* galaxy) override;
        void PreExecute(Galaxy* galaxy) override;
        void UndoPreExecute(Galaxy* galaxy) override;

        int playerIndex = 0;
        EntityDefName researchSubjectType;

    protected:
        ResearchUpgradeCommand(int commandID, bool isAdd) : Command(commandID), m_IsAdd(isAdd) {}

    private:
        template <class IO>
        void Transfer(IO& io);
        IResearchSubject* FindSubject(const Galaxy* galaxy) const;

        bool m_IsAdd;
    };
}
