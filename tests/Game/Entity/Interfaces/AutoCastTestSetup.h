#pragma once
// What the mine and auto-cast tests share: abilities and buffs loaded as
// entity files over the test classes, target filters, and units placed in a
// star's gravity well with their abilities made.

#include "Game/Entity/Interfaces/BuffTestSetup.h"
#include "Game/Entity/Interfaces/IAbility.h"
#include "Game/Entity/Interfaces/IAbilityDef.h"
#include "Game/Entity/Types/AbilityDef.h"
#include "Support/TestAbility.h"
#include "Support/TestBuffFile.h"
#include "Support/TestDefinitions.h"
#include "Support/TestWorld.h"

#include <initializer_list>

namespace Kvar::Test
{
    class AutoCastDefinitions
    {
    public:
        AutoCastDefinitions()
        {
            m_Definitions.Register<TestAbility, AbilityDef>(EntityType::Ability);
            m_Definitions.Register<TestBuff, BuffDef>(EntityType::Buff);
        }
        void Add(const char* name, const IAbilityDef& def)
        {
            AbilityDef record;
            record.abilityDef = def;
            m_Definitions.Add(name, RecordFileBody(record, "Ability"));
        }
        void AddBuff(const char* name, IBuffDef def) { m_Definitions.Add(name, BuffFileBody(def)); }
        void Load() { m_Definitions.Load(); }

    private:
        TestDefinitions m_Definitions;
    };

    // Enemy frigates in normal space.
    inline TargetFilter EnemyFrigates()
    {
        TargetFilter filter;
        filter.ownerships.Add(TargetOwnership::Enemy);
        filter.objects.Add(TargetObject::Frigate);
        filter.spaces.Add(TargetSpace::Normal);
        filter.m_IsLoaded = true;
        return filter;
    }

    // A fixed level 0 ability that costs nothing, may auto-cast at any
    // time on any target, doing the action.
    inline IAbilityDef AutoAbility(BuffInstantActionType::Enum type, const char16_t* buffType = u"Buff_Mark")
    {
        IAbilityDef def;
        def.m_buffApplyAction.buffInstantActionType = type;
        def.m_buffApplyAction.instantActionTriggerType = InstantActionTriggerType::AlwaysPerform;
        def.m_buffApplyAction.buffType = EntityDefName(buffType);
        def.m_buffApplyAction.targetFilter = EnemyFrigates();
        def.m_maxNumLevels = 1;
        def.m_levelSourceType = LevelSourceType::FixedLevel0;
        def.m_useCostType = UseCostType::None;
        def.m_aiUseTime = AIUseTime::Anytime;
        def.m_aiUseTargetCondition = AIUseTargetCondition::Any;
        def.m_isAutoCastAvailable = true;
        def.m_isAutoCastOnByDefault = true;
        def.m_ignoreNonCombatShipsForAutoCastTarget = false;
        def.m_orderAcknowledgementType = UnitSoundType::Invalid;
        return def;
    }

    inline void PlaceAt(TestEntity& entity, TestEntity& well, float x, int player = -1)
    {
        entity.SetParent(&well);
        entity.basis.m_Position.m_SectorPosition = Vector3(x, 0.0f, 0.0f);
        if (player != -1)
        {
            entity.SetPlayerIndex(player, 0);
        }
    }

    // A unit of the player at x in the well, its hull full at maxHull, with
    // the named abilities in slots 0, 1...
    inline TestEntity& Caster(TestWorld& world, TestEntity& well, unsigned kinds, float x,
                              std::initializer_list<const char16_t*> abilities, int player = 0,
                              float maxHull = 1000.0f)
    {
        TestEntity& unit = world.Create(kinds | TestKind::Abilities | TestKind::Damage | TestKind::Buffs);
        PlaceAt(unit, well, x, player);
        unit.baseMaxHullPoints = maxHull;
        unit.SetCurrentHullPoints(maxHull);
        int slot = 0;
        for (const char16_t* name : abilities)
        {
            unit.abilityContainerDefinition.abilities[slot++] = EntityDefName(name);
        }
        unit.CreateAbilities(true);
        return unit;
    }

    inline IAbility& AbilityOf(const TestEntity& unit, int slot = 0)
    {
        return *unit.GetAbility(slot)->GetIAbilityPtr();
    }
}
