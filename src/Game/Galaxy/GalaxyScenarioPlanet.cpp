#include "Game/Galaxy/GalaxyScenarioPlanet.h"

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
        io.IntAsUnsigned(u"normalStartUpgradeLevelForPopulation", normalStartUpgradeLevelForPopulation);
        io.IntAsUnsigned(u"normalStartUpgradeLevelForCivilianModules", normalStartUpgradeLevelForCivilianModules);
        io.IntAsUnsigned(u"normalStartUpgradeLevelForTacticalModules", normalStartUpgradeLevelForTacticalModules);
        io.IntAsUnsigned(u"normalStartUpgradeLevelForArtifacts", normalStartUpgradeLevelForArtifacts);
        io.IntAsUnsigned(u"normalStartUpgradeLevelForInfrastructure", normalStartUpgradeLevelForInfrastructure);
        io.IntAsUnsigned(u"quickStartUpgradeLevelForPopulation", quickStartUpgradeLevelForPopulation);
        io.IntAsUnsigned(u"quickStartUpgradeLevelForCivilianModules", quickStartUpgradeLevelForCivilianModules);
        io.IntAsUnsigned(u"quickStartUpgradeLevelForTacticalModules", quickStartUpgradeLevelForTacticalModules);
        io.IntAsUnsigned(u"quickStartUpgradeLevelForArtifacts", quickStartUpgradeLevelForArtifacts);
        io.IntAsUnsigned(u"quickStartUpgradeLevelForInfrastructure", quickStartUpgradeLevelForInfrastructure);
        io.Object(u"planetItems", planetItems);
        io.Float(u"spawnProbability", spawnProbability);
        io.Bool(u"useDefaultTemplate", useDefaultTemplate);
    }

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
