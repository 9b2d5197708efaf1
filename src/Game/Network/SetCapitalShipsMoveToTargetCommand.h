#pragma once
// Moves the sender's listed units to a target (anyone's), or to an offset
// from it. Units that can keep formation form one new formation per gravity
// well they are in; formation leaders and units in none are ordered first,
// then the followers. Units picked out of a fleet leave it unless its
// leader moves too or is in the target's well. A mover that is the target
// itself stays (stop-all still clears it); an offset that is not finite
// moves nobody. The sub-selected ID is carried for the record only.

#include "Engine/Math/Vector3.h"
#include "Game/Network/Command.h"
#include "Game/Network/CommandFields.h"
#include "Game/Network/CommandID.h"

namespace Kvar
{
    class Entity;

    class SetCapitalShipsMoveToTargetCommand final : public Command
    {
    public:
        SetCapitalShipsMoveToTargetCommand() : Command(CommandID::SetCapitalShipsMoveToTarget) {}

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;
        void Execute(Galaxy* galaxy) override;

        int subSelectedID = 0;
        EntityIDList moverIDs;
        int targetID = 0;
        bool useTargetOffset = false;
        Vector3 targetOffset;
        bool stopAllOrders = false;

    private:
        template <class IO>
        void Transfer(IO& io);
        void PushMove(Entity& mover, Entity& target) const;
    };
}
