#include "Support/DeterminismHarness.h"

#include "Engine/Core/Core.h"
#include "Engine/Time/TimeSystem.h"
#include "Game/Player/PlayerSetup.h"
#include "Game/Player/PlayerSystem.h"
#include "Support/ArchiveRoundTrip.h"
#include "Support/ReportCapture.h"
#include "Support/TestGalaxy.h"

#include <cstdlib>
#include <fstream>
#include <memory>

// The simulation's bits depend on it: the harness refuses to run without.
#if defined(__FAST_MATH__)
#error "the determinism harness needs a build without fast-math"
#endif

namespace Kvar::Test
{
    namespace
    {
        // FNV-1a: the dump is long, the trace keeps one number per tick.
        uint64_t HashDeterminismDump(const std::string& text)
        {
            uint64_t hash = 14695981039346656037ull;
            for (const char c : text)
            {
                hash = (hash ^ uint8_t(c)) * 1099511628211ull;
            }
            return hash;
        }

        void SetDeterminismClock(int tick, double seconds)
        {
            // Setting the clock is announced; not this harness's business.
            ReportCapture announcement;
            g_TimeSystem.SetGameTime(tick, seconds);
            announcement.TakeAll();
        }
    }

    void DeterminismHarness::ResetProcessState() const
    {
        SetDeterminismClock(0, 0.0);
        g_Core.GetDeterministicRandomStream().Seed(m_Seed);
        g_Core.GetRandomStream().Seed(m_Seed + 1);
    }

    void DeterminismHarness::Tick(TestGalaxy& galaxy, int tick, DeterminismTrace& trace)
    {
        // What the script made or released takes effect before the tick, as
        // the commands' creations and releases do.
        m_Scene.Act(galaxy, tick);
        galaxy.FlushCreatedEntities();
        galaxy.ProcessReleases();
        galaxy.Update();
        // The spheres are a cache the checksums read but no save holds: every
        // run refreshes them after every tick, as a load does.
        galaxy.RefreshBoundingSpheres();
        if (tick % m_CheckInterval != 0 && tick != m_Ticks - 1)
        {
            g_TimeSystem.AdvanceGameTime();
            return;
        }
        trace.checkSums.push_back(galaxy.GetCheckSum(true));
        const std::string dump = galaxy.CaptureDump();
        if (const char* folder = std::getenv("KVAR_DETERMINISM_DUMPS"))
        {
            std::ofstream(std::string(folder) + "/" + std::to_string(m_Run) + "_" + std::to_string(tick)) << dump;
        }
        trace.dumps.push_back(HashDeterminismDump(dump));
        // The dump holds checksums; the saved state shows the values behind them.
        const char* folder = std::getenv("KVAR_DETERMINISM_SAVES");
        const char* at = std::getenv("KVAR_DETERMINISM_SAVE_TICK");
        if (folder != nullptr && (at == nullptr || tick == std::atoi(at)))
        {
            std::ofstream(std::string(folder) + "/" + std::to_string(m_Run) + "_" + std::to_string(tick))
                << SaveGalaxy(galaxy, ArchiveForm::Text);
        }
        g_TimeSystem.AdvanceGameTime();
    }

    DeterminismTrace DeterminismHarness::Run()
    {
        ++m_Run;
        ResetProcessState();
        DeterminismTrace trace;
        TestGalaxy galaxy;
        m_Scene.Prepare(galaxy);
        m_Scene.Build(galaxy);
        for (int tick = 0; tick < m_Ticks; ++tick)
        {
            Tick(galaxy, tick, trace);
        }
        return trace;
    }

    DeterminismSave DeterminismHarness::Save(TestGalaxy& galaxy, int tick, ArchiveForm form,
                                             const DeterminismTrace& trace) const
    {
        DeterminismSave save;
        save.tick = tick;
        save.form = form;
        save.galaxy = SaveGalaxy(galaxy, form);
        save.stream = WriteArchiveFile(g_Core.GetDeterministicRandomStream(), u"random", form, true);
        save.clockTick = g_TimeSystem.GetGameTimeTick();
        save.clockSeconds = g_TimeSystem.GetGameSeconds();
        save.setup = galaxy.GetPlayerSystem()->GetPlayerSetup();
        save.before = trace;
        return save;
    }

    DeterminismTrace DeterminismHarness::RunWithReload(int saveTick, ArchiveForm form, bool& resaved)
    {
        ++m_Run;
        ResetProcessState();
        DeterminismSave save;
        {
            DeterminismTrace trace;
            TestGalaxy galaxy;
            m_Scene.Prepare(galaxy);
            m_Scene.Build(galaxy);
            for (int tick = 0; tick <= saveTick; ++tick)
            {
                Tick(galaxy, tick, trace);
            }
            save = Save(galaxy, saveTick, form, trace);
        }
        return Continue(save, resaved);
    }

    DeterminismTrace DeterminismHarness::Continue(const DeterminismSave& save, bool& resaved)
    {
        ++m_Run;
        // Nothing of the saved run may carry over.
        g_Core.GetDeterministicRandomStream().Seed(m_Seed + 2);
        SetDeterminismClock(0, 0.0);

        SetDeterminismClock(save.clockTick, save.clockSeconds);
        TestGalaxy loaded(false);
        // A saved galaxy holds no setup: the game hands its players the
        // setup it started with before it reads one. (Its choice of the
        // local player is announced, as in the saved run.)
        {
            ReportCapture announcement;
            loaded.GetPlayerSystem()->SetPlayerSetup(save.setup);
            announcement.TakeAll();
        }
        const bool isLoaded = LoadGalaxy(save.galaxy, loaded);
        m_Scene.Prepare(loaded);
        resaved = isLoaded && SaveGalaxy(loaded, save.form) == save.galaxy;
        // Made again, the entities draw as they are built: the stream is read
        // after the galaxy, as it was written after it.
        ReadArchiveFile(save.stream, g_Core.GetDeterministicRandomStream(), u"random", true);
        DeterminismTrace trace = save.before;
        for (int tick = save.tick + 1; tick < m_Ticks; ++tick)
        {
            Tick(loaded, tick, trace);
        }
        return trace;
    }
}
