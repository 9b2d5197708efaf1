/*
 * Reads and writes a star base definition through one shared field list, so that both directions
 * use the same keys in the same order.
 */
#include "Game/Entity/Interfaces/IStarBaseDef.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"

namespace Kvar
{
    // The type of io decides the direction: Read passes an ArchiveReader and Write an
    // ArchiveWriter. A field added here is therefore loaded and saved alike, and its place sets
    // its place in the file.
    template <class IO>
    void IStarBaseDef::Transfer(IO& io)
    {
        io.SingleLine(u"mainViewIcon", mainViewIcon);
        io.Float(u"experiencePointsForDestroying", experiencePointsForDestroying);
        io.String(u"nameStringID", nameStringID);
        io.SingleLine(u"picture", picture);
        // The research prerequisites of a star base are never in its file.
        io.Enum(u"statCountType", statCountType);
        io.SingleLine(u"creationSourceAbility", creationSourceAbility);
        io.UnsignedInt(u"maxUpgradeLevelCount", maxUpgradeLevelCount);
        io.Counted(u"UpgradeTypeCount", u"UpgradeType", upgradeTypes);
    }

    void IStarBaseDef::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void IStarBaseDef::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }
}
