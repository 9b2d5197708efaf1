/*
 * Drives the global skybox renderer with small data files in a temporary folder and checks what it
 * chooses, reads, draws and gives back. The fixture writes the star file, two property records and
 * a three-name manifest; a test that needs other data overwrites a file and only then calls
 * StartUp, which reads them. A skybox is chosen by cycling, through the debug menu page or by
 * name, and the tests then compare the backdrop name, its record and the reported lines. The
 * renderer is one object shared by these tests, so it has to be shut down after each. Reports pile
 * up in the capture and must be taken before a test can expect none.
 */
#include "Game/Render/SkyboxRenderer.h"

#include "Engine/Core/Core.h"
#include "Engine/Debug/DebugMenu.h"
#include "Engine/Debug/DebugVariable.h"
#include "Engine/DirectX/ChatSystemMessages.h"
#include "Engine/File/DataFileSystem.h"
#include "Engine/Render/Mesh/MeshSystem.h"
#include "Engine/Render/PipelineEffect/PipelineEffectSystem.h"
#include "Engine/Render/Prim3D.h"
#include "Engine/Render/Texture/TextureSystem.h"
#include "Game/Debug/ChangeSkyboxDebugMenuPage.h"
#include "Game/Debug/GameDebugMenu.h"

#include "Support/ArchiveRoundTrip.h"
#include "Support/PointMeshFolder.h"
#include "Support/RecordingDeviceScope.h"
#include "Support/ReportCapture.h"
#include "Support/TempFolder.h"
#include "Support/TestGalaxyView.h"
#include "Support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace Kvar::Test
{
    namespace
    {
        // Keeps its own copy of each announced text, so that a test can count and compare the
        // messages after the calls are over.
        struct RecordingChat final : ChatSystemMessages
        {
            void AddSystemMessage(const char16_t* text) override { lines.emplace_back(text); }
            std::vector<std::u16string> lines;
        };

        // A text data file: byte-order mark, "TXT", CR LF lines.
        std::string Text(const std::vector<std::string>& lines)
        {
            // The escape \xBF ends at the T, which is no hex digit; a tag starting with a letter
            // from A to F would be swallowed by it.
            std::string text = "\xEF\xBB\xBFTXT\r\n";
            for (const std::string& line : lines)
            {
                text += line + "\r\n";
            }
            return text;
        }

        // The count is taken from the list itself and so agrees with the names below it. An empty
        // list gives the single line "meshFileCount 0".
        std::string Manifest(const std::vector<std::string>& names)
        {
            std::vector<std::string> lines = {"meshFileCount " + std::to_string(names.size())};
            for (const std::string& name : names)
            {
                lines.push_back("meshFileName \"" + name + "\"");
            }
            return Text(lines);
        }

        // One "properties" record with that many cloud names.
        // Unnamed: no texture is asked for (a device would have to read it).
        void AddRecord(std::vector<std::string>& lines, const std::string& mesh, const std::string& diffuse,
                       int cloudCount, bool named = true)
        {
            lines.push_back("properties");
            lines.push_back("\tmeshName \"" + mesh + "\"");
            lines.push_back("\tdiffuseLiteColor " + diffuse);
            // These five colours are the same grey in each record, so among the colours only the
            // diffuse lite one tells two records apart.
            for (const char* key : {"diffuseDarkColor", "ambientLiteColor", "ambientDarkColor", "specularColor",
                                    "dustCloudColor"})
            {
                lines.push_back(std::string("\t") + key + " ff808080");
            }
            // The count equals the number of names written below, so a record with two or five
            // clouds is well formed and merely has another length than three.
            lines.push_back("\tnumFarStarIconCloudTextureNames " + std::to_string(cloudCount));
            for (int i = 0; i < cloudCount; ++i)
            {
                // For mesh "SkyA" and i = 1 this gives "SkyACloud1", the name of a .dds file the
                // fixture writes. An unnamed entry still gets its line, so that the count stays
                // true.
                lines.push_back("\ttextureName \"" + (named ? mesh + "Cloud" + std::to_string(i) : "") + "\"");
            }
            lines.push_back("\tenvironmentMapName \"" + (named ? mesh + "Cube" : "") + "\"");
        }

        // The debug output's lines since the last take; no other report may be among them.
        std::vector<std::u16string> TakePrints(ReportCapture& capture)
        {
            std::vector<std::u16string> prints;
            for (const CapturedReport& report : capture.TakeAll())
            {
                // The check does not end the loop, so an error report also lands in the result and
                // shows up in the caller's comparison. The fatal form could not stand here, as it
                // needs a function that returns void.
                EXPECT_FALSE(report.isError) << ToUtf8(report.text);
                prints.push_back(report.text);
            }
            return prints;
        }

        // Counts lines equal to the whole text, not lines that begin with it, so a longer entry
        // with the same start is left out.
        int CountLines(const RecordingGraphicsDevice& device, const std::string& line)
        {
            return int(std::count(device.Log().begin(), device.Log().end(), line));
        }

        // gtest builds a new fixture for each test, so the files are written afresh each time. The
        // constructor does not start the renderer: each test does so itself, once its data is in
        // place.
        class SkyboxRendererTest : public ::testing::Test
        {
        protected:
            SkyboxRendererTest()
            {
                m_Data.MakeFolder("GameInfo");
                // Without this search path the renderer would not find the files by their bare
                // names, such as "skybox.manifest".
                if (DataFileSystem* dataFiles = g_Core.GetDataFileSystem())
                {
                    dataFiles->AddSearchPath(m_Data.Path().c_str());
                }
                for (const char* name : {"SkyA", "SkyB", "SkyC", "Stars"})
                {
                    m_Meshes.Add(name, {}, 10.0f);
                }
                m_Data.WriteBytes("GameInfo/SkyBoxProperties.skyboxstarsdata", Text({"starsMesh \"Stars\""}));
                // SkyC has a mesh and a manifest entry but no record here, which gives the tests a
                // skybox whose properties cannot be found.
                std::vector<std::string> records = {"numProperties 2"};
                AddRecord(records, "SkyA", "ff0000ff", 3);
                AddRecord(records, "SkyB", "ff00ff00", 3);
                m_Data.WriteBytes("GameInfo/SkyBoxProperties.skyboxbackdropdata", Text(records));
                m_Data.WriteBytes("skybox.manifest", Manifest({"SkyA", "SkyB", "SkyC"}));
                // The texture system only needs the files to be there.
                for (const std::string sky : {"SkyA", "SkyB", "SkyC"})
                {
                    // Five files for each sky cover the longest cloud list that a test writes, the
                    // one with five names for SkyB.
                    for (int i = 0; i < 5; ++i)
                    {
                        m_Data.WriteBytes(sky + "Cloud" + std::to_string(i) + ".dds", "");
                    }
                    m_Data.WriteBytes(sky + "Cube.dds", "");
                }
            }

            // The body runs before the members are destroyed, so the renderer lets go of its
            // meshes and textures while the folders and the capture still exist.
            ~SkyboxRendererTest() override { g_SkyboxRenderer.ShutDown(); }

            // Declared first, so it is there before the other members and the constructor's body,
            // and goes last.
            ReportCapture capture;
            TestCamera view;
            PointMeshFolder m_Meshes;
            TempFolder m_Data;
        };
    }

    // Each row starts the renderer on another manifest, cycles three times and shuts it down, so
    // no choice carries over into the next row. Three names show the walk wrapping from SkyC to
    // SkyA, a single name is chosen again each time, and an empty manifest leaves the name empty
    // and sends no message.
    TEST_F(SkyboxRendererTest, CyclingWalksTheManifestAndAnnouncesEachChoice)
    {
        struct Row
        {
            std::vector<std::string> manifest;
            std::vector<std::u16string> chosen;
        };
        const Row rows[] = {
            {{}, {u"", u"", u""}},
            {{"SkyA"}, {u"SkyA", u"SkyA", u"SkyA"}},
            // Nothing chosen and no star: the walk starts after the first.
            {{"SkyA", "SkyB", "SkyC"}, {u"SkyB", u"SkyC", u"SkyA"}},
        };
        for (const Row& row : rows)
        {
            // Has to come before StartUp: the count checked right after it is that of this file.
            m_Data.WriteBytes("skybox.manifest", Manifest(row.manifest));
            g_SkyboxRenderer.StartUp(nullptr);
            EXPECT_EQ(int(row.manifest.size()), g_SkyboxRenderer.GetSkyboxCount());
            RecordingChat chat;
            std::vector<std::u16string> chosen;
            for (int i = 0; i < 3; ++i)
            {
                g_SkyboxRenderer.CycleSkybox(&chat);
                // Copied into a string at once, since the next cycle changes the name.
                chosen.emplace_back(g_SkyboxRenderer.GetBackdropName().Get());
            }
            EXPECT_EQ(row.chosen, chosen) << row.manifest.size();
            // The lines are dropped, but the call still checks that none of them is an error, and
            // it empties the capture for the check at the end.
            TakePrints(capture);
            EXPECT_EQ(row.manifest.empty() ? 0u : 3u, chat.lines.size());
            if (!row.manifest.empty())
            {
                EXPECT_EQ(u"Skybox changed to '" + row.chosen[2] + u"'", chat.lines[2]);
            }
            g_SkyboxRenderer.ShutDown();
        }
        capture.ExpectNone();
    }

    // The debug menu's "Change Skybox" lists the manifest as it stands when
    // opened; an entry chooses its name without ".MESH", with its record,
    // and keeps its label after the renderer lets go of the manifest.
    TEST_F(SkyboxRendererTest, TheDebugMenusSkyboxPageChoosesAManifestNameWithoutItsExtension)
    {
        // One name has the extension and one has none, so the labels show that both are listed
        // exactly as the manifest spells them.
        m_Data.WriteBytes("skybox.manifest", Manifest({"SkyB.MESH", "SkyA"}));
        g_SkyboxRenderer.StartUp(nullptr);
        TestWorld world{1};
        GameDebugMenu menu{world};
        ChangeSkyboxDebugMenuPage page(&menu);
        page.Execute(true);
        ASSERT_EQ(2, page.GetItemCount());
        EXPECT_EQ(std::u16string(u"SkyB.MESH"), page.GetItem(0)->GetLabel());
        EXPECT_EQ(std::u16string(u"SkyA"), page.GetItem(1)->GetLabel());

        page.GetItem(0)->Execute(true);
        EXPECT_EQ(std::u16string(u"SkyB"), g_SkyboxRenderer.GetBackdropName().Get());
        // The record's mesh name is "SkyB" without an extension, so finding it shows that the
        // lookup uses the shortened name. The check is fatal because the next line dereferences
        // the pointer.
        ASSERT_NE(nullptr, g_SkyboxRenderer.GetBackdropProperties());
        EXPECT_EQ(std::u16string(u"SkyB"), g_SkyboxRenderer.GetBackdropProperties()->skyboxName.Get());
        TakePrints(capture);

        g_SkyboxRenderer.ShutDown();
        EXPECT_EQ(std::u16string(u"SkyB.MESH"), page.GetItem(0)->GetLabel());
        capture.ExpectNone();
    }

    // Three steps give SkyB, SkyC and SkyA. After each one the properties index must belong to the
    // new choice: 1, then -1 as SkyC has no record, then 0. A colour or cube map left over from
    // the step before would show up here.
    TEST_F(SkyboxRendererTest, TheScreenshotSeriesWalksEverySkyboxAndTheLightingFollowsTheChosenOne)
    {
        g_SkyboxRenderer.StartUp(nullptr);
        // The steps are made through this reference and the results are read from the renderer;
        // both are the same object.
        SkyboxSeries& series = g_SkyboxRenderer;
        ASSERT_EQ(3, series.GetSkyboxCount());
        EXPECT_EQ(-1, g_SkyboxRenderer.GetPropertiesIndex()) << "nothing chosen, no star";
        // With no record chosen the colour falls back to opaque white. Comparing the packed values
        // makes this a comparison of integers, with no tolerance needed.
        EXPECT_EQ(Color(1.0f, 1.0f, 1.0f, 1.0f).GetPacked(), g_SkyboxRenderer.GetDiffuseLiteColor().GetPacked());

        series.SwitchToNextSkybox();
        // The whole list is compared, so one more line, such as a warning about a missing record,
        // would fail here too.
        EXPECT_EQ(std::vector<std::u16string>{u"Skybox mesh created: SkyB\n"}, TakePrints(capture));
        EXPECT_EQ(u"SkyB", std::u16string(g_SkyboxRenderer.GetBackdropName().Get()));
        EXPECT_EQ(1, g_SkyboxRenderer.GetPropertiesIndex());
        // The record's text "ff00ff00" is read as a hexadecimal number and comes back unchanged as
        // the packed value.
        EXPECT_EQ(0xff00ff00u, g_SkyboxRenderer.GetDiffuseLiteColor().GetPacked());
        EXPECT_NE(nullptr, g_SkyboxRenderer.GetCubeMap());

        // SkyC has no record: a warning, and white again.
        series.SwitchToNextSkybox();
        EXPECT_EQ((std::vector<std::u16string>{u"Skybox mesh created: SkyC\n",
                                               u"Warning: No skybox properties found for SkyC.\n"}),
                  TakePrints(capture));
        EXPECT_EQ(u"SkyC", std::u16string(g_SkyboxRenderer.GetBackdropName().Get()));
        EXPECT_NE(nullptr, g_SkyboxRenderer.GetBackdropMesh());
        EXPECT_EQ(-1, g_SkyboxRenderer.GetPropertiesIndex());
        EXPECT_EQ(Color(1.0f, 1.0f, 1.0f, 1.0f).GetPacked(), g_SkyboxRenderer.GetSpecularColor().GetPacked());
        // The file SkyCCube.dds exists, but the cube map's name comes from the record. Without a
        // record there is no cube map, and SkyB's must not stay behind.
        EXPECT_EQ(nullptr, g_SkyboxRenderer.GetCubeMap());
        series.SwitchToNextSkybox();
        EXPECT_EQ(u"SkyA", std::u16string(g_SkyboxRenderer.GetBackdropName().Get()));
        EXPECT_EQ(0, g_SkyboxRenderer.GetPropertiesIndex());
        TakePrints(capture);
    }

    // Records follow one another in the file, so each listed name has to be consumed even when
    // there is no slot for it. The lists hold 2, 5 and 3 names: the first leaves slot 2 empty, the
    // second loses its last two, and the third shows that the reader is still in step.
    TEST_F(SkyboxRendererTest, ACloudCountOtherThanThreeKeepsTheNextRecordReadable)
    {
        std::vector<std::string> records = {"numProperties 3"};
        AddRecord(records, "SkyA", "ff0000ff", 2);
        AddRecord(records, "SkyB", "ff00ff00", 5);
        AddRecord(records, "SkyC", "ffff0000", 3);
        m_Data.WriteBytes("GameInfo/SkyBoxProperties.skyboxbackdropdata", Text(records));
        g_SkyboxRenderer.StartUp(nullptr);
        // One report for each of the two records whose count is not three; the record for SkyC
        // adds none.
        capture.Expect({u"elementCount == data->Size()", u"elementCount == data->Size()"});

        const std::vector<SkyboxRenderer::Properties>& table = g_SkyboxRenderer.GetProperties();
        ASSERT_EQ(3u, table.size());
        EXPECT_EQ(u"SkyACloud1", std::u16string(table[0].farStarIconClouds[1].name.Get()));
        EXPECT_EQ(u"", std::u16string(table[0].farStarIconClouds[2].name.Get())) << "a short list leaves it empty";
        // This name comes right after the cloud names, so reading it correctly shows that the
        // short list consumed its two lines and no more.
        EXPECT_EQ(u"SkyACube", std::u16string(table[0].environmentMapName.Get()));
        EXPECT_EQ(u"SkyBCloud2", std::u16string(table[1].farStarIconClouds[2].name.Get()));
        EXPECT_EQ(u"SkyBCube", std::u16string(table[1].environmentMapName.Get())) << "extra names read and dropped";
        EXPECT_EQ(u"SkyC", std::u16string(table[2].skyboxName.Get()));
        EXPECT_EQ(0xffff0000u, table[2].diffuseLiteColor.GetPacked());
        // The index is the record's position in the file, counted from zero.
        EXPECT_EQ(2, table[2].index);
        capture.ExpectNone();
    }

    // Draws once for each combination of the two switches and counts in the device's log. A
    // visible mesh sets its world matrix once and begins the effect once, so both counts are 2, 1,
    // 1 and 0.
    TEST_F(SkyboxRendererTest, HidingTheStarsOrTheSkyboxLeavesTheOtherMeshDrawn)
    {
        RecordingDeviceSetup setup;
        setup.effects[u"GS_Skybox.fx"] =
            RecordingDeviceScope::Effect({"RenderWithPixelShader"}, {"g_World", "intensityThreshold", "colorMultiplier"});
        // Both passes get the same technique and parameters. Only the file name differs, and by it
        // the log lines of the two passes are told apart.
        setup.effects[u"GS_SkyboxBloom.fx"] = setup.effects[u"GS_Skybox.fx"];
        std::vector<std::string> records = {"numProperties 1"};
        // The names are left out because this test has a device and the fixture's .dds files are
        // empty.
        AddRecord(records, "SkyA", "ff0000ff", 3, false);
        m_Data.WriteBytes("GameInfo/SkyBoxProperties.skyboxbackdropdata", Text(records));
        RecordingDeviceScope device({&g_PipelineEffectSystem, &g_Prim3D}, setup);
        g_SkyboxRenderer.StartUp(nullptr);
        g_SkyboxRenderer.SetSkybox(u"SkyA");
        TakePrints(capture);
        struct Row
        {
            bool hideStars;
            bool hideSkybox;
            int meshes;
        };
        const Row rows[] = {{false, false, 2}, {true, false, 1}, {false, true, 1}, {true, true, 0}};
        for (const Row& row : rows)
        {
            DebugVariables::SetBool(DebugVariable::HideStars, row.hideStars);
            DebugVariables::SetBool(DebugVariable::HideSkybox, row.hideSkybox);
            // Cleared before each draw, so that the counts below belong to this Render call alone.
            device.Device().ClearLog();
            g_SkyboxRenderer.Render(false);
            EXPECT_EQ(row.meshes, device.Device().Count("GS_Skybox.fx.SetMatrix g_World")) << row.hideStars;
            EXPECT_EQ(row.meshes, CountLines(device.Device(), "GS_Skybox.fx.Begin")) << row.hideSkybox;
        }
        // The switches are global and would outlast the test, so they are put back. The bloom pass
        // below also needs both meshes visible.
        DebugVariables::SetBool(DebugVariable::HideStars, false);
        DebugVariables::SetBool(DebugVariable::HideSkybox, false);
        device.Device().ClearLog();
        g_SkyboxRenderer.Render(true);
        EXPECT_EQ(2, CountLines(device.Device(), "GS_SkyboxBloom.fx.Begin"));
        EXPECT_EQ(0, CountLines(device.Device(), "GS_Skybox.fx.Begin"));
        // Done here and not left to the fixture, because the device scope is a local object and is
        // gone before the fixture's destructor runs.
        g_SkyboxRenderer.ShutDown();
        TakePrints(capture);
    }

    TEST_F(SkyboxRendererTest, TheGalaxysRowKeepsALongNameWholeAndShutDownGivesEverythingBack)
    {
        // The texture system is global and may already hold textures, so the counts at the end are
        // compared with these and not with zero.
        const int textures = g_TextureSystem.GetFileTextureCount();
        const int cubes = g_TextureSystem.GetFileCubeTextureCount();
        g_SkyboxRenderer.StartUp(nullptr);
        g_SkyboxRenderer.SetSkybox(u"SkyB");
        TakePrints(capture);
        EXPECT_NE(nullptr, g_SkyboxRenderer.GetStarsMesh());
        // Strictly more than before: only then does the equal count after ShutDown show that
        // something was given back.
        EXPECT_LT(textures, g_TextureSystem.GetFileTextureCount());

        // 259 characters: the most the row holds.
        const std::u16string longName(259, u'n');
        g_SkyboxRenderer.SetSkybox(longName.c_str());
        capture.TakeAll(); // no mesh of that name
        const std::string first = WriteArchiveFile(g_SkyboxRenderer, u"skyboxRenderer", ArchiveForm::Text, false);
        // Clears the choice, so that the long name checked below can only have come from the
        // archive.
        g_SkyboxRenderer.SetSkybox(u"");
        ReadArchiveFile(first, g_SkyboxRenderer, u"skyboxRenderer", false);
        capture.TakeAll();
        EXPECT_EQ(longName, std::u16string(g_SkyboxRenderer.GetBackdropName().Get()));
        // Writing again must give the same text to the letter, which covers the whole row and not
        // just the name.
        EXPECT_EQ(first, WriteArchiveFile(g_SkyboxRenderer, u"skyboxRenderer", ArchiveForm::Text, false));

        g_SkyboxRenderer.ShutDown();
        // Listed meshes stay until the mesh system goes; none is held.
        for (int i = 0; i < g_MeshSystem.GetMeshCount(); ++i)
        {
            EXPECT_EQ(0, g_MeshSystem.GetMeshAt(i)->GetRefCount()) << i;
        }
        EXPECT_EQ(textures, g_TextureSystem.GetFileTextureCount());
        EXPECT_EQ(cubes, g_TextureSystem.GetFileCubeTextureCount());
        EXPECT_EQ(nullptr, g_SkyboxRenderer.GetStarsMesh());
        EXPECT_EQ(0, g_SkyboxRenderer.GetSkyboxCount());
        capture.ExpectNone();
    }
}
