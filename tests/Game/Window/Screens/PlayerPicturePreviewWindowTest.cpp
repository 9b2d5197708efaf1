/*
 * Checks how a race slot and a stored picture index are turned into a portrait brush. The fixture
 * writes a picture definition, a manifest and two group files to the data folder, makes its own
 * picture system the game's and loads it. The lookup under test is static and takes no system, so
 * it depends on that installation. The destructor undoes both steps.
 */
#include "Game/Window/Screens/PlayerPicturePreviewWindow.h"

#include "Game/Player/PlayerPictureSystem.h"
#include "Support/TestRaceCatalog.h"
#include "../KitTestWorld.h"

#include <gtest/gtest.h>

#include <string>

namespace Kvar
{
    namespace
    {
        // The UTF-8 byte order mark and the tag line that open the text files written here. The
        // last hex escape ends at the T, which is no hex digit, so the literal needs no split.
        const std::string PREVIEW_HEADER = "\xEF\xBB\xBFTXT\r\n";

        // Three portraits, one per pixel row of the skin, for each race's group.
        std::string PictureGroup(int count)
        {
            std::string text = PREVIEW_HEADER + "pictureCount " + std::to_string(count) + "\r\n";
            for (const char* type :
                 {"LargeScreenPicture", "SmallScreenPicture", "BottomBarPicture", "ButtonIcon", "MediumScreenPicture"})
            {
                text += std::string(type) + "\r\n\ttextureName \"Skin\"\r\n\tstartTopLeft [ 0 , 0 ]\r\n\twidth 8\r\n"
                                            "\theight 1\r\n\trowItemCount 1\r\n\thorizontalStride 0\r\n"
                                            "\tverticalStride 1\r\n";
            }
            return text;
        }

        // The catalog's two playable races, RaceA and RaceB, with three portraits each.
        class PlayerPicturePreviewWindowTest : public Kvar::Test::KitTestWorld
        {
        protected:
            PlayerPicturePreviewWindowTest()
            {
                AddSkin();
                data.Folder().WriteBytes("Window/PlayerPicturesDef.playerPicturesDef",
                                         PREVIEW_HEADER + "defaultPlayerPictureGroupName \"RaceAPictures\"\r\n");
                data.Folder().WriteBytes("playerPictures.manifest",
                                         PREVIEW_HEADER + "fileCount 2\r\nfileName \"RaceAPictures.playerPictures\"\r\n"
                                                          "fileName \"RaceBPictures.playerPictures\"\r\n");
                data.Folder().WriteBytes("Window/RaceAPictures.playerPictures", PictureGroup(3));
                data.Folder().WriteBytes("Window/RaceBPictures.playerPictures", PictureGroup(3));
                // The files must be written before Load runs. The replaced system is kept because
                // the destructor has to put it back.
                m_Previous = PlayerPictureSystem::SetGameSystem(&pictures);
                pictures.Load();
                capture.TakeAll();
            }
            ~PlayerPicturePreviewWindowTest() override
            {
                // The member dies right after this body, so the game's pointer must not be left on
                // it.
                pictures.Unload();
                PlayerPictureSystem::SetGameSystem(m_Previous);
            }

            Kvar::Test::TestRaceCatalog races;
            PlayerPictureSystem pictures;
            PlayerPictureSystem* m_Previous = nullptr;
        };
    }

    // The stored index keeps growing while the portrait shown comes round
    // again; a race slot beyond the playable races and a negative index show none.
    TEST_F(PlayerPicturePreviewWindowTest, APortraitPerRaceWrapsRoundItsGroup)
    {
        Brush* first = PlayerPicturePreviewWindow::GetRacePicture(0, 0);
        ASSERT_NE(nullptr, first);
        EXPECT_NE(first, PlayerPicturePreviewWindow::GetRacePicture(0, 1));
        // Three portraits to a group: 3 % 3 is 0, the first portrait again.
        EXPECT_EQ(first, PlayerPicturePreviewWindow::GetRacePicture(0, 3));
        // 302 is 100 * 3 + 2, so it lands on the same portrait as index 2.
        EXPECT_EQ(PlayerPicturePreviewWindow::GetRacePicture(0, 2), PlayerPicturePreviewWindow::GetRacePicture(0, 302));
        EXPECT_NE(nullptr, PlayerPicturePreviewWindow::GetRacePicture(1, 4));
        EXPECT_EQ(nullptr, PlayerPicturePreviewWindow::GetRacePicture(2, 0)) << "two races only";
        EXPECT_EQ(nullptr, PlayerPicturePreviewWindow::GetRacePicture(0, -1));
        capture.TakeAll();
    }
}
