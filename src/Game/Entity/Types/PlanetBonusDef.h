/*
 * Reads and writes a planet bonus definition through one shared template, so loading and saving go
 * through its parts in the same order.
 */
#pragma once
// The definition of a planet bonus: what it adds to its planet, then its HUD
// icons.

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Game/Entity/EntityDef.h"
#include "Game/Entity/Interfaces/IHUDDefinition.h"
#include "Game/Entity/Interfaces/IPlanetBonusDefinition.h"

namespace Kvar
{
    class PlanetBonusDef final : public EntityDef
    {
    public:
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

        IPlanetBonusDefinition planetBonusDef;
        IHUDDefinition hudDef;

    private:
        template <class IO>
        void Transfer(IO& io)
        {
            // The order of these two calls is the order of the file; swapping them changes what
            // both Read and Write expect.
            TransferPart(io, planetBonusDef);
            TransferPart(io, hudDef);
        }
    };
}
