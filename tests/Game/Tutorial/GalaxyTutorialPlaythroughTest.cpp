// Each tutorial played from its first step to its last on its own scenario,
// in a galaxy of the game's classes ticking as the game ticks. The player's
// part is played through the real systems (the selection, orders, research,
// modules, squads, abilities, colonisation, bombing, the user actions, the
// hub's picking over a scripted camera 0, the hot-key groups); what the
// interface this game does not run would report (the tutorial window's OK
// button, whose primary press raises OKClicked through the same notices, the
// galaxy view's camera, the empire window's search panel) is reported
// through the galaxy's tutorial notices.

#include "Game/Tutorial/GalaxyTutorial.h"

#include "Engine/Math/Vector3.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityDef.h"
#include "Game/Entity/Interfaces/IAbility.h"
#include "Game/Entity/Interfaces/IAbilityContainer.h"
#include "Game/Entity/Interfaces/ICapitalShip.h"
#include "Game/Entity/Interfaces/IDamage.h"
#include "Game/Entity/Interfaces/IFrigate.h"
#include "Game/Entity/Interfaces/IHyperspace.h"
#include "Game/Entity/Interfaces/IMove.h"
#include "Game/Entity/Interfaces/IOrbitBody.h"
#include "Game/Entity/Interfaces/IOrder.h"
#include "Game/Entity/Interfaces/IPlanet.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Interfaces/IResearchSubject.h"
#include "Game/Entity/Interfaces/IShipBuilder.h"
#include "Game/Entity/Interfaces/ISpatial.h"
#include "Game/Entity/Interfaces/ISquadOwner.h"
#include "Game/Entity/Support/EntityOrbitBody.h"
#include "Game/Entity/Support/PlanetModules.h"
#include "Game/Interaction/EntityPicker.h"
#include "Game/Interaction/HotKeyGroupSet.h"
#include "Game/Interaction/Selection.h"
#include "Game/Player/IPlayer.h"
#include "Game/Render/CameraController.h"
#include "Game/Render/GalaxyCamera.h"
#include "Game/Tutorial/GalaxyTutorialEventType.h"
#include "Game/Tutorial/GalaxyTutorialScripts.h"
#include "Game/Tutorial/GalaxyTutorialSearch.h"
#include "Support/ReportCapture.h"
#include "Support/TestGalaxyView.h"
#include "TutorialScenarioGame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace Kvar::Test
{
    namespace
    {
        using GalaxyTutorialScripts::Kind;
        using GalaxyTutorialScripts::Row;
        constexpr int PLAYTHROUGH_LOCAL = TutorialScenarioGame::LOCAL_PLAYER;
        // A step waits at most this long. The longest is a jump that starts on
        // the far side of the ship's well: crossing the well to its exit
        // point takes about 32 s at the steering's braking, then the charge
        // and the travel.
        constexpr int PLAYTHROUGH_STEP_TICKS = 6000;

        class TutorialPlaythrough
        {
        public:
            explicit TutorialPlaythrough(GalaxyTutorialType::Enum type)
                : m_Game(type), m_Rows(GalaxyTutorialScripts::GetRows(type).begin(),
                                                      GalaxyTutorialScripts::GetRows(type).end())
            {
                // The tutorial's view reads the installed groups.
                m_HotKeyGroups.Install();
                // The galaxy view's camera tells the tutorial what it turns and focuses.
                m_CameraController.StartUp(&m_Game.World());
            }

            ~TutorialPlaythrough() { m_CameraController.ShutDown(); }
            TutorialPlaythrough(const TutorialPlaythrough&) = delete;
            TutorialPlaythrough& operator=(const TutorialPlaythrough&) = delete;

            TutorialScenarioGame& Game() { return m_Game; }
            GalaxyTutorial& Tutorial() { return m_Game.Tutorial(); }

            // Plays every step: each one the player acts on once it shows,
            // then the game ticks until the runner moves on. False (with the
            // failure recorded) when a step waits too long.
            bool Play()
            {
                while (!Tutorial().IsEnded())
                {
                    const int index = Tutorial().GetCurrentStateIndex();
                    if (index < 0 || index >= int(m_Rows.size()))
                    {
                        ADD_FAILURE() << "step " << index << " outside the script";
                        return false;
                    }
                    Act(m_Rows[size_t(index)]);
                    int ticks = 0;
                    while (Tutorial().GetCurrentStateIndex() == index && ticks < PLAYTHROUGH_STEP_TICKS)
                    {
                        m_Game.Tick();
                        ++ticks;
                    }
                    if (Tutorial().GetCurrentStateIndex() == index)
                    {
                        ADD_FAILURE() << "step " << index << " waits for ever; " << DescribeCapital();
                        return false;
                    }
                    if (Tutorial().GetCurrentStateIndex() != index + 1)
                    {
                        ADD_FAILURE() << "step " << index << " moved to " << Tutorial().GetCurrentStateIndex();
                        return false;
                    }
                    if (m_Checks.count(index) != 0)
                    {
                        m_Checks[index]();
                    }
                    TakeReports(index);
                    ++m_StepsPlayed;
                }
                return true;
            }

            // What was reported while each step showed (the step's index and
            // the text), but the game's messages missing from the string
            // table, which the tests do not hold.
            using StepReport = std::pair<int, std::u16string>;
            const std::vector<StepReport>& Reports() const { return m_Reports; }
            void TakeReports(int index)
            {
                for (std::u16string& text : m_Capture.TakeTexts())
                {
                    if (text.rfind(u"Failed to find StringID: ", 0) != 0)
                    {
                        m_Reports.emplace_back(index, std::move(text));
                    }
                }
            }

            // A check of what the step did, run once it is done.
            void CheckAfter(int index, std::function<void()> check) { m_Checks[index] = std::move(check); }
            int StepsPlayed() const { return m_StepsPlayed; }

        private:
            Entity& Capital() { return Required(m_Game.Owned(u"CAPITALSHIP_TECHCOLONY"), "the colony ship"); }
            Entity& Planet(const char16_t* designName) { return Required(m_Game.Planet(designName), "a planet"); }
            static Entity& Required(Entity* entity, const char* what)
            {
                if (entity == nullptr)
                {
                    throw std::logic_error(std::string("the playthrough lacks ") + what);
                }
                return *entity;
            }
            GalaxyTutorialNotices& Notices() { return m_Game.World().GetTutorialNotices(); }
            Entity* FirstPlanetOfDefinition(const char16_t* definition)
            {
                for (Entity* planet : *m_Game.World().GetPlanetEntities())
                {
                    if (planet->GetDef()->name == EntityDefName(definition))
                    {
                        return planet;
                    }
                }
                return nullptr;
            }
            // The player's unit of the definition (the planet of that
            // definition when the player owns one).
            Entity& Unit(const char16_t* definition)
            {
                if (Entity* owned = m_Game.Owned(definition))
                {
                    return *owned;
                }
                return Required(FirstPlanetOfDefinition(definition), "a unit of the definition");
            }
            void Jump(Entity& ship, Entity& destination)
            {
                const IMove* move = ship.GetIMovePtr();
                const float tolerance = move != nullptr ? move->GetArrivalDistance(&destination) : 0.0f;
                ship.GetIOrderPtr()->PushMoveToleranceOrder(&destination, tolerance, 0);
            }
            void SelectSeveral(const char16_t* def0, const char16_t* def1, int count);
            void BuildModule(const char16_t* designName, int role, int index)
            {
                Entity& planet = Planet(designName);
                const char16_t* name = TutorialScenarioGame::ModuleOfRole(role);
                const GalaxyPosition at =
                    ISpatial::PositionOf(&planet) + Vector3(1500.0f, 0.0f, 1000.0f * float(index));
                EXPECT_NE(nullptr, planet.GetIPlanetPtr()->GetModules()->TryBuildModule(
                                       at, nullptr, EntityDefName(name), false, false, false, false))
                    << "a module of role " << role;
            }

            // Where the colony ship is, for a step that waits too long.
            std::string DescribeCapital()
            {
                Entity* capital = m_Game.Owned(u"CAPITALSHIP_TECHCOLONY");
                if (capital == nullptr)
                {
                    return "no colony ship";
                }
                const Entity* at = GetEntityOrbitBody(capital);
                std::string where;
                const char16_t* name = at != nullptr ? at->GetIPlanetPtr()->GetDesignName().Get() : u"nowhere";
                for (const char16_t* c = name; *c != 0; ++c)
                {
                    where += char(*c);
                }
                const float distance =
                    at != nullptr ? ISpatial::PositionOf(at).GetVectorTo(ISpatial::PositionOf(capital)).GetLength()
                                  : -1.0f;
                // The front move segment and how far its destination is tell
                // a ship on its way from a stuck one.
                std::string front = "no move segment";
                if (const IMove::MoveSegment* segment = capital->GetIMovePtr()->GetFirstMoveSegment())
                {
                    front.clear();
                    for (const char16_t* c = segment->GetKindName(); *c != 0; ++c)
                    {
                        front += char(*c);
                    }
                    std::ostringstream away;
                    away << ' '
                         << ISpatial::PositionOf(capital).GetVectorTo(segment->GetDestinationPosition(false)).GetLength()
                         << " from its destination";
                    front += away.str();
                }
                // A stream rather than string sums: g++ 12 warns falsely
                // (-Wrestrict) inside the sums' inlined copies.
                std::ostringstream text;
                text << "the colony ship is at " << where << ", " << distance << " from its centre, with "
                     << capital->GetIOrderPtr()->GetOrderCount() << " orders (the first of type "
                     << capital->GetIOrderPtr()->GetCurrentOrderType() << "), hyperspace state "
                     << int(capital->GetIHyperspacePtr()->GetHyperspaceState()) << ", " << front;
                return text.str();
            }

            // What the player does while the step shows.
            void Act(const Row& row);
            // The player moves the cursor over the planet's icon: the hub's
            // picker finds it in camera 0's icons for one frame.
            void HoverOverIcon(Entity& entity)
            {
                const Point cursor(500, 400);
                TestCamera camera;
                camera.icons = {{&entity, Rectangle(490, 390, 510, 410)}};
                EntityPicker picker;
                picker.UpdateEntityUnderCursor(cursor, false, false);
                EXPECT_EQ(&entity, picker.GetEntityUnderCursor());
            }

            ReportCapture m_Capture;
            TutorialScenarioGame m_Game;
            std::vector<Row> m_Rows;
            std::map<int, std::function<void()>> m_Checks;
            int m_StepsPlayed = 0;
            std::vector<StepReport> m_Reports;
            HotKeyGroupSet m_HotKeyGroups{g_Selection};
            GalaxyCamera m_Camera;
            CameraController m_CameraController{0, &m_Camera};
        };
    }
}

namespace Kvar::Test
{
    namespace
    {
        void TutorialPlaythrough::Act(const Row& row)
        {
            namespace Event = GalaxyTutorialEventType;
            const int local = PLAYTHROUGH_LOCAL;
            switch (row.kind)
            {
            case Kind::WaitForClickOK:
            case Kind::WaitForClickOKWithActionGridHighlights:
            case Kind::WaitForClickOKWithPipHighlights:
                // What the HUD's tutorial window's OK button raises (TutorialWindow).
                Notices().RaiseTutorialEvent(Event::OKClicked);
                break;
            case Kind::WatchForToggleSearchWindow:
                // The empire window's search panel (the HUD, V).
                Notices().RaiseTutorialEvent(Event::SearchWindowToggled);
                break;
            case Kind::RotateCamera:
                // The user turns the galaxy view's camera; the second
                // rotation runs with the ticks.
                m_CameraController.AddHorizontalRotationInput(1.0f);
                break;
            case Kind::WatchForEntityUnderCursor:
                HoverOverIcon(Planet(u"Home-0"));
                break;
            case Kind::WatchForEntityFocused:
                // The galaxy view's camera takes its new focus.
                m_CameraController.ZoomToEntity(Unit(row.name0), false, false, 0.0f);
                break;
            case Kind::WatchForZoomOutThreshold:
                // The galaxy view's camera zooming out at the wheel (V2).
                m_Game.view.SetZoomDistance(row.amount0);
                break;
            case Kind::WatchForControlGroupFormed:
                m_HotKeyGroups.MapHotKeyGroup(1);
                break;
            case Kind::EmpireWindowToggleExpandPlanet:
                // The empire window's node (the HUD, V).
                m_Game.view.SetPlanetNodeExpanded(Required(m_Game.Owned(u"PlanetTerran"), "the home planet"),
                                                  row.value0 != 0);
                break;
            case Kind::WatchForRespondToGameEvent:
                // The game events' window jumps to the event's entity, as
                // LocalGameEventSystem::FocusOnEntity reports it (the scene
                // posts no game event to respond to).
                Notices().NotifyTutorialEvent(Event::GameEventResponded, EntityDefName(), local);
                break;
            case Kind::WatchForRallyPointSet:
            {
                Entity& home = Planet(u"Home-0");
                home.GetIShipBuilderPtr()->SetRallyPoint(local, &home, Vector3(2000.0f, 0.0f, 0.0f), local);
                break;
            }
            case Kind::WatchForSubSelectedEntityChanged:
                g_Selection.CycleSubSelection(true);
                break;
            case Kind::WatchForEntitySelected:
                g_Selection.AddEntity(&Unit(row.name0));
                break;
            case Kind::WatchForMultipleSelection:
                SelectSeveral(row.name0, row.name1, row.value0);
                break;
            case Kind::WatchForQueuedOrders:
            {
                Entity& unit = Required(g_Selection.GetSubSelectedEntity(), "a sub-selected unit");
                Entity& home = Planet(u"Home-0");
                unit.GetIOrderPtr()->PushMoveArbitraryOrder(Vector3(1000.0f, 0.0f, 0.0f), &home, 0);
                unit.GetIOrderPtr()->PushMoveArbitraryOrder(Vector3(-1000.0f, 0.0f, 0.0f), &home, 2);
                break;
            }
            case Kind::WatchForMoveToArbitrary:
                Capital().GetIOrderPtr()->PushMoveArbitraryOrder(Vector3(1500.0f, 0.0f, 0.0f), &Planet(u"Home-0"), 0);
                break;
            case Kind::WatchForMoveToTarget:
                Jump(Capital(), Required(FirstPlanetOfDefinition(row.name0), "the destination"));
                break;
            case Kind::WatchForPlayerChildrenCount:
            {
                // The colony ship goes there (again, when on its way).
                Entity& capital = Capital();
                const Entity* at = GetEntityOrbitBody(&capital);
                if (at == nullptr || at->GetDef()->name != EntityDefName(row.name0))
                {
                    Jump(capital, Required(FirstPlanetOfDefinition(row.name0), "the destination"));
                }
                break;
            }
            case Kind::WatchForUserInputAction:
            case Kind::WatchForActionGridUserInputAction:
                // What the user actions' dispatch tells of every action it
                // executes (the action's own command needs a running game).
                Notices().OnUserActionExecuted(row.value0);
                break;
            case Kind::WatchForResearchQueued:
                Required(m_Game.Owned(row.name0), "the research subject").GetIResearchSubjectPtr()->StartUpgrade(false);
                break;
            case Kind::WatchForSquadBuilt:
                EXPECT_TRUE(Capital().GetISquadOwnerPtr()->AddSquadRequest(local, 0));
                break;
            case Kind::WatchForNoAbilityPoints:
            {
                // A point on the first ability that takes one.
                ICapitalShip& ship = *Capital().GetICapitalShipPtr();
                for (int ability = 0; ability < 5; ++ability)
                {
                    if (ship.GetUnspentAbilityPoints(UISimulationContext::Simulation) > 0 &&
                        ship.GetCanIncreaseAbilityLevelStatus(ability, false, UISimulationContext::Simulation) ==
                            CanIncreaseAbilityLevelStatus::CAN_INCREASE)
                    {
                        EXPECT_TRUE(ship.IncreaseAbilityLevel(ability, local));
                    }
                }
                break;
            }
            case Kind::WatchForPlanetOwnership:
                if (row.player == -1)
                {
                    // The siege frigates' work: the planet bombed bare.
                    Planet(u"Volcanic-0").GetIPlanetPtr()->ApplyBombing(&Capital(), 1.0e6f, 1.0e6f);
                }
                else
                {
                    Entity& planet = Required(FirstPlanetOfDefinition(row.name0), "the planet to colonise");
                    planet.GetIPlanetPtr()->StartColonizing(local, 0.0f, true, true);
                }
                break;
            case Kind::WatchForPlanetBombed:
                Planet(u"Volcanic-0").GetIPlanetPtr()->ApplyBombing(&Capital(), 10.0f, 10.0f);
                break;
            case Kind::WatchForModuleQueuedCount:
            {
                Entity& planet = Planet(row.name0);
                EntityList modules;
                PlanetModules::CollectModulesByRole(modules, planet.GetIPlanetPtr()->GetModules()->GetAllModules(),
                                                    PlanetModuleRoleType::Enum(row.value0), false);
                for (int i = modules.Size(); i < row.value1; ++i)
                {
                    BuildModule(row.name0, row.value0, i);
                }
                break;
            }
            case Kind::WatchForAllFrigatesDestroyed:
            {
                // The fight, won at once.
                if (const EntityList* units =
                        GalaxyTutorialSearch::ChildrenOfPlayer(Planet(row.name0), row.player))
                {
                    for (Entity* unit : *units)
                    {
                        if (unit->GetIFrigatePtr() != nullptr && !unit->GetIDamagePtr()->IsDead())
                        {
                            unit->GetIDamagePtr()->Kill(&Capital(), false);
                        }
                    }
                }
                break;
            }
            default:
                // The steps that change the game go on by themselves; so does
                // player 1's scout on its way out of hyperspace.
                break;
            }
        }

        void TutorialPlaythrough::SelectSeveral(const char16_t* def0, const char16_t* def1, int count)
        {
            std::vector<Entity*> units;
            for (const char16_t* name : {def0, def1})
            {
                if (*name != 0)
                {
                    units.push_back(&Unit(name));
                }
            }
            for (Entity* entity : m_Game.World().Entities())
            {
                if (int(units.size()) >= count)
                {
                    break;
                }
                if ((entity->GetIFrigatePtr() != nullptr || entity->GetICapitalShipPtr() != nullptr) &&
                    IPlayerOwned::GetEntityPlayerOwnerIndex(entity) == PLAYTHROUGH_LOCAL &&
                    std::find(units.begin(), units.end(), entity) == units.end())
                {
                    units.push_back(entity);
                }
            }
            for (Entity* unit : units)
            {
                g_Selection.AddEntity(unit);
            }
        }
    }

    using StepReports = std::vector<std::pair<int, std::u16string>>;

    struct PlaythroughCase
    {
        GalaxyTutorialType::Enum type;
        int steps;
        // What the steps report on the way (step index, text).
        StepReports reports;
    };

    // Resourcing's camera finds the home planet's metal and crystal asteroids.
    TEST(GalaxyTutorialPlaythrough, ResourcingFocusesOnTheHomePlanetsAsteroids)
    {
        TutorialPlaythrough play(GalaxyTutorialType::Resourcing);
        std::vector<float> zooms;
        for (const int step : {3, 11, 13})
        {
            play.CheckAfter(step, [&] { zooms.push_back(play.Game().view.zoomDistance); });
        }
        EXPECT_TRUE(play.Play());
        EXPECT_EQ((std::vector<float>{15000.0f, 5000.0f, 5000.0f}), zooms);
    }

    // The scenario's module constructor has no building ability (abilities
    // are not the tutorials' business): its order to build the gauss defence
    // queued at step 25 names no ability slot once it gets there.
    const StepReports PLAYTHROUGH_RESOURCING_REPORTS = {{50, u"abilityIndex >= 0 && abilityIndex < 5"}};

    class GalaxyTutorialPlaythroughTest : public ::testing::TestWithParam<PlaythroughCase>
    {
    };

    // From the first step to the last, one step at a time, each finished by
    // what the player did; the game ends once, and later ticks touch no step.
    // (BasicGameplay plays below, with what its steps change.)
    TEST_P(GalaxyTutorialPlaythroughTest, TheScriptRunsToItsEndOnItsScenario)
    {
        const PlaythroughCase& c = GetParam();
        TutorialPlaythrough play(c.type);
        ASSERT_TRUE(play.Game().IsBuilt());
        ASSERT_EQ(c.steps, play.Tutorial().GetStateCount());
        play.TakeReports(-1);
        EXPECT_TRUE(play.Play());
        EXPECT_EQ(c.steps, play.StepsPlayed());
        EXPECT_EQ(1, play.Game().view.quitCount);
        for (int i = 0; i < 3; ++i)
        {
            play.Game().Tick();
        }
        EXPECT_EQ(1, play.Game().view.quitCount);
        EXPECT_EQ(c.steps, play.Tutorial().GetCurrentStateIndex());
        play.TakeReports(c.steps);
        EXPECT_EQ(c.reports, play.Reports());
    }

    std::string PlaythroughName(const ::testing::TestParamInfo<PlaythroughCase>& info)
    {
        const char* const names[] = {"BasicGameplay", "Resourcing", "AdvancedResourcing", "AdvancedInterface"};
        return names[info.param.type];
    }

    INSTANTIATE_TEST_SUITE_P(Scripts, GalaxyTutorialPlaythroughTest,
                             ::testing::Values(PlaythroughCase{GalaxyTutorialType::Resourcing, 92,
                                                               PLAYTHROUGH_RESOURCING_REPORTS},
                                               PlaythroughCase{GalaxyTutorialType::AdvancedInterface, 49, {}},
                                               PlaythroughCase{GalaxyTutorialType::AdvancedResourcing, 32, {}}),
                             PlaythroughName);
}

namespace Kvar::Test
{
    namespace
    {
        // The player's living units of the definition in the planet's well.
        int PlaythroughUnitsAt(TutorialScenarioGame& game, const char16_t* planet, int player,
                               const char16_t* definition)
        {
            const EntityList* units = GalaxyTutorialSearch::ChildrenOfPlayer(*game.Planet(planet), player);
            int count = 0;
            for (const Entity* unit : units != nullptr ? *units : EntityList())
            {
                const IDamage* damage = unit->GetIDamagePtr();
                count += unit->GetDef()->name == EntityDefName(definition) && (damage == nullptr || !damage->IsDead());
            }
            return count;
        }
    }

    // BasicGameplay to its end, and what its steps change, seen in the galaxy
    // as the playthrough passes them.
    TEST(GalaxyTutorialPlaythrough, BasicGameplayChangesTheGalaxyAsItsStepsSay)
    {
        TutorialPlaythrough play(GalaxyTutorialType::BasicGameplay);
        TutorialScenarioGame& game = play.Game();
        ASSERT_TRUE(game.IsBuilt());
        TestWorld& world = game.World();
        const auto at = [&](const char16_t* planet, int player, const char16_t* definition) {
            return PlaythroughUnitsAt(game, planet, player, definition);
        };
        const auto capital = [&]() -> Entity& { return *game.Owned(u"CAPITALSHIP_TECHCOLONY"); };
        const auto colonize = [&]() -> IAbility& {
            return *capital().GetIAbilityContainerPtr()->GetAbility(0)->GetIAbilityPtr();
        };
        const auto isNode = [&](const char16_t* planet) {
            return game.Planet(planet)->GetIOrbitBodyPtr()->IsAvailableHyperspaceNode();
        };
        constexpr auto SIMULATION = UISimulationContext::Simulation;

        // The start closed every node; the first step turns damage off.
        EXPECT_FALSE(isNode(u"Home-0"));
        EXPECT_FALSE(isNode(u"Asteroid-0"));
        play.CheckAfter(0, [&] { EXPECT_TRUE(world.isDamageDisabled); });
        play.CheckAfter(4, [&] {
            EXPECT_EQ(2, at(u"Asteroid-0", 2, u"FrigateTechLight"));
            EXPECT_EQ(1, at(u"Asteroid-0", 2, u"FrigateTechSiege"));
        });
        play.CheckAfter(6, [&] {
            EXPECT_EQ(1, at(u"Volcanic-0", 1, u"FrigateTechScout"));
            EXPECT_EQ(1, at(u"Volcanic-0", 1, u"FrigateTechHeavy"));
        });
        // Not learnt (-1) before its point is spent.
        play.CheckAfter(7, [&] { EXPECT_EQ(-1, colonize().GetLevel(SIMULATION)); });
        play.CheckAfter(9, [&] {
            EXPECT_EQ(1, capital().GetICapitalShipPtr()->GetExperienceLevel());
            EXPECT_EQ(0, colonize().GetLevel(SIMULATION));
            EXPECT_FALSE(colonize().IsAutoCastEnabled(SIMULATION));
        });
        play.CheckAfter(27, [&] { EXPECT_EQ(5, at(u"Home-0", PLAYTHROUGH_LOCAL, u"FrigateTechLight")); });
        play.CheckAfter(51, [&] { EXPECT_TRUE(isNode(u"Asteroid-0")); });
        play.CheckAfter(54, [&] { EXPECT_FALSE(world.isDamageDisabled); });
        play.CheckAfter(56, [&] {
            EXPECT_TRUE(world.isDamageDisabled);
            EXPECT_EQ(0, at(u"Asteroid-0", 2, u"FrigateTechLight"));
        });
        play.CheckAfter(67, [&] {
            EXPECT_EQ(PLAYTHROUGH_LOCAL, IPlayerOwned::GetEntityPlayerOwnerIndex(game.Planet(u"Asteroid-0")));
        });
        play.CheckAfter(72, [&] {
            const Entity* siege = game.Owned(u"RESEARCHSUBJECT_FRIGATEACCESS_SIEGETECH");
            EXPECT_EQ(1, siege->GetIResearchSubjectPtr()->GetResearchedLevel());
        });
        play.CheckAfter(76, [&] { EXPECT_EQ(2, at(u"Volcanic-0", 1, u"FrigateTechLight")); });
        play.CheckAfter(77, [&] { EXPECT_EQ(1, at(u"Asteroid-0", 1, u"FrigateTechScout")); });
        play.CheckAfter(81, [&] { EXPECT_TRUE(isNode(u"Volcanic-0")); });
        // The siege frigates come off the colony ship's planet, where it fights.
        play.CheckAfter(91, [&] { EXPECT_EQ(5, at(u"Volcanic-0", PLAYTHROUGH_LOCAL, u"FrigateTechSiege")); });
        play.CheckAfter(92, [&] {
            EXPECT_EQ(-1, IPlayerOwned::GetEntityPlayerOwnerIndex(game.Planet(u"Volcanic-0")));
            EXPECT_EQ(PLAYTHROUGH_LOCAL, IPlayerOwned::GetEntityPlayerOwnerIndex(game.Planet(u"Asteroid-0")));
        });
        EXPECT_TRUE(play.Play());
        EXPECT_EQ(94, play.StepsPlayed());
        EXPECT_EQ(1, game.view.quitCount);
        for (int i = 0; i < 3; ++i)
        {
            game.Tick();
        }
        EXPECT_EQ(1, game.view.quitCount);
        EXPECT_EQ(94, play.Tutorial().GetCurrentStateIndex());
        play.TakeReports(94);
        EXPECT_EQ(StepReports{}, play.Reports());
    }
}

namespace Kvar::Test
{
    // AdvancedResourcing opens its three planets to hyperspace, gives its
    // resources and researches the tiers before its building tasks.
    TEST(GalaxyTutorialPlaythrough, AdvancedResourcingOpensNodesGivesAndResearches)
    {
        TutorialPlaythrough play(GalaxyTutorialType::AdvancedResourcing);
        TutorialScenarioGame& game = play.Game();
        ASSERT_TRUE(game.IsBuilt());
        const IPlayer& player = *game.World().GetPlayer(PLAYTHROUGH_LOCAL)->GetIPlayerPtr();
        const auto credits = [&] { return player.GetResourceAmount(Resource::Credits); };
        const Entity* siege = game.Owned(u"RESEARCHSUBJECT_FRIGATEACCESS_SIEGETECH");
        ASSERT_NE(nullptr, siege);
        float before = 0.0f;
        play.CheckAfter(3, [&] {
            for (const char16_t* planet : {u"PlanetTerran", u"PlanetDesert", u"PlanetIce"})
            {
                EXPECT_TRUE(game.Planet(planet)->GetIOrbitBodyPtr()->IsAvailableHyperspaceNode());
            }
            EXPECT_FALSE(game.Planet(u"Volcanic-0")->GetIOrbitBodyPtr()->IsAvailableHyperspaceNode());
        });
        play.CheckAfter(13, [&] { before = credits(); });
        play.CheckAfter(14, [&] { EXPECT_FLOAT_EQ(before + 5000.0f, credits()); });
        play.CheckAfter(15, [&] { EXPECT_EQ(1, siege->GetIResearchSubjectPtr()->GetResearchedLevel()); });
        EXPECT_TRUE(play.Play());
        EXPECT_EQ(1, game.view.quitCount);
    }
}

namespace Kvar::Test
{
    // AdvancedInterface expands the home planet's node, hears the rally point
    // set at the home planet and queues a scout there.
    TEST(GalaxyTutorialPlaythrough, AdvancedInterfaceExpandsRalliesAndQueuesAScout)
    {
        TutorialPlaythrough play(GalaxyTutorialType::AdvancedInterface);
        TutorialScenarioGame& game = play.Game();
        ASSERT_TRUE(game.IsBuilt());
        Entity& home = *game.Planet(u"Home-0");
        const IShipBuilder& builder = *home.GetIShipBuilderPtr();
        play.CheckAfter(0, [&] { EXPECT_TRUE(game.view.IsPlanetNodeExpanded(home)); });
        play.CheckAfter(38, [&] {
            const IShipBuilder::RallyPointInfo* rally = builder.GetRallyPoint(PLAYTHROUGH_LOCAL);
            ASSERT_NE(nullptr, rally);
            EXPECT_EQ(&home, rally->rallyTarget);
        });
        play.CheckAfter(41, [&] {
            ASSERT_EQ(1, int(builder.GetRequests().Size()));
            EXPECT_EQ(EntityDefName(u"FrigateTechScout"), builder.GetRequests().ConstBegin()->GetType());
        });
        EXPECT_TRUE(play.Play());
        EXPECT_EQ(1, game.view.quitCount);
    }
}
