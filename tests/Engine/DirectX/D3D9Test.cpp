#include "Engine/DirectX/D3D9.h"
#include "Engine/DirectX/D3D9DeviceChangeCallback.h"
#include "Engine/DirectX/D3D9RenderCallback.h"
#include "Support/ReportCapture.h"
#include "Support/TempFolder.h"
#include "Support/TestSleepAndKeepAwake.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Kvar::D3D9Tests
{
    namespace
    {
        // Writes what it is told into a shared journal: "<name> created" and so on.
        class RecordingCallback final : public D3D9DeviceChangeCallback
        {
        public:
            RecordingCallback(std::vector<std::string>& journal, std::string name)
                : m_Journal(journal), m_Name(std::move(name))
            {
            }

            void OnDeviceCreated() override { m_Journal.push_back(m_Name + " created"); }
            void OnDeviceDestroyed() override { m_Journal.push_back(m_Name + " destroyed"); }
            void OnDeviceReset() override { m_Journal.push_back(m_Name + " reset"); }
            void OnDeviceLost() override { m_Journal.push_back(m_Name + " lost"); }

        private:
            std::vector<std::string>& m_Journal;
            std::string m_Name;
        };

        class CountingRenderCallback : public D3D9RenderCallback
        {
        public:
            void OnFrame(float) override { ++m_Frames; }
            int m_Frames = 0;
        };
    }

    TEST(D3D9, WithoutADeviceSettingsAreKeptAndNothingIsDriven)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::TestSleepAndKeepAwake waits;
        std::vector<std::string> journal;
        RecordingCallback callback(journal, "a");
        CountingRenderCallback renderer;
        D3D9 device;
        device.RegisterDeviceChangeCallback(&callback);
        device.SetRenderCallback(&renderer);
        EXPECT_TRUE(device.IsWindowed());

        // No adapter offers anything: nothing matches and nothing changes.
        const DeviceSettings before = device.GetCurrentSettings();
        D3D9::PreferredSettings& preferred = device.GetPreferredSettings();
        preferred.windowed = false;
        preferred.fullScreenWidth = 1280;
        preferred.fullScreenHeight = 720;
        preferred.useSystemCursor = true;
        preferred.clipCursorInFullScreen = true;
        device.SetSettingsChangePending();
        device.RenderFrame();
        EXPECT_FALSE(device.IsSettingsChangePending());
        EXPECT_TRUE(device.IsWindowed());
        EXPECT_TRUE(device.GetCurrentSettings() == before);
        EXPECT_TRUE(device.UsesDeviceCursor() == false);
        EXPECT_FALSE(device.ClipsCursorInFullScreen());
        EXPECT_FALSE(device.NeedsDevice());

        // The same settings again, not forced: nothing to do.
        const DeviceSettings current = device.GetCurrentSettings();
        EXPECT_TRUE(device.ChangeDevice(current, false));
        EXPECT_EQ(0, device.GetChangingDeviceCount());

        device.ForceRender();
        device.ShowCursor(false);
        EXPECT_FALSE(device.IsCursorShown());
        EXPECT_EQ(0, renderer.m_Frames);
        EXPECT_TRUE(journal.empty()) << "no device, no device objects";
        EXPECT_EQ(nullptr, device.GetDevice());
    }

    TEST(D3D9, CallbacksAreToldInOrderAndInStep)
    {
        Kvar::Test::ReportCapture capture;
        std::vector<std::string> journal;
        RecordingCallback first(journal, "first");
        RecordingCallback second(journal, "second");
        D3D9 device;
        device.RegisterDeviceChangeCallback(&first);
        device.RegisterDeviceChangeCallback(&second);

        // Lost before reset and destroyed before created are nothing to announce.
        device.LoseDeviceObjects();
        device.DestroyDeviceObjects();
        EXPECT_TRUE(journal.empty());

        device.CreateDeviceObjects();
        device.ResetDeviceObjects();
        device.LoseDeviceObjects();
        device.ResetDeviceObjects();
        device.DestroyDeviceObjects();
        EXPECT_EQ((std::vector<std::string>{"first created", "second created", "first reset", "second reset",
                                            "first lost", "second lost", "first reset", "second reset", "first lost",
                                            "second lost", "first destroyed", "second destroyed"}),
                  journal);
        EXPECT_FALSE(device.AreDeviceObjectsCreated());
        EXPECT_FALSE(device.AreDeviceObjectsReset());

        journal.clear();
        device.UnregisterDeviceChangeCallback(&first);
        device.CreateDeviceObjects();
        device.ResetDeviceObjects();
        device.ResetDeviceObjects();
        capture.Expect({u"!internalState.areDeviceObjectsReset"});
        EXPECT_EQ((std::vector<std::string>{"second created", "second reset", "second reset"}), journal);
    }

    TEST(D3D9, AtMostTwentyCallbacks)
    {
        Kvar::Test::ReportCapture capture;
        std::vector<std::string> journal;
        std::vector<RecordingCallback> callbacks;
        callbacks.reserve(21);
        D3D9 device;
        for (int i = 0; i < 21; ++i)
        {
            callbacks.emplace_back(journal, std::to_string(i));
            device.RegisterDeviceChangeCallback(&callbacks.back());
        }
        capture.Expect({u"m_CurrentSize < MAX_SIZE"});
        EXPECT_EQ(20, device.GetDeviceChangeCallbackCount());
        device.CreateDeviceObjects();
        EXPECT_EQ(20u, journal.size());
        EXPECT_EQ("19 created", journal.back());
    }

    TEST(D3D9, UnnamedScreenShotsTakeTheNextFreeName)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::TempFolder folder;
        folder.WriteBytes("ScreenShot_0.bmp", "");
        folder.WriteBytes("ScreenShot_1.bmp", "");
        folder.MakeFolder("ScreenShot_3.bmp");
        folder.WriteBytes("ScreenShot_5.bmp", "");
        D3D9 device;
        const std::u16string root = folder.Path();
        // A folder of that name takes the name too: the save could not
        // write there.
        for (const char* expected : {"ScreenShot_2.bmp", "ScreenShot_4.bmp", "ScreenShot_6.bmp"})
        {
            EXPECT_TRUE(device.FindFreeScreenShotPath(root.c_str()) == folder.Path(expected).c_str()) << expected;
        }

        device.RequestScreenShot(nullptr);
        EXPECT_TRUE(device.IsScreenShotPending());
        EXPECT_FALSE(device.IsScreenShotNamed());
    }

    TEST(D3D9, NamesOfFormatsTypesAndSamples)
    {
        struct FormatCase
        {
            int format;
            const char16_t* name;
            int bits;
        };
        const FormatCase formats[] = {
            {1, u"R8G8B8", 8},   {2, u"A8R8G8B8", 8},    {5, u"X1R5G5B5", 5},      {8, u"R3G3B2", 2},
            {9, u"???", 0},      {12, u"A2B10G10R10", 10}, {17, u"A16B16G16R16", 16}, {33, u"DXT1", 0},
            {37, u"DXT5", 0},    {41, u"D24S8", 0},       {46, u"D24FS8", 0},       {0, u"???", 0},
            {-1, u"???", 0},
        };
        for (const FormatCase& c : formats)
        {
            EXPECT_TRUE(std::u16string(D3D9::FormatToText(c.format)) == c.name) << c.format;
            EXPECT_EQ(c.bits, D3D9::GetColorChannelBits(c.format)) << c.format;
        }
        EXPECT_TRUE(std::u16string(D3D9::DeviceTypeToText(0)) == u"HAL");
        EXPECT_TRUE(std::u16string(D3D9::DeviceTypeToText(3)) == u"NULLREF");
        EXPECT_TRUE(std::u16string(D3D9::DeviceTypeToText(4)) == u"???");
        EXPECT_TRUE(std::u16string(D3D9::MultiSampleTypeToText(0)) == u"IDSMultisampleNone");
        EXPECT_TRUE(std::u16string(D3D9::MultiSampleTypeToText(16)) == u"IDSMultisampleSixteenSamples");
        EXPECT_TRUE(std::u16string(D3D9::MultiSampleTypeToText(17)) == u"???");
        EXPECT_TRUE(std::u16string(D3D9::MultiSampleTypeToText(-1)) == u"???");
    }

    TEST(D3D9, AFailedDeviceCallIsAnAssertionOnce)
    {
        Kvar::Test::ReportCapture capture;
        DirectXAssert(0, u"Device.cpp", 10, u"!FAILED(dxVerifyHR)", u"device->Present()");
        capture.ExpectNone();
        DirectXAssert(-2005530520, u"Device.cpp", 11, u"!FAILED(dxVerifyHR)", u"device->Reset()");
        // An assertion when it is the run's first failed device result (other
        // tests of this program may have had theirs).
        const std::vector<std::u16string> texts = capture.TakeTexts();
        EXPECT_LE(texts.size(), 1u);
        for (const std::u16string& text : texts)
        {
            EXPECT_EQ(u"DirectXAssert: [!FAILED(dxVerifyHR)]\nContext: device->Reset()\nHR: (0x88760868)-Unknown error",
                      text);
        }
        // Later failures only go to the debug output.
        DirectXAssert(-1, u"Device.cpp", 12, u"!FAILED(dxVerifyHR)", u"device->Reset()");
        capture.ExpectNone();
    }
}
