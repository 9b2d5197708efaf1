/*
 * Makes a file's device texture in one of two ways, fixed at construction by whether a loader was
 * passed. Without a loader, OnDeviceCreated creates the texture at once in the managed pool. With
 * one, it only queues the object, and GetDeviceTexture returns null and counts requests until the
 * texture exists; FinishBackgroundLoading forces the load. OnDeviceDestroyed undoes either way,
 * and a file that was not found takes neither.
 */
#include "Engine/Render/Texture/FileTexture.h"

#include "Engine/Core/Core.h"
#include "Engine/Core/Settings.h"
#include "Engine/Debug/Verify.h"
#include "Engine/DirectX/D3D9.h"
#include "Engine/Render/Texture/TextureBackgroundLoader.h"

namespace Kvar
{
    namespace
    {
        // Takes the pointer by reference so that the member itself becomes null; a second call
        // then does nothing.
        void ReleaseDeviceTexture(DeviceTexture*& texture)
        {
            if (texture != nullptr)
            {
                texture->Release();
                texture = nullptr;
            }
        }
    }

    FileTexture::FileTexture(const char16_t* fullPath, const char16_t* baseName, const LoadParams& params,
                             bool isFileFound, TextureBackgroundLoader* loader)
        : m_FullPath(fullPath)
        , m_BaseName(baseName)
        , m_Params(params)
        , m_IsFileFound(isFileFound)
        , m_IsBackgroundLoadable(loader != nullptr)
        , m_pLoader(loader)
    {
    }

    FileTexture::~FileTexture()
    {
        VerifyText(m_RefCount == 0, u"refCount == 0");
        VerifyText(m_pDeviceTexture == nullptr, u"d3dTexture == NULL");
        VerifyText(m_pLoadingCopy == nullptr, u"backgroundLoadingContext.d3dTexture == NULL");
        // Freed after the report, so a texture deleted on the device's
        // watch leaves nothing on it.
        ReleaseDeviceTexture(m_pDeviceTexture);
        ReleaseDeviceTexture(m_pLoadingCopy);
    }

    DeviceTexture* FileTexture::GetDeviceTexture()
    {
        if (m_IsFileFound && m_IsBackgroundLoadable && m_pDeviceTexture == nullptr)
        {
            // Three calls before the texture is there add 3 and each return null; later calls
            // leave the count alone.
            ++m_RequestCount;
        }
        return m_pDeviceTexture;
    }

    int FileTexture::GetWidth() const
    {
        return GetLevel0Size(m_pDeviceTexture).x;
    }

    int FileTexture::GetHeight() const
    {
        return GetLevel0Size(m_pDeviceTexture).y;
    }

    DeviceTextureLoad FileTexture::GetDeviceLoad(int pool) const
    {
        // The settings are read at each call, so a changed quality or compression setting takes
        // effect when the texture is next created.
        DeviceTextureLoad load;
        load.skippedMipLevels = uint32_t(GetSkippedMipLevels());
        // Compressed files stay uncompressed when compression is off.
        const bool isCompressed = m_Format >= DeviceFormat::DXT1 && m_Format <= DeviceFormat::DXT5;
        // The whole && expression is the condition: 2 needs both the setting off and a DXT format,
        // and every other case gives 0.
        load.conversion = !g_Settings.GetBool(Settings::Index::TextureCompressionEnabled) && isCompressed ? 2 : 0;
        load.flag = m_Params.isPreload;
        load.pool = pool;
        return load;
    }

    void FileTexture::OnDeviceCreated()
    {
        if (!m_IsFileFound)
        {
            return;
        }
        if (m_IsBackgroundLoadable)
        {
            // The loader makes the copy anew.
            m_HasCopiedTexture = false;
            // The flag had to be cleared first: left set from an earlier device, it would make
            // FinishBackgroundLoading return without loading.
            m_pLoader->Add(this);
            return;
        }
        GraphicsDevice* device = g_Core.GetGraphicsDevice();
        // A texture asked for while the device exists was made then; a
        // callback registered later must not make it twice.
        if (device == nullptr || m_pDeviceTexture != nullptr)
        {
            return;
        }
        DirectXVerify(device->CreateTextureFromFile(m_FullPath.Get(), GetDeviceLoad(MEMORY_POOL_MANAGED),
                                                    &m_pDeviceTexture));
    }

    void FileTexture::OnDeviceDestroyed()
    {
        if (m_IsBackgroundLoadable)
        {
            m_pLoader->Remove(this);
        }
        ReleaseDeviceTexture(m_pLoadingCopy);
        // The null left here is what lets the next OnDeviceCreated make the texture again instead
        // of returning early.
        ReleaseDeviceTexture(m_pDeviceTexture);
    }

    void FileTexture::FinishBackgroundLoading()
    {
        // m_pLoader is null unless the texture is background loadable, so this test also guards
        // the call below.
        if (!m_IsFileFound || !m_IsBackgroundLoadable || m_HasCopiedTexture)
        {
            return;
        }
        m_pLoader->LoadNow(this);
        VerifyText(m_HasCopiedTexture, u"backgroundLoadingContext.hasCopiedTexture");
    }

    TextureQuality::Enum FileTexture::GetQuality() const
    {
        // With id -1 no setting is read and 0 is passed in its place, along with the id and the
        // fixed quality.
        const int settingValue = m_Params.qualitySettingId != -1 ? g_Settings.GetInt(m_Params.qualitySettingId) : 0;
        return TextureQuality::FromSetting(m_Params.qualitySettingId, settingValue, m_Params.fixedQuality);
    }
}
