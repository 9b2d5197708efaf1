/*
 * Tells, for a float modifier type, how its value is written and which entities it speaks for, by
 * looking the type up in a table fixed at compile time. Get is the way in: it checks the type,
 * then uses it directly as the index into ROWS, or hands out NO_ROW when it is out of range. There
 * is no search and no type stored in a row, so a row belongs to a type by position alone. The rows
 * are plain data; formatting a value and acting on a contribution are left to the caller.
 */
#include "Game/HUD/ResearchModifierGrouping.h"

#include "Engine/Debug/Verify.h"
#include "Game/Entity/Support/PlanetModuleRoleType.h"

namespace Kvar
{
    namespace
    {
        using Contribution = ResearchModifierGrouping::Contribution;
        using Row = ResearchModifierGrouping::Row;
        // The short names keep each table row on one line. They have to be constant expressions,
        // because the constexpr table takes them as initialisers. The numbers are those
        // String::FormatValue is given, so they skip 1 and must follow that function.
        constexpr int WHOLE = ResearchModifierGrouping::WHOLE;
        // A kind of its own (2), distinct from WHOLE (0); the two HullPointsMaxBonusPerArmorPoint
        // rows are the ones that use it.
        constexpr int ROUNDED = ResearchModifierGrouping::ROUNDED;
        // ScuttleWindow::FormatTime passes the same kind as a bare 3, so renumbering the kinds
        // means changing it there too.
        constexpr int ONE_DECIMAL = ResearchModifierGrouping::ONE_DECIMAL;
        constexpr int TWO_DECIMALS = ResearchModifierGrouping::TWO_DECIMALS;
        constexpr int PERCENT = ResearchModifierGrouping::PERCENT;

        // The type name behind each row is a comment the compiler does not check, so the enum
        // order has to be kept by hand. The contribution decides which values count: Kind fills
        // value0, Roles fills value0 and, for a second role, value1, while None and WeaponClass
        // leave both at -1. ShipBuildRateAdjustment is the one row with two roles. Do not copy a
        // filter kind from a neighbouring row: TacticalStructureWeaponDamageAdjustment has 20, but
        // the two rows after it have 19.
        constexpr Row ROWS[] = {
            {PERCENT, Contribution::None, -1, -1}, // AllegianceFromCultureMaxPerc
            {PERCENT, Contribution::Kind, 3, -1}, // AntimatterCapacityAdjustment
            {PERCENT, Contribution::Kind, 3, -1}, // AntimatterRegenAdjustment
            {ONE_DECIMAL, Contribution::None, -1, -1}, // ArmorBaseAdjustment
            {PERCENT, Contribution::Kind, 6, -1}, // BombingDamageAsDamageDealerAdjustment
            {PERCENT, Contribution::None, -1, -1}, // BombingDamageAsDamageTargetAdjustment
            {PERCENT, Contribution::Kind, 6, -1}, // BombingPopulationKilledAsDamageDealerAdjustment
            {PERCENT, Contribution::None, -1, -1}, // BombingPopulationKilledPercAsDamageTarget
            {PERCENT, Contribution::Kind, 6, -1}, // BombingRangeAdjustment
            {PERCENT, Contribution::None, -1, -1}, // BountyBoughtAdjustment
            {PERCENT, Contribution::None, -1, -1}, // BountyCollectedAdjustment
            {PERCENT, Contribution::Kind, 2, -1}, // ChanceToIgnoreShieldsAsDamageTarget
            {ONE_DECIMAL, Contribution::None, -1, -1}, // CultureAntimatterRegenAmount
            {PERCENT, Contribution::None, -1, -1}, // CultureResistPercent
            {PERCENT, Contribution::None, -1, -1}, // CultureShieldMitigationAdjustment
            {PERCENT, Contribution::Roles, PlanetModuleRoleType::CULTURE, -1}, // CultureSpreadDecayAdjustment
            {PERCENT, Contribution::Roles, PlanetModuleRoleType::CULTURE, -1}, // CultureSpreadRateAdjustment
            {PERCENT, Contribution::None, -1, -1}, // CultureWeaponDamageAdjustment
            {PERCENT, Contribution::None, -1, -1}, // CultureEnemyBuildRateAdjustment
            {PERCENT, Contribution::Kind, 10, -1}, // CapitalShipAngularThrustAdjustment
            {PERCENT, Contribution::Kind, 10, -1}, // CapitalShipAccelerationAdjustment
            {PERCENT, Contribution::None, -1, -1}, // CapitalShipCultureProtectRateAdjustment
            {WHOLE, Contribution::None, -1, -1}, // CapitalShipMaxSlots
            {PERCENT, Contribution::None, -1, -1}, // CapitalShipMaxSlotLevel
            {WHOLE, Contribution::Kind, 10, -1}, // CapitalShipMaxTrainableLevel
            {WHOLE, Contribution::Kind, 10, -1}, // CapitalShipWeaponTargetPerBankAdjustment
            {PERCENT, Contribution::Roles, PlanetModuleRoleType::METALEXTRACTOR, -1}, // ExtractionRateMetalAdjustment
            {PERCENT, Contribution::Roles, PlanetModuleRoleType::CRYSTALEXTRACTOR, -1}, // ExtractionRateCrystalAdjustment
            {PERCENT, Contribution::None, -1, -1}, // ExtractionRateFromResourceFocus
            {PERCENT, Contribution::None, -1, -1}, // CreditCostAdjustment
            {PERCENT, Contribution::None, -1, -1}, // ResourceCostAdjustment
            {PERCENT, Contribution::None, -1, -1}, // DerivativeCreditsFromPurchasesPercent
            {PERCENT, Contribution::None, -1, -1}, // DerivativeCreditsFromTradePercent
            {PERCENT, Contribution::Kind, 10, -1}, // ExperienceAwardedAdjustment
            {TWO_DECIMALS, Contribution::Kind, 10, -1}, // ExperienceConstantGainRate
            {WHOLE, Contribution::Kind, 10, -1}, // ExperienceConstantGainLevelCap
            {WHOLE, Contribution::Roles, PlanetModuleRoleType::HANGARDEFENSE, -1}, // HangarFightersPerSquadAdjustment
            {PERCENT, Contribution::None, -1, -1}, // CarrierFightersPerSquadAdjustment
            {PERCENT, Contribution::Kind, 1, -1}, // HullPointsMaxAdjustment
            {PERCENT, Contribution::Kind, 1, -1}, // HullPointsRegenAdjustment
            {ROUNDED, Contribution::Kind, 1, -1}, // HullPointsMaxBonusPerArmorPointMax
            {ROUNDED, Contribution::Kind, 1, -1}, // HullPointsMaxBonusPerArmorPoint
            {PERCENT, Contribution::None, -1, -1}, // IncomePercLost
            {PERCENT, Contribution::None, -1, -1}, // CargoShipMaxHullPointsAdjustment
            {PERCENT, Contribution::Kind, 7, -1}, // HyperspaceAntimatterCostAdjustment
            {PERCENT, Contribution::Kind, 7, -1}, // HyperspaceChargeUpRateAdjustment
            {PERCENT, Contribution::Kind, 7, -1}, // HyperspaceExitDistanceAdjustment
            {PERCENT, Contribution::Kind, 7, -1}, // HyperspaceBetweenSystemSpeedAdjustment
            {PERCENT, Contribution::Kind, 7, -1}, // HyperspaceInSystemSpeedAdjustment
            {PERCENT, Contribution::Roles, PlanetModuleRoleType::PHASEGATE, -1}, // HyperspaceSpeedPhaseGateAdjustment
            {PERCENT, Contribution::None, -1, -1}, // PlanetHealthRegenRateAdjustment
            {PERCENT, Contribution::None, -1, -1}, // PlanetPopulationCapAdjustment
            {WHOLE, Contribution::None, -1, -1}, // PlanetSlotsCivilianIncrease
            {PERCENT, Contribution::None, -1, -1}, // PlanetSlotsShipsAdjustment
            {WHOLE, Contribution::None, -1, -1}, // PlanetSlotsTacticalIncrease
            {PERCENT, Contribution::None, -1, -1}, // PlanetUpgradeBuildRateAdjustment
            {PERCENT, Contribution::None, -1, -1}, // PlanetUpgradeCostAdjustment
            {PERCENT, Contribution::None, -1, -1}, // PopulationGrowthRateAdjustment
            {PERCENT, Contribution::None, -1, -1}, // PopulationTaxRateAdjustment
            {PERCENT, Contribution::None, -1, -1}, // MassReduction
            {PERCENT, Contribution::None, -1, -1}, // ModuleBuildRateAdjustment
            {PERCENT, Contribution::Kind, 17, -1}, // ModuleCostForSimilarTypesAdjustment
            {PERCENT, Contribution::None, -1, -1}, // QuestDeadlineAdjustment
            {PERCENT, Contribution::None, -1, -1}, // QuestFailureHappinessAdjustment
            {PERCENT, Contribution::None, -1, -1}, // QuestRewardHappinessAdjustment
            {PERCENT, Contribution::None, -1, -1}, // RebellionLevel
            {PERCENT, Contribution::Kind, 12, -1}, // RefineryShipCapacityAdjustment
            {TWO_DECIMALS, Contribution::None, -1, -1}, // RelationshipBonus
            {TWO_DECIMALS, Contribution::None, -1, -1}, // SelfRelationshipBonus
            {PERCENT, Contribution::None, -1, -1}, // ResearchBuildRateAdjustment
            {PERCENT, Contribution::None, -1, -1}, // ResearchCostAdjustment
            {PERCENT, Contribution::None, -1, -1}, // SalvageWreckagePercent
            {PERCENT, Contribution::Kind, 16, -1}, // ScuttleRateAdjustment
            {PERCENT, Contribution::Kind, 16, -1}, // ScuttleValueAdjustment
            {PERCENT, Contribution::Kind, 2, -1}, // ShieldPointsMaxAdjustment
            {PERCENT, Contribution::Kind, 2, -1}, // ShieldPointsRegenAdjustment
            {PERCENT, Contribution::Kind, 2, -1}, // ShieldMaxMitigationAdjustment
            {PERCENT, Contribution::Roles, PlanetModuleRoleType::FRIGATEFACTORY, PlanetModuleRoleType::CAPITALSHIPFACTORY}, // ShipBuildRateAdjustment
            {WHOLE, Contribution::None, -1, -1}, // ShipMaxSlots
            {PERCENT, Contribution::None, -1, -1}, // ShipMaxSlotLevel
            {ONE_DECIMAL, Contribution::Kind, 18, -1}, // StarBaseArmorAdjustment
            {PERCENT, Contribution::None, -1, -1}, // StarBaseBuildRateAtEnemyOrbitBodyAdjustment
            {PERCENT, Contribution::Kind, 18, -1}, // StarBaseHullPointsMaxAdjustment
            {PERCENT, Contribution::Kind, 18, -1}, // StarBaseShieldPointsMaxAdjustment
            {PERCENT, Contribution::Kind, 18, -1}, // StarBaseShieldPointsRegenAdjustment
            {PERCENT, Contribution::Kind, 18, -1}, // StarBaseWeaponDamageAdjustment
            {WHOLE, Contribution::Kind, 18, -1}, // StarBaseWeaponTargetPerBankAdjustment
            {PERCENT, Contribution::None, -1, -1}, // BlackMarketBuyPriceAdjustment
            {PERCENT, Contribution::None, -1, -1}, // BlackMarketSellPriceAdjustment
            {PERCENT, Contribution::Kind, 11, -1}, // CargoShipCapacityAdjustment
            {PERCENT, Contribution::Kind, 20, -1}, // TacticalStructureWeaponDamageAdjustment
            {PERCENT, Contribution::Kind, 19, -1}, // TacticalStructureHullPointsMaxAdjustment
            {ONE_DECIMAL, Contribution::Kind, 19, -1}, // TacticalStructureArmorAdjustment
            {TWO_DECIMALS, Contribution::None, -1, -1}, // TemporaryRelationshipFromGiveResourceMaxAdjustment
            {PERCENT, Contribution::None, -1, -1}, // TemporaryRelationshipFromGiveCreditsValueAdjustment
            {PERCENT, Contribution::None, -1, -1}, // TemporaryRelationshipFromGiveMetalValueAdjustment
            {PERCENT, Contribution::None, -1, -1}, // TemporaryRelationshipFromGiveCrystalValueAdjustment
            {PERCENT, Contribution::Kind, 13, -1}, // TradeGoodsValueAdjustment
            {PERCENT, Contribution::None, -1, -1}, // CargoShipArmorBaseAdjustment
            {PERCENT, Contribution::None, -1, -1}, // CargoShipHullPointsMaxAdjustment
            {PERCENT, Contribution::WeaponClass, -1, -1}, // WeaponDamageAdjustment
            {PERCENT, Contribution::WeaponClass, -1, -1}, // WeaponIgnoresShieldsAdjustment
            {PERCENT, Contribution::WeaponClass, -1, -1}, // WeaponRangeAdjustment
            {PERCENT, Contribution::WeaponClass, -1, -1}, // WeaponRateOfFireAdjustment
            {WHOLE, Contribution::Kind, 22, -1}, // WeaponTargetsPerBankAdjustmentCapitalShipsOrStarbases
        };
        // Stops the build when a type is added or removed without its row. This works because ROWS
        // has no written size, so the compiler counts the initialisers; with a size of EnumSize,
        // missing rows would be filled with zeros (value0 0 instead of -1) and the check would
        // hold regardless. Only the count is compared: two swapped rows still compile, and each
        // type then gets the other's format and grouping.
        static_assert(sizeof(ROWS) / sizeof(ROWS[0]) == ResearchFloatModifierType::EnumSize, "one row per type");

        // Kept apart from ROWS so that the row count still matches the enum. It needs static
        // lifetime, since Get returns a reference and a local row would be gone before the caller
        // could read it.
        constexpr Row NO_ROW{PERCENT, Contribution::None, -1, -1};
    }

    // The parameter is a plain int, so the compiler does not stop a number that is no type, and
    // the range is tested here. The reference points to constant data that lasts as long as the
    // program, so a caller may keep it without copying. For example, 1 gives the second row:
    // PERCENT, Kind, 3.
    const Row& ResearchModifierGrouping::Get(int modifierType)
    {
        // Both ends matter: -1 and EnumSize itself, one past the last row, would read outside the
        // array. The result of the check steers the branch, so a bad type does not reach the
        // table.
        if (!Verify(modifierType >= 0 && modifierType < ResearchFloatModifierType::EnumSize))
        {
            return NO_ROW;
        }
        // No offset is applied, so type 0 is the first row.
        return ROWS[modifierType];
    }
}
