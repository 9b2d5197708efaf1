// The command protocol's own cost, with empty command bodies: a tick of
// 1,000 orders of 50 entity IDs each is sent (encoded and looped back,
// decoded, queued), handed out in one grant (encoded, looped back, decoded),
// scheduled and run; "per command" is the time per order in seconds
// (target: under 2 us). One order of 9,999 IDs takes the same path alone
// ("per order", target: under 500 us).

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Time/TimeSystem.h"
#include "Game/Core/GalaxyGame.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Network/Command.h"
#include "Game/Network/CommandFields.h"
#include "Game/Network/CommandID.h"
#include "Game/Network/CommandSystem.h"
#include "Game/Network/CommandVector.h"

#include <benchmark/benchmark.h>

namespace Kvar
{
    namespace
    {
        // An order as the unit commands carry it: a player, a flag and the
        // units it names. It does nothing when it runs.
        class OrderCommand final : public Command
        {
        public:
            OrderCommand() : Command(CommandID::SetCapitalShipsMoveToTarget) {}

            void Read(Archive& archive) override
            {
                ArchiveReader io{archive};
                Transfer(io);
            }
            void Write(Archive& archive) override
            {
                ArchiveWriter io{archive};
                Transfer(io);
            }
            void Execute(Galaxy*) override {}

            EntityIDList ids;
            int target = 7;
            bool stopAllOrders = true;

        private:
            template <class IO>
            void Transfer(IO& io)
            {
                CommandFields::EntityIDs(io, u"shipCount", u"ship", ids);
                io.Int(u"target", target);
                io.Bool(u"stopAllOrders", stopAllOrders);
            }
        };

        CommandSystem* s_pSystem = nullptr;

        class GrantCommand final : public Command
        {
        public:
            GrantCommand() : Command(CommandID::UpdateSimulation) {}

            void Read(Archive& archive) override { archive.ReadObject(u"simulationCommands", commands); }
            void Write(Archive& archive) override { archive.WriteObject(u"simulationCommands", commands); }
            void Execute(Galaxy*) override { s_pSystem->ScheduleSimulationCommands(commands, 0); }

            CommandVector commands;
        };

        // One machine with no connection: every message takes the local loop.
        class Machine final : public Galaxy, public GalaxyGame
        {
        public:
            Machine()
            {
                SetGame(this);
                CommandID::SetCreator(CommandID::SetCapitalShipsMoveToTarget, &CreateCommandOf<OrderCommand>);
                CommandID::SetCreator(CommandID::UpdateSimulation, &CreateCommandOf<GrantCommand>);
                system.StartUp();
                system.SetGalaxy(this);
                s_pSystem = &system;
            }
            ~Machine() override
            {
                system.Reset();
                system.ShutDown();
                s_pSystem = nullptr;
                CommandID::SetCreator(CommandID::SetCapitalShipsMoveToTarget, nullptr);
                CommandID::SetCreator(CommandID::UpdateSimulation, nullptr);
                SetGame(nullptr);
            }

            int GetLocalPlayerIndex() const override { return 0; }

            // Sends, hands out, schedules and runs what the orders ask.
            void RunTick(OrderCommand& order, int count)
            {
                for (int i = 0; i < count; ++i)
                {
                    system.SendCommand(order);
                }
                GrantCommand grant;
                system.SendQueuedCommands(grant, grant.commands);
                g_TimeSystem.AdvanceGameTime();
                system.ExecuteSimulationCommands();
                system.Reset();
                system.SetGalaxy(this);
            }

            CommandSystem system;
        };

        OrderCommand MakeOrder(int idCount)
        {
            OrderCommand order;
            order.ids.SetMaxSize(idCount, false);
            for (int i = 0; i < idCount; ++i)
            {
                order.ids.Add(1000 + i);
            }
            return order;
        }

        void BM_TickOfOrders(benchmark::State& state)
        {
            constexpr int COMMANDS = 1000;
            Machine machine;
            OrderCommand order = MakeOrder(50);
            for (auto _ : state)
            {
                machine.RunTick(order, COMMANDS);
            }
            state.counters["per command"] = benchmark::Counter(double(state.iterations()) * COMMANDS,
                                                               benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
        }
        BENCHMARK(BM_TickOfOrders)->Unit(benchmark::kMillisecond);

        void BM_LargestOrder(benchmark::State& state)
        {
            Machine machine;
            OrderCommand order = MakeOrder(CommandFields::MAX_ENTITY_IDS);
            for (auto _ : state)
            {
                machine.RunTick(order, 1);
            }
            state.counters["per order"] = benchmark::Counter(double(state.iterations()),
                                                             benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
        }
        BENCHMARK(BM_LargestOrder)->Unit(benchmark::kMicrosecond);
    }
}

BENCHMARK_MAIN();
