/*
 * Checks how the camera controller's constants are loaded from, and written to, a settings file
 * under the user data folder, and how the controller copes with an extreme constant. The fixture
 * points the user data root at a temporary folder, so a call to Load reads and writes only there.
 * A test plants or edits the file, calls Load, then compares the members, the bytes on disk and
 * the captured reports. Each expected report has to be taken from the capture before a later check
 * that there are none.
 */
#include "Game/Render/CameraControllerConstants.h"

#include "Engine/Core/Settings.h"
#include "Engine/File/Directories.h"
#include "Game/Render/CameraController.h"
#include "Game/Render/GalaxyCamera.h"

#include "Support/ReportCapture.h"
#include "Support/ScopedEnvironment.h"
#include "Support/ScopedSettings.h"
#include "Support/ShownPath.h"
#include "Support/TempFolder.h"
#include "Support/TextBody.h"
#include "Support/UserFolderFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace Kvar
{
    namespace
    {
        // The file's keys in their order, after "Version".
        const std::vector<std::string> KEYS = {
            "secondsPerZoom", "minZoomPowerConstant", "maxZoomPowerConstant", "zoomMult", "slowZoomMult",
            "transitionTime", "transitionSplineExtension", "baseRotationSpeed", "maxRotationSpeed",
            "rotationDragRate", "baseStrafeSpeed", "maxStrafeSpeed", "strafeDragRate", "strafeDistanceToTargetScale",
            "noFreeRotateMinVerticalAngle", "noFreeRotateMaxVerticalAngle", "noFreeRotateHorizontalSnapBackBaseSpeed",
            "noFreeRotateMinHorizontalSnapBackSpeedMult", "cinematicStartDistMult", "cinematicStopDistMult",
            "shakeMaxDuration", "shakeMinDuration", "shakeFrameTime", "shake_xtrans", "shake_ytrans", "shake_ztrans",
            "shake_xrot", "shake_yrot", "shake_zrot", "destabilise_xtrans", "destabilise_ytrans", "destabilise_ztrans",
            "destabilise_xrot", "destabilise_yrot", "destabilise_zrot", "translationReductionFactorForFighters",
            "defaultRecenteringFactor", "entityRecenteringFactor", "zoomSpeedTargettingThreshold",
            "gravWellZoomMultiplier", "iconZoomTolerance", "zoomToCursorLocksOnMovingEntities",
            "zoomToCursorSnapsToEntities", "frontEndHorizontalOffsetPercentage", "frontEndVerticalOffsetPercentage",
            "frontEndVerticalDegreeAngle", "maxDistanceMult", "distanceToEntitySnap"};

        // The lines of a text file after its header, without line ends.
        std::vector<std::string> Lines(const std::string& file)
        {
            std::vector<std::string> lines;
            // Starts behind the fixed header, so the first line returned is the version line.
            size_t at = Kvar::Test::TEXT_FILE_HEADER.size();
            while (at < file.size())
            {
                // A last line without a line end gives npos: substr then takes the rest and the
                // position jumps to the file's size, which ends the loop. A closing line end adds
                // no empty line, so the count is exactly the version line plus the keys.
                const size_t end = file.find("\r\n", at);
                lines.push_back(file.substr(at, end - at));
                at = end == std::string::npos ? file.size() : end + 2;
            }
            return lines;
        }

        // The folder is declared before the environment variable because the variable's value is
        // the folder's path; on destruction the variable goes first, while the folder still
        // exists.
        class CameraControllerConstantsTest : public ::testing::Test
        {
        protected:
            std::string Relative() const
            {
                return Kvar::Test::UserFolderFileRelative(folder, Directories::Index::Setting, "plenthar.camera.setting");
            }
            std::u16string Shown() const { return Kvar::Test::ShownPath(folder.Path(Relative())); }
            void WriteFile(const std::string& body) const
            {
                // The path up to its last slash is the settings folder, made first so that the
                // file has somewhere to go.
                folder.MakeFolder(Relative().substr(0, Relative().rfind('/')));
                folder.WriteBytes(Relative(), Kvar::Test::TEXT_FILE_HEADER + body);
            }

            Kvar::Test::ReportCapture capture;
            Kvar::Test::TempFolder folder;
            Kvar::Test::ScopedEnvironmentVariable root{"KVAR_USER_DATA_ROOT", folder.Native().c_str()};
        };

        TEST_F(CameraControllerConstantsTest, AMissingFileIsWrittenWithTheDefaultsInKeyOrder)
        {
            CameraControllerConstants constants;
            EXPECT_TRUE(constants.Load());
            capture.Expect({Shown() + u" not found... New Version being created.\n"});
            const std::vector<std::string> lines = Lines(folder.ReadBytes(Relative()));
            // An assertion rather than an expectation, because the lines are indexed below.
            ASSERT_EQ(1 + KEYS.size(), lines.size());
            EXPECT_EQ("Version 34", lines[0]);
            for (size_t i = 0; i < KEYS.size(); ++i)
            {
                EXPECT_EQ(KEYS[i] + " ", lines[i + 1].substr(0, KEYS[i].size() + 1)) << i;
            }
            EXPECT_EQ("secondsPerZoom 1.000000", lines[1]);
            EXPECT_EQ("shake_yrot 0.018000", lines[28]);
            EXPECT_EQ("zoomToCursorSnapsToEntities TRUE", lines[43]);
            EXPECT_EQ("distanceToEntitySnap 100.000000", lines[48]);

            // A current file is read as it is and written nowhere.
            const std::string written = folder.ReadBytes(Relative());
            std::string edited = written;
            // 24 is the length of the replaced text: 15 letters, a space and the 8 characters of
            // 5.000000. Were the default another value, find would give npos and replace would
            // throw.
            edited.replace(edited.find("maxDistanceMult 5.000000"), 24, "maxDistanceMult 7.500000");
            folder.WriteBytes(Relative(), edited);
            CameraControllerConstants loaded;
            EXPECT_TRUE(loaded.Load());
            EXPECT_EQ(7.5f, loaded.maxDistanceMult);
            EXPECT_EQ(edited, folder.ReadBytes(Relative()));
            capture.ExpectNone();
        }

        TEST_F(CameraControllerConstantsTest, OtherVersionsAreWrittenAnewFromTheValuesInMemory)
        {
            // One below and one above the current 34: a newer file is treated like an older one,
            // down to the wording of the report.
            for (const char* version : {"33", "35"})
            {
                WriteFile(std::string("Version ") + version + "\r\nsecondsPerZoom 9.000000\r\n");
                CameraControllerConstants constants;
                // Set only in memory, while the file sets only secondsPerZoom. Afterwards 3.0 is
                // kept and the file's 9.0 is not taken, so nothing after the version line of such
                // a file reaches the members.
                constants.zoomMult = 3.0f;
                constants.Load();
                capture.Expect({u"Detected old version of " + Shown() + u"... New Version being created.\n"});
                EXPECT_EQ(1.0f, constants.secondsPerZoom);
                EXPECT_EQ(3.0f, constants.zoomMult);
                const std::vector<std::string> lines = Lines(folder.ReadBytes(Relative()));
                ASSERT_EQ(1 + KEYS.size(), lines.size()) << version;
                EXPECT_EQ("Version 34", lines[0]);
                EXPECT_EQ("zoomMult 3.000000", lines[4]);
            }
        }

        TEST_F(CameraControllerConstantsTest, ValuesThatWouldMakeTheCameraNonFiniteAreReportedAndDefaulted)
        {
            CameraControllerConstants defaults;
            // Loading with no file present writes a complete default file to edit; its report is
            // dropped.
            defaults.Load();
            capture.TakeAll();
            std::string file = folder.ReadBytes(Relative());
            // Replaces one line's value. The search starts with the newline so that the key must
            // open its line, and the + 1 steps over it. The key has to be in the file: a miss
            // would give npos + 1 = 0 and overwrite the start of the file.
            const auto set = [&file](const std::string& key, const std::string& value) {
                const size_t at = file.find("\n" + key + " ") + 1;
                const size_t end = file.find("\r\n", at);
                file.replace(at, end - at, key + " " + value);
            };
            set("minZoomPowerConstant", "1.000000");
            set("transitionTime", "0.000000");
            set("shakeMaxDuration", "inf");
            set("rotationDragRate", "-3.000000");
            folder.WriteBytes(Relative(), file);

            CameraControllerConstants constants;
            EXPECT_TRUE(constants.Load());
            const std::vector<Kvar::Test::CapturedReport> reports = capture.TakeAll();
            // Four values were edited but three are refused, and the reports come in key order,
            // not in the order of the edits. Load still returns true.
            ASSERT_EQ(3u, reports.size());
            EXPECT_NE(std::u16string::npos, reports[0].text.find(u"minZoomPowerConstant"));
            EXPECT_NE(std::u16string::npos, reports[0].text.find(u"above 1"));
            EXPECT_NE(std::u16string::npos, reports[1].text.find(u"transitionTime"));
            EXPECT_NE(std::u16string::npos, reports[2].text.find(u"shakeMaxDuration"));
            EXPECT_EQ(100.0f, constants.minZoomPowerConstant);
            EXPECT_EQ(7.5f, constants.transitionTime);
            EXPECT_EQ(4.0f, constants.shakeMaxDuration);
            // Odd but finite: taken as read.
            EXPECT_EQ(-3.0f, constants.rotationDragRate);
        }

        TEST_F(CameraControllerConstantsTest, AZoomPowerConstantOfOneLeavesTheDistanceFinite)
        {
            Kvar::Test::ScopedSettings settings({int(Settings::Index::ZoomSensitivity)});
            g_Settings.SetFloat(Settings::Index::ZoomSensitivity, 0.0f);
            GalaxyCamera camera;
            CameraController controller(0, &camera);
            // Written straight into the member, past the checks that Load makes, so the controller
            // itself has to cope with it.
            controller.GetConstants().minZoomPowerConstant = 1.0f;
            EXPECT_EQ(1.0f, controller.GetZoomPowerConstant());
            controller.BeginWheelZoom(false);
            // Asks for a zoom out. With a constant of 1 the steps leave the distance exactly at
            // its default, and no galaxy was given to this controller.
            for (int i = 0; i < 5; ++i)
            {
                controller.Update();
            }
            EXPECT_TRUE(std::isfinite(controller.GetDistanceToTarget()));
            EXPECT_EQ(CameraController::DEFAULT_DISTANCE, controller.GetDistanceToTarget());
            capture.ExpectNone();
        }
    }
}
