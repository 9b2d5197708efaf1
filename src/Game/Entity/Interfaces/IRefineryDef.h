#pragma once
// The refinery part: the cargo ships a refinery keeps in service, and
// nothing else. Its keys sit at the level of the module record.

#include "Game/Entity/Support/CargoShipControllerDef.h"

namespace Kvar
{
    class IRefineryDef : public Archivable
    {
    public:
        void Read(Archive& archive) override { cargoShipControllerDef.Read(archive); }
        void Write(Archive& archive) override { cargoShipControllerDef.Write(archive); }

        CargoShipControllerDef cargoShipControllerDef;
    };
}
