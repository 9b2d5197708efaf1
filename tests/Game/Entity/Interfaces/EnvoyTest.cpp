/*
 * Tests the round trips of an envoy frigate that lowers an enemy planet's allegiance, and, at the
 * end, how a mission roster member tracks its mission. The fixture loads an ability and a frigate
 * record, then builds a world of two players with a target and a home planet joined by a route.
 * Tests drive the frigate by hand: StartEspionage sends it off, Arrive ends its movement, and an
 * UpdateEspionage call takes it at most one state further, so state, destination and allegiance
 * can be checked in between. The trip back needs a home planet, which the player lacks until a
 * test calls UseHomePlanet.
 */
#include "Game/Entity/Interfaces/IEnvoy.h"
#include "Game/Entity/Interfaces/IMissionRosterMember.h"
#include "Game/Entity/Types/AbilityDef.h"
#include "Game/Entity/Types/Frigate.h"
#include "Game/Entity/Types/FrigateDef.h"

#include "Support/RecordDefinitions.h"
#include "Support/ReportCapture.h"
#include "Support/TestAbility.h"
#include "Support/TestRoutes.h"
#include "Support/TestStringTable.h"
#include "Support/TestWorld.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Kvar::Test
{
    namespace
    {
        // Player 0's envoy frigate works on planet A of player 1, its enemy;
        // its first ability may be used on enemy planets only. Each visit
        // lowers the allegiance by 0.3.
        class EnvoyTest : public ::testing::Test
        {
        protected:
            // The order matters: record types are registered before records of them are added, and
            // the records are loaded before the world creates a frigate from one by name.
            void SetUp() override
            {
                records.Register<Frigate, FrigateDef>(EntityType::Frigate);
                records.Register<TestAbility, AbilityDef>(EntityType::Ability);
                AbilityDef& ability = records.Add<AbilityDef>(EntityType::Ability, u"AbilityEnvoy");
                BuffInstantAction& action = ability.abilityDef.m_buffApplyAction;
                action.buffInstantActionType = BuffInstantActionType::ApplyBuffToTargetNoRange;
                action.instantActionTriggerType = InstantActionTriggerType::AlwaysPerform;
                // The three filters must hold together. A planet that passes to player 0 is no
                // longer an enemy's, so the ability cannot be used on it; the test of the unusable
                // target relies on this.
                action.targetFilter.ownerships.Add(TargetOwnership::Enemy);
                action.targetFilter.objects.Add(TargetObject::Planet);
                action.targetFilter.spaces.Add(TargetSpace::Normal);
                ability.abilityDef.m_maxNumLevels = 1;
                ability.abilityDef.m_levelSourceType = LevelSourceType::FixedLevel0;
                ability.abilityDef.m_useCostType = UseCostType::None;
                ability.abilityDef.m_orderAcknowledgementType = UnitSoundType::Invalid;
                FrigateDef& envoy = records.Add<FrigateDef>(EntityType::Frigate, u"FrigateEnvoy");
                // Abilities are named by slot. Slot 0 is the one SetUp checks with GetAbility(0).
                envoy.abilityContainerDef.abilities[0] = EntityDefName(u"AbilityEnvoy");
                // Negative because it is added to the allegiance: one visit takes 0.5 to 0.2.
                envoy.envoyDef.allegianceDecreasePerRoundtrip = -0.3f;
                envoy.shipPhysicsDef.maxAccelerationLinear = 5.0f;
                records.Load();
                // Drops whatever loading reported, so that a test starts with an empty capture.
                capture.TakeAll();

                world = std::make_unique<TestWorld>(2);
                world->localPlayerIndex = 0;
                // The target belongs to player 1, so this entry is what makes it an enemy planet
                // for the ability's filter.
                world->Player(0).enemies.insert(1);
                // The planets' allegiance can reach 1 at any distance.
                for (float& base : world->constants.planetRules.planetBaseAllegianceAtDistance)
                {
                    base = 1.0f;
                }
                target = &world->Create(TestKind::Planet);
                target->SetPlayerIndex(1, 0);
                target->AdjustAllegiance(0.5f);
                home = &world->Create(TestKind::Planet);
                home->basis.m_Position = GalaxyPosition(0, 0, 0, Vector3(10000.0f, 0.0f, 0.0f));
                home->SetPlayerIndex(0, 0);
                // The envoy starts at its home, one lane from the target.
                AddExploredRoute(*world, 0, {home, target});
                frigate = &world->Create<Frigate>(u"FrigateEnvoy");
                frigate->SetParent(home);
                frigate->SetPlayerIndex(0, 0);
                // The frigate's definition only names its ability; the ability itself is made
                // here.
                frigate->CreateAbilities(true);
                frigate->SetTargetPlanet(target);
                ASSERT_NE(nullptr, frigate->GetAbility(0));
                capture.TakeAll();
            }

            // Destroys the world while the records its frigate was made from still exist. The
            // fixture's raw pointers into the world are dead from here on.
            void TearDown() override { world.reset(); }

            // The local player hears of its new home.
            void UseHomePlanet()
            {
                // The table lives only until this method returns. That is enough, as its text is
                // needed just while SetHomePlanet announces the change.
                TestStringTable strings(
                    std::vector<std::pair<std::string, std::string>>{{"IDS_GAMEMESSAGE_HOMEPLANETCHANGED", "Home %s"}});
                world->Player(0).SetHomePlanet(home);
            }

            // The frigate's movement reaches its goal.
            void Arrive() { frigate->IMove::Stop(); }

            // Where its moves end: the last segment's target (each planet is
            // a well of its own, so the jump there comes first).
            Entity* Destination() const
            {
                // Stays null when there are no segments, which is how the tests see that the envoy
                // has stopped.
                Entity* last = nullptr;
                for (const IMove::MoveSegment& segment : frigate->GetMoveSegments())
                {
                    last = segment.m_target;
                }
                return last;
            }

            ReportCapture capture;
            RecordDefinitions records;
            std::unique_ptr<TestWorld> world;
            // These three are owned by the world and are set anew for each test by SetUp.
            TestEntity* target = nullptr;
            TestEntity* home = nullptr;
            Frigate* frigate = nullptr;
        };
    }

    // A new envoy counts as having returned home, so StartEspionage sends it to the target at
    // once, even though the player has no home planet here.
    TEST_F(EnvoyTest, ANewEnvoyGoesStraightToItsTarget)
    {
        EXPECT_EQ(EnvoyState::Invalid, frigate->GetEnvoyState());
        EXPECT_TRUE(frigate->HasReturnedToHomeworld());
        frigate->StartEspionage();
        EXPECT_EQ(EnvoyState::GoingToTargetPlanet, frigate->GetEnvoyState());
        EXPECT_EQ(target, Destination());
        frigate->UpdateEspionage();
        EXPECT_EQ(EnvoyState::GoingToTargetPlanet, frigate->GetEnvoyState()) << "not there yet";
    }

    // Traces one round trip. The update after the arrival only changes the state; the next one
    // lowers the allegiance from 0.5 to 0.5 - 0.3 = 0.2 and sends the envoy home in the same call.
    TEST_F(EnvoyTest, OneUpdateAfterArrivalItAppliesTheAmountOnceAndHeadsHomeThenBack)
    {
        UseHomePlanet();
        frigate->StartEspionage();
        Arrive();
        frigate->UpdateEspionage();
        EXPECT_EQ(EnvoyState::DecreasingPlanetsAllegiance, frigate->GetEnvoyState());
        EXPECT_FLOAT_EQ(0.5f, target->GetAllegiance()) << "nothing in the arrival update";

        frigate->UpdateEspionage();
        EXPECT_FLOAT_EQ(0.2f, target->GetAllegiance());
        EXPECT_TRUE(world->Player(1).HasBeenVictimOfEnvoyEspionage());
        EXPECT_EQ(EnvoyState::ReturningToHomeworld, frigate->GetEnvoyState());
        EXPECT_EQ(home, Destination());
        // The visit clears this flag, and only the update after the arrival at home sets it again.
        // An envoy interrupted in between can thus tell that it still owes the trip back.
        EXPECT_FALSE(frigate->HasReturnedToHomeworld());
        frigate->UpdateEspionage();
        EXPECT_FLOAT_EQ(0.2f, target->GetAllegiance()) << "on its way home";

        Arrive();
        // One update does both: it notes the return and starts the next trip.
        frigate->UpdateEspionage();
        EXPECT_TRUE(frigate->HasReturnedToHomeworld());
        EXPECT_EQ(EnvoyState::GoingToTargetPlanet, frigate->GetEnvoyState());
        EXPECT_EQ(target, Destination());
    }

    // With no home to go to, the envoy keeps its state and works on at each update.
    TEST_F(EnvoyTest, WithoutAHomePlanetItStaysAndAppliesTheAmountEveryUpdateClampedByThePlanet)
    {
        frigate->StartEspionage();
        Arrive();
        frigate->UpdateEspionage();
        // 0.5 - 0.3 = 0.2, then 0.2 - 0.3 would be -0.1 and is held at 0, where the third update
        // leaves it.
        for (float expected : {0.2f, 0.0f, 0.0f})
        {
            frigate->UpdateEspionage();
            EXPECT_FLOAT_EQ(expected, target->GetAllegiance());
            EXPECT_EQ(EnvoyState::DecreasingPlanetsAllegiance, frigate->GetEnvoyState());
            EXPECT_EQ(nullptr, Destination());
        }
    }

    // Starts again an envoy that has made its visit but not its return. With the flag cleared it
    // may not go to the target; it either heads home or stops.
    TEST_F(EnvoyTest, AnInterruptedEnvoyGoesHomeFirstOrStopsWithoutAHome)
    {
        frigate->StartEspionage();
        Arrive();
        frigate->UpdateEspionage();
        // The second update is the one that applies the amount and clears the flag; the first only
        // notes the arrival.
        frigate->UpdateEspionage();
        ASSERT_FALSE(frigate->HasReturnedToHomeworld());

        // Gives the envoy a move to lose. Without it there would be no segments anyway, and the
        // null destination below would prove nothing.
        frigate->PushMoveToPosition(target, true, 1.0f, false, true, true);
        frigate->StartEspionage();
        EXPECT_EQ(nullptr, Destination()) << "no home: it stops";
        EXPECT_EQ(EnvoyState::DecreasingPlanetsAllegiance, frigate->GetEnvoyState());

        UseHomePlanet();
        frigate->StartEspionage();
        EXPECT_EQ(home, Destination());
        EXPECT_EQ(EnvoyState::ReturningToHomeworld, frigate->GetEnvoyState());
    }

    // The table has to last for the whole test, since the message is looked up in a later update.
    // Its text ends in a bare percent sign, which must come through unharmed.
    TEST_F(EnvoyTest, AnUnusableTargetMakesItInvalidStopsItAndTellsThePlayerWithThePercentShown)
    {
        TestStringTable strings(std::vector<std::pair<std::string, std::string>>{
            {"IDS_GAMEMESSAGE_ENVOYTARGETPLANETISNOWINVALID", "Target lost %s 100%"}});
        frigate->StartEspionage();
        frigate->UpdateEspionage();
        ASSERT_EQ(EnvoyState::GoingToTargetPlanet, frigate->GetEnvoyState());
        EXPECT_TRUE(world->GameEvents().lines.empty());

        // The planet now belongs to the envoy's own player, so the enemy filter of the ability
        // rejects it.
        target->SetPlayerIndex(0, 0);
        frigate->UpdateEspionage();
        EXPECT_EQ(EnvoyState::Invalid, frigate->GetEnvoyState());
        EXPECT_EQ(nullptr, Destination());
        // The recorded line is the event's name, the frigate's ID and the text. Both %s and the
        // closing percent sign are expected exactly as they stand in the table.
        const std::vector<std::string> expected{"EnvoyTargetPlanetIsNowInvalid " +
                                                std::to_string(frigate->GetEntityID()) + " Target lost %s 100%"};
        EXPECT_EQ(expected, world->GameEvents().lines);
        EXPECT_EQ(166, int(world->GameEvents().events.at(0).type));

        frigate->UpdateEspionage();
        EXPECT_EQ(1u, world->GameEvents().lines.size()) << "an invalid envoy does nothing";
    }

    // The steps share one frigate and build on each other, so their order cannot be changed; the
    // empty first step saves the envoy before it has started.
    TEST_F(EnvoyTest, EveryStateSavesAndLoads)
    {
        // Needed for the last step: without a home the envoy would stay in its decreasing state
        // and returning would never be saved.
        UseHomePlanet();
        // Invalid, going, decreasing and returning, each saved in turn.
        const std::vector<std::function<void()>> steps{
            [] {},
            [&] { frigate->StartEspionage(); },
            [&]
            {
                Arrive();
                frigate->UpdateEspionage();
            },
            [&] { frigate->UpdateEspionage(); },
        };
        for (const auto& step : steps)
        {
            step();
            ExpectSaveLoadSave(*world);
        }
        EXPECT_EQ(EnvoyState::ReturningToHomeworld, frigate->GetEnvoyState());
        capture.TakeAll();
    }

    // The flag says that the member has no mission. A call to ClearMission with a mission other
    // than its own is reported and changes nothing.
    TEST(MissionRosterMember, JoiningAndLeavingARosterKeepsTheFlagAndReportsAWrongMission)
    {
        ReportCapture capture;
        TestWorld world;
        TestEntity& mission = world.Create(0u);
        TestEntity& other = world.Create(0u);
        IMissionRosterMember member;
        EXPECT_TRUE(member.IsNotNeededInCurrentRoster());
        // The sum is the mission's ID, or 0 without one, plus 1 while the flag is set: 0 + 1 here,
        // and the bare ID once a mission is set.
        EXPECT_EQ(0u + 1u, member.GetCheckSum());
        member.SetMission(&mission, nullptr);
        EXPECT_FALSE(member.IsNotNeededInCurrentRoster());
        EXPECT_EQ(uint32_t(mission.GetEntityID()), member.GetCheckSum());
        member.ClearMission(&other, nullptr);
        capture.Expect({u"m_pMission == pMission"});
        EXPECT_EQ(&mission, member.GetMission());
        member.ClearMission(&mission, nullptr);
        EXPECT_EQ(nullptr, member.GetMission());
        EXPECT_TRUE(member.IsNotNeededInCurrentRoster());
    }
}
