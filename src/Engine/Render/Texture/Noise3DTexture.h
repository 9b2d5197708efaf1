#pragma once
// A volume texture: the turbulence texture of the galaxy view, loaded from a
// file in the "Textures" data folder or, without a file name, generated
// procedurally (kind 1 is the standard turbulence function). The texture
// system holds at most one, from CreateTurbulenceTexture to
// DestroyTurbulenceTexture; it lives on the device only between a device
// reset and the next device loss.

#include "Engine/Render/Texture/Texture.h"

namespace Kvar
{
    class Noise3DTexture : public Texture
    {
    public:
        // fileName must outlive the texture (a literal); NULL for a procedural texture.
        Noise3DTexture(int width, int height, int depth, int kind, const char16_t* fileName);
        ~Noise3DTexture() override;
        Noise3DTexture(const Noise3DTexture&) = delete;
        Noise3DTexture& operator=(const Noise3DTexture&) = delete;

        DeviceTexture* GetDeviceTexture() override { return m_pDeviceVolumeTexture; }
        void OnDeviceCreated() override {}
        void OnDeviceDestroyed() override {}
        void OnDeviceReset() override;
        void OnDeviceLost() override;
        int GetWidth() const override { return GetLevel0Size(m_pDeviceVolumeTexture).x; }
        int GetHeight() const override { return GetLevel0Size(m_pDeviceVolumeTexture).y; }

        const char16_t* GetFileName() const { return m_FileName; }
        int GetKind() const { return m_Kind; }
        // The size a procedural texture is generated at.
        int GetVolumeWidth() const { return m_Width; }
        int GetVolumeHeight() const { return m_Height; }
        int GetVolumeDepth() const { return m_Depth; }

    private:
        int m_Width;
        int m_Height;
        int m_Depth;
        int m_Kind;
        const char16_t* m_FileName;
        DeviceTexture* m_pDeviceVolumeTexture = nullptr;
    };
}
