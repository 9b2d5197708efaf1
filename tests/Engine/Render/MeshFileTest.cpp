// The mesh file: the whole "MeshData" object in both forms, and what a read
// does with counts that are missing, hostile or do not add up.

#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/Core/Core.h"
#include "Engine/Render/Mesh/MeshData.h"
#include "Engine/Platform/TextConversion.h"
#include "Support/ArchiveRoundTrip.h"
#include "Support/ReportCapture.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace Kvar
{
    namespace
    {
        const std::string HEADER = "\xEF\xBB\xBFTXT\r\n";

        // Two materials, a point, four vertices, two triangles.
        MeshData MakeSmallMesh()
        {
            MeshData data;
            data.SetHasValidTangents(true);
            data.SetBoundingRadius(2.0f);
            data.SetBoundingExtents(Vector3(-1, 0, -1), Vector3(1, 0.5f, 1));
            data.GetMaterials().SetSize(2);
            data.GetMaterials()[0].m_DiffuseTextureFileName = u"Hull-cl.dds";
            data.GetMaterials()[0].m_TeamColorTextureFileName = u"TeamLogo.dds";
            data.GetMaterials()[0].m_Diffuse = Color::FromPacked(0xff808080u);
            data.GetMaterials()[1].m_Glossiness = 0.5f;
            data.GetPoints().SetSize(1);
            data.GetPoints()[0].m_Name = u"Weapon:0";
            data.GetPoints()[0].m_Orientation = Matrix33::Identity();
            data.GetVertices().SetSize(4);
            const Vector3 positions[] = {{-1, 0, -1}, {1, 0, -1}, {1, 0.5f, 1}, {-1, 0.5f, 1}};
            const Vector3 normals[] = {{0, 1, 0}, {0, 1, 0}, {1, 0, 0}, {0, 0, 1}};
            for (int i = 0; i < 4; ++i)
            {
                data.GetVertices()[i].m_Position = positions[i];
                data.GetVertices()[i].m_Normal = normals[i];
                data.GetVertices()[i].m_U0 = float(i) * 0.25f;
            }
            data.GetTriangles().SetSize(2);
            const uint32_t corners[2][4] = {{0, 3, 1, 0}, {1, 3, 2, 1}};
            for (int t = 0; t < 2; ++t)
            {
                data.GetTriangles()[t].iVertex0 = corners[t][0];
                data.GetTriangles()[t].iVertex1 = corners[t][1];
                data.GetTriangles()[t].iVertex2 = corners[t][2];
                data.GetTriangles()[t].iMaterial = corners[t][3];
            }
            return data;
        }

        std::vector<int> CachedList(const MeshData& data, Direction::Enum direction)
        {
            const MeshData::VertexIndexVector& list = data.GetCachedVertexIndices(direction);
            return std::vector<int>(list.begin(), list.end());
        }

        // The text of a mesh whose every list is empty, with its lines after
        // the bounding values given.
        std::string EmptyMeshText(const std::string& counts)
        {
            return HEADER +
                   "MeshData\r\n"
                   "\thasValidTangents FALSE\r\n"
                   "\tBoundingRadius 4.000000\r\n"
                   "\tMaxBoundingExtents [ 1.000000 2.000000 3.000000 ]\r\n"
                   "\tMinBoundingExtents [ -1.000000 0.000000 -3.000000 ]\r\n" +
                   counts;
        }

        const std::string ALL_COUNTS_ZERO = "\tNumMaterials 0\r\n"
                                            "\tNumPoints 0\r\n"
                                            "\tNumVertices 0\r\n"
                                            "\tNumTriangles 0\r\n"
                                            "\tNumCachedVertexIndicesInDirection:UP 0\r\n"
                                            "\tNumCachedVertexIndicesInDirection:DOWN 0\r\n"
                                            "\tNumCachedVertexIndicesInDirection:LEFT 0\r\n"
                                            "\tNumCachedVertexIndicesInDirection:RIGHT 0\r\n"
                                            "\tNumCachedVertexIndicesInDirection:FRONT 0\r\n"
                                            "\tNumCachedVertexIndicesInDirection:BACK 0\r\n";

        // Loads bytes as a mesh file; true when the load says it read it whole.
        bool Load(const std::string& bytes, MeshData& data)
        {
            Kvar::Test::TempFolder folder;
            folder.WriteBytes("m.mesh", bytes);
            const bool loaded = data.LoadFromFile(folder.Path("m.mesh").c_str());
            EXPECT_EQ(0, g_Core.GetFileArchiveSystem()->GetArchiveCount());
            return loaded;
        }
    }

    TEST(MeshFile, TheWholeMeshRoundTripsInBothForms)
    {
        Kvar::Test::ReportCapture capture;
        MeshData data = MakeSmallMesh();
        Kvar::Test::ExpectArchiveRoundTrip(data, u"MeshData");
    }

    TEST(MeshFile, ReadingWorksOutTheBoundingValuesAndTheStoredListsStay)
    {
        Kvar::Test::ReportCapture capture;
        MeshData data;
        const std::string text = EmptyMeshText("\tNumMaterials 0\r\n"
                                               "\tNumPoints 0\r\n"
                                               "\tNumVertices 0\r\n"
                                               "\tNumTriangles 0\r\n"
                                               "\tNumCachedVertexIndicesInDirection:UP 2\r\n"
                                               "\tIndex 7\r\n"
                                               "\tIndex 3\r\n"
                                               "\tNumCachedVertexIndicesInDirection:DOWN 0\r\n"
                                               "\tNumCachedVertexIndicesInDirection:LEFT 0\r\n"
                                               "\tNumCachedVertexIndicesInDirection:RIGHT 0\r\n"
                                               "\tNumCachedVertexIndicesInDirection:FRONT 0\r\n"
                                               "\tNumCachedVertexIndicesInDirection:BACK 1\r\n"
                                               "\tIndex 0\r\n");
        ASSERT_TRUE(Load(text, data));
        EXPECT_TRUE(data.IsLoaded());
        EXPECT_FALSE(data.HasLoadFailed());
        EXPECT_EQ(4.0f, data.GetBoundingRadius());
        EXPECT_EQ(2.0f, data.GetSize().x);
        EXPECT_EQ(6.0f, data.GetSize().z);
        EXPECT_EQ(1.0f, data.GetCenter().y);
        EXPECT_EQ(3.0f, data.GetHalfSize().z);
        // Taken as stored: a read never rebuilds the lists, and does not judge them.
        EXPECT_EQ((std::vector<int>{7, 3}), CachedList(data, Direction::UP));
        EXPECT_EQ(std::vector<int>{0}, CachedList(data, Direction::BACK));
        EXPECT_EQ(2, data.GetCachedVertexIndices(Direction::UP).GetMaxSize());

        // A write rebuilds them: with no vertices every list is empty.
        MeshData again;
        Kvar::Test::ReadArchiveFile(Kvar::Test::WriteArchiveFile(data, u"MeshData", ArchiveForm::Binary, false), again,
                                    u"MeshData", false);
        for (int d = Direction::UP; d < Direction::EnumSize; ++d)
        {
            EXPECT_TRUE(CachedList(again, Direction::Enum(d)).empty()) << d;
        }
    }

    TEST(MeshFile, AFileThatEndsBeforeItsCountsWasCut)
    {
        Kvar::Test::ReportCapture capture;
        MeshData data;
        // The text ends after the bounding values: every count is missing and
        // read as 0, and the load fails, said once for the first of them; a
        // file written whole never ends before its keys.
        EXPECT_FALSE(Load(EmptyMeshText(""), data));
        const std::vector<std::u16string> reports = capture.TakeTexts();
        ASSERT_EQ(1u, reports.size());
        EXPECT_EQ(0u, reports[0].find(u"Text FileArchive file ends before this label.\n")) << Kvar::Test::Narrow(reports[0]);
        EXPECT_NE(std::u16string::npos, reports[0].find(u"\nLabel: NumMaterials\n")) << Kvar::Test::Narrow(reports[0]);
        EXPECT_EQ(0, data.GetMaterials().Size());
        EXPECT_EQ(0, data.GetVertices().Size());
        for (int d = Direction::UP; d < Direction::EnumSize; ++d)
        {
            EXPECT_EQ(0, data.GetCachedVertexIndices(Direction::Enum(d)).Size());
        }
        EXPECT_EQ(-1.0f, MeshData().GetBoundingRadius()) << "the default radius, for comparison";
    }

    TEST(MeshFile, CountsTheRestOfTheFileCannotHoldAreRefused)
    {
        // Each record's smallest text form: its label line ("Material\n"),
        // then a line of at least two bytes per value (a one-letter key and
        // a line feed): a material takes 9 + 10 * 2 bytes, a point 6 + 6 * 2,
        // a vertex 7 + 8 * 2, a triangle 9 + 4 * 2. A count of them that the
        // bytes left cannot hold is refused before anything is reserved, even
        // when every byte is a line that could hold one item of one line.
        struct Case
        {
            const char* key;
            int count;
            int linesAfter;
            bool refused;
        };
        const Case cases[] = {
            {"NumMaterials", 10, 10 * 29 - 1, true}, {"NumMaterials", 10, 10 * 29, false},
            {"NumPoints", 20, 20 * 18 - 1, true},    {"NumPoints", 20, 20 * 18, false},
            {"NumVertices", 30, 30 * 23 - 1, true},  {"NumVertices", 30, 30 * 23, false},
            {"NumTriangles", 40, 40 * 17 - 1, true}, {"NumTriangles", 40, 40 * 17, false},
        };
        for (const Case& c : cases)
        {
            Kvar::Test::ReportCapture capture;
            // The counts before this one are 0; this one is followed by blank lines only.
            const std::string countLine = std::string("\t") + c.key + " 0\r\n";
            const std::string text = EmptyMeshText(ALL_COUNTS_ZERO.substr(0, ALL_COUNTS_ZERO.find(countLine)) + "\t" +
                                                   c.key + " " + std::to_string(c.count) + "\r\n" +
                                                   std::string(size_t(c.linesAfter), '\n'));
            MeshData data;
            const bool loaded = Load(text, data);
            const std::vector<std::u16string> reports = capture.TakeWhats();
            if (c.refused)
            {
                EXPECT_FALSE(loaded) << c.key << " " << c.linesAfter;
                EXPECT_TRUE(data.HasLoadFailed());
                ASSERT_FALSE(reports.empty());
                EXPECT_EQ(u"Invalid count '" + Platform::ToUtf16(c.key) + u"' = " +
                              Platform::ToUtf16(std::to_string(c.count).c_str()) +
                              u": negative, or more items than the rest of the input can hold.\n",
                          reports[0]);
                EXPECT_EQ(0, data.GetMaterials().Size() + data.GetPoints().Size() + data.GetVertices().Size() +
                                 data.GetTriangles().Size());
            }
            else
            {
                // Enough lines: the count is taken and its items read, though
                // from lines that hold no item, which fails the load: at the
                // first plain item (vertices, triangles) that is not there, or
                // at the first line no key reads.
                EXPECT_FALSE(loaded) << c.key << " " << c.linesAfter;
                // (Default triangles also name a vertex that is not there.)
                ASSERT_FALSE(reports.empty());
                size_t failures = 0;
                for (const std::u16string& report : reports)
                {
                    failures += report.find(u"Text FileArchive item missing: the file holds fewer items than its "
                                            u"count says.") == 0 ||
                                report.find(u"Text FileArchive line never read") == 0;
                }
                EXPECT_EQ(1u, failures) << Kvar::Test::Narrow(reports.back());
                EXPECT_EQ(c.count, data.GetMaterials().Size() + data.GetPoints().Size() + data.GetVertices().Size() +
                                       data.GetTriangles().Size());
            }
        }
    }

    TEST(MeshFile, AMegabyteOfBlankLinesHoldsNoLargeCount)
    {
        // The count is bounded without reading ahead: a megabyte of blank
        // lines (line feeds alone, or CR LF) holds at most 1 MiB / 23 vertices
        // of the smallest text form, fewer than a count of its lines allowed.
        for (const std::string& blank : {std::string("\n"), std::string("\r\n")})
        {
            std::string blanks;
            for (size_t bytes = 0; bytes < (size_t(1) << 20); bytes += blank.size())
            {
                blanks += blank;
            }
            const int count = (1 << 20) / 23 + 1;
            Kvar::Test::ReportCapture capture;
            const std::string countLine = "\tNumVertices 0\r\n";
            const std::string text =
                EmptyMeshText(ALL_COUNTS_ZERO.substr(0, ALL_COUNTS_ZERO.find(countLine)) + "\tNumVertices " +
                              std::to_string(count) + "\r\n" + blanks);
            MeshData data;
            EXPECT_FALSE(Load(text, data));
            const std::vector<std::u16string> reports = capture.TakeWhats();
            ASSERT_FALSE(reports.empty());
            EXPECT_EQ(u"Invalid count 'NumVertices' = " + Platform::ToUtf16(std::to_string(count).c_str()) +
                          u": negative, or more items than the rest of the input can hold.\n",
                      reports[0]);
            EXPECT_EQ(0, data.GetVertices().Size());
        }
    }

    TEST(MeshFile, BinaryCountsAreBoundedByEachRecordsSmallestSize)
    {
        // 100 materials of at least 88 bytes each (five empty strings, four
        // colours, a float): 8799 zero bytes cannot hold them, 8800 can (the
        // file then ends where the point count should be).
        std::string header("BIN\n\0\0\0\x80\xBF", 9); // no valid tangents, radius -1
        header += std::string(24, '\0');                   // the two extents
        const uint32_t count = 100;
        header.append(reinterpret_cast<const char*>(&count), 4);
        for (const size_t zeros : {size_t(8799), size_t(8800)})
        {
            Kvar::Test::ReportCapture capture;
            MeshData data;
            EXPECT_FALSE(Load(header + std::string(zeros, '\0'), data));
            const std::vector<std::u16string> reports = capture.TakeWhats();
            ASSERT_FALSE(reports.empty());
            if (zeros == 8799)
            {
                EXPECT_EQ(u"Invalid count 'NumMaterials' = 100: negative, or more items than the rest of the input "
                          u"can hold.\n",
                          reports[0]);
                EXPECT_EQ(0, data.GetMaterials().Size());
            }
            else
            {
                EXPECT_EQ(0u, reports[0].find(u"Failed to Read File")) << Kvar::Test::Narrow(reports[0]);
                EXPECT_EQ(100, data.GetMaterials().Size());
            }
        }
    }

    TEST(MeshFile, WhatIsNotAMeshFileFailsTheLoad)
    {
        Kvar::Test::ReportCapture capture;
        struct Case
        {
            const char* name;
            std::string bytes;
        };
        const Case cases[] = {
            {"no object MeshData", HEADER + "Something\r\n\tvalue 1\r\n"},
            {"an unknown form", "MESH\r\n"},
            {"a cut binary file", std::string("BIN\n\1\0\0", 7)},
            {"a value that does not parse", EmptyMeshText("\tNumMaterials many\r\n")},
        };
        for (const Case& c : cases)
        {
            MeshData data;
            EXPECT_FALSE(Load(c.bytes, data)) << c.name;
            EXPECT_TRUE(data.IsLoaded()) << c.name;
            EXPECT_TRUE(data.HasLoadFailed()) << c.name;
            EXPECT_FALSE(capture.TakeWhats().empty()) << c.name << ": reported";
        }
    }

    TEST(MeshFile, ALoadKeepsTheFileNameAndTheChecksum)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::TempFolder folder;
        MeshData written = MakeSmallMesh();
        ASSERT_TRUE(written.SaveToFile(ArchiveForm::Binary, folder.Path("small.mesh").c_str()));
        const std::string bytes = folder.ReadBytes("small.mesh");
        MeshData fresh;
        const uint32_t checkSum = Kvar::Test::ReadArchiveFile(bytes, fresh, u"MeshData", false);

        MeshData data;
        ASSERT_TRUE(data.LoadFromFile(folder.Path("small.mesh").c_str()));
        EXPECT_TRUE(data.GetFileName() == folder.Path("small.mesh").c_str());
        EXPECT_EQ(checkSum, data.GetCheckSum());
        EXPECT_NE(0u, checkSum);
        EXPECT_EQ(4, data.GetVertices().Size());
        EXPECT_TRUE(data.GetMaterials()[0].m_IsTeamLogo);

        // A second load is reported and reads the file again.
        EXPECT_TRUE(data.LoadFromFile(folder.Path("small.mesh").c_str()));
        capture.ExpectWhat({u"!isLoaded"});
        EXPECT_EQ(4, data.GetVertices().Size());
    }
}
