// The computer players' own steps at a full game's scale: all ten players of
// the generated galaxy (Support/GeneratedGalaxy.h: 300 planets, 200 of them
// owned, 160 capital ships, 3,750 frigates) are computer players at Hard who
// know the whole map and may travel between stars, half of every player's
// units wait among the next player's in its home well. The galaxy ticks as usual; in each
// measured tick every player's PlayerAI::Update runs at the AI step (inside
// the tick, so that routes are cached as in a game), all ten in one tick,
// with every member due.
//  - BM_PlayerAISteps: a first forced tick starts the missions, then each
//    iteration is one tick with the ten forced steps; counters: the mean
//    (also in processor time) and the largest time of the ten steps
//    together, the missions and owned planets at the end and the heap
//    allocations of the steps; each member's share (sensor info,
//    combat state, mission managers, each attack type, idle frigates, build
//    and diplomacy AIs, the mission loop, quest answers) is printed after
//    the run. Target (Release): the ten steps under 5 ms together (the
//    floor: ten players' walks over their own units, planets and missions
//    and the routes their choices ask for, about 20,000 searches in 21
//    ticks; a tick of 10 ms leaves the rest of the galaxy too little). The
//    galaxy's full checksum and the deterministic stream's state at the end
//    show that a change for speed moved none of the computer players' choices.
//
// Measuring a change: wall time on a shared machine swings by a quarter
// between runs, so count instructions, on a Release build with -g (one
// command line):
//   valgrind --tool=callgrind --cache-sim=yes
//     --toggle-collect='Kvar::PlayerAI::Update(Kvar::GalaxyTickObserver*)'
//     PlayerAIStepBench
// covers the 21 forced ticks (the exact name: a pattern ending in * also
// matches UpdateCombatState and leaves it out of the count). The step waits on
// first-level data misses (D1mr) as much as on instructions: ships and
// planets are read all over their pools. For time, pin the old and the new
// binary to one quiet core with taskset and run them in turn.
//
// Where it stands: on a quiet core the ten steps take about 6 to 6.5 ms,
// over the target; on a busy machine, or on its slower cores, 8 to 15 ms
// (5.75 ms pinned to one core at a load of 10).
// What is left: the route searches, almost half of the step. Their number
// belongs to the computer players' choices, and none repeats: of the
// 20,689 searches of the 21 ticks, none asks again in its tick for an
// earlier one's request, so a memo of whole searches would save nothing;
// then the attack types' target checks, the build AI and the idle frigates'
// range setting.
// Tried and dropped: answering an owned planet's search from an earlier
// search's failure (none of those searches fails here); a per-player table
// of enemy answers (a peace treaty's grace period turns on the clock, and
// the statuses are written by loads and GetAllianceStatus as well as by
// ChangeAlliance); weighing a step inline in the search (more
// instructions).
// Searches that share what they learn (PathFinder::UnchangedWorld, opened
// by FindClosestOwnedPlanet and by an attack type's candidate checks, where
// nothing a search reads changes between the searches): each body's
// weighing data, each expanded body's steps with codes and weights, and the
// estimates for one destination are kept and replayed. Of the 20,689
// searches of the 21 ticks, 16,852 run inside one; the memo changes kind
// 889 times. Callgrind over the 21 forced ticks (toggle above): 840.2 M
// instructions before, 687.4 M after (-18 %), first-level data misses
// 14.8 M before, 13.8 M after: FindClosestOwnedPlanet 191 M
// -> 85 M, IsReachableFromOwnedPlanets 134 M -> 94 M (the other 3,837
// searches, mostly the staging points' routes with the enemy and retreat
// checks, 22 k instructions each, are left as they were: orders are given
// between them). Time, old and new binaries alternated, processor time of
// the ten steps: at a load of 20 to 23 (core 5, seven runs each, one
// binary's runs spread from 7.5 to 11.7 ms) median 10.2 ms before, 7.8 ms
// after; at a load of 13 to 14 (cores 5 and 6, sixteen runs each) median
// 7.3 ms before, 6.8 ms after, fastest 6.7 and 6.1 ms. The instructions
// saved were cheap ones (the search's data mostly sits in the first-level
// cache), so the time falls by less than they do.
// The weighing (PathStepCost, PathTravelTime, PathDistance) and the step's
// handling forced inline into the search, calls left only where a step is
// not passed over: 678.6 M instructions (-19 % from the 840.2 M).
// An UnchangedWorld around the five attack types together saved nothing
// more (their candidates' searches barely meet), so each type keeps its own.
// The enemy and retreat checks of a step into a body asked once per body and
// search (PathNode::wayCode): callgrind over the 21 forced ticks 677.3 M ->
// 671.9 M instructions (-0.8 %; CheckStep 28.2 M -> 21.8 M: a search meets
// few bodies from more than one neighbour before it ends). Time within the
// noise: core 4 at a load of 11 to 14, seven runs each alternated, processor
// time of the ten steps median 6.77 ms before, 6.74 ms after.
// Where the searches stand (Search with its callees 225 M of 672 M): the
// staging points' routes 3,370 searches, 80 M (23.6 k each, no memo: in
// 3,350 of 3,360 calls with a position the mission's ships stand at one
// position, so a call has nothing to share); IsReachableFromOwnedPlanets
// 15,960 searches, 80 M (5 k each); FindClosestOwnedPlanet 9,082, 73.5 M
// (8.1 k each). The last two write the tick's route cache, which other
// requests of the tick read (the missions' own target checks, ships' moves:
// the cache does not key the traveller's speed), so a search of theirs left
// out changes what a later request of the same key gets.
// Tried and dropped: IsReachableFromOwnedPlanets answered from a
// breadth-first pass from the owned planets (exactly the searches' success:
// none of their checks looks at the destination). Answering the attack
// types' checks so (inside their UnchangedWorld) took the entries the
// missions' checks later in the tick found in the cache: those searched
// afresh, 796.6 M in all. Answering every call so, 635.1 M with the same
// checksum here, but the cache then lacks entries that later requests of
// the tick used to get, and the tick's remembered pass of the player is
// walked again whenever it met a wormhole.
// Searches remembered from tick to tick (PathFinder.h): the 21 ticks ask
// 1,404 different searches (player, ends, kind, options), the staging
// points' 3,370 only 170, and none of the 170 changes its answer over the
// run; a search whose counts, speeds and checks on the way are unchanged is
// answered from what it found, and the checks of a remembered route cost
// about a fifth of its search. Callgrind over the 21 forced ticks (toggle
// above): 663.1 M instructions before, 522.2 M after (-21 %), first-level
// data misses 13.18 M -> 12.30 M; the staging points' routes 74.0 M ->
// 19.0 M. What is left of the searches is the first tick's (every search
// is new there) and the checks; the misses are now mostly the walks over
// ships and planets (role counts, explorers, rosters, idle frigates),
// which these ticks' processor time follows more than the instructions.
// The owned frigates' role counts are kept by the player as frigates join
// and leave its owned list (PlayerEntities), so the build AI reads no
// frigate to draw up its lists, and an explore mission whose player owns no
// scout, anti-fighter or light frigate walks none (no frigate here lists a
// role, so that walk goes entirely; in a game it goes only while a player
// owns none of the three). Callgrind over the 21 forced ticks: 523.4 M ->
// 493.3 M instructions, first-level data read misses 12.51 M -> 10.27 M;
// with a last-level cache of 4 MB its read misses stay at 3.61 M: the
// frigates those walks read were in it already, read by the idle frigates'
// pass. Most of those misses are the deciding planet's combat check (the
// weapons of every ship there, about a fifth) and the idle frigates' pass
// (about a quarter), which a busy machine's processor time follows.

#include "Engine/Core/Core.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/Time/TimeSystem.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Galaxy/GalaxySystems.h"
#include "Game/Player/IPlayer.h"
#include "Support/AllocationCount.h"
#include "Support/GeneratedGalaxy.h"
#include "Support/SmokeRun.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <cstdio>
#include <string_view>

namespace Kvar
{
    namespace
    {
        using Bench::GeneratedGalaxy;

        // Runs every player's computer step at the tick's AI step, each
        // member timed by the member clock.
        class ForcedPlayerSteps final : public GalaxyTickObserver
        {
        public:
            explicit ForcedPlayerSteps(Galaxy& galaxy) : m_Galaxy(galaxy) {}

            void OnStep(const char16_t* name, float) override
            {
                if (std::u16string_view(name) != u"ai")
                {
                    return;
                }
                const auto start = Bench::StepClock::Clock::now();
                const std::clock_t startCpu = std::clock();
                const long long allocations = Bench::GetAllocationCount();
                for (int p = 0; p < GeneratedGalaxy::PLAYER_COUNT; ++p)
                {
                    static_cast<PlayerAI&>(*m_Galaxy.GetPlayer(p)->GetIPlayerPtr()).Update(&members);
                    members.Close();
                }
                lastSeconds = std::chrono::duration<double>(Bench::StepClock::Clock::now() - start).count();
                lastCpuSeconds = double(std::clock() - startCpu) / CLOCKS_PER_SEC;
                lastAllocations = Bench::GetAllocationCount() - allocations;
            }

            // Wall time only: the members' processor clock would add its
            // system calls (two per member, 260 a tick) to the steps measured.
            Bench::StepClock members{false};
            double lastSeconds = 0.0;
            // Processor time, which a busy machine does not stretch.
            double lastCpuSeconds = 0.0;
            long long lastAllocations = 0;

        private:
            Galaxy& m_Galaxy;
        };

        int CountMissions(Galaxy& galaxy)
        {
            int missions = 0;
            for (int p = 0; p < GeneratedGalaxy::PLAYER_COUNT; ++p)
            {
                missions += galaxy.GetPlayer(p)->GetIPlayerPtr()->GetMissionManagement().GetMissions().Size();
            }
            return missions;
        }

        int CountOwnedPlanets(Galaxy& galaxy)
        {
            int owned = 0;
            for (const Entity* planet : *galaxy.GetPlanetEntities())
            {
                owned += IPlayerOwned::GetEntityPlayerOwnerIndex(planet) != -1 ? 1 : 0;
            }
            return owned;
        }

        void BM_PlayerAISteps(benchmark::State& state)
        {
            GeneratedGalaxy scene(GeneratedGalaxy::Units::HalfFighting, GeneratedGalaxy::Players::AllComputersHard);
            Galaxy& galaxy = scene.GetGalaxy();
            scene.LearnTheGalaxy();
            ForcedPlayerSteps forced(galaxy);
            galaxy.GetSystems()->SetTickObserver(&forced);
            galaxy.Update();
            g_TimeSystem.AdvanceGameTime();
            const double firstSeconds = forced.lastSeconds;
            const int firstMissions = CountMissions(galaxy);
            forced.members = Bench::StepClock(false);

            double total = 0.0;
            double totalCpu = 0.0;
            double largest = 0.0;
            long long allocations = 0;
            int ticks = 0;
            for (auto _ : state)
            {
                galaxy.Update();
                g_TimeSystem.AdvanceGameTime();
                total += forced.lastSeconds;
                totalCpu += forced.lastCpuSeconds;
                largest = std::max(largest, forced.lastSeconds);
                allocations += forced.lastAllocations;
                ++ticks;
            }
            galaxy.GetSystems()->SetTickObserver(nullptr);
            state.counters["firstTenSteps_ms"] = 1000.0 * firstSeconds;
            state.counters["missionsAfterFirst"] = double(firstMissions);
            state.counters["meanTenSteps_ms"] = 1000.0 * total / double(std::max(ticks, 1));
            state.counters["meanTenStepsCpu_ms"] = 1000.0 * totalCpu / double(std::max(ticks, 1));
            state.counters["largestTenSteps_ms"] = 1000.0 * largest;
            state.counters["missions"] = double(CountMissions(galaxy));
            state.counters["ownedPlanets"] = double(CountOwnedPlanets(galaxy));
            state.counters["allocationsPerTenSteps"] = double(allocations) / double(std::max(ticks, 1));
            state.counters["reports"] = double(scene.reports.count);
            const uint32_t checkSum = galaxy.GetGalaxyCheckSum();
            const int32_t randomState = g_Core.GetDeterministicRandomStream().GetSeed();
            std::printf("the members over %d forced ticks (ten players each); mean of the ten steps %.3f ms, largest "
                        "%.3f ms, first %.3f ms, missions %d, owned planets %d of %d:\n",
                        ticks, 1000.0 * total / double(std::max(ticks, 1)), 1000.0 * largest, 1000.0 * firstSeconds,
                        CountMissions(galaxy), CountOwnedPlanets(galaxy), galaxy.GetPlanetEntities()->Size());
            std::printf("galaxy checksum %08x, deterministic stream state %d\n", unsigned(checkSum), int(randomState));
            forced.members.Print(total, ticks);
            scene.reports.Print();
            // Releasing the full galaxy takes minutes: what was measured is out first.
            std::fflush(stdout);
        }
        BENCHMARK(BM_PlayerAISteps)->Iterations(Bench::FixedIterations(20))->Unit(benchmark::kMillisecond);
    }
}

BENCHMARK_MAIN();
