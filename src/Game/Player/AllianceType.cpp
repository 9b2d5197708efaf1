/*
 * Maps agreement kinds and refusal reasons to the string table keys of their texts, and tells
 * pacts from alliances. Each table is indexed directly by its enum value, so the order of the
 * entries is part of the data and must follow the X-macro lists in the header. The string getters
 * go through one bounds-checked lookup, which answers null for a value outside the enum. The
 * results are keys and not display text, and they point to constants that nobody has to free.
 */
#include "Game/Player/AllianceType.h"

namespace Kvar
{
    namespace
    {
        // The keys as the string tables hold them: the early types and the
        // pacts were named by two different conventions.
        constexpr const char16_t* NAME_STRING_IDS[] = {
            u"IDSAllianceTypeNameTrade",
            u"IDSAllianceTypeNameExternalVision",
            u"IDSAllianceTypeNameInternalVision",
            u"IDSAllianceTypeNameCeaseFire",
            u"IDSAllianceTypeNamePeaceTreaty",
            u"IDSAllianceTypeNameResearchPact",
            u"IDSAllianceTypeNameEfficiencyPact",
            u"IDS_RESEARCHSUBJECT_PACT_ANTIMATTER_NAME",
            u"IDS_RESEARCHSUBJECT_PACT_ARMOR_NAME",
            u"IDS_RESEARCHSUBJECT_PACT_BEAM_NAME",
            u"IDS_RESEARCHSUBJECT_PACT_CULTURE_NAME",
            u"IDS_RESEARCHSUBJECT_PACT_METALCRYSTAL_NAME",
            u"IDS_RESEARCHSUBJECT_PACT_THRUSTER_NAME",
            u"IDS_RESEARCHSUBJECT_PACT_PHASEJUMP_NAME",
            u"IDS_RESEARCHSUBJECT_PACT_PLANETBOMBING_NAME",
            u"IDS_RESEARCHSUBJECT_PACT_SHIELD_NAME",
            u"IDS_RESEARCHSUBJECT_PACT_MARKET_NAME",
            u"IDS_RESEARCHSUBJECT_PACT_ENERGY_WEAPON_COOLDOWN_NAME",
            u"IDS_RESEARCHSUBJECT_PACT_MASS_REDUCTION_NAME",
            u"IDS_RESEARCHSUBJECT_PACT_SUPPLY_NAME",
            u"IDS_RESEARCHSUBJECT_PACT_TACTICALSLOTS_NAME",
            u"IDS_RESEARCHSUBJECT_PACT_WEAPONCOOLDOWN_NAME",
            u"IDS_RESEARCHSUBJECT_PACT_TRADE_NAME",
        };
        // Runs parallel to NAME_STRING_IDS: one enum value picks the same agreement in both, as 7
        // (AntimatterPact) picks the two ANTIMATTER keys. A new type needs an entry at the same
        // place in each table.
        constexpr const char16_t* DESC_STRING_IDS[] = {
            u"IDSAllianceTypeDescTrade",
            u"IDSAllianceTypeDescExternalVision",
            u"IDSAllianceTypeDescInternalVision",
            u"IDSAllianceTypeDescCeaseFire",
            u"IDSAllianceTypeDescPeaceTreaty",
            u"IDSAllianceTypeDescResearchPact",
            u"IDSAllianceTypeDescEfficiencyPact",
            u"IDS_RESEARCHSUBJECT_PACT_ANTIMATTER_DESCRIPTION",
            u"IDS_RESEARCHSUBJECT_PACT_ARMOR_DESCRIPTION",
            u"IDS_RESEARCHSUBJECT_PACT_BEAM_DESCRIPTION",
            u"IDS_RESEARCHSUBJECT_PACT_CULTURE_DESCRIPTION",
            u"IDS_RESEARCHSUBJECT_PACT_METALCRYSTAL_DESCRIPTION",
            u"IDS_RESEARCHSUBJECT_PACT_THRUSTER_DESCRIPTION",
            u"IDS_RESEARCHSUBJECT_PACT_PHASEJUMP_DESCRIPTION",
            u"IDS_RESEARCHSUBJECT_PACT_PLANETBOMBING_DESCRIPTION",
            u"IDS_RESEARCHSUBJECT_PACT_SHIELD_DESCRIPTION",
            u"IDS_RESEARCHSUBJECT_PACT_MARKET_DESCRIPTION",
            u"IDS_RESEARCHSUBJECT_PACT_ENERGY_WEAPON_COOLDOWN_DESCRIPTION",
            u"IDS_RESEARCHSUBJECT_PACT_MASS_REDUCTION_DESCRIPTION",
            u"IDS_RESEARCHSUBJECT_PACT_SUPPLY_DESCRIPTION",
            u"IDS_RESEARCHSUBJECT_PACT_TACTICALSLOTS_DESCRIPTION",
            u"IDS_RESEARCHSUBJECT_PACT_WEAPONCOOLDOWN_DESCRIPTION",
            u"IDS_RESEARCHSUBJECT_PACT_TRADE_DESCRIPTION",
        };
        // The asserts catch a missing or extra entry but not two swapped ones, which would compile
        // and give the wrong text.
        static_assert(sizeof(NAME_STRING_IDS) / sizeof(NAME_STRING_IDS[0]) == AllianceType::EnumSize);
        static_assert(sizeof(DESC_STRING_IDS) / sizeof(DESC_STRING_IDS[0]) == AllianceType::EnumSize);

        // The doubled "IDSIDS" of two keys is how the string tables spell them.
        constexpr const char16_t* CAN_CHANGE_STRING_IDS[] = {
            nullptr,
            u"IDSCanChangeAllianceDisabledByGameSettings",
            u"IDSIDSCanChangeAllianceOneOrMorePlayersHasLost",
            u"IDSIDSCanChangeAllianceNeedCeaseFire",
            u"IDSCanChangeAllianceMustGoToWar",
            u"IDSCanChangeAllianceNeedMoreResearch",
            u"IDSCanChangeAllianceTargetPlayerCannotAccept",
            u"IDSCanChangeAllianceAlreadyHasPact",
            u"IDSCanChangeAllianceTargetPlayerAlreadyHasPact",
            u"IDSCanChangeAllianceNeedsBetterRelationship",
            u"IDSCanChangeAllianceTargetPlayerNeedsBetterRelationship",
        };
        static_assert(sizeof(CAN_CHANGE_STRING_IDS) / sizeof(CAN_CHANGE_STRING_IDS[0]) ==
                      CanChangeAllianceStatus::EnumSize);

        // A negative or too large value fails the Verify and gives null, so callers must be ready
        // for null even though the tables cover the whole enum.
        const char16_t* Lookup(const char16_t* const* table, int count, int e)
        {
            if (e < 0 || e >= count)
            {
                Verify(false);
                return nullptr;
            }
            return table[e];
        }
    }

    // Relies on the declaration order: everything from ResearchPact (5) up to TradeIncomePact (22)
    // is a pact, so PeaceTreaty (4) is not, nor is EnumSize (23) itself. An alliance proper must
    // be added before ResearchPact to stay out of this range.
    bool AllianceType::IsPact(int e)
    {
        return e >= ResearchPact && e < EnumSize;
    }

    const char16_t* AllianceType::GetNameStringID(int e)
    {
        return Lookup(NAME_STRING_IDS, EnumSize, e);
    }

    const char16_t* AllianceType::GetDescStringID(int e)
    {
        return Lookup(DESC_STRING_IDS, EnumSize, e);
    }

    const char16_t* CanChangeAllianceStatus::GetStringID(int e)
    {
        // No refusal means no text, so null here is a normal answer and not an error. The null at
        // index 0 of the table keeps the other reasons at their own values.
        if (e == CanChange)
        {
            return nullptr;
        }
        return Lookup(CAN_CHANGE_STRING_IDS, EnumSize, e);
    }
}
