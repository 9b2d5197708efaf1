#include "Engine/Core/Settings.h"
#include "Engine/DirectX/D3D9.h"
#include "Engine/DirectX/D3D9Enum.h"
#include "Engine/DirectX/MultiSampleTypeList.h"
#include "Engine/DirectX/RefreshRateList.h"
#include "Engine/DirectX/ResolutionList.h"
#include "Support/RecordingGraphicsDevice.h"
#include "Support/ReportCapture.h"
#include "Support/TestStringTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Kvar
{
    namespace
    {
        constexpr int X8R8G8B8 = 3;
        constexpr int A8R8G8B8 = 2;
        constexpr int R5G6B5 = 4;
        constexpr int D24S8 = 41;
        constexpr int D24X8 = 42;
        constexpr int D16 = 44;
        constexpr int D32 = 39;

        D3D9EnumDeviceCombo Combo(bool windowed, std::vector<int> depthFormats = {D32},
                                  std::vector<int> multiSampleTypes = {0})
        {
            D3D9EnumDeviceCombo combo;
            combo.adapterFormat = X8R8G8B8;
            combo.backBufferFormat = A8R8G8B8;
            combo.windowed = windowed;
            for (int format : depthFormats)
            {
                combo.depthStencilFormats.Add(format);
            }
            for (int type : multiSampleTypes)
            {
                D3D9EnumMultiSample multiSample;
                multiSample.type = type;
                multiSample.qualityLevels = 1;
                combo.multiSamples.Add(multiSample);
            }
            return combo;
        }

        D3D9EnumDeviceInfo Device(int type, std::vector<D3D9EnumDeviceCombo> combos)
        {
            D3D9EnumDeviceInfo info;
            info.deviceType = type;
            for (const D3D9EnumDeviceCombo& combo : combos)
            {
                info.deviceCombos.Add(combo);
            }
            return info;
        }

        D3D9EnumAdapterInfo Adapter(std::vector<DisplayMode> modes, std::vector<D3D9EnumDeviceInfo> devices)
        {
            D3D9EnumAdapterInfo adapter;
            adapter.adapterOrdinal = 0;
            adapter.desktopDisplayMode = {1280, 1024, 60, X8R8G8B8};
            for (const DisplayMode& mode : modes)
            {
                adapter.displayModes.Add(mode);
            }
            for (const D3D9EnumDeviceInfo& device : devices)
            {
                adapter.deviceInfos.Add(device);
            }
            return adapter;
        }

        PreferredDeviceSettings FullScreen(int width, int height, int refreshRate)
        {
            PreferredDeviceSettings preferred;
            preferred.windowed = false;
            preferred.fullScreenWidth = width;
            preferred.fullScreenHeight = height;
            preferred.refreshRate = refreshRate;
            return preferred;
        }

        struct Chooser
        {
            explicit Chooser(std::vector<D3D9EnumAdapterInfo> adapters)
            {
                factory.Setup().adapters = std::move(adapters);
                factory.Enumerate(enumeration);
            }

            bool Choose(const PreferredDeviceSettings& preferred)
            {
                return enumeration.FindBestDeviceSettings(factory, preferred, settings);
            }

            Kvar::Test::RecordingDeviceFactory factory;
            D3D9Enum enumeration;
            DeviceSettings settings;
        };
    }

    TEST(D3D9Enum, NoAdapterChoosesNothingAndLeavesTheSettings)
    {
        Kvar::Test::ReportCapture capture;
        Chooser chooser({});
        chooser.settings.backBufferWidth = 123;
        EXPECT_FALSE(chooser.Choose(PreferredDeviceSettings()));
        EXPECT_EQ(123, chooser.settings.backBufferWidth);
    }

    TEST(D3D9Enum, TheHardwareDeviceWinsByAHundred)
    {
        Kvar::Test::ReportCapture capture;
        const D3D9EnumAdapterInfo adapter =
            Adapter({{640, 480, 60, X8R8G8B8}}, {Device(DeviceType::REF, {Combo(true)}),
                                                 Device(DeviceType::HAL, {Combo(true)})});
        const PreferredDeviceSettings preferred;
        EXPECT_FLOAT_EQ(100.0f, D3D9Enum::ScoreDeviceCombo(adapter, adapter.deviceInfos[1],
                                                           adapter.deviceInfos[1].deviceCombos[0], preferred) -
                                    D3D9Enum::ScoreDeviceCombo(adapter, adapter.deviceInfos[0],
                                                               adapter.deviceInfos[0].deviceCombos[0], preferred));
        Chooser chooser({adapter});
        ASSERT_TRUE(chooser.Choose(preferred));
        EXPECT_EQ(DeviceType::HAL, chooser.settings.deviceType);
        // Windowed: the window's size, two back buffers, the depth format asked for.
        EXPECT_TRUE(chooser.settings.windowed);
        EXPECT_EQ(640, chooser.settings.backBufferWidth);
        EXPECT_EQ(2, chooser.settings.backBufferCount);
        EXPECT_EQ(0, chooser.settings.swapEffect);
        EXPECT_TRUE(chooser.settings.enableAutoDepthStencil);
        EXPECT_EQ(D32, chooser.settings.autoDepthStencilFormat);
        capture.ExpectNone();
    }

    TEST(D3D9Enum, AWindowedComboCountsOnlyInTheDesktopFormat)
    {
        Kvar::Test::ReportCapture capture;
        D3D9EnumDeviceCombo other = Combo(true);
        other.adapterFormat = R5G6B5;
        Chooser chooser({Adapter({}, {Device(DeviceType::HAL, {other})})});
        EXPECT_FALSE(chooser.Choose(PreferredDeviceSettings()));

        // A full-screen combination of another format is considered.
        D3D9EnumDeviceCombo fullScreen = Combo(false);
        fullScreen.adapterFormat = R5G6B5;
        Chooser second({Adapter({{800, 600, 60, R5G6B5}}, {Device(DeviceType::HAL, {other, fullScreen})})});
        ASSERT_TRUE(second.Choose(PreferredDeviceSettings()));
        EXPECT_FALSE(second.settings.windowed);
        EXPECT_EQ(R5G6B5, second.settings.adapterFormat);
    }

    TEST(D3D9Enum, FullScreenTakesTheNearestModeAndDepthFormat)
    {
        Kvar::Test::ReportCapture capture;
        Chooser chooser({Adapter({{1024, 768, 60, X8R8G8B8}, {1280, 1024, 75, X8R8G8B8}},
                                 {Device(DeviceType::HAL, {Combo(false, {D16, D24X8})})})});
        PreferredDeviceSettings preferred = FullScreen(1024, 768, 75);
        preferred.depthStencilFormat = D24S8;
        ASSERT_TRUE(chooser.Choose(preferred));
        EXPECT_EQ(1024, chooser.settings.backBufferWidth);
        EXPECT_EQ(768, chooser.settings.backBufferHeight);
        EXPECT_EQ(60, chooser.settings.fullScreenRefreshRate);
        // 8 + 1 against 8 + 8 + 1.
        EXPECT_EQ(D24X8, chooser.settings.autoDepthStencilFormat);
        capture.ExpectNone();
    }

    TEST(D3D9Enum, AnAdapterWithoutModesKeepsThePreferredSize)
    {
        Kvar::Test::ReportCapture capture;
        Chooser chooser({Adapter({}, {Device(DeviceType::HAL, {Combo(false)})})});
        ASSERT_TRUE(chooser.Choose(FullScreen(1280, 720, 85)));
        capture.Expect({u"adapterInfo.displayModes.Size() > 0"});
        EXPECT_EQ(1280, chooser.settings.backBufferWidth);
        EXPECT_EQ(720, chooser.settings.backBufferHeight);
        EXPECT_EQ(85, chooser.settings.fullScreenRefreshRate);
    }

    TEST(D3D9Enum, MultisampleOnlyWithMoreQualityLevelsThanAsked)
    {
        Kvar::Test::ReportCapture capture;
        D3D9EnumDeviceCombo combo = Combo(true, {D32}, {0, 2});
        combo.multiSamples[1].qualityLevels = 3;
        Chooser chooser({Adapter({}, {Device(DeviceType::HAL, {combo})})});
        const struct
        {
            int type;
            uint32_t quality;
            int expectedType;
            uint32_t expectedQuality;
        } cases[] = {{2, 2, 2, 2}, {2, 3, 0, 0}, {4, 0, 0, 0}};
        for (const auto& each : cases)
        {
            PreferredDeviceSettings preferred;
            preferred.multiSampleType = each.type;
            preferred.multiSampleQuality = each.quality;
            ASSERT_TRUE(chooser.Choose(preferred));
            EXPECT_EQ(each.expectedType, chooser.settings.multiSampleType) << each.type << " " << each.quality;
            EXPECT_EQ(each.expectedQuality, chooser.settings.multiSampleQuality) << each.type << " " << each.quality;
        }
    }

    TEST(D3D9Enum, FormatCloseness)
    {
        EXPECT_FLOAT_EQ(1.0f, D3D9Enum::FormatCloseness(X8R8G8B8, X8R8G8B8));
        EXPECT_FLOAT_EQ(0.9f, D3D9Enum::FormatCloseness(X8R8G8B8, A8R8G8B8));
        EXPECT_FLOAT_EQ(0.9f - 3.0f / 8.0f, D3D9Enum::FormatCloseness(X8R8G8B8, R5G6B5));
        EXPECT_FLOAT_EQ(0.0f, D3D9Enum::FormatCloseness(D32, X8R8G8B8));
    }

    namespace
    {
        // A device layer whose current settings are a full-screen device of
        // the adapter, with the video settings as the options screen has them.
        struct OptionLists : public ::testing::Test
        {
            OptionLists()
                : strings({{"IDSOptionsScreenHertz", "%d Hz"},
                           {"IDSMultisampleNone", "None"},
                           {"IDSMultisampleTwoSamples", "2x"},
                           {"IDSMultisampleFourSamples", "4x"}})
            {
            }

            void SetUp() override
            {
                using I = Settings::Index;
                saved[0] = g_Settings.GetValue(I::VideoFullScreenWidth).GetInt();
                saved[1] = g_Settings.GetValue(I::VideoFullScreenHeight).GetInt();
                saved[2] = g_Settings.GetValue(I::VideoRefreshRate).GetInt();
                saved[3] = g_Settings.GetValue(I::VideoMultiSampleType).GetInt();
            }

            void TearDown() override
            {
                Use(saved[0], saved[1], saved[2], saved[3]);
            }

            static void Use(int width, int height, int refreshRate, int multiSampleType)
            {
                using I = Settings::Index;
                g_Settings.SetInt(I::VideoFullScreenWidth, width);
                g_Settings.SetInt(I::VideoFullScreenHeight, height);
                g_Settings.SetInt(I::VideoRefreshRate, refreshRate);
                g_Settings.SetInt(I::VideoMultiSampleType, multiSampleType);
            }

            void Start(const D3D9EnumAdapterInfo& adapter)
            {
                factory.Setup().adapters = {adapter};
                layer = std::make_unique<D3D9>(factory);
                DeviceSettings settings;
                settings.adapterFormat = X8R8G8B8;
                settings.backBufferFormat = A8R8G8B8;
                settings.windowed = false;
                settings.autoDepthStencilFormat = D24S8;
                layer->ChangeDevice(settings, true);
            }

            static std::vector<std::u16string> Texts(const DeviceOptionList& list)
            {
                std::vector<std::u16string> texts;
                for (int i = 0; i < list.GetItemCount(); ++i)
                {
                    texts.emplace_back(list.GetItem(i).text.Get());
                }
                return texts;
            }

            Kvar::Test::ReportCapture capture;
            Kvar::Test::TestStringTable strings;
            Kvar::Test::RecordingDeviceFactory factory;
            std::unique_ptr<D3D9> layer;
            int saved[4] = {};
        };

        const std::vector<DisplayMode> MODES = {
            {800, 600, 60, X8R8G8B8},   {1024, 768, 60, X8R8G8B8},  {1024, 768, 75, X8R8G8B8},
            {1280, 1024, 60, X8R8G8B8}, {1280, 1024, 60, R5G6B5},   {1024, 767, 60, X8R8G8B8},
        };
    }

    TEST_F(OptionLists, ResolutionsAtTheSettingsRateFrom1024By768)
    {
        Start(Adapter(MODES, {}));
        ResolutionList list(*layer);
        Use(1024, 768, 60, 0);
        list.Refresh();
        EXPECT_EQ((std::vector<std::u16string>{u"1024 x 768", u"1280 x 1024"}), Texts(list));
        EXPECT_EQ(1024, list.GetSelectedResolution());
        EXPECT_EQ(768, list.GetSelectedResolutionHeight());

        // A size not offered selects the last.
        Use(1600, 1200, 60, 0);
        list.Refresh();
        EXPECT_EQ(1280, list.GetSelectedResolution());

        Use(1024, 768, 50, 0);
        list.Refresh();
        EXPECT_EQ(0, list.GetItemCount());
        EXPECT_EQ(0, list.GetSelectedResolution());
        capture.Expect({u"HasSelectedResolution()"});
    }

    // Each list is a window holding its text list: the items are the text
    // list's lines, and a line the player selects there is the list's choice.
    TEST_F(OptionLists, EachListIsAWindowHoldingItsTextList)
    {
        Start(Adapter(MODES, {Device(DeviceType::HAL, {Combo(false, {D24S8}, {0, 2})})}));
        ResolutionList resolutions(*layer);
        RefreshRateList rates(*layer);
        MultiSampleTypeList types(*layer);
        const struct
        {
            DeviceOptionList* list;
            const char16_t* name;
            const char16_t* textListName;
        } lists[] = {
            {&resolutions, u"ResolutionList", u"ResolutionList_TextList"},
            {&rates, u"RefreshRateList", u"RefreshRateList_TextList"},
            {&types, u"MultiSampleTypeList", u"MultiSampleTypeList_TextList"},
        };
        Use(1024, 768, 60, 0);
        for (const auto& each : lists)
        {
            DeviceOptionList& list = *each.list;
            EXPECT_EQ(std::u16string(list.name), each.name);
            ASSERT_EQ(list.children.Size(), 1);
            EXPECT_EQ(list.children[0], &list.GetTextList());
            EXPECT_EQ(std::u16string(list.GetTextList().name), each.textListName);
            EXPECT_EQ(list.GetSelectedIndex(), -1);
            list.SetArea(Rectangle(10, 20, 210, 120));
            EXPECT_EQ(list.GetTextList().area, Rectangle(10, 20, 210, 120));
            list.OnDeviceCreated();
            EXPECT_EQ(list.GetTextList().GetItemCount(), 2) << Kvar::Test::Narrow(each.name);
        }

        // The player picks the first line: single selection moves there.
        EXPECT_EQ(1024, resolutions.GetSelectedResolution());
        resolutions.GetTextList().SetItemSelected(1, true);
        resolutions.GetTextList().SetItemSelected(0, false);
        EXPECT_EQ(1280, resolutions.GetSelectedResolution());
        EXPECT_EQ(1024, resolutions.GetSelectedResolutionHeight());
        resolutions.Select(0);
        EXPECT_EQ(768, resolutions.GetSelectedResolutionHeight());
        resolutions.Select(7);
        EXPECT_FALSE(resolutions.HasSelection());
        capture.ExpectNone();
    }

    TEST_F(OptionLists, RefreshRatesAtTheSettingsSize)
    {
        Start(Adapter(MODES, {}));
        RefreshRateList list(*layer);
        Use(1024, 768, 60, 0);
        list.Refresh();
        EXPECT_EQ((std::vector<std::u16string>{u"60 Hz", u"75 Hz"}), Texts(list));
        EXPECT_EQ(60, list.GetSelectedRefreshRate());
        Use(1024, 768, 85, 0);
        // A device made refills the list.
        list.OnDeviceCreated();
        EXPECT_EQ(75, list.GetSelectedRefreshRate());
        capture.ExpectNone();
    }

    TEST_F(OptionLists, MultisampleTypesUpToFourWithoutConflicts)
    {
        D3D9EnumDeviceCombo combo = Combo(false, {D24S8}, {0, 1, 2, 8, 4});
        // Type 1 cannot be used with the device's depth format.
        combo.multiSamples[1].conflictingDepthStencilFormats.Add(D24S8);
        Start(Adapter(MODES, {Device(DeviceType::HAL, {combo})}));
        MultiSampleTypeList list(*layer);
        const struct
        {
            int setting;
            int selected;
        } cases[] = {
            {2, 2},
            // Not listed: the item added before it.
            {8, 2},
            // The conflicting type selects the item before it.
            {1, 0},
            // Not offered at all: the last.
            {3, 4},
        };
        for (const auto& each : cases)
        {
            Use(1024, 768, 60, each.setting);
            list.Refresh();
            EXPECT_EQ((std::vector<std::u16string>{u"None", u"2x", u"4x"}), Texts(list));
            EXPECT_EQ(each.selected, list.GetSelectedMultiSampleType()) << each.setting;
        }
        capture.ExpectNone();
    }

    TEST_F(OptionLists, MultisampleTypeEightFirstSelectsTheLast)
    {
        Start(Adapter(MODES, {Device(DeviceType::HAL, {Combo(false, {D24S8}, {8, 0, 2})})}));
        MultiSampleTypeList list(*layer);
        Use(1024, 768, 60, 8);
        list.Refresh();
        EXPECT_EQ(2, list.GetSelectedMultiSampleType());
        capture.ExpectNone();
    }
}
