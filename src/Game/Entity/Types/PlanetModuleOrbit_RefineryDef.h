/*
 * Read and Write hand the common keys to the base and then pass the refinery part through one
 * shared Transfer, which keeps the two directions alike.
 */
#pragma once
// The definition of a refinery module: the common module keys, then its
// cargo ships.

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Game/Entity/Interfaces/IRefineryDef.h"
#include "Game/Entity/Types/PlanetModuleOrbitDef.h"

namespace Kvar
{
    class PlanetModuleOrbit_RefineryDef final : public PlanetModuleOrbitDef
    {
    public:
        void Read(Archive& archive) override
        {
            PlanetModuleOrbitDef::Read(archive);
            ArchiveReader io{archive};
            Transfer(io);
        }
        void Write(Archive& archive) override
        {
            // Written before the refinery keys because Read expects the common ones first.
            PlanetModuleOrbitDef::Write(archive);
            ArchiveWriter io{archive};
            Transfer(io);
        }

        IRefineryDef refineryDef;

    private:
        template <class IO>
        void Transfer(IO& io)
        {
            TransferPart(io, refineryDef);
        }
    };
}
