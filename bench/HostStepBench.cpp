// One host step of a networked game for ten players without the tick body:
// the lag check over the other players, the client-information check, the
// queue limit and the grant (encoded, looped back to this machine, decoded,
// executed and scheduled), on the game object's own command system and
// pacing. "per step" is the time of one step (target: under 5 us). The
// second case sends every other player's client information in each step,
// which the game does once per 5 seconds.

#include "Engine/Archive/BitStreamArchive.h"
#include "Game/Network/CommandNetwork.h"
#include "Game/Network/CommandOrigin.h"
#include "Game/Network/ControlCommands.h"
#include "Game/Network/GameNetwork.h"
#include "Game/Player/PlayerSimulation.h"
#include "Game/Program/Game.h"

#include <benchmark/benchmark.h>

namespace Kvar
{
    namespace
    {
        constexpr int PLAYERS = PlayerSetup::SLOT_COUNT;

        // The host: what it sends to every machine reaches it too.
        class HostNetwork final : public CommandNetwork, public GameNetwork
        {
        public:
            bool IsServerSetUp() const override { return true; }
            void SendToAllClients(const uint8_t* bytes, int size) override
            {
                g_Game.commandSystem.OnReceiveCommandData(bytes, size, CommandOrigin::FromHost());
            }
            float GetPlayerLatency(int) const override { return 0.1f; }
        };

        class Host
        {
        public:
            Host()
            {
                InstallControlCommands();
                g_Game.commandSystem.SetNetwork(&network);
                g_Game.commandSystem.StartUp();
                g_Game.isSimulationStarted = true;
                for (int slot = 0; slot < PLAYERS; ++slot)
                {
                    setup.GetSlot(slot).status = PlayerSetupSlotStatus::Human;
                    setup.GetSlot(slot).networkPlayerID = slot + 1;
                    states[slot].SetLastKnownTick(1000 - slot, 0.01f, 1000);
                    players.states[slot] = &states[slot];
                }
                players.setup = &setup;
                players.localNetworkPlayerID = 1;
                players.localPlayerIndex = 0;
            }
            ~Host()
            {
                g_Game.isSimulationStarted = false;
                g_Game.multiPlayerUpdate.Reset();
                g_Game.commandSystem.ShutDown();
                g_Game.commandSystem.SetNetwork(nullptr);
            }

            void Step(bool withClientInfo)
            {
                if (withClientInfo)
                {
                    g_Game.multiPlayerUpdate.m_NextClientInfoTime = -1.0f;
                }
                g_Game.multiPlayerUpdate.UpdateServer(players, 500, false, network, g_Game.commandSystem);
                // The ticks it granted are not run here.
                g_Game.multiPlayerUpdate.serverUpdateTicksQueued = 0;
            }

            HostNetwork network;
            PlayerSetup setup;
            PlayerSimulation states[PLAYERS];
            MultiPlayerUpdate::Players players;
        };

        void Run(benchmark::State& state, bool withClientInfo)
        {
            Host host;
            host.Step(true); // the first client information goes out before timing
            for (auto _ : state)
            {
                host.Step(withClientInfo);
            }
            state.counters["per step"] = benchmark::Counter(double(state.iterations()),
                                                            benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
        }

        void BM_HostStep(benchmark::State& state) { Run(state, false); }
        BENCHMARK(BM_HostStep)->Unit(benchmark::kMicrosecond);

        void BM_HostStepWithClientInfo(benchmark::State& state) { Run(state, true); }
        BENCHMARK(BM_HostStepWithClientInfo)->Unit(benchmark::kMicrosecond);
    }
}

BENCHMARK_MAIN();
