/*
 * Loads and saves the upgrade paths of a planet type, with one Transfer template per class serving
 * both directions so that reading and writing use the same keys in the same order. The definition
 * walks its paths by type, each path handles a counted list of stages, and each stage picks its
 * keys by its path type. That type is never stored: the constructor gives it to each path, and the
 * path hands it to each stage before the stage is read.
 */
#include "Game/Entity/Support/PlanetUpgradeDef.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Debug/Report.h"
#include "Engine/String/String.h"

namespace Kvar
{
    template <class IO>
    void PlanetUpgradePathStageDef::Transfer(IO& io)
    {
        // Price and time come first on every path. Fields that belong to other paths are neither
        // read nor written, so after a read they keep their defaults.
        io.Object(u"price", price);
        io.Float(u"upgradeTime", upgradeTime);
        switch (pathType)
        {
        case PlanetUpgradePathType::Population:
            io.Float(u"maxPopulation", maxPopulation);
            io.Float(u"populationGrowthRate", populationGrowthRate);
            io.Float(u"developmentTaxPenalty", creditsIncomeValue);
            break;
        case PlanetUpgradePathType::CivilianModules:
            io.Float(u"maxModuleSlotCount:Civilian", maxModuleSlotCount[PlanetUpgradeModuleSlotType::Civilian]);
            io.UnsignedInt(u"maxModuleConstructorCount", maxModuleConstructorCount);
            break;
        case PlanetUpgradePathType::TacticalModules:
            io.Float(u"maxModuleSlotCount:Tactical", maxModuleSlotCount[PlanetUpgradeModuleSlotType::Tactical]);
            io.UnsignedInt(u"maxModuleConstructorCount", maxModuleConstructorCount);
            break;
        case PlanetUpgradePathType::Home:
            io.Bool(u"isHomePlanet", isHomePlanet);
            io.Float(u"homePlanetTaxRateBonus", creditsIncomeValue);
            io.Float(u"homePlanetMetalIncomeBonus", homePlanetMetalIncomeBonus);
            io.Float(u"homePlanetCrystalIncomeBonus", homePlanetCrystalIncomeBonus);
            break;
        case PlanetUpgradePathType::Infrastructure:
            io.Float(u"maxHealth", maxHealth);
            break;
        default: // ArtifactLevel stages hold the price and the time only
            break;
        }
    }

    void PlanetUpgradePathStageDef::Read(Archive& archive)
    {
        // A stage built by the default constructor has no path and would fall to the default case,
        // leaving its remaining keys unread.
        VerifyText(pathType != PlanetUpgradePathType::Invalid, u"pathType != PlanetUpgradePathType::Invalid");
        ArchiveReader io{archive};
        Transfer(io);
    }

    void PlanetUpgradePathStageDef::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    // The shared counted-field routine reads surplus items into a default
    // element, which would not know its path and so would read the wrong
    // keys; a path's stages, kept or dropped, are therefore built here with
    // the path's type, under the same count check, report and failed read.
    void PlanetUpgradePathDef::Read(Archive& archive)
    {
        // Reading replaces the path's stages, so a second read into the same object does not
        // append to the first.
        stages.Clear();
        const int count = ArchiveCountedField::ReadCount(
            archive, u"stageCount", ArchiveCountedField::SMALLEST_ITEM_BYTES<PlanetUpgradePathStageDef>);
        if (count > MAX_STAGES)
        {
            // Writing this path again would lose the dropped stages.
            ArchiveCountedField::ReportExcess(archive, u"stageCount", count, MAX_STAGES);
        }
        for (int i = 0; i < count; ++i)
        {
            PlanetUpgradePathStageDef stage(pathType);
            archive.ReadObject(u"stage", stage);
            if (!ArchiveCountedField::CheckItemFound(archive, u"stage"))
            {
                // The stages added before the missing one stay in the list.
                return;
            }
            // With a count of 12, all twelve stages are read but only the first ten are kept, so
            // the archive still moves past the surplus.
            if (i < MAX_STAGES)
            {
                stages.Add(stage);
            }
        }
    }

    void PlanetUpgradePathDef::Write(Archive& archive)
    {
        ArchiveCountedField::WriteCount(archive, u"stageCount", stages.Size());
        for (PlanetUpgradePathStageDef& stage : stages)
        {
            archive.WriteObject(u"stage", stage);
        }
    }

    PlanetUpgradeDef::PlanetUpgradeDef()
    {
        // This must happen before any Read, since a path passes its type on to the stages it
        // builds.
        for (int type = 0; type < PlanetUpgradePathType::EnumSize; ++type)
        {
            m_Paths[type].pathType = PlanetUpgradePathType::Enum(type);
        }
    }

    template <class IO>
    void PlanetUpgradeDef::Transfer(IO& io)
    {
        for (int type = 0; type < PlanetUpgradePathType::EnumSize; ++type)
        {
            FixedString<64> key;
            String::Format(key, u"path:%s", PlanetUpgradePathType::ToName(type));
            // The key comes from the type's name while the slot comes from its number, so renaming
            // a type changes the stored key.
            io.Object(key.Get(), m_Paths[type]);
        }
    }

    void PlanetUpgradeDef::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void PlanetUpgradeDef::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }
}
