/*
 * Gives each ranking category its name's string ID and each group its three measured categories,
 * both from constant tables indexed by the enum value.
 */
#include "Game/Player/PlayerRankingType.h"

namespace Kvar
{
    const char16_t* PlayerRankingType::GetNameStringID(int e)
    {
        // The entries follow the enum's order; the assert below catches a missing or surplus
        // entry, but not two that are swapped.
        static constexpr const char16_t* STRING_IDS[] = {
            u"IDSPlayerRankingNameMilitary",       u"IDSPlayerRankingNameCivilian",
            u"IDSPlayerRankingNameEconomy",        u"IDSPlayerRankingNameDiplomacy",
            u"IDSPlayerRankingNameCapitalShip",    u"IDSPlayerRankingNameFleet",
            u"IDSPlayerRankingNameTacticalModule", u"IDSPlayerRankingNameCulture",
            u"IDSPlayerRankingNamePlanetsOwned",   u"IDSPlayerRankingNameResearch",
            u"IDSPlayerRankingNameCreditIncome",   u"IDSPlayerRankingNameMetalIncome",
            u"IDSPlayerRankingNameCrystalIncome",  u"IDSPlayerRankingNameRelationship",
            u"IDSPlayerRankingNameDiplomaticPoints", u"IDSPlayerRankingNameEnvoyBonuses",
        };
        static_assert(sizeof(STRING_IDS) / sizeof(STRING_IDS[0]) == EnumSize);
        // Asked for every category the screens list, so no report here.
        if (e < 0 || e >= EnumSize)
        {
            return nullptr;
        }
        return STRING_IDS[e];
    }

    FixedVector<PlayerRankingType::Enum, 3> PlayerRankingType::GetSubTypes(int group)
    {
        // One row per group, in the order Military, Civilian, Economy, Diplomacy. The order within
        // a row does not affect the sum PlayerRanking makes of it.
        static constexpr Enum SUB_TYPES[][3] = {
            {Fleet, TacticalModule, CapitalShip},
            {PlanetsOwned, Research, Culture},
            {CreditIncome, MetalIncome, CrystalIncome},
            {DiplomaticPoints, Relationship, EnvoyBonuses},
        };
        FixedVector<Enum, 3> subTypes;
        // Keeps the index inside the table; a measured category gets an empty list, so a caller's
        // loop over it does nothing.
        if (group < Military || group > Diplomacy)
        {
            Verify(false);
            return subTypes;
        }
        for (Enum subType : SUB_TYPES[group])
        {
            subTypes.Add(subType);
        }
        return subTypes;
    }
}
