/*
 * Exercises the per-frame counters of ParticleStats with their averages, and the text tables it
 * builds from running simulations and loaded definitions. The statistics and both particle systems
 * are globals, so a test either resets the statistics itself or holds a ParticleSystemScope.
 * Tables are compared as text: GetDebugLines fills a list, Texts drops the colours and ActiveTable
 * cuts out the active block. Definitions and controllers made by a test are declared before its
 * scope, so they outlive the shutdown of the simulations started with them.
 */
#include "ParticleRunFixture.h"
#include "ParticleSystemFixture.h"

#include "Engine/Debug/GccWarnings.h"

#include "Support/DebugTextCapture.h"
#include "Support/ReportCapture.h"
#include "Support/TextureFolder.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace Kvar
{
    using Kvar::Test::TestParticleController;
    using Kvar::Test::ParticleRun::AddStillPoint;
    using Kvar::Test::ParticleSystems::ParticleSystemScope;
    using Kvar::Test::ParticleSystems::UpdateFrame;

    namespace
    {
        std::vector<std::u16string> Texts(const DebugTextRender::StringList& lines)
        {
            std::vector<std::u16string> texts;
            for (const DebugTextRender::StringInfo& line : lines)
            {
                texts.emplace_back(line.text.Get());
            }
            return texts;
        }

        template <class... Args>
        std::u16string Row(const char16_t* format, const Args&... args)
        {
            FixedString<256> text;
            String::Format(text, format, args...);
            return text.Get();
        }

        // Columns begin at characters 0, 41, 62 and 83 and are padded with spaces on the right. A
        // row cut to 62 characters therefore holds the name and the particle count but not the
        // time.
        const char16_t* ROW = u"%-40s %-20d %-20.2f %-15d";

        // Definitions named "D0", "D1", ... with one still emitter each,
        // making count particles in the first step.
        class Definitions
        {
        public:
            // The returned reference stays good while more definitions are added, because a deque
            // does not move its elements when it grows at the end; a vector could.
            ParticleSimulationDefinition& Add(int particles)
            {
                // The name's digit comes from the size after this insertion, so the first is D0.
                // The eleventh gets the character after '9', giving D:, which is still distinct.
                ParticleSimulationDefinition& definition = m_Definitions.emplace_back();
                // g++ 12's false -Wrestrict inside std::string (Engine/Debug/GccWarnings.h).
                KVAR_GCC_IGNORE_BEGIN("-Wrestrict")
                const std::u16string name = u"D" + std::u16string(1, char16_t(u'0' + m_Definitions.size() - 1));
                KVAR_GCC_IGNORE_END
                definition.SetNameFromPath((name + u".particle").c_str());
                definition.m_HasInfiniteLifeTime = true;
                // UpdateFrame lets one tick of 0.05 count, so a rate of 20 * particles emits just
                // that many: 20 * 3 * 0.05 = 3. The emit limit below keeps the total there if more
                // time passes.
                ParticleEmitter* emitter = AddStillPoint(definition, 20.0f * float(particles));
                emitter->m_HasInfiniteEmitCount = false;
                emitter->m_MaxEmitCount = unsigned(particles);
                emitter->m_PipelineEffectID = PipelineEffectID::PARTICLE_ADDITIVE;
                return definition;
            }

        private:
            std::deque<ParticleSimulationDefinition> m_Definitions;
        };

        std::vector<std::u16string> ActiveTable(const std::vector<std::u16string>& texts)
        {
            // The empty line, six rows and an empty line come first.
            std::vector<std::u16string> table;
            // Index 8 is the table's header, or the line saying that nothing is active. Stopping
            // at the next empty line keeps the worst table, which follows it, out of the result.
            for (size_t i = 8; i < texts.size() && !texts[i].empty(); ++i)
            {
                table.push_back(texts[i]);
            }
            return table;
        }
    }

    // The counters go round ten frames, and an average covers the nine that are not current.
    // NextFrame clears the frame it enters, so the oldest count drops out at that moment. A value
    // given to SetLatest is not averaged and survives the frame changes.
    TEST(ParticleStats, TheLatestRowsShowTheirValueAndTheAveragedOnesTheNineOtherFrames)
    {
        Kvar::Test::ReportCapture capture;
        ParticleStats::Reset();
        ParticleStats::SetLatest(ParticleStats::ParticlePoolUsed, 7);
        // Frames 0 to 9 count 1 to 10 simulations; frame 0 then becomes
        // current again and is cleared.
        for (unsigned int frame = 0; frame < 10; ++frame)
        {
            ParticleStats::Add(ParticleStats::SimsUpdated, frame + 1);
            ParticleStats::Add(ParticleStats::ParticlesAffected, 2);
            ParticleStats::NextFrame();
        }
        EXPECT_EQ(7U, ParticleStats::GetValue(ParticleStats::ParticlePoolUsed));
        // (2 + ... + 10) / 9 = 54 / 9.
        EXPECT_EQ(6U, ParticleStats::GetValue(ParticleStats::SimsUpdated));
        ParticleStats::Add(ParticleStats::SimsUpdated, 1000);
        EXPECT_EQ(6U, ParticleStats::GetValue(ParticleStats::SimsUpdated)) << "the current frame is not averaged";
        ParticleStats::NextFrame();
        // (3 + ... + 10 + 1000) / 9 = 1052 / 9, rounded down.
        EXPECT_EQ(116U, ParticleStats::GetValue(ParticleStats::SimsUpdated));
        // Frames 2 to 9 hold 2 each and frame 0 nothing since it was cleared, so the sum is 8 * 2
        // = 16, and the division rounds down.
        EXPECT_EQ(1U, ParticleStats::GetValue(ParticleStats::ParticlesAffected)) << "16 / 9";
        // The six rows have indices 0 to 5. An index on either side makes one report and returns a
        // null name or a 0, hence the two entries expected below.
        EXPECT_EQ(nullptr, ParticleStats::GetName(6));
        EXPECT_EQ(0U, ParticleStats::GetValue(-1));
        capture.Expect({u"false", u"false"});
        ParticleStats::Reset();
    }

    TEST(ParticleStats, TheDebugBlockListsTheRowsAndTwoEmptyTables)
    {
        Kvar::Test::ReportCapture capture;
        // A simulation setting of 0 comes out as a pool of 2000 in the text below, while the
        // particle setting of 10000 is shown as given.
        ParticleSystemScope scope(0, 10000);
        Kvar::Test::DebugTextCapture text;
        ParticleStats::DebugPrint();
        ASSERT_EQ(1u, text.Blocks().size());
        const Kvar::Test::DebugTextCapture::Block& block = text.Blocks()[0];
        EXPECT_EQ(Point(5, 10), block.position);
        std::vector<std::u16string> lines;
        for (const auto& line : block.lines)
        {
            lines.push_back(line.text);
        }
        const std::vector<std::u16string> expected = {
            u"",
            u"Particle Pool - Max           :10000",
            u"Particle Pool - Used          :0",
            u"Sim Pool - Max                :2000",
            u"Sim Pool - Used               :0",
            u"Sims Updated                  :0",
            u"Particles Affected            :0",
            u"",
            u"No active particle simulations...",
            u"",
            u"No particle simulations created...",
            u"",
        };
        EXPECT_EQ(expected, lines);
        capture.ExpectNone();
    }

    // D0 is started twice with others in between, so its simulations must be joined by definition,
    // not by being neighbours. The sums are D1 3, D0 1 + 1 = 2, D2 2 and D3 1; the tie between D0
    // and D2 keeps the order in which they were first met.
    TEST(ParticleStats, ActiveRowsAreGroupedByDefinitionSortedByParticlesAndCutAfterTen)
    {
        Kvar::Test::ReportCapture capture;
        Definitions definitions;
        std::deque<TestParticleController> controllers;
        ParticleSystemScope scope;
        auto start = [&](ParticleSimulationDefinition& definition) {
            // A failed ASSERT inside a lambda leaves only the lambda, so the test itself would
            // carry on.
            ASSERT_NE(nullptr, g_ParticleSimulationSystem.CreateSimulation(&definition, &controllers.emplace_back()));
        };
        // D0: two simulations of 1; D1: one of 3; D2: one of 2; D3: one of 1.
        ParticleSimulationDefinition& d0 = definitions.Add(1);
        start(d0);
        start(definitions.Add(3));
        start(definitions.Add(2));
        start(d0);
        start(definitions.Add(1));
        UpdateFrame();
        for (int i = 0; i < g_ParticleSimulationSystem.GetActiveSimulationCount(); ++i)
        {
            // Update times are real time; the table is checked without them.
            EXPECT_GE(g_ParticleSimulationSystem.GetActiveSimulation(i)->GetUpdateTime(), 0.0f);
        }
        DebugTextRender::StringList lines;
        ParticleStats::GetDebugLines(lines, g_ParticleSimulationSystem, g_ParticleSimulationDefinitionSystem);
        std::vector<std::u16string> table = ActiveTable(Texts(lines));
        ASSERT_EQ(5u, table.size());
        EXPECT_EQ(lines[8].color, Color(1.0f, 1.0f, 0.0f, 1.0f)) << "the header is yellow";
        auto nameOf = [](const std::u16string& line) { return line.substr(0, line.find(u' ')); };
        // 3, then D0's 1 + 1 before D2's 2 (the order of appearance), then 1.
        EXPECT_EQ(u"D1", nameOf(table[1]));
        EXPECT_EQ(u"D0", nameOf(table[2]));
        EXPECT_EQ(u"D2", nameOf(table[3]));
        EXPECT_EQ(u"D3", nameOf(table[4]));
        // Name and particle count; the time is real time, then the instances.
        EXPECT_EQ(Row(ROW, u"D0", 2, 0.0, 2).substr(0, 62), table[2].substr(0, 62));
        // The columns are padded on the right, so the last character that is not a space belongs
        // to the instance count.
        EXPECT_EQ(u"2", table[2].substr(table[2].find_last_not_of(u' '), 1));
        EXPECT_EQ(Row(u"%-40s %-20s %-20s %-15s", u"(Active Simulations)", u"TotalParticleCount",
                      u"TotalUpdateTime(ms)", u"Instances"),
                  table[0]);
        EXPECT_EQ(u"Sims Updated                  :0", Texts(lines)[5]) << "this frame is still counting";
        capture.ExpectNone();
    }

    // The dots follow the tenth row whether or not more rows were cut. With the header that makes
    // 1 + 9 = 10 lines for nine definitions, and 1 + 10 + 1 = 12 for both ten and eleven.
    TEST(ParticleStats, ATableEndsWithThreeDotsAfterItsTenthRowAlsoWithExactlyTen)
    {
        Kvar::Test::ReportCapture capture;
        for (int count : {9, 10, 11})
        {
            Definitions definitions;
            std::deque<TestParticleController> controllers;
            ParticleSystemScope scope;
            for (int i = 0; i < count; ++i)
            {
                ASSERT_NE(nullptr, g_ParticleSimulationSystem.CreateSimulation(&definitions.Add(1),
                                                                               &controllers.emplace_back()));
            }
            UpdateFrame();
            DebugTextRender::StringList lines;
            ParticleStats::GetDebugLines(lines, g_ParticleSimulationSystem, g_ParticleSimulationDefinitionSystem);
            const std::vector<std::u16string> table = ActiveTable(Texts(lines));
            const size_t rows = count < 10 ? size_t(count) : 10u;
            ASSERT_EQ(1 + rows + (count >= 10 ? 1u : 0u), table.size()) << count;
            EXPECT_EQ(count >= 10, table.back() == u"...") << count;
        }
        capture.ExpectNone();
    }

    // This table reads the registry, so the definitions come from files through FindOrLoad and not
    // from the Definitions helper. Their records are set by hand, which makes the ranking
    // independent of real time.
    TEST(ParticleStats, WorstRowsAreTheRegistrysDefinitionsThatRanSortedByInstancesTimesTheirLongestUpdate)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::TextureFolder folder;
        folder.Folder().MakeFolder("Particle");
        ParticleSimulationDefinition empty;
        for (const char* name : {"Ash", "Bolt", "Coil", "Dust"})
        {
            ASSERT_TRUE(ParticleSimulationDefinition::SaveToFile(
                folder.Folder().Path(std::string("Particle/") + name + ".particle").c_str(), ArchiveForm::Text, empty));
        }
        ParticleSystemScope scope;
        struct Seen
        {
            const char16_t* name;
            int instances;
            int particles;
            float longestUpdate;
        };
        // Ash 2 x 0.5 = 1, Bolt 4 x 0.25 = 1 (after Ash: stable), Coil 1 x 2 = 2, Dust never ran.
        const Seen seen[] = {{u"Ash", 2, 10, 0.5f}, {u"Bolt", 4, 20, 0.25f}, {u"Coil", 1, 30, 2.0f}, {u"Dust", 0, 0, 0}};
        for (const Seen& s : seen)
        {
            ParticleSimulationDefinition* definition = g_ParticleSimulationDefinitionSystem.FindOrLoad(s.name);
            ASSERT_NE(nullptr, definition);
            definition->m_MostInstanceCount = s.instances;
            definition->m_MostParticleCount = s.particles;
            // Kept in seconds but printed in milliseconds: Coil's 2.0 becomes 2000.00.
            definition->m_LongestUpdateTime = s.longestUpdate;
        }
        DebugTextRender::StringList lines;
        ParticleStats::GetDebugLines(lines, g_ParticleSimulationSystem, g_ParticleSimulationDefinitionSystem);
        const std::vector<std::u16string> texts = Texts(lines);
        // With nothing active, that block is a single line at 8 with a blank at 9, so the worst
        // table starts at 10. The closing empty line is left off.
        const std::vector<std::u16string> worst(texts.begin() + 10, texts.end() - 1);
        const std::vector<std::u16string> expected = {
            Row(u"%-40s %-20s %-20s %-15s", u"(Worst Simulations)", u"MaxParticleCount", u"MaxUpdateTime(ms)",
                u"MaxInstances"),
            Row(ROW, u"Coil", 30, 2000.0, 1),
            Row(ROW, u"Ash", 10, 500.0, 2),
            Row(ROW, u"Bolt", 20, 250.0, 4),
        };
        EXPECT_EQ(expected, worst);
        EXPECT_EQ(u"No active particle simulations...", texts[8]);
        capture.ExpectNone();
    }
}
