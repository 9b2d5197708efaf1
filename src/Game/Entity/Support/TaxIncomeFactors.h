#pragma once
// What a planet's tax income is made of, and its total in credits per
// second as the economy applies it (below 0 an upkeep): the population's tax
// scaled by the owner's research plus the bonuses, times the allegiance,
// plus the upgrade paths' income, at the income speed; a positive total
// keeps only the share of production not stolen. An unowned planet (or one
// whose owner has no player) has only its production share.

namespace Kvar
{
    class Entity;

    class TaxIncomeFactors
    {
    public:
        // The factors of the planet now.
        static TaxIncomeFactors OfPlanet(const Entity& planet);

        float GetTotal() const;

        const Entity* planet = nullptr;
        float base = 0.0f;
        float researchFactor = 0.0f;
        float upgradeIncome = 0.0f;
        float bonus = 0.0f;
        float allegiance = 0.0f;
        float productionKept = 1.0f;
    };
}
