// The ability actions of the sub-selected unit: what each sends, captured
// from the command system's local loop with the modifier key up and down,
// which abilities are shown and usable, auto-cast across the selection, and
// the capital ship's level actions on a real capital ship, whose last spent
// point ends the picking of its upgrades.

#include "Game/Entity/Interfaces/AutoCastTestSetup.h"
#include "Game/Interaction/UserActionScene.h"

#include "Game/Entity/Interfaces/ICapitalShip.h"
#include "Game/Entity/Types/Ability.h"
#include "Game/Entity/Types/AbilityDef.h"
#include "Game/Entity/Types/CapitalShip.h"
#include "Game/Entity/Types/CapitalShipDef.h"
#include "Game/HUD/GalaxySelectionNotices.h"
#include "Game/Interaction/AbilityUserActions.h"
#include "Game/Network/ConstructionCommands.h"
#include "Game/Network/SetAbilityAutoCastCommand.h"
#include "Game/Network/SetCapitalShipUseAbilityCommand.h"
#include "Game/Network/ToggleCapitalShipItemCommand.h"
#include "Support/BoostCapitalShip.h"
#include "Support/ReportCapture.h"
#include "Support/TestCommands.h"
#include "Support/TestPlayerGame.h"
#include "Support/TestStringTable.h"
#include "Support/UISimulationContexts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace Kvar::Test
{
    namespace
    {
        using ID = UserInputID;
        // The kinds a unit gets unless a test asks for others. The star base tests pass their own
        // set, with StarBase in place of Frigate.
        constexpr unsigned CASTER = TestKind::Frigate | TestKind::Orders | TestKind::Move;

        // Starts from the auto-cast definition of a self buff and takes back what belongs to
        // casting: the cost type becomes Passive, both auto-cast flags go off, and the AI's use
        // time and target condition become Invalid. Only the use cost type marks it as passive,
        // while the other fields keep the definition consistent with that.
        IAbilityDef PassiveAbility()
        {
            IAbilityDef def = AutoAbility(BuffInstantActionType::ApplyBuffToSelf);
            def.m_useCostType = UseCostType::Passive;
            def.m_isAutoCastAvailable = false;
            def.m_isAutoCastOnByDefault = false;
            def.m_aiUseTime = AIUseTime::Invalid;
            def.m_aiUseTargetCondition = AIUseTargetCondition::Invalid;
            return def;
        }

        // Units of player 0 with "Ability_Strike" (aimed at an enemy frigate)
        // and "Ability_Pulse" (aimed at the caster), and an enemy frigate.
        class AbilityActions : public ::testing::Test
        {
        protected:
            // The members are already built when this body runs, so the world and the scene exist
            // before the definitions load. Units are created only inside the tests, after Load,
            // when the abilities they name can be found.
            AbilityActions()
            {
                definitions.AddBuff("Buff_Mark", PlainBuff());
                IAbilityDef strike = AutoAbility(BuffInstantActionType::ApplyBuffToTarget);
                // The same reach at every level, wide against the small spacing that Unit gives,
                // so distance is not what decides whether the strike may be aimed.
                strike.m_buffApplyAction.range.SetAllLevels(1000.0f);
                definitions.Add("Ability_Strike", strike);
                definitions.Add("Ability_Pulse", AutoAbility(BuffInstantActionType::ApplyBuffToSelf));
                definitions.Add("Ability_Aura", PassiveAbility());
                definitions.Load();
                // Enmity is written on both sides, since each player carries a separate list of
                // enemies.
                world.Player(0).enemies = {1};
                world.Player(1).enemies = {0};
            }

            // Creates a caster in the star's well. The position grows by 10 with each entity the
            // world already holds, so units made one after another do not stand on the same spot.
            // The order of the names is the order of the ability slots, which is how the tests
            // address them: the first name answers to ABILITY_0, the second to ABILITY_1.
            TestEntity& Unit(std::initializer_list<const char16_t*> abilities, int player = 0,
                             unsigned kinds = CASTER)
            {
                TestEntity& unit = Caster(world, star, kinds, 10.0f * float(world.Entities().size()), abilities, player);
                unit.hasUserInterface = true;
                return unit;
            }

            // The order of these members matters, as they are built from top to bottom and
            // destroyed in reverse. The capture comes first so that it outlives the rest, and the
            // star and the scene come after the world they are built from.
            ReportCapture capture;
            AutoCastDefinitions definitions;
            TestWorld world{2};
            TestEntity& star = world.Create(TestKind::Star);
            UserActionScene scene{world};
        };
    }

    // Follows both ways of using an ability. Executing slot 0 only stores an aim in the cursor
    // action record, which UseAbilityOnEntity then completes with a target. Executing slot 1 needs
    // no target and sends its command from Execute itself.
    TEST_F(AbilityActions, AnAimedAbilityWaitsForItsClickAndAnAbilityOfItsOwnIsSentAtOnce)
    {
        TestEntity& caster = Unit({u"Ability_Strike", u"Ability_Pulse"});
        TestEntity& enemy = Unit({}, 1);
        scene.Select({&caster});
        ASSERT_TRUE(AbilityUserActions::IsAvailable(ID::ACTION_CAPITALSHIP_ABILITY_0, true));
        ASSERT_TRUE(AbilityUserActions::IsEnabled(ID::ACTION_CAPITALSHIP_ABILITY_0, true));
        EXPECT_FALSE(AbilityUserActions::IsAvailable(ID::ACTION_CAPITALSHIP_ABILITY_2, false)) << "an empty slot";

        AbilityUserActions::Execute(ID::ACTION_CAPITALSHIP_ABILITY_0);
        EXPECT_TRUE(scene.Sent().empty());
        // UseAbilityOnEntity is handed only a target, so the caster and the slot of the later
        // click have to come from what is stored here.
        const CursorActionRecord& record = g_UserActionSystem.GetCursorActionRecord();
        EXPECT_EQ(record.GetMode(), CursorActionMode::UseAbility);
        EXPECT_EQ(record.GetActingEntity(), &caster);
        EXPECT_EQ(record.GetAbilitySlot(), 0);

        // The click's test answers without sending; the click itself sends.
        for (const bool modifier : {false, true})
        {
            // The modifier arrives inverted in the command: with the key up stopAllOrders is true
            // and the ship drops its present orders, with the key down it is false and they stay.
            // The aim is not set again for the second pass, so neither a click that was sent nor
            // the use of slot 1 may clear it.
            scene.input.modifierKeyHeld = modifier;
            bool valid = false;
            // A pointer for the answer turns the call into a question. With nullptr, as below, the
            // same call acts.
            AbilityUserActions::UseAbilityOnEntity(&enemy, &valid);
            EXPECT_TRUE(valid);
            EXPECT_TRUE(scene.Sent().empty());
            AbilityUserActions::UseAbilityOnEntity(&enemy, nullptr);
            // SentOne also takes the command out of the scene's list. The second pass relies on
            // this when it expects Sent to be empty before its click.
            const auto* aimed = scene.SentOne<SetCapitalShipUseAbilityCommand>(CommandID::SetCapitalShipUseAbility);
            ASSERT_NE(aimed, nullptr);
            EXPECT_EQ(aimed->targetterID, caster.GetEntityID());
            EXPECT_EQ(aimed->targetID, enemy.GetEntityID());
            EXPECT_EQ(aimed->abilityType, EntityDefName(u"Ability_Strike"));
            EXPECT_EQ(aimed->stopAllOrders, !modifier);

            AbilityUserActions::Execute(ID::ACTION_CAPITALSHIP_ABILITY_1);
            const auto* own = scene.SentOne<SetCapitalShipUseAbilityCommand>(CommandID::SetCapitalShipUseAbility);
            ASSERT_NE(own, nullptr);
            // An ability that needs no aim carries -1 as its target and a zero offset, and the
            // caster is named by the targetter alone.
            EXPECT_EQ(own->targetID, -1);
            EXPECT_EQ(own->abilityType, EntityDefName(u"Ability_Pulse"));
            EXPECT_TRUE(own->offset == Vector3());
            EXPECT_EQ(own->stopAllOrders, !modifier);
        }

        // A friend is no target of the strike, and once the caster is no
        // longer sub-selected its pending aim sends nothing.
        bool valid = true;
        // The flag starts as true, so the false expected next must have been written by the call.
        AbilityUserActions::UseAbilityOnEntity(&caster, &valid);
        EXPECT_FALSE(valid);
        // Only the selection changes here. The target is an enemy that was accepted in the loop
        // above, so the silence comes from the caster having lost the sub-selection.
        scene.Select({&enemy});
        AbilityUserActions::UseAbilityOnEntity(&enemy, nullptr);
        EXPECT_TRUE(scene.Sent().empty());
        capture.ExpectNone();
    }

    // A star base builder's deploy aimed at the builder itself goes to the
    // builder's place in its well, and that place needs the room a click
    // there needs: beside another player's star base the aim is refused
    // with the reason shown and nothing sent (the ship would otherwise take
    // the order and drop it unsaid); moved clear, the well and the builder's
    // offset in it are sent.
    TEST(AbilityActionsAtOwnPlace, ABuilderDeploysAtItsOwnPlaceOnlyWhereThereIsRoom)
    {
        ReportCapture capture;
        AutoCastDefinitions definitions;
        IAbilityDef deploy = AutoAbility(BuffInstantActionType::CreateStarBase);
        deploy.m_buffApplyAction.range.SetAllLevels(100.0f);
        definitions.Add("Ability_Deploy", deploy);
        definitions.Load();
        TestStringTable strings{
            std::vector<std::pair<std::string, std::string>>{{"IDS_GAMEMESSAGE_USEABILITYNOTENOUGHROOMFORSTARBASE", "No room"}}};
        TestWorld world{2};
        TestEntity& star = world.Create(TestKind::Star | TestKind::Parent);
        // The limit counts per player, and the one star base in this well belongs to player 1. The
        // builder's own allowance is therefore unused, and the refusal below can only be about
        // room.
        star.orbitBodyDefinition.maxStarBaseCountPerPlayer = 1;
        UserActionScene scene{world};
        TestEntity& builder = Caster(world, star, CASTER, 0.0f, {u"Ability_Deploy"});
        builder.hasUserInterface = true;
        TestEntity& theirs = world.Create(TestKind::StarBase);
        PlaceAt(theirs, star, 50.0f, 1);
        theirs.radius = 10.0f;
        scene.Select({&builder});
        AbilityUserActions::Execute(ID::ACTION_CAPITALSHIP_ABILITY_0);
        ASSERT_EQ(g_UserActionSystem.GetCursorActionRecord().GetMode(), CursorActionMode::UseAbility);

        bool valid = true;
        // Asking must stay silent even when the answer is no, so the event list is checked before
        // the real click adds its line.
        AbilityUserActions::UseAbilityOnEntity(&builder, &valid);
        EXPECT_FALSE(valid);
        EXPECT_TRUE(world.GameEvents().lines.empty()) << "a test says nothing";
        AbilityUserActions::UseAbilityOnEntity(&builder, nullptr);
        EXPECT_TRUE(scene.Sent().empty());
        ASSERT_EQ(world.GameEvents().lines.size(), 1u);
        // A search with rfind from position 0 can match only at the very start, so this checks the
        // prefix and leaves the rest of the line open.
        EXPECT_EQ(world.GameEvents().lines[0].rfind("UseAbilityNotEnoughRoomForStarBase", 0), 0u)
            << world.GameEvents().lines[0];

        // The other base stays 50 out with a radius of 10 while the builder goes 500 out, so at
        // least 450 lies between their centres. The aim from the earlier Execute is still pending
        // and is simply tried again.
        builder.basis.m_Position.m_SectorPosition = Vector3(-500.0f, 0.0f, 0.0f);
        AbilityUserActions::UseAbilityOnEntity(&builder, &valid);
        EXPECT_TRUE(valid);
        AbilityUserActions::UseAbilityOnEntity(&builder, nullptr);
        const auto* sent = scene.SentOne<SetCapitalShipUseAbilityCommand>(CommandID::SetCapitalShipUseAbility);
        ASSERT_NE(sent, nullptr);
        EXPECT_EQ(sent->targetterID, builder.GetEntityID());
        // The builder was clicked, yet the command names the star as its target. The place travels
        // in the offset, which matches the position set above.
        EXPECT_EQ(sent->targetID, star.GetEntityID());
        EXPECT_TRUE(sent->offset == Vector3(-500.0f, 0.0f, 0.0f));
        capture.ExpectNone();
    }

    // Selects four units that all own the strike and expects two of them in the command. Being
    // selected and having the ability is not enough: the slot and the owner count as well.
    TEST_F(AbilityActions, AutoCastSwitchesTheSameAbilityOfEverySelectedUnitAndLeavesOthersOut)
    {
        TestEntity& first = Unit({u"Ability_Strike"});
        TestEntity& second = Unit({u"Ability_Strike", u"Ability_Pulse"});
        // Has the strike in slot 1 and the pulse in slot 0, so it does not match the sub-selected
        // unit's slot 0 and is left out.
        TestEntity& other = Unit({u"Ability_Pulse", u"Ability_Strike"});
        // Has the right ability in the right slot but belongs to player 1, so it is left out too.
        TestEntity& enemy = Unit({u"Ability_Strike"}, 1);
        scene.Select({&first, &second, &other, &enemy});
        ASSERT_EQ(g_Selection.GetSubSelectedEntity(), &first);

        AbilityUserActions::Execute(ID::ACTION_CAPITALSHIP_ABILITY_TOGGLEAUTOCAST_0);
        const auto* command = scene.SentOne<SetAbilityAutoCastCommand>(CommandID::SetAbilityAutoCast);
        ASSERT_NE(command, nullptr);
        // The command lists the entities of the abilities, not of the units. Both lists are sorted
        // before they are compared, so the order in the command does not matter.
        std::vector<int> ids(command->abilityEntityIDs.begin(), command->abilityEntityIDs.end());
        std::sort(ids.begin(), ids.end());
        std::vector<int> expected{first.GetAbility(0)->GetEntityID(), second.GetAbility(0)->GetEntityID()};
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(ids, expected);
        // On by default: the switch turns it off, and shows so at once.
        EXPECT_FALSE(command->isAutoCastEnabled);
        // The command was only captured and never run, so the new state read through the UI
        // context comes from the action itself.
        EXPECT_FALSE(AbilityOf(first).IsAutoCastEnabled(UI));

        capture.ExpectNone();
    }

    // Separates being shown from being usable over three states of a star base: the player's own
    // while unfinished, another player's, and the player's own once finished.
    TEST_F(AbilityActions, APassiveAbilityOfAnUnfinishedUnitIsShownButNeverEnabled)
    {
        TestEntity& starBase =
            Unit({u"Ability_Aura", u"Ability_Pulse"}, 0, TestKind::StarBase | TestKind::Orders | TestKind::Move);
        // These two checks guard the premise. Without an unfinished unit the expectations below
        // would test the ordinary case instead.
        ASSERT_NE(starBase.GetIBuildOverTimePtr(), nullptr);
        ASSERT_FALSE(starBase.IsConstructionFinished());
        scene.Select({&starBase});
        EXPECT_TRUE(AbilityUserActions::IsAvailable(ID::ACTION_CAPITALSHIP_ABILITY_0, true));
        EXPECT_FALSE(AbilityUserActions::IsEnabled(ID::ACTION_CAPITALSHIP_ABILITY_0, false));
        EXPECT_FALSE(AbilityUserActions::IsAvailable(ID::ACTION_CAPITALSHIP_ABILITY_1, false)) << "not passive";

        // Another player's unfinished unit shows nothing.
        TestEntity& theirs = Unit({u"Ability_Aura"}, 1, TestKind::StarBase | TestKind::Orders | TestKind::Move);
        scene.Select({&theirs});
        EXPECT_FALSE(AbilityUserActions::IsAvailable(ID::ACTION_CAPITALSHIP_ABILITY_0, false));

        // Finished, the passive ability is still never used by hand.
        starBase.FinishConstruction(nullptr);
        // The other player's star base took over the selection, so this one has to be selected
        // again before its slots can be asked about.
        scene.Select({&starBase});
        EXPECT_TRUE(AbilityUserActions::IsAvailable(ID::ACTION_CAPITALSHIP_ABILITY_0, false));
        EXPECT_FALSE(AbilityUserActions::IsEnabled(ID::ACTION_CAPITALSHIP_ABILITY_0, false));
        EXPECT_TRUE(AbilityUserActions::IsAvailable(ID::ACTION_CAPITALSHIP_ABILITY_1, false));
        EXPECT_TRUE(AbilityUserActions::IsEnabled(ID::ACTION_CAPITALSHIP_ABILITY_1, false));
        // Ability actions live on the main page.
        g_UserActionSystem.SetActionGridState(ActionGridState::ManageTactics);
        // The same slot was available just before, and only the page has changed since.
        EXPECT_FALSE(AbilityUserActions::IsAvailable(ID::ACTION_CAPITALSHIP_ABILITY_1, true));
        capture.TakeAll();
    }

    namespace
    {
        // The user actions' answer to the galaxy's notice, as the game's
        // installed notices give it.
        struct AbilityPointNotices final : GalaxySelectionNotices
        {
            // Passes the world's notice straight on to the user actions, which decide whether the
            // action grid has to leave its page.
            void OnLastAbilityPointSpent(Entity& capitalShip) override
            {
                AbilityUserActions::OnLastAbilityPointSpent(capitalShip);
            }
        };

        // A real capital ship of player 0 ("CapitalA") with one ability
        // ("AbilityBoost", three levels) and its first ability point.
        class CapitalShipActions : public ::testing::Test
        {
        protected:
            // The records must be complete before Start, and the world is used only after it,
            // which is why the scene is held by pointer and made here instead of as a plain
            // member. The notices are installed before the ship is created, and whatever was
            // reported during the set-up is dropped at the end.
            CapitalShipActions()
            {
                RecordDefinitions& records = game.Records();
                AddBoostCapitalShip(records);
                game.Start(2);
                scene = std::make_unique<UserActionScene>(game.World());
                game.World().SetSelectionNotices(&notices);
                ship = &game.World().Create<CapitalShip>(u"CapitalA");
                ship->InitializeNewShip(0);
                capture.TakeAll();
            }
            // The notices are declared after the game and so are destroyed before it. Handing the
            // world back to itself as its own receiver keeps it from holding a pointer to a dead
            // object while the game shuts down. The scene goes first, while the world it was built
            // on still stands.
            ~CapitalShipActions() override
            {
                scene.reset();
                game.World().SetSelectionNotices(&game.World());
            }

            ReportCapture capture;
            TestStringTable strings{std::vector<std::pair<std::string, std::string>>{{"IDS_ABILITY_BOOST", "Boost"}}};
            TestPlayerGame game;
            AbilityPointNotices notices;
            std::unique_ptr<UserActionScene> scene;
            CapitalShip* ship = nullptr;
        };
    }

    // Buying a level and cancelling the purchase share one command type, told apart only by
    // doIncrease. Each is taken out with SentOne before the next action runs, so the two cannot be
    // mixed up.
    TEST_F(CapitalShipActions, TheLevelActionsSendTheirCommandsForTheSubSelectedShip)
    {
        scene->Select({ship});
        const int id = ship->GetEntityID();
        AbilityUserActions::Execute(ID::ACTION_CAPITALSHIP_PURCHASENEXTLEVEL);
        const auto* buy = scene->SentOne<ChangeCapitalShipQueuedPurchasedLevelCommand>(
            CommandID::ChangeCapitalShipQueuedPurchasedLevel);
        ASSERT_NE(buy, nullptr);
        EXPECT_EQ(buy->capitalShipID, id);
        EXPECT_TRUE(buy->doIncrease);
        AbilityUserActions::Execute(ID::ACTION_CAPITALSHIP_CANCELPURCHASENEXTLEVEL);
        const auto* cancel = scene->SentOne<ChangeCapitalShipQueuedPurchasedLevelCommand>(
            CommandID::ChangeCapitalShipQueuedPurchasedLevel);
        ASSERT_NE(cancel, nullptr);
        EXPECT_FALSE(cancel->doIncrease);
        AbilityUserActions::Execute(ID::ACTION_CAPITALSHIP_TOGGLEAUTOSPENDABILITYPOINTS);
        const auto* spend = scene->SentOne<ToggleCapitalShipItemCommand>(CommandID::ToggleCapitalShipItem);
        ASSERT_NE(spend, nullptr);
        EXPECT_EQ(spend->shipID, id);
        EXPECT_EQ(spend->item, ToggleCapitalShipItemCommand::AUTO_SPEND_ABILITY_POINTS);

        // Automatic spending is offered on every page, the levels on the internals page.
        g_UserActionSystem.SetActionGridState(ActionGridState::ManageTactics);
        EXPECT_TRUE(AbilityUserActions::IsAvailable(ID::ACTION_CAPITALSHIP_TOGGLEAUTOSPENDABILITYPOINTS, true));
        EXPECT_FALSE(AbilityUserActions::IsAvailable(ID::ACTION_CAPITALSHIP_ABILITY_UPGRADE_0, true));
        // A slot without an ability may fail either question, and only the two together would make
        // it usable.
        EXPECT_FALSE(AbilityUserActions::IsAvailable(ID::ACTION_CAPITALSHIP_ABILITY_UPGRADE_1, false) &&
                     AbilityUserActions::IsEnabled(ID::ACTION_CAPITALSHIP_ABILITY_UPGRADE_1, false))
            << "an empty slot";
        capture.TakeAll();
    }

    // Follows one ability point twice: first when the action spends it for the UI, then when the
    // captured command spends it in the simulation. Each time the grid must return to its main
    // page.
    TEST_F(CapitalShipActions, SpendingTheLastPointWhilePickingEndsThePickingAndTheGridReturnsToItsMainPage)
    {
        scene->Select({ship});
        // The upgrade slots are offered on this page, so it has to be set before the action is
        // tried.
        g_UserActionSystem.SetActionGridState(ActionGridState::ManageInternals);
        ASSERT_TRUE(AbilityUserActions::IsAvailable(ID::ACTION_CAPITALSHIP_ABILITY_UPGRADE_0, true));
        ASSERT_TRUE(AbilityUserActions::IsEnabled(ID::ACTION_CAPITALSHIP_ABILITY_UPGRADE_0, true));

        AbilityUserActions::Execute(ID::ACTION_CAPITALSHIP_ABILITY_UPGRADE_0);
        // Sent is used instead of SentOne because the captured command is needed again further
        // down, where it is run.
        const std::vector<const Command*> sent = scene->Sent();
        ASSERT_EQ(sent.size(), 1u);
        const auto& spend = static_cast<const IncreaseCapitalAbilityLevelCommand&>(*sent[0]);
        EXPECT_EQ(spend.capitalShipID, ship->GetEntityID());
        EXPECT_EQ(spend.abilityIndex, 0);
        // The command has not run yet, so the ship's single point is gone only in the UI's count:
        // 1 less the 1 just asked for leaves 0. That alone ends the picking and disables the slot.
        EXPECT_EQ(ship->GetUnspentAbilityPoints(UI), 0);
        EXPECT_EQ(g_UserActionSystem.GetActionGridState(), ActionGridState::Main);
        EXPECT_FALSE(AbilityUserActions::IsEnabled(ID::ACTION_CAPITALSHIP_ABILITY_UPGRADE_0, false));

        // The point spent at the command's tick ends the picking again, on
        // this machine, for the ship it shows.
        g_UserActionSystem.SetActionGridState(ActionGridState::ManageInternals);
        // Runs the captured command against the world, which needs it without const. The page was
        // put back just before, so a return to Main can only come from this run, through the
        // notices installed in the fixture.
        RunAsSentAtItsTick(const_cast<Command&>(*sent[0]), game.World());
        EXPECT_EQ(ship->GetUnspentAbilityPoints(SIM), 0);
        EXPECT_EQ(g_UserActionSystem.GetActionGridState(), ActionGridState::Main);

        // A ship that is not sub-selected leaves the page alone.
        CapitalShip& other = game.World().Create<CapitalShip>(u"CapitalA");
        other.InitializeNewShip(0);
        // Moves the sub-selection to a second ship of the same type. The notice is then given by
        // hand for the first ship, so only the identity of the ship can make the difference.
        scene->Select({&other});
        g_UserActionSystem.SetActionGridState(ActionGridState::ManageInternals);
        AbilityUserActions::OnLastAbilityPointSpent(*ship);
        EXPECT_EQ(g_UserActionSystem.GetActionGridState(), ActionGridState::ManageInternals);
        capture.TakeAll();
    }
}
