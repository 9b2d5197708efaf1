/*
 * Translates target filter values into string-table keys through three constant tables, where an
 * entry's position is the enumeration value it belongs to. The three ToStringID functions share
 * KeyOf, which does the range check, while TargetObjectHasStringID reads its table directly. The
 * tables are immutable and the functions keep no state, so they can be called in any order.
 */
#include "Game/Entity/Support/TargetFilterText.h"

#include "Engine/Debug/Verify.h"
#include "Game/Entity/Support/TargetConstraint.h"
#include "Game/Entity/Support/TargetObject.h"
#include "Game/Entity/Support/TargetOwnership.h"

namespace Kvar
{
    namespace
    {
        // SIZE is deduced from the array passed by reference, so the bound follows the table. With
        // the six ownership keys, 5 returns the last one, while 6 is reported and gives NULL.
        template <int SIZE>
        const char16_t* KeyOf(const char16_t* const (&keys)[SIZE], int value)
        {
            // The -1 test must come first: the short circuit keeps this legitimate "no value" from
            // reaching VerifyText and being reported.
            if (value == -1 || !VerifyText(value >= 0 && value < SIZE, u"false"))
            {
                return nullptr;
            }
            return keys[value];
        }

        // The entries follow the order of KVAR_TARGET_OWNERSHIP, so a value added there needs its
        // key at the same position here.
        constexpr const char16_t* OWNERSHIP_KEYS[] = {
            u"IDS_TARGETOWNERSHIP_PLAYER", u"IDS_TARGETOWNERSHIP_ALLIED",  u"IDS_TARGETOWNERSHIP_FRIENDLY",
            u"IDS_TARGETOWNERSHIP_ENEMY",  u"IDS_TARGETOWNERSHIP_NOOWNER", u"IDS_TARGETOWNERSHIP_ALLIEDORENEMY",
        };
        // Stops the build when the table and the enumeration differ in length. It can't detect two
        // swapped keys, which would show the wrong text.
        static_assert(sizeof(OWNERSHIP_KEYS) / sizeof(OWNERSHIP_KEYS[0]) == TargetOwnership::EnumSize);

        // The two nullptr entries hold the positions of PlaceHolderPlanetModule (6) and
        // PlaceHolderSpaceMine (8). Removing them would shift the later keys, such as SPACEMINE at
        // 7 and STAR at 9.
        constexpr const char16_t* OBJECT_KEYS[] = {
            u"IDS_TARGETOBJECT_CAPITALSHIP", u"IDS_TARGETOBJECT_FRIGATE",     u"IDS_TARGETOBJECT_ENVOYFRIGATE",
            u"IDS_TARGETOBJECT_FIGHTER",     u"IDS_TARGETOBJECT_PLANET",      u"IDS_TARGETOBJECT_ORBITMODULE",
            nullptr,                         u"IDS_TARGETOBJECT_SPACEMINE",   nullptr,
            u"IDS_TARGETOBJECT_STAR",        u"IDS_TARGETOBJECT_STARBASE",
        };
        static_assert(sizeof(OBJECT_KEYS) / sizeof(OBJECT_KEYS[0]) == TargetObject::EnumSize);

        // The order must be that of TargetConstraint, since the assertion below compares only the
        // lengths.
        constexpr const char16_t* CONSTRAINT_KEYS[] = {
            u"IDS_TARGETCONSTRAINT_NOTSELF",
            u"IDS_TARGETCONSTRAINT_LINKEDSQUAD",
            u"IDS_TARGETCONSTRAINT_LINKEDCARGOSHIP",
            u"IDS_TARGETCONSTRAINT_CANBECAPTURED",
            u"IDS_TARGETCONSTRAINT_CANBEJUMPBLOCKED",
            u"IDS_TARGETCONSTRAINT_CANPHASEDODGE",
            u"IDS_TARGETCONSTRAINT_CANHAVEFIGHTERS",
            u"IDS_TARGETCONSTRAINT_CANHAVESHIELDS",
            u"IDS_TARGETCONSTRAINT_CANSPREADWEAPONDAMAGE",
            u"IDS_TARGETCONSTRAINT_HASABILITYWITHCOOLDOWN",
            // Spelled so in the string tables.
            u"IDS_TARGETCONSTRAINT_HASANTMATTERPOOL",
            u"IDS_TARGETCONSTRAINT_HASPHASEMISSILES",
            u"IDS_TARGETCONSTRAINT_HASPOPULATION",
            u"IDS_TARGETCONSTRAINT_HASENERGYWEAPONS",
            u"IDS_TARGETCONSTRAINT_HASHULLDAMAGE",
            u"IDS_TARGETCONSTRAINT_HASSHIELDDAMAGE",
            u"IDS_TARGETCONSTRAINT_ANTIMATTERSHORTAGE",
            u"IDS_TARGETCONSTRAINT_HASWEAPONS",
            u"IDS_TARGETCONSTRAINT_ISCARGOSHIP",
            u"IDS_TARGETCONSTRAINT_ISCOLONIZABLE",
            u"IDS_TARGETCONSTRAINT_ISEXPLORED",
            u"IDS_TARGETCONSTRAINT_ISRESOURCEEXTRACTOR",
            u"IDS_TARGETCONSTRAINT_ISMOVINGTOLOCALORBITBODY",
            u"IDS_TARGETCONSTRAINT_ISPSI",
            u"IDS_TARGETCONSTRAINT_WITHINCURRENTSOLARSYSTEM",
            u"IDS_TARGETCONSTRAINT_MODULEUNDERCONSTRUCTION",
            u"IDS_TARGETCONSTRAINT_ISACTIVELYBEINGCONSTRUCTED",
            u"IDS_TARGETCONSTRAINT_NOTACTIVELYBEINGCONSTRUCTED",
            u"IDS_TARGETCONSTRAINT_ISHOMEWORLD",
            u"IDS_TARGETCONSTRAINT_NOTINVULNERABLE",
        };
        static_assert(sizeof(CONSTRAINT_KEYS) / sizeof(CONSTRAINT_KEYS[0]) == TargetConstraint::EnumSize);
    }

    const char16_t* TargetOwnershipToStringID(int ownership) { return KeyOf(OWNERSHIP_KEYS, ownership); }
    // A placeholder kind passes the range check and returns its NULL entry without a report.
    const char16_t* TargetObjectToStringID(int object) { return KeyOf(OBJECT_KEYS, object); }
    // Tests the range itself instead of calling KeyOf, so a value outside the enumeration gives
    // false without a report.
    bool TargetObjectHasStringID(int object) { return object >= 0 && object < TargetObject::EnumSize && OBJECT_KEYS[object] != nullptr; }
    const char16_t* TargetConstraintToStringID(int constraint) { return KeyOf(CONSTRAINT_KEYS, constraint); }
}
