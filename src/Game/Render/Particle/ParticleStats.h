#pragma once
// Per-frame particle counters and the particle tables of the developer's
// debug display. Six rows: four are shown as their latest value (the pool
// sizes and how much of them is used), two as the average of the nine
// finished frames of a ten-frame history (simulations updated and
// particles affected, both counted by the simulation system's update).
//
// The history and the latest values are two globals of the game group,
// fixed fields that allocate nothing. The debug update calls NextFrame and
// DebugPrint once a frame; the lines are also at hand as text
// (GetDebugLines), which is what DebugPrint draws at (5, 10).

#include "Engine/DataStructures/FixedArray.h"
#include "Engine/Debug/DebugTextRender.h"

namespace Kvar
{
    class ParticleSimulationDefinitionSystem;
    class ParticleSimulationSystem;

    class ParticleStats
    {
    public:
        enum Row
        {
            ParticlePoolMax,
            ParticlePoolUsed,
            SimPoolMax,
            SimPoolUsed,
            SimsUpdated,
            ParticlesAffected,
            RowCount
        };

        static constexpr int HISTORY_SIZE = 10;
        // Rows in a debug table before "..." ends it.
        static constexpr int MAX_TABLE_ROWS = 10;

        using ValueArray = FixedArray<unsigned int, RowCount>;
        using History = FixedArray<ValueArray, HISTORY_SIZE>;

        // NULL, after a report, for a row outside the table.
        static const char16_t* GetName(int row);
        // The latest value, or the average (integer division by 9) of the
        // row over the history frames other than the current one.
        static unsigned int GetValue(int row);
        // Latest-value rows: the value now.
        static void SetLatest(int row, unsigned int value);
        // Averaged rows: adds to the current frame.
        static void Add(int row, unsigned int amount);
        // The next history frame becomes current, its counters 0.
        static void NextFrame();
        // Every counter 0 and frame 0 current, as at start.
        static void Reset();

        // The block DebugPrint draws: an empty line, the six rows, then the
        // active and the worst simulations tables, each followed by an
        // empty line.
        static void GetDebugLines(DebugTextRender::StringList& lines, const ParticleSimulationSystem& simulations,
                                  const ParticleSimulationDefinitionSystem& definitions);
        // The block of the global systems, drawn at (5, 10).
        static void DebugPrint();

    private:
        static void AddActiveSimulationsTable(DebugTextRender::StringList& lines,
                                              const ParticleSimulationSystem& simulations);
        static void AddWorstSimulationsTable(DebugTextRender::StringList& lines,
                                             const ParticleSimulationDefinitionSystem& definitions);

        static History s_History;
        static ValueArray s_Latest;
        static int s_CurrentFrame;
    };
}
