#pragma once
// The trade port part: the cargo ships a trade port keeps in service, and
// nothing else. Its keys sit at the level of the record that holds it.

#include "Game/Entity/Support/CargoShipControllerDef.h"

namespace Kvar
{
    class ITradePortDefinition : public Archivable
    {
    public:
        void Read(Archive& archive) override { cargoShipControllerDef.Read(archive); }
        void Write(Archive& archive) override { cargoShipControllerDef.Write(archive); }

        CargoShipControllerDef cargoShipControllerDef;
    };
}
