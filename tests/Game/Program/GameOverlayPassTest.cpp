// The frame's overlay pass in the running program on a recording device
// (its effects and 2-D batcher on it), with the front end left so the galaxy
// view takes the cursor: the band box
// a left drag opens (an outline, or the glow's box when the glow can draw
// it; nothing while it is 2 pixels or less either way), and the rendering
// dumps the next frame fills, each with the passes it names.

#include "Engine/Core/Core.h"
#include "Engine/Core/Settings.h"
#include "Engine/File/DataFileSystem.h"
#include "Engine/Render/PipelineEffect/PipelineEffectID.h"
#include "Engine/DirectX/DeviceSettings.h"
#include "Game/Debug/DebugDumps.h"
#include "Game/Interaction/Cursor.h"
#include "Game/Interaction/UserInterface.h"
#include "Game/Program/Game.h"
#include "Game/Program/GameProgram.h"
#include "Game/Render/PostProcess.h"
#include "Game/Window/GameFrontEnd.h"
#include "Support/RecordingDeviceScope.h"
#include "Support/RecordingGraphicsDevice.h"
#include "Support/ReportCapture.h"
#include "Support/ScopedEnvironment.h"
#include "Support/TempFolder.h"
#include "Support/TestAudioBackend.h"
#include "Support/TestHostWindow.h"
#include "Support/TestSleepAndKeepAwake.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>

namespace Kvar
{
    namespace
    {
        // The line of a one-pixel outline of four rectangles.
        const std::string OUTLINE_DRAW = "DrawIndexedPrimitive TriangleList 0 0 16 0 8";

        std::string ReadDump(DebugDumps::Rendering which, DebugDumps& dumps)
        {
            std::string path = Kvar::Test::Narrow(DebugDumps::GetDumpPath(dumps.GetRenderingDump(which).GetFileName()).Get());
            std::replace(path.begin(), path.end(), '\\', '/');
            std::ifstream in(path, std::ios::binary);
            return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        }

        int CountOf(const std::string& text, const std::string& part)
        {
            int count = 0;
            for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
            {
                ++count;
            }
            return count;
        }

        // The program started on a device whose 2-D batcher, glow composer
        // and band-box effect are usable, out of the front end.
        class GameOverlayPassTest : public ::testing::Test
        {
        protected:
            GameOverlayPassTest()
                : m_UserData("KVAR_USER_DATA_ROOT", m_Folder.Native("user").c_str())
                , m_WorkingFolder(m_Folder.Native())
            {
                m_Factory.Setup().adapters = {Kvar::Test::StandardAdapter()};
                // Effect files are empty: what an effect offers is the table's.
                for (int id = 0; id < PipelineEffectID::EnumSize; ++id)
                {
                    m_Folder.WriteBytes("PipelineEffect/" + Kvar::Test::ToUtf8(PipelineEffectID::ToName(id)), "");
                }
                g_Core.GetDataFileSystem()->AddSearchPath(m_Folder.Path().c_str());
                for (const char16_t* effect : {u"Prim2D.fx", u"GS_BandBox.fx", u"PostProcessFinal.fx"})
                {
                    m_Factory.Setup().effects[effect] =
                        Kvar::Test::RecordingDeviceScope::Effect({"RenderWithPixelShader"}, {"g_TextureDiffuse0"});
                }
                Kvar::Test::ReportCapture capture;
                m_Program.StartUp();
                PreferredDeviceSettings& preferred = m_Program.GetDeviceLayer().GetPreferredSettings();
                preferred.windowed = true;
                preferred.windowedWidth = 800;
                preferred.windowedHeight = 600;
                m_Program.GetDeviceLayer().SetSettingsChangePending();
                m_Program.RunFrame();
                g_Game.frontEnd->LeaveFrontEnd();
                capture.TakeAll();
            }

            ~GameOverlayPassTest() override
            {
                Kvar::Test::ReportCapture capture;
                g_Settings.SetBool(Settings::Index::IsPostProcessSceneEnabled, false);
                // A box still dragged ends with its release, so the hub keeps none.
                if (g_Cursor.IsButtonDown(0))
                {
                    g_Cursor.SetButtonState(0, Cursor::InputState::Up);
                    g_Game.userInterface->OnCursorUp(0);
                    g_Game.userInterface->FinishCursorUp(0);
                }
                g_Cursor.SetPosition(Point());
                m_Program.ShutDown();
                capture.TakeAll();
                g_Settings.SetDefaults(0);
            }

            Kvar::Test::RecordingGraphicsDevice& Device() const { return *m_Factory.GetDevice(); }

            // One frame's count of the log lines that start with the prefix.
            int FrameCount(const std::string& prefix)
            {
                Device().ClearLog();
                g_Game.Render(0.0f);
                return Device().Count(prefix);
            }

            Kvar::Test::TempFolder m_Folder;
            Kvar::Test::ScopedEnvironmentVariable m_UserData;
            Kvar::Test::ScopedWorkingDirectory m_WorkingFolder;
            Kvar::Test::TestHostWindow m_Window;
            Kvar::Test::TestSleepAndKeepAwake m_Waits;
            Kvar::Test::TestAudioBackend m_Audio;
            Kvar::Test::RecordingDeviceFactory m_Factory;
            GameProgram m_Program{m_Factory};
        };
    }

    // The box is drawn from 3 pixels either way: an outline with the glow
    // off, the glow's band-box effect once the glow can draw it.
    TEST_F(GameOverlayPassTest, ABandBoxIsDrawnOnceLargerThanTwoPixelsAsAnOutlineOrThroughTheGlow)
    {
        ASSERT_NE(nullptr, m_Factory.GetDevice());
        Kvar::Test::ReportCapture capture;
        const int outlinesWithoutBox = FrameCount(OUTLINE_DRAW);

        g_Cursor.SetPosition(Point(100, 100));
        // The press as the hub takes one that no window took.
        g_Cursor.SetButtonState(0, Cursor::InputState::Down);
        g_Game.userInterface->OnCursorDown(0);
        ASSERT_TRUE(g_UserInterface.IsBandBoxOn());
        struct Row
        {
            Point cursor;
            int outlines;
        };
        for (const Row& row : {Row{Point(100, 100), 0}, Row{Point(102, 102), 0}, Row{Point(103, 102), 0},
                               Row{Point(97, 97), 1}, Row{Point(140, 180), 1}})
        {
            g_Cursor.SetPosition(row.cursor);
            EXPECT_EQ(outlinesWithoutBox + row.outlines, FrameCount(OUTLINE_DRAW))
                << row.cursor.x << ", " << row.cursor.y;
        }
        EXPECT_EQ(0, Device().Count("GS_BandBox.fx.Begin"));

        g_Settings.SetBool(Settings::Index::IsPostProcessSceneEnabled, true);
        ASSERT_TRUE(g_Game.postProcess.IsBandBoxEnabled());
        EXPECT_EQ(1, FrameCount("GS_BandBox.fx.BeginPass"));
        EXPECT_EQ(1, Device().Count("SetViewport 100 100 40 80"));
        g_Cursor.SetPosition(Point(102, 102));
        EXPECT_EQ(0, FrameCount("GS_BandBox.fx.BeginPass"));
        capture.ExpectNone();
    }

    // Each dump asked for takes the flushes of its own passes in the next
    // frame: both icon layers, the main-view overlays, the window tree.
    TEST_F(GameOverlayPassTest, TheRenderingDumpsHoldTheFlushesOfTheirPasses)
    {
        ASSERT_NE(nullptr, m_Factory.GetDevice());
        Kvar::Test::ReportCapture capture;
        DebugDumps& dumps = g_Game.debugDumps;
        for (DebugDumps::Rendering which :
             {DebugDumps::Rendering::Icon, DebugDumps::Rendering::IconOverlay, DebugDumps::Rendering::Window})
        {
            dumps.RequestRenderingDump(which);
        }
        g_Game.Render(0.0f);
        const std::string flush = "WindowPainter -> Flush\r\n";
        const std::string icons = ReadDump(DebugDumps::Rendering::Icon, dumps);
        EXPECT_EQ(0u, icons.rfind("\xEF\xBB\xBF", 0));
        EXPECT_EQ(2, CountOf(icons, flush)) << icons;
        EXPECT_EQ(1, CountOf(ReadDump(DebugDumps::Rendering::IconOverlay, dumps), flush));
        EXPECT_LE(1, CountOf(ReadDump(DebugDumps::Rendering::Window, dumps), flush));
        // The chat's lines reach the debug output; the content set has no sounds.
        for (const Kvar::Test::CapturedReport& report : capture.TakeAll())
        {
            const std::u16string& text = report.text;
            EXPECT_TRUE(text.rfind(u"Chat> Dumped: ", 0) == 0 || text.rfind(u"Sound not found: ", 0) == 0)
                << Kvar::Test::Narrow(text);
        }
    }
}
