/*
 * Makes a cube texture's device resource from its file and gives it up again. OnDeviceCreated
 * fills the pointer and OnDeviceDestroyed releases and clears it, so the two must alternate.
 * Without a device or a path the pointer stays null.
 */
#include "Engine/Render/Texture/FileCubeTexture.h"

#include "Engine/Core/Core.h"
#include "Engine/Debug/Verify.h"
#include "Engine/DirectX/D3D9.h"
#include "Engine/DirectX/GraphicsDevice.h"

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
        OnDeviceDestroyed();
    }

    void FileCubeTexture::OnDeviceCreated()
    {
        // Creating over a live texture would overwrite the pointer and lose the reference that
        // OnDeviceDestroyed has to release.
        if (!VerifyText(m_pDeviceCubeTexture == nullptr, u"d3dCubeTexture == NULL"))
        {
            return;
        }
        GraphicsDevice* device = g_Core.GetGraphicsDevice();
        if (device != nullptr && !m_FullPath.IsEmpty())
        {
            DirectXVerify(device->CreateCubeTextureFromFile(m_FullPath.Get(), &m_pDeviceCubeTexture));
        }
    }

    void FileCubeTexture::OnDeviceDestroyed()
    {
        if (m_pDeviceCubeTexture != nullptr)
        {
            m_pDeviceCubeTexture->Release();
            m_pDeviceCubeTexture = nullptr;
        }
    }
}
