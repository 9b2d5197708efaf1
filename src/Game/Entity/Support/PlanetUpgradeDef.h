#pragma once
// The upgrade paths of a planet type: six paths, each a list of at most ten
// stages, stored as the "planetUpgradeDef" object of a planet definition.
// The path type is not in the file (it is the path's place), yet it decides
// which keys a stage holds: a stage is always built knowing its path.

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/FixedArray.h"
#include "Engine/DataStructures/FixedVector.h"
#include "Game/Entity/Support/PlanetUpgradeModuleSlotType.h"
#include "Game/Entity/Support/PlanetUpgradePathType.h"
#include "Game/Player/Price.h"

namespace Kvar
{
    class PlanetUpgradePathStageDef : public Archivable
    {
    public:
        PlanetUpgradePathStageDef() = default;
        explicit PlanetUpgradePathStageDef(PlanetUpgradePathType::Enum type) : pathType(type) {}

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        PlanetUpgradePathType::Enum pathType = PlanetUpgradePathType::Invalid;
        Price price;
        float upgradeTime = 0.0f;
        bool isHomePlanet = false;
        float maxPopulation = 0.0f;
        float populationGrowthRate = 0.0f;
        float maxHealth = 0.0f;
        unsigned int maxModuleConstructorCount = 0;
        FixedArray<float, PlanetUpgradeModuleSlotType::EnumSize> maxModuleSlotCount{};
        // developmentTaxPenalty on a Population stage, homePlanetTaxRateBonus
        // on a Home stage: both are the stage's credits income value.
        float creditsIncomeValue = 0.0f;
        float homePlanetMetalIncomeBonus = 0.0f;
        float homePlanetCrystalIncomeBonus = 0.0f;

    private:
        template <class IO>
        void Transfer(IO& io);
    };

    class PlanetUpgradePathDef : public Archivable
    {
    public:
        static constexpr int MAX_STAGES = 10;

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        PlanetUpgradePathType::Enum pathType = PlanetUpgradePathType::Invalid;
        FixedVector<PlanetUpgradePathStageDef, MAX_STAGES> stages;
    };

    class PlanetUpgradeDef : public Archivable
    {
    public:
        PlanetUpgradeDef();

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        PlanetUpgradePathDef& GetPath(PlanetUpgradePathType::Enum type) { return m_Paths[type]; }
        const PlanetUpgradePathDef& GetPath(PlanetUpgradePathType::Enum type) const { return m_Paths[type]; }

    private:
        template <class IO>
        void Transfer(IO& io);

        FixedArray<PlanetUpgradePathDef, PlanetUpgradePathType::EnumSize> m_Paths;
    };
}
