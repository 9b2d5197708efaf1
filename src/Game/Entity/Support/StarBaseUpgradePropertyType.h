/*
 * Defines the valued and the flag properties of star base upgrades and says how the valued ones
 * appear on info cards. The position of a name in its list is its value, and that value indexes
 * the per-stage arrays as well as the display name table. The info card functions accept one
 * unbroken run of values, so the order of the list carries meaning beyond the names. Both first
 * reject values outside the enum, then those outside the run.
 */
#pragma once
// The flag properties of a star base upgrade share this file with the valued
// ones: both are read from the same upgrade stage definitions.

#include "Engine/Archive/EnumText.h"
#include "Engine/Debug/Verify.h"

// WeaponDamage and Population mark the ends of the info card run. A property inserted between them
// becomes visible on cards and needs a display name at the matching place and a display kind; one
// placed outside them needs neither.
#define KVAR_STAR_BASE_UPGRADE_PROPERTY_TYPE(X, XN) \
    X(WeaponUpgradeLevel)                           \
    X(WeaponDamage)                                 \
    X(MaxHullPoints)                                \
    X(HullPointRestoreRate)                         \
    X(MaxShieldPoints)                              \
    X(ShieldPointRestoreRate)                       \
    X(MaxShieldMitigation)                          \
    X(BaseArmorPoints)                              \
    X(MaxNumSquads)                                 \
    X(FrigateBuildRate)                             \
    X(BaseTradeIncomeRate)                          \
    X(CultureSpreadRate)                            \
    X(EnemyCultureRepelRate)                        \
    X(MaxAllegianceBonus)                           \
    X(MaxAntiMatterPoints)                          \
    X(AntiMatterRestoreRate)                        \
    X(Population)                                   \
    X(CultureMeshLevel)                             \
    X(TradePortMeshLevel)                           \
    X(AbilityALevel)                                \
    X(AbilityBLevel)                                \
    X(AbilityCLevel)                                \
    X(AbilityDLevel)

// A separate enum with its own numbering from 0, so a flag and a valued property can share a
// number. Each indexes its own array in a stage.
#define KVAR_STAR_BASE_UPGRADE_BOOL_PROPERTY_TYPE(X, XN) \
    X(CanPreventEnemyColonize)                           \
    X(CanPreventPlanetLossByBombing)

namespace Kvar
{
    // Only the properties from WeaponDamage to Population are shown on info
    // cards, so only they have a display name and a display kind; asking for
    // those of any other property is a caller error.
    KVAR_NAMED_ENUM_WITH_MEMBERS(StarBaseUpgradePropertyType, KVAR_STAR_BASE_UPGRADE_PROPERTY_TYPE,
                                 InvalidName::Named, OutOfRange::Report, static bool IsVisibleOnInfoCard(int e);)

    inline bool StarBaseUpgradePropertyType::IsVisibleOnInfoCard(int e)
    {
        // Both ends count. WeaponUpgradeLevel comes before the run, and the mesh and ability
        // levels come after it.
        return e >= WeaponDamage && e <= Population;
    }

    // The string ID of the property's name on info cards.
    inline const char16_t* StarBaseUpgradePropertyTypeDisplayName(int e)
    {
        // Entries follow the enum from WeaponDamage on, in the same order.
        static constexpr const char16_t* DISPLAY_NAMES[] = {
            u"IDS_STARBASEUPGRADEPROPERTYTYPE_WEAPONDAMAGE",
            u"IDS_STARBASEUPGRADEPROPERTYTYPE_MAXHULLPOINTS",
            u"IDS_STARBASEUPGRADEPROPERTYTYPE_HULLPOINTRESTORERATE",
            u"IDS_STARBASEUPGRADEPROPERTYTYPE_MAXSHIELDPOINTS",
            u"IDS_STARBASEUPGRADEPROPERTYTYPE_SHIELDPOINTRESTORERATE",
            u"IDS_STARBASEUPGRADEPROPERTYTYPE_MAXSHIELDMITIGATION",
            u"IDS_STARBASEUPGRADEPROPERTYTYPE_BASEARMORPOINTS",
            u"IDS_STARBASEUPGRADEPROPERTYTYPE_MAXNUMSQUADS",
            u"IDS_STARBASEUPGRADEPROPERTYTYPE_FRIGATEBUILDRATE",
            u"IDS_STARBASEUPGRADEPROPERTYTYPE_BASETRADEINCOMERATE",
            u"IDS_STARBASEUPGRADEPROPERTYTYPE_CULTURESPREADRATE",
            u"IDS_STARBASEUPGRADEPROPERTYTYPE_ENEMYCULTUREREPELRATE",
            u"IDS_STARBASEUPGRADEPROPERTYTYPE_MAXALLEGIANCEBONUS",
            u"IDS_STARBASEUPGRADEPROPERTYTYPE_MAXANTIMATTERPOINTS",
            u"IDS_STARBASEUPGRADEPROPERTYTYPE_ANTIMATTERRESTORERATE",
            u"IDS_STARBASEUPGRADEPROPERTYTYPE_POPULATION",
        };
        // This catches a missing or surplus name, 16 being expected for the present run, but not
        // two names in swapped places. Order has to be kept by hand.
        static_assert(sizeof(DISPLAY_NAMES) / sizeof(DISPLAY_NAMES[0]) ==
                      StarBaseUpgradePropertyType::Population - StarBaseUpgradePropertyType::WeaponDamage + 1);
        // Values outside the enum are caught apart from real properties that are merely not shown,
        // so the two mistakes are reported differently. Both give null, which a caller must not
        // take for a string ID.
        if (e < 0 || e >= StarBaseUpgradePropertyType::EnumSize)
        {
            Verify(false);
            return nullptr;
        }
        if (!VerifyText(StarBaseUpgradePropertyType::IsVisibleOnInfoCard(e), u"IsVisibleOnInfoCard(e)"))
        {
            return nullptr;
        }
        // The table starts at WeaponDamage rather than at 0. MaxHullPoints is one past it and
        // takes entry 1; FrigateBuildRate is eight past it and takes entry 8.
        return DISPLAY_NAMES[e - StarBaseUpgradePropertyType::WeaponDamage];
    }

    // How an info card formats the property's value, as a FormatValue kind:
    // 0 whole number, 2 "%.0f", 3 "%.1f", 5 percentage of the value times 100.
    inline int StarBaseUpgradePropertyTypeDisplayKind(int e)
    {
        if (e < 0 || e >= StarBaseUpgradePropertyType::EnumSize)
        {
            Verify(false);
            // 0 is a valid kind too, so the result alone does not show that the request was
            // refused.
            return 0;
        }
        if (!VerifyText(StarBaseUpgradePropertyType::IsVisibleOnInfoCard(e), u"IsVisibleOnInfoCard(e)"))
        {
            return 0;
        }
        switch (e)
        {
        // These four hold fractions: 0.25 is shown as 25 percent.
        case StarBaseUpgradePropertyType::WeaponDamage:
        case StarBaseUpgradePropertyType::MaxShieldMitigation:
        case StarBaseUpgradePropertyType::FrigateBuildRate:
        case StarBaseUpgradePropertyType::MaxAllegianceBonus:
            return 5;
        // Pool sizes and population are shown without decimals.
        case StarBaseUpgradePropertyType::MaxHullPoints:
        case StarBaseUpgradePropertyType::MaxShieldPoints:
        case StarBaseUpgradePropertyType::MaxAntiMatterPoints:
        case StarBaseUpgradePropertyType::Population:
            return 2;
        // Rates and armor can be small, so they keep one decimal: 1.5 would otherwise lose its
        // half.
        case StarBaseUpgradePropertyType::HullPointRestoreRate:
        case StarBaseUpgradePropertyType::ShieldPointRestoreRate:
        case StarBaseUpgradePropertyType::BaseArmorPoints:
        case StarBaseUpgradePropertyType::BaseTradeIncomeRate:
        case StarBaseUpgradePropertyType::CultureSpreadRate:
        case StarBaseUpgradePropertyType::EnemyCultureRepelRate:
        case StarBaseUpgradePropertyType::AntiMatterRestoreRate:
            return 3;
        // Of the visible properties only MaxNumSquads gets here, as a whole number. A newly
        // visible property without a case of its own would be formatted the same way.
        default:
            return 0;
        }
    }

    KVAR_NAMED_ENUM(StarBaseUpgradeBoolPropertyType, KVAR_STAR_BASE_UPGRADE_BOOL_PROPERTY_TYPE)
}
