#pragma once
// A cube texture loaded from a file, owned by the texture system and shared
// by reference count like a FileTexture (looked up by base name). Cube
// textures take no part in the device events of the texture system; each is
// created on the device when it is first asked for.

#include "Engine/Render/Texture/Texture.h"
#include "Engine/String/FixedString.h"

namespace Kvar
{
    class FileCubeTexture : public Texture
    {
    public:
        ~FileCubeTexture() override;
        FileCubeTexture(const FileCubeTexture&) = delete;
        FileCubeTexture& operator=(const FileCubeTexture&) = delete;

        DeviceTexture* GetDeviceTexture() override { return m_pDeviceCubeTexture; }
        void OnDeviceCreated() override;
        void OnDeviceDestroyed() override;
        void OnDeviceReset() override {}
        void OnDeviceLost() override {}
        int GetWidth() const override { return GetLevel0Size(m_pDeviceCubeTexture).x; }
        int GetHeight() const override { return GetLevel0Size(m_pDeviceCubeTexture).y; }

        const char16_t* GetBaseName() const { return m_BaseName.Get(); }
        const char16_t* GetFullPath() const { return m_FullPath.Get(); }
        int GetRefCount() const { return m_RefCount; }

    private:
        friend class TextureSystem;

        FileCubeTexture(const char16_t* fullPath, const char16_t* baseName);

        FixedString<260> m_FullPath;
        FixedString<260> m_BaseName;
        int m_RefCount = 0;
        DeviceTexture* m_pDeviceCubeTexture = nullptr;
    };
}
