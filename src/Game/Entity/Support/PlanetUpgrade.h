#pragma once
// The six upgrade paths of a planet and the planet values their reached
// stages give: population cap and growth, module slots and constructors,
// infrastructure (health), income bonuses and the home-planet flag. The
// planet works on one queued stage at a time: of the paths with a queue, the
// one whose stage in work was queued first (a tie goes to the lower path)
// advances each update.
//
// Saved as one sub-object per path, "path:<path name>".

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/FixedArray.h"
#include "Game/Entity/Support/PlanetUpgradeModuleSlotType.h"
#include "Game/Entity/Support/PlanetUpgradePath.h"
#include "Game/Entity/Support/Resource.h"

#include <cstdint>

namespace Kvar
{
    class Entity;
    class PlanetUpgradeDef;

    class PlanetUpgrade : public Archivable
    {
    public:
        // Path i follows the definition's path i (none without a definition).
        PlanetUpgrade(Entity* planet, const PlanetUpgradeDef* definition);
        virtual ~PlanetUpgrade() = default;
        PlanetUpgrade(const PlanetUpgrade&) = delete;
        PlanetUpgrade& operator=(const PlanetUpgrade&) = delete;

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;
        uint32_t GetCheckSum() const;

        const PlanetUpgradeDef* GetDefinition() const { return m_pDefinition; }
        PlanetUpgradePath& GetPath(PlanetUpgradePathType::Enum type) { return m_Paths[type]; }
        const PlanetUpgradePath& GetPath(PlanetUpgradePathType::Enum type) const { return m_Paths[type]; }

        void Update(float timeStep);
        void OnPlanetOwnerChanged(int previousOwnerIndex);

        // The slot type's path at its current (or last queued) stage, plus,
        // while owned, the planet's slot bonus and the owner's slot research.
        float GetModuleSlotCount(PlanetUpgradeModuleSlotType::Enum slotType, bool useLastQueued) const;
        int GetMaxModuleConstructorCount() const;
        // The population cap of a base value, never below 0.
        float GetMaxPopulation(float base) const;
        // Of the current Population stage: its cap and growth rate as
        // defined and as the planet's modifiers make them.
        void GetMaxPopulationInfo(float& maxPopulation, float& modifiedMaxPopulation, float& growthRate,
                                  float& modifiedGrowthRate) const;
        float GetInfrastructureValue() const;
        // Credits, metal or crystal; 0 (reported) for another resource.
        float GetIncomeBonus(Resource::Enum resource) const;
        bool GetHomePathFlag() const;

    private:
        template <class IO>
        void Transfer(IO& io);
        const PlanetUpgradePathStageDef* CurrentStage(PlanetUpgradePathType::Enum type) const;

        Entity* m_pPlanet;
        const PlanetUpgradeDef* m_pDefinition;
        FixedArray<PlanetUpgradePath, PlanetUpgradePathType::EnumSize> m_Paths;
    };
}
