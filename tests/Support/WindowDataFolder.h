#pragma once
// A data folder for the window kit's tests: a fresh temporary folder, added
// to the core's data file search, with "Window" (definition files, colours,
// brush animations) and "Textures" (the texture system looks there while
// the object lives). Fixtures come from tests/Game/Window/Fixtures (the
// window kit's damaged and small variants; the content set holds the rest).

#include "Support/TextureFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace Kvar::Test
{
    class WindowDataFolder
    {
    public:
        static std::string ReadFixture(const std::string& fileName)
        {
            std::ifstream in(std::string(KVAR_TEST_SOURCE_DIR) + "/Game/Window/Fixtures/" + fileName,
                             std::ios::binary);
            EXPECT_TRUE(in.good()) << "fixture " << fileName;
            return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        }

        void AddFixture(const std::string& fileName) const { AddWindowFile(fileName, ReadFixture(fileName)); }
        void AddWindowFile(const std::string& fileName, const std::string& bytes) const
        {
            m_Textures.Folder().WriteBytes("Window/" + fileName, bytes);
        }
        void AddTexture(const std::string& fileName) const { m_Textures.Add(fileName); }
        const TempFolder& Folder() const { return m_Textures.Folder(); }

    private:
        TextureFolder m_Textures;
    };
}
