/*
 * Loads and saves the definition through one Transfer template: Read passes it an ArchiveReader,
 * Write an ArchiveWriter. Both directions therefore visit the same parts in the same order, and a
 * part added there is covered both ways.
 */
#pragma once
// The definition of a pip cloud: its IPipCloudDef is the whole file.

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Game/Entity/EntityDef.h"
#include "Game/Entity/Interfaces/IPipCloudDef.h"

namespace Kvar
{
    class PipCloudDef final : public EntityDef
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

        IPipCloudDef pipCloudDef;

    private:
        template <class IO>
        void Transfer(IO& io)
        {
            TransferPart(io, pipCloudDef);
        }
    };
}
