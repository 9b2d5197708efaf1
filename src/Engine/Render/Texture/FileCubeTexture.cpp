#include "Engine/Render/Texture/FileCubeTexture.h"

#include "Engine/Debug/Verify.h"

namespace Kvar
{
    FileCubeTexture::FileCubeTexture(const char16_t* fullPath, const char16_t* baseName)
        : m_FullPath(fullPath)
        , m_BaseName(baseName)
    {
    }

    FileCubeTexture::~FileCubeTexture()
    {
        VerifyText(m_RefCount == 0, u"refCount == 0");
        VerifyText(m_pDeviceCubeTexture == nullptr, u"d3dCubeTexture == NULL");
    }

    void FileCubeTexture::OnDeviceCreated()
    {
        // The device would create the cube texture from m_FullPath here.
        VerifyText(m_pDeviceCubeTexture == nullptr, u"d3dCubeTexture == NULL");
    }
}
