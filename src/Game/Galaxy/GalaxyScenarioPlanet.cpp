/*
 * Moves a scenario planet between memory and an archive. Transfer holds the one list of keys; Read
 * runs it with a reader and Write with a writer, so the two directions cannot differ in keys or
 * order.
 */
#include "Game/Galaxy/GalaxyScenarioPlanet.h"

#include "Engine/Archive/ArchiveIntAsUnsigned.h"
#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"

namespace Kvar
{
    template <class IO>
    void GalaxyScenarioPlanet::Transfer(IO& io)
    {
        nameInfo.Transfer(io);
        io.String(u"type", type);
        io.IntPoint(u"pos", pos);
        io.String(u"owner", owner);
        io.Bool(u"isHomePlanet", isHomePlanet);
        // Each level is listed by hand: a level added to the class without a line here is neither
        // loaded nor saved, and keeps its default of 0 after a load.
        IntAsUnsigned(io, u"normalStartUpgradeLevelForPopulation", normalStartUpgradeLevelForPopulation);
        IntAsUnsigned(io, u"normalStartUpgradeLevelForCivilianModules", normalStartUpgradeLevelForCivilianModules);
        IntAsUnsigned(io, u"normalStartUpgradeLevelForTacticalModules", normalStartUpgradeLevelForTacticalModules);
        IntAsUnsigned(io, u"normalStartUpgradeLevelForArtifacts", normalStartUpgradeLevelForArtifacts);
        IntAsUnsigned(io, u"normalStartUpgradeLevelForInfrastructure", normalStartUpgradeLevelForInfrastructure);
        IntAsUnsigned(io, u"quickStartUpgradeLevelForPopulation", quickStartUpgradeLevelForPopulation);
        IntAsUnsigned(io, u"quickStartUpgradeLevelForCivilianModules", quickStartUpgradeLevelForCivilianModules);
        IntAsUnsigned(io, u"quickStartUpgradeLevelForTacticalModules", quickStartUpgradeLevelForTacticalModules);
        IntAsUnsigned(io, u"quickStartUpgradeLevelForArtifacts", quickStartUpgradeLevelForArtifacts);
        IntAsUnsigned(io, u"quickStartUpgradeLevelForInfrastructure", quickStartUpgradeLevelForInfrastructure);
        // The items template is archivable itself and lists its own keys, so changes to its layout
        // belong in its Transfer.
        io.Object(u"planetItems", planetItems);
        io.Float(u"spawnProbability", spawnProbability);
        io.Bool(u"useDefaultTemplate", useDefaultTemplate);
    }

    // Read and Write are the users of the private template, which is why its body can stay in this
    // source file.
    void GalaxyScenarioPlanet::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void GalaxyScenarioPlanet::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }
}
