#pragma once
// The definition of a player race: its IPlayerDef is the whole file.

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Game/Entity/EntityDef.h"
#include "Game/Entity/Interfaces/IPlayerDef.h"

namespace Kvar
{
    class PlayerDef final : public EntityDef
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

        IPlayerDef playerDef;

    private:
        // IPlayerDef overrides Read and Write of both its bases, so passing it
        // through either base moves the whole definition; one is named only
        // to pick an unambiguous Archivable.
        template <class IO>
        void Transfer(IO& io)
        {
            TransferPart(io, static_cast<PlayerDataDef&>(playerDef));
        }
    };
}
