// Player themes and pictures: definitions, manifests, group files, the
// references that resolve to their brushes, unload and hot reload.

#include "Game/Player/PlayerPictureRef.h"
#include "Game/Player/PlayerPictureSystem.h"
#include "Game/Player/PlayerThemeRef.h"
#include "Game/Player/PlayerThemeSystem.h"

#include "Engine/Render/Texture/TextureSystem.h"
#include "Support/ArchiveRoundTrip.h"
#include "Support/ReportCapture.h"
#include "Support/TextureFolder.h"
#include "Support/ShownPath.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Kvar
{
    namespace
    {
        // A UTF-8 byte order mark and a TXT line, which open each definition, manifest and group
        // file written here. The hex escape ends at BF only because T is no hex digit; a letter
        // from A to F in its place would be read into the escape.
        const std::string HEADER = "\xEF\xBB\xBFTXT\r\n";

        // Writes the block for one brush type. Brush i sits in column i % rowItemCount and row i /
        // rowItemCount, so its left edge is 10 + 18 * column and its top is 20 + 12 * row. The
        // strides exceed the 16 by 8 size, which leaves gaps of 2 and 4 pixels, so a mix-up of
        // size and stride shows in the boxes.
        std::string Layout(const std::string& label, const std::string& texture, int rowItemCount = 4)
        {
            return label + "\r\n\ttextureName \"" + texture + "\"\r\n\tstartTopLeft [ 10 , 20 ]\r\n\twidth 16\r\n" +
                   "\theight 8\r\n\trowItemCount " + std::to_string(rowItemCount) +
                   "\r\n\thorizontalStride 18\r\n\tverticalStride 12\r\n";
        }

        // The count is only written as text and not checked against the layouts, so a test can ask
        // for two billion themes and still get a tiny file. The four types share one texture and
        // one layout.
        std::string ThemeGroup(int count, int rowItemCount = 4)
        {
            std::string text = HEADER + "themeCount " + std::to_string(count) + "\r\n";
            for (const char* type : {"Icon", "IconOverlay", "Picture", "PlanetIcon"})
            {
                text += Layout(type, "ThemeTexture", rowItemCount);
            }
            return text;
        }

        // Works as ThemeGroup does, with five types on one shared texture and always four brushes
        // to a row.
        std::string PictureGroup(int count)
        {
            std::string text = HEADER + "pictureCount " + std::to_string(count) + "\r\n";
            for (const char* type :
                 {"LargeScreenPicture", "SmallScreenPicture", "BottomBarPicture", "ButtonIcon", "MediumScreenPicture"})
            {
                text += Layout(type, "PictureTexture");
            }
            return text;
        }

        // Takes fileCount from the list, so the count and the entries always agree, and an empty
        // list gives a manifest with a count of 0. Names go in unescaped, so a backslash reaches
        // the parser as it is.
        std::string Manifest(const std::vector<std::string>& names)
        {
            std::string text = HEADER + "fileCount " + std::to_string(names.size()) + "\r\n";
            for (const std::string& name : names)
            {
                text += "fileName \"" + name + "\"\r\n";
            }
            return text;
        }

        // A data set of both systems, installed as the game's while it lives
        // and unloaded before it goes.
        class DataSet
        {
        public:
            // Prepares the textures and both definition files but loads nothing. A test writes its
            // group files and manifests first and then calls Load on the system it needs.
            DataSet()
            {
                textures.Add("ThemeTexture.dds");
                textures.Add("PictureTexture.dds");
                // The names here decide which groups the tests see as default and special: a test
                // that expects index 0 or 1 has to write GroupA or Special under exactly that
                // name.
                Write("Window/PlayerThemesDef.playerThemesDef",
                      HEADER + "defaultPlayerThemeGroupName \"GroupA\"\r\nspecialPlayerThemeGroupName \"Special\"\r\n"
                               "unownedThemeIndex 1\r\nunknownThemeIndex 2\r\n");
                Write("Window/PlayerPicturesDef.playerPicturesDef",
                      HEADER + "defaultPlayerPictureGroupName \"Faces\"\r\n");
                // The references are given no system, only a group name and an index, so the
                // systems under test have to be installed as the game's before a reference can
                // resolve against them.
                m_PreviousThemes = PlayerThemeSystem::SetGameSystem(&themes);
                m_PreviousPictures = PlayerPictureSystem::SetGameSystem(&pictures);
            }
            // Both systems unload while the texture folder still exists, and the earlier systems
            // are put back so that the game's pointers don't outlive the members they point to.
            ~DataSet()
            {
                themes.Unload();
                pictures.Unload();
                PlayerThemeSystem::SetGameSystem(m_PreviousThemes);
                PlayerPictureSystem::SetGameSystem(m_PreviousPictures);
            }

            // Changes the file on disk only. A loaded system keeps its old contents until Load or
            // OnFileChanged runs, which the reload test relies on when it writes the same path
            // twice.
            void Write(const std::string& relative, const std::string& bytes) const
            {
                textures.Folder().WriteBytes(relative, bytes);
            }
            std::u16string Path(const std::string& relative = "") const { return textures.Folder().Path(relative); }

            // Declared before the systems because members are destroyed in reverse order: the
            // folder has to outlast both.
            Kvar::Test::TextureFolder textures;
            PlayerThemeSystem themes;
            PlayerPictureSystem pictures;

        private:
            // Not owned; kept only to be reinstalled by the destructor.
            PlayerThemeSystem* m_PreviousThemes;
            PlayerPictureSystem* m_PreviousPictures;
        };

        // Fills in only the two fields; the brush is looked up later, when the test calls
        // GetTheme.
        PlayerThemeRef ThemeRef(const char16_t* group, int index)
        {
            PlayerThemeRef ref;
            ref.groupName = group;
            ref.themeIndex = index;
            return ref;
        }

        PlayerPictureRef PictureRef(const char16_t* group, int index)
        {
            PlayerPictureRef ref;
            ref.groupName = group;
            ref.pictureIndex = index;
            return ref;
        }
    }

    TEST(PlayerThemes, AnEmptyManifestGivesNoGroupsAndEveryReferenceNull)
    {
        Kvar::Test::ReportCapture capture;
        DataSet data;
        data.Write("playerThemes.manifest", Manifest({}));
        data.Write("playerPictures.manifest", Manifest({}));
        data.themes.Load();
        data.pictures.Load();
        EXPECT_EQ(0, data.themes.GetGroupCount());
        // The definition names GroupA and Special, but with no groups loaded neither name can be
        // found, so both indexes are -1.
        EXPECT_EQ(-1, data.themes.GetDefaultGroupIndex());
        EXPECT_EQ(-1, data.themes.GetSpecialGroupIndex());
        EXPECT_EQ(-1, data.pictures.GetDefaultGroupIndex());
        // The definition is read even though the manifest is empty, so its values don't depend on
        // the groups.
        EXPECT_EQ(u"Special", std::u16string(data.themes.GetDefinition().specialPlayerThemeGroupName.Get()));
        EXPECT_EQ(2, data.themes.GetDefinition().unknownThemeIndex);
        PlayerThemeRef theme = ThemeRef(u"GroupA", 0);
        PlayerPictureRef picture = PictureRef(u"Faces", 0);
        for (int type = 0; type < PlayerThemeType::EnumSize; ++type)
        {
            EXPECT_EQ(nullptr, theme.GetTheme(type));
        }
        EXPECT_EQ(nullptr, picture.GetPicture(PlayerPictureType::ButtonIcon));
        // A default group that is named but absent is not reported as an error.
        capture.ExpectNone();
    }

    TEST(PlayerThemes, GroupsResolveByExactNameAndIndexesWrap)
    {
        Kvar::Test::ReportCapture capture;
        DataSet data;
        // Three themes with two to a row force a second row, which the box check needs. Special
        // gets a different count, so the two groups can't be confused.
        data.Write("Window/GroupA.playerThemes", ThemeGroup(3, 2));
        data.Write("Window/Special.playerThemes", ThemeGroup(4));
        data.Write("playerThemes.manifest", Manifest({"GroupA.playerThemes", "Special.playerThemes"}));
        data.themes.Load();
        ASSERT_EQ(2, data.themes.GetGroupCount());
        // Group indexes follow the order of the manifest: GroupA is listed first and Special
        // second.
        EXPECT_EQ(0, data.themes.GetDefaultGroupIndex());
        EXPECT_EQ(1, data.themes.GetSpecialGroupIndex());
        EXPECT_EQ(-1, data.themes.FindGroupIndex(u"groupa"));

        const PlayerThemeGroup& group = *data.themes.GetGroup(0);
        EXPECT_EQ(u"GroupA", std::u16string(group.GetName().Get()));
        EXPECT_EQ(3, group.GetCount());
        // Two to a row: (10, 20), (28, 20), then the next row at (10, 32).
        const DynamicArray<Brush>& icons = group.GetType(PlayerThemeType::Icon).brushes;
        ASSERT_EQ(3, icons.Size());
        // The corners are left, top, right and bottom: the first box ends at 10 + 16 = 26 and 20 +
        // 8 = 28, the second starts at 10 + 18 = 28, and the third drops to 20 + 12 = 32.
        const Rectangle boxes[] = {Rectangle(10, 20, 26, 28), Rectangle(28, 20, 44, 28), Rectangle(10, 32, 26, 40)};
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_EQ(boxes[i], icons[i].states[0].pixelBox) << i;
        }

        struct Case
        {
            int index;
            int brush; // -1: NULL
        };
        // With three themes, index 3 wraps to 3 % 3 = 0 and 5 wraps to 5 % 3 = 2. A negative index
        // doesn't wrap and gives null, unlike in the picture groups.
        for (const Case& c : {Case{0, 0}, Case{2, 2}, Case{3, 0}, Case{5, 2}, Case{-1, -1}})
        {
            SCOPED_TRACE(c.index);
            PlayerThemeRef ref = ThemeRef(u"GroupA", c.index);
            const Brush* expected = c.brush < 0 ? nullptr : &group.GetType(PlayerThemeType::Picture).brushes[c.brush];
            // Compares addresses, so the reference has to return the group's own brush and not an
            // equal copy.
            EXPECT_EQ(expected, ref.GetTheme(PlayerThemeType::Picture));
        }
        PlayerThemeRef wrongCase = ThemeRef(u"groupa", 0);
        EXPECT_EQ(nullptr, wrongCase.GetTheme(PlayerThemeType::Icon));
        capture.ExpectNone();
    }

    TEST(PlayerPictures, NegativeIndexesCountFromTheEnd)
    {
        Kvar::Test::ReportCapture capture;
        DataSet data;
        data.Write("Window/Faces.playerPictures", PictureGroup(10));
        data.Write("playerPictures.manifest", Manifest({"Faces.playerPictures"}));
        data.pictures.Load();
        ASSERT_EQ(0, data.pictures.GetDefaultGroupIndex());
        const PlayerPictureGroup& group = *data.pictures.GetGroup(0);
        const DynamicArray<Brush>& buttons = group.GetType(PlayerPictureType::ButtonIcon).brushes;
        // The expected values for negative indexes fit 9 - (-index % 10): -1 gives 8, -10 gives 9
        // and -11 gives 8 again. So -1 is the last picture but one, not the last. Positive indexes
        // wrap plainly, 13 to 3.
        for (auto [index, brush] : {std::pair{-1, 8}, {-10, 9}, {13, 3}, {0, 0}, {-11, 8}})
        {
            SCOPED_TRACE(index);
            EXPECT_EQ(&buttons[brush], group.GetPicture(index, PlayerPictureType::ButtonIcon));
            PlayerPictureRef ref = PictureRef(u"Faces", index);
            // The same answer is asked for through a reference, so the group and the reference
            // must agree on the wrapping.
            EXPECT_EQ(&buttons[brush], ref.GetPicture(PlayerPictureType::ButtonIcon));
        }
        // The index is valid here; the type alone makes the result null.
        EXPECT_EQ(nullptr, group.GetPicture(0, PlayerPictureType::Invalid));
        capture.ExpectNone();
    }

    TEST(PlayerThemes, AReloadThatDropsAGroupLeavesItsReferencesNull)
    {
        Kvar::Test::ReportCapture capture;
        DataSet data;
        data.Write("Window/GroupA.playerThemes", ThemeGroup(2));
        data.Write("Window/GroupB.playerThemes", ThemeGroup(2));
        data.Write("playerThemes.manifest", Manifest({"GroupA.playerThemes", "GroupB.playerThemes"}));
        data.themes.Load();
        PlayerThemeRef refA = ThemeRef(u"GroupA", 1);
        PlayerThemeRef refB = ThemeRef(u"GroupB", 1);
        // Resolving B before the reload matters: a brush remembered from this lookup would be
        // stale afterwards, so the later null shows that the reference notices the change.
        ASSERT_NE(nullptr, refB.GetTheme(PlayerThemeType::Icon));

        // The manifest drops B.
        data.Write("playerThemes.manifest", Manifest({"GroupA.playerThemes"}));
        // The manifest as it was found: at the root of the search path.
        const std::u16string manifest = data.Path() + u"\\.\\playerThemes.manifest";
        // True means that the system recognised the path as one of its own and acted on it. The
        // path has to be spelled as the search found it, with the dot folder in the middle.
        EXPECT_TRUE(data.themes.OnFileChanged(manifest.c_str()));
        capture.Expect({u"Player Themes Def Reloaded: " + Kvar::Test::ShownPath(manifest)});
        ASSERT_EQ(1, data.themes.GetGroupCount());
        EXPECT_EQ(nullptr, refB.GetTheme(PlayerThemeType::Icon));
        // GroupA is still at index 0 after the reload, and its reference gives the brush now held
        // there.
        EXPECT_EQ(&data.themes.GetGroup(0)->GetType(PlayerThemeType::Icon).brushes[1],
                  refA.GetTheme(PlayerThemeType::Icon));

        // A group file reloads in place: more themes, the same group.
        data.Write("Window/GroupA.playerThemes", ThemeGroup(5));
        const std::u16string groupPath = data.Path("Window/GroupA.playerThemes");
        EXPECT_TRUE(data.themes.OnFileChanged(groupPath.c_str()));
        capture.Expect({u"Player Themes Reloaded: " + Kvar::Test::ShownPath(groupPath)});
        EXPECT_EQ(5, data.themes.GetGroup(0)->GetCount());
        // A path that is neither the manifest nor a theme group returns false and adds no report,
        // which the last check confirms.
        EXPECT_FALSE(data.themes.OnFileChanged(data.Path("Window/Other.txt").c_str()));
        capture.ExpectNone();
    }

    TEST(PlayerThemes, ManifestNamesAreFileNamesOnly)
    {
        Kvar::Test::ReportCapture capture;
        DataSet data;
        data.Write("Window/GroupA.playerThemes", ThemeGroup(1));
        // Two entries with a folder part are treated differently: the first is reported and
        // skipped, the second is cut down to its file name. No Sub folder is written, so the group
        // can only load from Window.
        data.Write("playerThemes.manifest", Manifest({"..\\x", "Sub\\GroupA.playerThemes"}));
        data.themes.Load();
        const std::u16string manifest = data.Path() + u"\\.\\playerThemes.manifest";
        capture.Expect({manifest + u": the fileName '..\\x' is not a plain file name; it is ignored.\n"});
        // The folder is dropped: the group comes from "Window".
        ASSERT_EQ(1, data.themes.GetGroupCount());
        EXPECT_EQ(u"GroupA", std::u16string(data.themes.GetGroup(0)->GetName().Get()));
        capture.ExpectNone();
    }

    TEST(PlayerThemes, AHostileCountLeavesTheGroupEmpty)
    {
        Kvar::Test::ReportCapture capture;
        DataSet data;
        // The number still fits a 32-bit int, whose limit is 2147483647, so it is the size of the
        // count that is refused and not its parsing.
        data.Write("Window/Huge.playerThemes", ThemeGroup(2000000000));
        data.Write("playerThemes.manifest", Manifest({"Huge.playerThemes"}));
        data.themes.Load();
        // Checks that there is exactly one report and leaves its wording open. Taking the reports
        // also clears them, so the final check covers only what comes later.
        ASSERT_EQ(1u, capture.TakeAll().size());
        ASSERT_EQ(1, data.themes.GetGroupCount());
        // The group stays registered under its name with a count of 0. Resolving index 0 in it
        // must give null, since there is no brush to return and no count to wrap by.
        EXPECT_EQ(0, data.themes.GetGroup(0)->GetCount());
        PlayerThemeRef ref = ThemeRef(u"Huge", 0);
        EXPECT_EQ(nullptr, ref.GetTheme(PlayerThemeType::Icon));
        capture.ExpectNone();
    }

    TEST(PlayerThemes, UnloadGivesEveryTextureBack)
    {
        Kvar::Test::ReportCapture capture;
        // Measured before the data set exists, so textures loaded elsewhere don't disturb the
        // comparison.
        const int texturesBefore = g_TextureSystem.GetFileTextureCount();
        {
            DataSet data;
            data.Write("Window/GroupA.playerThemes", ThemeGroup(3));
            data.Write("Window/Faces.playerPictures", PictureGroup(2));
            data.Write("playerThemes.manifest", Manifest({"GroupA.playerThemes"}));
            data.Write("playerPictures.manifest", Manifest({"Faces.playerPictures"}));
            data.themes.Load();
            data.pictures.Load();
            // Only two textures are added although nine layouts name one: the four theme types
            // share the first and the five picture types the second.
            EXPECT_EQ(texturesBefore + 2, g_TextureSystem.GetFileTextureCount());
            // Unloaded by hand so that the counts can be checked while the systems still exist.
            // The destructor unloads them again, so a second Unload has to do no harm.
            data.themes.Unload();
            data.pictures.Unload();
            EXPECT_EQ(texturesBefore, g_TextureSystem.GetFileTextureCount());
            EXPECT_EQ(0, data.themes.GetGroupCount());
            EXPECT_EQ(-1, data.themes.GetDefaultGroupIndex());
        }
        // Stands outside the inner scope so that reports made while the data set is destroyed are
        // caught too.
        capture.ExpectNone();
    }

    TEST(PlayerThemeRef, SavesItsIndexAndGroupAndResolvesAgainAfterARead)
    {
        Kvar::Test::ReportCapture capture;
        DataSet data;
        data.Write("Window/GroupA.playerThemes", ThemeGroup(2));
        data.Write("Window/GroupB.playerThemes", ThemeGroup(2));
        data.Write("playerThemes.manifest", Manifest({"GroupA.playerThemes", "GroupB.playerThemes"}));
        data.themes.Load();
        PlayerThemeRef ref = ThemeRef(u"GroupA", 1);
        // Resolved once before the read, so that the later check shows the reference dropping its
        // earlier result for GroupA.
        ASSERT_EQ(&data.themes.GetGroup(0)->GetType(0).brushes[1], ref.GetTheme(0));

        PlayerThemeRef other = ThemeRef(u"GroupB", -1);
        const std::string text = Kvar::Test::WriteArchiveFile(other, u"themeRef", ArchiveForm::Text, false);
        // Fixes the text layout: the index comes before the group name, each on a line with one
        // tab, and -1 is saved as it stands, not wrapped or clamped.
        EXPECT_NE(std::string::npos, text.find("\tthemeIndex -1\r\n\tgroupName \"GroupB\"\r\n")) << text;
        // The binary pass uses index 0, because a theme reference with -1 would resolve to null
        // and prove nothing about the read.
        other.themeIndex = 0;
        const std::string bytes = Kvar::Test::WriteArchiveFile(other, u"themeRef", ArchiveForm::Binary, false);
        Kvar::Test::ReadArchiveFile(bytes, ref, u"themeRef", false);
        EXPECT_EQ(&data.themes.GetGroup(1)->GetType(0).brushes[0], ref.GetTheme(0));

        // No picture group is loaded in this test, so only the saved fields are compared. Writing
        // and reading a reference doesn't need its group to exist.
        PlayerPictureRef picture = PictureRef(u"Faces", -1);
        PlayerPictureRef again;
        Kvar::Test::ReadArchiveFile(Kvar::Test::WriteArchiveFile(picture, u"pictureRef", ArchiveForm::Text, false),
                                    again, u"pictureRef", false);
        EXPECT_EQ(-1, again.pictureIndex);
        EXPECT_EQ(u"Faces", std::u16string(again.groupName.Get()));
        capture.ExpectNone();
    }
}
