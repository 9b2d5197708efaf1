// The cursor's pictures on the recording device: one surface per picture
// at each reset, the plain pointer after it, the device touched only when
// the state changes, a state without its picture hiding the cursor, and
// every surface released at a loss.

#include "Support/RecordingDeviceScope.h"
#include "Support/ReportCapture.h"
#include "Support/TextureFolder.h"

#include "Game/Interaction/Cursor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Kvar
{
    namespace
    {
        using Lines = std::vector<std::string>;

        // The thirteen names set the counts expected below: 13 surfaces with the full list, 12
        // with one picture left out. A picture added here changes both numbers.
        const char* const IMAGES[] = {
            "Cursor.tga",
            "Cursor_Attack.tga",
            "Cursor_CapitalShip_Move.tga",
            "Cursor_CapitalShip_UseAbility.tga",
            "Cursor_ModulePlacement.tga",
            "Cursor_RightClickAttack.tga",
            "Cursor_RightClickMove.tga",
            "Cursor_Focus.tga",
            "Cursor_SetRallyPoint.tga",
            "Cursor_Ping.tga",
            "Cursor_AllyPingAttack.tga",
            "Cursor_AllyPingDefend.tga",
            "Cursor_InvalidAction.tga",
        };

        // Every picture in the "Textures" folder and the device's image
        // table, but the one left out.
        struct CursorImages
        {
            // A name given here has to equal an entry of IMAGES character for character; otherwise
            // nothing is left out and the set is complete.
            explicit CursorImages(const std::string& missing = "")
            {
                for (const char* image : IMAGES)
                {
                    if (image != missing)
                    {
                        textures.Add(image);
                        // The table is keyed by UTF-16 names. The picture names are plain ASCII,
                        // so widening them character by character gives the same name as the file
                        // in the folder.
                        setup.images[std::u16string(image, image + std::char_traits<char>::length(image))] = {
                            2, 32, 32, 1};
                    }
                }
            }
            Kvar::Test::TextureFolder textures;
            Kvar::Test::RecordingDeviceSetup setup;
        };

        // Walks the whole state table, so states without a picture are visited too and add 0. The
        // sum is the number of surfaces held at that moment.
        int SurfaceCount(const Cursor& cursor)
        {
            int count = 0;
            for (int state = 0; state < CursorRenderState::EnumSize; ++state)
            {
                count += cursor.GetRenderStateInfo(state).m_pD3DSurface != nullptr ? 1 : 0;
            }
            return count;
        }
    }

    TEST(CursorTest, AResetLoadsEveryPictureShowsThePointerAndALossReleasesThemAll)
    {
        Kvar::Test::ReportCapture reports;
        CursorImages images;
        Cursor cursor;
        // A new cursor stands at -1, which is no index into the state table, so the pointer state
        // seen after the reset must have been set by the reset.
        EXPECT_EQ(-1, cursor.GetRenderState());
        {
            // Opening the scope takes the cursor through a device reset, so its surfaces exist
            // from the next line on. The cursor is declared before the scope and therefore
            // outlives it.
            Kvar::Test::RecordingDeviceScope scope({&cursor}, images.setup);
            // State None has no picture and is never loaded.
            EXPECT_EQ(13u, scope.Device().Matching("CreateOffscreenPlainSurface 32 32 2 pool=0").size());
            EXPECT_EQ(Lines{"LoadSurfaceFromFile Cursor.tga ff000000"},
                      scope.Device().Matching("LoadSurfaceFromFile Cursor.tga"));
            EXPECT_EQ(13, SurfaceCount(cursor));
            EXPECT_EQ(CursorRenderState::Normal, cursor.GetRenderState());
            EXPECT_EQ(Lines{"ShowCursor 1"}, scope.Device().Matching("ShowCursor"));
            EXPECT_EQ(Lines{"SetCursorProperties 10 5 Cursor.tga"}, scope.Device().Matching("SetCursorProperties"));

            cursor.SetRenderState(CursorRenderState::Attack);
            // The log is cumulative: the pointer's line from the reset stays first and the new
            // state adds one line after it.
            EXPECT_EQ((Lines{"SetCursorProperties 10 5 Cursor.tga", "SetCursorProperties 8 1 Cursor_Attack.tga"}),
                      scope.Device().Matching("SetCursorProperties"));
            // The size of the whole log is compared, not just the cursor lines, so a device call
            // of whatever kind made for the repeated state would fail the test.
            const size_t logged = scope.Device().Log().size();
            cursor.SetRenderState(CursorRenderState::Attack);
            EXPECT_EQ(logged, scope.Device().Log().size());

            // The loss is signalled by hand while the scope is still open, because the device's
            // log, where the release shows, is read through the scope.
            cursor.OnDeviceLost();
            EXPECT_EQ(0, SurfaceCount(cursor));
            EXPECT_EQ(1u, scope.Device().Matching("Cursor_Focus.tga.Release").size());
        }
        reports.ExpectNone();
    }

    TEST(CursorTest, AStateWhosePictureIsMissingHidesTheCursor)
    {
        Kvar::Test::ReportCapture reports;
        CursorImages images("Cursor_Focus.tga");
        Cursor cursor;
        {
            Kvar::Test::RecordingDeviceScope scope({&cursor}, images.setup);
            // The data file lookup reports the missing file.
            EXPECT_EQ(1u, reports.TakeTexts().size());
            EXPECT_EQ(nullptr, cursor.GetRenderStateInfo(CursorRenderState::Focus).m_pD3DSurface);
            // Thirteen pictures less the one left out: a missing file costs its own state the
            // surface and leaves the others loaded.
            EXPECT_EQ(12, SurfaceCount(cursor));

            cursor.SetRenderState(CursorRenderState::Focus);
            EXPECT_EQ(Lines{"ShowCursor 0"}, scope.Device().Matching("ShowCursor 0"));
            cursor.SetRenderState(CursorRenderState::Normal);
            // One line comes from the reset and the second from leaving Focus, so the cursor
            // hidden for the missing picture is shown again by the next state that has one.
            EXPECT_EQ(2u, scope.Device().Matching("ShowCursor 1").size());
        }
        // No loss was signalled by hand here; the end of the scope alone makes the cursor give up
        // its surfaces.
        EXPECT_EQ(0, SurfaceCount(cursor));
        reports.ExpectNone();
    }

    TEST(CursorTest, WithoutADeviceNoSurfaceIsMadeAndAStateOutsideTheTableIsReported)
    {
        Kvar::Test::ReportCapture reports;
        Cursor cursor;
        cursor.SetRenderState(CursorRenderState::Focus);
        // The state is recorded even with no device to show it on.
        EXPECT_EQ(CursorRenderState::Focus, cursor.GetRenderState());
        EXPECT_EQ(0, SurfaceCount(cursor));
        // The states are None and the thirteen with pictures, indexes 0 to 13, so 14 is the first
        // index outside the table.
        cursor.SetRenderState(14);
        reports.Expect({u"i < MAX_SIZE"});
        EXPECT_FALSE(cursor.IsButtonDown(0));
        cursor.SetButtonState(2, Cursor::InputState::Down);
        EXPECT_TRUE(cursor.IsButtonDown(2));
        // Buttons 0 to 2 are in range. Index 3 is the first beyond them and brings the same bounds
        // report as the state table.
        cursor.SetButtonState(3, Cursor::InputState::Down);
        reports.Expect({u"i < MAX_SIZE"});
    }
}
