/*
 * Reads, writes and checks ability definitions, and searches their actions for a range or a target
 * filter. One Transfer serves both directions; several enum values it passes decide which further
 * keys follow. While reading, it calls the ReportOdd methods at points where the fields they
 * compare are already in. Those methods are const and merely report, so odd values stay in the
 * definition and later code has to cope with them. The two free functions at the end share
 * SearchActions, which follows an ability's action into the buffs it applies.
 */
#include "Game/Entity/Interfaces/IAbilityDef.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveValueReport.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Debug/Verify.h"
#include "Game/Entity/EntityDef.h"
#include "Game/Entity/EntitySystem.h"
#include "Game/Entity/Types/BuffDef.h"

namespace Kvar
{
    // The order of these calls is the order of the keys for reading and writing alike. An enum has
    // to pass before the switch that depends on it, and fields of the cases not taken keep the
    // values they had.
    template <class IO>
    void IAbilityDef::Transfer(IO& io)
    {
        TransferPart(io, m_buffApplyAction);
        io.Bool(u"needsToFaceTarget", m_needsToFaceTarget);
        io.Bool(u"canCollideWithTarget", m_canCollideWithTarget);
        io.Bool(u"moveThruTarget", m_moveThruTarget);
        if constexpr (IO::IS_READING)
        {
            // Runs once the action and both movement flags are in, as it weighs them against each
            // other.
            ReportOddAction(io.GetArchive());
        }
        io.Bool(u"isUltimateAbility", m_isUltimateAbility);
        io.UnsignedInt(u"maxNumLevels", m_maxNumLevels);

        io.Enum(u"levelSourceType", m_levelSourceType);
        // A value without a case of its own has no extra keys and falls to the default.
        switch (m_levelSourceType)
        {
        case LevelSourceType::ResearchWithBase:
            io.SingleLine(u"baseSourceResearchSubject", m_baseSourceResearchSubject);
            io.SingleLine(u"improveSourceResearchSubject", m_improveSourceResearchSubject);
            break;
        case LevelSourceType::ResearchWithoutBase:
            io.SingleLine(u"improveSourceResearchSubject", m_improveSourceResearchSubject);
            break;
        case LevelSourceType::Intrinsic:
            io.Object(u"minExperienceLevelRequired", m_minExperienceLevelRequired);
            if constexpr (IO::IS_READING)
            {
                // Checked inside this case because the experience table is transferred for
                // Intrinsic abilities alone; maxNumLevels, which limits the check, is already in.
                ReportOddLevels(io.GetArchive());
            }
            break;
        case LevelSourceType::StarBaseUpgradeLevel:
            io.Enum(u"sourcePropertyType", m_sourcePropertyType);
            break;
        default:
            break;
        }

        io.Enum(u"aiUseTime", m_aiUseTime);
        // At most one threshold belongs to a use time, so a use time without a case here is
        // followed directly by the target condition.
        switch (m_aiUseTime)
        {
        case AIUseTime::OnlyWhenMovingThresholdDistance:
            io.Float(u"thresholdDistance", m_thresholdDistance);
            break;
        case AIUseTime::OnlyWhenManyTargetsHaveHullDamage:
            io.Object(u"onlyAutoCastWhenTotalHullDamageExceedsAmount", m_onlyAutoCastWhenTotalHullDamageExceedsAmount);
            break;
        case AIUseTime::OnlyWhenManyTargetsInRange:
            io.Object(u"onlyAutoCastWhenTargetCountExceedsAmount", m_onlyAutoCastWhenTargetCountExceedsAmount);
            break;
        case AIUseTime::OnlyWhenDebrisWithinRange:
            io.Float(u"onlyAutoCastWhenDebrisWithinRange", m_onlyAutoCastWhenDebrisWithinRange);
            break;
        default:
            break;
        }

        io.Enum(u"aiUseTargetCondition", m_aiUseTargetCondition);
        switch (m_aiUseTargetCondition)
        {
        case AIUseTargetCondition::HullDamageExceedsAmount:
            io.Object(u"onlyAutoCastWhenTargetHullDamageExceedsAmount",
                      m_onlyAutoCastWhenTargetHullDamageExceedsAmount);
            break;
        case AIUseTargetCondition::ShieldDamageExceedsAmount:
            io.Object(u"onlyAutoCastWhenTargetShieldDamageExceedsAmount",
                      m_onlyAutoCastWhenTargetShieldDamageExceedsAmount);
            break;
        case AIUseTargetCondition::AntimatterExceedsAmount:
            io.Object(u"onlyAutoCastWhenTargetAntimatterExceedsAmount",
                      m_onlyAutoCastWhenTargetAntimatterExceedsAmount);
            break;
        default:
            break;
        }

        io.Bool(u"isAutoCastAvailable", m_isAutoCastAvailable);
        io.Bool(u"isAutoCastOnByDefault", m_isAutoCastOnByDefault);
        io.Bool(u"pickRandomPlanetToExploreForAutoCastTarget", m_pickRandomPlanetToExploreForAutoCastTarget);
        io.Bool(u"ignoreNonCombatShipsForAutoCastTarget", m_ignoreNonCombatShipsForAutoCastTarget);
        io.Float(u"onlyAutoCastWhenDamageTakenExceedsPerc", m_onlyAutoCastWhenDamageTakenExceedsPerc);

        io.Enum(u"useCostType", m_useCostType);
        if constexpr (IO::IS_READING)
        {
            // Has to wait for useCostType, since whether the ability is passive decides which of
            // the automatic casting fields above make sense.
            ReportOddAutoCast(io.GetArchive());
        }
        switch (m_useCostType)
        {
        case UseCostType::AntiMatter:
            io.Object(u"antiMatterCost", m_antiMatterCost);
            break;
        case UseCostType::Resources:
            io.Object(u"resourceCost", m_resourceCost);
            break;
        case UseCostType::None:
            break;
        default:
            break;
        }
        // Having a cooldown and an order acknowledgement is not the same as having a cost: None
        // has both without a cost. A passive ability or an unknown cost type has neither key.
        if (m_useCostType == UseCostType::AntiMatter || m_useCostType == UseCostType::None ||
            m_useCostType == UseCostType::Resources)
        {
            io.Object(u"cooldownTime", m_cooldownTime);
            io.Enum(u"orderAcknowledgementType", m_orderAcknowledgementType);
        }

        io.Object(u"researchPrerequisites", m_researchPrerequisites);
        if constexpr (IO::IS_READING)
        {
            // Needs both the prerequisites just read and the base subject read with the level
            // source.
            ReportOddResearch(io.GetArchive());
        }
        io.String(u"nameStringID", m_nameStringID);
        io.String(u"descStringID", m_descStringID);
    }

    void IAbilityDef::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void IAbilityDef::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    // Meant for abilities that need a single target; the answer itself comes from the apply action
    // alone.
    bool IAbilityDef::HasRange() const
    {
        Verify(NeedsSingleTarget());
        return m_buffApplyAction.HasRange();
    }

    void IAbilityDef::ReportOddAction(Archive& archive) const
    {
        if (m_buffApplyAction.instantActionTriggerType != InstantActionTriggerType::AlwaysPerform)
        {
            ArchiveValueReport::Report(archive, u"instantActionTriggerType",
                                       u"An ability's action is performed when it is used: its trigger is not "
                                       u"\"AlwaysPerform\" (kept as read).");
        }
        // An action of no kind was reported when it was read, and has no
        // targetting to weigh the facing against.
        if ((m_needsToFaceTarget || m_moveThruTarget) && m_buffApplyAction.HasKind() && !NeedsSingleTarget())
        {
            // One report covers both flags; when both are set it names needsToFaceTarget.
            ArchiveValueReport::Report(archive, m_needsToFaceTarget ? u"needsToFaceTarget" : u"moveThruTarget",
                                       u"Facing or moving through a target, for an action that has no single "
                                       u"target (kept as read).");
        }
    }

    void IAbilityDef::ReportOddLevels(Archive& archive) const
    {
        // The table has three levels whatever maxNumLevels claims.
        const unsigned int levels = m_maxNumLevels < unsigned(MAX_LEVELS) ? m_maxNumLevels : unsigned(MAX_LEVELS);
        // Compares each level in use with the one before. With maxNumLevels 2 only entries 0 and 1
        // are compared; with 0 or 1 there is no pair and nothing is reported. Equal requirements
        // are accepted.
        for (unsigned int i = 1; i < levels; ++i)
        {
            if (!(m_minExperienceLevelRequired.GetValue(int(i) - 1) <= m_minExperienceLevelRequired.GetValue(int(i))))
            {
                ArchiveValueReport::Report(archive, u"minExperienceLevelRequired",
                                           u"A level needs less experience than the level before it (kept as read).");
                // One report per table is enough, so later drops are not listed.
                return;
            }
        }
    }

    void IAbilityDef::ReportOddAutoCast(Archive& archive) const
    {
        // The enum holds whatever was read, so both ends are tested. A value out of range is not
        // Passive and counts as castable in the checks below.
        if (m_useCostType < 0 || m_useCostType >= UseCostType::EnumSize)
        {
            ArchiveValueReport::Report(archive, u"useCostType", u"Use cost type names no cost (kept as read).");
        }
        const bool isPassive = m_useCostType == UseCostType::Passive;
        if (m_isAutoCastAvailable && isPassive)
        {
            ArchiveValueReport::Report(archive, u"isAutoCastAvailable",
                                       u"A passive ability cannot be cast automatically (kept as read).");
        }
        // A passive ability is never cast, automatically or not: it has no
        // AI use time, target condition or automatic casting either.
        const bool needsAIUse = m_isAutoCastAvailable && !isPassive;
        // Reports a mismatch in either direction. With automatic casting available on a
        // non-passive ability, an Invalid use time is missing; on a passive ability needsAIUse is
        // false, so a use time other than Invalid is one too many.
        if (needsAIUse != (m_aiUseTime != AIUseTime::Invalid))
        {
            ArchiveValueReport::Report(archive, u"aiUseTime",
                                       needsAIUse ? u"An ability cast automatically has no AI use time (kept as read)."
                                                  : u"An AI use time for an ability that is not cast automatically "
                                                    u"(kept as read).");
        }
        // The same two-way test as for the use time, made separately so that both fields can be
        // reported for one ability.
        if (needsAIUse != (m_aiUseTargetCondition != AIUseTargetCondition::Invalid))
        {
            ArchiveValueReport::Report(archive, u"aiUseTargetCondition",
                                       needsAIUse ? u"An ability cast automatically has no AI target condition "
                                                    u"(kept as read)."
                                                  : u"An AI target condition for an ability that is not cast "
                                                    u"automatically (kept as read).");
        }
        // Covers both ways automatic casting can be ruled out: not available at all, or a passive
        // ability.
        if (m_isAutoCastOnByDefault && !needsAIUse)
        {
            ArchiveValueReport::Report(archive, u"isAutoCastOnByDefault",
                                       u"Cast automatically by default, but not castable automatically "
                                       u"(kept as read).");
        }
    }

    void IAbilityDef::ReportOddResearch(Archive& archive) const
    {
        // The base subject belongs to ResearchWithBase alone, so the other level sources are not
        // checked. The improving subject is not compared with the prerequisites.
        if (m_levelSourceType == LevelSourceType::ResearchWithBase &&
            !m_researchPrerequisites.HasSubject(m_baseSourceResearchSubject))
        {
            ArchiveValueReport::Report(archive, u"baseSourceResearchSubject",
                                       u"The base research subject is not among the research prerequisites "
                                       u"(kept as read).");
        }
    }

    namespace
    {
        // Counts levels of actions: the ability's own action is depth 0, those of the buff it
        // applies depth 1, and those of the buffs these apply depth 2.
        constexpr int MAX_SEARCH_DEPTH = 3;

        // Calls accept on the action and, until it accepts one, on the
        // actions of the buff each action applies, depth first in file order.
        template <class Accept>
        bool SearchActions(const BuffInstantAction& action, int depth, EntitySystem& system, Accept& accept)
        {
            if (accept(action))
            {
                return true;
            }
            // At depth 2 the test 2 + 1 >= 3 ends the descent. This also bounds the search when
            // buffs apply each other in a circle, which would otherwise recurse without end.
            if (!action.buffType.IsValid() || depth + 1 >= MAX_SEARCH_DEPTH)
            {
                return false;
            }
            // The cast gives null for a null definition as well as for one that is not a buff;
            // both end this branch without a match.
            const BuffDef* buff = dynamic_cast<const BuffDef*>(system.GetDef(action.buffType));
            if (buff == nullptr)
            {
                return false;
            }
            // An instant action's own buff is searched before the next action in the list, so a
            // deeper match under the first action wins over a direct match on the second.
            for (const BuffInstantAction& inner : buff->buffDef.instantActions)
            {
                if (SearchActions(inner, depth + 1, system, accept))
                {
                    return true;
                }
            }
            // Periodic actions come after all the instant ones, so they supply the result only
            // when no instant action of this buff did. The action wrapped inside is searched at
            // the same depth.
            for (const BuffPeriodicAction& periodic : buff->buffDef.periodicActions)
            {
                if (SearchActions(periodic.instantAction, depth + 1, system, accept))
                {
                    return true;
                }
            }
            return false;
        }
    }

    // Copies the range of the first matching action and returns true. On false, range keeps what
    // the caller put in it, so the result has to be checked first.
    bool FindBuffInstantActionRange(const IAbilityDef& def, EntitySystem& system, BuffLevelFloatTable& range)
    {
        auto accept = [&range](const BuffInstantAction& action) {
            using Type = BuffInstantActionType;
            const Type::Enum type = action.buffInstantActionType;
            // These four types are accepted even when HasRange is false for them, so their range
            // field is used as well.
            if (!action.HasRange() && type != Type::ApplyBuffToTargetsInRadius &&
                type != Type::ApplyBuffToTargetsInRadiusWithTravel &&
                type != Type::ApplyBuffToTargetsInRadiusWithChainTravel && type != Type::CreateStarBase)
            {
                return false;
            }
            range = action.range;
            return true;
        };
        // The search starts at depth 0 with the ability's own action, so a range there is
        // preferred to one inside a buff.
        return SearchActions(def.m_buffApplyAction, 0, system, accept);
    }

    // Works like the range search but stops at the first action whose target filter was loaded.
    // The filter is copied out, and left untouched when the result is false.
    bool FindBuffInstantActionTargetFilter(const IAbilityDef& def, EntitySystem& system, TargetFilter& filter)
    {
        auto accept = [&filter](const BuffInstantAction& action) {
            // Refusing an action without a loaded filter sends the search on into the buff it
            // applies, if the depth limit allows.
            if (!action.targetFilter.m_IsLoaded)
            {
                return false;
            }
            filter = action.targetFilter;
            return true;
        };
        return SearchActions(def.m_buffApplyAction, 0, system, accept);
    }
}
