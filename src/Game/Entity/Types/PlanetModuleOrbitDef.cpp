/*
 * Reads and writes the keys common to the orbital module kinds through a single template,
 * Transfer, so both directions handle the same keys in the same order. Read and Write differ only
 * in the adapter they wrap around the archive. A kind with its own keys calls these first and
 * carries on in the same archive.
 */
#include "Game/Entity/Types/PlanetModuleOrbitDef.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"

namespace Kvar
{
    // Pure virtual in the header, yet it needs a body: each derived destructor calls it.
    PlanetModuleOrbitDef::~PlanetModuleOrbitDef() = default;

    // The file's order differs from the members': the zoom limit comes before
    // the abilities, and the turning keys straight after the module's values.
    template <class IO>
    void PlanetModuleOrbitDef::Transfer(IO& io)
    {
        TransferPart(io, userInterfaceDef);
        TransferPart(io, abilityContainerDef);
        io.Float(u"MaxAntiMatter", maxAntiMatter);
        io.Float(u"AntiMatterRestoreRate", antiMatterRestoreRate);
        TransferPart(io, damageDef);
        TransferPart(io, hudDef);
        TransferPart(io, planetModuleDef);
        TransferPart(io, autoRotateDef);
        TransferPart(io, shieldDef);
        TransferPart(io, unitSoundDef);
        TransferPart(io, changeMeshDef);
        io.SingleLine(u"ExplosionName", explosionName);
        io.SingleLine(u"mainViewIcon", mainViewIcon);
        io.SingleLine(u"picture", picture);
        TransferPart(io, renderDef);
        TransferPart(io, formationMemberDef);
        TransferPart(io, buildOverTimeDef);
    }

    void PlanetModuleOrbitDef::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void PlanetModuleOrbitDef::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }
}
