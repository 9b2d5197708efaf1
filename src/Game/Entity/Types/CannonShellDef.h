#pragma once
// The definition of a planet-cannon shell. Its file carries the shell part,
// the zoom limit, the HUD icons and the shadow range; the flair effect its
// mesh carries is found at run time and never stored.

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Game/Entity/EntityDef.h"
#include "Game/Entity/Interfaces/ICannonShellDefinition.h"
#include "Game/Entity/Interfaces/IHUDDefinition.h"
#include "Game/Entity/Interfaces/IRenderDefinition.h"
#include "Game/Entity/Interfaces/IUserInterfaceDef.h"
#include "Game/Entity/Support/FlairEffectsDef.h"

namespace Kvar
{
    class CannonShellDef final : public EntityDef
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

        ICannonShellDef cannonShellDef;
        IHUDDefinition hudDef;
        IRenderDefinition renderDef;
        IUserInterfaceDef userInterfaceDef{4.5f};
        // Not in the file: filled from the mesh by the first shell that sets
        // its flair up, emptied by the last.
        FlairEffectsDef<1> flair;

    private:
        // The file's order differs from the members' order: the zoom limit
        // comes before the HUD icons.
        template <class IO>
        void Transfer(IO& io)
        {
            TransferPart(io, cannonShellDef);
            TransferPart(io, userInterfaceDef);
            TransferPart(io, hudDef);
            TransferPart(io, renderDef);
        }
    };
}
