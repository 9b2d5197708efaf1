#pragma once
// The definition of a piece of debris: how it flies and how long it lasts,
// then its shadow range.

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Game/Entity/EntityDef.h"
#include "Game/Entity/Interfaces/IDebrisDef.h"
#include "Game/Entity/Interfaces/IRenderDefinition.h"

namespace Kvar
{
    class DebrisDef final : public EntityDef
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

        IDebrisDef debrisDef;
        IRenderDefinition renderDef;

    private:
        template <class IO>
        void Transfer(IO& io)
        {
            TransferPart(io, debrisDef);
            TransferPart(io, renderDef);
        }
    };
}
