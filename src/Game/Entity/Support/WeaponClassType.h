#pragma once

#include "Engine/Archive/EnumText.h"

#define KVAR_WEAPON_CLASS_TYPE(X, XN) \
    X(AUTOCANNON)                     \
    X(BEAM)                           \
    X(CAPITALABILITY)                 \
    X(CHAOSBOLT)                      \
    X(DART)                           \
    X(FLASHBEAM)                      \
    X(GAUSS)                          \
    X(ION)                            \
    X(LASERTECH)                      \
    X(LASERPSI)                       \
    X(MISSILE)                        \
    X(PHASEMISSILE)                   \
    X(PLANETBOMBARDMENT)              \
    X(PLASMA)                         \
    X(PULSEGUN)                       \
    X(SPIRITBLADE)                    \
    X(WAVE)

// The names are upper case already, so a display string ID is the prefix
// followed by the name itself.
#define KVAR_WEAPON_CLASS_TYPE_DISPLAY_NAME(identifier) u"IDS_WEAPONCLASSTYPE_" #identifier,
#define KVAR_WEAPON_CLASS_TYPE_DISPLAY_NAME_NAMED(identifier, text) u"IDS_WEAPONCLASSTYPE_" text,

namespace Kvar
{
    KVAR_NAMED_ENUM(WeaponClassType, KVAR_WEAPON_CLASS_TYPE)

    // The string ID of the weapon class's display name; NULL for a value
    // without one.
    inline const char16_t* WeaponClassTypeDisplayName(int weaponClass)
    {
        static constexpr const char16_t* DISPLAY_NAMES[] = {
            KVAR_WEAPON_CLASS_TYPE(KVAR_WEAPON_CLASS_TYPE_DISPLAY_NAME, KVAR_WEAPON_CLASS_TYPE_DISPLAY_NAME_NAMED)};
        static_assert(sizeof(DISPLAY_NAMES) / sizeof(DISPLAY_NAMES[0]) == WeaponClassType::EnumSize);
        if (weaponClass < 0 || weaponClass >= WeaponClassType::EnumSize)
        {
            return nullptr;
        }
        return DISPLAY_NAMES[weaponClass];
    }
}
