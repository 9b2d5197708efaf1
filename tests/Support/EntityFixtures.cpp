/*
 * Finds the entity fixture files under the test source folder and tells hand-written ones from
 * defaults by a double extension.
 */
#include "Support/EntityFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace Kvar::Test
{
    namespace
    {
        const std::string DEFAULTS_SUFFIX = ".defaults";
    }

    std::filesystem::path EntityFixtureFolder()
    {
        return std::filesystem::path(KVAR_TEST_SOURCE_DIR) / "Game/Entity/Types/Fixtures";
    }

    std::vector<std::filesystem::path> HandWrittenEntityFiles()
    {
        std::vector<std::filesystem::path> paths;
        for (const auto& entry : std::filesystem::directory_iterator(EntityFixtureFolder()))
        {
            const std::filesystem::path& path = entry.path();
            // For Planet.defaults.entity the stem is Planet.defaults, whose own extension is
            // .defaults, so it is skipped; Planet.entity has a stem without extension and is kept.
            if (path.extension() == ".entity" && path.stem().extension() != DEFAULTS_SUFFIX)
            {
                paths.push_back(path);
            }
        }
        // Directory iteration has no specified order.
        std::sort(paths.begin(), paths.end());
        return paths;
    }

    std::filesystem::path EntityDefaultsFile(const std::filesystem::path& handWritten)
    {
        std::filesystem::path defaults = handWritten;
        // Only the last extension is replaced: Planet.entity becomes Planet.defaults.entity.
        return defaults.replace_extension(DEFAULTS_SUFFIX + ".entity");
    }

    std::string ReadFileBytes(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        EXPECT_TRUE(in.good()) << path;
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
}
