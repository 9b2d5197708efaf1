#pragma once
// Switches auto-cast of the listed abilities on or off. The abilities check
// the sender themselves (the unit or planet they belong to must be its);
// RequestSetAutoCast keeps the switch as pending on the sending machine and
// ExecuteSetAutoCast takes that entry back as it applies it, so
// UndoPreExecute has nothing left to do.

#include "Game/Network/Command.h"
#include "Game/Network/CommandFields.h"
#include "Game/Network/CommandID.h"

namespace Kvar
{
    class SetAbilityAutoCastCommand final : public Command
    {
    public:
        SetAbilityAutoCastCommand() : Command(CommandID::SetAbilityAutoCast) {}

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;
        void Execute(Galaxy* galaxy) override;
        void PreExecute(Galaxy* galaxy) override;

        EntityIDList abilityEntityIDs;
        bool isAutoCastEnabled = false;

    private:
        template <class IO>
        void Transfer(IO& io);
        template <class F>
        void ForEachAbility(const Galaxy* galaxy, F&& f) const;
    };
}
