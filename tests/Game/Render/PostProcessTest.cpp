/*
 * Covers the glow and band box of PostProcess and the corona data of CoronaSystem. Loading is
 * tried first without a file and then with one written to a temporary GameInfo folder. Rendering
 * runs on a recording device whose log, filtered to the calls that matter, is compared with an
 * expected sequence, so the order of steps is tested and not pixels. Settings, effects and search
 * paths are global, and reports that a test provokes have to be taken or expected before its
 * closing ExpectNone.
 */
#include "Game/Render/PostProcess.h"

#include "Engine/Core/Core.h"
#include "Engine/Core/Settings.h"
#include "Engine/File/DataFileSystem.h"
#include "Engine/Render/PipelineEffect/PipelineEffectSystem.h"
#include "Engine/Math/Rectangle.h"
#include "Engine/Render/Prim2D.h"
#include "Engine/Render/Texture/FileTexture.h"
#include "Game/Render/CoronaSystem.h"

#include "Support/DebugTextCapture.h"
#include "Support/RecordingDeviceScope.h"
#include "Support/ReportCapture.h"
#include "Support/ScopedSettings.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace Kvar::Test
{
    namespace
    {
        // Builds a text data file as bytes: the UTF-8 byte order mark, a TXT line, then the given
        // lines, with CR LF ends throughout. The T after \xBF also ends the hex escape, since it
        // is not a hex digit.
        std::string DataText(const std::vector<std::string>& lines)
        {
            std::string text = "\xEF\xBB\xBFTXT\r\n";
            for (const std::string& line : lines)
            {
                text += line + "\r\n";
            }
            return text;
        }

        // A search path with a "GameInfo" folder.
        class GameInfoFolder
        {
        public:
            GameInfoFolder()
            {
                m_Folder.MakeFolder("GameInfo");
                if (DataFileSystem* dataFiles = g_Core.GetDataFileSystem())
                {
                    // The path added is the parent of GameInfo, so data files are found under
                    // GameInfo/ and files from WriteRoot by their bare name.
                    dataFiles->AddSearchPath(m_Folder.Path().c_str());
                }
            }
            void Write(const std::string& name, const std::string& bytes) const
            {
                m_Folder.WriteBytes("GameInfo/" + name, bytes);
            }
            void WriteRoot(const std::string& name, const std::string& bytes) const { m_Folder.WriteBytes(name, bytes); }

        private:
            TempFolder m_Folder;
        };

        // Taking the reports also removes them, so lines that a test asked for do not fail its
        // later ExpectNone.
        std::vector<std::u16string> TakeDebugLines(ReportCapture& capture)
        {
            std::vector<std::u16string> prints;
            for (const CapturedReport& report : capture.TakeAll())
            {
                prints.push_back(report.text);
            }
            return prints;
        }
    }

    // The down-sample kernel is a diamond of 1 + 3 + 5 + 3 + 1 = 13 taps, listed row by row from y
    // = -2, which puts the centre at index 6. The blur kernel is a line with the centre first,
    // seven taps to the right at indices 1 to 7 and seven to the left at 8 to 14.
    TEST(PostProcess, TheKernelsHaveTheirTapsWithGaussianWeights)
    {
        const PostProcess::DownSampleKernel down = PostProcess::ComputeDownSampleKernel();
        ASSERT_EQ(13, down.Size());
        // Rows from the top, |x| + |y| <= 2.
        EXPECT_EQ(0.0f, down[0].offsetX);
        EXPECT_EQ(-2.0f, down[0].offsetY);
        EXPECT_EQ(-1.0f, down[1].offsetX);
        EXPECT_EQ(-1.0f, down[1].offsetY);
        EXPECT_EQ(0.0f, down[6].offsetX);
        EXPECT_EQ(0.0f, down[6].offsetY);
        EXPECT_EQ(0.0f, down[12].offsetX);
        EXPECT_EQ(2.0f, down[12].offsetY);
        // The Gaussian of deviation 1 at its centre is 1 / sqrt(2 pi) = 0.3989. Two units away it
        // falls by exp(-4 / 2), to about 0.054.
        const float centre = 1.0f / std::sqrt(6.2831855f);
        EXPECT_NEAR(centre, down[6].weight, 1e-6f);
        EXPECT_NEAR(centre * std::exp(-2.0f), down[0].weight, 1e-6f);

        const PostProcess::BlurKernel blur = PostProcess::ComputeBlurKernel(200, 2.0f);
        ASSERT_EQ(15, blur.Size());
        EXPECT_EQ(0.0f, blur[0].offsetX);
        EXPECT_NEAR(PostProcess::Gaussian(0.0f, 0.0f, 2.0f), blur[0].weight, 1e-7f);
        // Taps i and i + 7 mirror each other. On a target 200 wide, tap 3 lies at 3 / 200 = 0.015
        // and tap 10 at -0.015, with the same weight.
        for (int i = 1; i <= 7; ++i)
        {
            EXPECT_NEAR(float(i) / 200.0f, blur[i].offsetX, 1e-7f) << i;
            EXPECT_NEAR(-float(i) / 200.0f, blur[i + 7].offsetX, 1e-7f) << i;
            EXPECT_EQ(blur[i].weight, blur[i + 7].weight) << i;
            EXPECT_LT(blur[i].weight, blur[i - 1].weight) << "falls off from the centre";
        }
        EXPECT_NEAR(PostProcess::Gaussian(3.0f, 0.0f, 2.0f), blur[3].weight, 1e-7f);
        // A target of no size gives offsets of 0, not infinities.
        EXPECT_EQ(0.0f, PostProcess::ComputeBlurKernel(0, 2.0f)[7].offsetX);
    }

    // The 7 set beforehand is the witness: a load that finds no file must leave it alone, and the
    // file's 5 must then replace it.
    TEST(PostProcess, TheDataFileFillsItsTenValuesAndAMissingOneLeavesThem)
    {
        ReportCapture capture;
        GameInfoFolder folder;
        PostProcess post;
        post.shipColorMultiplier = 7.0f;
        EXPECT_TRUE(post.Load().IsEmpty());
        capture.TakeAll(); // the miss
        EXPECT_EQ(7.0f, post.shipColorMultiplier);

        // The ten values differ, so two fields read in the wrong order would show. They can be
        // held exactly in a float, which is why plain equality is enough below.
        folder.Write("PostProcessData.postprocessdata",
                     DataText({"gaussianMultiplier 1.500000", "gaussianStdDev 2.000000", "particleColorMultiplier 3.000000",
                           "beamColorMultiplier 4.000000", "shipColorMultiplier 5.000000",
                           "asteroidColorMultiplier 6.000000", "planetCoronaColorMultiplier 7.000000",
                           "starCoronaColorMultiplier 8.000000", "skyboxColorMultiplier 9.000000",
                           "skyboxIntensityThreshold 0.250000"}));
        EXPECT_FALSE(post.Load().IsEmpty());
        const float values[] = {post.gaussianMultiplier,         post.gaussianStdDev,
                                post.particleColorMultiplier,    post.beamColorMultiplier,
                                post.shipColorMultiplier,        post.asteroidColorMultiplier,
                                post.planetCoronaColorMultiplier, post.starCoronaColorMultiplier,
                                post.skyboxColorMultiplier,      post.skyboxIntensityThreshold};
        const float expected[] = {1.5f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f, 8.0f, 9.0f, 0.25f};
        for (int i = 0; i < 10; ++i)
        {
            EXPECT_EQ(expected[i], values[i]) << i;
        }
        capture.ExpectNone();
    }

    // The device is absent, then present, then lost, and the setting goes off and on while it is
    // present. IsEnabled must answer from the current state at each point, not from a value kept
    // since start-up.
    TEST(PostProcess, EnabledOnlyWithTheSettingTheFinalEffectAndTheTargetsOfADevice)
    {
        ReportCapture capture;
        ScopedSettings settings{Settings::Index::IsPostProcessSceneEnabled};
        g_Settings.SetBool(Settings::Index::IsPostProcessSceneEnabled, true);
        PostProcess post;
        EXPECT_FALSE(post.IsEnabled()) << "no device: no targets";

        RecordingDeviceSetup setup;
        setup.effects[u"PostProcessFinal.fx"] = RecordingDeviceScope::Effect({"RenderWithPixelShader"}, {});
        setup.effects[u"PostProcessBloom.fx"] = RecordingDeviceScope::Effect({"RenderWithPixelShader"}, {});
        // Down-sampling, the blur across and the blur down are passes 0, 1 and 2 of this one
        // effect; the three BeginPass entries in the frame below rest on this number.
        setup.effects[u"PostProcessBloom.fx"].passes = 3;
        {
            RecordingDeviceScope device({&g_PipelineEffectSystem, &post}, setup);
            EXPECT_EQ(2, post.GetDeviceState());
            EXPECT_EQ(6, device.Device().Count("CreateRenderTarget"));
            EXPECT_TRUE(post.IsEnabled());
            g_Settings.SetBool(Settings::Index::IsPostProcessSceneEnabled, false);
            EXPECT_FALSE(post.IsEnabled()) << "the setting off";
            g_Settings.SetBool(Settings::Index::IsPostProcessSceneEnabled, true);

            // The dump lists the targets smallest first, with their total.
            post.DumpTextures();
            const std::vector<std::u16string> lines = TakeDebugLines(capture);
            ASSERT_EQ(8u, lines.size());
            EXPECT_EQ(u"0.03 MB - m_bloomBlurHTexture: [100 x 75] (1 levels) at 32 depth\n", lines[0]);
            EXPECT_EQ(u"0.11 MB - m_bloomDownSampleTexture: [200 x 150] (1 levels) at 32 depth\n", lines[2]);
            EXPECT_EQ(u"1.83 MB - m_sceneSrcTexture: [800 x 600] (1 levels) at 32 depth\n", lines[3]);
            EXPECT_EQ(u"----------------------------------\n", lines[6]);
            // A target takes width * height * 4 bytes: 800 * 600 * 4 = 1920000, or 1.83 MB of
            // 1048576 bytes. Two small, one middle and three full-size targets make 2 * 30000 +
            // 120000 + 3 * 1920000 = 5940000 bytes, which is 5.66 MB.
            EXPECT_EQ(u"Total MB: 5.66\n", lines[7]);

            // A frame: the scene, copied; the glow-only scene into its own
            // target; down-sampled, blurred across and down; composed.
            struct Scene final : PostProcessRenderSceneCallback
            {
                explicit Scene(RecordingGraphicsDevice& device) : device(device) {}
                // Writes into the device's own log, so the two scene calls take their place among
                // the device's calls and their order can be compared.
                void RenderScene(bool glowOnly) override { device.Record(glowOnly ? "scene glow" : "scene"); }
                RecordingGraphicsDevice& device;
            } scene(device.Device());
            // Drops the calls made while the device was set up, so the log begins with this frame.
            device.Device().ClearLog();
            post.Render(scene);
            std::vector<std::string> frame;
            for (const std::string& line : device.Device().Log())
            {
                // With position 0, rfind can match only at the start, so it serves as a
                // starts-with test. Looking for .fx.Begin and .fx.End anywhere in the line also
                // picks up BeginPass and EndPass.
                if (line.rfind("scene", 0) == 0 || line.rfind("CopyBackBuffer", 0) == 0 ||
                    line.rfind("Clear", 0) == 0 || line.find(".fx.Begin") != std::string::npos ||
                    line.find(".fx.End") != std::string::npos)
                {
                    frame.push_back(line);
                }
            }
            // The copy comes right after the normal scene and before the glow scene, so the glow
            // cannot end up in it. Both clears use opaque black, which leaves nothing of an
            // earlier frame to add to the glow.
            EXPECT_EQ((std::vector<std::string>{"scene", "CopyBackBuffer RenderTarget", "Clear ff000000", "scene glow",
                                                "PostProcessBloom.fx.Begin", "Clear ff000000",
                                                "PostProcessBloom.fx.BeginPass 0", "PostProcessBloom.fx.EndPass",
                                                "PostProcessBloom.fx.BeginPass 1", "PostProcessBloom.fx.EndPass",
                                                "PostProcessBloom.fx.BeginPass 2", "PostProcessBloom.fx.EndPass",
                                                "PostProcessBloom.fx.End", "PostProcessFinal.fx.Begin",
                                                "PostProcessFinal.fx.BeginPass 0", "PostProcessFinal.fx.EndPass",
                                                "PostProcessFinal.fx.End"}),
                      frame);

            // The setting is still on here, so losing the targets must be enough to turn the
            // answer to false.
            device.ReleaseDevice();
            EXPECT_FALSE(post.IsEnabled()) << "the device lost: no targets";
        }
        capture.ExpectNone();
    }

    // The glow's four steps as thumbnails side by side, each black behind
    // its target with a red edge, labelled with its size; without targets
    // (no device) the frames still show but no label does.
    TEST(PostProcess, TheBloomStepsShowAsFourLabelledThumbnails)
    {
        ReportCapture capture;
        DebugTextCapture text;
        PostProcess post;
        RecordingDeviceSetup setup;
        setup.effects[u"Prim2D.fx"] = RecordingDeviceScope::Effect({"RenderWithPixelShader"}, {"g_TextureDiffuse0"});
        {
            RecordingDeviceScope device({&g_PipelineEffectSystem, &g_Prim2D, &post}, setup);
            device.Device().ClearLog();
            post.DebugRenderTextures();
            std::vector<std::string> labels;
            std::vector<Point> places;
            // Blocks arrive in drawing order, so labels and places share the thumbnail's slot as
            // their index.
            for (const DebugTextCapture::Block& block : text.Blocks())
            {
                ASSERT_EQ(1u, block.lines.size());
                labels.push_back(ToUtf8(block.lines[0].text));
                places.push_back(block.position);
            }
            EXPECT_EQ((std::vector<std::string>{"Bloom:SceneSrc [800 x 600]", "Bloom:DownSample [200 x 150]",
                                                "Bloom:HBlur [100 x 75]", "Bloom:VBlur [100 x 75]"}),
                      labels);
            ASSERT_EQ(4u, places.size());
            for (int slot = 0; slot < 4; ++slot)
            {
                EXPECT_EQ(PostProcess::GetThumbnailCorner(slot), places[size_t(slot)]);
                if (slot > 0)
                {
                    EXPECT_GE(places[size_t(slot)].x - places[size_t(slot) - 1].x, PostProcess::THUMBNAIL_WIDTH)
                        << "thumbnails do not overlap";
                }
            }
            // Per thumbnail: the backdrop, the target drawn through its own
            // texture, then the four edges.
            std::vector<std::string> draws;
            for (int slot = 0; slot < 4; ++slot)
            {
                // The last and the third number from the end are triangles and vertices: a filled
                // rectangle has 2 and 4, and an outline is four thin rectangles in one call, 8 and
                // 16. Three draws for four slots make 12.
                draws.insert(draws.end(), {"DrawIndexedPrimitive TriangleList 0 0 4 0 2",
                                           "DrawIndexedPrimitive TriangleList 0 0 4 0 2",
                                           "DrawIndexedPrimitive TriangleList 0 0 16 0 8"});
            }
            EXPECT_EQ(draws, device.Device().Matching("DrawIndexedPrimitive"));
            // The backdrop is not drawn with a render target as its texture, so the count is one
            // per slot and not two.
            EXPECT_EQ(4, device.Device().Count("Prim2D.fx.SetTexture g_TextureDiffuse0 RenderTarget"));
        }
        // The device is gone: the targets with it.
        const size_t before = text.Blocks().size();
        // The capture still holds the earlier labels, so an unchanged block count means that this
        // call wrote none.
        post.DebugRenderTextures();
        EXPECT_EQ(before, text.Blocks().size());
        capture.ExpectNone();
    }

    // The band box draws the scene's copy through its effect inside the box
    // alone, puts the whole view back, then outlines the box; asked while
    // the glow is off it reports and still draws.
    TEST(PostProcess, TheBandBoxDrawsInsideItsBoxThenItsOutline)
    {
        ReportCapture capture;
        ScopedSettings settings{Settings::Index::IsPostProcessSceneEnabled};
        g_Settings.SetBool(Settings::Index::IsPostProcessSceneEnabled, true);
        PostProcess post;
        RecordingDeviceSetup setup;
        setup.effects[u"PostProcessFinal.fx"] = RecordingDeviceScope::Effect({"RenderWithPixelShader"}, {});
        setup.effects[u"GS_BandBox.fx"] = RecordingDeviceScope::Effect({"RenderWithPixelShader"}, {});
        setup.effects[u"Prim2D.fx"] = RecordingDeviceScope::Effect({"RenderWithPixelShader"}, {"g_TextureDiffuse0"});
        RecordingDeviceScope device({&g_PipelineEffectSystem, &g_Prim2D, &post}, setup);
        ASSERT_TRUE(post.IsBandBoxEnabled());

        device.Device().ClearLog();
        // The rectangle is given by its edges, left, top, right and bottom: 110 - 10 = 100 wide
        // and 70 - 20 = 50 high, as in the viewport expected below.
        post.RenderBandBox(Rectangle(10, 20, 110, 70));
        std::vector<std::string> steps;
        for (const std::string& line : device.Device().Log())
        {
            // DrawIndexedPrimitive picks out the outline: the expected steps hold no such call
            // between the effect's BeginPass and EndPass.
            if (line.rfind("SetViewport", 0) == 0 || line.rfind("GS_BandBox.fx.", 0) == 0 ||
                line.rfind("DrawIndexedPrimitive", 0) == 0)
            {
                steps.push_back(line);
            }
        }
        // The whole view has to be back before the outline is drawn. Under the box's small
        // viewport the outline would be mapped into the box instead of around it.
        EXPECT_EQ((std::vector<std::string>{"SetViewport 10 20 100 50 0 1", "GS_BandBox.fx.Begin",
                                            "GS_BandBox.fx.BeginPass 0", "GS_BandBox.fx.CommitChanges",
                                            "GS_BandBox.fx.EndPass", "GS_BandBox.fx.End",
                                            "SetViewport 0 0 800 600 0 1",
                                            "DrawIndexedPrimitive TriangleList 0 0 16 0 8"}),
                  steps);
        capture.ExpectNone();

        g_Settings.SetBool(Settings::Index::IsPostProcessSceneEnabled, false);
        EXPECT_FALSE(post.IsBandBoxEnabled());
        device.Device().ClearLog();
        post.RenderBandBox(Rectangle(10, 20, 110, 70));
        capture.Expect({u"IsBandBoxEnabled()"});
        EXPECT_EQ(1, device.Device().Count("GS_BandBox.fx.BeginPass"));
    }

    // The first CoronaSystem lives in its own block and the load with a file starts from a fresh
    // object, so nothing left from the first can pass for a value that was read.
    TEST(CoronaSystem, TheFileIsReadInItsKeyOrderAndNoFileLeavesZerosAndNoTextures)
    {
        ReportCapture capture;
        GameInfoFolder folder;
        {
            CoronaSystem coronas;
            EXPECT_TRUE(coronas.Load().IsEmpty());
            capture.TakeAll(); // the miss
            EXPECT_EQ(nullptr, coronas.GetStarCoronaTexture());
            EXPECT_EQ(nullptr, coronas.GetPlanetCoronaTexture());
            EXPECT_EQ(0.0f, coronas.starInfo.radiusMultiplier);
            EXPECT_EQ(0.0f, coronas.colonizePlanetInfo.fadeInDuration);
        }
        folder.Write("Corona.coronadata",
                     DataText({"starInfo", "\ttextureName \"StarGlow\"", "\tradiusMultiplier 1.500000", "planetInfo",
                           "\ttextureName \"PlanetGlow\"", "\tradiusMultiplier 1.100000", "colonizePlanetInfo",
                           "\tsolidDuration 2.000000", "\tfadeInDuration 1.000000", "\tfadeOutDuration 0.500000",
                           "\tsize 300.000000", "\tdistanceOffset 40.000000"}));
        // The data names its textures without an extension, and the files lie in the root of the
        // search path. Empty files are enough, because the test asks only whether a texture exists
        // and what it is called.
        folder.WriteRoot("StarGlow.dds", "");
        folder.WriteRoot("PlanetGlow.dds", "");
        CoronaSystem coronas;
        EXPECT_FALSE(coronas.Load().IsEmpty());
        EXPECT_EQ(u"StarGlow", std::u16string(coronas.starInfo.textureName.Get()));
        EXPECT_EQ(1.5f, coronas.starInfo.radiusMultiplier);
        // 1.1 has no exact float, so equality holds only if the file's text is converted to the
        // same nearest float as the literal.
        EXPECT_EQ(1.1f, coronas.planetInfo.radiusMultiplier);
        EXPECT_EQ(2.0f, coronas.colonizePlanetInfo.solidDuration);
        EXPECT_EQ(1.0f, coronas.colonizePlanetInfo.fadeInDuration);
        EXPECT_EQ(0.5f, coronas.colonizePlanetInfo.fadeOutDuration);
        EXPECT_EQ(300.0f, coronas.colonizePlanetInfo.size);
        EXPECT_EQ(40.0f, coronas.colonizePlanetInfo.distanceOffset);
        ASSERT_NE(nullptr, coronas.GetStarCoronaTexture());
        EXPECT_EQ(u"StarGlow", std::u16string(coronas.GetStarCoronaTexture()->GetName()));
        ASSERT_NE(nullptr, coronas.GetPlanetCoronaTexture());

        // Loaded again without a release: reported, and the new textures replace the old.
        coronas.Load();
        // One report for each texture still held, the star's before the planet's. Release sets the
        // pointers back to null, which is the state these reports ask for before a load.
        capture.Expect({u"m_starCoronaTexture == NULL", u"m_planetCoronaTexture == NULL"});
        coronas.Release();
        EXPECT_EQ(nullptr, coronas.GetStarCoronaTexture());
        capture.ExpectNone();
    }
}
