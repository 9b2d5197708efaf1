/*
 * Checks the text files that the debug dumps write and the chat line that each dump leaves, for
 * dumps that work and for dumps that fail. The fixture points the user data root at a temporary
 * folder and gives the dumps a chat that keeps its lines. A test asks for a dump and then looks at
 * the chat lines, the file's bytes or both. The files start with a UTF-8 byte order mark and end
 * their lines with a carriage return and a line feed, so the expected texts spell both out.
 */
#include "Game/Debug/DebugDumps.h"

#include "Engine/File/FileSystem.h"
#include "Engine/Render/Mesh/Mesh.h"
#include "Engine/Render/Texture/TextureSystem.h"
#include "Game/Debug/WatchedDataFiles.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IMesh.h"
#include "Game/Entity/Interfaces/IRender.h"
#include "Game/HUD/HudChatLines.h"
#include "Support/MiniGalaxy.h"
#include "Support/ReportCapture.h"
#include "Support/ScopedEnvironment.h"
#include "Support/TempFolder.h"
#include "Support/TestGalaxyView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace Kvar
{
    namespace
    {
        class DebugDumpsTestChat final : public HudChatLines
        {
        public:
            void AddMessage(const char16_t* text, ChatTextContext::Enum) override { lines.emplace_back(text); }
            // Hands the lines over and leaves the list empty, so each check sees only what came
            // after the one before.
            std::vector<std::u16string> Take() { return std::exchange(lines, {}); }

            std::vector<std::u16string> lines;
        };

        // The dumps over a user data root of the test's own.
        class DebugDumpsTest : public ::testing::Test
        {
        protected:
            DebugDumpsTest() : m_UserData("KVAR_USER_DATA_ROOT", m_Folder.Native("user").c_str())
            {
                dumps.SetChat(&chat);
            }

            // Relative to the temporary folder: "user" is the root the environment variable names,
            // and the dumps add the rest.
            static std::string DebugFolder() { return "user/Pellimor Games/Quorvath/Debug/"; }

            // The order of these members matters. The folder is there before the variable names
            // it, the variable is set before the dumps are made, and the chat outlives the dumps
            // that point to it.
            Kvar::Test::TempFolder m_Folder;
            Kvar::Test::ScopedEnvironmentVariable m_UserData;
            DebugDumpsTestChat chat;
            DebugDumps dumps;
        };

        std::string Padded(const std::string& text, size_t width)
        {
            // Text longer than the column is kept whole. Without the test the unsigned difference
            // would wrap, as 9 - 10 does, and ask for a huge string.
            return text + std::string(width > text.size() ? width - text.size() : 0, ' ');
        }
    }

    TEST_F(DebugDumpsTest, TheMemoryAndAnOffWatchedFilesDumpFailAndWriteNothing)
    {
        dumps.DumpMemory();
        EXPECT_EQ(std::vector<std::u16string>{u"Memory Dump Failed!"}, chat.Take());
        EXPECT_FALSE(m_Folder.Exists(DebugFolder() + "Dump-Memory.txt"));

        // The table starts switched off, which is why the first dump fails; the same call works
        // after Enable.
        WatchedDataFiles files;
        dumps.DumpWatchedFiles(files);
        EXPECT_EQ(std::vector<std::u16string>{u"Watched Files Dump Failed!"}, chat.Take());
        EXPECT_FALSE(m_Folder.Exists(DebugFolder() + "Dump-WatchedFiles.txt"));

        files.GetTable().Enable();
        dumps.DumpWatchedFiles(files);
        const std::u16string path = m_Folder.Path(DebugFolder() + "Dump-WatchedFiles.txt");
        EXPECT_EQ(std::vector<std::u16string>{u"Dumped: " + path}, chat.Take());
        // The literal is split after the byte order mark because a hex escape takes in every hex
        // digit that follows, and the "0" of "0 Files" is one.
        EXPECT_EQ("\xEF\xBB\xBF"
                  "0 Files...\r\n\r\n\r\n",
                  m_Folder.ReadBytes(DebugFolder() + "Dump-WatchedFiles.txt"));
        files.StopPolling();
    }

    // Without a device no texture has a device texture: each is "Not Loaded".
    TEST_F(DebugDumpsTest, TheTextureDumpHasBothSectionsAndANotLoadedLineForATextureNeverMade)
    {
        Kvar::Test::ReportCapture capture;
        // Asking for the name is enough to have the texture listed; whatever the request reports
        // is dropped on the next line.
        FileTexture* texture = g_TextureSystem.GetFileTexture(u"DumpedNowhere", FileTexture::LoadParams());
        capture.TakeAll();
        dumps.DumpTextures();
        const std::u16string path = m_Folder.Path(DebugFolder() + "Dump-Textures.txt");
        EXPECT_EQ(std::vector<std::u16string>{u"Dumped: " + path}, chat.Take());
        const std::string bytes = m_Folder.ReadBytes(DebugFolder() + "Dump-Textures.txt");
        // No galaxy is set, so the section of visible meshes is empty and the heading of the
        // second section follows it directly.
        const std::string header = "\xEF\xBB\xBF" + Padded("Name", 100) + " " + Padded("SizeInMB", 10) + " " +
                                   Padded("Size", 9) + " " + Padded("Format", 10) + " " + Padded("Quality", 10) + " " +
                                   Padded("MipMaps", 10) + " " + Padded("FileMipMaps", 12) + " " +
                                   Padded("RefCount", 10) + "\r\n" + "\r\nVisible Mesh Textures\r\n\r\n" +
                                   "\r\nAll Textures\r\n\r\n";
        ASSERT_EQ(header, bytes.substr(0, header.size()));
        // Searched for from the end of the header on, since the shared texture system may list
        // other textures before this one.
        EXPECT_NE(std::string::npos, bytes.find(Padded("DumpedNowhere", 100) + " - Not Loaded\r\n", header.size()));
        // Gives back what GetFileTexture took, as the texture system outlives the test.
        g_TextureSystem.ReleaseTexture(texture);
    }

    // Only what the main camera's latest pass saw is listed, each mesh by
    // its file name (the mini galaxy's star mesh has no material).
    TEST_F(DebugDumpsTest, TheTextureDumpListsTheMeshesTheMainCameraSaw)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::MiniGalaxy mini;
        ASSERT_TRUE(mini.Start());
        mini.World().UpdateVisibility();
        Kvar::Test::TestCamera camera;
        const EntityList& stars = *mini.World().GetStarEntities();
        ASSERT_EQ(2, stars.Size());
        Entity& seen = **stars.begin();
        // Only this one of the two stars is marked as hit in the camera's current frame, so the
        // section must hold a single mesh.
        seen.GetIRenderPtr()->GetVisibility(CameraID::Main).m_FrustumHitFrame = camera.frame;
        capture.TakeAll();

        dumps.SetGalaxy(&mini.World());
        dumps.DumpTextures();
        // The mini galaxy keeps a user folder of its own.
        std::string path = Kvar::Test::Narrow(DebugDumps::GetDumpPath(u"Dump-Textures.txt").Get());
        std::replace(path.begin(), path.end(), '\\', '/');
        // Binary mode keeps the line ends as they were written.
        std::ifstream in(path, std::ios::binary);
        // The extra parentheses make this a variable; without them the line could be read as a
        // function declaration.
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const size_t visible = bytes.find("Visible Mesh Textures\r\n\r\n");
        // Has to stop the test here, as substr throws when it is given a start past the end.
        ASSERT_NE(std::string::npos, visible) << path;
        const std::string section = bytes.substr(visible, bytes.find("All Textures") - visible);
        const std::string mesh = Kvar::Test::Narrow(seen.GetIMeshPtr()->GetMesh()->GetData().GetFileName().Get());
        // The mesh line has no texture lines under it. The last line end already belongs to the
        // heading of the next section, which starts with one.
        EXPECT_EQ("Visible Mesh Textures\r\n\r\n" + mesh + " ->\r\n\r\n\r\n", section);
        // The dumps belong to the fixture and outlive the mini galaxy, so they must let go of it
        // first.
        dumps.SetGalaxy(nullptr);
        capture.ExpectNone();
    }

    // A rendering dump asked for again closes the earlier file first; a file
    // that will not open is the file layer's report, the chat line the same.
    TEST_F(DebugDumpsTest, ARenderingDumpOpensForTheNextFrameAndTheChatSaysDumpedEitherWay)
    {
        // The file system is shared, so open files are counted against this number and not against
        // zero.
        const size_t openBefore = g_FileSystem.GetOpenFiles().size();
        dumps.RequestRenderingDump(DebugDumps::Rendering::Window);
        dumps.RequestRenderingDump(DebugDumps::Rendering::Window);
        const std::u16string path = m_Folder.Path(DebugFolder() + "Dump-WindowRendering.txt");
        EXPECT_EQ((std::vector<std::u16string>{u"Dumped: " + path, u"Dumped: " + path}), chat.Take());
        // Two requests leave one more file open, not two.
        EXPECT_EQ(openBefore + 1, g_FileSystem.GetOpenFiles().size());
        ASSERT_NE(nullptr, dumps.GetRenderingDump(DebugDumps::Rendering::Window).GetFile());
        dumps.GetRenderingDump(DebugDumps::Rendering::Window).GetFile()->WriteText(u"painted\n");
        dumps.CloseRenderingDumps();
        EXPECT_EQ(openBefore, g_FileSystem.GetOpenFiles().size());
        EXPECT_EQ(nullptr, dumps.GetRenderingDump(DebugDumps::Rendering::Window).GetFile());
        // The single line feed written above comes out as a carriage return and a line feed.
        EXPECT_EQ("\xEF\xBB\xBFpainted\r\n", m_Folder.ReadBytes(DebugFolder() + "Dump-WindowRendering.txt"));

        Kvar::Test::ReportCapture capture;
        // A folder of the same name stands in the way, so the file cannot be opened.
        m_Folder.MakeFolder(DebugFolder() + "Dump-IconRendering.txt");
        dumps.RequestRenderingDump(DebugDumps::Rendering::Icon);
        const std::u16string iconPath = m_Folder.Path(DebugFolder() + "Dump-IconRendering.txt");
        EXPECT_EQ(std::vector<std::u16string>{u"Dumped: " + iconPath}, chat.Take());
        EXPECT_EQ(nullptr, dumps.GetRenderingDump(DebugDumps::Rendering::Icon).GetFile());
        EXPECT_EQ(1u, capture.TakeAll().size()) << "the file layer's report";
    }
}
