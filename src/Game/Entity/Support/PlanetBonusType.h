#pragma once
// What a planet bonus adds to its planet. The float kinds are sums of
// percentages or amounts; the two int kinds are counts kept apart because
// they are read as whole numbers (module constructors, achievements).

#include "Engine/Archive/EnumText.h"

#define KVAR_PLANET_BONUS_TYPE(X, XN) \
    X(AdditiveCultureSpreadPerc)      \
    X(AdditivePopulation)             \
    X(AdditivePlanetHealth)           \
    X(AdditiveSlotsCivilian)          \
    X(AdditiveSlotsTactical)          \
    X(AdditiveTaxIncome)              \
    X(AdditiveTradeIncomePerc)        \
    X(MetalIncomePerc)                \
    X(CrystalIncomePerc)              \
    X(GravityWellRadiusPerc)          \
    X(ModuleBuildCostPerc)            \
    X(ModuleBuildRatePerc)            \
    X(PlanetUpgradeBuildCostPerc)     \
    X(PlanetUpgradeBuildRatePerc)     \
    X(PopulationGrowthPerc)

#define KVAR_PLANET_BONUS_INT_TYPE(X, XN) \
    X(ModuleConstructors)                 \
    X(SpacePonies)

namespace Kvar
{
    KVAR_NAMED_ENUM(PlanetBonusType, KVAR_PLANET_BONUS_TYPE)
    KVAR_NAMED_ENUM(PlanetBonusIntType, KVAR_PLANET_BONUS_INT_TYPE)
}
