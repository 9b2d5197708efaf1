// The front end's options slot: with the program's option page sources it
// holds the real options screen, read from the content set's definitions
// with the front end's own, reached from the main menu, and left back to
// it; without them it stays an empty screen. Its registrations go with the
// screens.

#include "FrontEndTestWorld.h"

#include "Engine/DirectX/D3D9.h"
#include "Engine/DirectX/MultiSampleTypeList.h"
#include "Engine/DirectX/RefreshRateList.h"
#include "Engine/DirectX/ResolutionList.h"
#include "Engine/Window/ButtonPressSource.h"
#include "Game/Window/BrushAnimationSystem.h"
#include "Game/Window/Screens/FrontEndScreenIndex.h"
#include "Game/Window/Screens/MainMenuScreen.h"
#include "Game/Window/Screens/OptionPageSources.h"
#include "Game/Window/Screens/OptionsScreen.h"
#include "Game/Window/Screens/PlaceholderScreen.h"
#include "SavedGameFiles.h"
#include "Support/RecordingKeyBindings.h"
#include "Support/TestUserInputCatalog.h"

#include <memory>
#include <string>

namespace Kvar
{
    namespace
    {
        constexpr const char* OPTION_FILES[] = {
            "OptionsScreen.window",         "UserInterfaceOptionsTabContent.window", "VideoOptionsTabContent.window",
            "ConfirmVideoChangesDialog.window", "SoundOptionsTabContent.window",  "EffectOptionsTabContent.window",
            "KeyBindingsTabContent.window", "CinematicOptionsTabContent.window",     "ManageMods.window",
            "ManageSaveGames.window",       "SelectGameSaveType.window",             "GalaxyInfo.window",
        };

        class FrontEndOptionsTest : public Kvar::Test::FrontEndTestWorld
        {
        protected:
            FrontEndOptionsTest()
            {
                for (const char* name : OPTION_FILES)
                {
                    data.AddWindowFile(name, ReadContentSetFile(std::string("Window/") + name));
                }
                FrontEndServices services = frontEnd.GetServices();
                services.optionPages = &sources;
                services.savedGames = &files.saves;
                frontEnd.SetServices(services);
            }

            OptionsScreen* Options() const
            {
                return dynamic_cast<OptionsScreen*>(frontEnd.GetScreen(FrontEndScreenIndex::Options));
            }

            // Every report but the settings file's saves fails; the saves are counted.
            int TakeSaves()
            {
                int saves = 0;
                for (const std::u16string& text : reports.TakeTexts())
                {
                    if (text.rfind(u"Settings Saved: ", 0) == 0)
                    {
                        ++saves;
                    }
                    else
                    {
                        ADD_FAILURE() << std::string(text.begin(), text.end());
                    }
                }
                return saves;
            }

            D3D9 layer;
            ResolutionList resolutions{layer};
            RefreshRateList refreshRates{layer};
            MultiSampleTypeList multiSampleTypes{layer};
            Kvar::Test::TestUserInputCatalog catalog;
            Kvar::Test::RecordingKeyBindings keyBindings;
            OptionPageSources sources{{resolutions, refreshRates, multiSampleTypes}, catalog, keyBindings};
            Kvar::Test::SavedGameFiles files{userFolder};
        };
    }

    TEST_F(FrontEndOptionsTest, TheMainMenuOpensTheOptionsScreenWhoseCloseLeadsBackAndSaves)
    {
        frontEnd.CreateScreens();
        files.Write(GameSaveType::SavedSinglePlayer, "Kept", {});
        OptionsScreen* options = Options();
        ASSERT_NE(nullptr, options);
        // Registered with the front end's definitions: the content set's look is read.
        EXPECT_EQ(Point(16, 16), options->sharedDef.anchorOffset);
        EXPECT_NE(-1, defs.FindFile(u"OptionsScreen"));
        EXPECT_NE(-1, defs.FindFile(u"KeyBindingsTabContent"));
        EXPECT_EQ(OptionsScreen::TAB_COUNT, options->tabWindow.GetTabCount());

        frontEnd.ChangeScreen(FrontEndScreenIndex::MainMenu);
        frontEnd.Update();
        auto* menu = dynamic_cast<MainMenuScreen*>(frontEnd.GetScreen(FrontEndScreenIndex::MainMenu));
        ASSERT_NE(nullptr, menu);
        menu->OnButtonPressed(&menu->optionsButton, ButtonPressSource::CURSOR_BUTTON_0);
        // The fade out, then the swap.
        for (uint32_t ms = 100; frontEnd.GetScreenToOpen() != -1 && ms < 2000; ms += 100)
        {
            clock.SetRealTime(ms);
            frontEnd.Update();
        }
        EXPECT_EQ(FrontEndScreenIndex::Options, frontEnd.GetCurrentScreen());
        EXPECT_TRUE(options->isVisible);
        EXPECT_EQ(0, TakeSaves());
        // Opening rescanned the saved-games page: a file made while the screen was away is listed.
        EXPECT_EQ(1, options->savedGamesPage.fileNameList.list.GetItemCount());

        options->tabWindow.OnButtonPressed(&options->tabWindow.closeButton, ButtonPressSource::CURSOR_BUTTON_0);
        EXPECT_EQ(FrontEndScreenIndex::MainMenu, frontEnd.GetScreenToOpen());
        for (uint32_t ms = 2100; frontEnd.GetScreenToOpen() != -1 && ms < 4000; ms += 100)
        {
            clock.SetRealTime(ms);
            frontEnd.Update();
        }
        EXPECT_EQ(FrontEndScreenIndex::MainMenu, frontEnd.GetCurrentScreen());
        EXPECT_FALSE(options->isVisible);
        EXPECT_EQ(1, TakeSaves()) << "leaving the screen saves the settings once";

        frontEnd.Leave();
        frontEnd.DestroyScreens();
        for (const char16_t* name : {u"OptionsScreen", u"UserInterfaceOptionsTabContent", u"VideoOptionsTabContent",
                                     u"ConfirmVideoChangesDialog", u"KeyBindingsTabContent", u"ManageMods"})
        {
            EXPECT_EQ(-1, defs.FindFile(name)) << std::string(name, name + std::char_traits<char16_t>::length(name));
        }
        EXPECT_EQ(0, TakeSaves());
    }

    // A screen put in the options slot takes its place; the options screen
    // given back keeps no registration, so the screens' end reports nothing.
    TEST_F(FrontEndOptionsTest, ReplacingTheOptionsScreenTakesBackItsRegistrations)
    {
        frontEnd.CreateScreens();
        std::unique_ptr<FrontEndScreen> old =
            frontEnd.ReplaceScreen(FrontEndScreenIndex::Options, std::make_unique<PlaceholderScreen>(u"Other"));
        ASSERT_NE(nullptr, dynamic_cast<OptionsScreen*>(old.get()));
        EXPECT_EQ(-1, defs.FindFile(u"OptionsScreen"));
        frontEnd.Update();
        frontEnd.DestroyScreens();
        old.reset();
        EXPECT_EQ(0, TakeSaves());
    }

    TEST_F(FrontEndOptionsTest, WithoutTheProgramsSourcesTheOptionsSlotIsAnEmptyScreen)
    {
        FrontEndServices services = frontEnd.GetServices();
        services.optionPages = nullptr;
        frontEnd.SetServices(services);
        frontEnd.CreateScreens();
        EXPECT_EQ(nullptr, Options());
        EXPECT_NE(nullptr, dynamic_cast<PlaceholderScreen*>(frontEnd.GetScreen(FrontEndScreenIndex::Options)));
        EXPECT_EQ(-1, defs.FindFile(u"OptionsScreen"));
        EXPECT_EQ(0, TakeSaves());
    }

    // The options screen's tab window (and the tab windows of its pages)
    // draw their active indicator from the animations the program hands the
    // front end; without them none is drawn.
    TEST_F(FrontEndOptionsTest, TheScreensTabWindowsTakeTheFrontEndsBrushAnimations)
    {
        BrushAnimationSystem animations;
        FrontEndServices services = frontEnd.GetServices();
        services.brushAnimations = &animations;
        frontEnd.SetServices(services);
        frontEnd.CreateScreens();
        ASSERT_NE(nullptr, Options());
        EXPECT_EQ(&animations, Options()->tabWindow.animations);
        frontEnd.DestroyScreens();

        services.brushAnimations = nullptr;
        frontEnd.SetServices(services);
        frontEnd.CreateScreens();
        ASSERT_NE(nullptr, Options());
        EXPECT_EQ(nullptr, Options()->tabWindow.animations);
        EXPECT_EQ(0, TakeSaves());
    }
}
