#pragma once
// A planet of a scenario star: its names, owner and type (a planet type
// design name of the scenario definitions), its map point, its start-up
// upgrade levels and its planet items.

#include "Engine/Archive/Archivable.h"
#include "Engine/Archive/ArchiveCountedField.h"
#include "Engine/Math/Point.h"
#include "Game/Galaxy/GalaxyScenarioNameInfo.h"
#include "Game/Galaxy/GalaxyScenarioPlanetItems.h"

namespace Kvar
{
    class GalaxyScenarioPlanet final : public Archivable
    {
    public:
        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        GalaxyScenarioNameInfo nameInfo;
        FixedString<256> owner;
        FixedString<256> type;
        Point pos;
        bool isHomePlanet = false;
        int normalStartUpgradeLevelForPopulation = 0;
        int normalStartUpgradeLevelForCivilianModules = 0;
        int normalStartUpgradeLevelForTacticalModules = 0;
        int normalStartUpgradeLevelForArtifacts = 0;
        int normalStartUpgradeLevelForInfrastructure = 0;
        int quickStartUpgradeLevelForPopulation = 0;
        int quickStartUpgradeLevelForCivilianModules = 0;
        int quickStartUpgradeLevelForTacticalModules = 0;
        int quickStartUpgradeLevelForArtifacts = 0;
        int quickStartUpgradeLevelForInfrastructure = 0;
        float spawnProbability = 1.0f;
        GalaxyScenarioPlanetItemsTemplate planetItems;
        bool useDefaultTemplate = true;

    private:
        template <class IO>
        void Transfer(IO& io);
    };

    // A planet takes at least its 23 values (five strings, a point, eleven
    // numbers and flags, an items template with two counts): counts in a
    // file are bounded by that, not by one byte a planet.
    template <>
    inline constexpr int ArchiveCountedField::SMALLEST_ITEM_BYTES<GalaxyScenarioPlanet> = 80;
    template <>
    inline constexpr int ArchiveCountedField::SMALLEST_ITEM_LINES<GalaxyScenarioPlanet> = 20;
}
