/*
 * Checks how the mesh system turns a name or path into a mesh, shares it between requests, counts
 * its references and gives it up. The tests write small mesh files to temporary folders, request
 * them through GetMesh, and read back vertex counts, reference counts and captured reports. A mesh
 * stays listed after its last release, so each GetMesh needs one ReleaseMesh and then Shutdown,
 * which reports a mesh whose count is not zero. Names are resolved through the search paths of the
 * global data file system, while existing paths are used directly. The later tests cover delayed
 * loading, a device made early, the memory listing and mock mode.
 */
#include "Engine/Core/Core.h"
#include "Engine/File/DataFileLookUpObserver.h"
#include "Engine/File/DataFileSystem.h"
#include "Engine/Render/Mesh/MeshSystem.h"
#include "Engine/Platform/TextConversion.h"
#include "Support/ArchiveReports.h"
#include "Support/RecordingDeviceScope.h"
#include "Support/ReportCapture.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace Kvar::MeshSystemTests
{
    namespace
    {
        // A mesh file of that many vertices (and nothing else), written by the
        // mesh data itself.
        void WriteMeshFile(const std::u16string& path, int vertexCount)
        {
            // The vertex count doubles as a mark: tests give files different counts and read them
            // back to see which file, or which state of a file, was loaded.
            MeshData data;
            data.GetVertices().SetSize(vertexCount);
            data.SetBoundingRadius(10.0f);
            ASSERT_TRUE(data.SaveToFile(ArchiveForm::Binary, path.c_str()));
        }

        // A folder the data file search looks in, for meshes found by name.
        class MeshFolder
        {
        public:
            // The folder member is constructed before this body runs, so its path is ready.
            // Creating an object of this class therefore changes the search paths, which the
            // look-up test relies on.
            MeshFolder() { g_Core.GetDataFileSystem()->AddSearchPath(m_Folder.Path().c_str()); }

            Kvar::Test::TempFolder& Folder() { return m_Folder; }
            std::u16string Path(const std::string& relative) const { return m_Folder.Path(relative); }

        private:
            Kvar::Test::TempFolder m_Folder;
        };
    }

    // Three spellings of one name must lead to one file, one listed mesh and three references.
    TEST(MeshSystem, NamesOfOneFileShareOneMesh)
    {
        Kvar::Test::ReportCapture capture;
        MeshFolder folder;
        WriteMeshFile(folder.Path("Frigate.mesh"), 3);
        MeshSystem meshes;

        Mesh::TextureOptions first;
        // The value 18 marks the first request. The later ones pass default options, so reading 18
        // back shows that theirs did not replace it.
        first.m_DiffuseQualitySetting = 18;
        Mesh* bare = meshes.GetMesh(u"Frigate", first);
        ASSERT_NE(nullptr, bare);
        // Folders and extensions of a name that is no file are dropped.
        Mesh* withExtension = meshes.GetMesh(u"Frigate.mesh", Mesh::TextureOptions());
        // Neither the folder nor an .obj file exists. What remains of the name is Frigate, and
        // that is looked for as a mesh file.
        Mesh* withFolder = meshes.GetMesh(u"Some\\Folder\\Frigate.obj", Mesh::TextureOptions());
        EXPECT_EQ(bare, withExtension);
        EXPECT_EQ(bare, withFolder);
        EXPECT_EQ(3, bare->GetRefCount());
        EXPECT_EQ(1, meshes.GetMeshCount());
        EXPECT_EQ(3, bare->GetData().GetVertices().Size());
        EXPECT_FALSE(bare->GetData().HasLoadFailed());
        EXPECT_EQ(18, bare->GetTextureOptions().m_DiffuseQualitySetting) << "the first request's options stay";
        EXPECT_TRUE(meshes.DoesMeshExist(u"Frigate"));

        // One release for each of the three requests. All three pointers are equal, so releasing
        // through one of them settles the count.
        for (int i = 0; i < 3; ++i)
        {
            meshes.ReleaseMesh(bare);
        }
        meshes.Shutdown();
        EXPECT_EQ(0, meshes.GetMeshCount());
    }

    // Watches the file system's look-ups through an observer: some for the first request, none for
    // the repeat, and some again after a search path is added.
    TEST(MeshSystem, ANameResolvedOnceIsNotLookedUpAgainUntilTheSearchPathsChange)
    {
        // Counts the lookups of one file name.
        class LookUps final : public DataFileLookUpObserver
        {
        public:
            void OnDataFileLookedUp(const char16_t*, const char16_t* fileName, const char16_t*) override
            {
                // Compared as strings, since comparing the pointers would only compare addresses.
                // Look-ups of other files are left out of the count.
                count += std::u16string(fileName) == u"Corvette.mesh" ? 1 : 0;
            }
            int count = 0;
        };
        Kvar::Test::ReportCapture capture;
        MeshFolder folder;
        WriteMeshFile(folder.Path("Corvette.mesh"), 4);
        MeshSystem meshes;
        LookUps lookUps;
        // The observer is a local object, so the previous one is kept and put back before this one
        // goes out of scope.
        DataFileLookUpObserver* previous = g_Core.GetDataFileSystem()->SetLookUpObserver(&lookUps);

        Mesh* first = meshes.GetMesh(u"Corvette", Mesh::TextureOptions());
        ASSERT_NE(nullptr, first);
        // Only "more than none" is asked, because the number of look-ups depends on how many
        // places are searched.
        EXPECT_LT(0, lookUps.count);
        // Starting again from zero lets the next check see the second request alone.
        lookUps.count = 0;
        Mesh* again = meshes.GetMesh(u"Corvette", Mesh::TextureOptions());
        EXPECT_EQ(first, again);
        EXPECT_EQ(0, lookUps.count) << "the name's mesh is known";

        // Another place to look may hold another file of that name: the
        // name is resolved afresh, and still names the one file here.
        MeshFolder other;
        // Constructing the second folder has just added a search path, so what was known about the
        // name no longer counts. The fresh look-up ends at the same file, which adds a third
        // reference to the same mesh instead of listing a second one.
        Mesh* afterChange = meshes.GetMesh(u"Corvette", Mesh::TextureOptions());
        EXPECT_EQ(first, afterChange);
        EXPECT_LT(0, lookUps.count);
        EXPECT_EQ(3, first->GetRefCount());
        EXPECT_EQ(1, meshes.GetMeshCount());

        g_Core.GetDataFileSystem()->SetLookUpObserver(previous);
        for (int i = 0; i < 3; ++i)
        {
            meshes.ReleaseMesh(first);
        }
        meshes.Shutdown();
        capture.ExpectNone();
    }

    // Cruiser lies in the Mesh folder and Scout at the root, and both are asked for by bare name.
    // The counts 5 and 2 show that each name reached its own file.
    TEST(MeshSystem, ADataFolderKeepsItsMeshesInItsMeshFolder)
    {
        Kvar::Test::ReportCapture capture;
        MeshFolder folder;
        // Writing an empty file there first makes sure the Mesh folder exists when Cruiser is
        // saved into it.
        folder.Folder().WriteBytes("Mesh/.keep", "");
        WriteMeshFile(folder.Path("Mesh/Cruiser.mesh"), 5);
        // A mesh at the root of the search path is still found by its name.
        WriteMeshFile(folder.Path("Scout.mesh"), 2);
        MeshSystem meshes;

        Mesh* cruiser = meshes.GetMesh(u"Cruiser", Mesh::TextureOptions());
        Mesh* scout = meshes.GetMesh(u"Scout", Mesh::TextureOptions());
        ASSERT_NE(nullptr, cruiser);
        ASSERT_NE(nullptr, scout);
        EXPECT_EQ(5, cruiser->GetData().GetVertices().Size());
        EXPECT_EQ(2, scout->GetData().GetVertices().Size());
        // Cruiser is not at the root and Scout is not in the Mesh folder, yet neither absence is
        // reported, because each is found in the other place.
        capture.ExpectNone();

        meshes.ReleaseMesh(cruiser);
        meshes.ReleaseMesh(scout);
        meshes.Shutdown();
    }

    // Releasing the last reference does not delete a listed mesh, so a later request gets the same
    // object with the data first read.
    TEST(MeshSystem, AReleasedMeshStaysLoadedUntilShutdown)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::TempFolder folder;
        // An existing path is used as it stands, extension or not.
        const std::u16string path = folder.Path("hull");
        WriteMeshFile(path, 2);
        MeshSystem meshes;
        Mesh* mesh = meshes.GetMesh(path.c_str(), Mesh::TextureOptions());
        ASSERT_NE(nullptr, mesh);
        EXPECT_TRUE(mesh->GetData().GetFileName() == path.c_str());
        meshes.ReleaseMesh(mesh);
        // The pointer may still be used after the last release, because the mesh is kept until
        // Shutdown.
        EXPECT_EQ(0, mesh->GetRefCount());

        // The file changes; the listed mesh is not read again.
        WriteMeshFile(path, 5);
        Mesh* again = meshes.GetMesh(path.c_str(), Mesh::TextureOptions());
        EXPECT_EQ(mesh, again);
        // The file now holds 5 vertices. Reading 2 shows that the data in memory was handed out
        // again.
        EXPECT_EQ(2, again->GetData().GetVertices().Size());
        meshes.ReleaseMesh(again);
        meshes.Shutdown();
        EXPECT_EQ(0, meshes.GetMeshCount());
    }

    // Covers the ways a count can go wrong: releasing null, releasing once too often, and shutting
    // down while a mesh is still held. Each gives a report and the system carries on.
    TEST(MeshSystem, ReferencesThatDoNotAddUpAreReported)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::TempFolder folder;
        const std::u16string path = folder.Path("hull.mesh");
        WriteMeshFile(path, 1);
        MeshSystem meshes;
        meshes.ReleaseMesh(nullptr);
        capture.Expect({u"mesh != NULL"});

        Mesh* mesh = meshes.GetMesh(path.c_str(), Mesh::TextureOptions());
        meshes.ReleaseMesh(mesh);
        // One request and two releases take the count from 1 to 0 and then below zero, which is
        // what gets reported.
        meshes.ReleaseMesh(mesh);
        capture.Expect({u"m_RefCount >= 0"});

        // Still held at shutdown: reported once, and deleted anyway.
        meshes.GetMesh(path.c_str(), Mesh::TextureOptions());
        // Two requests leave the count above zero even if it starts from -1, where a single one
        // would only bring it back to 0 and Shutdown would have nothing to report.
        meshes.GetMesh(path.c_str(), Mesh::TextureOptions());
        meshes.Shutdown();
        capture.Expect({u"pMesh->GetRefCount() == 0"});
        EXPECT_EQ(0, meshes.GetMeshCount());
    }

    // Sets a name without a file against a file without a mesh: the first gives null and lists
    // nothing, the second gives a listed mesh marked as failed.
    TEST(MeshSystem, WhatIsNotFoundOrNotAMeshIsReported)
    {
        Kvar::Test::ReportCapture capture;
        MeshFolder folder;
        folder.Folder().WriteBytes("Junk.mesh", "nothing a mesh would hold\n");
        MeshSystem meshes;

        EXPECT_EQ(nullptr, meshes.GetMesh(u"NoSuchMesh", Mesh::TextureOptions()));
        EXPECT_FALSE(meshes.DoesMeshExist(u"NoSuchMesh"));
        const std::vector<std::u16string> reports = capture.TakeTexts();
        // GetMesh gives two reports, the failed search and the mesh not found. DoesMeshExist gives
        // only the search report, so the third text equals the first. It also shows that a failed
        // name is searched for again.
        ASSERT_EQ(3u, reports.size());
        EXPECT_EQ(u"Failed to find data file 'NoSuchMesh.mesh'. (SubPath = )\n", reports[0]);
        EXPECT_EQ(u"Could not find Mesh: NoSuchMesh\n", reports[1]);
        EXPECT_EQ(reports[0], reports[2]);
        EXPECT_EQ(0, meshes.GetMeshCount());

        // Found but unreadable: the mesh is listed, marked, and not read again.
        Mesh* junk = meshes.GetMesh(u"Junk", Mesh::TextureOptions());
        ASSERT_NE(nullptr, junk);
        // Loaded here means that reading was attempted, so a failed mesh counts as loaded too and
        // has to be told apart by HasLoadFailed.
        EXPECT_TRUE(junk->GetData().IsLoaded());
        EXPECT_TRUE(junk->GetData().HasLoadFailed());
        // "nothing"
        capture.Expect(
            {Kvar::Test::UnknownFormReport(junk->GetData().GetFileName().Get(), u"6E 6F 74 68 69 6E 67 20")});
        // This is a second reference to the failed mesh, which is why two releases follow. The
        // absence of a new report shows the file was not opened again.
        EXPECT_EQ(junk, meshes.GetMesh(u"Junk", Mesh::TextureOptions()));
        capture.ExpectNone();
        meshes.ReleaseMesh(junk);
        meshes.ReleaseMesh(junk);
        meshes.Shutdown();
    }

    // Tries the limit from both sides: a path of 255 characters is kept and found again, while 256
    // to 259 are refused with a report.
    TEST(MeshSystem, APathTooLongToKeepIsRefused)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::TempFolder folder;
        MeshSystem meshes;
        // Paths of 255 (kept whole) to 259 characters: the name's length makes up the rest.
        const int rootLength = int(folder.Path("x").size()) - 1;
        for (int length = 255; length <= 259; ++length)
        {
            // The 5 is the length of ".mesh". With a root of 40 characters and a length of 255,
            // the name gets 210 letters, and 40 + 210 + 5 is 255.
            const std::string name = std::string(size_t(length - rootLength - 5), 'm') + ".mesh";
            const std::u16string path = folder.Path(name);
            ASSERT_EQ(size_t(length), path.size());
            // The file is written for the refused lengths as well, so a null result comes from the
            // length and not from a file that cannot be found.
            WriteMeshFile(path, 1);
            Mesh* mesh = meshes.GetMesh(path.c_str(), Mesh::TextureOptions());
            if (length == 255)
            {
                ASSERT_NE(nullptr, mesh);
                EXPECT_EQ(mesh, meshes.GetMesh(path.c_str(), Mesh::TextureOptions())) << "it matches itself";
                meshes.ReleaseMesh(mesh);
                meshes.ReleaseMesh(mesh);
                capture.ExpectNone();
            }
            else
            {
                EXPECT_EQ(nullptr, mesh);
                capture.Expect({u"Mesh path is too long (" + Platform::ToUtf16(std::to_string(length).c_str()) +
                                u" characters, at most 255): " + path + u"\n"});
            }
        }
        // Only the path of 255 characters was listed, and it still is after both of its releases.
        EXPECT_EQ(1, meshes.GetMeshCount());
        // A name from a data file too long for a file name with its extension
        // names no mesh, and is looked for nowhere.
        for (int length : {255, 300})
        {
            // Even the shorter name is too long: 255 characters and ".mesh" make 260. Unlike
            // NoSuchMesh above, it leaves no report of a failed search.
            EXPECT_FALSE(meshes.DoesMeshExist(std::u16string(size_t(length), u'n').c_str())) << length;
        }
        capture.ExpectNone();
        meshes.Shutdown();
    }

    // With loading on request switched off, GetMesh only lists a mesh, and LoadUnloadedMeshes
    // reads all the waiting ones in one go.
    TEST(MeshSystem, LoadingCanWaitForOnePass)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::TempFolder folder;
        WriteMeshFile(folder.Path("a.mesh"), 1);
        WriteMeshFile(folder.Path("b.mesh"), 2);
        MeshSystem meshes;
        meshes.SetLoadOnGet(false);
        Mesh* a = meshes.GetMesh(folder.Path("a.mesh").c_str(), Mesh::TextureOptions());
        Mesh* b = meshes.GetMesh(folder.Path("b.mesh").c_str(), Mesh::TextureOptions());
        EXPECT_FALSE(a->GetData().IsLoaded());
        EXPECT_FALSE(b->GetData().IsLoaded());
        meshes.SetLoadOnGet(true);
        meshes.LoadUnloadedMeshes();
        EXPECT_EQ(1, a->GetData().GetVertices().Size());
        EXPECT_EQ(2, b->GetData().GetVertices().Size());
        // The mesh keeps the path it was requested by, which the delayed read depends on to find
        // the file.
        EXPECT_TRUE(b->GetData().GetFileName() == folder.Path("b.mesh").c_str());
        meshes.ReleaseMesh(a);
        meshes.ReleaseMesh(b);
        meshes.Shutdown();
    }

    // The program's first frame makes the device before a game reads its
    // meshes: a mesh only named then has nothing to give the device, and
    // gets its render data once read.
    TEST(MeshSystem, ADeviceMadeBeforeTheMeshesAreReadWaitsForThem)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::TempFolder folder;
        // One triangle of one material: what a device mesh is made of.
        MeshData data;
        data.GetVertices().SetSize(3);
        data.GetMaterials().SetSize(1);
        data.GetTriangles().SetSize(1);
        // Vertices 0, 1 and 2, then material 0.
        data.GetTriangles()[0] = MeshTriangle{0, 1, 2, 0};
        data.SetBoundingRadius(10.0f);
        ASSERT_TRUE(data.SaveToFile(ArchiveForm::Binary, folder.Path("a.mesh").c_str()));
        MeshSystem meshes;
        meshes.SetLoadOnGet(false);
        Mesh* a = meshes.GetMesh(folder.Path("a.mesh").c_str(), Mesh::TextureOptions());
        {
            // The mesh is listed but unread when the device appears. It must get no render data,
            // and the empty mesh must not be reported as an error.
            Kvar::Test::RecordingDeviceScope device({&meshes});
            EXPECT_FALSE(a->HasInfoForRendering());
            capture.ExpectNone();
            meshes.SetLoadOnGet(true);
            meshes.LoadUnloadedMeshes();
            // The device was announced before the data was read, so render data has to be asked
            // for explicitly now. The functor is optional, and null is passed for none.
            meshes.CreateRenderInfoForAll(nullptr);
            EXPECT_TRUE(a->HasInfoForRendering());
            meshes.ReleaseMesh(a);
            // Shutdown runs inside the scope, so the render data is given back while the device
            // still exists.
            meshes.Shutdown();
        }
        capture.ExpectNone();
    }

    // Expects one line per mesh in the order of the requests, then the total. The mesh without
    // vertices is listed too, with 0.00.
    TEST(MeshSystem, DumpMemoryListsEveryMesh)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::TempFolder folder;
        // This count is chosen to land just above a quarter: 40330 x 52 x 0.125 is 262145 bytes,
        // one more than 2^18, which prints as 0.25.
        WriteMeshFile(folder.Path("a.mesh"), 40330);
        WriteMeshFile(folder.Path("b.mesh"), 0);
        MeshSystem meshes;
        Mesh* a = meshes.GetMesh(folder.Path("a.mesh").c_str(), Mesh::TextureOptions());
        Mesh* b = meshes.GetMesh(folder.Path("b.mesh").c_str(), Mesh::TextureOptions());
        meshes.DumpMemory();
        // 40330 vertices x 52 bytes x 0.125 / 2^20 = 0.25.
        capture.Expect({folder.Path("a.mesh") + u" : 0.25 mb\n", folder.Path("b.mesh") + u" : 0.00 mb\n",
                        u"TotalSize : 0.25 mb\n"});
        meshes.ReleaseMesh(a);
        meshes.ReleaseMesh(b);
        meshes.Shutdown();
    }

    // In mock mode GetMesh needs no file. Each request makes a new placeholder that carries the
    // requested name, a radius of 100 and four named points.
    TEST(MeshSystem, MockModeHandsOutPlaceholders)
    {
        Kvar::Test::ReportCapture capture;
        MeshSystem meshes;
        meshes.EnableMock();
        capture.Expect({u"MeshSystem Mock: TRUE\n"});
        EXPECT_TRUE(meshes.IsMock());

        Mesh* first = meshes.GetMesh(u"AnyShip", Mesh::TextureOptions());
        Mesh* second = meshes.GetMesh(u"AnyShip", Mesh::TextureOptions());
        ASSERT_NE(nullptr, first);
        EXPECT_NE(first, second) << "placeholders are not shared";
        EXPECT_TRUE(first->IsMock());
        // Placeholders are not listed, so Shutdown does not know them and each has to be released
        // by whoever asked for it.
        EXPECT_EQ(0, meshes.GetMeshCount());
        EXPECT_EQ(100.0f, first->GetData().GetBoundingRadius());
        // The order matters, since points are compared by index: the hangar is 0 and the weapons
        // follow at 1 to 3.
        const char16_t* names[] = {u"Hangar", u"Weapon:0", u"Weapon:1", u"Weapon:2"};
        ASSERT_EQ(4, first->GetData().GetPoints().Size());
        for (int i = 0; i < 4; ++i)
        {
            EXPECT_TRUE(first->GetPoint(i).m_Name == names[i]);
            EXPECT_TRUE(first->GetPoint(i).m_Orientation.IsLeftHandAndNormalized());
        }
        EXPECT_TRUE(first->GetData().GetFileName() == u"AnyShip");
        // Freed by their release (the leak check would see them otherwise).
        meshes.ReleaseMesh(first);
        meshes.ReleaseMesh(second);
        meshes.Shutdown();
        capture.ExpectNone();
    }
}
