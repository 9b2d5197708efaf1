#pragma once
// The definition of an ability: the instant action it performs when used,
// where its level comes from, when a computer player or auto-cast fires it,
// what a use costs, its prerequisites and its texts. Each of the level
// source, auto-cast time, auto-cast target condition and cost type decides
// which keys follow it; reading and writing share one key list.
//
// An ability has at most three levels, whatever "maxNumLevels" says: the
// checks after a read look at the three-level tables only.

#include "Engine/Archive/Archivable.h"
#include "Engine/String/FixedString.h"
#include "Game/Entity/EntityDefName.h"
#include "Game/Entity/Support/AIUseTargetCondition.h"
#include "Game/Entity/Support/AIUseTime.h"
#include "Game/Entity/Support/BuffInstantAction.h"
#include "Game/Entity/Support/BuffLevelFloatTable.h"
#include "Game/Entity/Support/LevelSourceType.h"
#include "Game/Entity/Support/StarBaseUpgradePropertyType.h"
#include "Game/Entity/Support/UnitSoundType.h"
#include "Game/Entity/Support/UseCostType.h"
#include "Game/Player/Price.h"
#include "Game/Research/ResearchPrerequisites.h"

namespace Kvar
{
    class EntitySystem;

    class IAbilityDef : public Archivable
    {
    public:
        static constexpr int MAX_LEVELS = BuffLevelFloatTable::LEVEL_COUNT;

        // Read ends with the definition's checks (reports only).
        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        bool NeedsSingleTarget() const
        {
            return m_buffApplyAction.GetTargetting() == BuffInstantActionTargetting::SingleTarget;
        }
        bool HasRange() const;

        BuffInstantAction m_buffApplyAction;
        bool m_needsToFaceTarget = false;
        bool m_canCollideWithTarget = true;
        bool m_moveThruTarget = false;
        bool m_isUltimateAbility = false;
        unsigned int m_maxNumLevels = 0;
        LevelSourceType::Enum m_levelSourceType = LevelSourceType::Invalid;
        EntityDefName m_baseSourceResearchSubject;
        EntityDefName m_improveSourceResearchSubject;
        BuffLevelFloatTable m_minExperienceLevelRequired;
        StarBaseUpgradePropertyType::Enum m_sourcePropertyType = StarBaseUpgradePropertyType::Invalid;
        AIUseTime::Enum m_aiUseTime = AIUseTime::Invalid;
        BuffLevelFloatTable m_onlyAutoCastWhenTotalHullDamageExceedsAmount;
        AIUseTargetCondition::Enum m_aiUseTargetCondition = AIUseTargetCondition::Invalid;
        bool m_isAutoCastAvailable = false;
        bool m_isAutoCastOnByDefault = false;
        bool m_pickRandomPlanetToExploreForAutoCastTarget = false;
        bool m_ignoreNonCombatShipsForAutoCastTarget = true;
        float m_onlyAutoCastWhenDamageTakenExceedsPerc = 0.0f;
        float m_thresholdDistance = 0.0f;
        BuffLevelFloatTable m_onlyAutoCastWhenTargetCountExceedsAmount;
        BuffLevelFloatTable m_onlyAutoCastWhenTargetHullDamageExceedsAmount;
        BuffLevelFloatTable m_onlyAutoCastWhenTargetShieldDamageExceedsAmount;
        BuffLevelFloatTable m_onlyAutoCastWhenTargetAntimatterExceedsAmount;
        float m_onlyAutoCastWhenDebrisWithinRange = 0.0f;
        UseCostType::Enum m_useCostType = UseCostType::Invalid;
        BuffLevelFloatTable m_antiMatterCost;
        Price m_resourceCost;
        BuffLevelFloatTable m_cooldownTime;
        UnitSoundType::Enum m_orderAcknowledgementType = UnitSoundType::Invalid;
        ResearchPrerequisites m_researchPrerequisites;
        FixedString<256> m_nameStringID;
        FixedString<256> m_descStringID;

    private:
        template <class IO>
        void Transfer(IO& io);
        // What a file may say that the game cannot use as written: each is
        // said with its key where the reading stands (the values are kept).
        // Each is called right after the last key it looks at was read.
        void ReportOddAction(Archive& archive) const;
        void ReportOddLevels(Archive& archive) const;
        void ReportOddAutoCast(Archive& archive) const;
        void ReportOddResearch(Archive& archive) const;
    };

    // The range table that limits the ability, and the target filter it aims
    // with: the first action that has one, searching the applied action, then
    // the instant actions and periodic actions of the buff it applies, and so
    // on, at most two buffs deep. False (the output untouched) when none has.
    bool FindBuffInstantActionRange(const IAbilityDef& def, EntitySystem& system, BuffLevelFloatTable& range);
    bool FindBuffInstantActionTargetFilter(const IAbilityDef& def, EntitySystem& system, TargetFilter& filter);
}
