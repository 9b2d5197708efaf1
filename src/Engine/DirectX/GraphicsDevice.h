#pragma once
// The graphics device as the engine sees it: the one seam between the
// renderer and a real device.
//
// The device layer (D3D9) asks its GraphicsDeviceFactory for a device; the
// program's factory makes none, so every renderer keeps its bookkeeping and
// draws nothing. Tests make a recording device, whose buffer locks hand out
// CPU memory and whose calls go to one ordered log.
//
// The shape follows the device the renderer was written against: objects
// made by the device (buffers, the line drawer, meshes, effects) are
// released by their owner with Release, never deleted; every operation that
// can fail answers a DeviceResult, which callers pass to DirectXVerify
// (negative is a failure, reported through DirectXAssert). A failed Create
// leaves the out pointer NULL.
//
// Extending the seam: add the operation here, to the recording device in
// tests/Support (which must then log it) and to NullGraphicsDevice, the
// device that draws nowhere (the headless player's --render).

#include "Engine/Math/Matrix44.h"
#include "Engine/Math/Vector2.h"
#include "Engine/Math/Vector3.h"

#include <cstdint>

namespace Kvar
{
    struct DeviceSettings;

    using DeviceResult = int32_t;

    namespace DeviceResults
    {
        constexpr DeviceResult OK = 0;
        // The general failure code; the recording device answers it for a
        // call that a test makes fail.
        constexpr DeviceResult FAIL = int32_t(0x80004005u);
    }

    constexpr bool IsDeviceFailure(DeviceResult result) { return result < 0; }

    // Vertex layouts by the parts they hold; the size of a layout is the sum
    // of its parts (GetVertexFormatSize).
    namespace VertexFormat
    {
        constexpr uint32_t XYZ = 0x002;
        constexpr uint32_t XYZRHW = 0x004;
        constexpr uint32_t NORMAL = 0x010;
        constexpr uint32_t DIFFUSE = 0x040;
        constexpr uint32_t SPECULAR = 0x080;
        constexpr uint32_t TEX1 = 0x100;
        constexpr uint32_t TEX2 = 0x200;
    }
    // In bytes; 0 for an empty layout.
    uint32_t GetVertexFormatSize(uint32_t vertexFormat);

    // The index format of 16-bit index buffers.
    constexpr int INDEX_FORMAT_16 = 49;

    namespace BufferUsage
    {
        constexpr uint32_t WRITE_ONLY = 0x008;
        constexpr uint32_t DYNAMIC = 0x200;
    }

    // Where a buffer or texture lives: device buffers of the renderer live
    // in the device's own memory and are lost with it; managed resources are
    // kept by the device across a reset; system memory is the background
    // loader's side copies, which no draw reads.
    constexpr int MEMORY_POOL_DEFAULT = 0;
    constexpr int MEMORY_POOL_MANAGED = 1;
    constexpr int MEMORY_POOL_SYSTEM = 2;

    // The format codes of the device's surfaces (D3D9::FormatToText names them).
    namespace DeviceFormat
    {
        constexpr int A8R8G8B8 = 2;
        constexpr int DXT1 = 33;
        constexpr int DXT5 = 37;
    }

    // What an image file holds, read without loading it.
    struct DeviceImageInfo
    {
        int format = 0;
        int width = 0;
        int height = 0;
        int mipLevels = 0;
    };

    // One mip level of a texture.
    struct DeviceTextureLevelDesc
    {
        int format = 0;
        int width = 0;
        int height = 0;
    };

    // How a texture is made from its file.
    struct DeviceTextureLoad
    {
        // Top mip levels left out (the texture quality).
        uint32_t skippedMipLevels = 0;
        // 2 asks the device to keep a compressed file uncompressed, 0 leaves
        // the file's format.
        uint32_t conversion = 0;
        // The owner's flag, carried to the device unread.
        bool flag = false;
        int pool = MEMORY_POOL_MANAGED;
    };

    namespace LockFlags
    {
        constexpr uint32_t NO_OVERWRITE = 0x1000;
        constexpr uint32_t DISCARD = 0x2000;
    }

    struct PrimitiveType
    {
        enum Enum
        {
            PointList = 1,
            LineList = 2,
            LineStrip = 3,
            TriangleList = 4,
        };
    };

    struct RenderState
    {
        enum Enum
        {
            ZWriteEnable = 14,
        };
    };

    struct Viewport
    {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
        float minZ = 0.0f;
        float maxZ = 0.0f;

        friend constexpr bool operator==(const Viewport&, const Viewport&) = default;
    };

    struct DeviceVector4
    {
        float x = 0.0f;
        float y = 0.0f;
        float z = 0.0f;
        float w = 0.0f;
    };

    // The display's gamma ramp: 256 entries for each of red, green and blue.
    struct GammaRampTable
    {
        uint16_t red[256];
        uint16_t green[256];
        uint16_t blue[256];
    };

    class DeviceVertexBuffer
    {
    public:
        // Maps bytes [offset, offset + size) for writing.
        virtual DeviceResult Lock(uint32_t offset, uint32_t size, void** data, uint32_t flags) = 0;
        virtual DeviceResult Unlock() = 0;
        virtual void Release() = 0;

    protected:
        ~DeviceVertexBuffer() = default;
    };

    class DeviceIndexBuffer
    {
    public:
        virtual DeviceResult Lock(uint32_t offset, uint32_t size, void** data, uint32_t flags) = 0;
        virtual DeviceResult Unlock() = 0;
        virtual void Release() = 0;

    protected:
        ~DeviceIndexBuffer() = default;
    };

    // The antialiased line drawer: strips of screen points, or of 3-D points
    // through a transform.
    class DeviceLine
    {
    public:
        virtual DeviceResult SetWidth(float width) = 0;
        virtual DeviceResult SetAntialias(bool isAntialiased) = 0;
        virtual DeviceResult Begin() = 0;
        virtual DeviceResult End() = 0;
        virtual DeviceResult Draw(const Vector2* points, uint32_t count, uint32_t color) = 0;
        virtual DeviceResult DrawTransform(const Vector3* points, uint32_t count, const Matrix44& transform,
                                           uint32_t color) = 0;
        virtual void Release() = 0;

    protected:
        ~DeviceLine() = default;
    };

    // A texture, cube texture or volume texture made by the device; its
    // levels are numbered from 0, the largest.
    class DeviceTexture
    {
    public:
        virtual uint32_t GetLevelCount() = 0;
        virtual DeviceResult GetLevelDesc(uint32_t level, DeviceTextureLevelDesc& desc) = 0;
        virtual void Release() = 0;

    protected:
        ~DeviceTexture() = default;
    };

    // A plain image in device memory: what the device shows as its cursor.
    class DeviceSurface
    {
    public:
        virtual void Release() = 0;

    protected:
        ~DeviceSurface() = default;
    };

    // One run of faces of one attribute (material) after a mesh is optimised.
    struct DeviceAttributeRange
    {
        uint32_t attributeId = 0;
        uint32_t faceStart = 0;
        uint32_t faceCount = 0;
        uint32_t vertexStart = 0;
        uint32_t vertexCount = 0;
    };

    // A mesh on the device: the unit meshes of the batchers, and the meshes
    // made from mesh files (CreateMesh), whose buffers the owner fills
    // through the locks: vertices of the declared stride, three 16-bit
    // indices and one 32-bit attribute per face.
    class DeviceMesh
    {
    public:
        virtual DeviceResult DrawSubset(uint32_t subset) = 0;
        virtual DeviceResult LockVertexBuffer(void** data) = 0;
        virtual DeviceResult UnlockVertexBuffer() = 0;
        virtual DeviceResult LockIndexBuffer(void** data) = 0;
        virtual DeviceResult UnlockIndexBuffer() = 0;
        virtual DeviceResult LockAttributeBuffer(uint32_t** data) = 0;
        virtual DeviceResult UnlockAttributeBuffer() = 0;
        virtual DeviceResult GenerateAdjacency(float epsilon) = 0;
        virtual DeviceResult Validate() = 0;
        // Tangents from texture coordinate set 0, normals recomputed.
        virtual DeviceResult ComputeTangentFrame() = 0;
        // Faces sorted by attribute, vertices compacted and reordered for
        // the vertex cache; the attribute table follows.
        virtual DeviceResult OptimizeInplace() = 0;
        // With table NULL only the count is given.
        virtual DeviceResult GetAttributeTable(DeviceAttributeRange* table, uint32_t& count) = 0;
        virtual void Release() = 0;

    protected:
        ~DeviceMesh() = default;
    };

    // Batches the text of device fonts.
    class DeviceSprite
    {
    public:
        // Alpha blending, sorted by texture.
        virtual DeviceResult Begin() = 0;
        virtual DeviceResult End() = 0;
        virtual DeviceResult OnLostDevice() = 0;
        virtual DeviceResult OnResetDevice() = 0;
        virtual void Release() = 0;

    protected:
        ~DeviceSprite() = default;
    };

    struct DeviceFontDesc
    {
        // Negative: the character height, in pixels.
        int height = 0;
        const char16_t* typeFace = nullptr;
    };

    // The five values of a text format, passed through as the interface
    // code gave them.
    struct DeviceTextFormat
    {
        int horizontalAlignment = 0;
        int verticalAlignment = 0;
        int third = 0;
    };

    class DeviceFont
    {
    public:
        // count characters of text, or up to its terminator when count is -1.
        virtual DeviceResult DrawText(DeviceSprite* sprite, const char16_t* text, int count, int left, int top,
                                      int right, int bottom, const DeviceTextFormat& format, uint32_t color) = 0;
        virtual DeviceResult OnLostDevice() = 0;
        virtual DeviceResult OnResetDevice() = 0;
        virtual void Release() = 0;

    protected:
        ~DeviceFont() = default;
    };

    // Effects made with one pool share their parameters of the same name.
    class DeviceEffectPool
    {
    public:
        virtual void Release() = 0;

    protected:
        ~DeviceEffectPool() = default;
    };

    // Names a parameter or a technique of one effect; NULL names nothing.
    struct DeviceEffectHandleTag;
    using DeviceEffectHandle = const DeviceEffectHandleTag*;

    struct DeviceEffectDesc
    {
        const char* creator = nullptr;
        uint32_t parameters = 0;
        uint32_t techniques = 0;
        uint32_t functions = 0;
    };

    struct DeviceTechniqueDesc
    {
        const char* name = nullptr;
        uint32_t passes = 0;
    };

    class DeviceEffect
    {
    public:
        virtual DeviceResult GetDesc(DeviceEffectDesc& desc) = 0;
        // NULL when the effect has no parameter of that name.
        virtual DeviceEffectHandle GetParameterByName(const char* name) = 0;
        // NULL for an index at or past the technique count.
        virtual DeviceEffectHandle GetTechnique(uint32_t index) = 0;
        virtual DeviceResult GetTechniqueDesc(DeviceEffectHandle technique, DeviceTechniqueDesc& desc) = 0;
        virtual DeviceResult SetTechnique(DeviceEffectHandle technique) = 0;
        virtual DeviceEffectHandle GetCurrentTechnique() = 0;

        virtual DeviceResult Begin(uint32_t& passes, uint32_t flags) = 0;
        virtual DeviceResult BeginPass(uint32_t pass) = 0;
        virtual DeviceResult EndPass() = 0;
        virtual DeviceResult End() = 0;
        virtual DeviceResult CommitChanges() = 0;

        virtual DeviceResult SetFloat(DeviceEffectHandle parameter, float value) = 0;
        virtual DeviceResult SetMatrix(DeviceEffectHandle parameter, const Matrix44& value) = 0;
        virtual DeviceResult SetVector(DeviceEffectHandle parameter, const DeviceVector4& value) = 0;
        virtual DeviceResult SetVectorArray(DeviceEffectHandle parameter, const DeviceVector4* values,
                                            uint32_t count) = 0;
        virtual DeviceResult SetRawValue(DeviceEffectHandle parameter, const void* data, uint32_t offset,
                                         uint32_t size) = 0;
        virtual DeviceResult SetTexture(DeviceEffectHandle parameter, DeviceTexture* texture) = 0;

        virtual DeviceResult OnLostDevice() = 0;
        virtual DeviceResult OnResetDevice() = 0;
        virtual void Release() = 0;

    protected:
        ~DeviceEffect() = default;
    };

    class GraphicsDevice
    {
    public:
        virtual DeviceResult CreateVertexBuffer(uint32_t size, uint32_t usage, uint32_t vertexFormat, int pool,
                                                DeviceVertexBuffer** buffer) = 0;
        virtual DeviceResult CreateIndexBuffer(uint32_t size, uint32_t usage, int indexFormat, int pool,
                                               DeviceIndexBuffer** buffer) = 0;
        virtual DeviceResult SetStreamSource(uint32_t stream, DeviceVertexBuffer* buffer, uint32_t offset,
                                             uint32_t stride) = 0;
        virtual DeviceResult SetVertexFormat(uint32_t vertexFormat) = 0;
        virtual DeviceResult SetIndices(DeviceIndexBuffer* buffer) = 0;

        virtual DeviceResult DrawIndexedPrimitive(PrimitiveType::Enum type, int baseVertex, uint32_t minIndex,
                                                  uint32_t vertexCount, uint32_t startIndex,
                                                  uint32_t primitiveCount) = 0;
        virtual DeviceResult DrawPrimitive(PrimitiveType::Enum type, uint32_t startVertex,
                                           uint32_t primitiveCount) = 0;

        virtual DeviceResult SetRenderState(RenderState::Enum state, uint32_t value) = 0;
        virtual DeviceResult GetViewport(Viewport& viewport) = 0;
        virtual DeviceResult SetViewport(const Viewport& viewport) = 0;
        // The size of the back buffer drawn into, in pixels.
        virtual void GetBackBufferSize(int& width, int& height) = 0;

        virtual DeviceResult CreateLine(DeviceLine** line) = 0;
        virtual DeviceResult CreateSphere(float radius, uint32_t slices, uint32_t stacks, DeviceMesh** mesh) = 0;
        virtual DeviceResult CreateCylinder(float radius1, float radius2, float length, uint32_t slices,
                                            uint32_t stacks, DeviceMesh** mesh) = 0;
        virtual DeviceResult CreateBox(float width, float height, float depth, DeviceMesh** mesh) = 0;

        virtual DeviceResult CreateEffectPool(DeviceEffectPool** pool) = 0;
        virtual DeviceResult CreateEffectFromFile(const char16_t* path, DeviceEffectPool* pool,
                                                  DeviceEffect** effect) = 0;

        virtual void SetGammaRamp(uint32_t swapChain, uint32_t flags, const GammaRampTable& ramp) = 0;

        // Textures. A file the device cannot read fails.
        virtual DeviceResult GetImageInfoFromFile(const char16_t* path, DeviceImageInfo& info) = 0;
        virtual DeviceResult CreateTextureFromFile(const char16_t* path, const DeviceTextureLoad& load,
                                                   DeviceTexture** texture) = 0;
        virtual DeviceResult CreateTexture(int width, int height, uint32_t levels, int format, int pool,
                                           DeviceTexture** texture) = 0;
        // Every level of the source into the destination of the same shape.
        virtual DeviceResult CopyTexture(DeviceTexture* source, DeviceTexture* destination) = 0;
        // Render targets: a texture of one level drawn into, the target of
        // the draws that follow (NULL: the back buffer again), the back
        // buffer copied into a target of any size, and the target cleared
        // to a colour (depth too).
        virtual DeviceResult CreateRenderTarget(int width, int height, DeviceTexture** texture) = 0;
        virtual DeviceResult SetRenderTarget(DeviceTexture* target) = 0;
        virtual DeviceResult CopyBackBuffer(DeviceTexture* destination) = 0;
        virtual DeviceResult Clear(uint32_t color) = 0;
        virtual DeviceResult CreateCubeTextureFromFile(const char16_t* path, DeviceTexture** texture) = 0;
        virtual DeviceResult CreateVolumeTextureFromFile(const char16_t* path, DeviceTexture** texture) = 0;
        virtual DeviceResult CreateVolumeTexture(int width, int height, int depth, uint32_t levels, int format,
                                                 DeviceTexture** texture) = 0;
        // The standard turbulence function into every texel.
        virtual DeviceResult FillVolumeTextureWithTurbulence(DeviceTexture* texture) = 0;

        // A managed mesh of 16-bit indices.
        virtual DeviceResult CreateMesh(uint32_t faceCount, uint32_t vertexCount, uint32_t vertexStride,
                                        DeviceMesh** mesh) = 0;

        virtual DeviceResult CreateFont(const DeviceFontDesc& desc, DeviceFont** font) = 0;
        virtual DeviceResult CreateSprite(DeviceSprite** sprite) = 0;

        // The device itself. A reset takes new presentation parameters;
        // objects in the device's own memory must be released before it and
        // made again after. A failed reset leaves the device unusable.
        virtual DeviceResult Reset(const DeviceSettings& settings) = 0;
        // Shows the frame drawn.
        virtual DeviceResult Present() = 0;
        // The back buffer as a bitmap file.
        virtual DeviceResult SaveBackBuffer(const char16_t* path) = 0;
        // The cursor the device draws.
        virtual void ShowCursor(bool isShown) = 0;
        // A surface no texture wraps; a cursor picture lives in the default pool.
        virtual DeviceResult CreateOffscreenPlainSurface(int width, int height, int format, int pool,
                                                         DeviceSurface** surface) = 0;
        // The image file into the whole surface (default filter); texels of
        // the colour key become transparent. A file the device cannot read fails.
        virtual DeviceResult LoadSurfaceFromFile(DeviceSurface* surface, const char16_t* path, uint32_t colorKey) = 0;
        // The device cursor shows the surface with its hot spot at the cursor position.
        virtual DeviceResult SetCursorProperties(int hotSpotX, int hotSpotY, DeviceSurface* surface) = 0;

    protected:
        ~GraphicsDevice() = default;
    };
}
