/*
 * Checks how a TextureSystem shares, counts, reports on and deletes its file, cube and turbulence
 * textures, and how a quality setting becomes a number of mip levels to skip. The system tests put
 * files in a test folder, request textures by name and compare object identity, reference counts
 * and list sizes. Reports made on the way go to a ReportCapture; what Expect or TakeTexts has
 * taken is gone, so a later ExpectNone covers just the steps since. Requests and releases have to
 * balance before the system is destroyed, because its destructor reports textures that are left.
 */
#include "Engine/Core/Settings.h"
#include "Engine/Render/Texture/FileCubeTexture.h"
#include "Engine/Render/Texture/FileTexture.h"
#include "Engine/Render/Texture/Noise3DTexture.h"
#include "Engine/Render/Texture/TextureSystem.h"
#include "Engine/String/FixedString.h"
#include "Engine/String/String.h"
#include "Support/ReportCapture.h"
#include "Support/TextureFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace Kvar::TextureSystemTests
{
    namespace
    {
        // The three values are isPreload, qualitySettingId and fixedQuality. With -1 for the
        // setting id no setting is consulted, so the fixed quality decides.
        const FileTexture::LoadParams INTERFACE_PARAMS{false, -1, TextureQuality::Highest};

        // The key is the base name, not the requested path: a request for Art\Missing.dds is
        // reported as Missing. The newline at the end is part of the compared text.
        std::u16string MissText(const char16_t* key)
        {
            return u"*** TextureSystem could not find file (" + std::u16string(key) +
                   u") within TextureSystem's working directory (Textures).\n";
        }

        // A texture system of its own, looking where the folder's textures are.
        struct LocalTextures
        {
            // The body runs after both members are built, so the folder already exists when the
            // system is told where to look.
            LocalTextures() { system.SetTextureFolder(u"Textures"); }
            // Declared before the system on purpose of lifetime: members are destroyed in reverse
            // order, so the folder outlives the system that reads from it.
            Kvar::Test::TextureFolder folder;
            TextureSystem system;
        };
    }

    TEST(TextureSystem, OneTexturePerBaseNameWhateverTheFolderOrExtension)
    {
        // Declared before the textures, so it is destroyed after them and is still there while the
        // system's destructor runs.
        Kvar::Test::ReportCapture capture;
        LocalTextures textures;
        textures.folder.Add("Button.dds");

        FileTexture* bare = textures.system.GetFileTexture(u"Button.dds", INTERFACE_PARAMS);
        // Folder and extension are stripped, which leaves the key Button again. The existing
        // object comes back with one more reference, and the different load parameters given here
        // are dropped.
        FileTexture* path = textures.system.GetFileTexture(u"..\\Art\\Other\\Button.tga",
                                                           FileTexture::LoadParams{true, 19, -1});
        FileTexture* noExtension = textures.system.GetFileTexture(u"Button", INTERFACE_PARAMS);
        EXPECT_EQ(bare, path);
        EXPECT_EQ(bare, noExtension);
        // Three requests give three references on one list entry, so the list size stays 1.
        EXPECT_EQ(3, bare->GetRefCount());
        EXPECT_EQ(1, textures.system.GetFileTextureCount());
        EXPECT_EQ(std::u16string(u"Button"), bare->GetName());
        EXPECT_TRUE(bare->IsFileFound());
        EXPECT_EQ(textures.folder.PathOf("Button.dds"), bare->GetFullPath());
        // The first request fixed the parameters.
        EXPECT_FALSE(bare->GetLoadParams().isPreload);
        // Still the -1 of the first request, not the 19 passed with the second one.
        EXPECT_EQ(-1, bare->GetLoadParams().qualitySettingId);
        // The key is compared exactly: another case is another texture, even
        // though the file layer finds the same file for it.
        FileTexture* otherCase = textures.system.GetFileTexture(u"button", INTERFACE_PARAMS);
        EXPECT_NE(bare, otherCase);
        EXPECT_EQ(2, textures.system.GetFileTextureCount());
        EXPECT_TRUE(otherCase->IsFileFound());
        capture.ExpectNone();

        // One release for each of the three requests. The third deletes the object, so bare must
        // not be read after this loop.
        for (int i = 0; i < 3; ++i)
        {
            textures.system.ReleaseTexture(bare);
        }
        textures.system.ReleaseTexture(otherCase);
        EXPECT_EQ(0, textures.system.GetFileTextureCount());
    }

    TEST(TextureSystem, TheDdsFileComesBeforeTheTgaFile)
    {
        Kvar::Test::ReportCapture capture;
        LocalTextures textures;
        // The .tga is added first, so the order in which files arrive cannot be what makes the
        // .dds win.
        textures.folder.Add("Both.tga");
        textures.folder.Add("Both.dds");
        textures.folder.Add("OnlyTga.tga");

        // The requested extension does not steer the search: Both.tga opens Both.dds, while
        // OnlyTga.dds falls back to OnlyTga.tga because no .dds of that name exists.
        FileTexture* both = textures.system.GetFileTexture(u"Both.tga", INTERFACE_PARAMS);
        FileTexture* onlyTga = textures.system.GetFileTexture(u"OnlyTga.dds", INTERFACE_PARAMS);
        EXPECT_EQ(textures.folder.PathOf("Both.dds"), both->GetFullPath());
        EXPECT_EQ(textures.folder.PathOf("OnlyTga.tga"), onlyTga->GetFullPath());
        textures.system.ReleaseTexture(both);
        textures.system.ReleaseTexture(onlyTga);
        capture.ExpectNone();
    }

    TEST(TextureSystem, AMissingFileStillGivesACountedTexture)
    {
        Kvar::Test::ReportCapture capture;
        LocalTextures textures;

        FileTexture* missing = textures.system.GetFileTexture(u"Art\\Missing.dds", INTERFACE_PARAMS);
        capture.Expect({MissText(u"Missing")});
        // A miss still returns an object, so callers get no null to test for. The assertion stops
        // the test here rather than letting the next lines dereference null.
        ASSERT_NE(nullptr, missing);
        EXPECT_FALSE(missing->IsFileFound());
        // An empty path, no device texture and zero width are what a caller sees of a texture
        // without a file.
        EXPECT_EQ(std::u16string(), missing->GetFullPath());
        EXPECT_EQ(nullptr, missing->GetDeviceTexture());
        EXPECT_EQ(0, missing->GetWidth());

        // Listed and shared like any other: the second request finds it without a second line.
        EXPECT_EQ(missing, textures.system.GetFileTexture(u"Missing", INTERFACE_PARAMS));
        EXPECT_EQ(2, missing->GetRefCount());
        // The first miss line was already taken by Expect above, so this shows that the shared
        // second request did not search and report again.
        capture.ExpectNone();
        // The texture without a file follows the same counting rule: two requests need two
        // releases before the list is empty.
        textures.system.ReleaseTexture(missing);
        textures.system.ReleaseTexture(missing);
        EXPECT_EQ(0, textures.system.GetFileTextureCount());
    }

    TEST(TextureSystem, TheLastReleaseDeletesAndTheNextRequestLooksAgain)
    {
        Kvar::Test::ReportCapture capture;
        LocalTextures textures;
        textures.folder.Add("Panel.tga");

        FileTexture* first = textures.system.GetFileTexture(u"Panel", INTERFACE_PARAMS);
        textures.system.ReleaseTexture(first);
        EXPECT_EQ(0, textures.system.GetFileTextureCount());
        // The release has deleted the object behind first, so its absence is checked by name and
        // not through the old pointer.
        EXPECT_EQ(nullptr, textures.system.FindFileTexture(u"Panel"));

        // Found again from the file: no debug line.
        FileTexture* second = textures.system.GetFileTexture(u"Panel", FileTexture::LoadParams{true, 18, -1});
        // The count starts again at 1 and the preload flag is the new request's. Nothing is
        // carried over from the deleted entry, which had been made with isPreload false.
        EXPECT_EQ(1, second->GetRefCount());
        EXPECT_TRUE(second->GetLoadParams().isPreload);
        // A holder that takes another use without the name.
        EXPECT_EQ(second, textures.system.AddReference(second));
        // One use from the request and one from AddReference; both are given back with the same
        // ReleaseTexture call.
        EXPECT_EQ(2, second->GetRefCount());
        textures.system.ReleaseTexture(second);
        // The count went from 2 to 1, so the texture has to stay listed until the next release.
        EXPECT_EQ(second, textures.system.FindFileTexture(u"Panel"));
        textures.system.ReleaseTexture(second);

        // A missing file is looked for (and reported) again too.
        textures.system.ReleaseTexture(textures.system.GetFileTexture(u"Gone", INTERFACE_PARAMS));
        // The release above took the count from 1 to 0 and removed the entry, so this request
        // starts a new search. Had the first Gone been kept, it would have been shared without a
        // second line.
        textures.system.ReleaseTexture(textures.system.GetFileTexture(u"Gone", INTERFACE_PARAMS));
        capture.Expect({MissText(u"Gone"), MissText(u"Gone")});
    }

    TEST(TextureSystem, ReleasingKeepsTheOrderOfTheOthersAndRefusesNull)
    {
        Kvar::Test::ReportCapture capture;
        LocalTextures textures;
        for (const char* name : {"A.dds", "B.dds", "C.dds"})
        {
            textures.folder.Add(name);
        }
        FileTexture* a = textures.system.GetFileTexture(u"A", INTERFACE_PARAMS);
        FileTexture* b = textures.system.GetFileTexture(u"B", INTERFACE_PARAMS);
        FileTexture* c = textures.system.GetFileTexture(u"C", INTERFACE_PARAMS);
        // B sits at index 1 of 0 to 2. Once it is gone, C moves from index 2 to index 1, so an
        // index kept across a release may name another texture.
        textures.system.ReleaseTexture(b);
        ASSERT_EQ(2, textures.system.GetFileTextureCount());
        EXPECT_EQ(a, textures.system.GetFileTextureAt(0));
        EXPECT_EQ(c, textures.system.GetFileTextureAt(1));

        // The null release reports the failed condition as text and execution goes on; the list is
        // untouched, and a and c can still be released below.
        textures.system.ReleaseTexture(nullptr);
        capture.Expect({u"pFileTexture != NULL"});
        textures.system.ReleaseTexture(a);
        textures.system.ReleaseTexture(c);
    }

    TEST(TextureSystem, AFullListRefusesTheTextureButItIsStillReturnedAndReleased)
    {
        Kvar::Test::ReportCapture capture;
        LocalTextures textures;
        textures.folder.Add("Tile.dds");
        // Each name is a texture of its own (and a miss: one debug line each).
        FileTexture* listed[TextureSystem::MAX_FILE_TEXTURES];
        // Fills the list to its limit. None of these names is in the folder, but textures without
        // a file take up a place like the others.
        for (int i = 0; i < TextureSystem::MAX_FILE_TEXTURES; ++i)
        {
            // The names run T0, T1, T2 and so on. They must differ, since a repeated name would
            // add a reference instead of a new entry.
            FixedString<32> name;
            String::Format(name, u"T%d", i);
            listed[i] = textures.system.GetFileTexture(name.Get(), INTERFACE_PARAMS);
        }
        // Takes the miss lines out of the capture as well as counting them, so that the next
        // Expect sees just the report of the full list.
        EXPECT_EQ(size_t(TextureSystem::MAX_FILE_TEXTURES), capture.TakeTexts().size());

        // Tile.dds does exist, so the one report expected here comes from the full list and not
        // from a failed file search.
        FileTexture* extra = textures.system.GetFileTexture(u"Tile", INTERFACE_PARAMS);
        capture.Expect({u"m_CurrentSize < MAX_SIZE"});
        ASSERT_NE(nullptr, extra);
        EXPECT_EQ(1, extra->GetRefCount());
        // The list did not grow, so the extra texture lives only through the pointer returned to
        // the caller.
        EXPECT_EQ(TextureSystem::MAX_FILE_TEXTURES, textures.system.GetFileTextureCount());
        // Its last release finds it unlisted, reports that, and still deletes it.
        textures.system.ReleaseTexture(extra);
        capture.Expect({u"i != pCollection->End()"});

        for (FileTexture* texture : listed)
        {
            textures.system.ReleaseTexture(texture);
        }
        EXPECT_EQ(0, textures.system.GetFileTextureCount());
    }

    TEST(TextureSystem, MeshAndAnimationTexturesCarryTheirQualityParameters)
    {
        Kvar::Test::ReportCapture capture;
        LocalTextures textures;
        textures.folder.Add("Hull.dds");
        textures.folder.Add("Frame.dds");

        // A mesh texture takes its quality from the setting passed in, so its fixed quality stays
        // at -1.
        FileTexture* mesh = textures.system.GetMeshTexture(true, u"Hull", Settings::Index::TextureQualityForShipData);
        EXPECT_TRUE(mesh->GetLoadParams().isPreload);
        EXPECT_EQ(int(Settings::Index::TextureQualityForShipData), mesh->GetLoadParams().qualitySettingId);
        EXPECT_EQ(-1, mesh->GetLoadParams().fixedQuality);

        // An animation texture is the reverse case: no setting id (-1) and a fixed quality of 3,
        // which GetQuality gives back as Highest.
        FileTexture* frame = textures.system.GetAnimationTexture(false, u"Frame");
        EXPECT_EQ(-1, frame->GetLoadParams().qualitySettingId);
        EXPECT_EQ(3, frame->GetLoadParams().fixedQuality);
        EXPECT_EQ(TextureQuality::Highest, frame->GetQuality());
        // No background loader runs in this build, so nothing is background loadable.
        EXPECT_FALSE(mesh->IsBackgroundLoadable());
        // The mesh asked for preloading, yet no device texture has been made and no request is
        // counted.
        EXPECT_EQ(nullptr, mesh->GetDeviceTexture());
        EXPECT_EQ(0, mesh->GetRequestCount());

        textures.system.ReleaseTexture(mesh);
        textures.system.ReleaseTexture(frame);
        capture.ExpectNone();
    }

    TEST(TextureQuality, TheSettingClampsColourTexturesToHighestAndTheOthersToHigh)
    {
        using I = Settings::Index;
        struct Case
        {
            // Here -1 means that no setting applies; settingValue is then ignored and fixedQuality
            // decides.
            int settingId;
            int settingValue;
            int fixedQuality;
            TextureQuality::Enum expected;
        };
        // The upper limit depends on the setting: the value 3 gives High for
        // TextureQualityForShipData but Highest for TextureQualityForShipColor. Values outside the
        // range are clamped, so 7 becomes Highest and -5 becomes Low, while 1 passes through as
        // Medium.
        const Case cases[] = {
            {I::TextureQualityForShipData, 3, -1, TextureQuality::High},
            {I::TextureQualityForShipColor, 3, -1, TextureQuality::Highest},
            {I::TextureQualityForModuleColor, 3, -1, TextureQuality::Highest},
            {I::TextureQualityForPlanetColor, 7, -1, TextureQuality::Highest},
            {I::TextureQualityForModuleBump, 1, -1, TextureQuality::Medium},
            {I::TextureQualityForShipColor, -5, -1, TextureQuality::Low},
            {I::TextureQualityForShipBump, -5, -1, TextureQuality::Low},
            // No setting: the fixed quality, -1 meaning Highest.
            {-1, 0, -1, TextureQuality::Highest},
            {-1, 0, 1, TextureQuality::Medium},
            {-1, 0, 0, TextureQuality::Low},
        };
        // All rows fail on the same source line, so the message prints the three inputs to tell
        // which row it was.
        for (const Case& c : cases)
        {
            EXPECT_EQ(c.expected, TextureQuality::FromSetting(c.settingId, c.settingValue, c.fixedQuality))
                << "setting " << c.settingId << " value " << c.settingValue << " fixed " << c.fixedQuality;
        }
        // Indexed by the quality value, from Low to Highest. Each skipped level halves the width
        // and height: at Low a 1024 texel texture would start from its 128 texel level, as 1024 /
        // 2 / 2 / 2 = 128.
        const int skipped[] = {3, 2, 1, 0};
        for (int quality = TextureQuality::Low; quality <= TextureQuality::Highest; ++quality)
        {
            EXPECT_EQ(skipped[quality], TextureQuality::GetSkippedMipLevels(TextureQuality::Enum(quality)));
        }
        EXPECT_EQ(std::u16string(u"Highest"), TextureQuality::ToName(TextureQuality::Highest));
    }

    TEST(TextureSystem, CubeTexturesAreSharedByBaseNameAndAMissingFileIsAnAssertion)
    {
        Kvar::Test::ReportCapture capture;
        LocalTextures textures;
        textures.folder.Add("Sky.dds");

        FileCubeTexture* sky = textures.system.GetFileCubeTexture(u"Sky.dds");
        // Data\Sky.tga comes down to the key Sky, so this is a second reference to the same cube
        // texture and no new entry.
        EXPECT_EQ(sky, textures.system.GetFileCubeTexture(u"Data\\Sky.tga"));
        EXPECT_EQ(2, sky->GetRefCount());
        // The cube texture was found by its key, but it does not carry that key as its name:
        // GetName returns the placeholder.
        EXPECT_EQ(std::u16string(u"Texture (no name)"), sky->GetName());
        capture.ExpectNone();

        FileCubeTexture* missing = textures.system.GetFileCubeTexture(u"NoSky");
        // A missing cube file makes two reports, the miss line and then the isValid assertion,
        // where a plain file texture makes only the first. The object is still created and
        // counted.
        capture.Expect({MissText(u"NoSky"), u"isValid"});
        EXPECT_EQ(2, textures.system.GetFileCubeTextureCount());

        textures.system.ReleaseCubeTexture(sky);
        textures.system.ReleaseCubeTexture(sky);
        textures.system.ReleaseCubeTexture(missing);
        EXPECT_EQ(0, textures.system.GetFileCubeTextureCount());
        // Cube textures have their own release method, but null is refused with the same assertion
        // text as for file textures.
        textures.system.ReleaseCubeTexture(nullptr);
        capture.Expect({u"pFileTexture != NULL"});
    }

    TEST(TextureSystem, TheTurbulenceTextureIsMadeOnceAndLooksForItsFile)
    {
        Kvar::Test::ReportCapture capture;
        LocalTextures textures;
        // The file is not in the folder yet. The miss is reported with its full file name and in
        // other words than MissText, and the texture object is created all the same.
        textures.system.CreateTurbulenceTexture();
        capture.Expect({u"Failed to find data file 'turbulence.dds'. (SubPath = Textures)\n"});
        ASSERT_NE(nullptr, textures.system.GetTurbulenceTexture());
        EXPECT_EQ(std::u16string(u"turbulence.dds"), textures.system.GetTurbulenceTexture()->GetFileName());

        // Creating is not counted like a request: a second call while the texture exists trips the
        // assertion that the pointer is null.
        textures.system.CreateTurbulenceTexture();
        capture.Expect({u"m_pTurbulenceTexture == NULL"});

        // Adding the file does nothing for the object already made. Destroying it first clears the
        // pointer, so the next creation passes the null check and searches the folder again.
        textures.folder.Add("turbulence.dds");
        textures.system.DestroyTurbulenceTexture();
        EXPECT_EQ(nullptr, textures.system.GetTurbulenceTexture());
        textures.system.CreateTurbulenceTexture();
        textures.system.DestroyTurbulenceTexture();
        // Silence proves both points: the file was found this time, and the pointer was null when
        // the creation began.
        capture.ExpectNone();
    }

    TEST(TextureSystem, DeviceEventsReachEveryTextureWithoutMakingDeviceResources)
    {
        Kvar::Test::ReportCapture capture;
        LocalTextures textures;
        textures.folder.Add("Hull.dds");
        FileTexture* hull = textures.system.GetFileTexture(u"Hull", INTERFACE_PARAMS);
        // The events come in the order of a full device replacement: lost, destroyed, created,
        // reset. The texture object has to survive them with its reference count unchanged.
        textures.system.OnDeviceLost();
        textures.system.OnDeviceDestroyed();
        textures.system.OnDeviceCreated();
        textures.system.OnDeviceReset();
        EXPECT_EQ(nullptr, hull->GetDeviceTexture());
        EXPECT_EQ(1, hull->GetRefCount());
        textures.system.ReleaseTexture(hull);
        capture.ExpectNone();
    }

    TEST(TextureSystem, ASystemDestroyedWithTexturesLeftReportsOnceAndFreesThem)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::TextureFolder folder;
        folder.Add("Left.dds");
        {
            // The system lives in an inner block so that its destructor runs while the capture and
            // the folder still exist.
            TextureSystem system;
            system.SetTextureFolder(u"Textures");
            system.GetFileTexture(u"Left", INTERFACE_PARAMS);
            // This makes two references on one entry, neither of them released before the block
            // ends.
            system.GetFileTexture(u"Left", INTERFACE_PARAMS);
            system.CreateTurbulenceTexture();
            // Drops the report about the absent turbulence file, leaving just what the destructor
            // says.
            capture.TakeTexts();
        }
        // The file list is reported once, however many references were left, and the turbulence
        // texture has an assertion of its own.
        capture.Expect({u"m_FileTextures.Size() == 0", u"m_pTurbulenceTexture == NULL"});
    }
}
