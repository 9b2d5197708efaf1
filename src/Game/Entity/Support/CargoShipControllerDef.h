#pragma once
// The cargo ships a trade port, refinery or star base keeps in service: which
// frigate definition, how many at once, and how long a lost one takes to
// come back.

#include "Engine/Archive/Archivable.h"
#include "Game/Entity/EntityDefName.h"

namespace Kvar
{
    class CargoShipControllerDef : public Archivable
    {
    public:
        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        EntityDefName cargoShipType;
        unsigned int maxCargoShipCount = 0;
        // Seconds.
        float cargoShipRespawnTime = 0.0f;

    private:
        template <class IO>
        void Transfer(IO& io);
    };
}
