#pragma once
// Holds a seeded scene of the game's classes in the real galaxy to lockstep:
//   - two runs from one seed and script give the same full checksum and the
//     same dump (hashed) after every tick;
//   - a run saved after tick k (the galaxy, the game clock and the
//     deterministic stream), loaded into a fresh galaxy and gone on with
//     gives what the uninterrupted run gave at every later tick;
//   - what the load gives saves again to the same bytes, in both forms.
// The clock, Core's streams and the entity archive are process-wide, so the
// runs go one after the other and each seeds and resets them first.
//
// A scene prepares every galaxy it runs in, before it is built or once it is
// loaded (it installs what the game core would: options, constants, what no
// save holds yet). It builds its
// entities (drawing only from the deterministic stream)
// and acts before each tick's update, where the game's commands will run
// (G1): it may create, hurt, kill, buff and move entities. It must find what
// it acts on anew each tick (by ID, through the galaxy), since a loaded
// galaxy holds other objects.
//
// To find where two runs part, set KVAR_DETERMINISM_DUMPS to a folder: every
// run writes its dump after every tick there as "<run>_<tick>" (runs counted
// from 1, a continued save counting as a run of its own), for a diff; set
// KVAR_DETERMINISM_SAVES to a folder for the text save of each checked tick
// (slow: KVAR_DETERMINISM_SAVE_TICK names the one tick to save), which shows
// the values behind a checksum that parted.
//
//     MyScene scene;
//     DeterminismHarness harness(scene, 7, 300);
//     const DeterminismTrace whole = harness.Run();
//     EXPECT_EQ(whole, harness.Run());
//
// A scene's Prepare runs on the built galaxy and again after a load; a load
// is handed the player setup the run started with, as the game does, since a
// saved galaxy holds none. A long run checks at an interval (the game's sync
// interval is 100 ticks: the whole-state checksum and dump cost far more than
// a tick). cmake/DeterminismFlags.cmake stops a configuration without
// -ffp-contract=off or with fast-math.
//
// A scene whose players run on the computer gets their styles and
// difficulties through the game's setup (GalaxyGame::GetPlayerSetup), so it
// keeps its game installed in built and loaded galaxies alike; without it
// every player plays Easy. A long-running scene needs records complete the
// way a game's are: planets as far apart as their wells, ships with a hull
// size and a jump cone, a colonize ability whose target test lets unowned
// colonisable planets through (an order whose ability refuses its target
// ends as it starts), and planet types with a health regeneration rate and a
// health on colonising (the record's unset rate of -1 drains every owned
// planet, which then counts as bombed out). Whole games of computer players
// run on the content set instead, through the program's own start-up
// (tests/Game/AI/WholeComputerPlayerTest.cpp).

#include "Engine/Archive/ArchiveForm.h"
#include "Game/Player/PlayerSetup.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Kvar::Test
{
    class TestGalaxy;

    class DeterminismScene
    {
    public:
        virtual void Prepare(TestGalaxy& /*galaxy*/) {}
        virtual void Build(TestGalaxy& galaxy) = 0;
        virtual void Act(TestGalaxy& galaxy, int tick) = 0;

    protected:
        ~DeterminismScene() = default;
    };

    // Per checked tick from the first: the full checksum and a hash of the dump.
    struct DeterminismTrace
    {
        std::vector<uint32_t> checkSums;
        std::vector<uint64_t> dumps;

        bool operator==(const DeterminismTrace& other) const = default;
    };

    // What the game's saved game holds of a run after one tick: the galaxy,
    // the deterministic stream and the clock, in one form, with the player
    // setup the game hands a load and the run's trace so far.
    struct DeterminismSave
    {
        int tick = 0;
        ArchiveForm form = ArchiveForm::Text;
        std::string galaxy;
        std::string stream;
        int clockTick = 0;
        double clockSeconds = 0.0;
        PlayerSetup setup;
        DeterminismTrace before;
    };

    class DeterminismHarness
    {
    public:
        // The checksum and the dump are taken after every checkInterval-th
        // tick (counted from 0) and after the last: a long run checks at the
        // game's own sync interval, as the whole state's checksum and dump
        // cost far more than a tick.
        DeterminismHarness(DeterminismScene& scene, int seed, int ticks, int checkInterval = 1)
            : m_Scene(scene), m_Seed(seed), m_Ticks(ticks), m_CheckInterval(checkInterval > 0 ? checkInterval : 1)
        {
        }

        // The uninterrupted run.
        DeterminismTrace Run();
        // Saved in the form after tick saveTick and gone on with from a load;
        // the trace holds every tick, those before the save from the saved
        // run. resaved tells whether the loaded galaxy saved the same bytes.
        DeterminismTrace RunWithReload(int saveTick, ArchiveForm form, bool& resaved);

    private:
        void ResetProcessState() const;
        void Tick(TestGalaxy& galaxy, int tick, DeterminismTrace& trace);
        DeterminismSave Save(TestGalaxy& galaxy, int tick, ArchiveForm form, const DeterminismTrace& trace) const;
        // Loaded from the save into a fresh galaxy and gone on with to the
        // end; the trace holds every tick, those up to the save from the
        // saved run.
        DeterminismTrace Continue(const DeterminismSave& save, bool& resaved);

        DeterminismScene& m_Scene;
        int m_Seed;
        int m_Ticks;
        int m_CheckInterval;
        // Counts the runs, for the dumps' file names.
        int m_Run = 0;
    };
}
