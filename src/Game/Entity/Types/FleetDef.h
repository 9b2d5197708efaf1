#pragma once
// The definition of a fleet: its IFleetDefinition is the whole file. A fleet
// keeps close together unless its file says otherwise.

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Game/Entity/EntityDef.h"
#include "Game/Entity/Interfaces/IFleetDefinition.h"

namespace Kvar
{
    class FleetDef final : public EntityDef
    {
    public:
        FleetDef() { fleetDef.defaultCohesionRange = CohesionRange::Near; }

        void Read(Archive& archive) override
        {
            ArchiveReader io{archive};
            Transfer(io);
        }
        void Write(Archive& archive) override
        {
            ArchiveWriter io{archive};
            Transfer(io);
        }

        IFleetDefinition fleetDef;

    private:
        template <class IO>
        void Transfer(IO& io)
        {
            TransferPart(io, fleetDef);
        }
    };
}
