/*
 * Checks that a gamma value set in g_Settings reaches the device as a ramp table, that the ramp
 * maths holds at its extremes, and that MoviePlayer has one callback slot. In the first test the
 * value passes from the settings through the callback into GammaRamp and on to a recording device,
 * whose send count and last table are compared. The settings have to be set up before GammaRamp is
 * used and shut down after its callback is removed.
 */
#include "Engine/Render/GammaRamp.h"

#include "Engine/Core/Settings.h"
#include "Engine/Render/MoviePlayer.h"
#include "Support/RecordingDeviceScope.h"
#include "Support/ReportCapture.h"
#include "Support/ScopedEnvironment.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

namespace Kvar
{
    TEST(GammaRamp, TheRampGoesToTheDeviceOnCreationAndWhenGammaChanges)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::TempFolder folder;
        Kvar::Test::ScopedEnvironmentVariable root("KVAR_USER_DATA_ROOT", folder.Native().c_str());
        g_Settings.SetUp();
        // Set before the device exists, so the first table sent is the straight line: 512 * 0.5 =
        // 256 per entry.
        g_Settings.SetFloat(Settings::Index::Gamma, 0.5f);
        capture.TakeAll(); // the settings file's debug lines

        GammaRamp gamma;
        {
            Kvar::Test::RecordingDeviceScope scope({&gamma});
            EXPECT_EQ(1, scope.Device().GammaRampCount());
            const GammaRampTable& ramp = scope.Device().LastGammaRamp();
            for (int i : {0, 1, 128, 255})
            {
                EXPECT_EQ(256 * i, ramp.red[i]) << i;
                EXPECT_EQ(256 * i, ramp.green[i]) << i;
                EXPECT_EQ(256 * i, ramp.blue[i]) << i;
            }

            g_Settings.AddCallback(&gamma); // told of every setting once: Gamma among them
            EXPECT_EQ(2, scope.Device().GammaRampCount());
            g_Settings.SetInt(Settings::Index::VideoRefreshRate, 75);
            g_Settings.SetBool(Settings::Index::VideoIsWindowed, false);
            EXPECT_EQ(2, scope.Device().GammaRampCount()) << "other settings change nothing";
            g_Settings.SetFloat(Settings::Index::Gamma, 0.25f);
            EXPECT_EQ(3, scope.Device().GammaRampCount());
            // The slope is 512 * gamma, here 128 per entry, which makes the last one 32640.
            EXPECT_EQ(128 * 255, scope.Device().LastGammaRamp().blue[255]);
            // Above 0.5 the top entries would leave the 16-bit range: they stay white.
            g_Settings.SetFloat(Settings::Index::Gamma, 1.0f);
            // At slope 512 entry 100 is 51200 and still fits; entry 200 would be 102400 and is
            // held at 65535.
            EXPECT_EQ(512 * 100, scope.Device().LastGammaRamp().red[100]);
            EXPECT_EQ(0xFFFF, scope.Device().LastGammaRamp().red[200]);
            // Taken off while gamma is alive; g_Settings outlives this local object.
            g_Settings.RemoveCallback(&gamma);
        }
        // Without a device nothing is sent, and nothing is reported.
        gamma.Apply();
        g_Settings.SetDefaults(Settings::Group::All);
        g_Settings.ShutDown();
        capture.ExpectNone();
    }

    TEST(GammaRamp, RampsForGammasOutsideTheRange)
    {
        struct Case
        {
            float gamma;
            uint16_t entry1;
            uint16_t entry255;
        };
        // Negative gammas give the same black ramp as 0. At 1000 the slope is 512000, so even
        // entry 1 is capped, while entry 0 stays 0 at any slope.
        const Case cases[] = {{0.0f, 0, 0}, {-1.0f, 0, 0}, {0.5f, 256, 65280}, {1000.0f, 0xFFFF, 0xFFFF}};
        for (const Case& c : cases)
        {
            GammaRampTable ramp;
            GammaRamp::ComputeRamp(c.gamma, ramp);
            EXPECT_EQ(0, ramp.red[0]) << c.gamma;
            EXPECT_EQ(c.entry1, ramp.green[1]) << c.gamma;
            EXPECT_EQ(c.entry255, ramp.blue[255]) << c.gamma;
        }
    }

    TEST(MoviePlayer, OneCallbackAtATime)
    {
        Kvar::Test::ReportCapture capture;
        struct Screen final : MoviePlayerCallback
        {
            void OnMovieFinished() override {}
        } first, second;
        MoviePlayer player;
        EXPECT_EQ(nullptr, player.GetCallback());
        player.SetCallback(&first);
        EXPECT_EQ(&first, player.GetCallback());
        capture.ExpectNone();
        // Replacing a callback that is still set is reported, yet the new one takes the slot.
        player.SetCallback(&second);
        capture.Expect({u"callback == NULL"});
        EXPECT_EQ(&second, player.GetCallback());
        // Giving it up is no second callback.
        player.SetCallback(nullptr);
        player.SetCallback(&first);
        capture.ExpectNone();
    }
}
