/*
 * Moves planet definitions between their fields and an archive in either direction, with one list
 * of keys per type. Each Read or Write builds an ArchiveReader or ArchiveWriter and hands it to a
 * template that names the keys in order, so the two directions cannot drift apart. The nested mesh
 * variants and skybox scalars have their own lists and can be transferred on their own. Only
 * reading the whole definition adds a check, which fails the archive when no variant was kept.
 */
#include "Game/Entity/Interfaces/IPlanetDefinition.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Debug/Report.h"

namespace Kvar
{
    namespace
    {
        // IO is the reader or the writer. The fields come in by non-const reference because the
        // reader fills them through the same calls the writer uses, so a key added, renamed or
        // moved here changes both what is read and what is written.
        template <class IO>
        void TransferMeshInfo(IO& io, IPlanetDefinition::MeshInfo& info)
        {
            io.String(u"typeNameStringID", info.typeNameStringID);
            io.String(u"asteroidTemplate", info.asteroidTemplate);
            io.String(u"dustCloudTemplate", info.dustCloudTemplate);
            io.String(u"meshName", info.meshName);
            io.Color(u"cloudColor", info.cloudColor);
            io.Float(u"nullMeshRadius", info.nullMeshRadius);
            io.SingleLine(u"nullMeshParticleEffect", info.nullMeshParticleEffect);
            io.SingleLine(u"hudIcon", info.hudIcon);
            io.SingleLine(u"smallHudIcon", info.smallHudIcon);
            io.SingleLine(u"infoCardIcon", info.infoCardIcon);
            io.SingleLine(u"mainViewIcon", info.mainViewIcon);
            io.SingleLine(u"undetectedMainViewIcon", info.undetectedMainViewIcon);
            io.SingleLine(u"picture", info.picture);
        }

        template <class IO>
        void TransferSkyboxScalars(IO& io, IPlanetDefinition::SkyboxScalars& scalars)
        {
            io.Float(u"diffuseScalar", scalars.diffuseScalar);
            io.Float(u"ambientScalar", scalars.ambientScalar);
        }
    }

    void IPlanetDefinition::MeshInfo::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        TransferMeshInfo(io, *this);
    }

    // Not const, although it saves: the transfer shared with reading needs mutable fields.
    void IPlanetDefinition::MeshInfo::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        TransferMeshInfo(io, *this);
    }

    void IPlanetDefinition::SkyboxScalars::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        TransferSkyboxScalars(io, *this);
    }

    void IPlanetDefinition::SkyboxScalars::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        TransferSkyboxScalars(io, *this);
    }

    // Defined here rather than in the header because only Read and Write below instantiate it,
    // once for each kind of IO.
    template <class IO>
    void IPlanetDefinition::Transfer(IO& io)
    {
        io.Counted(u"meshInfoCount", u"meshInfo", meshInfos);
        io.Float(u"minZoomDistanceMult", minZoomDistanceMult);
        io.Color(u"glowColor", glowColor);
        io.Color(u"ringColor", ringColor);
        io.String(u"cloudLayerTextureName", cloudLayerTextureName);
        io.Object(u"planetResourceSetupInfo", planetResourceSetupInfo);
        io.Bool(u"isAsteroid", isAsteroid);
        io.Float(u"healthRegenRate", healthRegenRate);
        io.Object(u"planetUpgradeDef", planetUpgradeDef);
        io.Float(u"ringsChance", ringsChance);
        io.Bool(u"isColonizable", isColonizable);
        io.Enum(u"planetTypeForResearch", planetTypeForResearch);
        io.Counted(u"skyboxScalarsCount", u"skyboxScalars", skyboxScalars);
        // The two bonus lists share the element key "bonus" and differ only in their count keys.
        // Swapping those would exchange required and random bonuses with no other key to show it.
        io.Counted(u"requiredPlanetBonusesCount", u"bonus", requiredPlanetBonuses);
        io.Counted(u"possibleRandomPlanetBonusesCount", u"bonus", possibleRandomPlanetBonuses);
        io.SingleLine(u"ambienceSoundID", ambienceSoundID);
        io.Bool(u"renderAsVolcanic", renderAsVolcanic);
    }

    // Fills the fields first and judges them afterwards, since the number of variants is known
    // only once Transfer has run. Nothing is returned: a failure is left with the archive.
    void IPlanetDefinition::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
        // A planet takes its mesh, type name and templates from one of the
        // variants, so a definition without any cannot be built from.
        if (meshInfos.Size() == 0)
        {
            // With no variants the text reads "meshInfoCount is below the minimum allowed. 0 given
            // but at least 1 required: a planet needs a meshInfo to be built from."
            ReportText text;
            String::Format(text,
                           u"%s is below the minimum allowed. %d given but at least %d required: a planet needs a "
                           u"%s to be built from.",
                           u"meshInfoCount", meshInfos.Size(), 1, u"meshInfo");
            // Raised after the last key has been transferred, so the other fields already hold
            // what was read. Write makes no such check.
            archive.FailRead(u"meshInfoCount", text.Get());
        }
    }

    void IPlanetDefinition::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }
}
