/*
 * Tests an ability on a ship: whether it may be used and why not, where its level comes from, what
 * a use pays and applies, how it cools down, and how names and cards show it. Definitions are
 * added, then loaded, and only then is a world built whose ships create abilities from their named
 * slots. A use puts its buff on a waiting list that the next world tick merges, so GetBuffs shows
 * it only after a tick. A cooldown recovers when the test calls Update; a world tick moves only
 * the clock that the displayed share is read from.
 */
#include "Game/Entity/Interfaces/BuffTestSetup.h"
#include "Game/Entity/Interfaces/IAbility.h"
#include "Game/Entity/Interfaces/IAbilityContainer.h"
#include "Game/Entity/Interfaces/IAntiMatterPool.h"
#include "Game/Entity/Interfaces/IBuff.h"
#include "Game/Entity/Interfaces/IBuffContainer.h"
#include "Game/Entity/Support/BuffFinishCondition.h"
#include "Game/Entity/Support/TargetConstraintTests.h"
#include "Game/Entity/Types/AbilityDef.h"
#include "Game/Entity/Types/ResearchSubjectDef.h"
#include "Game/HUD/CardLineTexts.h"
#include "Game/HUD/EntityDisplayName.h"
#include "Game/HUD/EntityInfoCard.h"
#include "Game/HUD/InfoCardStringInfo.h"
#include "Support/DefinitionPartsEntity.h"
#include "Support/ReportCapture.h"
#include "Support/TestAbility.h"
#include "Support/TestBuffFile.h"
#include "Support/TestDefinitions.h"
#include "Support/TestStringTable.h"
#include "Support/TestTextMeasurer.h"
#include "Support/TestWorld.h"


#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace Kvar::Test::AbilityTests
{
    namespace
    {
        namespace Status = CanUseAbilityStatus;
        namespace Context = UISimulationContext;
        // What the checks touch: buffs, abilities and an antimatter pool. Single cases add kinds
        // to this set or mask one out.
        constexpr unsigned SHIP = TestKind::CapitalShip | TestKind::Buffs | TestKind::Abilities | TestKind::AntiMatter;

        // An ability applying "Buff_Mark" to its owner, level 0 of three,
        // costing nothing, with no cooldown.
        IAbilityDef PlainAbility()
        {
            IAbilityDef def;
            IAbilityDef& a = def;
            a.m_buffApplyAction.buffInstantActionType = BuffInstantActionType::ApplyBuffToSelf;
            a.m_buffApplyAction.instantActionTriggerType = InstantActionTriggerType::AlwaysPerform;
            // The AbilityDefinitions constructor adds this buff, so a test can apply it without
            // adding it.
            a.m_buffApplyAction.buffType = EntityDefName(u"Buff_Mark");
            a.m_maxNumLevels = 3;
            // At a fixed level 0 the other two levels stay out of reach until a test picks another
            // source.
            a.m_levelSourceType = LevelSourceType::FixedLevel0;
            a.m_useCostType = UseCostType::None;
            a.m_orderAcknowledgementType = UnitSoundType::Invalid;
            return def;
        }

        // The definitions of one test: abilities over TestAbility, buffs over TestBuff.
        class AbilityDefinitions
        {
        public:
            AbilityDefinitions()
            {
                m_Definitions.Register<TestAbility, AbilityDef>(EntityType::Ability);
                m_Definitions.Register<TestBuff, BuffDef>(EntityType::Buff);
                m_Definitions.Register<DefinitionPartsEntity, ResearchSubjectDef>(EntityType::ResearchSubject);
                IBuffDef mark = PlainBuff();
                m_Definitions.Add("Buff_Mark", BuffFileBody(mark));
                // Subjects that tests name as level sources or prerequisites. Being defined here
                // says nothing of their level: that is set per player in researchLevels, and
                // Research_None is never given one.
                for (const char* subject : {"Research_A", "Research_Base", "Research_More", "Research_None"})
                {
                    ResearchSubjectDef record;
                    // Taken from the record's own window position, so the tier and the x position
                    // agree.
                    record.researchSubjectDef.tier = record.researchSubjectDef.researchWindowLocation.pos.x;
                    record.researchSubjectDef.maxNumResearchLevels = 3;
                    m_Definitions.Add(subject, RecordFileBody(record, "ResearchSubject"));
                }
            }
            // Copies the definition into a record and adds the file body made from it, so changing
            // `def` afterwards does not alter what was added. A test can therefore make a second
            // variant from the same object.
            void Add(const char* name, const IAbilityDef& def)
            {
                AbilityDef record;
                record.abilityDef = def;
                m_Definitions.Add(name, RecordFileBody(record, "Ability"));
            }
            void AddBuff(const char* name, IBuffDef def) { m_Definitions.Add(name, BuffFileBody(def)); }
            // Called once, after the last definition is added and before the world is built, since
            // ships create their abilities from the loaded definitions.
            void Load() { m_Definitions.Load(); }

        private:
            TestDefinitions m_Definitions;
        };

        // A ship of player 0 with the named abilities in slots 0, 1...
        TestEntity& Ship(TestWorld& world, std::initializer_list<const char16_t*> abilities, unsigned kinds = SHIP)
        {
            TestEntity& ship = world.Create(kinds);
            ship.SetPlayerIndex(0, 0);
            // The most the pool can hold; tests set the present amount themselves where the cost
            // matters.
            ship.baseMaxAntiMatter = 100.0f;
            int slot = 0;
            for (const char16_t* name : abilities)
            {
                if (name != nullptr)
                {
                    ship.abilityContainerDefinition.abilities[slot] = EntityDefName(name);
                }
                ++slot;
            }
            ship.CreateAbilities(true);
            return ship;
        }

        // Only for slots known to be filled: GetAbility gives null for an empty one, and that is
        // not tested here.
        IAbility& AbilityOf(TestEntity& ship, int slot = 0) { return *ship.GetAbility(slot)->GetIAbilityPtr(); }

        // Counts the merged buffs and those still waiting for the next tick, so a buff is seen
        // straight after the use that applied it.
        int CountBuffs(const TestEntity& entity)
        {
            const IBuffContainer& buffs = *entity.GetIBuffContainerPtr();
            return buffs.GetBuffs().Size() + buffs.GetAddedBuffs().Size();
        }

        // Each text is the tail of its own key. Only these three refusals post a message; the
        // other steps refuse in silence.
        std::vector<std::pair<std::string, std::string>> MessageTexts()
        {
            std::vector<std::pair<std::string, std::string>> texts;
            for (const char* tail : {"USEABILITYDISABLEDBYDEBUFF", "USEABILITYCOOLDOWNNOTEXPIRED",
                                     "USEABILITYNOANTIMATTER"})
            {
                texts.emplace_back(std::string("IDS_GAMEMESSAGE_") + tail, tail);
            }
            return texts;
        }

        // The type of each game event posted since the last call.
        std::vector<std::string> TakeEventTypes(TestWorld& world)
        {
            std::vector<std::string> types;
            for (const std::string& line : world.GameEvents().lines)
            {
                // Everything before the first space, or the whole line if it has none.
                types.push_back(line.substr(0, line.find(' ')));
            }
            world.GameEvents().lines.clear();
            return types;
        }

        // Puts the modifier on the entity directly, without a buff entity, so CountBuffs does not
        // change. Calls add up: a disable and an immunity can both be on at once.
        void TurnOn(TestEntity& entity, BuffEntityBoolModifierType::Enum type)
        {
            IBuffDef def = PlainBuff();
            def.entityBoolModifiers.Add(type);
            entity.AddBuffModifiers(def, 0);
        }
    }

    // Each case refuses at one step, posting at most the one message of that
    // step; ignoring cooldown and cost skips only the passive, cooldown and
    // cost steps.
    TEST(Ability, ChecksInOrder)
    {
        struct Case
        {
            const char* name;
            // Changes the definition before it is added and loaded.
            void (*setUp)(IAbilityDef& def);
            // Runs on the finished ship, for state that a definition cannot hold, such as the
            // present antimatter or a running cooldown.
            void (*prepare)(TestWorld& world, TestEntity& ship, IAbility& ability);
            unsigned kinds;
            Status::Enum status;
            Status::Enum statusIgnoringCost;
            std::vector<std::string> events;
        };
        const auto none = [](IAbilityDef&) {};
        const auto nothing = [](TestWorld&, TestEntity&, IAbility&) {};
        const Case cases[] = {
            {"usable", none, nothing, SHIP, Status::CanUse, Status::CanUse, {}},
            {"an unbuilt owner", none, nothing, SHIP | TestKind::StarBase | TestKind::Damage, Status::OwnerNotBuilt,
             Status::OwnerNotBuilt, {}},
            {"passive", [](IAbilityDef& d) { d.m_useCostType = UseCostType::Passive; }, nothing, SHIP,
             Status::IsPassive, Status::CanUse, {}},
            {"a level not bought",
             [](IAbilityDef& d) {
                 // With this source the level is the research level less one. The player has no
                 // level of the subject, so the result is -1, which is not a valid level.
                 d.m_levelSourceType = LevelSourceType::ResearchWithoutBase;
                 d.m_improveSourceResearchSubject = EntityDefName(u"Research_None");
             },
             nothing, SHIP, Status::InvalidLevel, Status::InvalidLevel, {}},
            {"disabled", none,
             [](TestWorld&, TestEntity& ship, IAbility&) {
                 TurnOn(ship, BuffEntityBoolModifierType::DisableAbilities);
             },
             SHIP, Status::DisabledByBuffs, Status::DisabledByBuffs, {"UseAbilityDisabledByDebuff"}},
            {"immune to a disable that is not ultimate", none,
             [](TestWorld&, TestEntity& ship, IAbility&) {
                 // Both modifiers are on at the same time; the immunity cancels the plain disable.
                 TurnOn(ship, BuffEntityBoolModifierType::DisableAbilities);
                 TurnOn(ship, BuffEntityBoolModifierType::ImmuneToNonUltimateDisable);
             },
             SHIP, Status::CanUse, Status::CanUse, {}},
            {"an ultimate disable", none,
             [](TestWorld&, TestEntity& ship, IAbility&) {
                 // The same immunity does not help against the ultimate disable.
                 TurnOn(ship, BuffEntityBoolModifierType::DisableAbilitiesUltimate);
                 TurnOn(ship, BuffEntityBoolModifierType::ImmuneToNonUltimateDisable);
             },
             SHIP, Status::DisabledByBuffs, Status::DisabledByBuffs, {"UseAbilityDisabledByDebuff"}},
            {"exploring while disabled",
             [](IAbilityDef& d) { d.m_buffApplyAction.buffInstantActionType = BuffInstantActionType::Explore; },
             [](TestWorld&, TestEntity& ship, IAbility&) {
                 // Exploring passes even the disable that the immunity above cannot stop.
                 TurnOn(ship, BuffEntityBoolModifierType::DisableAbilitiesUltimate);
             },
             SHIP, Status::CanUse, Status::CanUse, {}},
            {"cooling down", [](IAbilityDef& d) { d.m_cooldownTime.SetAllLevels(10.0f); },
             [](TestWorld&, TestEntity&, IAbility& ability) { ability.UseAbility(); }, SHIP,
             Status::CooldownNotExpired, Status::CanUse, {"UseAbilityCooldownNotExpired"}},
            {"short of antimatter",
             [](IAbilityDef& d) {
                 d.m_useCostType = UseCostType::AntiMatter;
                 // One more than the 49 the ship is given below, so the refusal is by a single
                 // unit.
                 d.m_antiMatterCost.SetAllLevels(50.0f);
             },
             [](TestWorld&, TestEntity& ship, IAbility&) { ship.SetAntiMatter(49.0f); }, SHIP,
             Status::NotEnoughAntiMatter, Status::CanUse, {"UseAbilityNoAntimatter"}},
            {"antimatter without a pool",
             [](IAbilityDef& d) { d.m_useCostType = UseCostType::AntiMatter; }, nothing,
             SHIP & ~TestKind::AntiMatter, Status::NotEnoughAntiMatter, Status::CanUse, {"UseAbilityNoAntimatter"}},
            {"short of credits",
             [](IAbilityDef& d) {
                 d.m_useCostType = UseCostType::Resources;
                 // The player has been given no stock to pay from. Unlike a lack of antimatter,
                 // this refusal posts no event.
                 d.m_resourceCost.m_Credits = 100.0f;
             },
             nothing, SHIP, Status::NotEnoughResources, Status::CanUse, {}},
            {"prerequisites not met",
             [](IAbilityDef& d) {
                 // This step is asked even when cooldown and cost are ignored, so both statuses of
                 // the row are the same.
                 d.m_researchPrerequisites.prerequisites.Add(ResearchPrerequisite(EntityDefName(u"Research_A"), 1));
             },
             nothing, SHIP, Status::ResearchPrerequisitesNotMet, Status::ResearchPrerequisitesNotMet, {}},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.name);
            ReportCapture capture;
            TestStringTable strings(MessageTexts());
            AbilityDefinitions definitions;
            IAbilityDef def = PlainAbility();
            c.setUp(def);
            definitions.Add("Ability_A", def);
            definitions.Load();
            TestWorld world(1);
            TestEntity& ship = Ship(world, {u"Ability_A"}, c.kinds);
            IAbility& ability = AbilityOf(ship);
            c.prepare(world, ship, ability);
            // Creating the ship or preparing it, for example by a first use, may post events of
            // its own; only those of the checks below are to count.
            world.GameEvents().lines.clear();
            // The first argument ignores cooldown and cost, the second allows messages.
            EXPECT_EQ(ability.CanUseAbility(false, true, Context::Simulation), c.status);
            EXPECT_EQ(TakeEventTypes(world), c.events);
            EXPECT_EQ(ability.CanUseAbility(true, true, Context::Simulation), c.statusIgnoringCost);
            // A bound instead of an exact list, because ignoring cooldown and cost silences some
            // rows, such as the cooling one, while a disabled ship still posts its message.
            EXPECT_LE(TakeEventTypes(world).size(), size_t(1));
            // Without messages: the same answer, nothing posted.
            EXPECT_EQ(ability.CanUseAbility(false, false, Context::Simulation), c.status);
            EXPECT_TRUE(TakeEventTypes(world).empty());
            capture.ExpectNone();
        }
    }

    TEST(Ability, LevelSources)
    {
        struct Case
        {
            const char* name;
            LevelSourceType::Enum source;
            unsigned maxNumLevels;
            int baseLevel;
            int improvementLevel;
            bool hasImprovementSubject;
            int expected;
        };
        // Marks a subject for which the player gets no entry. It is neither a level, which is 0 or
        // more, nor the -1 that stands for an ability not available.
        const int none = -2;
        // With a base, the base must be researched and the improvement level is the level: 1 gives
        // 1. Without one the improvement has to supply level 0 as well, so 2 gives 1 and 0 gives
        // -1. The result is capped at the last level, and at 2 however many levels the definition
        // has: improvement 4 of five levels still gives 2.
        const Case cases[] = {
            {"fixed", LevelSourceType::FixedLevel0, 3, none, none, false, 0},
            {"base researched, no improvement subject", LevelSourceType::ResearchWithBase, 3, 1, none, false, 0},
            {"base not researched", LevelSourceType::ResearchWithBase, 3, 0, 2, true, -1},
            {"base subject missing", LevelSourceType::ResearchWithBase, 3, none, 2, true, -1},
            {"base and improvement", LevelSourceType::ResearchWithBase, 3, 1, 1, true, 1},
            {"improvement alone", LevelSourceType::ResearchWithoutBase, 3, none, 2, true, 1},
            {"improvement alone not researched", LevelSourceType::ResearchWithoutBase, 3, none, 0, true, -1},
            {"one level caps at 0", LevelSourceType::ResearchWithBase, 1, 1, 2, true, 0},
            {"five levels cap at 2", LevelSourceType::ResearchWithBase, 5, 1, 4, true, 2},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.name);
            ReportCapture capture;
            AbilityDefinitions definitions;
            IAbilityDef def = PlainAbility();
            def.m_levelSourceType = c.source;
            def.m_maxNumLevels = c.maxNumLevels;
            if (c.source == LevelSourceType::ResearchWithBase)
            {
                def.m_baseSourceResearchSubject = EntityDefName(u"Research_Base");
                def.m_researchPrerequisites.prerequisites.Add(ResearchPrerequisite(EntityDefName(u"Research_Base"), 0));
            }
            if (c.hasImprovementSubject)
            {
                def.m_improveSourceResearchSubject = EntityDefName(u"Research_More");
            }
            definitions.Add("Ability_A", def);
            definitions.Load();
            TestWorld world(1);
            // Leaving the entry out and setting it to 0 are separate rows; both must count as not
            // researched.
            if (c.baseLevel != none)
            {
                world.Player(0).researchLevels[u"Research_Base"] = c.baseLevel;
            }
            if (c.improvementLevel != none)
            {
                world.Player(0).researchLevels[u"Research_More"] = c.improvementLevel;
            }
            TestEntity& ship = Ship(world, {u"Ability_A"});
            EXPECT_EQ(AbilityOf(ship).GetLevel(Context::Simulation), c.expected);
            // Without an owner player a researched ability is at level 0.
            ship.SetPlayerIndex(-1, 0);
            // Without a player there is no research to read, so the rows that gave -1 now give 0
            // as well. The cast to int keeps the subtraction signed: on the unsigned count, 0 - 1
            // would wrap to a huge number.
            const int withoutPlayer =
                c.source == LevelSourceType::FixedLevel0 ? 0 : std::min(0, int(c.maxNumLevels) - 1);
            EXPECT_EQ(AbilityOf(ship).GetLevel(Context::Simulation), withoutPlayer);
            capture.ExpectNone();
        }
    }

    // Bought levels: requests show in the user interface only, the acting
    // player must own the unit (requests and executions alike), and the top
    // level refuses another.
    TEST(Ability, BoughtLevelsAndAutoCastFollowTheOwner)
    {
        ReportCapture capture;
        AbilityDefinitions definitions;
        IAbilityDef def = PlainAbility();
        def.m_levelSourceType = LevelSourceType::Intrinsic;
        // Levels 0 and 1, so a single increase reaches the top.
        def.m_maxNumLevels = 2;
        def.m_isAutoCastAvailable = true;
        def.m_aiUseTime = AIUseTime::Anytime;
        def.m_aiUseTargetCondition = AIUseTargetCondition::Any;
        definitions.Add("Ability_A", def);
        definitions.Load();
        TestWorld world(2);
        TestEntity& ship = Ship(world, {u"Ability_A"});
        IAbility& ability = AbilityOf(ship);
        EXPECT_EQ(ability.GetLevel(Context::Simulation), 0);

        // Player 0 owns the ship; another player and the index for no player are both refused.
        EXPECT_FALSE(ability.RequestIncreaseLevel(1));
        EXPECT_FALSE(ability.RequestIncreaseLevel(-1));
        EXPECT_TRUE(ability.RequestIncreaseLevel(0));
        EXPECT_EQ(ability.GetLevel(Context::Simulation), 0);
        // The request is pending: the user interface already counts it, while the simulation waits
        // for the execution.
        EXPECT_EQ(ability.GetLevel(Context::UserInterface), 1);
        // With this switch on, the user interface reads the simulation's value. The pending
        // request is hidden, not dropped: the refusal after the switch is off again depends on it
        // still being there.
        world.showsSimulationValuesOnly = true;
        EXPECT_EQ(ability.GetLevel(Context::UserInterface), 0);
        world.showsSimulationValuesOnly = false;
        // At the top level (as the user interface sees it) no more requests.
        EXPECT_FALSE(ability.RequestIncreaseLevel(0));

        // Player 1 cannot raise the level, yet the execution ends the pending request, so the user
        // interface falls back from 1 to 0.
        ability.ExecuteIncreaseLevel(1);
        EXPECT_EQ(ability.GetLevel(Context::Simulation), 0);
        EXPECT_EQ(ability.GetLevel(Context::UserInterface), 0);
        ability.ExecuteIncreaseLevel(0);
        EXPECT_EQ(ability.GetLevel(Context::Simulation), 1);
        ability.ExecuteIncreaseLevel(0);
        EXPECT_EQ(ability.GetLevel(Context::Simulation), 1);
        capture.ExpectNone();
        // ExecuteIncreaseLevel ignores a ship at the top level without a report. IncreaseLevel
        // called directly treats it as a broken precondition and reports it, still leaving the
        // level at 1.
        ability.IncreaseLevel();
        EXPECT_EQ(ability.GetLevel(Context::Simulation), 1);
        capture.Expect({u"!IsMaxLevel(UISimulationContext::Simulation)"});

        EXPECT_FALSE(ability.IsAutoCastEnabled(Context::Simulation));
        // Auto-cast follows the pattern of the levels: the user interface shows a request at once,
        // and the simulation changes only by an execution from the owner.
        EXPECT_FALSE(ability.RequestSetAutoCast(1, true));
        EXPECT_TRUE(ability.RequestSetAutoCast(0, true));
        EXPECT_TRUE(ability.IsAutoCastEnabled(Context::UserInterface));
        EXPECT_FALSE(ability.IsAutoCastEnabled(Context::Simulation));
        ability.ExecuteSetAutoCast(1, true);
        EXPECT_FALSE(ability.IsAutoCastEnabled(Context::Simulation));
        ability.ExecuteSetAutoCast(0, true);
        EXPECT_TRUE(ability.IsAutoCastEnabled(Context::Simulation));
        // The world's switch overrides the ability's own setting, which has not been turned off.
        world.isAutoCastDisabled = true;
        EXPECT_FALSE(ability.IsAutoCastEnabled(Context::Simulation));
        capture.ExpectNone();
    }

    TEST(Ability, UsePaysTellsEveryBuffAndCoolsDown)
    {
        ReportCapture capture;
        AbilityDefinitions definitions;
        IAbilityDef def = PlainAbility();
        def.m_useCostType = UseCostType::AntiMatter;
        def.m_antiMatterCost.SetAllLevels(20.0f);
        def.m_cooldownTime.SetAllLevels(2.0f);
        definitions.Add("Ability_A", def);
        // The first definition was copied when it was added, so only the second becomes ultimate.
        def.m_isUltimateAbility = true;
        definitions.Add("Ability_Ultimate", def);
        definitions.Load();
        TestWorld world(1);
        TestEntity& ship = Ship(world, {u"Ability_A", u"Ability_Ultimate"});
        ship.SetAntiMatter(100.0f);
        // Two buffs that are to learn of the use later. The tick after the loop merges them into
        // GetBuffs, the list checked below.
        for (int i = 0; i < 2; ++i)
        {
            ship.ApplyBuff(EntityDefName(u"Buff_Mark"), &ship, world.GetPlayer(0), &ship, nullptr, 0, 0.0f, 0.0f);
        }
        world.Tick();
        IBuffDef cheaper = PlainBuff();
        // Adds the whole cost once more: 20 * (1 + 1) = 40 for an ability that is not ultimate,
        // while the ultimate one stays at 20.
        cheaper.entityModifiers.Add(Modifier(BuffEntityModifierType::AntimatterCostOfNonUltimates, 1.0f));
        ship.AddBuffModifiers(cheaper, 0);

        IAbility& ability = AbilityOf(ship, 0);
        // Updated this tick, as the galaxy updates every ability.
        ability.Update(0.01f);
        EXPECT_FLOAT_EQ(ability.GetAntiMatterCost(Context::Simulation), 40.0f);
        EXPECT_FLOAT_EQ(AbilityOf(ship, 1).GetAntiMatterCost(Context::Simulation), 20.0f);
        // Stops the test if the use is refused, as the amounts and counts below all follow from
        // that use.
        ASSERT_EQ(ability.CanUseAbility(false, false, Context::Simulation), Status::CanUse);
        ability.UseAbility();
        // 100 - 40: the modified cost is paid, not the 20 of the definition.
        EXPECT_FLOAT_EQ(ship.GetAntiMatter(), 60.0f);
        // GetBuffs holds the two merged buffs but not the one this use has just applied, so two
        // are told while CountBuffs gives three.
        int told = 0;
        for (Entity* buff : ship.GetBuffs())
        {
            told += buff->GetIBuffPtr()->HasUsedAbility() ? 1 : 0;
        }
        EXPECT_EQ(told, 2);
        // The use applied one more "Buff_Mark", waiting to merge.
        EXPECT_EQ(CountBuffs(ship), 3);

        EXPECT_FLOAT_EQ(ability.GetCooldownRecoveryPerc(), 0.0f);
        EXPECT_FLOAT_EQ(ability.GetCooldownRemainingPerc(Context::Simulation), 1.0f);
        EXPECT_FLOAT_EQ(ability.GetCooldownDuration(), 2.0f);
        // Half a second of a cooldown of two: 0.5 / 2 = 0.25.
        ability.Update(0.5f);
        EXPECT_FLOAT_EQ(ability.GetCooldownRecoveryPerc(), 0.25f);
        // Ten ticks later the display has moved on a twentieth; the state has not.
        for (int i = 0; i < 10; ++i)
        {
            world.Tick();
        }
        // The remaining share is read ahead from the last update: 0.75 less ten ticks of 0.01
        // seconds over 2 seconds, which is 0.05, gives 0.7. World ticks do not call the ability's
        // Update, so its recovery stays at 0.25.
        EXPECT_NEAR(ability.GetCooldownRemainingPerc(Context::Simulation), 0.7f, 1e-5f);
        EXPECT_FLOAT_EQ(ability.GetCooldownRecoveryPerc(), 0.25f);
        // Far more time than is left; the recovery stops at 1.
        ability.Update(10.0f);
        EXPECT_FLOAT_EQ(ability.GetCooldownRecoveryPerc(), 1.0f);
        EXPECT_EQ(ability.CanUseAbility(false, false, Context::Simulation), Status::CanUse);

        // The debug switch ends a cooldown at the next update.
        ability.UseAbility();
        world.areAbilityCooldownsInstant = true;
        // Without the switch this update would recover only 0.01 / 2 = 0.005.
        ability.Update(0.01f);
        EXPECT_FLOAT_EQ(ability.GetCooldownRecoveryPerc(), 1.0f);
        capture.ExpectNone();
    }

    // No cooldown at the level: ready at once, with finite numbers throughout.
    TEST(Ability, CooldownOfZeroIsAlwaysReady)
    {
        // A negative time counts as no cooldown, just as zero does.
        for (float cooldown : {0.0f, -1.0f})
        {
            SCOPED_TRACE(cooldown);
            ReportCapture capture;
            AbilityDefinitions definitions;
            IAbilityDef def = PlainAbility();
            def.m_cooldownTime.SetAllLevels(cooldown);
            definitions.Add("Ability_A", def);
            definitions.Load();
            TestWorld world(1);
            TestEntity& ship = Ship(world, {u"Ability_A"});
            IAbility& ability = AbilityOf(ship);
            ability.UseAbility();
            EXPECT_EQ(ability.CanUseAbility(false, false, Context::Simulation), Status::CanUse);
            // Dividing by a duration of zero would make the rate infinite and the shares derived
            // from it NaN, so without a cooldown the rate is 0 and nothing remains, even straight
            // after a use.
            EXPECT_EQ(ability.GetCooldownRecoveryRate(Context::Simulation), 0.0f);
            EXPECT_EQ(ability.GetCooldownRemainingPerc(Context::Simulation), 0.0f);
            ability.Update(0.01f);
            EXPECT_EQ(ability.GetCooldownRecoveryPerc(), 1.0f);
            EXPECT_FALSE(std::isnan(ability.GetCooldownRemainingPerc(Context::UserInterface)));
            capture.ExpectNone();
        }
    }

    TEST(Ability, ResourcesArePaidByTheOwnerPlayer)
    {
        ReportCapture capture;
        AbilityDefinitions definitions;
        IAbilityDef def = PlainAbility();
        def.m_useCostType = UseCostType::Resources;
        def.m_resourceCost.m_Credits = 100.0f;
        definitions.Add("Ability_A", def);
        definitions.Load();
        TestWorld world(1);
        TestEntity& ship = Ship(world, {u"Ability_A"});
        // Index 0 holds the credits, as the purchase below shows: 150 - 100 leaves 50.
        world.Player(0).stocks[0] = 150.0f;
        IAbility& ability = AbilityOf(ship);
        ASSERT_EQ(ability.CanUseAbility(false, false, Context::Simulation), Status::CanUse);
        ability.UseAbility();
        // The whole record of payments is compared, so paying twice would fail here.
        EXPECT_EQ(world.Player(0).economy, std::vector<std::string>{"purchase 100 0 0 Invalid"});
        EXPECT_FLOAT_EQ(world.Player(0).stocks[0], 50.0f);
        // Without an owner player there is no stock to pay from, which counts as too little. The
        // ability has no cooldown, so the check does get as far as the cost.
        ship.SetPlayerIndex(-1, 0);
        EXPECT_EQ(ability.CanUseAbility(false, false, Context::Simulation), Status::NotEnoughResources);
        capture.ExpectNone();
    }

    // A passive ability performs itself at every update; the buff's
    // stacking rules keep one.
    TEST(Ability, PassiveAbilityUnderTheStackingRules)
    {
        ReportCapture capture;
        AbilityDefinitions definitions;
        IBuffDef aura = PlainBuff();
        // With old buffs preferred and a limit of one, the three updates below leave a single
        // buff.
        aura.onReapplyDuplicateType = OnReapplyDuplicateType::PrioritizeOldBuffs;
        aura.stackingLimit = 1;
        definitions.AddBuff("Buff_Aura", aura);
        IAbilityDef def = PlainAbility();
        def.m_useCostType = UseCostType::Passive;
        def.m_buffApplyAction.buffType = EntityDefName(u"Buff_Aura");
        definitions.Add("Ability_A", def);
        definitions.Load();
        TestWorld world(1);
        TestEntity& ship = Ship(world, {u"Ability_A"});
        IAbility& ability = AbilityOf(ship);
        for (int i = 0; i < 3; ++i)
        {
            ability.Update(0.01f);
            // Merges the buff before the next update, so the second and third performance meet one
            // already in place.
            world.Tick();
        }
        EXPECT_EQ(CountBuffs(ship), 1);
        // Never cooling down.
        EXPECT_EQ(ability.GetCooldownRecoveryPerc(), 1.0f);
        capture.ExpectNone();
    }

    TEST(Ability, ToggleShowsItsBuff)
    {
        ReportCapture capture;
        AbilityDefinitions definitions;
        IAbilityDef def = PlainAbility();
        def.m_buffApplyAction.buffInstantActionType = BuffInstantActionType::ApplyOrRemoveBuffToSelf;
        definitions.Add("Ability_A", def);
        definitions.Load();
        TestWorld world(1);
        TestEntity& ship = Ship(world, {u"Ability_A"});
        IAbility& ability = AbilityOf(ship);
        EXPECT_FALSE(ability.IsToggleBuffApplied());
        ability.UseAbility();
        // The use only queues the buff; this tick merges it into the ship's buffs before the
        // toggle state is read.
        world.Tick();
        EXPECT_TRUE(ability.IsToggleBuffApplied());
        ability.Update(0.01f);
        // The same call as the first use: finding its buff on the ship, the ability removes it
        // instead of applying another.
        ability.UseAbility();
        world.Tick();
        EXPECT_FALSE(ability.IsToggleBuffApplied());
        capture.ExpectNone();
    }

    TEST(Ability, AToggledAbilityIsNamedByItsToggleState)
    {
        ReportCapture capture;
        Kvar::Test::TestStringTable strings({{"IDS_ABILITY_SCREEN", "Screen"}, {"IDS_ABILITY_SCREEN_ON", "Screen (raised)"}});
        AbilityDefinitions definitions;
        IAbilityDef def = PlainAbility();
        def.m_nameStringID = u"IDS_ABILITY_SCREEN";
        def.m_buffApplyAction.buffInstantActionType = BuffInstantActionType::ApplyOrRemoveBuffToSelf;
        def.m_buffApplyAction.toggleStateOnNameStringID = u"IDS_ABILITY_SCREEN_ON";
        definitions.Add("Ability_A", def);
        definitions.Load();
        TestWorld world(1);
        TestEntity& ship = Ship(world, {u"Ability_A"});
        // The name is asked of the ability's own entity, not of the ship that carries it.
        Entity& entity = *ship.GetAbility(0);
        EXPECT_EQ(std::u16string(GetEntityDisplayName(&entity).Get()), u"Screen");
        AbilityOf(ship).UseAbility();
        world.Tick();
        // Nothing in the definition has changed since the first name; the applied buff alone
        // selects the other string.
        EXPECT_EQ(std::u16string(GetEntityDisplayName(&entity).Get()), u"Screen (raised)");
        capture.ExpectNone();
    }

    TEST(Ability, AToggledAbilitysCardDescribesItsToggleStateUnlessItShowsTheNextLevel)
    {
        ReportCapture capture;
        Kvar::Test::TestTextMeasurer measurer{10, Kvar::Test::CARD_LINE_HEIGHT};
        Kvar::Test::TestStringTable strings({{"IDS_ABILITY_SCREEN_DESC", "Raises a screen"},
                                             {"IDS_ABILITY_SCREEN_ON_DESC", "The screen is up"}});
        AbilityDefinitions definitions;
        IAbilityDef def = PlainAbility();
        def.m_descStringID = u"IDS_ABILITY_SCREEN_DESC";
        def.m_buffApplyAction.buffInstantActionType = BuffInstantActionType::ApplyOrRemoveBuffToSelf;
        def.m_buffApplyAction.toggleStateOnDescStringID = u"IDS_ABILITY_SCREEN_ON_DESC";
        definitions.Add("Ability_A", def);
        definitions.Load();
        TestWorld world(1);
        TestEntity& ship = Ship(world, {u"Ability_A"});
        Entity& entity = *ship.GetAbility(0);
        const InfoCardDef cardDef = Kvar::Test::CardDef();
        // Fills a new card on each call and looks for a drawn text equal to `text` as a whole, so
        // a description broken over two lines would not be found.
        const auto describes = [&](bool showNextLevel, const std::u16string& text) {
            const auto texts = Kvar::Test::CardTexts(cardDef, [&](InfoCard& card) {
                EntityInfoCard(card, nullptr, entity, showNextLevel, -1, -1).Fill();
            });
            return std::any_of(texts.begin(), texts.end(), [&](const auto& drawn) { return drawn.text == text; });
        };
        EXPECT_TRUE(describes(false, u"Raises a screen"));
        AbilityOf(ship).UseAbility();
        world.Tick();
        // Stops the test here if the buff is not on, since the cards below would then tell nothing
        // about the raised state.
        ASSERT_TRUE(AbilityOf(ship).IsToggleBuffApplied());
        EXPECT_TRUE(describes(false, u"The screen is up"));
        // The text for the raised state replaces the other one instead of joining it.
        EXPECT_FALSE(describes(false, u"Raises a screen"));
        // The next level's card tells what buying it gives, not the present state.
        EXPECT_TRUE(describes(true, u"Raises a screen"));
        // The cache is not tied to this card or this world, so it is emptied to keep this test's
        // entries from reaching a later one.
        InfoCardStringInfo::ClearCache();
        capture.ExpectNone();
    }

    TEST(AbilityContainer, NamedSlotsOnly)
    {
        ReportCapture capture;
        AbilityDefinitions definitions;
        definitions.Add("Ability_A", PlainAbility());
        definitions.Add("Ability_B", PlainAbility());
        definitions.Load();
        TestWorld world(1);
        TestEntity& ship = world.Create(SHIP);
        // The slots are named by hand to leave gaps: 0 and 3 are filled, 1, 2 and 4 stay empty.
        ship.abilityContainerDefinition.abilities[0] = EntityDefName(u"Ability_A");
        ship.abilityContainerDefinition.abilities[3] = EntityDefName(u"Ability_B");
        ship.CreateAbilities(true);
        for (int slot : {1, 2, 4})
        {
            EXPECT_EQ(ship.GetAbility(slot), nullptr);
        }
        ASSERT_NE(ship.GetAbility(0), nullptr);
        ASSERT_NE(ship.GetAbility(3), nullptr);
        EXPECT_EQ(AbilityOf(ship, 3).GetOwner(), &ship);
        // By a name that is not resolved yet, and by the definition's own.
        EXPECT_EQ(ship.FindAbilityIndex(EntityDefName(u"Ability_B")), 3);
        EXPECT_EQ(ship.FindAbilityIndex(ship.GetAbility(3)->GetDef()->name), 3);
        EXPECT_EQ(ship.FindAbility(EntityDefName(u"Ability_C")), nullptr);
        // The check sum adds up the entity ids of the filled slots; empty slots add nothing. The
        // qualified call picks the container's own GetCheckSum.
        EXPECT_EQ(ship.IAbilityContainer::GetCheckSum(),
                  uint32_t(ship.GetAbility(0)->GetEntityID() + ship.GetAbility(3)->GetEntityID()));
        capture.ExpectNone();

        // A second creation keeps the first abilities.
        Entity* first = ship.GetAbility(0);
        // Each of the two filled slots raises one report and keeps its ability. The empty slots
        // have no name to create from and stay silent, hence exactly two reports.
        ship.CreateAbilities(true);
        EXPECT_EQ(ship.GetAbility(0), first);
        capture.Expect({u"m_abilities.At(i) == NULL", u"m_abilities.At(i) == NULL"});
        // The world must still be able to run after the refused creation.
        world.Tick();
    }

    TEST(Ability, StateSavesAndLoads)
    {
        ReportCapture capture;
        AbilityDefinitions definitions;
        IAbilityDef def = PlainAbility();
        def.m_levelSourceType = LevelSourceType::Intrinsic;
        def.m_cooldownTime.SetAllLevels(3.0f);
        def.m_isAutoCastAvailable = true;
        def.m_aiUseTime = AIUseTime::Anytime;
        def.m_aiUseTargetCondition = AIUseTargetCondition::Any;
        definitions.Add("Ability_A", def);
        definitions.Add("Ability_B", PlainAbility());
        definitions.Load();
        TestWorld world(1);
        // The null leaves slot 1 empty, so a gap between two abilities is saved and loaded as
        // well.
        TestEntity& ship = Ship(world, {u"Ability_A", nullptr, u"Ability_B"});
        TestEntity& other = world.Create(SHIP);
        ship.SetAntiMatter(42.5f);
        IAbility& ability = AbilityOf(ship);
        // Level, auto-cast, target and cooldown are each moved off their starting values; a value
        // still at its default could be lost in saving without anyone noticing.
        ability.IncreaseLevel();
        ability.SetIsAutoCastEnabled(true);
        ability.SetTarget(&other);
        ability.UseAbility();
        world.Tick();
        // One second of three, so the cooldown is saved part way, a third recovered.
        ability.Update(1.0f);
        // Moves the clock on once more, so that the last update no longer falls on the present
        // tick when the world is saved.
        world.Tick();
        ExpectSaveLoadSave(world);
        capture.ExpectNone();
    }
}

namespace Kvar::Test::AbilityTests
{
    TEST(AbilityContainer, UseBySlot)
    {
        ReportCapture capture;
        AbilityDefinitions definitions;
        IAbilityDef def = PlainAbility();
        def.m_cooldownTime.SetAllLevels(5.0f);
        definitions.Add("Ability_A", def);
        definitions.Load();
        TestWorld world(1);
        TestEntity& ship = Ship(world, {u"Ability_A"});
        TestEntity& target = world.Create(SHIP);
        // Two slots out of range and one in range but empty; each is refused without a report.
        for (int slot : {-1, 5, 2})
        {
            EXPECT_FALSE(ship.UseAbilityInSlot(slot, &target));
        }
        EXPECT_EQ(CountBuffs(ship), 0);
        EXPECT_TRUE(ship.UseAbilityInSlot(0, &target));
        // The target is stored even though the ability applies its buff to its owner, so the buff
        // is counted on the ship and not on the target.
        EXPECT_EQ(AbilityOf(ship).GetTarget(), &target);
        EXPECT_EQ(CountBuffs(ship), 1);
        // Cooling down: refused, nothing performed.
        EXPECT_FALSE(ship.UseAbilityInSlot(0, nullptr));
        // The null target of the refused use has not replaced the earlier one: a refusal leaves
        // the ability as it was.
        EXPECT_EQ(AbilityOf(ship).GetTarget(), &target);
        EXPECT_EQ(CountBuffs(ship), 1);
        capture.ExpectNone();
    }

    // Only an available ability that has to cool down counts.
    TEST(AbilityContainer, HasAbilityWithCooldownConstraint)
    {
        struct Case
        {
            const char* name;
            UseCostType::Enum cost;
            float cooldown;
            LevelSourceType::Enum source;
            bool met;
        };
        const Case cases[] = {
            {"cooling ability", UseCostType::None, 5.0f, LevelSourceType::FixedLevel0, true},
            {"no cooldown", UseCostType::None, 0.0f, LevelSourceType::FixedLevel0, false},
            {"passive", UseCostType::Passive, 5.0f, LevelSourceType::FixedLevel0, false},
            {"not available", UseCostType::None, 5.0f, LevelSourceType::ResearchWithoutBase, false},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.name);
            ReportCapture capture;
            AbilityDefinitions definitions;
            IAbilityDef def = PlainAbility();
            def.m_useCostType = c.cost;
            def.m_cooldownTime.SetAllLevels(c.cooldown);
            def.m_levelSourceType = c.source;
            // Matters only to the row with a research source: the player has no level of this
            // subject, so that ability is at -1 and not available.
            def.m_improveSourceResearchSubject = EntityDefName(u"Research_None");
            definitions.Add("Ability_A", def);
            definitions.Load();
            TestWorld world(1);
            // Slot 0 stays empty, so the search has to go past it to find the ability in slot 1.
            TestEntity& ship = Ship(world, {nullptr, u"Ability_A"});
            TestEntity& caster = world.Create(SHIP);
            // The ship is the one being tested; the caster has no named abilities that could meet
            // the constraint in its place.
            const TargetConstraintQuery query{ship, &caster, nullptr, Context::Simulation, false};
            EXPECT_EQ(IsTargetConstraintMet(TargetConstraint::HasAbilityWithCooldown, query), c.met);
            capture.ExpectNone();
        }
    }

    TEST(AbilityContainer, AntiMatterDepletedAtFive)
    {
        ReportCapture capture;
        AbilityDefinitions definitions;
        // No ability is added: Buff_Mark, which the constructor provides, is enough here.
        definitions.Load();
        TestWorld world(1);
        TestEntity& ship = world.Create(SHIP);
        ship.baseMaxAntiMatter = 100.0f;
        ship.ApplyBuff(EntityDefName(u"Buff_Mark"), &ship, nullptr, &ship, nullptr, 0, 0.0f, 0.0f);
        world.Tick();
        // The loop below would leave `buff` null on an empty list, so the test stops here unless
        // there is exactly one buff.
        ASSERT_EQ(ship.GetBuffs().Size(), 1);
        const IBuff* buff = nullptr;
        for (Entity* entity : ship.GetBuffs())
        {
            buff = entity->GetIBuffPtr();
        }
        // The condition is asked of the buff, but what it looks at is the antimatter of the ship
        // carrying it.
        const BuffFinishCondition depleted = Finish(BuffFinishConditionType::AntiMatterDepleted);
        ship.SetAntiMatter(5.5f);
        EXPECT_FALSE(depleted.IsMet(*buff));
        // The limit itself counts as depleted: 5.5 is still above it, 5 is not, although the pool
        // is far from empty.
        ship.SetAntiMatter(5.0f);
        EXPECT_TRUE(depleted.IsMet(*buff));
        capture.ExpectNone();
    }
}
