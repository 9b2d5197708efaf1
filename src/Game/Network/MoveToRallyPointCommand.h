#pragma once
// Sets the sender's rally point of a ship builder: the ships it builds for
// that player gather at a target entity, or at an offset from it. Any
// player's builder takes it (the builder keeps one rally point per player),
// but only for the sender's own slot; an offset that is not finite is
// refused.

#include "Engine/Math/Vector3.h"
#include "Game/Network/Command.h"
#include "Game/Network/CommandID.h"

namespace Kvar
{
    class MoveToRallyPointCommand final : public Command
    {
    public:
        MoveToRallyPointCommand() : Command(CommandID::MoveToRallyPoint) {}

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;
        void Execute(Galaxy* galaxy) override;

        int shipBuilderID = 0;
        int rallySettingPlayerIndex = 0;
        int targetID = 0;
        bool useTargetOffset = false;
        Vector3 targetOffset;

    private:
        template <class IO>
        void Transfer(IO& io);
    };
}
