// The program's global objects: built before main, destroyed after it in
// reverse, each destructor checking that the run left it clean. These run
// whole processes, since that is the only place the exit sequence happens.

#include "Engine/Archive/FileArchive.h"
#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/Core/Core.h"
#include "Engine/DataStructures/List.h"
#include "Engine/Debug/Report.h"
#include "Game/Entity/Support/EntityArchive.h"
#include "Support/ProcessRun.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace Kvar
{
    // With a source of each kind that fails halfway through its keys: the
    // tables of damaged sources run the tool in process, so the exit after
    // such a read is seen here.
    TEST(Globals, ARunThatLeavesNothingBehindExitsSilently)
    {
        Kvar::Test::TempFolder folder;
        const struct
        {
            const char* kind;
            const char* sample;
            const char* key;
        } damaged[] = {
            {"mesh", "Mesh/Sample.mesh", "NumMaterials"},
            {"particle", "Particle/EngineTrail.particle", "NumEmitters"},
            {"brushes", "Brushes/Sample.brushes", "brushCount"},
            {"entity", "Entity/Overcharge.entity", "NumResearchPrerequisites"},
        };
        struct Run
        {
            std::vector<std::string> arguments;
            bool saysWhy; // a failed conversion explains itself on standard error
        };
        std::vector<Run> runs = {
            {{}, false},
            {{"mesh", "a.mesh"}, false},
            {{"planet", "a", "b"}, false},
            {{"mesh", "missing.mesh", "b.mesh"}, true},
        };
        for (const auto& source : damaged)
        {
            std::ifstream file(std::string(VEXTREL_SAMPLES) + "/" + source.sample, std::ios::binary);
            std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
            const size_t at = bytes.find(std::string(source.key) + " ");
            ASSERT_NE(std::string::npos, at) << source.sample;
            bytes[at + std::strlen(source.key) - 1] = 'z';
            const std::string name = std::string("damaged.") + source.kind;
            folder.WriteBytes(name, bytes);
            runs.push_back({{source.kind, folder.Native(name), folder.Native("out"), "txt"}, true});
        }
        for (const Run& run : runs)
        {
            const Kvar::Test::ProcessResult result = Kvar::Test::RunProcess(VEXTREL_PATH, run.arguments);
            std::string words;
            for (const std::string& argument : run.arguments)
            {
                words += " " + argument;
            }
            EXPECT_NE(run.saysWhy, result.standardError.empty()) << words << "\n" << result.standardError;
            // The exit checks report as assertions; none may fire, and the
            // leak check finds nothing.
            for (const char* sign : {"assert!", "Sanitizer", "runtime error"})
            {
                EXPECT_EQ(std::string::npos, result.standardError.find(sign)) << words << "\n" << result.standardError;
            }
        }
    }

    namespace
    {
        struct LeakTag
        {
        };
        using LeakedList = List<int, ListNodeFactory_Pool<int, 4, LeakTag, 1>>;

        // Reachable from here, so the leak checker of the sanitizer builds
        // sees them as kept, not lost: the exit checks are what is tested.
        LeakedList* s_pLeakedList = nullptr;
        FileArchive* s_pLeakedArchive = nullptr;

        // Leaves one of everything the exit checks look for, then ends the
        // process the ordinary way, so every global is destroyed.
        [[noreturn]] void LeaveEverythingOpenAndExit()
        {
            SetReportHandler(nullptr);
            char folderTemplate[] = "/tmp/kvar-globals-XXXXXX";
            const std::string folder = ::mkdtemp(folderTemplate);
            ::setenv("KVAR_USER_DATA_ROOT", folder.c_str(), 1);
            ::chdir(folder.c_str());
            std::ofstream(folder + "/leaked.txt") << "TXT\ncount 1\n";

            s_pLeakedList = new LeakedList();
            s_pLeakedList->PushBack(7);
            s_pLeakedArchive = g_Core.GetFileArchiveSystem()->OpenForRead(u"leaked.txt", false);
            g_Core.StartUp();
            g_EntityArchive.CreateUIDMap();

            std::filesystem::remove_all(folder);
            std::exit(0);
        }
    }

    // Reported in the reverse order of construction: the pool first used
    // during the run goes first, then the saved-game registry, the file
    // system, the settings, and Core (which owns the archive system) last.
    TEST(GlobalsDeathTest, WhatARunLeavesOpenIsReportedOnTheWayOutInReverseOrder)
    {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        EXPECT_EXIT(LeaveEverythingOpenAndExit(), ::testing::ExitedWithCode(0),
                    "assert! \\[m_FixedElementCount == 0U\\]"
                    ".*assert! \\[m_pUIDMap == NULL\\]"
                    ".*assert! \\[openFiles\\.Size\\(\\) == 0\\]"
                    ".*assert! \\[! isSetup\\]"
                    ".*assert! \\[! m_IsStarted\\]"
                    ".*assert! \\[fileArchiveCount == 0\\]");
    }
}
