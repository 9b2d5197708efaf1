/*
 * Copies the brush set files and their textures from the content set into a test's data folder,
 * then loads them through the game's own functions. The copies must be complete before the loading
 * starts, and the texture folder is switched for the object's lifetime. The destructor clears the
 * sets and then puts the former texture folder back.
 */
#include "Support/ContentSetBrushSets.h"

#include "Engine/Core/Core.h"
#include "Engine/File/Directories.h"
#include "Engine/Render/Texture/TextureSystem.h"
#include "Game/Window/Screens/FrontEnd.h"
#include "Game/Window/WindowBrushSet.h"
#include "Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

namespace Kvar::Test
{
    namespace
    {
        // One list serves both the copying and the check after loading, so a set added here is
        // covered by both. The loading itself goes by its own calls.
        std::vector<std::u16string> HeldSetNames()
        {
            std::vector<std::u16string> names(std::begin(HELD_GAME_BRUSH_SET_NAMES),
                                              std::end(HELD_GAME_BRUSH_SET_NAMES));
            names.emplace_back(FrontEnd::BRUSH_SET_NAME);
            return names;
        }

        // Copies the set's file and every texture its brushes name.
        void CopySetFiles(const std::filesystem::path& from, const std::filesystem::path& to, const std::string& name)
        {
            const std::string fileName = name + ".brushes";
            std::filesystem::create_directories(to / "Window");
            std::filesystem::create_directories(to / "Textures");
            // Overwriting lets the same data folder be used again; without it an existing file
            // would make the copy throw.
            std::filesystem::copy_file(from / "Window" / fileName, to / "Window" / fileName,
                                       std::filesystem::copy_options::overwrite_existing);
            std::ifstream in(from / "Window" / fileName);
            EXPECT_TRUE(in.good()) << "content set file " << fileName;
            const std::string key = "fileName \"";
            for (std::string line; std::getline(in, line);)
            {
                const size_t at = line.find(key);
                if (at == std::string::npos)
                {
                    continue;
                }
                const size_t start = at + key.size();
                // Takes the text between the quotes: in a line that starts with fileName "Panel",
                // start is 10, the closing quote is at 15, and the result is Panel.tga. Only the
                // first such key of a line is used.
                const std::string texture = line.substr(start, line.find('"', start) - start) + ".tga";
                // Several brushes may name one texture, and a second plain copy onto the same file
                // would throw.
                if (!std::filesystem::exists(to / "Textures" / texture))
                {
                    std::filesystem::copy_file(from / "Textures" / texture, to / "Textures" / texture);
                }
            }
        }
    }

    ContentSetBrushSets::ContentSetBrushSets(const std::string& dataFolder)
        : m_PreviousTextureFolder(g_TextureSystem.GetTextureFolder().Get())
    {
        // The program's texture folder, where the brushes' textures are.
        g_TextureSystem.SetTextureFolder(g_Core.GetDirectoryPath(Directories::Index::Textures).Get());
        const std::filesystem::path set = std::filesystem::path(KVAR_TEST_SOURCE_DIR) / "../samples/Game";
        for (const std::u16string& name : HeldSetNames())
        {
            CopySetFiles(set, dataFolder, Narrow(name));
        }
        BrushSystem* brushes = g_Core.GetBrushSystem();
        if (brushes == nullptr)
        {
            // The object still counts as constructed after this return, so its destructor runs and
            // restores the texture folder.
            ADD_FAILURE() << "the core has no brush system";
            return;
        }
        ReadHeldGameBrushSets(*brushes);
        ReadWindowBrushSet(*brushes, FrontEnd::BRUSH_SET_NAME);
        for (const std::u16string& name : HeldSetNames())
        {
            // A set that is missing or has no brushes fails here under its own name.
            const BrushSystem::BrushSet* read = brushes->FindBrushSet(name.c_str());
            EXPECT_TRUE(read != nullptr && read->brushes.Size() > 0) << "brush set " << Narrow(name);
        }
    }

    ContentSetBrushSets::~ContentSetBrushSets()
    {
        // The constructor can finish without a brush system, so it is checked again.
        if (BrushSystem* brushes = g_Core.GetBrushSystem())
        {
            ClearHeldGameBrushSets(*brushes);
            ClearWindowBrushSet(*brushes, FrontEnd::BRUSH_SET_NAME);
        }
        g_TextureSystem.SetTextureFolder(m_PreviousTextureFolder.c_str());
    }
}
