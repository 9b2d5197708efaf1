#pragma once
// One level of a buff's ship spawn: a ship group with its own fleet point
// budget, "minFleetPoints" and "maxFleetPoints" before the group's keys.

#include "Game/Galaxy/SpawnShips.h"

namespace Kvar
{
    class SpawnShipsWithInternalFleetPoints : public SpawnShips
    {
    public:
        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        float minFleetPoints = 0.0f;
        float maxFleetPoints = 0.0f;

    private:
        template <class IO>
        void Transfer(IO& io)
        {
            io.Float(u"minFleetPoints", minFleetPoints);
            io.Float(u"maxFleetPoints", maxFleetPoints);
            TransferShips(io);
        }
    };
}
