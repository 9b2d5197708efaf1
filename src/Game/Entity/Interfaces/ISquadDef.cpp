/*
 * Moves a squad type's data between an object and an archive in both directions. Read wraps the
 * archive in a reader and Write in a writer, and both hand it to the one Transfer template, which
 * names each field once, so the two directions keep the same names and order.
 */
#include "Game/Entity/Interfaces/ISquadDef.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"

namespace Kvar
{
    // The order of the lines is the order of the fields in the archive.
    template <class IO>
    void ISquadDef::Transfer(IO& io)
    {
        io.SingleLine(u"fighterEntityDef", fighterEntityDef);
        io.SingleLine(u"fighterIllusionEntityDef", fighterIllusionEntityDef);
        io.Float(u"scuttleTime", scuttleTime);
        io.Float(u"fighterConstructionTime", fighterConstructionTime);
        io.Float(u"decayWithoutOwnerRate", decayWithoutOwnerRate);
        io.UnsignedInt(u"baseMaxNumFighters", baseMaxNumFighters);
        io.Enum(u"role", role);
        io.Enum(u"statCountType", statCountType);
        io.SingleLine(u"mainViewIcon", mainViewIcon);
        io.SingleLine(u"picture", picture);
        io.SingleLine(u"launchIcon", launchIcon);
        io.SingleLine(u"dockIcon", dockIcon);
        io.String(u"nameStringID", nameStringID);
        io.String(u"descriptionStringID", descriptionStringID);
        io.Object(u"researchPrerequisites", researchPrerequisites);
    }

    void ISquadDef::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void ISquadDef::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }
}
