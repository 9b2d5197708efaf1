#pragma once
// A graphics device that records instead of drawing, for tests (and the
// renderer benchmarks, so it uses no test framework).
//
// - Buffer locks hand out CPU memory of the buffer's size, so a test reads
//   what was written (VertexBytes / IndexBytes); a lock outside the buffer
//   fails.
// - Every draw, state, viewport, line drawer, mesh, effect and gamma call is
//   one line in one ordered log, e.g. "DrawIndexedPrimitive TriangleList 0 0
//   4 0 2", "Prim2D.fx.SetTexture g_TextureDiffuse0", "SetViewport 0 0 50 40".
//   Queries (the back-buffer size, parameter and technique lookups) are not
//   logged.
// - Effects declare their techniques, parameters and pass count from a table
//   the test gives per effect file name; a file not in the table makes an
//   effect that declares nothing.
// - Any logged call can be made to fail (FailNext with the call's name, the
//   log line up to its first space): it answers DeviceResults::FAIL and its
//   log line ends in " failed".
//
// - Image files answer their format, size and mip levels from a table the
//   test gives per file name, else from the file's own TGA or DDS header, as
//   a device reads them; a texture made from one has the file's size less
//   the skipped mip levels (halved per level, at least 1). A file neither in
//   the table nor readable as one of those cannot be read: its calls fail.
// - Textures, meshes, fonts and sprites log their own calls under their
//   names: "Hull.dds.Release", "Mesh.DrawSubset 1", "Font.DrawText ...".
//   An effect's SetTexture names the texture ("... g_TextureDiffuse0
//   Hull.dds").
//
// - A reset takes the new back buffer size; "Reset", "Present",
//   "SaveBackBuffer <file name>" and "ShowCursor 0|1" are logged like the
//   rest, so a test fails a reset or a save with FailNext.
// - Surfaces are "Surface" until an image file is loaded into them (from the
//   image table, like textures), then take the file's name:
//   "LoadSurfaceFromFile Cursor.tga ff000000", "SetCursorProperties 10 5
//   Cursor.tga", "Cursor.tga.Release".
//
// Tables that answer per file name live in RecordingDeviceSetup, as do the
// adapters, display modes and device combinations the factory reports.

#include "Engine/DirectX/D3D9Enum.h"
#include "Engine/DirectX/GraphicsDevice.h"
#include "Engine/DirectX/GraphicsDeviceFactory.h"
#include "Engine/Math/Matrix44.h"
#include "Engine/Math/Vector3.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Kvar::Test
{
    struct EffectDeclaration
    {
        std::vector<std::string> techniques;
        std::vector<std::string> parameters;
        uint32_t passes = 1;
    };

    struct RecordingDeviceSetup
    {
        int backBufferWidth = 800;
        int backBufferHeight = 600;
        // By effect file name ("Prim2D.fx").
        std::map<std::u16string, EffectDeclaration> effects;
        // By image file name ("Hull.dds").
        std::map<std::u16string, DeviceImageInfo> images;
        // What the factory enumerates; each adapter's desktop mode is what
        // GetAdapterDisplayMode answers.
        std::vector<D3D9EnumAdapterInfo> adapters;
    };

    class RecordingGraphicsDevice final : public GraphicsDevice
    {
    public:
        explicit RecordingGraphicsDevice(const RecordingDeviceSetup& setup);
        ~RecordingGraphicsDevice();
        RecordingGraphicsDevice(const RecordingGraphicsDevice&) = delete;
        RecordingGraphicsDevice& operator=(const RecordingGraphicsDevice&) = delete;

        // The log.
        const std::vector<std::string>& Log() const { return m_Log; }
        // The points, transform and colour of every transformed line strip
        // drawn while logging ("Line.DrawTransform" logs only the count).
        struct TransformedLine
        {
            std::vector<Vector3> points;
            Matrix44 transform;
            uint32_t color = 0;
        };
        const std::vector<TransformedLine>& TransformedLines() const { return m_TransformedLines; }
        void NoteTransformedLine(TransformedLine line) { m_TransformedLines.push_back(std::move(line)); }
        void ClearTransformedLines() { m_TransformedLines.clear(); }
        std::vector<std::string> TakeLog();
        void ClearLog() { m_Log.clear(); }
        // Log lines that start with the prefix.
        int Count(const std::string& prefix) const;
        std::vector<std::string> Matching(const std::string& prefix) const;
        // Off: nothing is logged (a benchmark's frames).
        void SetLogging(bool isOn) { m_IsLogging = isOn; }
        // Neither logging nor asked to fail anything: calls need no line.
        bool IsQuiet() const { return !m_IsLogging && m_Failures.empty(); }

        // The next count calls of that name fail.
        void FailNext(const std::string& call, int count = 1);

        // The bytes of the n-th vertex or index buffer made (from 0), kept
        // for the device's life.
        const std::vector<uint8_t>& VertexBytes(int n = 0) const;
        const std::vector<uint8_t>& IndexBytes(int n = 0) const;
        const Viewport& CurrentViewport() const { return m_Viewport; }
        const GammaRampTable& LastGammaRamp() const { return m_GammaRamp; }
        int GammaRampCount() const { return m_GammaRampCount; }
        // Objects made on the device and not released yet.
        int LiveObjectCount() const { return m_LiveObjects; }

        // Every logged call passes here: the line goes to the log and the
        // answer is FAIL when a failure was asked for.
        DeviceResult Record(std::string line);
        void ObjectCreated() { ++m_LiveObjects; }
        void ObjectReleased() { --m_LiveObjects; }

        DeviceResult CreateVertexBuffer(uint32_t size, uint32_t usage, uint32_t vertexFormat, int pool,
                                        DeviceVertexBuffer** buffer) override;
        DeviceResult CreateIndexBuffer(uint32_t size, uint32_t usage, int indexFormat, int pool,
                                       DeviceIndexBuffer** buffer) override;
        DeviceResult SetStreamSource(uint32_t stream, DeviceVertexBuffer* buffer, uint32_t offset,
                                     uint32_t stride) override;
        DeviceResult SetVertexFormat(uint32_t vertexFormat) override;
        DeviceResult SetIndices(DeviceIndexBuffer* buffer) override;
        DeviceResult DrawIndexedPrimitive(PrimitiveType::Enum type, int baseVertex, uint32_t minIndex,
                                          uint32_t vertexCount, uint32_t startIndex,
                                          uint32_t primitiveCount) override;
        DeviceResult DrawPrimitive(PrimitiveType::Enum type, uint32_t startVertex, uint32_t primitiveCount) override;
        DeviceResult SetRenderState(RenderState::Enum state, uint32_t value) override;
        DeviceResult GetViewport(Viewport& viewport) override;
        DeviceResult SetViewport(const Viewport& viewport) override;
        void GetBackBufferSize(int& width, int& height) override;
        DeviceResult CreateLine(DeviceLine** line) override;
        DeviceResult CreateSphere(float radius, uint32_t slices, uint32_t stacks, DeviceMesh** mesh) override;
        DeviceResult CreateCylinder(float radius1, float radius2, float length, uint32_t slices, uint32_t stacks,
                                    DeviceMesh** mesh) override;
        DeviceResult CreateBox(float width, float height, float depth, DeviceMesh** mesh) override;
        DeviceResult CreateEffectPool(DeviceEffectPool** pool) override;
        DeviceResult CreateEffectFromFile(const char16_t* path, DeviceEffectPool* pool,
                                          DeviceEffect** effect) override;
        void SetGammaRamp(uint32_t swapChain, uint32_t flags, const GammaRampTable& ramp) override;
        DeviceResult GetImageInfoFromFile(const char16_t* path, DeviceImageInfo& info) override;
        DeviceResult CreateTextureFromFile(const char16_t* path, const DeviceTextureLoad& load,
                                           DeviceTexture** texture) override;
        DeviceResult CreateTexture(int width, int height, uint32_t levels, int format, int pool,
                                   DeviceTexture** texture) override;
        DeviceResult CopyTexture(DeviceTexture* source, DeviceTexture* destination) override;
        // Targets log as "RenderTarget"; "SetRenderTarget BackBuffer" for none.
        DeviceResult CreateRenderTarget(int width, int height, DeviceTexture** texture) override;
        DeviceResult SetRenderTarget(DeviceTexture* target) override;
        DeviceResult CopyBackBuffer(DeviceTexture* destination) override;
        DeviceResult Clear(uint32_t color) override;
        DeviceResult CreateCubeTextureFromFile(const char16_t* path, DeviceTexture** texture) override;
        DeviceResult CreateVolumeTextureFromFile(const char16_t* path, DeviceTexture** texture) override;
        DeviceResult CreateVolumeTexture(int width, int height, int depth, uint32_t levels, int format,
                                         DeviceTexture** texture) override;
        DeviceResult FillVolumeTextureWithTurbulence(DeviceTexture* texture) override;
        DeviceResult CreateMesh(uint32_t faceCount, uint32_t vertexCount, uint32_t vertexStride,
                                DeviceMesh** mesh) override;
        DeviceResult CreateFont(const DeviceFontDesc& desc, DeviceFont** font) override;
        DeviceResult CreateSprite(DeviceSprite** sprite) override;
        DeviceResult Reset(const DeviceSettings& settings) override;
        DeviceResult Present() override;
        DeviceResult SaveBackBuffer(const char16_t* path) override;
        void ShowCursor(bool isShown) override;
        DeviceResult CreateOffscreenPlainSurface(int width, int height, int format, int pool,
                                                 DeviceSurface** surface) override;
        DeviceResult LoadSurfaceFromFile(DeviceSurface* surface, const char16_t* path, uint32_t colorKey) override;
        DeviceResult SetCursorProperties(int hotSpotX, int hotSpotY, DeviceSurface* surface) override;

        // The name a texture logs under; "NULL" for none.
        static std::string NameOf(DeviceTexture* texture);

        // The buffers' memory, kept by the device so that a test can read it
        // after the batcher has unlocked.
        std::vector<uint8_t>* NewBufferBytes(bool isVertex, uint32_t size);

    private:
        // The table's answer, else the file's own header.
        std::optional<DeviceImageInfo> FindImage(const char16_t* path) const;

        RecordingDeviceSetup m_Setup;
        std::vector<std::string> m_Log;
        std::vector<TransformedLine> m_TransformedLines;
        std::map<std::string, int> m_Failures;
        bool m_IsLogging = true;
        int m_LiveObjects = 0;
        std::vector<std::unique_ptr<std::vector<uint8_t>>> m_VertexBytes;
        std::vector<std::unique_ptr<std::vector<uint8_t>>> m_IndexBytes;
        Viewport m_Viewport;
        GammaRampTable m_GammaRamp{};
        int m_GammaRampCount = 0;
    };

    // Makes recording devices from one setup; the device made last is at
    // hand while it lives.
    class RecordingDeviceFactory final : public GraphicsDeviceFactory
    {
    public:
        explicit RecordingDeviceFactory(RecordingDeviceSetup setup = RecordingDeviceSetup())
            : m_Setup(std::move(setup))
        {
        }

        GraphicsDevice* CreateDevice(const DeviceSettings& settings) override;
        void ReleaseDevice(GraphicsDevice* device) override;
        void Enumerate(D3D9Enum& enumeration) override;
        int32_t GetAdapterDisplayMode(int adapterOrdinal, DisplayMode& mode) override;

        RecordingGraphicsDevice* GetDevice() const { return m_pDevice; }
        // Devices made and taken back so far.
        int GetCreatedCount() const { return m_CreatedCount; }
        int GetReleasedCount() const { return m_ReleasedCount; }
        RecordingDeviceSetup& Setup() { return m_Setup; }

    private:
        const DeviceImageInfo* FindImage(const char16_t* path) const;

        RecordingDeviceSetup m_Setup;
        RecordingGraphicsDevice* m_pDevice = nullptr;
        int m_CreatedCount = 0;
        int m_ReleasedCount = 0;
    };

    // An adapter of the usual desktop: X8R8G8B8 at 1280 x 1024 and 60 Hz,
    // modes 1024 x 768 and 1280 x 1024 at 60 Hz, one hardware device with a
    // windowed and a full-screen combination (A8R8G8B8 back buffer, D32).
    D3D9EnumAdapterInfo StandardAdapter();

    // The UTF-8 text of a 16-bit text, for log lines.
    std::string ToUtf8(const std::u16string& text);
}
