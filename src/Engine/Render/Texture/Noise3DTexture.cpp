/*
 * Builds a volume texture on device reset and releases it on device loss, the only two events it
 * acts on. A file name selects loading from the textures folder; a null one selects generation at
 * the constructor's size. The kind matters only for generation. Each reset must be followed by a
 * loss before the next one, since OnDeviceReset refuses to run while a texture is held.
 */
#include "Engine/Render/Texture/Noise3DTexture.h"

#include "Engine/Core/Core.h"
#include "Engine/Debug/Verify.h"
#include "Engine/DirectX/D3D9.h"
#include "Engine/DirectX/GraphicsDevice.h"
#include "Engine/File/DataFileSystem.h"
#include "Engine/File/Directories.h"

namespace Kvar
{
    Noise3DTexture::Noise3DTexture(int width, int height, int depth, int kind, const char16_t* fileName)
        : m_Width(width)
        , m_Height(height)
        , m_Depth(depth)
        , m_Kind(kind)
        , m_FileName(fileName)
    {
    }

    Noise3DTexture::~Noise3DTexture()
    {
        VerifyText(m_pDeviceVolumeTexture == nullptr, u"d3dVolumeTexture == NULL");
        OnDeviceLost();
    }

    void Noise3DTexture::OnDeviceReset()
    {
        if (!VerifyText(m_pDeviceVolumeTexture == nullptr, u"d3dVolumeTexture == NULL"))
        {
            return;
        }
        GraphicsDevice* device = g_Core.GetGraphicsDevice();
        if (m_FileName != nullptr)
        {
            FixedString<260> path;
            const DataFileSystem* dataFiles = g_Core.GetDataFileSystem();
            if (dataFiles != nullptr &&
                dataFiles->FindDataFile(g_Core.GetDirectoryPath(Directories::Index::Textures).Get(), path,
                                        m_FileName, true) &&
                device != nullptr)
            {
                DirectXVerify(device->CreateVolumeTextureFromFile(path.Get(), &m_pDeviceVolumeTexture));
            }
            // The file branch ends here even when the file is not found or there is no device: a
            // named texture is never replaced by a generated one.
            return;
        }
        if (!VerifyText(m_Kind == 1, u"false"))
        {
            return;
        }
        if (device != nullptr &&
            DirectXVerify(device->CreateVolumeTexture(m_Width, m_Height, m_Depth, 1, DeviceFormat::A8R8G8B8,
                                                      &m_pDeviceVolumeTexture)))
        {
            // Reached only once creation has succeeded, so the fill has a texture to write to.
            DirectXVerify(device->FillVolumeTextureWithTurbulence(m_pDeviceVolumeTexture));
        }
    }

    void Noise3DTexture::OnDeviceLost()
    {
        if (m_pDeviceVolumeTexture != nullptr)
        {
            m_pDeviceVolumeTexture->Release();
            m_pDeviceVolumeTexture = nullptr;
        }
    }
}
