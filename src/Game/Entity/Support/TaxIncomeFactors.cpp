/*
 * Collects the parts of a planet's tax income and combines them into a total. OfPlanet copies the
 * values of the moment, but GetTotal fetches the game speed scalar through the stored planet
 * pointer when it is called, so the planet must still exist then.
 */
#include "Game/Entity/Support/TaxIncomeFactors.h"

#include "Game/Core/GalaxyGameOptions.h"
#include "Game/Core/GameplayConstants.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityLookups.h"
#include "Game/Entity/Interfaces/IBuffContainer.h"
#include "Game/Entity/Interfaces/IPlanet.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Support/PlanetBonusType.h"
#include "Game/Entity/Support/Resource.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Player/IPlayer.h"
#include "Game/Research/ResearchFloatModifierType.h"

namespace Kvar
{
    TaxIncomeFactors TaxIncomeFactors::OfPlanet(const Entity& planet)
    {
        TaxIncomeFactors factors;
        factors.planet = &planet;
        const IPlanet* iPlanet = planet.GetIPlanetPtr();
        const IPlayerOwned* owned = planet.GetIPlayerOwnedPtr();
        const Entity* ownerEntity = owned != nullptr ? owned->GetPlayer() : nullptr;
        const IPlayer* owner = ownerEntity != nullptr ? ownerEntity->GetIPlayerPtr() : nullptr;
        // Returning here leaves the income parts at their default of 0, so GetTotal yields 0.
        if (iPlanet == nullptr || owner == nullptr)
        {
            return factors;
        }
        const Galaxy* galaxy = GalaxyOf(&planet);
        const GameplayConstants* constants =
            galaxy != nullptr ? galaxy->GetGameOptions().GetGameplayConstants() : nullptr;
        // Without a galaxy or constants the rate is 0, which removes only the population's tax;
        // the other factors are still filled in.
        const float taxRate = constants != nullptr ? constants->GetBaseTaxRatePerPopulation() : 0.0f;
        factors.base = taxRate * iPlanet->GetPopulation();
        factors.researchFactor = GameplayConstants::ModifierAsMultiplier(
            owner->GetResearchFloatModifier(ResearchFloatModifierType::PopulationTaxRateAdjustment));
        factors.upgradeIncome = iPlanet->GetUpgradeIncomeBonus(Resource::Credits);
        factors.bonus = iPlanet->GetPlanetFloatBonus(PlanetBonusType::AdditiveTaxIncome);
        factors.allegiance = iPlanet->GetAllegiance();
        const IBuffContainer* buffs = planet.GetIBuffContainerPtr();
        const float stolen =
            buffs != nullptr ? buffs->GetFloatModifierValue(BuffEntityModifierType::PlanetProductionStolen) : 0.0f;
        // The clamp keeps a stolen share above 1 from turning income into a loss: 1.25 stolen
        // gives -0.25, stored as 0.
        const float kept = 1.0f - stolen;
        factors.productionKept = kept > 0.0f ? kept : 0.0f;
        return factors;
    }

    float TaxIncomeFactors::GetTotal() const
    {
        // Allegiance scales the tax and the bonus but not the upgrade income. With base 10,
        // research factor 1.2, bonus 2, allegiance 0.5 and upgrade income 3, this is (12 + 2) *
        // 0.5 + 3 = 10.
        float total = (base * researchFactor + bonus) * allegiance + upgradeIncome;
        const Galaxy* galaxy = planet != nullptr ? GalaxyOf(planet) : nullptr;
        const GameplayConstants* constants =
            galaxy != nullptr ? galaxy->GetGameOptions().GetGameplayConstants() : nullptr;
        // Dereferencing galaxy is covered by the constants test, as constants are non-NULL only
        // when a galaxy was found.
        total *= GameplayConstants::ModifierAsMultiplier(
            constants != nullptr ? constants->GetIncomeRateGameSpeedScalar(*galaxy) : 0.0f);
        // An upkeep is paid in full whatever is stolen.
        if (total >= 0.0f)
        {
            total *= productionKept;
        }
        return total;
    }
}
