/*
 * Checks the buff container of an entity through its whole cycle: applying buffs under stacking
 * rules, merging them in a tick, summing their modifiers, and releasing, saving and checksumming
 * them. An applied buff first waits in an added list, and the next tick merges it into the main
 * list; the modifier sums cover merged and started buffs. Most checks therefore follow a Tick.
 * Buffs are entities of the world, so entity counts and IDs show what was created or released.
 * Definitions have to be loaded before a buff can be applied by name.
 */
#include "Engine/Archive/CheckSum.h"
#include "Engine/Time/TimeSystem.h"
#include "Game/Entity/Interfaces/IBuff.h"
#include "Engine/Render/Mesh/Mesh.h"
#include "Engine/Render/Mesh/MeshData.h"
#include "Game/Entity/Interfaces/IBuffContainer.h"
#include "Game/Entity/Interfaces/IBuffContainerDef.h"
#include "Game/Entity/Support/SyncCheckSum.h"
#include "Game/Entity/Interfaces/BuffTestSetup.h"
#include "Support/ArchiveRoundTrip.h"
#include "Support/ReportCapture.h"
#include "Support/TempFolder.h"
#include "Support/TestWorld.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace Kvar::Test::BuffContainerTests
{
    namespace
    {
        using Float = BuffEntityModifierType;
        using Bool = BuffEntityBoolModifierType;
        constexpr unsigned SHIP = TestKind::Frigate | TestKind::Buffs;

        void Apply(TestEntity& owner, const char16_t* buffType, Entity* spawner, Entity* player, int level,
                   float delay = 0.0f)
        {
            // The spawner fills both spawner places of the call. The player is passed on its own
            // and not taken from the spawner, so a test may combine them freely or leave both
            // null.
            owner.GetIBuffContainerPtr()->ApplyBuff(EntityDefName(buffType), spawner, player, spawner, nullptr, level,
                                                    0.0f, delay);
        }

        IBuffContainer& Buffs(TestEntity& owner) { return *owner.GetIBuffContainerPtr(); }

        // One application of the stacking table: by spawner 0 or 1 (of
        // players 0 and 1), at a level.
        struct Application
        {
            // One index picks both the ship and the player, so two spawners here also mean two
            // players.
            int spawner;
            int level;
        };

        // One row of the stacking table. The survivors are indexes into the applications, not
        // entity IDs, so a row can be read without knowing which IDs the world hands out.
        struct StackingCase
        {
            const char* name;
            int limit;
            BuffStackingLimitType::Enum limitType;
            OnReapplyDuplicateType::Enum rule;
            bool allowFirstSpawnerToStack;
            std::vector<Application> applications;
            // The applications whose buffs the owner carries at the end, in list order.
            std::vector<int> survivors;
        };

        // Applies every case's buffs all before one merge, or merging after each.
        std::vector<int> RunStacking(const StackingCase& row, bool mergeEach)
        {
            // Built and loaded before the world and, as a local declared earlier, destroyed after
            // it. The buffs of the world can rely on their definitions throughout.
            BuffDefinitions definitions;
            IBuffDef def = PlainBuff();
            def.stackingLimit = row.limit;
            def.buffStackingLimitType = row.limitType;
            def.onReapplyDuplicateType = row.rule;
            def.allowFirstSpawnerToStack = row.allowFirstSpawnerToStack;
            definitions.Add("Buff_Stack", def);
            definitions.Load();
            TestWorld world(2);
            TestEntity& owner = world.Create(SHIP);
            TestEntity* spawners[2] = {&world.Create(SHIP), &world.Create(SHIP)};
            std::map<int, int> applicationOfBuff;
            for (size_t i = 0; i < row.applications.size(); ++i)
            {
                const Application& application = row.applications[i];
                // Shows whether the application made a buff. Nothing is released between this line
                // and the check below, so a higher count means a new entity, and a dropped
                // application leaves it unchanged.
                const size_t before = world.Entities().size();
                Apply(owner, u"Buff_Stack", spawners[application.spawner], &world.Player(application.spawner),
                      application.level);
                if (world.Entities().size() > before)
                {
                    // The newest entity is the last in the list. Its ID is kept with the number of
                    // the application, to translate the final buff list back into applications.
                    applicationOfBuff[world.Entities().back()->GetEntityID()] = int(i);
                }
                if (mergeEach)
                {
                    world.Tick();
                }
            }
            // Merges what still waits in the single merge mode. Where a merge followed each
            // application, this is one more tick that must not change the result.
            world.Tick();
            std::vector<int> survivors;
            for (int id : IDs(Buffs(owner).GetBuffs()))
            {
                survivors.push_back(applicationOfBuff[id]);
            }
            return survivors;
        }
    }

    TEST(BuffContainer, StackingKeepsTheCopiesTheRulesChoose)
    {
        using Limit = BuffStackingLimitType;
        using Rule = OnReapplyDuplicateType;
        // In the row where new replaces the first lowest, levels 1, 0, 0 fill the limit of 3. The
        // fourth buff, of level 1, pushes out the first of the two zeros, which leaves 0, 2, 3. In
        // the row where old replaces the last lowest, levels 0, 0, 1 are followed by a 2, and the
        // second zero goes, again leaving 0, 2, 3. With equal levels the old rule drops the
        // newcomer.
        const StackingCase CASES[] = {
            {"no limit adds copies", 0, Limit::PerPlayer, Rule::PrioritizeNewBuffs, false, {{0, 1}, {0, 1}, {0, 1}},
             {0, 1, 2}},
            {"new, same level replaces", 1, Limit::PerPlayer, Rule::PrioritizeNewBuffs, false, {{0, 1}, {0, 1}}, {1}},
            {"new, lower level is dropped", 1, Limit::PerPlayer, Rule::PrioritizeNewBuffs, false, {{0, 1}, {0, 0}},
             {0}},
            {"new, higher level replaces", 1, Limit::PerPlayer, Rule::PrioritizeNewBuffs, false, {{0, 1}, {0, 2}}, {1}},
            {"old, same level is dropped", 1, Limit::PerPlayer, Rule::PrioritizeOldBuffs, false, {{0, 1}, {0, 1}},
             {0}},
            {"old, lower level is dropped", 1, Limit::PerPlayer, Rule::PrioritizeOldBuffs, false, {{0, 1}, {0, 0}},
             {0}},
            {"old, higher level replaces", 1, Limit::PerPlayer, Rule::PrioritizeOldBuffs, false, {{0, 1}, {0, 2}},
             {1}},
            {"per player counts each player's own", 1, Limit::PerPlayer, Rule::PrioritizeNewBuffs, false,
             {{0, 1}, {1, 1}}, {0, 1}},
            {"for all players counts every copy", 1, Limit::ForAllPlayers, Rule::PrioritizeNewBuffs, true,
             {{0, 1}, {1, 1}}, {1}},
            {"first spawner stacks to 3, new replaces the first lowest", 3, Limit::ForAllPlayers,
             Rule::PrioritizeNewBuffs, true, {{0, 1}, {0, 0}, {0, 0}, {0, 1}}, {0, 2, 3}},
            {"first spawner stacks to 3, old keeps them", 3, Limit::ForAllPlayers, Rule::PrioritizeOldBuffs, true,
             {{0, 1}, {0, 1}, {0, 1}, {0, 1}}, {0, 1, 2}},
            {"first spawner stacks to 3, old replaces the last lowest", 3, Limit::ForAllPlayers,
             Rule::PrioritizeOldBuffs, true, {{0, 0}, {0, 0}, {0, 1}, {0, 2}}, {0, 2, 3}},
        };
        for (const StackingCase& row : CASES)
        {
            // Both modes must agree. Otherwise the outcome would depend on whether earlier copies
            // were still waiting or already merged, so the limit has to count both kinds.
            for (bool mergeEach : {false, true})
            {
                SCOPED_TRACE(std::string(row.name) + (mergeEach ? ", merged after each" : ", one merge"));
                ReportCapture capture;
                EXPECT_EQ(RunStacking(row, mergeEach), row.survivors);
                capture.ExpectNone();
            }
        }
    }

    TEST(BuffContainer, ADeadOwnerTakesNoBuffAndAReleasedOwnerLetsGoOfUnmergedOnes)
    {
        ReportCapture capture;
        BuffDefinitions definitions;
        definitions.Add("Buff_A", PlainBuff());
        definitions.Load();
        TestWorld world(1);
        TestEntity& dead = world.Create(SHIP);
        dead.isDead = true;
        Apply(dead, u"Buff_A", nullptr, nullptr, 0);
        EXPECT_EQ(Buffs(dead).GetAddedBuffs().Size(), 0);
        // The dead ship alone: the refused buff was not even created as an entity.
        EXPECT_EQ(world.Entities().size(), 1u);

        // Applied, then the owner goes before the buff system merged it.
        TestEntity& owner = world.Create(SHIP);
        Apply(owner, u"Buff_A", nullptr, nullptr, 0);
        Apply(owner, u"Buff_A", nullptr, nullptr, 0);
        // Merges the first two buffs. The third, applied after this, is still waiting when the
        // owner is released.
        world.Tick();
        Apply(owner, u"Buff_A", nullptr, nullptr, 0);
        // The dead ship, the owner and three buffs. The buffs are at indexes 2 to 4, where the
        // loop below collects them.
        ASSERT_EQ(world.Entities().size(), 5u);
        std::vector<int> buffs;
        for (size_t i = 2; i < 5; ++i)
        {
            ASSERT_NE(world.Entities()[i]->GetIBuffPtr(), nullptr);
            // IDs are kept rather than pointers, because the entities are gone when they are
            // looked up again.
            buffs.push_back(world.Entities()[i]->GetEntityID());
        }
        // The owner's release lets go of every buff, merged or not, and the
        // same release flush takes them. Released outside a tick, before the
        // creation flush merged its last buff, the container is reported.
        world.ReleaseEntity(owner);
        world.ProcessReleases();
        capture.Expect({u"buffContainersWithAddedBuffs.Size() == 0"});
        for (int buff : buffs)
        {
            EXPECT_EQ(world.Find(buff), nullptr);
        }
        EXPECT_EQ(world.Entities().size(), 1u);
        // A further tick shows that no merge of the released container is still pending.
        world.Tick();
        EXPECT_EQ(world.Entities().size(), 1u);
        capture.ExpectNone();
    }

    TEST(BuffContainer, ModifierTablesSumTheStartedBuffs)
    {
        ReportCapture capture;
        BuffDefinitions definitions;
        IBuffDef plus = PlainBuff();
        plus.entityModifiers.Add(Modifier(Float::DamageAsDamageDealer, 0.5f));
        IBuffDef minus = PlainBuff();
        // The opposite of the first buff, so the sum returns to 0 with both of them present.
        minus.entityModifiers.Add(Modifier(Float::DamageAsDamageDealer, -0.5f));
        IBuffDef range = PlainBuff();
        range.entityModifiers.Add(Modifier(Float::WeaponRange, -1.0f));
        range.entityBoolModifiers.Add(Bool::PhaseOut);
        IBuffDef culture = PlainBuff();
        culture.entityModifiers.Add(Modifier(Float::CultureSpread, 1.25f));
        definitions.Add("Buff_Plus", plus);
        definitions.Add("Buff_Minus", minus);
        definitions.Add("Buff_Range", range);
        definitions.Add("Buff_Culture", culture);
        definitions.Load();
        TestWorld world(2);
        TestEntity& ship = world.Create(SHIP);
        TestEntity& caster = world.Create(SHIP);

        Apply(ship, u"Buff_Plus", nullptr, nullptr, 0);
        Apply(ship, u"Buff_Minus", nullptr, nullptr, 0);
        // Merged buffs only: nothing counts before the buff step.
        EXPECT_EQ(Buffs(ship).GetFloatModifierValue(Float::DamageAsDamageDealer), 0.0f);
        world.Tick();
        EXPECT_EQ(Buffs(ship).GetFloatModifierValue(Float::DamageAsDamageDealer), 0.0f);
        EXPECT_EQ(Buffs(ship).GetFloatModifierAsMultiplier(Float::DamageAsDamageDealer), 1.0f);
        // The sum is 0, yet the search still finds a buff: it looks for carriers of the modifier
        // and not for a total other than 0.
        EXPECT_NE(Buffs(ship).GetFirstBuffWithFloatModifier(Float::DamageAsDamageDealer), nullptr);

        // A delayed buff counts from the rebuild after its start.
        Apply(ship, u"Buff_Range", nullptr, nullptr, 0, 1.0f);
        // Two copies of -1 each, to get a sum of -2 once they start.
        Apply(ship, u"Buff_Range", nullptr, nullptr, 0, 1.0f);
        EXPECT_TRUE(world.phasedOut.empty());
        // Applied at 0.01 s, they start at 1.01 s.
        world.TickUntil(1.01);
        // They start in this tick, but the tables still hold the earlier sums, so the multiplier
        // is 1 and the ship is not phased out. The next tick brings them in.
        EXPECT_EQ(Buffs(ship).GetFloatModifierAsMultiplier(Float::WeaponRange), 1.0f);
        EXPECT_FALSE(Buffs(ship).IsPhasedOut());
        world.Tick();
        // A negative sum divides instead of subtracting: -2 gives 1 / (1 + 2). As 1 - 2 the range
        // would have turned negative.
        EXPECT_FLOAT_EQ(Buffs(ship).GetFloatModifierAsMultiplier(Float::WeaponRange), 1.0f / 3.0f);
        EXPECT_TRUE(Buffs(ship).IsPhasedOut());
        // Applied started, it phases the owner out at once.
        Apply(ship, u"Buff_Range", nullptr, nullptr, 0);
        EXPECT_EQ(world.phasedOut, std::vector<int>{ship.GetEntityID()});

        // Two copies for player 1 and one for player 0, to tell the sums per player apart. The
        // spawner is the same ship for all three, so the player passed here decides.
        Apply(ship, u"Buff_Culture", &caster, &world.Player(1), 0);
        Apply(ship, u"Buff_Culture", &caster, &world.Player(1), 0);
        Apply(ship, u"Buff_Culture", &caster, &world.Player(0), 0);
        world.Tick();
        // Player 1 has 1.25 + 1.25 = 2.5. With the last argument true the sum is capped at 1, and
        // with false it comes back whole.
        EXPECT_EQ(Buffs(ship).GetFloatModifierSumForPlayer(Float::CultureSpread, &world.Player(1), true), 1.0f);
        EXPECT_EQ(Buffs(ship).GetFloatModifierSumForPlayer(Float::CultureSpread, &world.Player(1), false), 2.5f);
        EXPECT_EQ(Buffs(ship).GetFloatModifierSumForPlayer(Float::CultureSpread, &world.Player(0), false), 1.25f);
        EXPECT_EQ(Buffs(ship).GetFloatModifierSumForPlayer(Float::DamageAsDamageDealer, nullptr, true), 0.0f);
        // Three range buffs of -1 without a player. The -3 passes although the argument is true,
        // so the cap works on the upper side alone.
        EXPECT_EQ(Buffs(ship).GetFloatModifierSumForPlayer(Float::WeaponRange, nullptr, true), -3.0f);
        capture.ExpectNone();
    }

    TEST(BuffContainer, FinishedInterruptedAndRemovedBuffsLeaveAtTheRelease)
    {
        ReportCapture capture;
        BuffDefinitions definitions;
        IBuffDef timed = PlainBuff();
        BuffFinishCondition elapsed = Finish(BuffFinishConditionType::TimeElapsed);
        // Half a second at any level, so the buff outlives the interrupts below and has run out by
        // 0.6.
        elapsed.time.SetAllLevels(0.5f);
        timed.finishConditions.Add(elapsed);
        // The marker makes the finish visible: it appears on the ship when the timed buff has
        // performed its finish action.
        timed.instantActions.Add(ApplyToSelf(u"Buff_Marker", InstantActionTriggerType::OnBuffFinish));
        IBuffDef interruptable = PlainBuff();
        interruptable.isInterruptable = true;
        interruptable.entityModifiers.Add(Modifier(Float::WeaponCooldown, 1.0f));
        IBuffDef channelling = PlainBuff();
        channelling.isChannelling = true;
        definitions.Add("Buff_Timed", timed);
        definitions.Add("Buff_Interruptable", interruptable);
        definitions.Add("Buff_Channelling", channelling);
        definitions.Add("Buff_Marker", PlainBuff());
        definitions.Load();
        TestWorld world(1);
        TestEntity& ship = world.Create(SHIP);
        IBuffContainer& buffs = Buffs(ship);

        Apply(ship, u"Buff_Timed", nullptr, nullptr, 0);
        Apply(ship, u"Buff_Interruptable", nullptr, nullptr, 0);
        Apply(ship, u"Buff_Channelling", nullptr, nullptr, 0);
        world.Tick();
        EXPECT_TRUE(buffs.IsChannelling());
        EXPECT_TRUE(buffs.HasInterruptableBuff());
        EXPECT_EQ(buffs.GetFloatModifierValue(Float::WeaponCooldown), 1.0f);
        // The two calls have separate targets: this one is for the interruptable buff and the next
        // for the channelling one. Both buffs are gone after the tick that follows, and their
        // modifier with them.
        buffs.Interrupt(false);
        buffs.InterruptChannelling();
        world.Tick();
        EXPECT_FALSE(buffs.IsChannelling());
        EXPECT_FALSE(buffs.HasInterruptableBuff());
        EXPECT_EQ(buffs.GetFloatModifierValue(Float::WeaponCooldown), 0.0f);
        // The timed buff is neither interruptable nor channelling, so it has to survive both
        // calls.
        EXPECT_TRUE(buffs.DoesBuffExist(EntityDefName(u"Buff_Timed")));

        // The timed buff finishes once, performing its finish action.
        world.TickUntil(0.6);
        EXPECT_FALSE(buffs.DoesBuffExist(EntityDefName(u"Buff_Timed")));
        // The one buff left is the marker. Both lists are counted because it may still be waiting
        // for its merge. A finish performed twice would have left two.
        EXPECT_EQ(buffs.GetBuffs().Size() + buffs.GetAddedBuffs().Size(), 1);

        // Ensures that the marker is merged before it is removed by type.
        world.Tick();
        buffs.RemoveBuffOfType(EntityDefName(u"Buff_Marker"));
        world.Tick();
        EXPECT_EQ(buffs.GetBuffs().Size(), 0);
        // No such buff is left, so this second removal is reported and changes nothing.
        buffs.RemoveBuffOfType(EntityDefName(u"Buff_Marker"));
        capture.Expect({u"DoesBuffExist(buffType)"});
        // The ship alone, so the buffs have left the world and not merely the container's lists.
        EXPECT_EQ(world.Entities().size(), 1u);
    }

    // A started phase gate buff makes its owner an end point of the first
    // spawner's player until the buff leaves.
    TEST(BuffContainer, PhaseGateBuffsAddAndRemoveTheirPlayersEndPoints)
    {
        ReportCapture capture;
        BuffDefinitions definitions;
        IBuffDef gate = PlainBuff();
        gate.entityBoolModifiers.Add(Bool::IsPhaseGateEndPoint);
        BuffFinishCondition elapsed = Finish(BuffFinishConditionType::TimeElapsed);
        elapsed.time.SetAllLevels(0.5f);
        gate.finishConditions.Add(elapsed);
        definitions.Add("Buff_Gate", gate);
        definitions.Load();
        TestWorld world(2);
        // Two owners, so that one end point can leave while the other stays.
        TestEntity& starA = world.Create(TestKind::Star | TestKind::Buffs);
        TestEntity& starB = world.Create(TestKind::Star | TestKind::Buffs);
        TestEntity& spawner = world.Create(SHIP);
        spawner.SetPlayerIndex(1, 0);

        Apply(starA, u"Buff_Gate", &spawner, &world.Player(1), 0);
        // The gates last 0.5 seconds each and start about 0.3 apart. At 0.6 the first has run out
        // and the second, ending at about 0.8, is still there. By 1.0 both are gone.
        world.TickUntil(0.3);
        Apply(starB, u"Buff_Gate", &spawner, &world.Player(1), 0);
        world.Tick();
        world.Tick();
        EXPECT_EQ(IDs(world.Player(1).GetPhaseGateEndPoints()),
                  (std::vector<int>{starA.GetEntityID(), starB.GetEntityID()}));
        // The end points go to the player of the spawner, and the other player's list stays empty.
        EXPECT_EQ(world.Player(0).GetPhaseGateEndPoints().Size(), 0);
        world.TickUntil(0.6);
        EXPECT_EQ(IDs(world.Player(1).GetPhaseGateEndPoints()), (std::vector<int>{starB.GetEntityID()}));
        world.TickUntil(1.0);
        EXPECT_EQ(world.Player(1).GetPhaseGateEndPoints().Size(), 0);
        capture.ExpectNone();

        // Without a spawner player there is no list to join.
        Apply(starA, u"Buff_Gate", nullptr, nullptr, 0);
        world.Tick();
        world.Tick();
        capture.Expect({u"player != NULL"});
        // Nor one to leave when it runs out.
        world.TickUntil(1.6);
        // Applied at about 1.0, the buff runs out at about 1.5. Leaving needs the player just as
        // joining did, so the same condition is reported a second time.
        capture.Expect({u"player != NULL"});
        capture.ExpectNone();
    }

    TEST(BuffContainer, SavesLoadsAndChecksumsItsBuffs)
    {
        ReportCapture capture;
        BuffDefinitions definitions;
        IBuffDef passive = PlainBuff();
        // The trigger on weapon fire is what brings this buff into the list of weapon passives,
        // checked below.
        BuffInstantAction onFire = ApplyToSelf(u"Buff_Plain", InstantActionTriggerType::OnWeaponFired);
        onFire.weaponClassesForWeaponPassive.Add(WeaponClassType::BEAM);
        passive.instantActions.Add(onFire);
        passive.entityModifiers.Add(Modifier(Float::ShieldMitigation, 0.25f));
        passive.entityBoolModifiers.Add(Bool::ProxySensor);
        definitions.Add("Buff_Passive", passive);
        definitions.Add("Buff_Plain", PlainBuff());
        definitions.Load();
        TestWorld world(2);
        TestEntity& ship = world.Create(SHIP);
        TestEntity& caster = world.Create(SHIP);
        // The ship and the caster have the IDs 1 and 2, so these three buffs get 3, 4 and 5. The
        // checks below use those numbers.
        Apply(ship, u"Buff_Passive", &caster, &world.Player(1), 1);
        // Delayed by 5 seconds, so the save also holds a buff that is merged but has not started.
        Apply(ship, u"Buff_Plain", &caster, &world.Player(1), 2, 5.0f);
        Apply(ship, u"Buff_Plain", nullptr, nullptr, 0);
        world.Tick();
        world.Tick();
        // The last entity is the buff applied last. Its second vector is the velocity, from which
        // the check below reads y = 2.
        world.Entities().back()->GetIBuffPtr()->SetPhysicsValues(Vector3(1.0f, 0.0f, 0.0f), Vector3(0.0f, 2.0f, 3.0f),
                                                                 0.5f);
        IBuffContainer& buffs = Buffs(ship);
        EXPECT_EQ(IDs(buffs.GetWeaponPassiveBuffs()), std::vector<int>{3});
        EXPECT_EQ(IDs(buffs.GetProxySensorPlayers()), std::vector<int>{world.Player(1).GetEntityID()});
        Vector3 velocity;
        ASSERT_TRUE(buffs.GetPhysicsVelocity(velocity));
        EXPECT_EQ(velocity.y, 2.0f);
        // Done while the container holds buffs in various states, a weapon passive, a proxy sensor
        // player and physics values, so that the saved form covers them.
        ExpectSaveLoadSave(world);

        const uint32_t lists = CalculateEntityListCheckSum(buffs.GetBuffs()) +
                               CalculateEntityListCheckSum(buffs.GetProxySensorPlayers()) +
                               CalculateEntityListCheckSum(buffs.GetWeaponPassiveBuffs());
        // The float modifiers are summed on their own, and the final 1 is the one bool modifier,
        // ProxySensor, which the log shows as CB:1.
        EXPECT_EQ(buffs.GetCheckSum(), lists + buffs.GetFloatModifiersCheckSum() + 1u);
        const std::string line = world.CaptureSyncLog();
        EXPECT_EQ(line.substr(0, 3), "BC:");
        // Bu is the sum of the buff IDs, 3 + 4 + 5 = 12. PP is the proxy sensor player and WP the
        // weapon passive with ID 3.
        EXPECT_NE(line.find(" Bu:12 PP:" + std::to_string(world.Player(1).GetEntityID()) + " PH:0 WP:3 CF:"),
                  std::string::npos)
            << line;
        EXPECT_NE(line.find(" CB:1 CP:0\n"), std::string::npos) << line;
        capture.ExpectNone();
    }

    // A buff applied outside a tick still waits for its merge when the game
    // is saved: the save holds it as merged, and the loaded game goes on as
    // the saved one, down to its teardown.
    TEST(BuffContainer, ABuffPendingAtTheSaveIsLoadedMerged)
    {
        ReportCapture capture;
        BuffDefinitions definitions;
        IBuffDef shield = PlainBuff();
        shield.entityModifiers.Add(Modifier(Float::ShieldMitigation, 0.25f));
        definitions.Add("Buff_Shield", shield);
        definitions.Add("Buff_Plain", PlainBuff());
        definitions.Load();
        for (ArchiveForm form : {ArchiveForm::Text, ArchiveForm::Binary})
        {
            SCOPED_TRACE(form == ArchiveForm::Text ? "text" : "binary");
            TestWorld world(1);
            TestEntity& ship = world.Create(SHIP);
            TestEntity& other = world.Create(SHIP);
            // Merged by the tick below and given the ID 3. The next two buffs, 4 on this ship and
            // 5 on the other, are applied after the tick and still wait when the game is saved.
            Apply(ship, u"Buff_Plain", nullptr, nullptr, 0);
            world.Tick();
            Apply(ship, u"Buff_Shield", &other, &world.Player(0), 1);
            Apply(other, u"Buff_Plain", nullptr, nullptr, 0);
            world.RefreshBoundingSpheres();
            // Both worlds run on the one global game time. It is noted here so that each can take
            // its next tick from the same moment.
            const int tick = g_TimeSystem.GetGameTimeTick();
            const double seconds = g_TimeSystem.GetGameSeconds();
            const std::string saved = WriteArchiveFile(world, u"world", form, true);
            // Saving merged nothing in the saving game.
            EXPECT_EQ(Buffs(ship).GetAddedBuffs().Size(), 1);

            // The saved world stays alive beside the loaded one, because the two are compared
            // after a tick each.
            TestWorld loaded(1);
            SetGameTimeQuietly(tick, seconds);
            ReadArchiveFile(saved, loaded, u"world", true);
            IBuffContainer& loadedBuffs = *loaded.Find(ship.GetEntityID())->GetIBuffContainerPtr();
            // The waiting buff 4 is in the main list after loading, behind the merged buff 3, and
            // the added list is empty.
            EXPECT_EQ(IDs(loadedBuffs.GetBuffs()), (std::vector<int>{3, 4}));
            EXPECT_EQ(loadedBuffs.GetAddedBuffs().Size(), 0);
            EXPECT_EQ(IDs(loaded.Find(other.GetEntityID())->GetIBuffContainerPtr()->GetBuffs()), std::vector<int>{5});
            // The modifier counts straight after loading. In the saving game the same buff would
            // first have needed a merge.
            EXPECT_EQ(loadedBuffs.GetFloatModifierValue(Float::ShieldMitigation), 0.25f);

            // Both take the same next tick from the same time.
            loaded.Tick();
            // The results of the loaded world are stored before the time is set back and the other
            // world ticks, so both sets belong to the same tick.
            const uint32_t loadedSum = loaded.GetCheckSum();
            const std::string loadedLog = loaded.CaptureSyncLog();
            const std::string loadedSave = WriteArchiveFile(loaded, u"world", form, true);
            // The loaded world's tick moved the global time on. Without setting it back, the saved
            // world would tick from a later moment and the comparison would fail.
            SetGameTimeQuietly(tick, seconds);
            world.Tick();
            EXPECT_EQ(loadedSum, world.GetCheckSum());
            EXPECT_EQ(loadedLog, world.CaptureSyncLog());
            EXPECT_EQ(loadedSave, WriteArchiveFile(world, u"world", form, true));
        }
        capture.ExpectNone();
    }

    TEST(BuffContainer, GoldenChecksums)
    {
        ReportCapture capture;
        TestWorld world;
        TestEntity& ship = world.Create(SHIP);
        IBuffContainer& buffs = Buffs(ship);
        // 108 zero floats through the Fletcher checksum, and nothing else.
        EXPECT_EQ(buffs.GetFloatModifiersCheckSum(), 108u * CalculateCheckSum(0.0f));
        // Each zero float checks to 0xFFFFFFFF: 108 of them are -108.
        EXPECT_EQ(buffs.GetCheckSum(), 4294967188u);
        // The checksums are printed as signed numbers. With no buffs the total equals the part for
        // the float modifiers, so BC and CF both read -108.
        EXPECT_EQ(world.CaptureSyncLog(), "BC:" + std::to_string(int(buffs.GetCheckSum())) +
                                              " Bu:0 PP:0 PH:0 WP:0 CF:" +
                                              std::to_string(int(buffs.GetFloatModifiersCheckSum())) +
                                              " CB:0 CP:0\n");
        capture.ExpectNone();
    }
}

namespace Kvar::Test::BuffContainerTests
{
    TEST(BuffContainer, AttachPointsKeepTwentyFivePerNameForEveryContainerOfTheDefinition)
    {
        ReportCapture capture;
        TempFolder folder;
        MeshData written;
        // Points 0 to 25 are named Center, one more than the 25 that are kept. Point 26 is Above
        // and point 27 is Ability-1.
        written.GetPoints().SetSize(28);
        for (MeshPoint& point : written.GetPoints())
        {
            point.m_Orientation = Matrix33(1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f);
        }
        for (int i = 0; i < 26; ++i)
        {
            written.GetPoints()[i].m_Name = u"Center";
        }
        written.GetPoints()[26].m_Name = u"Above";
        written.GetPoints()[27].m_Name = u"Ability-1";
        ASSERT_TRUE(written.SaveToFile(ArchiveForm::Binary, folder.Path("points.mesh").c_str()));
        // With parentheses instead of braces this line would declare a function and not a mesh.
        Mesh mesh{Mesh::TextureOptions()};
        Mesh unloaded{Mesh::TextureOptions()};
        ASSERT_TRUE(mesh.GetData().LoadFromFile(folder.Path("points.mesh").c_str()));

        IBuffContainerDef table;
        TestWorld world;
        TestEntity& first = world.Create(TestKind::Frigate | TestKind::Buffs);
        TestEntity& second = world.Create(TestKind::Frigate | TestKind::Buffs);
        first.GetIBuffContainerPtr()->SetupAttachPoints(unloaded, &table);
        // A mesh without data is not counted as a setup, so no release has to match it later.
        EXPECT_EQ(table.setupReferenceCount, 0);
        first.GetIBuffContainerPtr()->SetupAttachPoints(mesh, &table);
        // Taken once the first container is set up. The 26th Center point causes a single report,
        // and the ExpectNone at the end shows that the second container adds none.
        const std::vector<std::u16string> reports = capture.TakeTexts();
        ASSERT_EQ(reports.size(), 1u);
        // rfind from position 0 tests for a prefix, which leaves the mesh name after the bracket
        // open.
        EXPECT_EQ(reports[0].rfind(u"Too many buff attach points (Center) found on Mesh (", 0), 0u);
        second.GetIBuffContainerPtr()->SetupAttachPoints(mesh, &table);
        // The table belongs to the definition and counts the containers that use it.
        EXPECT_EQ(table.setupReferenceCount, 2);

        BuffEffectAttachInfo center;
        center.attachType = BuffEffectAttachType::Center;
        BuffEffectAttachInfo ability;
        ability.attachType = BuffEffectAttachType::Ability;
        // The index is part of the point's name, so this asks for Ability-1.
        ability.abilityIndex = 1;
        BuffEffectAttachInfo aura;
        aura.attachType = BuffEffectAttachType::Aura;
        // The second container is asked, though the first one filled the table, to show that the
        // points are shared.
        const IBuffContainer& buffs = *second.GetIBuffContainerPtr();
        EXPECT_EQ(buffs.GetNumAttachPoints(center), 25);
        EXPECT_EQ(buffs.GetNumAttachPoints(ability), 1);
        EXPECT_EQ(buffs.GetNumAttachPoints(aura), 0);
        // The table leads back to the mesh's own point, so the address is compared and not a copy.
        // Index 27 is where Ability-1 was written.
        EXPECT_EQ(buffs.GetAttachPoint(mesh, ability, 0), &mesh.GetPoint(27));
        // With 25 points kept the last valid index is 24, and 25 gives null.
        EXPECT_EQ(buffs.GetAttachPoint(mesh, center, 25), nullptr);

        first.GetIBuffContainerPtr()->ReleaseAttachPoints();
        // One container still uses the table, so the points stay. The second release brings the
        // count to 0 and empties it.
        EXPECT_EQ(table.meshPoints[2].Size(), 25);
        second.GetIBuffContainerPtr()->ReleaseAttachPoints();
        EXPECT_EQ(table.meshPoints[2].Size(), 0);
        EXPECT_EQ(buffs.GetNumAttachPoints(center), 0);
        capture.ExpectNone();
    }
}

namespace Kvar::Test::BuffContainerTests
{
    TEST(BuffContainer, DebugTextListsTheMergedBuffs)
    {
        ReportCapture capture;
        BuffDefinitions definitions;
        definitions.Add("Buff_Shield", PlainBuff());
        definitions.Load();
        TestWorld world(1);
        TestEntity& owner = world.Create(TestKind::Frigate | TestKind::Buffs);
        TestEntity& spawner = world.Create(TestKind::Frigate | TestKind::Buffs);
        IBuffContainer& buffs = *owner.GetIBuffContainerPtr();
        // Level 2 with a spawner. The next buff has level 0 and no spawner, which the text has to
        // show as FSID:-1.
        buffs.ApplyBuff(EntityDefName(u"Buff_Shield"), &spawner, nullptr, nullptr, nullptr, 2, 0.0f, 0.0f);
        buffs.ApplyBuff(EntityDefName(u"Buff_Shield"), nullptr, nullptr, nullptr, nullptr, 0, 0.0f, 0.0f);
        world.Tick();
        // The two buffs were created one after the other, so the second has the next ID, written
        // as first + 1 below.
        const int first = (*buffs.GetBuffs().begin())->GetEntityID();
        // Waiting to be merged: not listed.
        buffs.ApplyBuff(EntityDefName(u"Buff_Shield"), nullptr, nullptr, nullptr, nullptr, 1, 0.0f, 0.0f);
        DebugTextRender::StringList lines;
        buffs.RenderDebugText(lines);
        // A line with the count and one for each of the two merged buffs. The number in brackets
        // after the name is the buff's level.
        ASSERT_EQ(lines.Size(), 3);
        EXPECT_TRUE(lines[0].text == u"numBuffs:2");
        EXPECT_TRUE(lines[1].text == String::FormatTemp(u"Buff_Shield(2)[ID:%d FSID:%d]", first, spawner.GetEntityID()));
        EXPECT_TRUE(lines[2].text == String::FormatTemp(u"Buff_Shield(0)[ID:%d FSID:-1]", first + 1));
        capture.ExpectNone();
    }
}
