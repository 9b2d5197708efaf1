/*
 * Checks the decisions of a computer player in a small started galaxy: which planets it may attack
 * and how urgently, which ships fight or retreat, when its missions run or are released, when its
 * expansion gate opens, and what counts as being in combat. The fixture adds its records, starts
 * the galaxy and marks bodies as explored. Tests then create real ships or write straight into
 * what the player knows about a planet. They call a single decision function or a whole
 * PlayerAI::Update, and read back missions, orders, ranges or the combat state.
 */
#include "Game/AI/PlayerAttackAI.h"

#include "Engine/Debug/GccWarnings.h"
#include "Engine/Time/TimeSystem.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IAttacker.h"
#include "Game/Entity/Interfaces/IChild.h"
#include "Game/Entity/Interfaces/IDamage.h"
#include "Game/Entity/Interfaces/IMission.h"
#include "Game/Entity/Interfaces/IMissionAttackPlanet.h"
#include "Game/Entity/Interfaces/IName.h"
#include "Game/Entity/Interfaces/IOrbitBody.h"
#include "Game/Entity/Interfaces/IOrder.h"
#include "Game/Entity/Interfaces/IParent.h"
#include "Game/Entity/Interfaces/IPlanet.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Interfaces/IShipBuilder.h"
#include "Game/Entity/Support/AutoAttackRange.h"
#include "Game/Entity/Support/DamageInfo.h"
#include "Game/Entity/Support/FrigateRoleType.h"
#include "Game/Entity/Support/Order.h"
#include "Game/Entity/Support/PlayerOrbitBodyInfo.h"
#include "Game/Entity/Types/FrigateDef.h"
#include "Game/Entity/Types/MissionDef.h"
#include "Game/Entity/Types/Mission_AttackPlanet.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/MissionManagement.h"
#include "Support/MiniGalaxy.h"
#include "Support/MissionRecords.h"
#include "Support/ReportCapture.h"
#include "Support/TestWorld.h"

#include <gtest/gtest.h>

#include <iterator>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Kvar::Test
{
    namespace
    {
        constexpr int COMPUTER_PLAYER = 1;
        constexpr int MILITIA_PLAYER = 10;

        // The mini galaxy with attack-planet missions, seen by the computer
        // player (1, owning "East0"): every body of "StarEast" explored.
        // "East1" is the militia's (an enemy), "East2" no one's; the lanes
        // run star - East0 - East1 - East2, and nothing reaches "StarWest".
        class ComputerPlayerGame
        {
        public:
            // The order matters: the records are added first, then the galaxy starts from them,
            // and only then are there planets and stars whose knowledge can be marked. If the
            // start fails, the constructor returns early with started still false. GoogleTest's
            // fatal assertions cannot be used in a constructor, so each test asserts that flag
            // itself.
            ComputerPlayerGame()
            {
                // Every kind: the step's managers start explore and colonize missions too.
                AddMissionRecords(mini.Records(), MissionAttackClass::Real);
                using R = FrigateRoleType;
                // One frigate for each role the tests need, one with two roles, and a second
                // carrier. The two carriers have the same role and differ only in the cargo type
                // set further down, so a different answer for them can only come from the cargo.
                const std::pair<const char16_t*, std::vector<R::Enum>> frigates[] = {
                    {u"FrigateScout", {R::Scout}},           {u"FrigateColony", {R::Colony}},
                    {u"FrigateCarrier", {R::Carrier}},       {u"FrigateSiege", {R::Siege}},
                    {u"FrigateAntiModule", {R::AntiModule}}, {u"FrigateAntiMine", {R::AntiMine}},
                    {u"FrigateLight", {R::Light}},           {u"FrigateScoutSiege", {R::Scout, R::Siege}},
                    {u"FrigateCargoCarrier", {R::Carrier}},
                };
                for (const auto& [name, roles] : frigates)
                {
                    FrigateDef& frigate = mini.Records().Add<FrigateDef>(EntityType::Frigate, name);
                    frigate.frigateDef.MaxHullPoints.SetAllLevels(100.0f);
                    for (const R::Enum role : roles)
                    {
                        frigate.frigateDef.roles.Add(role);
                    }
                    frigate.shipPhysicsDef.maxAccelerationLinear = 10.0f;
                    frigate.maxAntiMatter = 0.0f;
                    frigate.antiMatterRestoreRate = 0.0f;
                    // Compared as string views because name is a plain pointer; == on two pointers
                    // would compare addresses instead of text.
                    if (std::u16string_view(name) == u"FrigateCargoCarrier")
                    {
                        frigate.cargoShipDef.cargoType = CargoType::TradeCredits;
                    }
                }
                started = mini.Start();
                if (!started)
                {
                    return;
                }
                // "West1" is marked as explored as well, so when it is refused as a target the
                // reason is not a lack of exploration.
                for (const char16_t* name : {u"East0", u"East1", u"East2", u"West1"})
                {
                    Know(name).SetExplored(true);
                }
                for (Entity* star : *mini.World().GetStarEntities())
                {
                    star->GetIOrbitBodyPtr()->GetPlayerOrbitBodyInfo(COMPUTER_PLAYER)->SetExplored(true);
                }
            }
            ~ComputerPlayerGame()
            {
                // Runs before the members are destroyed, so the missions are released while the
                // galaxy they refer to still exists. Without a successful start there is no player
                // to ask.
                if (started)
                {
                    Player().GetMissionManagement().ReleaseAllMissions();
                }
            }

            IPlayer& Player() { return mini.Player(COMPUTER_PLAYER); }
            Entity& Planet(const char16_t* name) { return mini.Planet(name); }
            // Returns the player's live record of the planet, so a test can change what the player
            // believes without creating ships or running its sensors.
            PlayerOrbitBodyInfo& Know(const char16_t* name)
            {
                return *Planet(name).GetIOrbitBodyPtr()->GetPlayerOrbitBodyInfo(COMPUTER_PLAYER);
            }
            // A militia frigate at the planet: an armed enemy the player knows of there.
            Entity& Threaten(const char16_t* name)
            {
                Entity* ship = IShipBuilder::CreateShip(EntityDefName(u"FrigateA"), MILITIA_PLAYER, Planet(name), nullptr, true);
                EXPECT_NE(ship, nullptr);
                return *ship;
            }
            Entity& OwnFrigate(const char16_t* name, const char16_t* type = u"FrigateA")
            {
                Entity* ship = IShipBuilder::CreateShip(EntityDefName(type), COMPUTER_PLAYER, Planet(name), nullptr, true);
                EXPECT_NE(ship, nullptr);
                return *ship;
            }
            void SetEnemyStrength(const char16_t* name, float dps)
            {
                // Starts from an empty fleet and replaces the whole record, so strengths do not
                // add up over calls and 0 clears the threat. No ship is made; only the computer
                // player's knowledge changes.
                FleetInfo fleet;
                fleet.SetDamagePerSecond(AttackType::ANTILIGHT, dps);
                Know(name).SetLastDetectedFleetInfoOfEnemyEntities(fleet);
            }
            // "<planet>:<attack type>@<priority>" per attack mission, in list order.
            std::vector<std::string> Missions()
            {
                std::vector<std::string> lines;
                for (const Entity* entity : Player().GetMissionManagement().GetMissions())
                {
                    // The managers also start missions of other kinds, which would otherwise
                    // disturb the expected lists.
                    if (entity->GetIMissionAttackPlanetPtr() == nullptr)
                    {
                        continue;
                    }
                    const IMission& mission = *entity->GetIMissionPtr();
                    std::string line;
                    // Names are copied character by character with a narrowing cast, which keeps
                    // the text intact only for plain ASCII names such as the ones used here.
                    for (const char16_t* c = mission.GetTarget()->GetINamePtr()->GetName().Get(); *c != 0; ++c)
                    {
                        line += char(*c);
                    }
                    line += ":";
                    for (const char16_t* c = AIAttackType::ToName(entity->GetIMissionAttackPlanetPtr()->GetAttackType());
                         *c != 0; ++c)
                    {
                        line += char(*c);
                    }
                    // g++ 12's false -Wrestrict inside std::string (Engine/Debug/GccWarnings.h).
                    KVAR_GCC_IGNORE_BEGIN("-Wrestrict")
                    line += "@" + std::to_string(int(mission.GetPriority()));
                    KVAR_GCC_IGNORE_END
                    lines.push_back(line);
                }
                return lines;
            }

            // Declared before the galaxy, so it is built first and destroyed last and is in place
            // while the galaxy is set up and torn down.
            ReportCapture reports;
            MiniGalaxy mini;
            bool started = false;
        };

        // The order is part of the expectations: the validity strings and the priority lists below
        // are read by position, so moving an entry here shifts the meaning of every one of them.
        constexpr AIAttackType::Enum ALL_ATTACK_TYPES[] = {
            AIAttackType::AttackPlanet,           AIAttackType::DefendPlanet,
            AIAttackType::ClearOrbit,             AIAttackType::ClearOrbitForCaptureResources,
            AIAttackType::ClearOrbitForColonize,  AIAttackType::AllyRequestAttackPlanet,
            AIAttackType::AllyRequestDefendPlanet, AIAttackType::AttackQuest,
        };
    }

    TEST(PlayerAttackAI, ValidTargetsFollowTheTableForEnemyNeutralAndFriendlyPlanets)
    {
        ComputerPlayerGame game;
        ASSERT_TRUE(game.started);
        // Per attack type in value order: AttackPlanet, DefendPlanet,
        // ClearOrbit, ClearOrbitForCaptureResources, ClearOrbitForColonize,
        // AllyRequestAttackPlanet, AllyRequestDefendPlanet, AttackQuest.
        const struct
        {
            const char16_t* planet;
            bool threatened;
            // One character per attack type, '1' for a valid target: "10000000" accepts
            // AttackPlanet alone and refuses the other seven.
            const char* expected;
        } rows[] = {
            {u"East1", false, "10000000"}, // the militia's
            {u"East2", false, "10000000"}, // no one's
            {u"East0", false, "00000000"}, // its own
            {u"West1", false, "00000000"}, // no one's, unreachable
        };
        const struct
        {
            const char16_t* planet;
            const char* expected;
        } threatened[] = {
            {u"East1", "10110000"},
            {u"East2", "10100100"},
            {u"East0", "11101000"},
        };
        auto validity = [&](const char16_t* planet) {
            std::string found;
            for (const AIAttackType::Enum type : ALL_ATTACK_TYPES)
            {
                found += PlayerAttackAI::IsValidAttackTarget(*game.Player().GetEntity(), &game.Planet(planet), type)
                             ? '1'
                             : '0';
            }
            return found;
        };
        // The quiet galaxy has to be checked first, since the ships created by Threaten stay for
        // the rest of the test.
        for (const auto& row : rows)
        {
            EXPECT_EQ(validity(row.planet), row.expected) ;
        }
        // All three planets are threatened before any of them is checked, so each answer is given
        // with enemies at the other two as well.
        for (const auto& row : threatened)
        {
            game.Threaten(row.planet);
        }
        for (const auto& row : threatened)
        {
            EXPECT_EQ(validity(row.planet), row.expected);
        }
        // A missing target is answered with false, so a caller may pass null here.
        EXPECT_FALSE(PlayerAttackAI::IsValidAttackTarget(*game.Player().GetEntity(), nullptr,
                                                         AIAttackType::AttackPlanet));
    }

    TEST(PlayerAttackAI, PrioritiesRiseAtTheStarWithMostShips)
    {
        ComputerPlayerGame game;
        ASSERT_TRUE(game.started);
        const Entity& player = *game.Player().GetEntity();
        auto priorities = [&]() {
            std::vector<float> found;
            for (const AIAttackType::Enum type : ALL_ATTACK_TYPES)
            {
                found.push_back(PlayerAttackAI::GetAttackPriority(game.Planet(u"East1"), type, player));
            }
            // The ninth value is for the player's own planet, to set beside the third, which is
            // the same attack type against an enemy planet: 14 against 10.
            found.push_back(PlayerAttackAI::GetAttackPriority(game.Planet(u"East0"), AIAttackType::ClearOrbit, player));
            return found;
        };
        EXPECT_EQ(priorities(), (std::vector<float>{10, 15, 10, 12, 12, 16, 16, 20, 14}));
        game.OwnFrigate(u"East0");
        // The star with most ships is read from the sensor info, so the new frigate has to be
        // gathered into it before the priorities are asked for again.
        game.Player().UpdateSensorInfo(game.mini.World());
        ASSERT_NE(game.Player().GetSensorInfo().GetStarWithMostShips(), nullptr);
        // Four types at "East1" gain exactly 1: AttackPlanet and ClearOrbit go from 10 to 11, and
        // the two special forms of ClearOrbit from 12 to 13. Defence, ally requests and quests
        // stay as they were, and so does the own planet's 14, although it lies at the same star.
        EXPECT_EQ(priorities(), (std::vector<float>{11, 15, 11, 13, 13, 16, 16, 20, 14}));
    }

    TEST(PlayerAttackAI, WeakerDefencesGoFirstEqualsKeepTheirOrderAndPiratesNeverLead)
    {
        ComputerPlayerGame game;
        ASSERT_TRUE(game.started);
        Entity& east1 = game.Planet(u"East1");
        Entity& east2 = game.Planet(u"East2");
        game.SetEnemyStrength(u"East1", 5.0f);
        game.SetEnemyStrength(u"East2", 5.0f);
        // With 5 on both sides neither planet is better than the other. A sort needs this
        // strictness from its comparison: if both calls returned true, the order would be
        // undefined.
        EXPECT_FALSE(PlayerAttackAI::IsBetterTarget(&east1, &east2, COMPUTER_PLAYER, AIAttackType::AttackPlanet));
        EXPECT_FALSE(PlayerAttackAI::IsBetterTarget(&east2, &east1, COMPUTER_PLAYER, AIAttackType::AttackPlanet));
        game.SetEnemyStrength(u"East2", 6.0f);
        // 5 against 6: the weaker planet leads, and the reversed call has to say the opposite.
        EXPECT_TRUE(PlayerAttackAI::IsBetterTarget(&east1, &east2, COMPUTER_PLAYER, AIAttackType::ClearOrbit));
        EXPECT_FALSE(PlayerAttackAI::IsBetterTarget(&east2, &east1, COMPUTER_PLAYER, AIAttackType::ClearOrbit));

        // A mission stands for its target.
        Entity* mission =
            game.Player().GetMissionManagement().StartAttackPlanetMission(&east1, AIAttackType::AttackPlanet, COMPUTER_PLAYER, false);
        ASSERT_NE(mission, nullptr);
        EXPECT_TRUE(PlayerAttackAI::IsBetterTarget(mission, &east2, COMPUTER_PLAYER, AIAttackType::AttackPlanet));

        // The militia as the pirate raider: its planet never leads.
        game.mini.Player(MILITIA_PLAYER).SetPirateRaider(true);
        // The strengths are still 5 and 6, so "East1" would lead by strength; the raider's
        // ownership alone turns the answer round.
        EXPECT_FALSE(PlayerAttackAI::IsBetterTarget(&east1, &east2, COMPUTER_PLAYER, AIAttackType::AttackPlanet));
        game.mini.Player(MILITIA_PLAYER).SetPirateRaider(false);
    }

    // In the lists expected here a planet has one attack mission at a time, and a new type takes
    // over only with a strictly greater priority: 15 replaces 14, while an equal 10 or a lower 14
    // leaves the mission as it is. UpdateAttackType is called for one type at a time, so the order
    // of the calls is what is being tested.
    TEST(PlayerAttackAI, AHigherPriorityReplacesAMissionAndAnEqualOneKeepsIt)
    {
        ComputerPlayerGame game;
        ASSERT_TRUE(game.started);
        PlayerAttackAI& attack = game.Player().GetAttackAI();
        game.Threaten(u"East0");
        game.Threaten(u"East1");

        attack.UpdateAttackType(AIAttackType::AttackPlanet);
        EXPECT_EQ(game.Missions(), (std::vector<std::string>{"East1:AttackPlanet@10"}));
        // Clearing East1 weighs the same as attacking it: the attack stays.
        attack.UpdateAttackType(AIAttackType::ClearOrbit);
        // "East0" had no mission to defend its place, so the clearing starts there at once, with
        // the 14 of an own planet.
        EXPECT_EQ(game.Missions(), (std::vector<std::string>{"East1:AttackPlanet@10", "East0:ClearOrbit@14"}));
        // Defence outranks clearing an own planet.
        attack.UpdateAttackType(AIAttackType::DefendPlanet);
        EXPECT_EQ(game.Missions(), (std::vector<std::string>{"East1:AttackPlanet@10", "East0:DefendPlanet@15"}));
        // The same call that started a mission before now changes nothing: 14 does not displace
        // the defence at 15.
        attack.UpdateAttackType(AIAttackType::ClearOrbit);
        EXPECT_EQ(game.Missions(), (std::vector<std::string>{"East1:AttackPlanet@10", "East0:DefendPlanet@15"}));
    }

    TEST(PlayerAttackAI, AFrigateFightsByItsRolesAndTheSwitches)
    {
        ComputerPlayerGame game;
        ASSERT_TRUE(game.started);
        Entity& scout = game.OwnFrigate(u"East0", u"FrigateScout");
        // The switches are siege, scout, anti-module and anti-mine, in that order. Here all but
        // the scout's are on, and in the next line only the scout's is.
        EXPECT_FALSE(PlayerAttackAI::IsCombatShip(scout, true, false, true, true));
        EXPECT_TRUE(PlayerAttackAI::IsCombatShip(scout, false, true, false, false));
        // A carrier always fights; a colony ship never.
        EXPECT_TRUE(PlayerAttackAI::IsCombatShip(game.OwnFrigate(u"East0", u"FrigateCarrier"), false, false, false, false));
        EXPECT_FALSE(PlayerAttackAI::IsCombatShip(game.OwnFrigate(u"East0", u"FrigateColony"), true, true, true, true));
    }

    TEST(PlayerAttackAI, EachRoleAnswersToItsOwnSwitchAndACargoShipNeverFights)
    {
        ComputerPlayerGame game;
        ASSERT_TRUE(game.started);
        // The fighting roles answer by the frigate's weapons, whatever the switches.
        Entity& light = game.OwnFrigate(u"East0", u"FrigateLight");
        // Measured on the same ship that later serves the "FrigateLight" case, so the expectation
        // and the answer rest on the same weapons.
        const bool armed = CanEntityAttack(&light);
        struct Case
        {
            const char16_t* frigate;
            // Gives the expected answer for one combination of switches. The lambdas below capture
            // nothing, so they convert to plain function pointers; whatever they need comes in as
            // a parameter.
            bool (*expected)(bool siege, bool scout, bool antiModule, bool antiMine, bool armed);
        };
        const Case cases[] = {
            {u"FrigateScout", [](bool, bool scout, bool, bool, bool) { return scout; }},
            {u"FrigateSiege", [](bool siege, bool, bool, bool, bool) { return siege; }},
            {u"FrigateAntiModule", [](bool, bool, bool antiModule, bool, bool) { return antiModule; }},
            {u"FrigateAntiMine", [](bool, bool, bool, bool antiMine, bool) { return antiMine; }},
            {u"FrigateLight", [](bool, bool, bool, bool, bool isArmed) { return isArmed; }},
            {u"FrigateCarrier", [](bool, bool, bool, bool, bool) { return true; }},
            {u"FrigateColony", [](bool, bool, bool, bool, bool) { return false; }},
            // Either listed role admits it.
            {u"FrigateScoutSiege", [](bool siege, bool scout, bool, bool, bool) { return scout || siege; }},
            // A role that admits it does not outweigh the cargo it carries.
            {u"FrigateCargoCarrier", [](bool, bool, bool, bool, bool) { return false; }},
        };
        for (size_t index = 0; index < std::size(cases); ++index)
        {
            const Case& c = cases[index];
            Entity& frigate = c.frigate == std::u16string_view(u"FrigateLight") ? light : game.OwnFrigate(u"East0", c.frigate);
            // The four low bits are the four switches, so 0 to 15 covers every combination: 5, for
            // example, is 1 + 4 and turns on siege and anti-module only.
            for (int switches = 0; switches < 16; ++switches)
            {
                const bool siege = (switches & 1) != 0;
                const bool scout = (switches & 2) != 0;
                const bool antiModule = (switches & 4) != 0;
                const bool antiMine = (switches & 8) != 0;
                // Names the failing combination, which the two bare bool values in a failure
                // message would not reveal.
                SCOPED_TRACE(testing::Message() << "case " << index << ", switches " << switches);
                EXPECT_EQ(c.expected(siege, scout, antiModule, antiMine, armed),
                          PlayerAttackAI::IsCombatShip(frigate, siege, scout, antiModule, antiMine));
            }
        }
    }

    TEST(PlayerAttackAI, AnIdleColonyShipRetreatsFromArmedEnemiesAndStopsOnceClear)
    {
        ComputerPlayerGame game;
        ASSERT_TRUE(game.started);
        Entity& colony = game.OwnFrigate(u"East0", u"FrigateColony");
        IOrder& orders = *colony.GetIOrderPtr();
        // Removes the orders the ship may have been created with, because only idle ships are
        // looked at here.
        orders.ClearOrders(true);
        PlayerAttackAI& attack = game.Player().GetAttackAI();

        attack.UpdateIdleFrigates();
        EXPECT_NE(orders.GetCurrentOrder(), Order::Retreat);
        // The decision goes by what the player knows of the planet, so writing a strength of 4 is
        // enough and no enemy ship has to be created.
        game.SetEnemyStrength(u"East0", 4.0f);
        attack.UpdateIdleFrigates();
        EXPECT_EQ(orders.GetCurrentOrder(), Order::Retreat);
        EXPECT_EQ(colony.GetIAttackerPtr()->GetAutoAttackRange(), AutoAttackRange::None);
        game.SetEnemyStrength(u"East0", 0.0f);
        attack.UpdateIdleFrigates();
        // Once the known strength is back to 0 the next update calls the retreat off and leaves
        // the ship without an order.
        EXPECT_EQ(orders.GetCurrentOrder(), Order::NONE);

        // The computer stops playing: the range of the ships comes back.
        attack.ResetAutoAttackRanges();
        EXPECT_EQ(colony.GetIAttackerPtr()->GetAutoAttackRange(), AutoAttackRange::GravityWell);
    }
}

namespace Kvar::Test
{
    namespace
    {
        // An attack mission assigns its roster on its first update, then
        // again 10 s later: the time it next does tells whether it ran.
        float NextAssignmentOf(const Entity& mission)
        {
            // The cast is to a reference, so an entity of another type throws std::bad_cast
            // instead of giving a meaningless time.
            return dynamic_cast<const Mission_AttackPlanet&>(mission).GetNextTimeToAssignAttackFleet();
        }

        // In float like the mission's own time, so that the tests can compare the two with
        // EXPECT_EQ at the same precision.
        float GameNow() { return float(g_TimeSystem.GetGameSeconds()); }
    }

    TEST(PlayerAI, AStepRanksTheAttackTypesInTheirOrderThenRunsTheMissions)
    {
        ComputerPlayerGame game;
        ASSERT_TRUE(game.started);
        IPlayer& player = game.Player();
        ASSERT_TRUE(player.IsPlayerAIControlActive());
        game.Threaten(u"East0");
        game.Threaten(u"East1");
        // The qualified name runs PlayerAI's own Update without virtual dispatch, so an override
        // in a derived class is not what is tested.
        player.PlayerAI::Update();
        // AttackPlanet before ClearOrbit keeps the attack on East1 (equal
        // priorities); ClearOrbit before DefendPlanet lets the defence
        // replace the clearing of East0. The missions then run, best first.
        EXPECT_EQ(game.Missions(), (std::vector<std::string>{"East0:DefendPlanet@15", "East1:AttackPlanet@10"}));
        EntityList attacks;
        player.GetMissionManagement().CollectMissions(attacks, MissionType::AttackPlanet);
        ASSERT_EQ(2, attacks.Size());
        for (const Entity* mission : attacks)
        {
            // Each mission has its next assignment one period after the current time, which shows
            // that both were updated in this step and not just the first.
            EXPECT_EQ(NextAssignmentOf(*mission), GameNow() + Mission_AttackPlanet::ROSTER_ASSIGN_PERIOD);
        }
    }

    TEST(PlayerAI, ALostOrDisabledPlayerReleasesEveryMissionAndResetsRangesOnlyUnderComputerControl)
    {
        ComputerPlayerGame game;
        ASSERT_TRUE(game.started);
        IPlayer& player = game.Player();
        MissionManagement& missions = player.GetMissionManagement();
        IAttacker& frigate = *game.OwnFrigate(u"East0").GetIAttackerPtr();
        game.Threaten(u"East1");
        // The order of the rows matters, because SetLost is not taken back: once the third row has
        // run, the player stays lost. The disabled switch, by contrast, is written anew for each
        // row. The last column follows the computer control alone, whichever reason stops the
        // player.
        const struct
        {
            bool isAIDisabled;
            bool hasLost;
            bool isComputerControlled;
            AutoAttackRange::Enum range;
        } rows[] = {
            {true, false, true, AutoAttackRange::GravityWell},
            {true, false, false, AutoAttackRange::None},
            {false, true, false, AutoAttackRange::None},
            {false, true, true, AutoAttackRange::GravityWell},
        };
        for (const auto& row : rows)
        {
            game.mini.World().isAIDisabled = row.isAIDisabled;
            if (row.hasLost)
            {
                player.SetLost(1);
            }
            player.SetPlayerAIControlActive(row.isComputerControlled);
            // Started anew for each row, since the update of the row before has released it;
            // without a mission the check for an empty list would prove nothing.
            ASSERT_NE(missions.StartAttackPlanetMission(&game.Planet(u"East1"), AIAttackType::AttackPlanet, COMPUTER_PLAYER, false),
                      nullptr);
            // Set to None first, so that a range of GravityWell afterwards can only come from the
            // reset during the update.
            frigate.SetAutoAttackRange(COMPUTER_PLAYER, AutoAttackRange::None);
            player.PlayerAI::Update();
            EXPECT_TRUE(missions.GetMissions().IsEmpty());
            EXPECT_EQ(frigate.GetAutoAttackRange(), row.range);
        }
    }

    TEST(PlayerAI, ThePirateRaiderRunsItsMissionsWithoutComputerControl)
    {
        ComputerPlayerGame game;
        ASSERT_TRUE(game.started);
        IPlayer& player = game.Player();
        player.SetPlayerAIControlActive(false);
        player.SetPirateRaider(true);
        game.Threaten(u"East0");
        // Started by hand because without computer control no manager starts one.
        Entity* raid =
            player.GetMissionManagement().StartAttackPlanetMission(&game.Planet(u"East1"), AIAttackType::AttackPlanet, COMPUTER_PLAYER, false);
        ASSERT_NE(raid, nullptr);
        player.PlayerAI::Update();
        // No manager ran (East0 is threatened and undefended), the mission did.
        EXPECT_EQ(game.Missions(), (std::vector<std::string>{"East1:AttackPlanet@10"}));
        // Kept from before the clock moves, since the second check has to compare against this
        // same value.
        const float assigned = GameNow() + Mission_AttackPlanet::ROSTER_ASSIGN_PERIOD;
        EXPECT_EQ(NextAssignmentOf(*raid), assigned);
        player.SetPirateRaider(false);
        // Ten seconds on, the next assignment is due, so a mission that still ran would move its
        // time forward. The unchanged time shows that with both the raider flag and the computer
        // control off the update leaves the missions alone, without releasing them.
        SetGameTimeQuietly(g_TimeSystem.GetGameTimeTick() + 1000, g_TimeSystem.GetGameSeconds() + 10.0);
        player.PlayerAI::Update();
        EXPECT_EQ(NextAssignmentOf(*raid), assigned);
    }

    // A player who has never held a planet (slot 2 plays nothing here) opens
    // the gate once it senses another player holding the threshold; one who
    // has held a planet goes by its own most at once. The minutes lie far
    // beyond the game time.
    TEST(PlayerAI, TheExpansionGateOfAPlayerWithoutPlanetsGoesByTheOthersSensedCounts)
    {
        ComputerPlayerGame game;
        ASSERT_TRUE(game.started);
        constexpr int LANDLESS_PLAYER = 2;
        constexpr float LATER = 1000.0f;
        IPlayer& landless = game.mini.Player(LANDLESS_PLAYER);
        IPlayer& computer = game.Player();
        for (const int playerIndex : {LANDLESS_PLAYER, COMPUTER_PLAYER})
        {
            for (const char16_t* name : {u"East1", u"East2"})
            {
                // Only the two players' knowledge changes: both now believe the militia holds two
                // planets, whoever really owns them.
                game.Planet(name).GetIOrbitBodyPtr()->GetPlayerOrbitBodyInfo(playerIndex)->SetLastDetectedPlayerOwnerIndex(
                    MILITIA_PLAYER);
            }
        }
        // Turns the knowledge of single bodies into a planet count per player. The gate of the
        // landless player reads that count, so this has to come before it.
        landless.UpdateSensorInfo(game.mini.World());
        computer.UpdateSensorInfo(game.mini.World());
        ASSERT_EQ(landless.GetMaxOwnedPlanetsCount(), 0u);
        ASSERT_EQ(landless.GetSensorInfo().Get(MILITIA_PLAYER).ownedPlanetCount, 2u);
        // Its own count is 0, so the militia's sensed 2 is used: it meets a threshold of 2 but not
        // one of 3. The time is the same in both calls and cannot make the difference.
        EXPECT_TRUE(landless.HasReachedExpansionGate(2, LATER));
        EXPECT_FALSE(landless.HasReachedExpansionGate(3, LATER));

        ASSERT_EQ(computer.GetMaxOwnedPlanetsCount(), 1u);
        ASSERT_EQ(computer.GetSensorInfo().Get(MILITIA_PLAYER).ownedPlanetCount, 2u);
        // This player senses the same 2 planets, but having held 1 itself it goes by that 1: a
        // threshold of 1 opens the gate and 2 does not.
        EXPECT_TRUE(computer.HasReachedExpansionGate(1, LATER));
        EXPECT_FALSE(computer.HasReachedExpansionGate(2, LATER));
    }

    namespace
    {
        Entity& Hit(Entity& ship)
        {
            // One point of damage from no attacker is enough, as only the fact and the time of the
            // hit matter. Returning the ship lets a row go on with it, for example to kill it.
            ship.GetIDamagePtr()->ApplyDamage(nullptr, 1.0f, true, false, DamageInfo());
            return ship;
        }
    }

    // A planet is in combat when an attacker of its owner among its children
    // is; the planet reads its owner's knowledge of the body for them rather
    // than walking every child. Each row sets a planet's orbit up and checks
    // the answer against the walk over every child as well as against the
    // expected value, so a knowledge list out of step with the children
    // fails here.
    TEST(PlayerAI, APlanetIsInCombatExactlyWhenAWalkOverEveryChildFindsTheOwnersAttackerInCombat)
    {
        const auto walkEveryChild = [](const Entity& planet) {
            const int owner = IPlayerOwned::GetEntityPlayerOwnerIndex(&planet);
            for (const Entity* child : planet.GetIParentPtr()->GetChildren())
            {
                const IAttacker* attacker = child->GetIAttackerPtr();
                // The owners are compared as plain indexes with no exception for -1, so at a
                // planet of no one a ship of no one counts as the owner's attacker. The last row
                // depends on this.
                if (attacker != nullptr && IPlayerOwned::GetEntityPlayerOwnerIndex(child) == owner &&
                    attacker->IsInCombat())
                {
                    return true;
                }
            }
            return false;
        };
        const struct
        {
            const char* name;
            const char16_t* planet;
            // Makes the ships at the planet.
            void (*arrange)(ComputerPlayerGame&, const char16_t*);
            bool inCombat;
        } rows[] = {
            {"no ship", u"East0", [](ComputerPlayerGame&, const char16_t*) {}, false},
            {"an idle own ship", u"East0", [](ComputerPlayerGame& g, const char16_t* p) { g.OwnFrigate(p); }, false},
            {"an own ship hit", u"East0", [](ComputerPlayerGame& g, const char16_t* p) {
                 g.OwnFrigate(p);
                 Hit(g.OwnFrigate(p));
             }, true},
            {"only an enemy ship hit", u"East0", [](ComputerPlayerGame& g, const char16_t* p) {
                 g.OwnFrigate(p);
                 Hit(g.Threaten(p));
             }, false},
            {"an enemy ship hit, then taken over by the owner", u"East0", [](ComputerPlayerGame& g, const char16_t* p) {
                 Entity& ship = Hit(g.Threaten(p));
                 // The owner changes after the hit, so the ship brings its combat with it: what
                 // counts is who owns it now, not who owned it when it was hit.
                 ship.GetIPlayerOwnedPtr()->SetPlayerIndex(COMPUTER_PLAYER, 0);
             }, true},
            {"an own ship hit, then lost to the enemy", u"East0", [](ComputerPlayerGame& g, const char16_t* p) {
                 Entity& ship = Hit(g.OwnFrigate(p));
                 ship.GetIPlayerOwnedPtr()->SetPlayerIndex(MILITIA_PLAYER, 0);
             }, false},
            {"an own ship hit and killed, still in orbit", u"East0", [](ComputerPlayerGame& g, const char16_t* p) {
                 Hit(g.OwnFrigate(p)).GetIDamagePtr()->Kill(nullptr, true);
             }, true},
            {"an own ship hit, then gone to another planet", u"East0", [](ComputerPlayerGame& g, const char16_t* p) {
                 Entity& ship = Hit(g.OwnFrigate(p));
                 // The hit ship is still the player's and still in combat, but it is no longer a
                 // child of this planet and so no longer counts for it.
                 ship.GetIChildPtr()->SetParent(&g.Planet(u"East1"));
             }, false},
            {"the enemy's planet, its own ship hit", u"East1", [](ComputerPlayerGame& g, const char16_t* p) {
                 // At this planet the computer player's ship is the foreign one. It is hit as
                 // well, but the answer comes from the militia's ship.
                 Hit(g.OwnFrigate(p));
                 Hit(g.Threaten(p));
             }, true},
            {"no one's planet, a ship of a player hit", u"East2", [](ComputerPlayerGame& g, const char16_t* p) {
                 Hit(g.Threaten(p));
             }, false},
            {"no one's planet, a ship of no one's hit", u"East2", [](ComputerPlayerGame& g, const char16_t* p) {
                 Entity& ship = Hit(g.Threaten(p));
                 ship.GetIPlayerOwnedPtr()->SetPlayerIndex(-1, 0);
             }, true},
        };
        for (const auto& row : rows)
        {
            SCOPED_TRACE(row.name);
            // A new game for each row, because ships, hits and changes of owner would otherwise
            // carry over.
            ComputerPlayerGame game;
            ASSERT_TRUE(game.started);
            // Keeps the computer from giving orders of its own or starting missions while the
            // world ticks.
            game.Player().SetPlayerAIControlActive(false);
            // Far longer than the test runs, so a hit cannot expire between the arrangement and
            // the checks.
            game.mini.World().constants.considerBeingDamagedTime = 100.0f;
            // A hit is remembered only after the game's first moment.
            game.mini.World().TickUntil(1.0);
            row.arrange(game, row.planet);
            const Entity& planet = game.Planet(row.planet);
            // The plain walk is held against the table first; if this line fails, the row's
            // arrangement is at fault and not the planet's shortcut.
            EXPECT_EQ(walkEveryChild(planet), row.inCombat);
            EXPECT_EQ(planet.GetIPlanetPtr()->IsInCombat(), row.inCombat);
            game.reports.ExpectNone();
        }
    }

    TEST(PlayerAI, TheCombatStateWeighsThePlanetWithTheMostStrength)
    {
        ComputerPlayerGame game;
        ASSERT_TRUE(game.started);
        IPlayer& player = game.Player();
        // The combat state is still worked out without computer control, so the update can be run
        // repeatedly with no missions getting in the way.
        player.SetPlayerAIControlActive(false);
        Entity& east0 = game.Planet(u"East0");
        // The update takes its candidates from the detected bodies, so the planet has to be on
        // that list to be weighed.
        player.AddDetectedOrbitBody(east0);
        PlayerOrbitBodyInfo& knowledge = game.Know(u"East0");
        // Writes both strengths, runs one update and returns the state it leaves. Both are
        // replaced on each call, so the order of the rows has no influence.
        auto stateWith = [&](float friendly, float enemy) {
            FleetInfo owned;
            owned.SetDamagePerSecond(AttackType::ANTILIGHT, friendly);
            knowledge.SetLastDetectedFleetInfoOfOwnedEntities(owned);
            game.SetEnemyStrength(u"East0", enemy);
            player.PlayerAI::Update();
            return player.GetCombatState();
        };
        // While the planet is not in combat, an enemy strength of exactly 10 is not enough and
        // 10.5 is: the limit itself does not count.
        EXPECT_EQ(stateWith(0.0f, 10.0f), PlayerAICombatState::NONE);
        EXPECT_EQ(stateWith(0.0f, 10.5f), PlayerAICombatState::ENEMIESNEARBY);

        // Under attack: bombed a moment ago.
        game.mini.World().constants.planetRules.considerBeingBombedTimeForHealthRegen = 100.0f;
        east0.GetIPlanetPtr()->ApplyBombing(nullptr, 1.0f, 0.0f);
        ASSERT_TRUE(east0.GetIPlanetPtr()->IsInCombat());
        const struct
        {
            float friendly;
            float enemy;
            // In combat the limit of 10 no longer applies; the ratio of enemy to own strength
            // decides. 1.5 and 0.6666667 are still even, 3.1 to 2 is 1.55 and losing, and 2 to 3.1
            // is about 0.645 and winning. An enemy facing no own strength means losing.
            PlayerAICombatState::Enum state;
        } rows[] = {
            {0.0f, 1.0f, PlayerAICombatState::LOSING},
            {2.0f, 3.0f, PlayerAICombatState::EVEN},  // 1.5
            {3.0f, 2.0f, PlayerAICombatState::EVEN},  // 0.6666667
            {2.0f, 3.1f, PlayerAICombatState::LOSING},
            {3.1f, 2.0f, PlayerAICombatState::WINNING},
        };
        for (const auto& row : rows)
        {
            EXPECT_EQ(stateWith(row.friendly, row.enemy), row.state) << row.friendly << " " << row.enemy;
        }
    }

    // Of several planets only the first of the greatest weight (the larger
    // of own-and-allied and enemy strength) decides, whether it is in
    // combat or not; a later equal one does not, and a NaN weight never
    // does. Only the middle planet (in the player's list order) is in combat.
    TEST(PlayerAI, TheCombatStateIsDecidedByTheFirstPlanetOfTheGreatestWeight)
    {
        ComputerPlayerGame game;
        ASSERT_TRUE(game.started);
        IPlayer& player = game.Player();
        player.SetPlayerAIControlActive(false);
        for (const char16_t* name : {u"East0", u"East1", u"East2"})
        {
            player.AddDetectedOrbitBody(game.Planet(name));
        }
        // Collected by walking the player's list and not by name, because between equal weights
        // the earlier one in that list decides. The indexes of the rows below therefore mean list
        // positions, whichever planet stands there.
        std::vector<Entity*> planets;
        for (Entity* body : player.GetDetectedOrbitBodies())
        {
            for (const char16_t* name : {u"East0", u"East1", u"East2"})
            {
                if (body == &game.Planet(name))
                {
                    planets.push_back(body);
                }
            }
        }
        // Exactly three, so each planet is on the list once and no duplicate shifts the positions.
        ASSERT_EQ(planets.size(), 3u);
        game.mini.World().constants.planetRules.considerBeingBombedTimeForHealthRegen = 100.0f;
        // Only the middle planet is bombed, so the resulting state tells which planet decided:
        // losing, even and winning can only come from it, enemies nearby only from one of the
        // outer two.
        planets[1]->GetIPlanetPtr()->ApplyBombing(nullptr, 1.0f, 0.0f);
        ASSERT_FALSE(planets[0]->GetIPlanetPtr()->IsInCombat());
        ASSERT_TRUE(planets[1]->GetIPlanetPtr()->IsInCombat());
        ASSERT_FALSE(planets[2]->GetIPlanetPtr()->IsInCombat());

        constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
        // Own strength is part of the weight: in the fifth row the middle planet weighs 70, and 40
        // against 70 is about 0.57, so winning. In the last row the enemy is NaN, the weight falls
        // back to the own 12 and beats 5 and 11; NaN is neither above nor below a limit, so the
        // state is even.
        const struct
        {
            const char* name;
            float friendly[3];
            float enemy[3];
            PlayerAICombatState::Enum state;
        } rows[] = {
            {"the later of two equal does not decide", {0, 0, 0}, {5, 20, 20}, PlayerAICombatState::LOSING},
            {"the first of two equal decides", {0, 0, 0}, {20, 20, 5}, PlayerAICombatState::ENEMIESNEARBY},
            {"the greatest comes last", {0, 0, 0}, {5, 20, 30}, PlayerAICombatState::ENEMIESNEARBY},
            {"the greatest in between", {0, 0, 0}, {30, 40, 11}, PlayerAICombatState::LOSING},
            {"own strength weighs too", {0, 70, 0}, {30, 40, 11}, PlayerAICombatState::WINNING},
            {"a NaN weight never decides", {0, 0, NaN}, {5, 20, 30}, PlayerAICombatState::LOSING},
            {"a NaN enemy weighs by own strength", {0, 12, 0}, {5, NaN, 11}, PlayerAICombatState::EVEN},
        };
        for (const auto& row : rows)
        {
            SCOPED_TRACE(row.name);
            for (int i = 0; i < 3; ++i)
            {
                // Both strengths of all three planets are written for each row, so nothing is left
                // over from the row before.
                PlayerOrbitBodyInfo& knowledge = *planets[i]->GetIOrbitBodyPtr()->GetPlayerOrbitBodyInfo(COMPUTER_PLAYER);
                FleetInfo owned;
                owned.SetDamagePerSecond(AttackType::ANTILIGHT, row.friendly[i]);
                knowledge.SetLastDetectedFleetInfoOfOwnedEntities(owned);
                FleetInfo enemy;
                enemy.SetDamagePerSecond(AttackType::ANTILIGHT, row.enemy[i]);
                knowledge.SetLastDetectedFleetInfoOfEnemyEntities(enemy);
            }
            player.PlayerAI::Update();
            EXPECT_EQ(player.GetCombatState(), row.state);
        }
    }
}
