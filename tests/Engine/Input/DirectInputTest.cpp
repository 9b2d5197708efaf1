/*
 * Drives DirectInput from raw values set in a fake device set and compares the callbacks, written
 * down as text by an InputJournal, with expected lines. Create takes the devices, Update passes on
 * what they hold, and Release has to come before the object is destroyed. A ReportCapture stands
 * beside each created input, so a failed internal check shows up as an expected or unexpected
 * report. The hat conversion is tested alone, since it is a static function that needs no device.
 */
#include "Engine/Input/DirectInput.h"
#include "Engine/Debug/GccWarnings.h"
#include "Support/ReportCapture.h"
#include "Support/TestInputDevices.h"

#include "InputJournal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Kvar
{
    namespace
    {
        using Lines = std::vector<std::string>;

        // Members are destroyed in reverse order, so input goes before the devices and the capture
        // it was used with.
        struct GamePad : public ::testing::Test
        {
            GamePad()
            {
                devices.gamePadNames = {u"Stick", u"Wheel"};
                input.Create(devices);
            }

            // The destructor body runs while all members are still alive, so the devices are there
            // when input lets go of them.
            ~GamePad() override { input.Release(); }

            Kvar::Test::ReportCapture capture;
            Kvar::Test::TestInputDevices devices;
            DirectInput input;
            Kvar::Test::InputJournal journal;
        };
    }

    TEST_F(GamePad, AxesAreScaledWithADeadZoneEveryFrame)
    {
        ASSERT_TRUE(input.HasGamePad());
        EXPECT_EQ(2, input.GetGamePadNames().Size());
        // A raw 1000 becomes 1.0 and -300 becomes -0.3. 150 and the slider's -199 lie in the dead
        // zone, so they give zero instead of 0.15 and -0.199. The slider follows the six axes as
        // index 6.
        devices.gamePad.axes[0] = 150;
        devices.gamePad.axes[1] = -300;
        devices.gamePad.axes[5] = 1000;
        devices.gamePad.sliders[0] = -199;
        devices.gamePad.hats[0] = 65535;
        // Nothing changes between the two frames, yet both must give all seven lines: axes are not
        // filtered by change.
        for (int frame = 0; frame < 2; ++frame)
        {
            input.Update(journal);
            EXPECT_EQ((Lines{"GamePadAxis 0 0 0.000000", "GamePadAxis 0 1 -0.300000", "GamePadAxis 0 2 0.000000",
                             "GamePadAxis 0 3 0.000000", "GamePadAxis 0 4 0.000000", "GamePadAxis 0 5 1.000000",
                             "GamePadAxis 0 6 0.000000"}),
                      journal.Take("GamePadAxis"));
        }
        EXPECT_EQ(2, input.GetFrameCount());
        capture.ExpectNone();
    }

    TEST_F(GamePad, ButtonsAndTheHatReportChanges)
    {
        // Everything but the axes, which pass every frame.
        auto takeChanges = [this] {
            // Take empties the journal, so each call sees only what arrived since the one before.
            Lines changes;
            for (const std::string& line : journal.Take())
            {
                if (line.rfind("GamePadAxis", 0) != 0)
                {
                    changes.push_back(line);
                }
            }
            return changes;
        };
        devices.gamePad.buttons[0] = 0x80;
        devices.gamePad.buttons[127] = 0x80;
        devices.gamePad.hats[0] = 9000;
        input.Update(journal);
        EXPECT_EQ((Lines{"GamePadButton 0 0 1", "GamePadButton 0 127 1", "GamePadHat 0 0 1 0"}), takeChanges());
        // Button 127 stays held, so the next update must not mention it again.
        devices.gamePad.buttons[0] = 0;
        // Centred after 9000.
        devices.gamePad.hats[0] = 65535;
        input.Update(journal);
        EXPECT_EQ((Lines{"GamePadButton 0 0 0", "GamePadHat 0 0 0 0"}), takeChanges());
        input.Update(journal);
        EXPECT_EQ(Lines{}, takeChanges());
        capture.ExpectNone();
    }

    // The hat value is an angle in hundredths of a degree, clockwise from up, and y grows
    // downward: 9000 gives (1, 0) and 18000 gives (0, 1). 100 is not one of the eight steps of
    // 4500, so it gives (0, 0) just as the centred 65535 does.
    TEST(DirectInput, HatDirections)
    {
        const struct
        {
            uint32_t hat;
            int x, y;
        } cases[] = {{0, 0, -1},     {4500, 1, -1}, {9000, 1, 0},   {13500, 1, 1},  {18000, 0, 1},
                     {22500, -1, 1}, {27000, -1, 0}, {31500, -1, -1}, {65535, 0, 0}, {100, 0, 0}};
        for (const auto& each : cases)
        {
            // 7 is never a direction, so the centred cases pass only if the function writes both
            // outputs.
            int x = 7;
            int y = 7;
            DirectInput::HatToDirection(each.hat, x, y);
            EXPECT_EQ(each.x, x) << each.hat;
            EXPECT_EQ(each.y, y) << each.hat;
        }
    }

    TEST(DirectInput, KeyboardAndMouseAreAcquiredOnce)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::TestInputDevices devices;
        devices.hasKeyboard = true;
        devices.hasMouse = true;
        // g++ 12's false -Wrestrict inside std::string (Engine/Debug/GccWarnings.h).
        KVAR_GCC_IGNORE_BEGIN("-Wrestrict")
        devices.keyNames[30] = u"A";
        KVAR_GCC_IGNORE_END
        DirectInput input;
        Kvar::Test::InputJournal journal;
        input.Create(devices);
        // The second update must find both devices still acquired, which keeps the counts below at
        // 1.
        input.Update(journal);
        input.Update(journal);
        EXPECT_EQ(1, devices.keyboardAcquires);
        EXPECT_EQ(1, devices.mouseAcquires);
        EXPECT_EQ(Lines{}, journal.Take());

        EXPECT_EQ(std::u16string(u"A"), input.GetKeyName(30).Get());
        // A key in range without a name gives an empty string and no report; the keys 0 and 256
        // below, just outside the range, give the same string but one report each.
        EXPECT_EQ(std::u16string(u""), input.GetKeyName(31).Get());
        capture.ExpectNone();
        EXPECT_EQ(std::u16string(u""), input.GetKeyName(0).Get());
        EXPECT_EQ(std::u16string(u""), input.GetKeyName(256).Get());
        capture.Expect({u"keyID != 0", u"keyID < 256"});
        input.Release();
    }

    TEST(DirectInput, WithoutDevicesNothingIsReadAndAKeyHasNoName)
    {
        Kvar::Test::ReportCapture capture;
        DirectInput input;
        Kvar::Test::InputJournal journal;
        input.Create(Platform::GetInputDevices());
        input.Update(journal);
        EXPECT_FALSE(input.HasKeyboard());
        EXPECT_FALSE(input.IsKeyboardAcquired());
        EXPECT_EQ(Lines{}, journal.Take());
        // Without a keyboard the name is empty too, but here the call is reported even though key
        // 30 is in range.
        EXPECT_EQ(std::u16string(u""), input.GetKeyName(30).Get());
        capture.Expect({u"m_pKeyboard != NULL"});
        input.Release();
    }

    TEST(DirectInput, DestroyedHoldingADeviceIsReported)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::TestInputDevices devices;
        devices.hasKeyboard = true;
        {
            // The inner scope destroys input before the capture is checked, with no call to
            // Release. The keyboard is the only device enabled, and it is reported along with the
            // DirectInput object.
            DirectInput input;
            input.Create(devices);
        }
        capture.Expect({u"m_pDI == NULL", u"m_pKeyboard == NULL"});
    }
}
