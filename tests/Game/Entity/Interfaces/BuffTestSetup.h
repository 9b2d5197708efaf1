#pragma once
// Buff definitions built in a test and loaded as entity files over the test
// buff class, and the small records they are made of.

#include "Game/Entity/EntityDefName.h"
#include "Game/Entity/Interfaces/IBuffDef.h"
#include "Support/TestBuff.h"
#include "Support/TestBuffFile.h"
#include "Support/TestDefinitions.h"

namespace Kvar::Test
{
    // A definition that stacks without limit, with no contents.
    inline IBuffDef PlainBuff()
    {
        IBuffDef def;
        def.onReapplyDuplicateType = OnReapplyDuplicateType::PrioritizeNewBuffs;
        def.buffStackingLimitType = BuffStackingLimitType::ForAllPlayers;
        def.stackingLimit = 0;
        def.buffExclusivityForAIType = BuffExclusivityForAIType::NotExclusive;
        return def;
    }

    inline BuffEntityModifier Modifier(BuffEntityModifierType::Enum type, float value)
    {
        BuffEntityModifier modifier;
        modifier.buffEntityModifierType = type;
        modifier.value.SetAllLevels(value);
        return modifier;
    }

    // An action applying the named buff to the buff's owner.
    inline BuffInstantAction ApplyToSelf(const char16_t* buffType, InstantActionTriggerType::Enum trigger)
    {
        BuffInstantAction action;
        action.buffInstantActionType = BuffInstantActionType::ApplyBuffToSelf;
        action.instantActionTriggerType = trigger;
        action.buffType = EntityDefName(buffType);
        return action;
    }

    inline BuffFinishCondition Finish(BuffFinishConditionType::Enum type)
    {
        BuffFinishCondition condition;
        condition.finishConditionType = type;
        return condition;
    }

    // The definitions of one test: add, then Load, then make the world.
    class BuffDefinitions
    {
    public:
        BuffDefinitions() { m_Definitions.Register<TestBuff, BuffDef>(EntityType::Buff); }
        void Add(const char* name, IBuffDef def) { m_Definitions.Add(name, BuffFileBody(def)); }
        void Load() { m_Definitions.Load(); }

    private:
        TestDefinitions m_Definitions;
    };
}
