// The research card of a subject at the end of a six-deep prerequisite
// chain in a tree of 150 subjects, as the detail window builds it every
// frame while it is shown: its modifier lines (each with the prerequisites'
// bonus), its improved-entity lists and its unlock line, measured and then
// drawn.
//  - BM_ResearchCardBothPasses. Target (Release): under 50 microseconds.
//    The counter "allocations" is the heap allocations of all the frames
//    after the first: it must stay 0.

#include "Engine/Render/Font/FontID.h"
#include "Engine/Window/WindowPainter.h"
#include "Game/HUD/InfoCard.h"
#include "Game/HUD/InfoCardDef.h"
#include "Game/HUD/InfoCardStringInfo.h"
#include "Game/HUD/ResearchInfoCard.h"
#include "Game/Research/ResearchModifierTable.h"
#include "Support/AllocationCount.h"
#include "Support/TestPlayerGame.h"
#include "Support/TestStringTable.h"
#include "Support/TestTextMeasurer.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace Kvar
{
    namespace
    {
        constexpr int SUBJECT_COUNT = 150;
        constexpr int CHAIN_DEPTH = 6;

        void BM_ResearchCardBothPasses(benchmark::State& state)
        {
            Test::TestStringTable strings({{"IDSResearchInfoCardModifierValue", "*VALUE0*: *VALUE1* *VALUE2* *VALUE3*"},
                                           {"IDSResearchInfoCardModifierValueAtMaxLevel", "*VALUE0*: *VALUE1*"},
                                           {"IDSResearchInfoCardUnlock", "Unlocks *VALUE0* *VALUE1*"},
                                           {"IDS_RESEARCHINFOCARD_CAPITALSHIPSIMPROVED", "Capital ships: *VALUE0*"},
                                           {"IDS_RESEARCHFLOATMODIFIER_HULLPOINTSMAXADJUSTMENT", "Hull"},
                                           {"IDS_RESEARCHFLOATMODIFIER_ARMORBASEADJUSTMENT", "Armor"},
                                           {"IDS_RESEARCHFLOATMODIFIER_EXPERIENCEAWARDEDADJUSTMENT", "Experience"}});
            Test::TestTextMeasurer measurer(7, 14);
            Test::TestPlayerGame game;
            // All names exist before the first subject is added, and the vector is not changed
            // afterwards, so the pointers taken from it with c_str stay valid for the whole run.
            std::vector<std::u16string> names;
            for (int i = 0; i < SUBJECT_COUNT; ++i)
            {
                const std::string name = "Subject" + std::to_string(i);
                // The iterator pair widens each char to char16_t, which is right here because the
                // names are plain ASCII.
                names.emplace_back(name.begin(), name.end());
            }
            for (int i = 0; i < SUBJECT_COUNT; ++i)
            {
                ResearchSubjectDef& subject = game.AddSubject(names[size_t(i)].c_str(), ResearchField::Combat, 3);
                // The same three modifiers have their names in the string table above. Every
                // subject gets all three, so each link of the chain has a table for every modifier
                // type that the card's subject has.
                for (ResearchFloatModifierType::Enum type :
                     {ResearchFloatModifierType::HullPointsMaxAdjustment, ResearchFloatModifierType::ArmorBaseAdjustment,
                      ResearchFloatModifierType::ExperienceAwardedAdjustment})
                {
                    ResearchFloatModifierTable& table = subject.researchSubjectDef.floatModifierTables.AddNew();
                    table.modifierType = type;
                    table.baseValue = 0.0f;
                    table.perLevelValue = 0.1f;
                }
                // The last subjects form the chain; the others hang off its first link.
                if (i >= SUBJECT_COUNT - CHAIN_DEPTH)
                {
                    // Subjects 144 to 149 each need the one before: 149 needs 148, and so on down
                    // to 144, which needs 143. Subject 143 takes the other branch and needs
                    // subject 0, where the walk ends.
                    subject.researchSubjectDef.prerequisites.prerequisites.Add(
                        ResearchPrerequisite(EntityDefName(names[size_t(i - 1)].c_str()), 1));
                }
                else if (i > 0)
                {
                    subject.researchSubjectDef.prerequisites.prerequisites.Add(
                        ResearchPrerequisite(EntityDefName(names[0].c_str()), 1));
                }
            }
            // The definitions are complete before the game starts, and the subject's entity is
            // fetched after it. The card shows Subject149, the end of the chain, for player 0, who
            // is also the local player.
            game.Start(1);
            game.World().localPlayerIndex = 0;
            Entity& subject = game.SubjectEntity(0, names.back().c_str());
            InfoCardDef def;
            def.fontDefault = FontID::InfoCardStandard;
            def.categoryGapHeight = 6;

            // One frame builds the card twice from new objects: first with the draw flag false,
            // then with it true at a fixed position. Both passes must add the same lines in the
            // same order, or they would not stand for one card. The flush belongs to the frame, so
            // the painter's queued work is timed and does not pile up from one frame to the next.
            const auto frame = [&] {
                Point measured;
                InfoCard measuring(def, Point(), 1.0f, false, measured);
                ResearchInfoCard measuringLines(measuring, subject);
                measuringLines.AddModifierLines();
                measuringLines.AddUnlockLines();
                Point drawn;
                InfoCard drawing(def, Point(600, 300), 1.0f, true, drawn);
                ResearchInfoCard drawingLines(drawing, subject);
                drawingLines.AddModifierLines();
                drawingLines.AddUnlockLines();
                g_WindowPainter.Flush();
                return drawn;
            };
            // This untimed frame lets caches and buffers fill. The allocation count is read after
            // it, so what the first frame allocates is left out of the counter.
            frame();
            const long long before = Bench::GetAllocationCount();
            for (auto _ : state)
            {
                benchmark::DoNotOptimize(frame());
            }
            // This is a total over all iterations, not a mean: a single allocation per frame would
            // show up as the number of iterations.
            state.counters["allocations"] = double(Bench::GetAllocationCount() - before);
            // The cache is static and outlives this function's strings and game, while the library
            // may call the function several times. Clearing it here keeps one call's entries from
            // reaching the next.
            InfoCardStringInfo::ClearCache();
        }
        BENCHMARK(BM_ResearchCardBothPasses)->Unit(benchmark::kMicrosecond);
    }
}

BENCHMARK_MAIN();
