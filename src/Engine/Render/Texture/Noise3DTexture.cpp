#include "Engine/Render/Texture/Noise3DTexture.h"

#include "Engine/Core/Core.h"
#include "Engine/Debug/Verify.h"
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
    }

    void Noise3DTexture::OnDeviceReset()
    {
        VerifyText(m_pDeviceVolumeTexture == nullptr, u"d3dVolumeTexture == NULL");
        if (m_FileName != nullptr)
        {
            // The device would create the volume texture from the file found.
            FixedString<260> path;
            const DataFileSystem* dataFiles = g_Core.GetDataFileSystem();
            if (dataFiles != nullptr)
            {
                dataFiles->FindDataFile(g_Core.GetDirectoryPath(Directories::Index::Textures).Get(), path, m_FileName,
                                        true);
            }
            return;
        }
        // A procedural texture of m_Width x m_Height x m_Depth, one level of
        // 32-bit colour, filled by the device layer; only kind 1 is known.
        VerifyText(m_Kind == 1, u"false");
    }
}
