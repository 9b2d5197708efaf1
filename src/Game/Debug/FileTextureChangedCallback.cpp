/*
 * Reloads a texture in place by taking the same object through device loss and creation, so
 * pointers to it stay valid.
 */
#include "Game/Debug/FileTextureChangedCallback.h"

#include "Engine/Debug/Report.h"
#include "Engine/Debug/WatchedFileInfo.h"
#include "Engine/Render/Texture/TextureSystem.h"
#include "Engine/Platform/NativePath.h"
#include "Game/Debug/HotReloadContext.h"

namespace Kvar
{
    // Takes a reference of its own, so the texture stays alive while it is watched. A null texture
    // is accepted and reported only when the file changes.
    FileTextureChangedCallback::FileTextureChangedCallback(const HotReloadContext& context, FileTexture* texture)
        : m_Context(context), m_pTexture(texture != nullptr ? g_TextureSystem.AddReference(texture) : nullptr)
    {
    }

    // Gives back the reference taken in the constructor.
    FileTextureChangedCallback::~FileTextureChangedCallback()
    {
        if (m_pTexture != nullptr)
        {
            g_TextureSystem.ReleaseTexture(m_pTexture);
        }
    }

    void FileTextureChangedCallback::OnFileChanged(const WatchedFileInfo& info)
    {
        if (m_pTexture == nullptr)
        {
            ReportText shown;
            Platform::ShowPath(info.GetFileName(), shown);
            ReportError(u"Failed to reload texture, something has gone horribly wrong! '%s'", shown.Get());
            return;
        }
        // The device-reset data first and last: a file texture keeps none,
        // but the order is the device's.
        m_pTexture->OnDeviceLost();
        m_pTexture->OnDeviceDestroyed();
        // Creation must follow destruction, or the old device data would still be held.
        m_pTexture->OnDeviceCreated();
        m_pTexture->OnDeviceReset();
        m_Context.PostReloadLine(u"Texture", info.GetFileName(), true);
    }
}
