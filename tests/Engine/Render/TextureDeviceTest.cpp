// Textures, the background loader and texture animations on the recording
// device: what is made, with which options, and that everything made is
// given back.

#include "Engine/Core/Core.h"
#include "Engine/Core/Settings.h"
#include "Engine/Debug/GccWarnings.h"
#include "Engine/DataStructures/DynamicVector.h"
#include "Engine/Render/Texture/FileCubeTexture.h"
#include "Engine/Render/Texture/FileTexture.h"
#include "Engine/Render/Texture/Noise3DTexture.h"
#include "Engine/Render/Texture/TextureAnimation.h"
#include "Engine/Render/Texture/TextureSystem.h"
#include "Engine/String/String.h"
#include "Support/FakeClock.h"
#include "Support/RecordingDeviceScope.h"
#include "Support/RecordingGraphicsDevice.h"
#include "Support/ReportCapture.h"
#include "Support/ScopedEnvironment.h"
#include "Support/TempFolder.h"
#include "Support/TextureFolder.h"
#include "Support/ShownPath.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace Kvar
{
    namespace
    {
        using Kvar::Test::RecordingDeviceScope;
        using Kvar::Test::RecordingDeviceSetup;
        using Log = std::vector<std::string>;
        using I = Settings::Index;

        constexpr int ARGB = DeviceFormat::A8R8G8B8;

        // Settings in a user folder of their own, shut down at the end.
        class SettingsScope
        {
        public:
            explicit SettingsScope(Kvar::Test::ReportCapture& capture)
                : m_Root("KVAR_USER_DATA_ROOT", m_Folder.Native().c_str())
            {
                // The environment variable is set in the initialiser list, before this call, so
                // the settings are set up with the temporary folder as user data root.
                g_Settings.SetUp();
                capture.TakeAll(); // the settings file's debug lines
            }
            ~SettingsScope() { g_Settings.ShutDown(); }

        private:
            // The order of the two members matters: m_Root is built from the path of m_Folder, so
            // the folder must be declared first. At the end the destructor body shuts the settings
            // down while both still exist, then the variable goes, then the folder.
            Kvar::Test::TempFolder m_Folder;
            Kvar::Test::ScopedEnvironmentVariable m_Root;
        };

        // A texture system of the test's own, so its counts and lists start empty and the global
        // system is not touched. The folder is declared first and therefore outlives the system
        // that looks in it.
        struct LocalTextures
        {
            LocalTextures() { system.SetTextureFolder(u"Textures"); }
            Kvar::Test::TextureFolder folder;
            TextureSystem system;
        };

        // Reads in binary so the bytes reach the test folder unchanged. A file that cannot be
        // opened gives an empty string instead of a failure here, and would show up later as wrong
        // frame counts.
        std::string ReadFixture(const std::string& relative)
        {
            std::ifstream in(std::string(KVAR_TEST_SOURCE_DIR) + "/Engine/Render/Fixtures/" + relative,
                             std::ios::binary);
            return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        }

        std::string Text(const DebugTextRender::StringInfo& line)
        {
            return Kvar::Test::Narrow(line.text.Get());
        }
    }

    // A file the test's table does not name answers from its own header, as
    // a device reads it; the table still wins, and a file of another kind,
    // cut short or missing cannot be read.
    TEST(TextureDevice, AFileTheTableDoesNotNameAnswersFromItsTgaOrDdsHeader)
    {
        // Builds an 18 byte TGA header followed by 64 filler bytes. Width and height are stored
        // low byte first: 300 becomes 44 and 1, since 1 x 256 + 44 = 300. The filler is far too
        // short for most of the sizes claimed, so the answer can only come from the header.
        auto tga = [](char type, char bits, int width, int height)
        {
            std::string bytes(18, '\0');
            bytes[2] = type;
            bytes[12] = char(width & 0xFF);
            bytes[13] = char(width >> 8);
            bytes[14] = char(height & 0xFF);
            bytes[15] = char(height >> 8);
            bytes[16] = bits;
            return bytes + std::string(64, '\x7f');
        };
        // Builds a DDS file that is nothing but its 128 byte start: the 4 byte mark and a 124 byte
        // header. A null fourCC makes an uncompressed file. The mip count flag is set only when a
        // count is given, and a file without one is expected to answer with one level.
        auto dds = [](const char* fourCC, int width, int height, int mipLevels)
        {
            std::string bytes(128, '\0');
            // Writes the number one byte at a time, lowest first, so the result does not depend on
            // the machine's own byte order. For example 0x21007 is stored as 07 10 02 00.
            auto put = [&bytes](int offset, uint32_t value)
            {
                for (int i = 0; i < 4; ++i)
                {
                    bytes[size_t(offset + i)] = char((value >> (8 * i)) & 0xFF);
                }
            };
            bytes.replace(0, 4, "DDS ");
            put(4, 124);
            put(8, 0x1007u | (mipLevels > 0 ? 0x20000u : 0u));
            put(12, uint32_t(height));
            put(16, uint32_t(width));
            put(28, uint32_t(mipLevels));
            put(76, 32);
            put(80, fourCC != nullptr ? 0x4u : 0x41u);
            if (fourCC != nullptr)
            {
                // Four characters replace four bytes, so the string keeps its length and the
                // header its layout.
                bytes.replace(84, 4, fourCC);
            }
            return bytes;
        };
        struct Case
        {
            const char* name;
            std::string bytes;
            bool isReadable;
            DeviceImageInfo info;
        };
        // Both readable TGA kinds answer as A8R8G8B8, the 24 bit one included. Named.tga claims 1
        // x 1 in its header but is expected to answer 64 x 32 with 3 levels, which shows that the
        // table wins. Short.dds is cut to 100 of its 128 bytes, and the other unreadable rows have
        // an unsupported kind, a zero width or no file.
        const Case cases[] = {
            {"Plain.tga", tga(2, 32, 40, 24), true, {ARGB, 40, 24, 1}},
            {"Packed.tga", tga(10, 24, 300, 2), true, {ARGB, 300, 2, 1}},
            {"Mipped.dds", dds("DXT1", 64, 16, 4), true, {DeviceFormat::DXT1, 64, 16, 4}},
            {"Top.dds", dds("DXT5", 8, 8, 0), true, {DeviceFormat::DXT5, 8, 8, 1}},
            {"Colour.dds", dds(nullptr, 8, 4, 1), true, {ARGB, 8, 4, 1}},
            {"Named.tga", tga(2, 32, 1, 1), true, {ARGB, 64, 32, 3}},
            {"Paletted.tga", tga(1, 8, 16, 16), false, {}},
            {"Empty.tga", tga(2, 32, 0, 16), false, {}},
            {"Unknown.dds", dds("ATI2", 8, 8, 0), false, {}},
            {"Short.dds", dds("DXT1", 8, 8, 0).substr(0, 100), false, {}},
            {"Missing.tga", "", false, {}},
        };
        Kvar::Test::TempFolder folder;
        RecordingDeviceSetup setup;
        setup.images[u"Named.tga"] = {ARGB, 64, 32, 3};
        Kvar::Test::RecordingGraphicsDevice device(setup);
        for (const Case& c : cases)
        {
            // Empty bytes mean that no file is written, which is how the missing case is made.
            if (c.bytes.size() > 0)
            {
                folder.WriteBytes(c.name, c.bytes);
            }
            const std::u16string path = folder.Path(c.name);
            DeviceImageInfo info;
            const DeviceResult result = device.GetImageInfoFromFile(path.c_str(), info);
            ASSERT_EQ(c.isReadable, !IsDeviceFailure(result)) << c.name;
            // Starts as null in each round, so a failed load has to leave it null for the check
            // below to hold.
            DeviceTexture* texture = nullptr;
            EXPECT_EQ(c.isReadable, !IsDeviceFailure(device.CreateTextureFromFile(path.c_str(), {}, &texture)))
                << c.name;
            EXPECT_EQ(c.isReadable, texture != nullptr) << c.name;
            if (texture != nullptr)
            {
                texture->Release();
            }
            // The image description is compared only after a successful read; for a failed one the
            // table has nothing to compare with.
            if (c.isReadable)
            {
                EXPECT_EQ(c.info.format, info.format) << c.name;
                EXPECT_EQ(c.info.width, info.width) << c.name;
                EXPECT_EQ(c.info.height, info.height) << c.name;
                EXPECT_EQ(c.info.mipLevels, info.mipLevels) << c.name;
            }
        }

        // Skipped levels come off the file's own levels.
        DeviceTextureLoad load;
        // Two levels are dropped from a file of four, so two are left, and the top one is 64 / 4 =
        // 16 wide and 16 / 4 = 4 high.
        load.skippedMipLevels = 2;
        DeviceTexture* texture = nullptr;
        ASSERT_FALSE(IsDeviceFailure(device.CreateTextureFromFile(folder.Path("Mipped.dds").c_str(), load, &texture)));
        DeviceTextureLevelDesc top;
        EXPECT_FALSE(IsDeviceFailure(texture->GetLevelDesc(0, top)));
        EXPECT_EQ(16, top.width);
        EXPECT_EQ(4, top.height);
        EXPECT_EQ(2u, texture->GetLevelCount());
        texture->Release();
        // Each texture was released as soon as it had been checked, so a count above 0 would mean
        // that the device still holds something from a load, perhaps a failed one.
        EXPECT_EQ(0, device.LiveObjectCount());
    }

    TEST(TextureDevice, TheQualitySkipsTopMipLevelsAndSizesComeFromTheDeviceTexture)
    {
        Kvar::Test::ReportCapture capture;
        SettingsScope settings(capture);
        // All three values lie at or beyond an end of the range. The colour setting accepts 3 and
        // skips nothing, the data setting is cut back to a lower best value, and -5 is raised to
        // the lowest quality.
        g_Settings.SetInt(I::TextureQualityForShipData, 3);
        g_Settings.SetInt(I::TextureQualityForShipColor, 3);
        g_Settings.SetInt(I::TextureQualityForShipBump, -5);
        LocalTextures textures;
        RecordingDeviceSetup setup;
        setup.images[u"Data.dds"] = DeviceImageInfo{DeviceFormat::DXT1, 256, 128, 9};
        setup.images[u"Color.dds"] = DeviceImageInfo{ARGB, 256, 256, 9};
        setup.images[u"Bump.dds"] = DeviceImageInfo{ARGB, 64, 64, 7};
        setup.images[u"Icon.tga"] = DeviceImageInfo{ARGB, 32, 16, 6};
        setup.images[u"Packed.dds"] = DeviceImageInfo{DeviceFormat::DXT5, 64, 64, 7};
        for (const char* name : {"Data.dds", "Color.dds", "Bump.dds", "Icon.tga", "Packed.dds"})
        {
            textures.folder.Add(name);
        }
        RecordingDeviceScope scope({&textures.system}, setup);

        // The created text is the whole log expected for one load, so an extra device call fails
        // the test too. The names have no extension: the texture system finds the .dds or .tga in
        // the folder.
        struct Case
        {
            const char16_t* name;
            FileTexture::LoadParams params;
            std::string created;
            int width;
            int height;
        };
        // The second load parameter picks the quality setting, and -1 means none, so Icon keeps
        // all its levels. The first one appears in the log as the flag. Each skipped level halves
        // both sides: Data goes from 256 x 128 to 128 x 64 with one, Bump from 64 to 64 / 8 = 8
        // with three.
        const Case cases[] = {
            // A data setting of 3 is clamped to High: one level fewer.
            {u"Data", {false, I::TextureQualityForShipData, -1},
             "CreateTextureFromFile Data.dds skip=1 conversion=0 flag=0 pool=managed", 128, 64},
            {u"Color", {true, I::TextureQualityForShipColor, -1},
             "CreateTextureFromFile Color.dds skip=0 conversion=0 flag=1 pool=managed", 256, 256},
            {u"Bump", {false, I::TextureQualityForShipBump, -1},
             "CreateTextureFromFile Bump.dds skip=3 conversion=0 flag=0 pool=managed", 8, 8},
            {u"Icon", {false, -1, -1}, "CreateTextureFromFile Icon.tga skip=0 conversion=0 flag=0 pool=managed", 32, 16},
        };
        std::vector<FileTexture*> made;
        for (const Case& c : cases)
        {
            // Cleared in each round so that a load is compared alone.
            scope.Device().ClearLog();
            FileTexture* texture = textures.system.GetFileTexture(c.name, c.params);
            made.push_back(texture);
            EXPECT_EQ(Log({c.created}), scope.Device().Log()) << Kvar::Test::Narrow(c.name);
            EXPECT_EQ(c.width, texture->GetWidth()) << Kvar::Test::Narrow(c.name);
            EXPECT_EQ(c.height, texture->GetHeight()) << Kvar::Test::Narrow(c.name);
        }
        EXPECT_EQ(DeviceFormat::DXT1, made[0]->GetFormat());
        // The image sizes describe the file and ignore skipped levels, so this is 256 while
        // GetWidth gave 128 for the same texture.
        EXPECT_EQ(256, made[0]->GetImageWidth());
        EXPECT_EQ(9, made[0]->GetImageMipLevelCount());

        // With compression off a compressed file is kept uncompressed.
        g_Settings.SetBool(I::TextureCompressionEnabled, false);
        scope.Device().ClearLog();
        made.push_back(textures.system.GetFileTexture(u"Packed", FileTexture::LoadParams{false, -1, -1}));
        EXPECT_EQ(Log({"CreateTextureFromFile Packed.dds skip=0 conversion=2 flag=0 pool=managed"}),
                  scope.Device().Log());

        // The device goes: every device texture goes with it, and sizes are 0 again.
        scope.Device().ClearLog();
        // Losing the device frees the device textures but not the FileTexture objects. Each still
        // has the one reference taken by GetFileTexture and has to be given back through the
        // system.
        scope.ReleaseDevice();
        for (FileTexture* texture : made)
        {
            EXPECT_EQ(nullptr, texture->PeekDeviceTexture());
            EXPECT_EQ(0, texture->GetWidth());
            EXPECT_EQ(1, texture->GetRefCount());
            textures.system.ReleaseTexture(texture);
        }
        capture.ExpectNone();
    }

    TEST(TextureDevice, CubeAndTurbulenceTexturesFollowTheDevice)
    {
        Kvar::Test::ReportCapture capture;
        LocalTextures textures;
        textures.folder.Add("Sky.dds");
        textures.folder.Add("turbulence.dds");
        RecordingDeviceSetup setup;
        setup.images[u"Sky.dds"] = DeviceImageInfo{ARGB, 512, 512, 1};
        setup.images[u"turbulence.dds"] = DeviceImageInfo{ARGB, 32, 32, 1};
        RecordingDeviceScope scope({&textures.system}, setup);

        FileCubeTexture* sky = textures.system.GetFileCubeTexture(u"Sky");
        EXPECT_EQ(512, sky->GetWidth());
        textures.system.CreateTurbulenceTexture();
        EXPECT_EQ(32, textures.system.GetTurbulenceTexture()->GetWidth());
        // This texture does not belong to the texture system, so the test has to pass on the
        // device reset and loss by hand.
        Noise3DTexture procedural(16, 8, 4, 1, nullptr);
        procedural.OnDeviceReset();
        EXPECT_EQ(16, procedural.GetWidth());
        // The turbulence texture of the system is read from its file in one call. The procedural
        // one is first made at 16 x 8 x 4 and then filled, which takes two.
        EXPECT_EQ(Log({"CreateCubeTextureFromFile Sky.dds", "CreateVolumeTextureFromFile turbulence.dds",
                       "CreateVolumeTexture 16 8 4 1 2", "FillVolumeTextureWithTurbulence VolumeTexture"}),
                  scope.Device().TakeLog());

        // Has to happen while the device scope is still alive, as it gives the volume texture
        // back. The log was taken just before, so the next comparison sees only the three
        // releases, in the order of these calls.
        procedural.OnDeviceLost();
        textures.system.DestroyTurbulenceTexture();
        textures.system.ReleaseCubeTexture(sky);
        EXPECT_EQ(Log({"VolumeTexture.Release", "turbulence.dds.Release", "Sky.dds.Release"}), scope.Device().Log());
        capture.ExpectNone();
    }

    TEST(TextureDevice, TheMemoryReportListsTheLargestFirstAndStopsAfterTwentyFiveLines)
    {
        Kvar::Test::ReportCapture capture;
        LocalTextures textures;
        RecordingDeviceSetup setup;
        std::vector<FileTexture*> made;
        // Two more than the 25 lines a report shows, so T1 and T0 are the ones cut off.
        const int count = 27;
        for (int i = 0; i < count; ++i)
        {
            // g++ 12's false -Wrestrict inside std::string (Engine/Debug/GccWarnings.h).
            KVAR_GCC_IGNORE_BEGIN("-Wrestrict")
            const std::string name = "T" + std::to_string(i);
            KVAR_GCC_IGNORE_END
            textures.folder.Add(name + ".dds");
            // Widths grow with the number, so T26 is the largest.
            setup.images[std::u16string(name.begin(), name.end()) + u".dds"] = DeviceImageInfo{ARGB, 64 * (i + 1), 64, 1};
        }
        RecordingDeviceScope scope({&textures.system}, setup);
        for (int i = 0; i < count; ++i)
        {
            FixedString<16> name;
            String::Format(name, u"T%d", i);
            made.push_back(textures.system.GetFileTexture(name.Get(), FileTexture::LoadParams{}));
        }
        // A texture without a file has no device texture and is not listed.
        made.push_back(textures.system.GetFileTexture(u"Missing", FileTexture::LoadParams{}));
        // Drops what was reported about the missing file, so that the final check covers only the
        // report and the releases.
        capture.TakeAll();

        DebugTextRender::StringList lines;
        textures.system.GetMemoryReport(lines);
        // 64 x 64 x 4 bytes x (1 + ... + 27)
        EXPECT_EQ("", Text(lines[0]));
        // The widths add up to 64 x 378, and 378 x 16384 = 6193152 bytes, which is 5.91 when
        // divided by 1024 x 1024. The count is 27 although 28 textures were requested.
        EXPECT_EQ("27 textures using 5.91 MB", Text(lines[1]));
        EXPECT_EQ("", Text(lines[2]));
        // The first column is 40 characters wide, and each later one is a space followed by 20
        // characters. The padding is spelled out because the comparison covers the whole line,
        // trailing spaces included.
        EXPECT_EQ(std::string("(Worst Textures)") + std::string(24, ' ') + " Size(MB)" + std::string(12, ' ') +
                      " Dimensions" + std::string(10, ' ') + " MipLevels" + std::string(11, ' ') + " Format" +
                      std::string(14, ' '),
                  Text(lines[3]));
        // T26 is 64 x 27 = 1728 wide, so it takes 1728 x 64 x 4 = 442368 bytes, or 0.42 MB.
        EXPECT_EQ("T26" + std::string(37, ' ') + " 0.42" + std::string(16, ' ') + " 1728 x 64" + std::string(11, ' ') +
                      " 1" + std::string(19, ' ') + " A8R8G8B8" + std::string(12, ' '),
                  Text(lines[4]));
        // Texture lines run from index 4 to 28, from T26 down to T2. Searching backwards from
        // position 0 tests for a prefix, and the space after T2 keeps T20 to T26 from matching.
        EXPECT_EQ(0, Text(lines[28]).rfind("T2 ", 0)) << "the 25th texture line";
        EXPECT_EQ("...", Text(lines[29]));
        EXPECT_EQ("", Text(lines[30]));
        EXPECT_EQ("Background loader is empty.", Text(lines[31]));
        EXPECT_EQ("", Text(lines[32]));
        // Four lines of heading, 25 textures, the dots, and the loader's line between two empty
        // ones make 33.
        EXPECT_EQ(33, lines.Size());

        auto list = std::make_unique<TextureSystem::TextureList>();
        textures.system.ListLoadedTextures(*list);
        ASSERT_EQ(count, list->Size());
        // Unlike the report, this list is not sorted by size: the smallest texture, which was made
        // first, comes first.
        EXPECT_EQ(std::u16string(u"T0"), (*list)[0].name.Get());
        EXPECT_EQ(32, (*list)[0].bitsPerPixel);

        for (FileTexture* texture : made)
        {
            textures.system.ReleaseTexture(texture);
        }
        capture.ExpectNone();
    }

    TEST(TextureBackgroundLoader, EachStepCopiesTheMostRequestedFinishedTexture)
    {
        Kvar::Test::ReportCapture capture;
        SettingsScope settings(capture);
        LocalTextures textures;
        RecordingDeviceSetup setup;
        for (const char* name : {"A", "B", "C"})
        {
            textures.folder.Add(std::string(name) + ".dds");
            setup.images[std::u16string(1, char16_t(name[0])) + u".dds"] = DeviceImageInfo{ARGB, 32, 32, 6};
        }
        RecordingDeviceScope scope({&textures.system}, setup);
        TextureBackgroundLoader& loader = textures.system.GetBackgroundLoader();
        // While the loader counts as started, a texture with a quality setting is queued instead
        // of being made on request. No thread is run here; the test calls the loader's steps
        // itself, which keeps the order of the log fixed.
        loader.SetStarted(true);

        const FileTexture::LoadParams colour{false, I::TextureQualityForShipColor, -1};
        FileTexture* a = textures.system.GetFileTexture(u"A", colour);
        FileTexture* b = textures.system.GetFileTexture(u"B", colour);
        FileTexture* c = textures.system.GetFileTexture(u"C", colour);
        // A texture without a quality setting is made at once, as ever.
        FileTexture* plain = textures.system.GetFileTexture(u"A2", FileTexture::LoadParams{});
        capture.TakeAll(); // A2 has no file
        EXPECT_TRUE(a->IsBackgroundLoadable());
        EXPECT_FALSE(plain->IsBackgroundLoadable());
        EXPECT_EQ(3, loader.GetQueuedCount());
        EXPECT_EQ(Log(), scope.Device().Log()) << "nothing is made on request";

        // Requests while there is no device texture are counted.
        for (int i = 0; i < 3; ++i)
        {
            // The returned texture is not used: the call matters because it raises the number of
            // requests. B ends with three, C with one and A with none, and Step puts the queue in
            // that order.
            b->GetDeviceTexture();
        }
        c->GetDeviceTexture();
        // Nothing is finished yet, so this step only sorts the queue.
        loader.Step();
        EXPECT_EQ(b, loader.GetQueuedAt(0));
        EXPECT_EQ(c, loader.GetQueuedAt(1));
        EXPECT_EQ(a, loader.GetQueuedAt(2));

        // The loading thread's work, by hand: B, then C, into side copies.
        EXPECT_TRUE(loader.LoadNextQueued());
        EXPECT_TRUE(loader.LoadNextQueued());
        EXPECT_EQ(Log({"CreateTextureFromFile B.dds skip=0 conversion=0 flag=0 pool=system",
                       "CreateTextureFromFile C.dds skip=0 conversion=0 flag=0 pool=system"}),
                  scope.Device().TakeLog());
        EXPECT_EQ(1, loader.GetQueuedCount());
        EXPECT_EQ(2, loader.GetFinishedCount());

        DebugTextRender::StringList lines;
        textures.system.GetMemoryReport(lines);
        EXPECT_EQ("Background loader has 1 queued and 2 finished.", Text(lines[lines.Size() - 2]));

        // C is now asked for more than B: it goes to the device first, one per step.
        for (int i = 0; i < 5; ++i)
        {
            // Five new requests put C ahead of B's three, although B was loaded first.
            c->GetDeviceTexture();
        }
        loader.Step();
        // The step makes a device texture of the same size and levels, copies the side copy into
        // it and then releases the side copy. B is left for a later step.
        EXPECT_EQ(Log({"CreateTexture 32 32 6 2 pool=1", "CopyTexture C.dds Texture", "C.dds.Release"}),
                  scope.Device().TakeLog());
        EXPECT_TRUE(c->HasCopiedTexture());
        EXPECT_EQ(32, c->GetWidth());
        EXPECT_EQ(1, loader.GetFinishedCount());
        EXPECT_EQ(b, loader.GetFinishedAt(0));

        // Remove takes a texture out of either list.
        loader.Remove(a);
        loader.Remove(b);
        EXPECT_TRUE(loader.IsEmpty());

        // Finishing a mesh's textures loads them at once; NULL entries are passed over.
        TextureSystem::TexturePtrVector meshTextures;
        // Room for exactly the three entries added below, the null one included.
        meshTextures.SetMaxSize(3, false);
        meshTextures.Add(a);
        meshTextures.Add(nullptr);
        meshTextures.Add(b);
        textures.system.FinishLoadingTextures(meshTextures);
        EXPECT_TRUE(a->HasCopiedTexture());
        EXPECT_TRUE(b->HasCopiedTexture());
        EXPECT_NE(nullptr, b->PeekDeviceTexture());
        // The null entry is passed over but not taken out, so positions in the vector stay as they
        // were.
        EXPECT_EQ(3, meshTextures.Size());
        EXPECT_EQ(Log({"CreateTextureFromFile A.dds skip=0 conversion=0 flag=0 pool=system",
                       "CreateTexture 32 32 6 2 pool=1", "CopyTexture A.dds Texture", "A.dds.Release",
                       // B kept the side copy it was loaded into.
                       "CreateTexture 32 32 6 2 pool=1", "CopyTexture B.dds Texture", "B.dds.Release"}),
                  scope.Device().TakeLog());
        // B already has its copy: finishing again does nothing.
        textures.system.FinishLoadingTextures(meshTextures);
        EXPECT_EQ(Log(), scope.Device().Log());

        // Gives back the references to A and B and empties the vector but keeps its room. The
        // pointers a and b must not be used after this; C and the plain texture are the two still
        // counted.
        textures.system.ReleaseTextures(meshTextures);
        EXPECT_EQ(0, meshTextures.Size());
        EXPECT_EQ(3, meshTextures.GetMaxSize());
        EXPECT_EQ(2, textures.system.GetFileTextureCount());
        textures.system.ReleaseTexture(c);
        textures.system.ReleaseTexture(plain);
        loader.SetStarted(false);
        capture.ExpectNone();
    }

    TEST(TextureBackgroundLoader, TheCoreFrameStepsItEveryHalfSecondAndReloadsOnRequest)
    {
        Kvar::Test::ReportCapture capture;
        SettingsScope settings(capture);
        Kvar::Test::FakeClock clock;
        Kvar::Test::TextureFolder folder;
        folder.Add("Queued.dds");
        folder.Add("Plain.dds");
        RecordingDeviceSetup setup;
        setup.images[u"Queued.dds"] = DeviceImageInfo{ARGB, 16, 16, 1};
        setup.images[u"Plain.dds"] = DeviceImageInfo{ARGB, 16, 16, 1};
        // The global texture system is used here because that is the one the core's frame works
        // on.
        RecordingDeviceScope scope({&g_TextureSystem}, setup);
        TextureBackgroundLoader& loader = g_TextureSystem.GetBackgroundLoader();
        loader.SetStarted(true);
        FileTexture* queued =
            g_TextureSystem.GetFileTexture(u"Queued", FileTexture::LoadParams{false, I::TextureQualityForShipColor, -1});
        FileTexture* plain = g_TextureSystem.GetFileTexture(u"Plain", FileTexture::LoadParams{});
        // Does the loading thread's part, so that a finished texture is waiting for the frame to
        // copy it.
        loader.LoadNextQueued();
        ASSERT_EQ(1, loader.GetFinishedCount());

        const auto core = std::make_unique<Core>();
        // The clock counts milliseconds, and the wait must be longer than half a second: 500 is
        // not enough and 501 is.
        clock.SetRealTime(500);
        core->OnFrame(0.0f);
        EXPECT_EQ(1, loader.GetFinishedCount()) << "exactly 0.5 s: no step yet";
        clock.SetRealTime(501);
        core->OnFrame(0.0f);
        EXPECT_EQ(0, loader.GetFinishedCount());
        EXPECT_NE(nullptr, queued->PeekDeviceTexture());

        scope.Device().ClearLog();
        // The request only sets a flag. The next frame carries it out and clears it again.
        core->RequestTextureReload();
        // Only 99 ms after the last step, so this frame is too early for the loader and the log
        // shows the reload alone. The reload itself does not wait for the half second.
        clock.SetRealTime(600);
        core->OnFrame(0.0f);
        EXPECT_FALSE(core->IsTextureReloadRequested());
        // Every texture drops its device texture, then makes it again.
        EXPECT_EQ(Log({"Texture.Release", "Plain.dds.Release",
                       "CreateTextureFromFile Plain.dds skip=0 conversion=0 flag=0 pool=managed"}),
                  scope.Device().TakeLog());
        EXPECT_EQ(1, loader.GetQueuedCount()) << "a background texture is queued again";

        // Releasing a texture that is still queued has to take it out of the loader as well, which
        // the check for an empty loader confirms. A pointer left behind would refer to a released
        // texture.
        g_TextureSystem.ReleaseTexture(queued);
        g_TextureSystem.ReleaseTexture(plain);
        EXPECT_TRUE(loader.IsEmpty());
        loader.SetStarted(false);
        capture.ExpectNone();
    }

    TEST(TextureAnimation, FramesRunAlongARowThenDownOneStride)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::TextureFolder folder;
        folder.Add("Explosion.dds");
        // The animation file goes into the folder where animations are looked up, and its bytes
        // come unchanged from the fixture.
        folder.Folder().WriteBytes("TextureAnimations/Explosion.textureAnimation",
                                   ReadFixture("TextureAnimations/Explosion.textureAnimation"));
        RecordingDeviceSetup setup;
        setup.images[u"Explosion.dds"] = DeviceImageInfo{ARGB, 256, 128, 1};
        RecordingDeviceScope scope({&g_TextureSystem}, setup);

        TextureAnimation animation;
        // The folders in front of the name are ignored and only the file name is looked up. The
        // second load further down gives the bare name and gets the same frames.
        animation.Load(u"Some\\Folder\\Explosion.textureAnimation");
        EXPECT_EQ(Log({"CreateTextureFromFile Explosion.dds skip=0 conversion=0 flag=1 pool=managed"}),
                  scope.Device().Log());
        ASSERT_EQ(6, animation.GetFrameCount());
        // Start (8, 16), frames 32 x 32, stride (40, 48), four per row.
        const int lefts[] = {8, 48, 88, 128, 8, 48};
        const int tops[] = {16, 16, 16, 16, 64, 64};
        for (int i = 0; i < 6; ++i)
        {
            const TextureAnimation::Frame& frame = animation.GetFrame(i);
            // The corners run top left, top right, bottom right, bottom left. Pixels are divided
            // by the image size, 256 x 128, so the right edge of frame 0 is (8 + 32) / 256 =
            // 0.15625.
            EXPECT_FLOAT_EQ(lefts[i] / 256.0f, frame.corners[0].x) << i;
            EXPECT_FLOAT_EQ(tops[i] / 128.0f, frame.corners[0].y) << i;
            EXPECT_FLOAT_EQ((lefts[i] + 32) / 256.0f, frame.corners[1].x) << i;
            EXPECT_FLOAT_EQ(tops[i] / 128.0f, frame.corners[1].y) << i;
            EXPECT_FLOAT_EQ((lefts[i] + 32) / 256.0f, frame.corners[2].x) << i;
            EXPECT_FLOAT_EQ((tops[i] + 32) / 128.0f, frame.corners[2].y) << i;
            EXPECT_FLOAT_EQ(lefts[i] / 256.0f, frame.corners[3].x) << i;
            EXPECT_FLOAT_EQ((tops[i] + 32) / 128.0f, frame.corners[3].y) << i;
        }
        // Released and loaded again, as an owner reloading its data does: the
        // same frames, said without a word.
        animation.ReleaseTexture();
        EXPECT_EQ(0, animation.GetFrameCount());
        animation.Load(u"Explosion.textureAnimation");
        ASSERT_EQ(6, animation.GetFrameCount());
        EXPECT_FLOAT_EQ(48 / 256.0f, animation.GetFrame(5).corners[0].x);
        animation.ReleaseTexture();
        capture.ExpectNone();
    }

    TEST(TextureAnimation, AtMostTwentyFramesAndNoDeviceGivesZeroCoordinates)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::TextureFolder folder;
        for (const char* name : {"Sparks", "Smoke"})
        {
            folder.Add(std::string(name) + ".dds");
            const std::string file = "TextureAnimations/" + std::string(name) + ".textureAnimation";
            folder.Folder().WriteBytes(file, ReadFixture(file));
        }

        TextureAnimation smoke;
        smoke.Load(u"Smoke.textureAnimation");
        // The limit itself is allowed: twenty frames are kept and nothing is reported.
        EXPECT_EQ(20, smoke.GetFrameCount());
        capture.ExpectNone();

        TextureAnimation sparks;
        sparks.Load(u"Sparks.textureAnimation");
        // The number asked for in the file is kept as it stands, while the frames made stop at 20,
        // so the last one is dropped with a single report.
        EXPECT_EQ(21u, sparks.GetRequestedFrameCount());
        EXPECT_EQ(20, sparks.GetFrameCount());
        capture.Expect({Kvar::Test::ShownPath(folder.Folder().Path("TextureAnimations/Sparks.textureAnimation")) +
                        u" maxNumFrames exceeded 20. Extra frames ignored."});
        // Without a device the texture has size 0: every coordinate is 0, none is NaN.
        for (int i = 0; i < sparks.GetFrameCount(); ++i)
        {
            for (const Vector2& corner : sparks.GetFrame(i).corners)
            {
                EXPECT_EQ(0.0f, corner.x);
                EXPECT_EQ(0.0f, corner.y);
            }
        }

        TextureAnimation missing;
        // A file that cannot be found is reported and leaves the animation empty, with no frames
        // and no texture. It therefore needs no release at the end.
        missing.Load(u"Nothing.textureAnimation");
        capture.Expect({u"Failed to find data file 'Nothing.textureAnimation'. (SubPath = TextureAnimations)\n"});
        EXPECT_EQ(0, missing.GetFrameCount());
        EXPECT_EQ(nullptr, missing.GetTexture());
        // An empty name is passed over without a report, unlike a name that is not found.
        missing.Load(u"");
        capture.ExpectNone();

        smoke.ReleaseTexture();
        sparks.ReleaseTexture();
        // The animations take their textures from the global system, so a count of 0 shows that
        // both references were given back and nothing is left for other tests.
        EXPECT_EQ(0, g_TextureSystem.GetFileTextureCount());
    }
}
