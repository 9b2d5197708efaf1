/*
 * Keeps particle counters in two stores and turns them into debug text. SetLatest overwrites a
 * row's single value, while Add accumulates into the history frame at s_CurrentFrame; GetValue
 * picks the store by row. NextFrame moves that index round the history, so it has to run once per
 * frame for the averages to be per-frame figures. Both tables are built as TableRow lists, sorted,
 * and printed through the same helpers: one sums the active simulations, the other reads figures
 * stored on the definitions.
 */
#include "Game/Render/Particle/ParticleStats.h"

#include "Engine/Debug/Verify.h"
#include "Engine/Math/Point.h"
#include "Game/Render/Particle/ParticleSimulation.h"
#include "Game/Render/Particle/ParticleSimulationDefinition.h"
#include "Game/Render/Particle/ParticleSimulationDefinitionSystem.h"
#include "Game/Render/Particle/ParticleSimulationSystem.h"

#include <algorithm>
#include <map>
#include <vector>

namespace Kvar
{
    // s_History and s_Latest are globals of the game group (Globals.cpp).
    constinit int ParticleStats::s_CurrentFrame = 0;

    namespace
    {
        // Indexed by ParticleStats::Row, so the order has to match the enumeration. A row added
        // there without a name here would leave a null pointer at the end of the table.
        constexpr const char16_t* ROW_NAMES[ParticleStats::RowCount] = {
            u"Particle Pool - Max", u"Particle Pool - Used", u"Sim Pool - Max",
            u"Sim Pool - Used",     u"Sims Updated",         u"Particles Affected",
        };

        // Decides which store GetValue reads. A value given to SetLatest for an averaged row, or
        // to Add for any other row, is stored but does not show in GetValue.
        bool IsAveraged(int row)
        {
            return row == ParticleStats::SimsUpdated || row == ParticleStats::ParticlesAffected;
        }

        // RowCount is itself an enumerator, so it has to be refused like any other index past the
        // end.
        bool IsRow(int row)
        {
            return row >= 0 && row < ParticleStats::RowCount;
        }

        const Color HEADER_COLOR(1.0f, 1.0f, 0.0f, 1.0f);
        // Both formats use the column widths 40, 20, 20 and 15 so that the headings stand over
        // their figures; change them together.
        constexpr const char16_t* HEADER_FORMAT = u"%-40s %-20s %-20s %-15s";
        constexpr const char16_t* ROW_FORMAT = u"%-40s %-20d %-20.2f %-15d";

        // One line of either table. The definition is only pointed at, so it has to outlive the
        // printing of the rows.
        struct TableRow
        {
            const ParticleSimulationDefinition* definition = nullptr;
            // A sum over the active instances in one table, the definition's stored maximum in the
            // other.
            int particleCount = 0;
            // Seconds of real time.
            float updateTime = 0.0f;
            int instanceCount = 0;
        };

        // The columns and their spaces take 98 characters, well inside the 256 of the buffer, as
        // long as no title outgrows its column by much.
        void AddHeader(DebugTextRender::StringList& lines, const char16_t* title, const char16_t* particles,
                       const char16_t* time, const char16_t* instances)
        {
            FixedString<256> text;
            String::Format(text, HEADER_FORMAT, title, particles, time, instances);
            DebugTextRender::AddString(lines, text.Get(), HEADER_COLOR, DebugTextRender::GetDefaultBackgroundColor());
        }

        // Prints from the front and cuts the rest, so the caller has to sort the rows first. With
        // 12 rows, ten are printed, the eleventh pass adds "..." and returns, and the check after
        // the loop is not reached.
        void AddRows(DebugTextRender::StringList& lines, const std::vector<TableRow>& rows)
        {
            int shown = 0;
            for (const TableRow& row : rows)
            {
                if (shown == ParticleStats::MAX_TABLE_ROWS)
                {
                    DebugTextRender::PrintWithColors(lines, u"...");
                    return;
                }
                // Seconds become milliseconds here: an update time of 0.0025 prints as 2.50. The
                // definition is dereferenced, so a row must have one.
                DebugTextRender::PrintWithColors(lines, ROW_FORMAT, row.definition->GetName().Get(),
                                                 row.particleCount, double(row.updateTime) * 1000.0,
                                                 row.instanceCount);
                ++shown;
            }
            // Exactly as many rows as shown still says the table was cut.
            if (shown == ParticleStats::MAX_TABLE_ROWS)
            {
                DebugTextRender::PrintWithColors(lines, u"...");
            }
        }
    }

    const char16_t* ParticleStats::GetName(int row)
    {
        return VerifyText(IsRow(row), u"false") ? ROW_NAMES[row] : nullptr;
    }

    // For an averaged row, frames not yet filled count as zero: after a Reset and two finished
    // frames of 90 each, the result is 180 / 9 = 20. The division drops the remainder, so a sum of
    // 40 gives 4.
    unsigned int ParticleStats::GetValue(int row)
    {
        if (!VerifyText(IsRow(row), u"false"))
        {
            return 0;
        }
        if (!IsAveraged(row))
        {
            return s_Latest[row];
        }
        // The current frame is still counting: the nine finished ones make the average.
        unsigned int sum = 0;
        for (int frame = 0; frame < HISTORY_SIZE; ++frame)
        {
            if (frame != s_CurrentFrame)
            {
                sum += s_History[frame][row];
            }
        }
        return sum / unsigned(HISTORY_SIZE - 1);
    }

    void ParticleStats::SetLatest(int row, unsigned int value)
    {
        if (VerifyText(IsRow(row), u"false"))
        {
            s_Latest[row] = value;
        }
    }

    // The amount reaches the average only after NextFrame has made another frame current.
    void ParticleStats::Add(int row, unsigned int amount)
    {
        if (VerifyText(IsRow(row), u"false"))
        {
            s_History[s_CurrentFrame][row] += amount;
        }
    }

    // The index wraps from 9 to 0. The frame it lands on still holds the counts of ten frames ago,
    // so it is cleared after the move and before Add can count on top of them.
    void ParticleStats::NextFrame()
    {
        s_CurrentFrame = (s_CurrentFrame + 1) % HISTORY_SIZE;
        for (int row = 0; row < RowCount; ++row)
        {
            s_History[s_CurrentFrame][row] = 0;
        }
    }

    void ParticleStats::Reset()
    {
        for (int frame = 0; frame < HISTORY_SIZE; ++frame)
        {
            for (int row = 0; row < RowCount; ++row)
            {
                s_History[frame][row] = 0;
            }
        }
        for (int row = 0; row < RowCount; ++row)
        {
            s_Latest[row] = 0;
        }
        s_CurrentFrame = 0;
    }

    void ParticleStats::GetDebugLines(DebugTextRender::StringList& lines, const ParticleSimulationSystem& simulations,
                                      const ParticleSimulationDefinitionSystem& definitions)
    {
        DebugTextRender::PrintWithColors(lines, u"");
        for (int row = 0; row < RowCount; ++row)
        {
            // GetValue returns an unsigned number; the cast matches the %d of the format.
            DebugTextRender::PrintWithColors(lines, u"%-30s:%d", ROW_NAMES[row], int(GetValue(row)));
        }
        DebugTextRender::PrintWithColors(lines, u"");
        AddActiveSimulationsTable(lines, simulations);
        DebugTextRender::PrintWithColors(lines, u"");
        AddWorstSimulationsTable(lines, definitions);
        DebugTextRender::PrintWithColors(lines, u"");
    }

    // Groups the active simulations by definition, one row each. For simulations of A, B and A the
    // rows are A and B, and the third simulation adds to row 0.
    void ParticleStats::AddActiveSimulationsTable(DebugTextRender::StringList& lines,
                                                  const ParticleSimulationSystem& simulations)
    {
        std::vector<TableRow> rows;
        // Only to find a definition's row; the rows keep the order of first appearance.
        std::map<const ParticleSimulationDefinition*, size_t> rowOf;
        for (int i = 0; i < simulations.GetActiveSimulationCount(); ++i)
        {
            const ParticleSimulation& simulation = *simulations.GetActiveSimulation(i);
            // The current size of rows is the index a new row would get. For a definition already
            // in the map, try_emplace leaves the stored index as it is.
            const auto [where, isNew] = rowOf.try_emplace(simulation.GetDefinition(), rows.size());
            if (isNew)
            {
                rows.push_back(TableRow{simulation.GetDefinition(), 0, 0.0f, 0});
            }
            // Taken only after the push_back, which may move the rows and would leave an earlier
            // reference dangling.
            TableRow& row = rows[where->second];
            row.particleCount += simulation.GetParticleCount();
            row.updateTime += simulation.GetUpdateTime();
            ++row.instanceCount;
        }
        if (rows.empty())
        {
            DebugTextRender::PrintWithColors(lines, u"No active particle simulations...");
            return;
        }
        // Largest particle total first; equal totals keep their order of first appearance.
        std::stable_sort(rows.begin(), rows.end(),
                         [](const TableRow& a, const TableRow& b) { return a.particleCount > b.particleCount; });
        AddHeader(lines, u"(Active Simulations)", u"TotalParticleCount", u"TotalUpdateTime(ms)", u"Instances");
        AddRows(lines, rows);
    }

    // Reads the definitions rather than the running simulations, so a row does not need an active
    // instance. Definitions whose instance maximum is still 0 are left out.
    void ParticleStats::AddWorstSimulationsTable(DebugTextRender::StringList& lines,
                                                 const ParticleSimulationDefinitionSystem& definitions)
    {
        std::vector<TableRow> rows;
        for (int i = 0; i < definitions.GetDefinitionCount(); ++i)
        {
            const ParticleSimulationDefinition& definition = *definitions.GetDefinition(i);
            if (definition.m_MostInstanceCount > 0)
            {
                rows.push_back(TableRow{&definition, definition.m_MostParticleCount, definition.m_LongestUpdateTime,
                                        definition.m_MostInstanceCount});
            }
        }
        if (rows.empty())
        {
            DebugTextRender::PrintWithColors(lines, u"No particle simulations created...");
            return;
        }
        // Ranked by instances times update time, a product the table does not print: 3 instances
        // at 2 ms (6) come before 1 instance at 5 ms.
        std::stable_sort(rows.begin(), rows.end(), [](const TableRow& a, const TableRow& b) {
            return float(a.instanceCount) * a.updateTime > float(b.instanceCount) * b.updateTime;
        });
        AddHeader(lines, u"(Worst Simulations)", u"MaxParticleCount", u"MaxUpdateTime(ms)", u"MaxInstances");
        AddRows(lines, rows);
    }

    void ParticleStats::DebugPrint()
    {
        DebugTextRender::StringList lines;
        GetDebugLines(lines, g_ParticleSimulationSystem, g_ParticleSimulationDefinitionSystem);
        DebugTextRender::RenderStrings(lines, Point(5, 10), DebugTextRender::Placement::TopLeft, false, char16_t(32));
    }
}
