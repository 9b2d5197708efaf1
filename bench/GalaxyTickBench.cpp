// The galaxy's whole tick (Galaxy::Update: the step table, the dead-entity
// pass, the flushes) over a map the generator builds from the tests' scene
// records (MiniGalaxy): 10 players, 20 stars in a ring with chords, 15
// planets a star (14 on three lanes of chains; the lane pool, 315, cannot
// join a 15th), a home planet for each player, and the players' frigates to
// the pool's capacity (3,750), parked in their home wells. A recording AI
// hears every computer-player step.
//  - BM_GalaxyTick: 5,000 ticks; counters: the mean and the largest tick, the
//    largest detection pass (the sensor step of a detecting tick), the AI
//    steps heard; each step's share of the time is printed after the run.
//    Targets (Release): mean tick under 5 ms, none above 50 ms, a detection
//    pass under 5 ms.
//  - BM_GeneratedMapRoute: a route by travel time across the generated map
//    with a cold cache (outside a tick nothing is cached). Target: under
//    50 microseconds.
// Not built yet for want of their records in the scene: capital ships,
// squads and fighters, planet modules, mines and their weapons, abilities
// and buffs (a full game of about 80,000 entities).

#include "Engine/Debug/Report.h"
#include "Engine/Time/TimeSystem.h"
#include "Game/Core/GalaxyGame.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityList.h"
#include "Game/Entity/Interfaces/IChild.h"
#include "Game/Entity/Interfaces/IName.h"
#include "Game/Entity/Interfaces/IOrbitBody.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Interfaces/ISpatial.h"
#include "Game/Entity/Interfaces/ISpatialModification.h"
#include "Game/Entity/Types/Frigate.h"
#include "Game/Galaxy/AIUpdateSystem.h"
#include "Game/Galaxy/GalaxySystems.h"
#include "Game/Galaxy/PathFinder.h"
#include "Game/Galaxy/PathFinderParams.h"
#include "Game/Player/PlayerOrbitBodyInfo.h"
#include "Game/Player/PlayerSetupSlotStatus.h"
#include "Support/MiniGalaxy.h"
#include "Support/TestGalaxy.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace Kvar
{
    namespace
    {
        constexpr int TICK_PLAYER_COUNT = 10;
        constexpr int TICK_STAR_COUNT = 20;
        constexpr int TICK_CHAINS = 3;
        // Planets a chain; with the chains' 14 linked planets a star keeps one without a lane.
        constexpr int TICK_CHAIN_LENGTHS[TICK_CHAINS] = {5, 5, 4};
        constexpr int TICK_FRIGATES = 3750;
        constexpr int TICK_COUNT = 5000;

        using TickClock = std::chrono::steady_clock;

        // What the entities say while the scene is built and run is counted, not shown.
        class CountingReports final : public ReportHandler
        {
        public:
            CountingReports() : m_pPrevious(SetReportHandler(this)) {}
            ~CountingReports() { SetReportHandler(m_pPrevious); }
            int Report(const char16_t*, int, const char16_t*, bool) override
            {
                ++count;
                return 0;
            }

            int count = 0;

        private:
            ReportHandler* m_pPrevious;
        };

        class TickGame final : public GalaxyGame
        {
        public:
            explicit TickGame(Test::MiniGalaxy& mini) : m_Mini(mini) {}
            const GalaxyScenarioDef* GetScenarioDef() const override { return &m_Mini.def; }
            std::span<const int> GetStarNames() const override { return m_Mini.starNames; }
            std::span<const int> GetPlanetNames() const override { return m_Mini.planetNames; }
            const PlayerSetup* GetPlayerSetup() const override { return &m_Mini.players; }

        private:
            Test::MiniGalaxy& m_Mini;
        };

        class RecordingAI final : public AIStepObserver
        {
        public:
            void OnAIStep(Step, Entity&) override { ++steps; }
            long long steps = 0;
        };

        // Each step's time: from its start to the next step's (or the tick's end).
        class StepClock final : public GalaxyTickObserver
        {
        public:
            struct Total
            {
                const char16_t* name;
                double seconds;
                double largest;
            };

            void OnStep(const char16_t* name, float) override
            {
                Close();
                m_Current = IndexOf(name);
                m_Start = TickClock::now();
            }
            // At the end of the tick.
            void Close()
            {
                if (m_Current < 0)
                {
                    return;
                }
                const double seconds = std::chrono::duration<double>(TickClock::now() - m_Start).count();
                m_Totals[size_t(m_Current)].seconds += seconds;
                m_Totals[size_t(m_Current)].largest = std::max(m_Totals[size_t(m_Current)].largest, seconds);
                m_Current = -1;
            }
            const std::vector<Total>& GetTotals() const { return m_Totals; }
            double Largest(const std::u16string& name) const
            {
                for (const Total& total : m_Totals)
                {
                    if (name == total.name)
                    {
                        return total.largest;
                    }
                }
                return 0.0;
            }

        private:
            int IndexOf(const char16_t* name)
            {
                for (size_t i = 0; i < m_Totals.size(); ++i)
                {
                    if (m_Totals[i].name == name)
                    {
                        return int(i);
                    }
                }
                m_Totals.push_back({name, 0.0, 0.0});
                return int(m_Totals.size()) - 1;
            }

            std::vector<Total> m_Totals;
            int m_Current = -1;
            TickClock::time_point m_Start;
        };

        std::u16string TickName(const char* prefix, int a, int b = -1)
        {
            std::string text = prefix + std::to_string(a);
            if (b >= 0)
            {
                text += "_" + std::to_string(b);
            }
            return std::u16string(text.begin(), text.end());
        }

        // The map's scenario in the scene's records: stars on a ring, three
        // chains of planets a star, players' homes on every second star.
        void BuildTickScenario(Test::MiniGalaxy& mini)
        {
            GalaxyScenario& scenario = mini.scenario;
            scenario.galaxyWidth = 4000.0f;
            scenario.galaxyHeight = 4000.0f;
            scenario.stars.Clear();
            scenario.interStarConnections.Clear();
            scenario.players.Clear();
            const char16_t* races[] = {u"RaceA", u"RaceB"};
            for (int p = 0; p < TICK_PLAYER_COUNT; ++p)
            {
                GalaxyScenarioPlayer& player = scenario.players.AddNew();
                const std::u16string name = TickName("Player", p);
                player.nameInfo.designName = name.c_str();
                player.nameInfo.inGameName = name.c_str();
                player.overrideRaceName = races[p % 2];
                player.teamIndex = p;
                player.isNormalPlayer = true;
                player.startingCredits = 1000;
                PlayerSetupSlot& slot = mini.players.GetSlot(p);
                slot.status = p == 0 ? PlayerSetupSlotStatus::Human : PlayerSetupSlotStatus::AI;
                slot.name = name.c_str();
                slot.teamIndex = p;
                slot.actualRace = EntityDefName(races[p % 2]);
            }
            const char16_t* types[] = {u"Terran", u"Ice", u"Gas"};
            for (int s = 0; s < TICK_STAR_COUNT; ++s)
            {
                const double angle = 6.283185307179586 * double(s) / double(TICK_STAR_COUNT);
                const int x = 2000 + int(std::lround(1500.0 * std::cos(angle)));
                const int y = 2000 + int(std::lround(1500.0 * std::sin(angle)));
                GalaxyScenarioStar& star = scenario.stars.AddNew();
                const std::u16string starName = TickName("Star", s);
                star.nameInfo.designName = starName.c_str();
                star.nameInfo.inGameName = starName.c_str();
                star.type = u"Star";
                star.pos = Point(x, y);
                int index = 0;
                for (int c = 0; c < TICK_CHAINS; ++c)
                {
                    for (int k = 0; k < TICK_CHAIN_LENGTHS[c]; ++k, ++index)
                    {
                        GalaxyScenarioPlanet& planet = star.planets.AddNew();
                        const std::u16string planetName = TickName("Planet", s, index);
                        planet.nameInfo.designName = planetName.c_str();
                        planet.nameInfo.inGameName = planetName.c_str();
                        planet.type = types[index % 3];
                        planet.pos = Point(x + 30 * (k + 1), y - 60 + 60 * c);
                        planet.useDefaultTemplate = false;
                        GalaxyScenarioConnection& lane = star.connections.AddNew();
                        lane.planetIndexA = k == 0 ? -1 : index - 1;
                        lane.planetIndexB = index;
                        lane.type = PlanetConnectionType::PhaseLane;
                    }
                }
                GalaxyScenarioPlanet& loose = star.planets.AddNew();
                const std::u16string looseName = TickName("Planet", s, index);
                loose.nameInfo.designName = looseName.c_str();
                loose.nameInfo.inGameName = looseName.c_str();
                loose.type = u"Gas";
                loose.pos = Point(x - 60, y);
                loose.useDefaultTemplate = false;
                if (s % 2 == 0)
                {
                    GalaxyScenarioPlanet& home = star.planets[0];
                    home.type = u"Terran";
                    home.owner = scenario.players[s / 2].nameInfo.designName.Get();
                    home.isHomePlanet = true;
                }
            }
            for (int s = 0; s < TICK_STAR_COUNT; ++s)
            {
                for (int other : {s + 1, s + 7})
                {
                    if (other != s + 1 && s % 2 != 0)
                    {
                        continue;
                    }
                    GalaxyScenarioInterStarConnection& lane = scenario.interStarConnections.AddNew();
                    lane.starIndexA = s;
                    lane.planetIndexA = -1;
                    lane.starIndexB = other % TICK_STAR_COUNT;
                    lane.planetIndexB = -1;
                    lane.type = PlanetConnectionType::PhaseLane;
                }
            }
        }

        Entity* FindPlanet(const Galaxy& galaxy, const std::u16string& name)
        {
            for (Entity* planet : *galaxy.GetPlanetEntities())
            {
                const IName* named = planet->GetINamePtr();
                if (named != nullptr && name == named->GetName().Get())
                {
                    return planet;
                }
            }
            return nullptr;
        }

        // The generated game: started from the scene's records, the frigates
        // made and flushed into their owners' home wells.
        class GeneratedGame
        {
        public:
            GeneratedGame()
            {
                BuildTickScenario(mini);
                mini.Prepare(mini.setup);
                galaxy = std::make_unique<Test::TestGalaxy>(false);
                galaxy->SetGame(&game);
                galaxy->GetPlayerSystem()->SetPlayerSetup(mini.players);
                galaxy->Startup(mini.setup);
                const EntityList& planets = *galaxy->GetPlanetEntities();
                std::vector<Entity*> homes;
                for (int p = 0; p < TICK_PLAYER_COUNT; ++p)
                {
                    homes.push_back(nullptr);
                }
                for (Entity* planet : planets)
                {
                    const IPlayerOwned* owned = planet->GetIPlayerOwnedPtr();
                    const int owner = owned != nullptr ? owned->GetPlayerIndex() : -1;
                    if (owner >= 0 && owner < TICK_PLAYER_COUNT && homes[size_t(owner)] == nullptr)
                    {
                        homes[size_t(owner)] = planet;
                    }
                }
                for (int i = 0; i < TICK_FRIGATES; ++i)
                {
                    const int owner = i % TICK_PLAYER_COUNT;
                    Entity* home = homes[size_t(owner)];
                    Entity* ship = galaxy->Make(u"FrigateA");
                    if (home == nullptr || ship == nullptr)
                    {
                        break;
                    }
                    const float angle = 0.01f * float(i);
                    ship->GetISpatialModificationPtr()->GetModifiableBasis().m_Position =
                        ISpatial::PositionOf(home) +
                        Vector3(2000.0f * std::cos(angle), 0.0f, 2000.0f * std::sin(angle));
                    static_cast<Frigate*>(ship)->InitializeNewShip(owner, 0);
                    ship->GetIChildPtr()->SetParent(home);
                    ++frigates;
                }
                galaxy->FlushCreatedEntities();
                galaxy->GetSystems()->ai.SetStepObserver(&ai);
            }

            ~GeneratedGame()
            {
                galaxy->GetSystems()->ai.SetStepObserver(nullptr);
                galaxy->GetSystems()->SetTickObserver(nullptr);
                galaxy.reset();
            }

            CountingReports reports;
            Test::MiniGalaxy mini;
            TickGame game{mini};
            std::unique_ptr<Test::TestGalaxy> galaxy;
            RecordingAI ai;
            int frigates = 0;
        };

        void BM_GalaxyTick(benchmark::State& state)
        {
            GeneratedGame game;
            Galaxy& galaxy = *game.galaxy;
            StepClock steps;
            galaxy.GetSystems()->SetTickObserver(&steps);
            double total = 0.0;
            double largest = 0.0;
            int ticks = 0;
            for (auto _ : state)
            {
                const TickClock::time_point start = TickClock::now();
                galaxy.Update();
                steps.Close();
                const double seconds = std::chrono::duration<double>(TickClock::now() - start).count();
                g_TimeSystem.AdvanceGameTime();
                total += seconds;
                largest = std::max(largest, seconds);
                ++ticks;
            }
            int entities = 0;
            for (int type = 0; type < EntityType::EnumSize; ++type)
            {
                entities += galaxy.GetEntityListOfType(EntityType::Enum(type))->Size();
            }
            state.counters["entities"] = double(entities);
            state.counters["frigates"] = double(game.frigates);
            state.counters["meanTick_ms"] = 1000.0 * total / double(std::max(ticks, 1));
            state.counters["largestTick_ms"] = 1000.0 * largest;
            state.counters["detection_ms"] = 1000.0 * steps.Largest(u"sensor");
            state.counters["aiSteps"] = double(game.ai.steps);
            state.counters["reports"] = double(game.reports.count);
            std::printf("step shares over %d ticks:\n", ticks);
            for (const StepClock::Total& step : steps.GetTotals())
            {
                const std::u16string name = step.name;
                std::printf("  %-20s %6.2f%%  largest %.3f ms\n", std::string(name.begin(), name.end()).c_str(),
                            total > 0.0 ? 100.0 * step.seconds / total : 0.0, 1000.0 * step.largest);
            }
        }
        BENCHMARK(BM_GalaxyTick)->Iterations(TICK_COUNT)->Unit(benchmark::kMillisecond);

        void BM_GeneratedMapRoute(benchmark::State& state)
        {
            GeneratedGame game;
            Galaxy& galaxy = *game.galaxy;
            for (Entity* body : *galaxy.GetOrbitBodyEntities())
            {
                if (PlayerOrbitBodyInfo* info = body->GetIOrbitBodyPtr()->GetPlayerOrbitBodyInfo(0))
                {
                    info->SetExplored(true);
                }
            }
            // The chain ends of star 0 and of star 10, across the ring.
            Entity* from = FindPlanet(galaxy, TickName("Planet", 0, 4));
            Entity* to = FindPlanet(galaxy, TickName("Planet", TICK_STAR_COUNT / 2, 9));
            if (from == nullptr || to == nullptr)
            {
                state.SkipWithError("the map has too few planets");
                return;
            }
            PathFinderParams params(from, to, galaxy.GetPlayer(0));
            params.failIfStarTravelResearchNeeded = false;
            PathFinder& finder = galaxy.GetPathFinder();
            EntityList route;
            int code = -1;
            for (auto _ : state)
            {
                code = finder.FindPath(params, &route);
                benchmark::DoNotOptimize(code);
            }
            if (code != PathFindResult::Success)
            {
                state.SkipWithError("no route across the map");
                return;
            }
            state.counters["bodies"] = double(route.Size());
            state.counters["orbitBodies"] = double(galaxy.GetOrbitBodyEntities()->Size());
        }
        BENCHMARK(BM_GeneratedMapRoute)->Unit(benchmark::kMicrosecond);
    }
}

BENCHMARK_MAIN();
