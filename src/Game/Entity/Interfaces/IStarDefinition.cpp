/*
 * Moves a star definition's corona, icon and skybox fields between memory and an archive, with one
 * routine serving both directions so that the layout read matches the layout written.
 */
#include "Game/Entity/Interfaces/IStarDefinition.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"

namespace Kvar
{
    template <class IO>
    void IStarDefinition::Transfer(IO& io)
    {
        io.Color(u"coronaStartColor", coronaStartColor);
        io.Color(u"coronaEndColor", coronaEndColor);
        io.Float(u"coronaStartColorDistance", coronaStartColorDistance);
        io.Float(u"coronaEndColorDistance", coronaEndColorDistance);
        io.SingleLine(u"farIcon", farIcon);
        // Both lists use the entry key "meshName", so their count keys and their order tell them
        // apart.
        io.Counted(u"coloredSkyboxMeshNameCount", u"meshName", coloredSkyboxMeshNames);
        io.Counted(u"deepSpaceSkyboxMeshNameCount", u"meshName", deepSpaceSkyboxMeshNames);
        io.String(u"iconTextureName", iconTextureName);
    }

    void IStarDefinition::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void IStarDefinition::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }
}
