#pragma once
// A galaxy the generator builds from the tests' scene records (MiniGalaxy),
// filled to the entity pools' capacities, for the benchmarks of the whole
// tick and of the computer players' unit steps. The map: 10 players, 20
// stars in a ring with chords, 15 planets a star (14 on three lanes of
// chains; the lanes outgrow their pool of 315, see the constructor).
// Player p owns the colonisable planets of stars 2p and 2p + 1 (every gas
// planet, a third, stays free), its home the first planet of star 2p. The
// scene adds what a full game holds:
//  - 160 capital ships (3 guns, 5 abilities), 3,750 frigates (3 guns, 1
//    ability), 3,000 of them carriers of a squad of 5 fighters (requested
//    and manned at once);
//  - 1,050 defence modules (3 guns, 1 ability), three or four a planet (a
//    smoke run's scene: at its percent of the planets);
//  - 10,500 mines;
//  - a lasting buff on every ship and module and on fighters up to 9,500.
// About 64,500 entities: an owner holds at most 3 weapons, so the weapon pool
// (19,605) is filled to 14,880, and the ability pool (5,815) to 5,600.
// With Units::Parked every unit waits in its owner's home well; with
// Units::HalfFighting every second unit of a player waits in the next
// player's home well instead, among its enemies; with Units::Spread the
// units of a player go round its owned planets in turn, as many of them as
// the percent of the units (all at 100): a well holds about as many units at
// any scale. Player 0 is human and the
// others computer players at the slot's default difficulty, or with
// Players::AllComputersHard all ten are computer players at Hard. The
// records hold the mission classes with their fleets and formations and a
// research subject that opens travel between stars, which LearnTheGalaxy
// completes. The gameplay constants are the neutral ones but for the
// planets' base allegiance, full at every distance: at none, every planet
// would go to culture at the first tick.
// Reports are counted, not shown, but for the notices the set-up expects
// (GeneratedGalaxy's constructor names them). Releasing the galaxy takes
// minutes: each release walks the lists of several systems (buffs,
// attackers, movers, orders).

#include "Engine/Debug/Report.h"
#include "Game/Core/GalaxyGame.h"
#include "Game/Core/GalaxyGameOptions.h"
#include "Game/Core/GameplayConstants.h"
#include "Game/Galaxy/GalaxySystems.h"
#include "Support/MiniGalaxy.h"
#include "Support/RingGalaxyScenario.h"
#include "Support/TestGalaxy.h"

#include <chrono>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

namespace Kvar::Bench
{
    class CountingReports final : public ReportHandler
    {
    public:
        CountingReports() : m_pPrevious(SetReportHandler(this)) {}
        ~CountingReports() { SetReportHandler(m_pPrevious); }
        CountingReports(const CountingReports&) = delete;
        CountingReports& operator=(const CountingReports&) = delete;
        int Report(const char16_t* file, int line, const char16_t* what, bool) override;
        // The next report that starts with the text is a notice the scene
        // expects: it is taken once and not counted.
        void Expect(std::u16string start);
        // Drops the expected notices that did not come.
        void EndExpected();
        // The first few distinct reports and how often each came.
        void Print() const;

        int count = 0;

    private:
        struct Kind
        {
            std::u16string where;
            std::u16string what;
            int count;
        };
        static constexpr size_t KINDS_KEPT = 20;

        ReportHandler* m_pPrevious;
        std::vector<Kind> m_Kinds;
        std::vector<std::u16string> m_Expected;
    };

    // Each step's time, heap allocations and (with the processor times) page
    // faults: from its start to the next
    // step's (or the tick's end, Close). Largest times are kept twice: on the
    // wall clock and in processor time, which a busy machine does not stretch
    // with the time the process waits for a core. Reading the processor
    // clock is a system call (about 2 microseconds on these virtual
    // machines, a hundred times the wall clock's read), so a clock over many
    // short steps inside a measured time leaves it out.
    class StepClock final : public GalaxyTickObserver
    {
    public:
        using Clock = std::chrono::steady_clock;
        explicit StepClock(bool timesProcessor = true) : m_TimesProcessor(timesProcessor) {}
        struct Total
        {
            const char16_t* name;
            double seconds;
            double largest;
            double largestCpu;
            long long allocations;
            // The game tick of the largest time.
            int largestTick;
            // Minor page faults (pages first touched) in all and in the
            // largest time: counted alike on a loaded machine.
            long long pageFaults;
            long long largestPageFaults;
        };

        void OnStep(const char16_t* name, float) override;
        void Close();
        // One galaxy tick, timed step by step; its whole time in seconds.
        double Tick(Galaxy& galaxy);
        // The processor time of the last Tick, in seconds.
        double GetLastTickCpu() const { return m_LastTickCpu; }
        // The last Tick's time in each step, in seconds, by the steps' order
        // in GetTotals (0 for a step that did not run in it).
        const std::vector<double>& GetLastTickSteps() const { return m_TickSteps; }
        // The same in processor time (zeros when the clock keeps none).
        const std::vector<double>& GetLastTickStepsCpu() const { return m_TickStepsCpu; }
        const std::vector<Total>& GetTotals() const { return m_Totals; }
        // Zeros for a step that never ran.
        Total Find(const std::u16string& name) const;
        // Each step's share of the total, its largest time and allocations.
        void Print(double totalSeconds, int ticks) const;

    private:
        int IndexOf(const char16_t* name);

        std::vector<Total> m_Totals;
        std::vector<double> m_TickSteps;
        std::vector<double> m_TickStepsCpu;
        int m_Current = -1;
        Clock::time_point m_Start;
        bool m_TimesProcessor = true;
        std::clock_t m_StartCpu = 0;
        long long m_StartPageFaults = 0;
        double m_LastTickCpu = 0.0;
        long long m_StartAllocations = 0;
    };

    inline std::u16string GeneratedName(const char* prefix, int a, int b = -1)
    {
        return Test::RingGalaxyScenario::Name(prefix, a, b);
    }

    class GeneratedGalaxy
    {
    public:
        static constexpr int PLAYER_COUNT = Test::RingGalaxyScenario::PLAYER_COUNT;
        static constexpr int STAR_COUNT = 20;

        enum class Units
        {
            Parked,
            HalfFighting,
            // Each player's units spread round its owned planets, as in play,
            // over the percent of them: the units a well holds stay about the
            // same as the scene grows.
            Spread,
        };
        enum class Players
        {
            OneHuman,
            AllComputersHard,
        };

        // Whether fighters and mines carry a hull mesh. The simulation
        // benchmarks keep them without one (a mesh gives a fighter its
        // radius, and so its steering: their end states stay comparable);
        // the drawing ones need every drawn unit to have one.
        enum class SmallUnitMeshes
        {
            None,
            Hull,
        };

        // The scene's counts of what it made.
        struct Made
        {
            int capitalShips = 0;
            int frigates = 0;
            int squads = 0;
            int fighters = 0;
            int modules = 0;
            int mines = 0;
            int buffs = 0;
        };

        // percent scales each player's capital ships, frigates (and with
        // them squads and fighters) and mines; 100 fills the pools. A smoke
        // run (KVAR_BENCH_SMOKE) makes 10 at most (Support/SmokeRun.h).
        explicit GeneratedGalaxy(Units units, Players players = Players::OneHuman, int percent = 100,
                                 SmallUnitMeshes smallUnitMeshes = SmallUnitMeshes::None);
        ~GeneratedGalaxy();
        GeneratedGalaxy(const GeneratedGalaxy&) = delete;
        GeneratedGalaxy& operator=(const GeneratedGalaxy&) = delete;

        Galaxy& GetGalaxy() { return *m_pGalaxy; }
        int CountEntities() const;
        // The galaxy's entities by type (those it has).
        void PrintEntityCounts(const char* when) const;
        // NULL when the generator made no planet of that name.
        Entity* FindPlanet(const std::u16string& name) const;
        const Made& GetMade() const { return m_Made; }
        // The galaxy's full checksum and the deterministic stream's state: a
        // change for speed must leave both as they were.
        void PrintEndState() const;
        // A late game's knowledge: every player has explored every orbit body
        // and may travel between stars.
        void LearnTheGalaxy();

        CountingReports reports;

    private:
        class Game final : public GalaxyGame
        {
        public:
            explicit Game(Test::MiniGalaxy& mini) : m_Mini(mini) {}
            const GalaxyScenarioDef* GetScenarioDef() const override { return &m_Mini.def; }
            std::span<const int> GetStarNames() const override { return m_Mini.starNames; }
            std::span<const int> GetPlanetNames() const override { return m_Mini.planetNames; }
            const PlayerSetup* GetPlayerSetup() const override { return &m_Mini.players; }

        private:
            Test::MiniGalaxy& m_Mini;
        };

        // The neutral constants with planets that hold their owners.
        class Options final : public GalaxyGameOptions, public GameplayConstants
        {
        public:
            Options();
            const GameplayConstants* GetGameplayConstants() const override { return this; }
            const PlanetRuleConstants& GetPlanetRuleConstants() const override { return m_PlanetRules; }

        private:
            PlanetRuleConstants m_PlanetRules;
        };

        void AddUnitRecords(SmallUnitMeshes smallUnitMeshes);
        void BuildScenario(Players players);
        void Fill(Units units);
        // Where a player's unit of the index waits.
        Entity* WellOf(int owner, int index, Units units) const;
        void ApplyLastingBuff(Entity& entity);

        Test::MiniGalaxy m_Mini;
        Game m_Game{m_Mini};
        Options m_Options;
        std::unique_ptr<Test::TestGalaxy> m_pGalaxy;
        std::vector<Entity*> m_Homes;
        // Each player's owned planets, for Units::Spread.
        std::vector<std::vector<Entity*>> m_Owned;
        int m_Percent = 100;
        Made m_Made;
    };
}
