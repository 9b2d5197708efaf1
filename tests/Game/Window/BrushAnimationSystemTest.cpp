/*
 * Checks how brush animations are read from a definition file, laid out as frame brushes and
 * stepped by a clock. Each test puts a file into a temporary window data folder, loads it, sets
 * game or real time by hand and asks for the current brush, a call that may itself move the
 * animation on. Game time, the texture system and the report capture are shared by the whole
 * fixture, so every test has to account for the reports it causes and the textures it holds.
 */
#include "Game/Window/BrushAnimationSystem.h"

#include "Engine/Archive/FileArchive.h"
#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/Render/Texture/TextureSystem.h"
#include "Engine/Time/TimeSystem.h"
#include "Support/ArchiveRoundTrip.h"
#include "Support/FakeClock.h"
#include "Support/ReportCapture.h"
#include "Support/TempFolder.h"
#include "Support/TextBody.h"
#include "Support/WindowDataFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace Kvar
{
    namespace
    {
        using Type = BrushAnimationType;
        using Kvar::Test::WindowDataFolder;

        // Game time at 0 before and after each test; real time by hand.
        struct BrushAnimationTest : public ::testing::Test
        {
            BrushAnimationTest()
            {
                SetGameSeconds(0.0);
                // The texture files are in the folder before any test can call Load, which takes
                // uses of the textures it finds.
                for (const char* texture : {"CoinDrop.dds", "Overlay.dds", "TabIndicator.dds", "ReadyMarker.dds"})
                {
                    data.AddTexture(texture);
                }
            }
            ~BrushAnimationTest() override
            {
                // The frames hold uses of their textures, and the member itself is destroyed only
                // after this body has run, so without this Clear the count below would not be 0.
                animations.Clear();
                EXPECT_EQ(0, g_TextureSystem.GetFileTextureCount());
                SetGameSeconds(0.0);
            }

            void Load()
            {
                // The file must be in the folder before the system loads it. A test with its own
                // file adds that instead and calls animations.Load directly.
                data.AddFixture("BrushAnimation.brushanimations");
                animations.Load();
            }

            // The index of the frame the animation shows after one call.
            int FrameAfterCall(Type::Enum type)
            {
                const Brush* brush = animations.GetCurrentFrameBrush(type);
                const BrushAnimationSystem::AnimationFrameBrushes& frames = animations.GetFrames(type);
                // The brush is an element of the frame array, so the pointer difference is its
                // index. -1 stands for no brush. Because asking can step the animation, two calls
                // in a row are two chances to step.
                return brush != nullptr ? int(brush - frames.GetData()) : -1;
            }

            // Setting the game time logs one line, which must be the only
            // report since the last one taken.
            void SetGameSeconds(double seconds)
            {
                // The first argument is the same time in hundredths, so 1.0 second is passed as
                // 100.
                g_TimeSystem.SetGameTime(int(seconds * 100.0), seconds);
                // Taking the texts empties the capture, so a test that expects reports must take
                // them before it sets the time.
                const std::vector<std::u16string> texts = capture.TakeTexts();
                ASSERT_EQ(1u, texts.size());
                EXPECT_EQ(0u, texts[0].find(u"TimeSystem: GameTime Set."));
            }

            // Members are built in this order and destroyed in reverse, so the capture is there
            // before the others and outlasts them.
            Kvar::Test::ReportCapture capture;
            Kvar::Test::FakeClock clock;
            WindowDataFolder data;
            BrushAnimationSystem animations;
        };
    }

    TEST_F(BrushAnimationTest, FramesFillEachRowFromTheStartAndThenStepDown)
    {
        Load();
        // 7 frames of 16 x 18 from (10, 20), 3 per row, strides 20 and 24.
        const BrushAnimationSystem::AnimationFrameBrushes& frames = animations.GetFrames(Type::BottomWindowCoinDrop);
        ASSERT_EQ(7, frames.Size());
        // Frame f stands in column f % 3 and row f / 3. Frame 4 is column 1, row 1: left 10 + 20 =
        // 30, top 20 + 24 = 44. Frame 6 starts the third row at top 20 + 2 * 24 = 68.
        const int lefts[] = {10, 30, 50, 10, 30, 50, 10};
        const int tops[] = {20, 20, 20, 44, 44, 44, 68};
        for (int f = 0; f < 7; ++f)
        {
            for (const Brush::StateInfo& state : frames[f].states)
            {
                EXPECT_EQ(Rectangle(lefts[f], tops[f], lefts[f] + 16, tops[f] + 18), state.pixelBox) << f;
                ASSERT_NE(nullptr, state.texture);
                EXPECT_EQ(std::u16string(u"CoinDrop"), state.texture->GetName());
            }
        }
        // Each frame holds one use per state, and nothing else holds one.
        EXPECT_EQ(7 * Brush::STATE_COUNT, g_TextureSystem.FindFileTexture(u"CoinDrop")->GetRefCount());

        // Loading again without a Clear first gives back the old frames' uses.
        animations.Load();
        // Had the first load's frames kept their uses, the count would be 14 * STATE_COUNT here.
        EXPECT_EQ(7 * Brush::STATE_COUNT, g_TextureSystem.FindFileTexture(u"CoinDrop")->GetRefCount());

        animations.Clear();
        EXPECT_EQ(0, g_TextureSystem.GetFileTextureCount());
        EXPECT_EQ(0, animations.GetFrames(Type::BottomWindowCoinDrop).Size());
        // An animation whose frames are gone answers with null and makes no report, as the check
        // below confirms.
        EXPECT_EQ(nullptr, animations.GetCurrentFrameBrush(Type::BottomWindowCoinDrop));
        capture.ExpectNone();
    }

    TEST_F(BrushAnimationTest, ACallStepsAtMostOneFrameOnceAFrameTimeHasPassed)
    {
        Load();
        const Type::Enum coins = Type::BottomWindowCoinDrop; // 4 frames a second, on game time
        EXPECT_EQ(0, FrameAfterCall(coins));
        // A frame lasts 0.25 seconds, so 0.2 is too early and 0.3 is late enough.
        SetGameSeconds(0.2);
        EXPECT_EQ(0, FrameAfterCall(coins));
        SetGameSeconds(0.3);
        EXPECT_EQ(1, FrameAfterCall(coins));
        // The step just made restarts the wait, so a second call at the same time stays on frame
        // 1.
        EXPECT_EQ(1, FrameAfterCall(coins));
        // Two seconds without a call still make one step.
        SetGameSeconds(2.3);
        // Eight frame times have passed since 0.3, but a call does not catch up on missed frames:
        // it goes from 1 to 2, not to 9 % 7.
        EXPECT_EQ(2, FrameAfterCall(coins));
        // Past the last frame the animation starts again.
        for (int step = 3; step <= 7; ++step)
        {
            // Each round adds 0.3 seconds, just over one frame time. Step 3 is at 2.6 and step 7
            // at 3.8, where 7 % 7 brings back frame 0.
            SetGameSeconds(2.3 + 0.3 * (step - 2));
            EXPECT_EQ(step % 7, FrameAfterCall(coins));
        }

        // The game time going back (a new game) shows frame 0 at once.
        SetGameSeconds(0.1);
        EXPECT_EQ(0, FrameAfterCall(coins));
        // The wait now runs from the new, earlier time. Measured against the old 3.8, 0.4 would
        // still count as going back and show frame 0.
        SetGameSeconds(0.4);
        EXPECT_EQ(1, FrameAfterCall(coins));
        capture.ExpectNone();
    }

    TEST_F(BrushAnimationTest, TheFrontEndIndicatorsRunOnRealTimeAndTheOthersOnGameTime)
    {
        Load();
        // Each has at least two frames and steps within a second.
        const Type::Enum realTime[] = {Type::TabWindowActiveButtonIndicator, Type::PlayerSetupReadyToStartFalse};
        const Type::Enum gameTime[] = {Type::PirateRaidWarning, Type::OpenRelationshipWindowButtonOverlay};

        // Only real time moves here while game time stays at 0, so a step shows which clock an
        // animation follows. The first call already steps, so the wait does not begin with the
        // first call.
        clock.SetRealTime(1000);
        for (Type::Enum type : realTime)
        {
            EXPECT_EQ(1, FrameAfterCall(type)) << type;
        }
        for (Type::Enum type : gameTime)
        {
            EXPECT_EQ(0, FrameAfterCall(type)) << type;
        }

        // Now only game time moves. The real-time animations keep frame 1 because their clock has
        // stood still since their last step.
        SetGameSeconds(1.0);
        for (Type::Enum type : realTime)
        {
            EXPECT_EQ(1, FrameAfterCall(type)) << type;
        }
        for (Type::Enum type : gameTime)
        {
            EXPECT_EQ(1, FrameAfterCall(type)) << type;
        }
        capture.ExpectNone();
    }

    TEST_F(BrushAnimationTest, AnAnimationWithoutFramesOrRateNeverSteps)
    {
        Load();
        // No frames: no brush, and nothing to step.
        EXPECT_EQ(nullptr, animations.GetCurrentFrameBrush(Type::AutoCastEnabledOverlay));
        // Three frames at 0 frames a second stay on the first.
        SetGameSeconds(10.0);
        EXPECT_EQ(0, FrameAfterCall(Type::ResearchButtonOverlay));
        capture.ExpectNone();

        // A type outside the enum also gives null, but unlike an animation without frames it makes
        // a report.
        EXPECT_EQ(nullptr, animations.GetCurrentFrameBrush(Type::Enum(BrushAnimationType::EnumSize)));
        EXPECT_EQ(1u, capture.Count());
        capture.TakeAll();
    }

    TEST_F(BrushAnimationTest, NoFileMakesItBuildMoreThanTheFrameCap)
    {
        // The values sit at the ends of their ranges. Plain arithmetic would divide by zero with 0
        // frames per row and overflow when a width is added to a left of 2147483647, so loading
        // has to get through both.
        data.AddWindowFile("BrushAnimation.brushanimations",
                           Kvar::Test::TEXT_FILE_HEADER +
                               "animation-BottomWindowCoinDrop\r\n"
                               // -1 is how an unsigned field's largest value is written.
                               "\tnumFrames -1\r\n\ttextureName \"CoinDrop.dds\"\r\n"
                               "\tstartTopLeft [ 2147483647 , -2147483648 ]\r\n\twidth -1\r\n"
                               "\theight -1\r\n\tnumPerRow 0\r\n\thorizontalStride -1\r\n"
                               "\tverticalStride -1\r\n\tframesPerSecond -1\r\n");
        animations.Load();
        // Besides the labels of the other fourteen animations, which are missing:
        const std::vector<std::u16string> reports = capture.TakeTexts();
        EXPECT_NE(reports.end(), std::find(reports.begin(), reports.end(),
                                           u"Brush animation 'BottomWindowCoinDrop' asks for 4294967295 frames; only "
                                           u"the first 1024 are built.\n"));
        EXPECT_EQ(int(BrushAnimationSystem::MAX_FRAMES), animations.GetFrames(Type::BottomWindowCoinDrop).Size());
        SetGameSeconds(1.0);
        // At 4294967295 frames a second a huge number of frame times fits in one second, yet the
        // call still makes a single step.
        EXPECT_EQ(1, FrameAfterCall(Type::BottomWindowCoinDrop));
    }

    TEST_F(BrushAnimationTest, TheFileReadsAndWritesBackAsWritten)
    {
        Load();
        Kvar::Test::TempFolder folder;
        FileArchiveSystem archives;
        FileArchive* archive = archives.OpenForWrite(folder.Path("out").c_str(), ArchiveForm::Text, false);
        ASSERT_NE(nullptr, archive);
        animations.WriteInfos(*archive);
        // The archive is closed before the file is read back, so that everything written is in it.
        archives.CloseArchive(archive);
        EXPECT_EQ(WindowDataFolder::ReadFixture("BrushAnimation.brushanimations"), folder.ReadBytes("out"));

        // A copy, so the round trip cannot change the system's own definition.
        BrushAnimationSystem::BrushAnimationInfo info = animations.GetInfo(Type::BottomWindowCoinDrop);
        Kvar::Test::ExpectArchiveRoundTrip(info, u"animation");
        capture.ExpectNone();
    }

    TEST_F(BrushAnimationTest, AnUnreadableFileLeavesEveryAnimationAsItWas)
    {
        Load();
        data.AddWindowFile("BrushAnimation.brushanimations", "garbage");
        // Clear drops the frames but keeps the definitions. The failed Load then builds from
        // those, which is why 7 frames are back below.
        animations.Clear();
        animations.Load();
        EXPECT_EQ(1u, capture.Count()); // the form is not recognised
        capture.TakeAll();
        EXPECT_EQ(7u, animations.GetInfo(Type::BottomWindowCoinDrop).numFrames);
        EXPECT_EQ(7, animations.GetFrames(Type::BottomWindowCoinDrop).Size());
    }
}
