#include "Game/Program/GameLoadingSystem.h"

#include "Engine/Core/Core.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/Window/BrushSystem.h"
#include "Engine/Window/MainWindow.h"
#include "Engine/Window/WindowPainter.h"
#include "Game/Entity/EntityDefName.h"
#include "Support/WindowDataFolder.h"
#include "Game/Window/WindowDefs.h"
#include "Support/FakeClock.h"
#include "Support/RecordingDeviceScope.h"
#include "Support/ReportCapture.h"
#include "Support/StreamDraws.h"
#include "Support/TestStringTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

namespace
{
    using Kvar::BrushSystem;
    using Kvar::GameLoadingSystem;
    using Kvar::PaintItemKind;
    using Kvar::Rectangle;
    using Kvar::g_Core;
    using Kvar::g_WindowPainter;

    const char* const LOAD_SCREEN_BRUSHES[] = {"LoadBarBackdrop",   "LoadBarOverlay",     "LoadBarProgress",
                                   "LoadTipBackdrop",   "LoadTipOverlay",     "LoadPictureBackdrop",
                                   "LoadPictureOverlay", "LoadPictureNebula", "LoadPictureFleet",
                                   "LoadExclusive"};

    std::string ReadCoreFixture(const std::string& fileName)
    {
        std::ifstream in(std::string(KVAR_TEST_SOURCE_DIR) + "/Game/Core/Fixtures/" + fileName, std::ios::binary);
        EXPECT_TRUE(in.good()) << fileName;
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    // The load screen as the game shows it: its definition read from the
    // "LoadScreen" fixture, the on-demand brush set "LoadScreen" in the data
    // folder, three hints in the string table, a recording device whose
    // presented frames count the forced frames, a hand-driven real-time clock
    // and a 1280 x 1024 main window.
    class LoadScreenTest : public ::testing::Test
    {
    protected:
        LoadScreenTest()
        {
            data.AddWindowFile("LoadScreen.window", ReadCoreFixture("LoadScreen.window"));
            data.AddTexture("Skin.dds");
            std::string set = "\xEF\xBB\xBFTXT\r\nonlyLoadOnDemand TRUE\r\nbrushCount " +
                              std::to_string(std::size(LOAD_SCREEN_BRUSHES)) + "\r\n";
            for (const char* name : LOAD_SCREEN_BRUSHES)
            {
                set += std::string("brush\r\n\tname \"") + name +
                       "\"\r\n\tcontent \"Simple\"\r\n\tfileName \"Skin\"\r\n\tpixelBox [ 0 , 0 , 8 , 8 ]\r\n";
            }
            data.Folder().WriteBytes("LoadScreen.brushes", set);
            // The brush system keeps its sets for the program's life: one
            // "LoadScreen" set, pointed at this test's file.
            BrushSystem& brushes = *g_Core.GetBrushSystem();
            const std::u16string path = data.Folder().Path("LoadScreen.brushes");
            if (BrushSystem::BrushSet* existing = brushes.FindBrushSet(u"LoadScreen"))
            {
                existing->fileName = path.c_str();
            }
            else
            {
                brushes.AddBrushSet(path.c_str());
            }
            registry.Register(&screen.def, &screen, GameLoadingSystem::DEF_NAME);
            Kvar::g_MainWindow.SetArea(Rectangle(0, 0, 1280, 1024));
            device.Device().ClearLog();
            g_WindowPainter.Flush();
        }

        ~LoadScreenTest() override
        {
            if (screen.IsStarted())
            {
                screen.Stop();
            }
            registry.Unregister(&screen.def);
            g_WindowPainter.Flush();
        }

        static Kvar::Test::RecordingDeviceSetup Device()
        {
            Kvar::Test::RecordingDeviceSetup setup;
            setup.images[u"Skin.dds"] = Kvar::DeviceImageInfo{Kvar::DeviceFormat::A8R8G8B8, 8, 8, 1};
            return setup;
        }

        int Frames()
        {
            const std::vector<std::string>& log = device.Device().Log();
            return int(std::count(log.begin(), log.end(), std::string("Present")));
        }

        // The brush names queued, in order ("#rect" for a filled rectangle, "text" for a font text).
        static std::vector<std::string> Queued()
        {
            std::vector<std::string> names;
            const Kvar::PaintItem* items = g_WindowPainter.GetPaintItems();
            for (int i = 0; i < g_WindowPainter.GetPaintItemCount(); ++i)
            {
                switch (items[i].kind)
                {
                case PaintItemKind::Brush:
                    names.push_back(Kvar::Test::Narrow(FindName(g_WindowPainter.GetBrushInfo(items[i].index)->brush)));
                    break;
                case PaintItemKind::Rectangle:
                    names.push_back("#rect");
                    break;
                case PaintItemKind::FontText:
                    names.push_back("text");
                    break;
                default:
                    names.push_back("other");
                    break;
                }
            }
            return names;
        }

        static std::u16string FindName(const Kvar::Brush* brush)
        {
            for (const char* name : LOAD_SCREEN_BRUSHES)
            {
                const std::u16string wide(name, name + std::char_traits<char>::length(name));
                if (g_Core.GetBrushSystem()->FindBrush(wide.c_str()) == brush)
                {
                    return wide;
                }
            }
            return u"?";
        }

        Kvar::Test::ReportCapture capture;
        Kvar::Test::WindowDataFolder data;
        Kvar::Test::TestStringTable strings{{{"IDS_LOADSCREEN_TIP_0", "Scouts first."},
                                             {"IDS_LOADSCREEN_TIP_1", "Guard your lanes."},
                                             {"IDS_LOADSCREEN_TIP_2", "Trade early."}}};
        Kvar::Test::RecordingDeviceScope device{std::initializer_list<Kvar::D3D9DeviceChangeCallback*>{}, Device()};
        Kvar::Test::FakeClock clock;
        Kvar::WindowDefs registry;
        GameLoadingSystem screen;
    };

    // Each mesh report moves the bar by 0.00375 and the 254th reaches the cap
    // of 0.95, which further reports keep. A report within the same
    // millisecond as the last forced frame moves the bar without a frame.
    TEST_F(LoadScreenTest, MeshReportsStopAt95PercentAndFrameOncePerMillisecond)
    {
        screen.Start(Kvar::EntityDefName());
        EXPECT_TRUE(screen.IsStarted());
        EXPECT_EQ(1, Frames()) << "Start forces a frame";
        EXPECT_EQ(&Kvar::g_MainWindow.GetProxyChild(), screen.parent);
        EXPECT_EQ(Rectangle(0, 0, 1280, 1024), screen.area);

        screen.OnRenderInfoCreated();
        EXPECT_FLOAT_EQ(0.00375f, screen.GetProgress());
        EXPECT_EQ(1, Frames()) << "the same millisecond";
        clock.SetRealTime(1);
        screen.OnRenderInfoCreated();
        EXPECT_EQ(2, Frames());
        for (int i = 2; i < 253; ++i)
        {
            screen.OnRenderInfoCreated();
        }
        EXPECT_LT(screen.GetProgress(), 0.95f) << "253 meshes";
        screen.OnRenderInfoCreated();
        EXPECT_EQ(0.95f, screen.GetProgress()) << "254 meshes";
        for (int i = 0; i < 20; ++i)
        {
            screen.OnRenderInfoCreated();
        }
        EXPECT_EQ(0.95f, screen.GetProgress());
        EXPECT_EQ(2, Frames());

        screen.Stop();
        EXPECT_FALSE(screen.IsStarted());
        EXPECT_EQ(nullptr, screen.parent);
        clock.SetRealTime(5);
        screen.AddProgress(0.5f, false);
        EXPECT_EQ(0.95f, screen.GetProgress()) << "a stopped screen takes no progress";
        EXPECT_EQ(2, Frames());
        capture.ExpectNone();
    }

    // "Force Show Load Screen": the first step starts, four more fill the bar
    // past the mesh cap to 1.0, the next closes; starting or stopping twice
    // is reported and changes nothing else.
    TEST_F(LoadScreenTest, TheDeveloperStepFillsTheBarThenCloses)
    {
        screen.ForceShowStep();
        ASSERT_TRUE(screen.IsStarted());
        for (float expected : {0.25f, 0.5f, 0.75f, 1.0f})
        {
            screen.ForceShowStep();
            EXPECT_EQ(expected, screen.GetProgress());
        }
        EXPECT_TRUE(screen.IsStarted());
        screen.ForceShowStep();
        EXPECT_FALSE(screen.IsStarted());

        screen.Stop();
        capture.Expect({u"isStarted"});
        screen.Start(Kvar::EntityDefName());
        screen.Start(Kvar::EntityDefName());
        capture.Expect({u"!isStarted"});
        EXPECT_EQ(1, std::count(Kvar::g_MainWindow.GetProxyChild().children.begin(),
                                Kvar::g_MainWindow.GetProxyChild().children.end(), &screen));
        capture.ExpectNone();
    }

    // The hint and the picture are drawn from the second stream only; with
    // no hints the hint stays -1; with no race named and no player
    // definitions there is no character.
    TEST_F(LoadScreenTest, PicksUseTheSecondStreamOnly)
    {
        Kvar::RandomStream& deterministic = g_Core.GetDeterministicRandomStream();
        deterministic.Seed(77);
        const Kvar::RandomStream deterministicBefore = deterministic;
        Kvar::RandomStream& cosmetic = g_Core.GetRandomStream();
        cosmetic.Seed(5);
        Kvar::RandomStream expected = cosmetic;
        const int tip = expected.RandomIndex(3);
        const int picture = expected.RandomIndex(2);

        screen.Start(Kvar::EntityDefName());
        EXPECT_EQ(tip, screen.GetCurrentTipIndex());
        EXPECT_EQ(picture, screen.GetCurrentPictureIndex());
        EXPECT_EQ(nullptr, screen.GetCharacterEntity());
        EXPECT_EQ(expected.NextUnit(), cosmetic.NextUnit()) << "two draws";
        EXPECT_EQ(0, Kvar::Test::DrawsSince(deterministicBefore));
        screen.Stop();

        screen.def.tips.Clear();
        screen.def.pictureBrushes.Clear();
        screen.Start(Kvar::EntityDefName());
        EXPECT_EQ(-1, screen.GetCurrentTipIndex());
        EXPECT_EQ(-1, screen.GetCurrentPictureIndex());
        EXPECT_EQ(0, Kvar::Test::DrawsSince(deterministicBefore));
        capture.ExpectNone();
    }

    // The composition in order: black, picture backdrop, picture, overlay,
    // hint backdrop, text, overlay, then the bar with its fill cut at the
    // progress. An exclusive picture that resolves covers the window and
    // hides picture and hint, but the bar still goes on top of it.
    TEST_F(LoadScreenTest, PaintsTheCompositionOrTheExclusivePictureWithTheBar)
    {
        screen.def.tips.Clear();
        screen.def.tips.Add(Kvar::FixedString<256>(u"IDS_LOADSCREEN_TIP_1"));
        screen.def.pictureBrushes.Clear();
        Kvar::LoadOnDemandBrushRef fleet;
        fleet = Kvar::BrushRef(u"LoadPictureFleet");
        screen.def.pictureBrushes.Add(fleet);
        screen.Start(Kvar::EntityDefName());
        screen.AddProgress(0.5f, true);
        g_WindowPainter.Flush();

        screen.Paint(Kvar::Point());
        EXPECT_EQ((std::vector<std::string>{"#rect", "LoadPictureBackdrop", "LoadPictureFleet", "LoadPictureOverlay",
                                            "LoadTipBackdrop", "text", "LoadTipOverlay", "LoadBarBackdrop",
                                            "LoadBarProgress", "LoadBarOverlay"}),
                  Queued());
        // The content area is centred: (1280 - 1024) / 2 and (1024 - 768) / 2.
        const Kvar::PaintItem* items = g_WindowPainter.GetPaintItems();
        EXPECT_EQ(Rectangle(128 + 112, 128 + 710, 128 + 112 + 400, 128 + 710 + 20),
                  g_WindowPainter.GetBrushInfo(items[8].index)->area)
            << "half of the 800-pixel fill";
        const Kvar::FontTextInfo* text = g_WindowPainter.GetFontTextInfo(items[5].index);
        EXPECT_EQ(std::u16string(u"Guard your lanes."), text->text.Get());
        EXPECT_EQ(Rectangle(128 + 110, 128 + 620, 128 + 110 + 804, 128 + 620 + 50), text->area);
        g_WindowPainter.Flush();

        screen.def.exclusivePictureBrush = Kvar::BrushRef(u"LoadExclusive");
        screen.Paint(Kvar::Point());
        EXPECT_EQ((std::vector<std::string>{"#rect", "LoadExclusive", "LoadBarBackdrop", "LoadBarProgress",
                                            "LoadBarOverlay"}),
                  Queued());
        EXPECT_EQ(screen.area, g_WindowPainter.GetBrushInfo(g_WindowPainter.GetPaintItems()[1].index)->area);
        g_WindowPainter.Flush();
        capture.ExpectNone();
    }
}
