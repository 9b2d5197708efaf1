#pragma once
// The definition of one star base upgrade line: its stages. The file holds
// the stages alone; the HUD part is never read or written and keeps its
// empty icon names (a stage carries its own icons).

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Game/Entity/EntityDef.h"
#include "Game/Entity/Interfaces/IHUDDefinition.h"
#include "Game/Entity/Interfaces/IStarBaseUpgradeDef.h"

namespace Kvar
{
    class StarBaseUpgradeDef final : public EntityDef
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

        // Not in the file.
        IHUDDefinition hudDef;
        IStarBaseUpgradeDef starBaseUpgradeDef;

    private:
        template <class IO>
        void Transfer(IO& io)
        {
            TransferPart(io, starBaseUpgradeDef);
        }
    };
}
