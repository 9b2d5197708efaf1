// The ability commands on real abilities: ordering one by its kind of aim,
// and switching auto-cast with its pending switch on the sending machine.

#include "Game/Entity/Interfaces/AutoCastTestSetup.h"
#include "Support/CommandRoundTrip.h"
#include "Support/ReportCapture.h"
#include "Support/UISimulationContexts.h"

#include "Game/Entity/Interfaces/IOrder.h"
#include "Game/Network/OrderCommands.h"
#include "Game/Network/SetAbilityAutoCastCommand.h"
#include "Game/Network/SetCapitalShipUseAbilityCommand.h"

#include <gtest/gtest.h>

#include <limits>

namespace Kvar::Test
{
    namespace
    {
        // Each test fills a command's fields by hand, calls Execute on a two-player world and
        // reads the result from the entities: the order type for ability use, the UI and SIM views
        // for auto-cast. The fixture loads the definitions and creates one caster per player; the
        // wire test needs neither and sets up only the commands. Every test ends by requiring that
        // nothing was reported, so a refused command has to be refused silently.
        constexpr unsigned CASTER = TestKind::Frigate | TestKind::Orders | TestKind::Move | TestKind::Hyperspace;

        // Player 0's caster with a targeted "Ability_Strike" in slot 0 and a
        // self-aimed "Ability_Pulse" in slot 1, and player 1's caster alike.
        class AbilityCommands : public ::testing::Test
        {
        protected:
            // The world and star already exist when this body runs, because member initialisers
            // come first. The definitions must be loaded before the two Caster calls, which name
            // the abilities.
            AbilityCommands()
            {
                definitions.AddBuff("Buff_Mark", PlainBuff());
                definitions.Add("Ability_Strike", AutoAbility(BuffInstantActionType::ApplyBuffToTarget));
                definitions.Add("Ability_Pulse", AutoAbility(BuffInstantActionType::ApplyBuffToSelf));
                definitions.Load();
                InstallOrderCommands();
                casterPtr = &Caster(world, star, CASTER, 0.0f, {u"Ability_Strike", u"Ability_Pulse"}, 0);
                theirsPtr = &Caster(world, star, CASTER, 100.0f, {u"Ability_Strike", u"Ability_Pulse"}, 1);
            }

            // Only builds the command; the test executes it. The sender stays player 0 unless
            // given, even when the caster belongs to player 1, and a null target is written as ID
            // 0.
            SetCapitalShipUseAbilityCommand Use(const TestEntity& caster, const char16_t* ability, const Entity* target,
                                                int sender = 0)
            {
                SetCapitalShipUseAbilityCommand command;
                command.SetSenderPlayerIndex(sender);
                command.targetterID = caster.GetEntityID();
                command.targetID = target != nullptr ? target->GetEntityID() : 0;
                command.abilityType = EntityDefName(ability);
                command.stopAllOrders = true;
                return command;
            }

            // Declared first so that it is constructed before the definitions and the world and
            // destroyed after them. The world must likewise precede the star, which is created
            // from it.
            ReportCapture capture;
            AutoCastDefinitions definitions;
            TestWorld world{2};
            TestEntity& star = world.Create(TestKind::Star);
            // Pointers, since the casters can only be created in the constructor body, once the
            // definitions are loaded.
            TestEntity* casterPtr = nullptr;
            TestEntity* theirsPtr = nullptr;
        };
    }

    TEST(AbilityCommandWire, BothClassesKeepTheirKeysAndBits)
    {
        ReportCapture capture;
        InstallOrderCommands();
        ExpectCommandWire({CommandID::SetCapitalShipUseAbility,
                           [](Command& command) {
                               auto& c = static_cast<SetCapitalShipUseAbilityCommand&>(command);
                               c.targetterID = 4;
                               c.targetID = 9;
                               // The name's length enters the expected size: 8 bits plus 32 for
                               // each of its six characters. With two 32-bit IDs, one bit for the
                               // flag and three 32-bit floats that makes 64 + 200 + 1 + 96 = 361
                               // bits, so another name needs another sum.
                               c.abilityType = EntityDefName(u"Strike");
                               c.stopAllOrders = true;
                               c.offset = Vector3(1.0f, 2.0f, -3.5f);
                           },
                           {u"TargetterID", u"TargetID", u"abilityType", u"m_stopAllOrders", u"m_offset"},
                           2 * 32 + 8 + 6 * 32 + 1 + 3 * 32});
        capture.ExpectNone();
    }

    TEST_F(AbilityCommands, AnAbilityIsOrderedByItsAimAndOnlyForTheSender)
    {
        TestEntity& caster = *casterPtr;
        TestEntity& theirs = *theirsPtr;
        SetCapitalShipUseAbilityCommand strike = Use(caster, u"Ability_Strike", &theirs);
        strike.Execute(&world);
        EXPECT_EQ(Order::USETARGETABILITY, caster.GetCurrentOrderType());
        // Fatal on failure, because the next line dereferences the segment.
        ASSERT_NE(nullptr, caster.GetFirstOrderSegment());
        EXPECT_EQ(&theirs, caster.GetFirstOrderSegment()->m_target);
        // Without this the strike order would remain and the NONE check after the refused commands
        // would fail.
        caster.ClearOrders(true);

        // A targeted ability whose target is gone, or whose offset is not a
        // number, is not ordered; neither is another player's caster or an
        // ability the caster does not hold.
        SetCapitalShipUseAbilityCommand gone = Use(caster, u"Ability_Strike", nullptr);
        // Replaces the 0 that Use wrote for the null target, so the command names a target that
        // cannot be found instead of naming none.
        gone.targetID = 999;
        SetCapitalShipUseAbilityCommand notANumber = Use(caster, u"Ability_Strike", &theirs);
        // The target is valid and one bad component is enough, which leaves the offset as the only
        // reason to refuse.
        notANumber.offset = Vector3(std::numeric_limits<float>::quiet_NaN(), 0.0f, 0.0f);
        SetCapitalShipUseAbilityCommand notTheirs = Use(theirs, u"Ability_Strike", &caster);
        SetCapitalShipUseAbilityCommand unknown = Use(caster, u"Ability_Unknown", &theirs);
        for (SetCapitalShipUseAbilityCommand* command : {&gone, &notANumber, &notTheirs, &unknown})
        {
            command->Execute(&world);
        }
        EXPECT_EQ(Order::NONE, caster.GetCurrentOrderType());
        EXPECT_EQ(Order::NONE, theirs.GetCurrentOrderType());

        // A self-aimed ability needs no target, and nothing is ordered in hyperspace.
        SetCapitalShipUseAbilityCommand pulse = Use(caster, u"Ability_Pulse", nullptr);
        // The same command runs twice with only this state changed between the runs, so the first
        // refusal can come from nothing else.
        caster.hyperspaceState = HyperspaceState::Charging;
        pulse.Execute(&world);
        EXPECT_EQ(Order::NONE, caster.GetCurrentOrderType());
        caster.hyperspaceState = HyperspaceState::None;
        pulse.Execute(&world);
        // A self-aimed ability gets the same order type as a targeted one.
        EXPECT_EQ(Order::USETARGETABILITY, caster.GetCurrentOrderType());
        capture.ExpectNone();
    }

    TEST_F(AbilityCommands, AutoCastShowsAtOnceAndCommitsAtItsTick)
    {
        TestEntity& caster = *casterPtr;
        TestEntity& theirs = *theirsPtr;
        IAbility& strike = AbilityOf(caster);
        // Auto-cast has to start enabled, or the later checks for false would pass without the
        // command doing anything.
        ASSERT_TRUE(strike.IsAutoCastEnabled(SIM));
        SetAbilityAutoCastCommand off;
        off.SetSenderPlayerIndex(0);
        off.abilityEntityIDs.Add(caster.GetAbility(0)->GetEntityID());
        // One command carries an ability of each player: the foreign one must be skipped without
        // keeping the sender's own from switching.
        off.abilityEntityIDs.Add(theirs.GetAbility(0)->GetEntityID());
        off.isAutoCastEnabled = false;
        off.PreExecute(&world);
        EXPECT_FALSE(strike.IsAutoCastEnabled(UI));
        EXPECT_TRUE(strike.IsAutoCastEnabled(SIM));
        // The pending switch is withdrawn before Execute commits the real one, after which both
        // views must agree on false.
        off.UndoPreExecute(&world);
        off.Execute(&world);
        EXPECT_FALSE(strike.IsAutoCastEnabled(SIM));
        EXPECT_FALSE(strike.IsAutoCastEnabled(UI));
        EXPECT_TRUE(AbilityOf(theirs).IsAutoCastEnabled(SIM)) << "another player's ability is not the sender's";
        capture.ExpectNone();
    }
}
