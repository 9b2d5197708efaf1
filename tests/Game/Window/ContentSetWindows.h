#pragma once
// The content set's window definition files (samples/Game/Window), for the
// panels whose definitions ship there: copied into a test's window data
// folder, so the test reads what the program reads. The brushes they name
// are in the brush sets the program holds while its windows exist: a test
// that draws them holds a ContentSetBrushSets on the same folder.

#include "Support/WindowDataFolder.h"

#include <fstream>
#include <iterator>

#include <string>

namespace Kvar::Test
{
    inline void AddContentSetWindowFile(const WindowDataFolder& data, const std::string& fileName)
    {
        std::ifstream in(std::string(KVAR_TEST_SOURCE_DIR) + "/../samples/Game/Window/" + fileName, std::ios::binary);
        EXPECT_TRUE(in.good()) << "content set file " << fileName;
        data.AddWindowFile(fileName, std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
    }
}
