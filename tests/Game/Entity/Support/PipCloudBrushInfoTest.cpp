// "PipCloudBrush.brushlayout": the segment brushes and offsets of the pip
// clouds drawn in the main view, their release and reload.

#include "Game/Entity/Support/PipCloudBrushInfo.h"

#include "Engine/Render/Texture/TextureSystem.h"
#include "Support/ReportCapture.h"
#include "Support/TextureFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Kvar
{
    namespace
    {
        // The bytes EF BB BF are the UTF-8 byte order mark; the TXT line follows it, and
        // LayoutFile puts both ahead of the first section.
        const std::string HEADER = "\xEF\xBB\xBFTXT\r\n";

        // One pipCloud section to be written. The number of offsets also becomes its segmentCount,
        // so the two agree whatever a caller lists here; a file with a count of its own has to be
        // spelled out by hand.
        struct Section
        {
            std::string type;
            std::vector<std::pair<int, int>> offsets;
            std::string texture = "PipTexture";
        };

        // Writes the sections in the order given, with CRLF line ends. All share one cell grid: 4
        // x 4 pixel cells from (0, 0), eight to a row, 5 apart both ways. Three offsets give
        // segmentCount 3 and three segmentOffset lines; an empty list gives segmentCount 0 and
        // none.
        std::string LayoutFile(const std::vector<Section>& sections)
        {
            std::string text = HEADER;
            for (const Section& section : sections)
            {
                text += "pipCloud(" + section.type + ")\r\n\tsegmentCount " + std::to_string(section.offsets.size()) +
                        "\r\n\tsegmentLayout\r\n\t\ttextureName \"" + section.texture +
                        "\"\r\n\t\tstartTopLeft [ 0 , 0 ]\r\n\t\twidth 4\r\n\t\theight 4\r\n\t\trowItemCount 8\r\n"
                        "\t\thorizontalStride 5\r\n\t\tverticalStride 5\r\n";
                for (auto [x, y] : section.offsets)
                {
                    text += "\tsegmentOffset [ " + std::to_string(x) + " , " + std::to_string(y) + " ]\r\n";
                }
            }
            return text;
        }

        std::vector<Point> Offsets(const PipCloudBrushInfo& record)
        {
            return std::vector<Point>(record.segmentOffsets.begin(), record.segmentOffsets.end());
        }
    }

    TEST(PipCloudBrushInfo, TheDrawnTypesLoadInOrderAndPlanetsIsNotRead)
    {
        Kvar::Test::ReportCapture capture;
        // The texture system is global and may hold textures from elsewhere, so the release at the
        // end is measured against this count and not against zero.
        const int texturesBefore = g_TextureSystem.GetFileTextureCount();
        Kvar::Test::TextureFolder textures;
        textures.Add("PipTexture.dds");
        textures.Add("OtherTexture.dds");
        textures.Folder().WriteBytes("Window/PipCloudBrush.brushlayout",
                                     LayoutFile({{"Modules", {}},
                                                 {"FriendlyShips", {{1, 2}, {3, 4}, {5, 6}}},
                                                 {"EnemyShips", {{-7, 8}}},
                                                 {"Planets", {{9, 9}}}}));
        PipCloudBrushInfo::Records records;
        PipCloudBrushInfo::LoadLayout(records);
        // Planets has one segment in the file, yet its record must stay empty. This reference and
        // friendly below point into records, which is filled in place, so they show the values of
        // the second load too.
        const PipCloudBrushInfo& planets = records[PipCloudType::Planets];
        EXPECT_EQ(0, planets.segmentCount);
        EXPECT_EQ(0, planets.segmentBrushes.Size());
        EXPECT_EQ(0, records[PipCloudType::Modules].segmentCount);
        EXPECT_EQ(0, records[PipCloudType::Modules].segmentBrushes.Size());
        EXPECT_EQ(0, records[PipCloudType::Modules].segmentOffsets.Size());
        const PipCloudBrushInfo& friendly = records[PipCloudType::FriendlyShips];
        EXPECT_EQ(3, friendly.segmentCount);
        ASSERT_EQ(3, friendly.segmentBrushes.Size());
        EXPECT_EQ((std::vector<Point>{Point(1, 2), Point(3, 4), Point(5, 6)}), Offsets(friendly));
        // Segment 1 is the second cell of the row: left 0 + 1 x 5 = 5, right 5 + 4 = 9, top 0 and
        // bottom 4.
        EXPECT_EQ(Rectangle(5, 0, 9, 4), friendly.segmentBrushes[1].states[0].pixelBox);
        EXPECT_EQ((std::vector<Point>{Point(-7, 8)}), Offsets(records[PipCloudType::EnemyShips]));

        // A changed file: released, then loaded again; brushes and offsets replaced.
        textures.Folder().WriteBytes("Window/PipCloudBrush.brushlayout",
                                     LayoutFile({{"Modules", {{2, 2}}},
                                                 {"FriendlyShips", {{0, 1}}, "OtherTexture"},
                                                 {"EnemyShips", {{3, 3}, {4, 4}}}}));
        PipCloudBrushInfo::ReleaseBrushes(records);
        EXPECT_EQ(0, friendly.segmentBrushes.Size());
        EXPECT_EQ(3, friendly.segmentCount) << "the count stays until the next read";
        PipCloudBrushInfo::LoadLayout(records);
        EXPECT_EQ((std::vector<Point>{Point(2, 2)}), Offsets(records[PipCloudType::Modules]));
        // One offset where the first file had three: a load that appended would leave four here.
        EXPECT_EQ((std::vector<Point>{Point(0, 1)}), Offsets(friendly));
        ASSERT_EQ(1, friendly.segmentBrushes.Size());
        EXPECT_EQ(u"OtherTexture", std::u16string(friendly.segmentLayout.textureName.Get()));
        EXPECT_EQ(2, records[PipCloudType::EnemyShips].segmentBrushes.Size());
        EXPECT_EQ(0, planets.segmentBrushes.Size());

        // The game's shut-down: every texture use given back.
        PipCloudBrushInfo::ReleaseBrushes(records);
        EXPECT_EQ(texturesBefore, g_TextureSystem.GetFileTextureCount());
        capture.ExpectNone();
    }

    TEST(PipCloudBrushInfo, HostileNamesAndCountsAreRefused)
    {
        Kvar::Test::ReportCapture capture;
        const int texturesBefore = g_TextureSystem.GetFileTextureCount();
        Kvar::Test::TextureFolder textures;
        textures.Add("PipTexture.dds");
        // Modules comes first in the file, so the report about its name is the first one. The name
        // reaches the file with its folder parts, and is refused although a PipTexture.dds was
        // added.
        std::string file = LayoutFile({{"Modules", {{1, 1}}, "..\\..\\PipTexture"}});
        // A count no file this size can hold: no brush is made for it.
        file += "pipCloud(FriendlyShips)\r\n\tsegmentCount 4000000000\r\n";
        textures.Folder().WriteBytes("Window/PipCloudBrush.brushlayout", file);
        PipCloudBrushInfo::Records records;
        PipCloudBrushInfo::LoadLayout(records);
        const std::vector<std::u16string> reports = capture.TakeWhats();
        // The wording is checked for the first report alone; of the rest it is enough that there
        // is at least one. The assertion also keeps reports[0] from reading an empty list.
        ASSERT_LE(2u, reports.size());
        EXPECT_EQ(u"PipCloudBrush.brushlayout: the textureName '..\\..\\PipTexture' is not a plain file name; it is "
                  u"ignored.\n",
                  reports[0]);
        EXPECT_EQ(0, records[PipCloudType::FriendlyShips].segmentBrushes.Size());
        // The 4000000000 in the file must leave 0, not a wrapped or clipped number: a count
        // without brushes behind it would mislead whoever walks the segments.
        EXPECT_EQ(0, records[PipCloudType::FriendlyShips].segmentCount);
        PipCloudBrushInfo::ReleaseBrushes(records);
        // Drops what was reported after the list was taken, so that ExpectNone below covers just
        // what follows this line.
        capture.TakeAll();
        EXPECT_EQ(texturesBefore, g_TextureSystem.GetFileTextureCount());
        capture.ExpectNone();
    }

    // No layout file is set up, so the lookup fails. The 5 set beforehand is a mark: a load that
    // cleared its records before finding the file would wipe it out.
    TEST(PipCloudBrushInfo, AMissingFileLeavesTheRecordsAsTheyWere)
    {
        Kvar::Test::ReportCapture capture;
        PipCloudBrushInfo::Records records;
        records[PipCloudType::Modules].segmentCount = 5;
        PipCloudBrushInfo::LoadLayout(records);
        ASSERT_EQ(1u, capture.TakeTexts().size()); // the data file lookup's miss
        EXPECT_EQ(5, records[PipCloudType::Modules].segmentCount);
        capture.ExpectNone();
    }
}
