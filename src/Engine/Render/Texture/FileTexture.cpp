#include "Engine/Render/Texture/FileTexture.h"

#include "Engine/Core/Settings.h"
#include "Engine/Debug/Verify.h"

namespace Kvar
{
    FileTexture::FileTexture(const char16_t* fullPath, const char16_t* baseName, const LoadParams& params,
                             bool isFileFound, bool isBackgroundLoadable)
        : m_FullPath(fullPath)
        , m_BaseName(baseName)
        , m_Params(params)
        , m_IsFileFound(isFileFound)
        , m_IsBackgroundLoadable(isBackgroundLoadable)
    {
    }

    FileTexture::~FileTexture()
    {
        VerifyText(m_RefCount == 0, u"refCount == 0");
        VerifyText(m_pDeviceTexture == nullptr, u"d3dTexture == NULL");
        VerifyText(m_pLoadingCopy == nullptr, u"backgroundLoadingContext.d3dTexture == NULL");
    }

    DeviceTexture* FileTexture::GetDeviceTexture()
    {
        if (m_IsFileFound && m_IsBackgroundLoadable && m_pDeviceTexture == nullptr)
        {
            ++m_RequestCount;
        }
        return m_pDeviceTexture;
    }

    void FileTexture::OnDeviceCreated()
    {
        if (!m_IsFileFound)
        {
            return;
        }
        if (m_IsBackgroundLoadable)
        {
            // Queued with the background loader, which makes the copy anew.
            m_HasCopiedTexture = false;
        }
        // Otherwise the device creates the texture from m_FullPath, skipping
        // TextureQuality::GetSkippedMipLevels(GetQuality()) top levels; there
        // is no device in this build.
    }

    void FileTexture::OnDeviceDestroyed()
    {
        m_pLoadingCopy = nullptr;
        m_pDeviceTexture = nullptr;
    }

    TextureQuality::Enum FileTexture::GetQuality() const
    {
        const int settingValue = m_Params.qualitySettingId != -1 ? g_Settings.GetInt(m_Params.qualitySettingId) : 0;
        return TextureQuality::FromSetting(m_Params.qualitySettingId, settingValue, m_Params.fixedQuality);
    }
}
