/*
 * Advances a planet's upgrade paths and turns their current stages into the planet's limits and
 * incomes. The constructor gives each path its part of the definition, Update moves one queued
 * path forward, and the getters read stage values and add buffs, planet bonuses and the owner's
 * research. A missing stage counts as zero throughout, while several bonuses apply only when the
 * planet has an owner. Nothing is cached here, so each query reflects the paths and modifiers as
 * they stand at the call.
 */
#include "Game/Entity/Support/PlanetUpgrade.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Debug/Verify.h"
#include "Engine/String/FixedString.h"
#include "Engine/String/String.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityLookups.h"
#include "Game/Entity/Interfaces/IBuffContainer.h"
#include "Game/Entity/Interfaces/IPlanet.h"
#include "Game/Entity/Interfaces/IPlanetDefinition.h"
#include "Game/Entity/Support/PlanetBonuses.h"
#include "Game/Player/IPlayer.h"
#include "Game/Research/ModifierMultiplier.h"

#include <algorithm>

namespace Kvar
{
    namespace
    {
        const IBuffContainer* BuffsOf(const Entity* planet)
        {
            return planet != nullptr ? planet->GetIBuffContainerPtr() : nullptr;
        }

        // Zero is the neutral result for a planet without buffs: callers add the value to a total
        // or to 1 before multiplying.
        float BuffValue(const Entity* planet, BuffEntityModifierType::Enum type)
        {
            const IBuffContainer* buffs = BuffsOf(planet);
            return buffs != nullptr ? buffs->GetFloatModifierValue(type) : 0.0f;
        }

        // Null when the planet, its IPlanet interface or its bonuses are absent, so callers must
        // check the result.
        const PlanetBonuses* BonusesOf(const Entity* planet)
        {
            const IPlanet* iPlanet = planet != nullptr ? planet->GetIPlanetPtr() : nullptr;
            return iPlanet != nullptr ? iPlanet->GetPlanetBonuses() : nullptr;
        }

        // Gives 0 when there are no bonuses, which leaves sums unchanged.
        float FloatBonus(const Entity* planet, PlanetBonusType::Enum type)
        {
            const PlanetBonuses* bonuses = BonusesOf(planet);
            return bonuses != nullptr ? bonuses->GetFloatBonus(type) : 0.0f;
        }
    }

    PlanetUpgrade::PlanetUpgrade(Entity* planet, const PlanetUpgradeDef* definition)
        : m_pPlanet(planet)
        , m_pDefinition(definition)
    {
        for (int type = 0; type < PlanetUpgradePathType::EnumSize; ++type)
        {
            const auto pathType = PlanetUpgradePathType::Enum(type);
            // Without a definition each path is still initialised, with a null path definition, so
            // the planet pointer is set either way.
            m_Paths[type].Init(planet, definition != nullptr ? &definition->GetPath(pathType) : nullptr);
        }
    }

    const PlanetUpgradePathStageDef* PlanetUpgrade::CurrentStage(PlanetUpgradePathType::Enum type) const
    {
        return m_Paths[type].GetCurrentStageDef();
    }

    // One path progresses per call and receives the whole time step, while the others wait. The
    // path whose current stage was queued earliest is chosen: with queue times 12, 8 and 8, the
    // second path advances.
    void PlanetUpgrade::Update(float timeStep)
    {
        PlanetUpgradePath* first = nullptr;
        float firstQueuedTime = 0.0f;
        for (PlanetUpgradePath& path : m_Paths)
        {
            if (path.GetQueuedStageCount(UISimulationContext::Simulation) == 0)
            {
                continue;
            }
            // Strictly earlier: a tie keeps the lower path.
            const float queuedTime = path.GetCurrentStageQueuedTime();
            // The null test accepts the first queued path whatever its time; comparing with the
            // initial 0 alone would pass over paths queued later than that.
            if (first == nullptr || queuedTime < firstQueuedTime)
            {
                first = &path;
                firstQueuedTime = queuedTime;
            }
        }
        if (first != nullptr)
        {
            first->UpdateProgress(timeStep);
        }
    }

    void PlanetUpgrade::OnPlanetOwnerChanged(int previousOwnerIndex)
    {
        for (PlanetUpgradePath& path : m_Paths)
        {
            path.OnPlanetOwnerChanged(previousOwnerIndex);
        }
    }

    // The stage's slots come first, then, for an owned planet, the planet bonus and the owner's
    // research are added. A stage of 10 with a bonus of 2 and research of 1.5 gives 13.5 when
    // owned and 10 when not. useLastQueued changes only which stage is read; the additions are the
    // same.
    float PlanetUpgrade::GetModuleSlotCount(PlanetUpgradeModuleSlotType::Enum slotType, bool useLastQueued) const
    {
        const PlanetUpgradePathType::Enum pathType = PlanetUpgradeModuleSlotType::GetPathType(slotType);
        // The path type indexes m_Paths below, so a slot type that maps to no path must leave
        // here.
        if (!VerifyText(pathType >= 0 && pathType < PlanetUpgradePathType::EnumSize, u"false"))
        {
            return 0.0f;
        }
        const PlanetUpgradePath& path = m_Paths[pathType];
        const PlanetUpgradePathStageDef* stage = useLastQueued ? path.GetLastQueuedStageDef() : path.GetCurrentStageDef();
        float count = stage != nullptr ? stage->maxModuleSlotCount[slotType] : 0.0f;
        if (const IPlayer* owner = OwnerPlayerOf(m_pPlanet))
        {
            // Any slot type other than Civilian takes the tactical bonus and research.
            const bool civilian = slotType == PlanetUpgradeModuleSlotType::Civilian;
            count += FloatBonus(m_pPlanet, civilian ? PlanetBonusType::AdditiveSlotsCivilian
                                                    : PlanetBonusType::AdditiveSlotsTactical);
            count += owner->GetResearchFloatModifier(civilian ? ResearchFloatModifierType::PlanetSlotsCivilianIncrease
                                                              : ResearchFloatModifierType::PlanetSlotsTacticalIncrease);
        }
        return count;
    }

    // Civilian and tactical stages both contribute, and an owned planet adds its whole-number
    // bonus.
    int PlanetUpgrade::GetMaxModuleConstructorCount() const
    {
        int count = 0;
        for (PlanetUpgradePathType::Enum type : {PlanetUpgradePathType::CivilianModules,
                                                 PlanetUpgradePathType::TacticalModules})
        {
            const PlanetUpgradePathStageDef* stage = CurrentStage(type);
            // The cast happens per stage, before the sum, so fractions are dropped separately: 1.5
            // and 1.5 would give 2, not 3.
            count += stage != nullptr ? int(stage->maxModuleConstructorCount) : 0;
        }
        if (OwnerPlayerOf(m_pPlanet) != nullptr)
        {
            const PlanetBonuses* bonuses = BonusesOf(m_pPlanet);
            count += bonuses != nullptr ? bonuses->GetIntBonus(PlanetBonusIntType::ModuleConstructors) : 0;
        }
        return count;
    }

    // Research scales only the base, the flat bonus is added next, and the buff scales both. With
    // a base of 100, research 1.2, a bonus of 20 and a buff of 0.5, the result is 1.5 * (20 + 120)
    // = 210. Without an owner the research factor stays 1, but bonus and buff still count.
    float PlanetUpgrade::GetMaxPopulation(float base) const
    {
        float research = 1.0f;
        if (const IPlayer* owner = OwnerPlayerOf(m_pPlanet))
        {
            const IPlanet* planet = m_pPlanet->GetIPlanetPtr();
            const IPlanetDefinition* definition = planet != nullptr ? planet->GetPlanetDef() : nullptr;
            const LinkedPlanetType::Enum planetType =
                definition != nullptr ? definition->planetTypeForResearch : LinkedPlanetType::Invalid;
            research = GetModifierMultiplier(owner->GetPopulationCapAdjustment(planetType));
        }
        const float value = FloatBonus(m_pPlanet, PlanetBonusType::AdditivePopulation) + research * base;
        // Clamped before the multiplication as well as after it: a factor of -0.5 times a value of
        // -40 would otherwise come out as a positive 20.
        const float buff = std::max(0.0f, 1.0f + BuffValue(m_pPlanet, BuffEntityModifierType::PlanetMaxPopulation));
        return std::max(0.0f, buff * value);
    }

    // Fills each figure twice, as the population stage gives it and with modifiers applied. The
    // maximum goes through GetMaxPopulation; the growth rate is multiplied here, by the buff in
    // any case and by research and the planet bonus only under an owner. A rate of 2 with factors
    // 1.5, 1.1 and 1 becomes 3.3. Without a stage both growth rates are 0, since factors cannot
    // raise a zero rate.
    void PlanetUpgrade::GetMaxPopulationInfo(float& maxPopulation, float& modifiedMaxPopulation, float& growthRate,
                                             float& modifiedGrowthRate) const
    {
        const PlanetUpgradePathStageDef* stage = CurrentStage(PlanetUpgradePathType::Population);
        maxPopulation = stage != nullptr ? stage->maxPopulation : 0.0f;
        modifiedMaxPopulation = GetMaxPopulation(maxPopulation);
        growthRate = stage != nullptr ? stage->populationGrowthRate : 0.0f;
        const IBuffContainer* buffs = BuffsOf(m_pPlanet);
        modifiedGrowthRate =
            growthRate * (buffs != nullptr
                              ? buffs->GetFloatModifierAsMultiplier(BuffEntityModifierType::PlanetPopulationGrowthRate)
                              : 1.0f);
        if (const IPlayer* owner = OwnerPlayerOf(m_pPlanet))
        {
            modifiedGrowthRate *= GetModifierMultiplier(
                owner->GetResearchFloatModifier(ResearchFloatModifierType::PopulationGrowthRateAdjustment));
            modifiedGrowthRate *=
                GetModifierMultiplier(FloatBonus(m_pPlanet, PlanetBonusType::PopulationGrowthPerc));
        }
    }

    // The buff is a flat amount, not a factor, and counts only while the planet is owned: a stage
    // of 1000 with a buff of 250 gives 1250, or 1000 without an owner.
    float PlanetUpgrade::GetInfrastructureValue() const
    {
        const PlanetUpgradePathStageDef* stage = CurrentStage(PlanetUpgradePathType::Infrastructure);
        float value = stage != nullptr ? stage->maxHealth : 0.0f;
        if (OwnerPlayerOf(m_pPlanet) != nullptr)
        {
            value += BuffValue(m_pPlanet, BuffEntityModifierType::PlanetHealthMaxAdjustment);
        }
        return value;
    }

    // Credits add the home and population stages, so a home value of 3 and a population value of
    // -1 give 2; metal and crystal read the home stage alone. Any other resource fails the check
    // and yields 0.
    float PlanetUpgrade::GetIncomeBonus(Resource::Enum resource) const
    {
        const PlanetUpgradePathStageDef* home = CurrentStage(PlanetUpgradePathType::Home);
        switch (resource)
        {
        case Resource::Credits:
        {
            // The home planet's tax rate bonus and the development penalty
            // of the population stage share the credits field.
            const PlanetUpgradePathStageDef* population = CurrentStage(PlanetUpgradePathType::Population);
            return (home != nullptr ? home->creditsIncomeValue : 0.0f) +
                   (population != nullptr ? population->creditsIncomeValue : 0.0f);
        }
        case Resource::Metal:
            return home != nullptr ? home->homePlanetMetalIncomeBonus : 0.0f;
        case Resource::Crystal:
            return home != nullptr ? home->homePlanetCrystalIncomeBonus : 0.0f;
        default:
            VerifyText(false, u"false");
            return 0.0f;
        }
    }

    bool PlanetUpgrade::GetHomePathFlag() const
    {
        const PlanetUpgradePathStageDef* home = CurrentStage(PlanetUpgradePathType::Home);
        return home != nullptr && home->isHomePlanet;
    }

    uint32_t PlanetUpgrade::GetCheckSum() const
    {
        uint32_t sum = 0;
        for (const PlanetUpgradePath& path : m_Paths)
        {
            // Unsigned addition wraps on overflow, and the order of the paths does not affect the
            // total.
            sum += path.GetCheckSum();
        }
        return sum;
    }

    template <class IO>
    void PlanetUpgrade::Transfer(IO& io)
    {
        for (int type = 0; type < PlanetUpgradePathType::EnumSize; ++type)
        {
            FixedString<64> key;
            // The key is built from the path's name, not its number, so changing a name that
            // ToName returns changes the key that saves are written and read under.
            String::Format(key, u"path:%s", PlanetUpgradePathType::ToName(type));
            io.Object(key.Get(), m_Paths[type]);
        }
    }

    void PlanetUpgrade::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void PlanetUpgrade::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }
}
