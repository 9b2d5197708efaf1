#pragma once
// A texture loaded from a file (".dds" or ".tga"), owned by the texture
// system and shared by reference count: the same base name asked for twice
// is the same object. Only TextureSystem creates, counts and deletes it.
//
// A name whose file was not found still gives a texture: it is listed and
// counted like any other and never gets a device texture, so callers need
// no special case for missing art.
//
// With a device, the texture is made from its file on device creation,
// leaving out the top mip levels its quality skips, and its size is that
// of the device texture (0 without one). A background loadable texture is
// queued with its system's background loader instead, which makes it later.

#include "Engine/DirectX/GraphicsDevice.h"
#include "Engine/Render/Texture/Texture.h"
#include "Engine/Render/Texture/TextureQuality.h"
#include "Engine/String/FixedString.h"

namespace Kvar
{
    class TextureBackgroundLoader;

    class FileTexture : public Texture
    {
    public:
        struct LoadParams
        {
            // Passed on to the device's texture creation; the galaxy view's
            // textures set it, the interface's do not.
            bool isPreload = false;
            // The int setting that picks the quality, -1 for none.
            int qualitySettingId = -1;
            // The quality when there is no setting; -1 means Highest.
            int fixedQuality = -1;
        };

        ~FileTexture() override;
        FileTexture(const FileTexture&) = delete;
        FileTexture& operator=(const FileTexture&) = delete;

        // The base name: the lookup key, and the name brushes write back.
        const char16_t* GetName() const override { return m_BaseName.Get(); }
        // Counts the request while a background loadable texture waits for
        // its device texture (the loader takes the most requested first).
        DeviceTexture* GetDeviceTexture() override;
        void OnDeviceCreated() override;
        void OnDeviceDestroyed() override;
        void OnDeviceReset() override {}
        void OnDeviceLost() override {}
        int GetWidth() const override;
        int GetHeight() const override;

        // Empty when the file was not found.
        const char16_t* GetFullPath() const { return m_FullPath.Get(); }
        const LoadParams& GetLoadParams() const { return m_Params; }
        int GetRefCount() const { return m_RefCount; }
        bool IsFileFound() const { return m_IsFileFound; }
        bool IsBackgroundLoadable() const { return m_IsBackgroundLoadable; }
        int GetRequestCount() const { return m_RequestCount; }
        // From the load parameters; reads the quality setting when they name
        // one (so the settings must be set up).
        TextureQuality::Enum GetQuality() const;
        int GetSkippedMipLevels() const { return TextureQuality::GetSkippedMipLevels(GetQuality()); }

        // The file's image information, read when the texture was made with
        // a device present; 0 otherwise.
        int GetFormat() const { return m_Format; }
        int GetImageWidth() const { return m_ImageWidth; }
        int GetImageHeight() const { return m_ImageHeight; }
        int GetImageMipLevelCount() const { return m_MipLevelCount; }
        // The device texture as it is, without counting a request.
        DeviceTexture* PeekDeviceTexture() const { return m_pDeviceTexture; }
        bool HasCopiedTexture() const { return m_HasCopiedTexture; }
        bool HasLoadingCopy() const { return m_pLoadingCopy != nullptr; }

        // A background loadable texture whose copy is not made yet is loaded
        // and copied to the device at once.
        void FinishBackgroundLoading();

    private:
        friend class TextureSystem;
        friend class TextureBackgroundLoader;

        // loader is the owning system's, for a background loadable texture.
        FileTexture(const char16_t* fullPath, const char16_t* baseName, const LoadParams& params, bool isFileFound,
                    TextureBackgroundLoader* loader);
        // How the device makes the texture from its file, into pool.
        DeviceTextureLoad GetDeviceLoad(int pool) const;

        FixedString<260> m_FullPath;
        FixedString<260> m_BaseName;
        LoadParams m_Params;
        int m_RefCount = 0;
        // The image information of a found file; the device layer fills it.
        int m_Format = 0;
        int m_ImageWidth = 0;
        int m_ImageHeight = 0;
        int m_MipLevelCount = 0;
        DeviceTexture* m_pDeviceTexture = nullptr;
        bool m_IsFileFound = true;
        bool m_IsBackgroundLoadable = false;
        TextureBackgroundLoader* m_pLoader = nullptr;
        DeviceTexture* m_pLoadingCopy = nullptr;
        int m_RequestCount = 0;
        bool m_HasCopiedTexture = false;
    };
}
