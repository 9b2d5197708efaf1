/*
 * Reads and writes an asteroid definition by passing its parts through one template in a fixed
 * order.
 */
#pragma once
// The definition of a resource asteroid: what it yields and how it looks,
// its shadow range, then its zoom limit.

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Game/Entity/EntityDef.h"
#include "Game/Entity/Interfaces/IRenderDefinition.h"
#include "Game/Entity/Interfaces/IResourceAsteroidDef.h"
#include "Game/Entity/Interfaces/IUserInterfaceDef.h"

namespace Kvar
{
    class ResourceAsteroidDef final : public EntityDef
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

        // ResourceAsteroid keeps a pointer to the whole definition and looks up names and brushes
        // here whenever asked, so the definition must outlive its asteroids.
        IResourceAsteroidDef resourceAsteroidDef;
        IRenderDefinition renderDef;
        IUserInterfaceDef userInterfaceDef{1.0f};

    private:
        template <class IO>
        void Transfer(IO& io)
        {
            // This order is the order in the file for both directions, so moving a line changes
            // the format.
            TransferPart(io, resourceAsteroidDef);
            TransferPart(io, renderDef);
            TransferPart(io, userInterfaceDef);
        }
    };
}
