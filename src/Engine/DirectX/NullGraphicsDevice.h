#pragma once
// A graphics device that draws nowhere and answers as a device does, for a
// program that runs every frame's drawing without a screen (the headless
// player's --render): every renderer, batcher and window then takes the
// path it takes on a real device, and a fault of that path shows.
//
// - Buffer and mesh locks hand out memory of the object's size, kept from
//   its creation to its release, so a frame writes its vertices without
//   allocating; a lock outside the buffer fails, as on a device.
// - Every effect offers one technique ("RenderWithPixelShader") of one pass
//   and a parameter of any name: the effects' draw paths all run. The
//   effect files are not read (their shaders are a real device's business).
// - An image file answers its size from its own header (TGA and DDS; any
//   other readable file is 1 x 1); a file that cannot be opened fails, as
//   on a device.
// - Draws, states, text and presents succeed and do nothing; the viewport
//   and the back buffer size are kept; a saved back buffer is black.
//
// Nothing is logged and no call is made to fail: that is the recording
// device of the test kit.

#include "Engine/DirectX/GraphicsDevice.h"

namespace Kvar
{
    class NullGraphicsDevice final : public GraphicsDevice
    {
    public:
        NullGraphicsDevice(int backBufferWidth, int backBufferHeight);
        ~NullGraphicsDevice();
        NullGraphicsDevice(const NullGraphicsDevice&) = delete;
        NullGraphicsDevice& operator=(const NullGraphicsDevice&) = delete;

        // Objects made on the device and not released yet.
        int GetLiveObjectCount() const { return m_LiveObjects; }
        void ObjectCreated() { ++m_LiveObjects; }
        void ObjectReleased() { --m_LiveObjects; }

        DeviceResult CreateVertexBuffer(uint32_t size, uint32_t usage, uint32_t vertexFormat, int pool,
                                        DeviceVertexBuffer** buffer) override;
        DeviceResult CreateIndexBuffer(uint32_t size, uint32_t usage, int indexFormat, int pool,
                                       DeviceIndexBuffer** buffer) override;
        DeviceResult SetStreamSource(uint32_t, DeviceVertexBuffer*, uint32_t, uint32_t) override
        {
            return DeviceResults::OK;
        }
        DeviceResult SetVertexFormat(uint32_t) override { return DeviceResults::OK; }
        DeviceResult SetIndices(DeviceIndexBuffer*) override { return DeviceResults::OK; }
        DeviceResult DrawIndexedPrimitive(PrimitiveType::Enum, int, uint32_t, uint32_t, uint32_t, uint32_t) override
        {
            return DeviceResults::OK;
        }
        DeviceResult DrawPrimitive(PrimitiveType::Enum, uint32_t, uint32_t) override { return DeviceResults::OK; }
        DeviceResult SetRenderState(RenderState::Enum, uint32_t) override { return DeviceResults::OK; }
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
        void SetGammaRamp(uint32_t, uint32_t, const GammaRampTable&) override {}
        DeviceResult GetImageInfoFromFile(const char16_t* path, DeviceImageInfo& info) override;
        DeviceResult CreateTextureFromFile(const char16_t* path, const DeviceTextureLoad& load,
                                           DeviceTexture** texture) override;
        DeviceResult CreateTexture(int width, int height, uint32_t levels, int format, int pool,
                                   DeviceTexture** texture) override;
        DeviceResult CopyTexture(DeviceTexture*, DeviceTexture*) override { return DeviceResults::OK; }
        DeviceResult CreateRenderTarget(int width, int height, DeviceTexture** texture) override;
        DeviceResult SetRenderTarget(DeviceTexture*) override { return DeviceResults::OK; }
        DeviceResult CopyBackBuffer(DeviceTexture*) override { return DeviceResults::OK; }
        DeviceResult Clear(uint32_t) override { return DeviceResults::OK; }
        DeviceResult CreateCubeTextureFromFile(const char16_t* path, DeviceTexture** texture) override;
        DeviceResult CreateVolumeTextureFromFile(const char16_t* path, DeviceTexture** texture) override;
        DeviceResult CreateVolumeTexture(int width, int height, int depth, uint32_t levels, int format,
                                         DeviceTexture** texture) override;
        DeviceResult FillVolumeTextureWithTurbulence(DeviceTexture*) override { return DeviceResults::OK; }
        DeviceResult CreateMesh(uint32_t faceCount, uint32_t vertexCount, uint32_t vertexStride,
                                DeviceMesh** mesh) override;
        DeviceResult CreateFont(const DeviceFontDesc& desc, DeviceFont** font) override;
        DeviceResult CreateSprite(DeviceSprite** sprite) override;
        DeviceResult Reset(const DeviceSettings& settings) override;
        DeviceResult Present() override { return DeviceResults::OK; }
        // A black bitmap of the back buffer's size: nothing was drawn.
        DeviceResult SaveBackBuffer(const char16_t* path) override;
        void ShowCursor(bool) override {}
        DeviceResult CreateOffscreenPlainSurface(int width, int height, int format, int pool,
                                                 DeviceSurface** surface) override;
        DeviceResult LoadSurfaceFromFile(DeviceSurface* surface, const char16_t* path, uint32_t colorKey) override;
        DeviceResult SetCursorProperties(int, int, DeviceSurface*) override { return DeviceResults::OK; }

    private:
        DeviceResult MakeTexture(int width, int height, uint32_t levels, int format, DeviceTexture** texture);

        int m_BackBufferWidth;
        int m_BackBufferHeight;
        Viewport m_Viewport;
        int m_LiveObjects = 0;
    };
}
