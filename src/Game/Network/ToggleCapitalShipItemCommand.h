#pragma once
// Flips one standing switch of a capital ship of the sender. Item 0, the
// only one, is automatic spending of ability points; any other item code
// reports and changes nothing.

#include "Game/Network/Command.h"
#include "Game/Network/CommandID.h"

namespace Kvar
{
    class ToggleCapitalShipItemCommand final : public Command
    {
    public:
        static constexpr int AUTO_SPEND_ABILITY_POINTS = 0;

        ToggleCapitalShipItemCommand() : Command(CommandID::ToggleCapitalShipItem) {}

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;
        void Execute(Galaxy* galaxy) override;

        int shipID = 0;
        int item = AUTO_SPEND_ABILITY_POINTS;

    private:
        template <class IO>
        void Transfer(IO& io);
    };
}
