#pragma once
// Orders a unit of the sender (or an orbit body, whoever owns it: the
// ability's own checks decide) to use one of its abilities. An ability aimed
// at a target or a location needs a target that is still there; one aimed
// at the caster or around it is ordered at once, appended behind the
// current orders whatever stop-all says, and not at all while the caster is
// in hyperspace. An ability the caster does not hold, or an offset that is
// not finite, orders nothing.

#include "Engine/Math/Vector3.h"
#include "Game/Entity/EntityDefName.h"
#include "Game/Network/Command.h"
#include "Game/Network/CommandID.h"

namespace Kvar
{
    class SetCapitalShipUseAbilityCommand final : public Command
    {
    public:
        SetCapitalShipUseAbilityCommand() : Command(CommandID::SetCapitalShipUseAbility) {}

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;
        void Execute(Galaxy* galaxy) override;

        int targetterID = 0;
        int targetID = 0;
        EntityDefName abilityType;
        bool stopAllOrders = false;
        Vector3 offset;

    private:
        template <class IO>
        void Transfer(IO& io);
    };
}
