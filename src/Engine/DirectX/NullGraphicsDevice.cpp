/*
 * Answers the calls of a graphics device without drawing. Most calls just report OK, but what
 * callers read back is kept: buffer bytes, mesh contents, texture sizes and levels, the current
 * technique and the viewport. Each object holds a reference to its device, reports to it through
 * ObjectCreated when made and ObjectReleased when released, and then deletes itself, so the device
 * must outlive its objects. Image files are read for their headers alone, and SaveBackBuffer
 * writes a bitmap of zero pixels.
 */
#include "Engine/DirectX/NullGraphicsDevice.h"

#include "Engine/DirectX/DeviceSettings.h"
#include "Engine/DirectX/ImageFileHeader.h"
#include "Engine/DirectX/MemoryBufferLock.h"
#include "Engine/DirectX/MemoryMeshBuffers.h"
#include "Engine/Platform/FileHandle.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>

namespace Kvar
{
    namespace
    {
        // The one technique every effect offers: the one the effects prefer.
        constexpr char TECHNIQUE_NAME[] = "RenderWithPixelShader";

        // The address of the name serves as the handle, so techniques are compared by address, not
        // by text. It stays the same for the whole run, which lets callers keep it.
        DeviceEffectHandle TechniqueHandle() { return reinterpret_cast<DeviceEffectHandle>(TECHNIQUE_NAME); }

        // Memory of the buffer's size for its life.
        template <class Interface>
        class NullBuffer final : public Interface
        {
        public:
            // The bytes start at zero, since make_unique value-initialises the array. The device
            // is told last, so a failed allocation throws before anything has been reported.
            NullBuffer(NullGraphicsDevice& device, uint32_t size)
                : m_Device(device), m_Bytes(std::make_unique<uint8_t[]>(size)), m_Size(size)
            {
                m_Device.ObjectCreated();
            }
            // The last argument is ignored: whatever it asks, the bytes written under one lock are
            // still there at the next.
            DeviceResult Lock(uint32_t offset, uint32_t size, void** data, uint32_t) override
            {
                return m_Lock.Lock(m_Bytes.get(), m_Size, offset, size, data);
            }
            DeviceResult Unlock() override
            {
                m_Lock.Unlock();
                return DeviceResults::OK;
            }
            void Release() override
            {
                // The device has to be told before the delete, because m_Device goes with the
                // object. There is no reference count: one Release ends the object, which must
                // therefore come from new and not be touched afterwards. The other classes here
                // follow the same order.
                m_Device.ObjectReleased();
                delete this;
            }

        private:
            NullGraphicsDevice& m_Device;
            std::unique_ptr<uint8_t[]> m_Bytes;
            uint32_t m_Size;
            MemoryBufferLock m_Lock;
        };

        // Keeps no width or other drawing state, and never reads the points it is given.
        class NullLine final : public DeviceLine
        {
        public:
            explicit NullLine(NullGraphicsDevice& device) : m_Device(device) { m_Device.ObjectCreated(); }
            DeviceResult SetWidth(float) override { return DeviceResults::OK; }
            DeviceResult SetAntialias(bool) override { return DeviceResults::OK; }
            DeviceResult Begin() override { return DeviceResults::OK; }
            DeviceResult End() override { return DeviceResults::OK; }
            DeviceResult Draw(const Vector2*, uint32_t, uint32_t) override { return DeviceResults::OK; }
            DeviceResult DrawTransform(const Vector3*, uint32_t, const Matrix44&, uint32_t) override
            {
                return DeviceResults::OK;
            }
            void Release() override
            {
                m_Device.ObjectReleased();
                delete this;
            }

        private:
            NullGraphicsDevice& m_Device;
        };

        // Passes the locks on to m_Buffers, which tracks no locked state. Unlike NullBuffer, a
        // mesh can therefore be locked twice without an unlock between, and both locks give the
        // same address.
        class NullMesh final : public DeviceMesh
        {
        public:
            NullMesh(NullGraphicsDevice& device, uint32_t faceCount, uint32_t vertexCount, uint32_t stride)
                : m_Device(device), m_Buffers(faceCount, vertexCount, stride)
            {
                m_Device.ObjectCreated();
            }
            DeviceResult DrawSubset(uint32_t) override { return DeviceResults::OK; }
            DeviceResult LockVertexBuffer(void** data) override { return m_Buffers.LockVertexBuffer(data); }
            DeviceResult UnlockVertexBuffer() override { return DeviceResults::OK; }
            DeviceResult LockIndexBuffer(void** data) override { return m_Buffers.LockIndexBuffer(data); }
            DeviceResult UnlockIndexBuffer() override { return DeviceResults::OK; }
            DeviceResult LockAttributeBuffer(uint32_t** data) override { return m_Buffers.LockAttributeBuffer(data); }
            DeviceResult UnlockAttributeBuffer() override { return DeviceResults::OK; }
            // This and the next two calls report success without looking at the mesh, so the
            // vertices stay exactly as the caller wrote them and no tangents appear in them.
            DeviceResult GenerateAdjacency(float) override { return DeviceResults::OK; }
            DeviceResult Validate() override { return DeviceResults::OK; }
            DeviceResult ComputeTangentFrame() override { return DeviceResults::OK; }
            DeviceResult OptimizeInplace() override
            {
                // Done for real, unlike the calls above, because callers read the attribute table
                // and the reordered faces afterwards.
                m_Buffers.OptimizeInplace();
                return DeviceResults::OK;
            }
            DeviceResult GetAttributeTable(DeviceAttributeRange* table, uint32_t& count) override
            {
                return m_Buffers.GetAttributeTable(table, count);
            }
            void Release() override
            {
                m_Device.ObjectReleased();
                delete this;
            }

        private:
            NullGraphicsDevice& m_Device;
            MemoryMeshBuffers m_Buffers;
        };

        // Records size, format and level count but holds no pixels. The sides are raised to at
        // least 1 on the way in, so the level arithmetic never starts from zero or a negative
        // size.
        class NullTexture final : public DeviceTexture
        {
        public:
            NullTexture(NullGraphicsDevice& device, int width, int height, uint32_t levels, int format)
                : m_Device(device), m_Width(std::max(width, 1)), m_Height(std::max(height, 1)), m_Format(format)
            {
                // Zero levels ask for the whole chain down to 1 x 1.
                uint32_t chain = 1;
                // Counts the halvings of the longer side: 256 x 64 takes eight to reach 1, which
                // makes 9 levels, while a side of 5 goes 5, 2, 1 and makes 3.
                for (int size = std::max(m_Width, m_Height); size > 1; size /= 2)
                {
                    ++chain;
                }
                // A request beyond the chain is cut to it: 20 levels of a 256 x 64 texture become
                // 9.
                m_Levels = levels == 0 ? chain : std::min(levels, chain);
                m_Device.ObjectCreated();
            }
            uint32_t GetLevelCount() override { return m_Levels; }
            DeviceResult GetLevelDesc(uint32_t level, DeviceTextureLevelDesc& desc) override
            {
                // Besides refusing missing levels, this bounds the shifts below: the longest chain
                // an int side allows is 31 levels, so the shift is at most 30.
                if (level >= m_Levels)
                {
                    return DeviceResults::FAIL;
                }
                desc.format = m_Format;
                // The shorter side gets to 1 first and stays there: level 7 of 256 x 64 is 2 x 1.
                desc.width = std::max(m_Width >> level, 1);
                desc.height = std::max(m_Height >> level, 1);
                return DeviceResults::OK;
            }
            void Release() override
            {
                m_Device.ObjectReleased();
                delete this;
            }

        private:
            NullGraphicsDevice& m_Device;
            int m_Width;
            int m_Height;
            int m_Format;
            uint32_t m_Levels = 1;
        };

        // Has a lifetime and nothing else; the size and format asked for are not kept.
        class NullSurface final : public DeviceSurface
        {
        public:
            explicit NullSurface(NullGraphicsDevice& device) : m_Device(device) { m_Device.ObjectCreated(); }
            void Release() override
            {
                m_Device.ObjectReleased();
                delete this;
            }

        private:
            NullGraphicsDevice& m_Device;
        };

        class NullSprite final : public DeviceSprite
        {
        public:
            explicit NullSprite(NullGraphicsDevice& device) : m_Device(device) { m_Device.ObjectCreated(); }
            DeviceResult Begin() override { return DeviceResults::OK; }
            DeviceResult End() override { return DeviceResults::OK; }
            // There is no device memory to give up or rebuild, so the sprite behaves the same
            // whether or not these two are called around a Reset.
            DeviceResult OnLostDevice() override { return DeviceResults::OK; }
            DeviceResult OnResetDevice() override { return DeviceResults::OK; }
            void Release() override
            {
                m_Device.ObjectReleased();
                delete this;
            }

        private:
            NullGraphicsDevice& m_Device;
        };

        // Text is accepted and dropped: neither the string nor the sprite is read, and nothing is
        // measured.
        class NullFont final : public DeviceFont
        {
        public:
            explicit NullFont(NullGraphicsDevice& device) : m_Device(device) { m_Device.ObjectCreated(); }
            DeviceResult DrawText(DeviceSprite*, const char16_t*, int, int, int, int, int, const DeviceTextFormat&,
                                  uint32_t) override
            {
                return DeviceResults::OK;
            }
            DeviceResult OnLostDevice() override { return DeviceResults::OK; }
            DeviceResult OnResetDevice() override { return DeviceResults::OK; }
            void Release() override
            {
                m_Device.ObjectReleased();
                delete this;
            }

        private:
            NullGraphicsDevice& m_Device;
        };

        // Shares nothing between effects, as CreateEffectFromFile ignores the pool it is handed.
        // It exists so that callers have an object to pass and release.
        class NullEffectPool final : public DeviceEffectPool
        {
        public:
            explicit NullEffectPool(NullGraphicsDevice& device) : m_Device(device) { m_Device.ObjectCreated(); }
            void Release() override
            {
                m_Device.ObjectReleased();
                delete this;
            }

        private:
            NullGraphicsDevice& m_Device;
        };

        // One technique of one pass; a parameter of any name, its handle the
        // name itself, never read.
        class NullEffect final : public DeviceEffect
        {
        public:
            explicit NullEffect(NullGraphicsDevice& device) : m_Device(device) { m_Device.ObjectCreated(); }
            DeviceResult GetDesc(DeviceEffectDesc& desc) override
            {
                desc.creator = "null device";
                // Code that walks the parameters by index finds none, although GetParameterByName
                // answers for a name. The single technique agrees with GetTechnique, which knows
                // index 0 alone.
                desc.parameters = 0;
                desc.techniques = 1;
                desc.functions = 0;
                return DeviceResults::OK;
            }
            DeviceEffectHandle GetParameterByName(const char* name) override
            {
                // The handle is the caller's own pointer, so equal names held in different places
                // give different handles. A null or empty name gives null, as if the parameter
                // were not found.
                return name != nullptr && name[0] != '\0' ? reinterpret_cast<DeviceEffectHandle>(name) : nullptr;
            }
            DeviceEffectHandle GetTechnique(uint32_t index) override
            {
                return index == 0 ? TechniqueHandle() : nullptr;
            }
            DeviceResult GetTechniqueDesc(DeviceEffectHandle technique, DeviceTechniqueDesc& desc) override
            {
                if (technique != TechniqueHandle())
                {
                    return DeviceResults::FAIL;
                }
                desc.name = TECHNIQUE_NAME;
                desc.passes = 1;
                return DeviceResults::OK;
            }
            DeviceResult SetTechnique(DeviceEffectHandle technique) override
            {
                // A refused handle leaves the current technique as it was. Null is refused too, so
                // a technique once set can be set again but not cleared.
                if (technique != TechniqueHandle())
                {
                    return DeviceResults::FAIL;
                }
                m_CurrentTechnique = technique;
                return DeviceResults::OK;
            }
            // Null until SetTechnique has succeeded once; no technique is chosen at creation.
            DeviceEffectHandle GetCurrentTechnique() override { return m_CurrentTechnique; }
            DeviceResult Begin(uint32_t& passes, uint32_t) override
            {
                // Agrees with the pass count in GetTechniqueDesc. No technique needs to be set
                // first.
                passes = 1;
                return DeviceResults::OK;
            }
            // A loop over the count that Begin gives asks for pass 0 alone and so never meets the
            // failure.
            DeviceResult BeginPass(uint32_t pass) override { return pass == 0 ? DeviceResults::OK : DeviceResults::FAIL; }
            DeviceResult EndPass() override { return DeviceResults::OK; }
            DeviceResult End() override { return DeviceResults::OK; }
            DeviceResult CommitChanges() override { return DeviceResults::OK; }
            // The setters from here on drop their values and do not check the handle, so even a
            // null one reports OK.
            DeviceResult SetFloat(DeviceEffectHandle, float) override { return DeviceResults::OK; }
            DeviceResult SetMatrix(DeviceEffectHandle, const Matrix44&) override { return DeviceResults::OK; }
            DeviceResult SetVector(DeviceEffectHandle, const DeviceVector4&) override { return DeviceResults::OK; }
            DeviceResult SetVectorArray(DeviceEffectHandle, const DeviceVector4*, uint32_t) override
            {
                return DeviceResults::OK;
            }
            DeviceResult SetRawValue(DeviceEffectHandle, const void*, uint32_t, uint32_t) override
            {
                return DeviceResults::OK;
            }
            DeviceResult SetTexture(DeviceEffectHandle, DeviceTexture*) override { return DeviceResults::OK; }
            DeviceResult OnLostDevice() override { return DeviceResults::OK; }
            DeviceResult OnResetDevice() override { return DeviceResults::OK; }
            void Release() override
            {
                m_Device.ObjectReleased();
                delete this;
            }

        private:
            NullGraphicsDevice& m_Device;
            DeviceEffectHandle m_CurrentTechnique = nullptr;
        };

        // The image a file holds, as the header tells it.
        bool ReadImageHeader(const char16_t* path, DeviceImageInfo& info)
        {
            const std::optional<DeviceImageInfo> image = ReadImageFileHeader(path);
            // On failure the caller's info is left untouched, so the result must be checked before
            // info is read.
            if (image)
            {
                info = *image;
            }
            return image.has_value();
        }

        // Levels left after the skipped top ones, each halving the size.
        int Skipped(int size, uint32_t skipped) { return std::max(size >> std::min(skipped, 30u), 1); }
    }

    NullGraphicsDevice::NullGraphicsDevice(int backBufferWidth, int backBufferHeight)
        : m_BackBufferWidth(backBufferWidth), m_BackBufferHeight(backBufferHeight)
    {
        // Starts as the whole back buffer with the full depth range, the same state that Reset
        // returns to.
        m_Viewport = Viewport{0, 0, backBufferWidth, backBufferHeight, 0.0f, 1.0f};
    }

    // Objects belong to the callers that asked for them and must be released before this point,
    // because their Release calls back into the device.
    NullGraphicsDevice::~NullGraphicsDevice() = default;

    // Only the size matters; the other arguments are ignored. The caller owns the result and ends
    // it with Release. Running out of memory shows as an exception from new, not as a failed
    // result. The same holds for the other create calls that make an object directly.
    DeviceResult NullGraphicsDevice::CreateVertexBuffer(uint32_t size, uint32_t, uint32_t, int,
                                                        DeviceVertexBuffer** buffer)
    {
        *buffer = new NullBuffer<DeviceVertexBuffer>(*this, size);
        return DeviceResults::OK;
    }

    DeviceResult NullGraphicsDevice::CreateIndexBuffer(uint32_t size, uint32_t, int, int, DeviceIndexBuffer** buffer)
    {
        *buffer = new NullBuffer<DeviceIndexBuffer>(*this, size);
        return DeviceResults::OK;
    }

    DeviceResult NullGraphicsDevice::GetViewport(Viewport& viewport)
    {
        viewport = m_Viewport;
        return DeviceResults::OK;
    }

    DeviceResult NullGraphicsDevice::SetViewport(const Viewport& viewport)
    {
        // Stored unchecked, even if it reaches outside the back buffer, so GetViewport returns
        // just what was set.
        m_Viewport = viewport;
        return DeviceResults::OK;
    }

    void NullGraphicsDevice::GetBackBufferSize(int& width, int& height)
    {
        width = m_BackBufferWidth;
        height = m_BackBufferHeight;
    }

    DeviceResult NullGraphicsDevice::CreateLine(DeviceLine** line)
    {
        *line = new NullLine(*this);
        return DeviceResults::OK;
    }

    // The vertices are the rings between the stacks plus two poles: 8 slices and 6 stacks need 8 *
    // 5 + 2 = 42. The lower limits keep the subtraction from wrapping at 0 stacks. The radius is
    // ignored and the buffers stay zero, so a lock shows the right amount of memory but no shape.
    DeviceResult NullGraphicsDevice::CreateSphere(float, uint32_t slices, uint32_t stacks, DeviceMesh** mesh)
    {
        // The shape's counts, so that its locks cover what a device's would.
        const uint32_t vertices = std::max(slices, 1u) * (std::max(stacks, 2u) - 1) + 2;
        *mesh = new NullMesh(*this, 2 * std::max(slices, 1u) * std::max(stacks, 1u), vertices, 24);
        return DeviceResults::OK;
    }

    DeviceResult NullGraphicsDevice::CreateCylinder(float, float, float, uint32_t slices, uint32_t stacks,
                                                    DeviceMesh** mesh)
    {
        // The side has one ring more than it has stacks, and each cap has its own ring and a
        // centre. With 8 slices and 2 stacks that is 24 + 18 = 42 vertices, and 48 faces: 32 on
        // the side and 8 on each cap.
        const uint32_t vertices = std::max(slices, 1u) * (std::max(stacks, 1u) + 1) + 2 * (std::max(slices, 1u) + 1);
        *mesh = new NullMesh(*this, 2 * std::max(slices, 1u) * (std::max(stacks, 1u) + 1), vertices, 24);
        return DeviceResults::OK;
    }

    // Six sides of four vertices and two triangles each make 24 vertices and 12 faces; corners are
    // not shared between sides. The last 24 is the stride in bytes, the same as for the sphere and
    // the cylinder.
    DeviceResult NullGraphicsDevice::CreateBox(float, float, float, DeviceMesh** mesh)
    {
        *mesh = new NullMesh(*this, 12, 24, 24);
        return DeviceResults::OK;
    }

    DeviceResult NullGraphicsDevice::CreateEffectPool(DeviceEffectPool** pool)
    {
        *pool = new NullEffectPool(*this);
        return DeviceResults::OK;
    }

    // The path is never opened, so an effect file that does not exist still gives an effect.
    // Textures differ: they fail without a readable header.
    DeviceResult NullGraphicsDevice::CreateEffectFromFile(const char16_t*, DeviceEffectPool*, DeviceEffect** effect)
    {
        *effect = new NullEffect(*this);
        return DeviceResults::OK;
    }

    DeviceResult NullGraphicsDevice::GetImageInfoFromFile(const char16_t* path, DeviceImageInfo& info)
    {
        return ReadImageHeader(path, info) ? DeviceResults::OK : DeviceResults::FAIL;
    }

    // Needs only a header it can read: a file cut off after that still gives a texture. The result
    // pointer is cleared first, so it is null after a failure.
    DeviceResult NullGraphicsDevice::CreateTextureFromFile(const char16_t* path, const DeviceTextureLoad& load,
                                                           DeviceTexture** texture)
    {
        *texture = nullptr;
        DeviceImageInfo info;
        if (!ReadImageHeader(path, info))
        {
            return DeviceResults::FAIL;
        }
        // At least one level has to remain: a file of 4 levels asked to skip 10 skips 3. The inner
        // limit keeps the bound at zero if the header's count came out negative as an int.
        const uint32_t skipped = std::min<uint32_t>(load.skippedMipLevels, uint32_t(std::max(info.mipLevels - 1, 0)));
        // A DXT1 file loaded with conversion 2 thus reports A8R8G8B8 from GetLevelDesc.
        const int format = load.conversion == 2 ? DeviceFormat::A8R8G8B8 : info.format;
        // A 256 x 64 file of 9 levels with 2 skipped becomes 64 x 16 with 7. The count passed on
        // is never 0, which NullTexture would take as a request for the whole chain.
        return MakeTexture(Skipped(info.width, skipped), Skipped(info.height, skipped),
                           uint32_t(info.mipLevels) - skipped, format, texture);
    }

    DeviceResult NullGraphicsDevice::CreateTexture(int width, int height, uint32_t levels, int format, int,
                                                   DeviceTexture** texture)
    {
        // A level count of 0 goes through unchanged and gives the whole chain.
        return MakeTexture(width, height, levels, format, texture);
    }

    DeviceResult NullGraphicsDevice::CreateRenderTarget(int width, int height, DeviceTexture** texture)
    {
        return MakeTexture(width, height, 1, DeviceFormat::A8R8G8B8, texture);
    }

    DeviceResult NullGraphicsDevice::CreateCubeTextureFromFile(const char16_t* path, DeviceTexture** texture)
    {
        // A cube is answered as a flat texture of the size in the header, with no record of its
        // faces. The volume loader below does the same and keeps no depth.
        return CreateTextureFromFile(path, DeviceTextureLoad(), texture);
    }

    DeviceResult NullGraphicsDevice::CreateVolumeTextureFromFile(const char16_t* path, DeviceTexture** texture)
    {
        return CreateTextureFromFile(path, DeviceTextureLoad(), texture);
    }

    DeviceResult NullGraphicsDevice::CreateVolumeTexture(int width, int height, int, uint32_t levels, int format,
                                                         DeviceTexture** texture)
    {
        // The depth is dropped, so the level count follows from width and height alone.
        return MakeTexture(width, height, levels, format, texture);
    }

    DeviceResult NullGraphicsDevice::MakeTexture(int width, int height, uint32_t levels, int format,
                                                 DeviceTexture** texture)
    {
        *texture = new NullTexture(*this, width, height, levels, format);
        return DeviceResults::OK;
    }

    // The counts set how much memory the locks hand out: three 16-bit indices and one attribute
    // per face, and the stride in bytes per vertex. With a count of zero that buffer is empty and
    // its lock may give null.
    DeviceResult NullGraphicsDevice::CreateMesh(uint32_t faceCount, uint32_t vertexCount, uint32_t vertexStride,
                                                DeviceMesh** mesh)
    {
        *mesh = new NullMesh(*this, faceCount, vertexCount, vertexStride);
        return DeviceResults::OK;
    }

    DeviceResult NullGraphicsDevice::CreateFont(const DeviceFontDesc&, DeviceFont** font)
    {
        *font = new NullFont(*this);
        return DeviceResults::OK;
    }

    DeviceResult NullGraphicsDevice::CreateSprite(DeviceSprite** sprite)
    {
        *sprite = new NullSprite(*this);
        return DeviceResults::OK;
    }

    // Objects made earlier stay valid, since nothing they hold depends on the back buffer. A
    // viewport set before the call is lost and covers the whole new size again.
    DeviceResult NullGraphicsDevice::Reset(const DeviceSettings& settings)
    {
        m_BackBufferWidth = settings.backBufferWidth;
        m_BackBufferHeight = settings.backBufferHeight;
        m_Viewport = Viewport{0, 0, m_BackBufferWidth, m_BackBufferHeight, 0.0f, 1.0f};
        return DeviceResults::OK;
    }

    // There are no pixels to save, so the file gets the current back buffer size and zero bytes
    // for its image, which is black. A failure part way can leave an incomplete file behind.
    DeviceResult NullGraphicsDevice::SaveBackBuffer(const char16_t* path)
    {
        Platform::FileHandle file;
        if (path == nullptr || !file.OpenForWrite(path))
        {
            return DeviceResults::FAIL;
        }
        // A bottom-up 24-bit bitmap; each row padded to four bytes.
        const uint32_t width = uint32_t(std::max(m_BackBufferWidth, 1));
        const uint32_t height = uint32_t(std::max(m_BackBufferHeight, 1));
        // Three bytes a pixel, rounded up to a multiple of four: width 5 needs 15 and gets 16,
        // while width 4 needs 12 and keeps it.
        const uint32_t rowBytes = (width * 3 + 3) & ~3u;
        const uint32_t pixelBytes = rowBytes * height;
        // The bytes not named here start at zero, so only the fields with another value are filled
        // in below.
        uint8_t header[54] = {'B', 'M'};
        // Writes the low byte first whatever the machine's own order: 86 becomes 56 00 00 00 in
        // hexadecimal.
        const auto put32 = [&header](int at, uint32_t value) {
            for (int i = 0; i < 4; ++i)
            {
                header[at + i] = uint8_t(value >> (8 * i));
            }
        };
        // The pixels follow the 14-byte file header and the 40-byte info header directly, hence 54
        // both here and as their offset. A 5 x 2 image has 32 pixel bytes and a file size of 86.
        put32(2, 54 + pixelBytes);
        put32(10, 54);
        put32(14, 40);
        put32(18, width);
        put32(22, height);
        // One plane, and 24 bits a pixel below. Both fields are two bytes wide, and their high
        // bytes are already zero.
        header[26] = 1;
        header[28] = 24;
        put32(34, pixelBytes);
        if (!file.Write(header, sizeof(header)))
        {
            return DeviceResults::FAIL;
        }
        // One zeroed row is written again for every line, so the memory needed does not grow with
        // the height.
        const std::unique_ptr<uint8_t[]> row = std::make_unique<uint8_t[]>(rowBytes);
        for (uint32_t y = 0; y < height; ++y)
        {
            if (!file.Write(row.get(), rowBytes))
            {
                return DeviceResults::FAIL;
            }
        }
        // The result of closing counts as well, so OK means that the writes and the close all
        // succeeded.
        return file.Close() ? DeviceResults::OK : DeviceResults::FAIL;
    }

    DeviceResult NullGraphicsDevice::CreateOffscreenPlainSurface(int, int, int, int, DeviceSurface** surface)
    {
        *surface = new NullSurface(*this);
        return DeviceResults::OK;
    }

    // Succeeds whenever the file's header can be read. The surface is neither read nor changed.
    DeviceResult NullGraphicsDevice::LoadSurfaceFromFile(DeviceSurface*, const char16_t* path, uint32_t)
    {
        DeviceImageInfo info;
        return ReadImageHeader(path, info) ? DeviceResults::OK : DeviceResults::FAIL;
    }
}
