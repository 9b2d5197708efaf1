// The device that draws nowhere: what it must answer for the renderers to
// take their drawing paths (memory behind every lock, an effect with a
// technique, image sizes from the files), and the device layer making it
// from its factory's one adapter.

#include "Engine/DirectX/D3D9.h"
#include "Engine/DirectX/DeviceSettings.h"
#include "Engine/DirectX/NullGraphicsDevice.h"
#include "Engine/DirectX/NullGraphicsDeviceFactory.h"
#include "Support/ReportCapture.h"
#include "Support/TempFolder.h"
#include "Support/TestHostWindow.h"
#include "Support/TestSleepAndKeepAwake.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace Kvar
{
    namespace
    {
        // Low byte first, as both image formats store their numbers: 64 becomes the bytes 40 00 in
        // hex. The braces build the string from a list of characters, so zero bytes are kept.
        std::string Le16(int value) { return {char(value & 0xFF), char((value >> 8) & 0xFF)}; }
        // The same order for four bytes: 0x20000 becomes 00 00 02 00. The top byte needs no mask,
        // because the shift of an unsigned value leaves only 8 bits.
        std::string Le32(uint32_t value)
        {
            return {char(value & 0xFF), char((value >> 8) & 0xFF), char((value >> 16) & 0xFF), char(value >> 24)};
        }

        // An uncompressed true-colour image's header, width x height, no pixels.
        std::string TgaHeader(int width, int height)
        {
            // The length 3 is given because the literal begins with zero bytes and would otherwise
            // be read as empty. The parts add up to the format's 18 bytes: 3 + 9 + 2 + 2 + 2. The
            // first of the last two bytes is the pixel depth, 32 bits.
            return std::string("\0\0\2", 3) + std::string(9, '\0') + Le16(width) + Le16(height) + "\x20\x28";
        }

        // Builds the header by overwriting fields of a zeroed block at their fixed offsets, so
        // whatever is not set stays zero. The fourCC must have exactly four characters: a longer
        // or shorter one would change the length of the string.
        std::string DdsHeader(uint32_t width, uint32_t height, uint32_t mipLevels, const char* fourCC)
        {
            // 128 bytes are the four-character mark and the 124-byte structure that follows it.
            std::string header(128, '\0');
            header.replace(0, 4, "DDS ");
            header.replace(4, 4, Le32(124));
            // The flags say the file counts its mip levels.
            header.replace(8, 4, Le32(0x20000));
            // The height comes before the width in this format, the other way round from the
            // parameters.
            header.replace(12, 4, Le32(height));
            header.replace(16, 4, Le32(width));
            header.replace(28, 4, Le32(mipLevels));
            // The pixel format names its compressed kind.
            header.replace(80, 4, Le32(0x4));
            header.replace(84, 4, fourCC);
            return header;
        }
    }

    TEST(NullGraphicsDevice, LocksHandOutTheBuffersOwnMemoryAndRefuseWhatADeviceRefuses)
    {
        NullGraphicsDevice device(800, 600);
        DeviceVertexBuffer* buffer = nullptr;
        // An assertion and not an expectation, because the lines below use the buffer through this
        // pointer.
        ASSERT_EQ(DeviceResults::OK, device.CreateVertexBuffer(64, BufferUsage::DYNAMIC, VertexFormat::XYZ,
                                                               MEMORY_POOL_DEFAULT, &buffer));
        void* data = nullptr;
        // Offset 16 plus 48 bytes ends exactly at the buffer's 64, the largest range that fits
        // from there.
        ASSERT_EQ(DeviceResults::OK, buffer->Lock(16, 48, &data, LockFlags::DISCARD));
        std::memset(data, 0xAB, 48);
        void* again = nullptr;
        EXPECT_TRUE(IsDeviceFailure(buffer->Lock(0, 4, &again, 0))) << "already locked";
        // A refused lock leaves the caller's pointer as it was.
        EXPECT_EQ(nullptr, again);
        EXPECT_EQ(DeviceResults::OK, buffer->Unlock());
        // 16 + 49 is 65, one byte past the 64. The buffer is unlocked by now, so only the range
        // can be the cause.
        EXPECT_TRUE(IsDeviceFailure(buffer->Lock(16, 49, &again, 0))) << "past the end";
        // A size of 0 asks for the whole buffer. Byte 63 is the last one filled through the first
        // lock, so finding 0xAB there shows that both locks reach the same memory.
        ASSERT_EQ(DeviceResults::OK, buffer->Lock(0, 0, &again, 0));
        EXPECT_EQ(0xAB, static_cast<uint8_t*>(again)[63]);
        buffer->Unlock();
        EXPECT_EQ(1, device.GetLiveObjectCount());
        // Dropping the only reference takes the object off the device's count of live ones.
        buffer->Release();
        EXPECT_EQ(0, device.GetLiveObjectCount());
    }

    TEST(NullGraphicsDevice, EveryEffectOffersOneTechniqueOfOnePassAndAnyParameter)
    {
        NullGraphicsDevice device(800, 600);
        DeviceEffect* effect = nullptr;
        // The test sets up no shader file under this name, and the creation must succeed all the
        // same.
        ASSERT_EQ(DeviceResults::OK, device.CreateEffectFromFile(u"Prim2D.fx", nullptr, &effect));
        const DeviceEffectHandle technique = effect->GetTechnique(0);
        ASSERT_NE(nullptr, technique);
        // Asking past the single technique gives a null handle, which is how a caller looping over
        // techniques finds the end.
        EXPECT_EQ(nullptr, effect->GetTechnique(1));
        DeviceTechniqueDesc desc;
        ASSERT_EQ(DeviceResults::OK, effect->GetTechniqueDesc(technique, desc));
        EXPECT_STREQ("RenderWithPixelShader", desc.name);
        EXPECT_EQ(1u, desc.passes);
        EXPECT_EQ(DeviceResults::OK, effect->SetTechnique(technique));
        EXPECT_EQ(technique, effect->GetCurrentTechnique());
        EXPECT_NE(nullptr, effect->GetParameterByName("g_TextureDiffuse0"));
        // Two names must give two handles, or a renderer could not tell its parameters apart.
        EXPECT_NE(effect->GetParameterByName("g_TextureDiffuse0"), effect->GetParameterByName("g_World"));
        uint32_t passes = 0;
        EXPECT_EQ(DeviceResults::OK, effect->Begin(passes, 0));
        // Begin writes the pass count into its argument; a draw loop over 0 passes would draw
        // nothing.
        EXPECT_EQ(1u, passes);
        effect->Release();
        EXPECT_EQ(0, device.GetLiveObjectCount());
    }

    TEST(NullGraphicsDevice, ImagesAnswerTheSizeTheirHeaderGivesAndAMissingOrForeignFileFails)
    {
        Kvar::Test::TempFolder folder;
        folder.WriteBytes("Hull.tga", TgaHeader(64, 32));
        folder.WriteBytes("Turbulence.dds", DdsHeader(256, 128, 9, "DXT5"));
        // Twelve bytes of text, shorter than either image header.
        folder.WriteBytes("Notes.txt", "not an image");
        NullGraphicsDevice device(800, 600);
        struct Row
        {
            const char* file;
            int format;
            int width;
            int height;
            int mipLevels;
        };
        // The first file has no mip chain and answers 1 level. The second answers the 9 its header
        // states, which is the full chain from 256 down to 1.
        for (const Row& row : {Row{"Hull.tga", DeviceFormat::A8R8G8B8, 64, 32, 1},
                               Row{"Turbulence.dds", DeviceFormat::DXT5, 256, 128, 9}})
        {
            DeviceImageInfo info;
            ASSERT_EQ(DeviceResults::OK, device.GetImageInfoFromFile(folder.Path(row.file).c_str(), info)) << row.file;
            EXPECT_EQ(row.format, info.format) << row.file;
            EXPECT_EQ(row.width, info.width) << row.file;
            EXPECT_EQ(row.height, info.height) << row.file;
            EXPECT_EQ(row.mipLevels, info.mipLevels) << row.file;
        }
        DeviceImageInfo info;
        EXPECT_TRUE(IsDeviceFailure(device.GetImageInfoFromFile(folder.Path("Missing.tga").c_str(), info)));
        EXPECT_TRUE(IsDeviceFailure(device.GetImageInfoFromFile(folder.Path("Notes.txt").c_str(), info)));
        DeviceTexture* texture = nullptr;
        EXPECT_TRUE(IsDeviceFailure(device.CreateTextureFromFile(folder.Path("Missing.tga").c_str(),
                                                                 DeviceTextureLoad(), &texture)));
        // A failed load leaves the pointer null, so there is nothing to release before it is used
        // again below.
        EXPECT_EQ(nullptr, texture);

        // Two top levels skipped: a quarter of the size, two levels fewer.
        DeviceTextureLoad load;
        load.skippedMipLevels = 2;
        ASSERT_EQ(DeviceResults::OK, device.CreateTextureFromFile(folder.Path("Turbulence.dds").c_str(), load, &texture));
        // 9 levels less the 2 skipped are 7, and the new top level is 256 / 4 = 64 by 128 / 4 =
        // 32.
        EXPECT_EQ(7u, texture->GetLevelCount());
        DeviceTextureLevelDesc level;
        ASSERT_EQ(DeviceResults::OK, texture->GetLevelDesc(0, level));
        EXPECT_EQ(64, level.width);
        EXPECT_EQ(32, level.height);
        // The levels run from 0 to 6, so 7 is the first index past the end.
        EXPECT_TRUE(IsDeviceFailure(texture->GetLevelDesc(7, level)));
        texture->Release();
    }

    TEST(NullGraphicsDevice, AnOptimisedMeshGroupsItsFacesByAttributeWithTheVerticesEachRunUses)
    {
        NullGraphicsDevice device(800, 600);
        DeviceMesh* mesh = nullptr;
        // Three faces, six vertices and 32 bytes per vertex; the sizes of the locked memory used
        // below follow from these.
        ASSERT_EQ(DeviceResults::OK, device.CreateMesh(3, 6, 32, &mesh));
        void* vertices = nullptr;
        ASSERT_EQ(DeviceResults::OK, mesh->LockVertexBuffer(&vertices));
        std::memset(vertices, 0, 6 * 32);
        mesh->UnlockVertexBuffer();
        void* indexData = nullptr;
        ASSERT_EQ(DeviceResults::OK, mesh->LockIndexBuffer(&indexData));
        // Three faces of three indices: (3, 4, 5), (0, 1, 2) and (2, 3, 4). With the attributes 1,
        // 0 and 1 set below, the middle face has to move to the front.
        const uint16_t indices[] = {3, 4, 5, 0, 1, 2, 2, 3, 4};
        std::memcpy(indexData, indices, sizeof(indices));
        mesh->UnlockIndexBuffer();
        uint32_t* attributes = nullptr;
        ASSERT_EQ(DeviceResults::OK, mesh->LockAttributeBuffer(&attributes));
        attributes[0] = 1;
        attributes[1] = 0;
        attributes[2] = 1;
        mesh->UnlockAttributeBuffer();
        ASSERT_EQ(DeviceResults::OK, mesh->OptimizeInplace());

        uint32_t count = 0;
        // With a null table the call only returns how many entries there are, so the caller can
        // size its array for the second call.
        ASSERT_EQ(DeviceResults::OK, mesh->GetAttributeTable(nullptr, count));
        ASSERT_EQ(2u, count);
        DeviceAttributeRange table[2];
        ASSERT_EQ(DeviceResults::OK, mesh->GetAttributeTable(table, count));
        // Attribute 0 has the single face (0, 1, 2), so its run uses vertices 0 to 2.
        EXPECT_EQ(0u, table[0].attributeId);
        EXPECT_EQ(0u, table[0].faceStart);
        EXPECT_EQ(1u, table[0].faceCount);
        EXPECT_EQ(0u, table[0].vertexStart);
        EXPECT_EQ(3u, table[0].vertexCount);
        // Attribute 1 has the faces (3, 4, 5) and (2, 3, 4). Its lowest vertex is 2 and its
        // highest 5, which makes a start of 2 and a count of 4. The run shares vertex 2 with the
        // first one.
        EXPECT_EQ(1u, table[1].attributeId);
        EXPECT_EQ(1u, table[1].faceStart);
        EXPECT_EQ(2u, table[1].faceCount);
        EXPECT_EQ(2u, table[1].vertexStart);
        EXPECT_EQ(4u, table[1].vertexCount);
        ASSERT_EQ(DeviceResults::OK, mesh->LockIndexBuffer(&indexData));
        // Only whole faces have moved. Those of attribute 1 keep their earlier order, and no index
        // is renumbered, so the vertex data still fits.
        const uint16_t sorted[] = {0, 1, 2, 3, 4, 5, 2, 3, 4};
        EXPECT_EQ(0, std::memcmp(indexData, sorted, sizeof(sorted)));
        mesh->UnlockIndexBuffer();
        mesh->Release();
    }

    // The device layer chooses the preferred window size on the factory's
    // adapter and makes the device at the next frame; it goes back to the
    // factory with nothing left on it.
    TEST(NullGraphicsDevice, TheDeviceLayerMakesOneOfThePreferredSizeFromTheFactory)
    {
        Kvar::Test::ReportCapture capture;
        // The window and the waits are not used by name below; they are declared ahead of the
        // layer so that they outlive it.
        Kvar::Test::TestHostWindow window;
        Kvar::Test::TestSleepAndKeepAwake waits;
        NullGraphicsDeviceFactory factory;
        {
            D3D9 layer(factory);
            // The settings come back by reference and are changed in place. Marking the change as
            // pending is what the following RenderFrame acts on.
            layer.GetPreferredSettings().windowed = true;
            layer.GetPreferredSettings().windowedWidth = 1024;
            layer.GetPreferredSettings().windowedHeight = 768;
            layer.SetSettingsChangePending();
            layer.RenderFrame();
            ASSERT_NE(nullptr, factory.GetDevice());
            EXPECT_EQ(factory.GetDevice(), layer.GetDevice());
            int width = 0;
            int height = 0;
            layer.GetDevice()->GetBackBufferSize(width, height);
            EXPECT_EQ(1024, width);
            EXPECT_EQ(768, height);
            Viewport viewport;
            ASSERT_EQ(DeviceResults::OK, layer.GetDevice()->GetViewport(viewport));
            // The new device starts with a viewport over its whole back buffer and the full depth
            // range from 0 to 1.
            EXPECT_EQ((Viewport{0, 0, 1024, 768, 0.0f, 1.0f}), viewport);
        }
        EXPECT_EQ(nullptr, factory.GetDevice());
        // The factory noted this number when the device was given back, so it can still be read
        // after the device is gone.
        EXPECT_EQ(0, factory.GetObjectsLeftAtRelease());
        capture.ExpectNone();
    }
}
