/*
 * Splits the loading of a texture into a file read and a device copy, so that the two can happen
 * at different times. The read leaves a system-memory side copy on the texture, and that pointer
 * tells the later stage whether the file still has to be read. One mutex guards both lists and is
 * held for the whole of an operation, file reads included. CopyToDevice and the private helpers
 * take no lock themselves: the mutex is not recursive, and the members that call them already hold
 * it.
 */
#include "Engine/Render/Texture/TextureBackgroundLoader.h"

#include "Engine/Core/Core.h"
#include "Engine/Core/Settings.h"
#include "Engine/Debug/Verify.h"
#include "Engine/DirectX/D3D9.h"
#include "Engine/DirectX/GraphicsDevice.h"
#include "Engine/Render/Texture/FileTexture.h"

#include <algorithm>

namespace Kvar
{
    namespace
    {
        void RemoveFrom(DynamicVector<FileTexture*, 1>& textures, FileTexture* texture)
        {
            textures.Remove(texture);
        }
    }

    TextureBackgroundLoader::~TextureBackgroundLoader()
    {
        VerifyText(m_ThreadHandle == nullptr, u"threadHandle == NULL");
        VerifyText(m_pD3D == nullptr, u"d3d == NULL");
        VerifyText(m_pD3DDevice == nullptr, u"d3dDevice == NULL");
    }

    bool TextureBackgroundLoader::IsEnabled()
    {
        return g_Settings.GetBool(Settings::Index::IsTextureBackgroundLoadingOn);
    }

    void TextureBackgroundLoader::Add(FileTexture* texture)
    {
        VerifyText(IsEnabled(), u"IsEnabled()");
        const std::lock_guard<std::mutex> lock(m_Lock);
        m_Queued.Add(texture);
    }

    void TextureBackgroundLoader::Remove(FileTexture* texture)
    {
        VerifyText(IsEnabled(), u"IsEnabled()");
        const std::lock_guard<std::mutex> lock(m_Lock);
        // How far loading has come decides which list holds the texture, so both are cleared. A
        // pointer left behind would be used by a later Step or LoadNextQueued.
        RemoveFrom(m_Queued, texture);
        RemoveFrom(m_Finished, texture);
    }

    void TextureBackgroundLoader::LoadNow(FileTexture* texture)
    {
        VerifyText(IsEnabled(), u"IsEnabled()");
        if (!Verify(texture != NULL))
        {
            return;
        }
        const std::lock_guard<std::mutex> lock(m_Lock);
        // A texture from the finished list already has its side copy, so its file is not read a
        // second time.
        if (texture->m_pLoadingCopy == nullptr)
        {
            LoadSideCopy(texture);
        }
        CopyToDevice(texture);
        // Still under the same lock as the copy, so Step cannot meet the texture in the finished
        // list after its side copy is gone.
        RemoveFrom(m_Queued, texture);
        RemoveFrom(m_Finished, texture);
    }

    void TextureBackgroundLoader::Step()
    {
        if (!IsEnabled())
        {
            return;
        }
        const std::lock_guard<std::mutex> lock(m_Lock);
        // One texture per step bounds the copying done in a frame. With finished request counts of
        // 2, 7 and 5, this step takes the 7 and the others wait for later steps.
        if (!m_Finished.IsEmpty())
        {
            SortByRequestCount(m_Finished);
            FileTexture* texture = m_Finished[0];
            CopyToDevice(texture);
            m_Finished.Erase(m_Finished.Begin());
        }
        // Counts rise between steps, so the order is renewed each time. LoadNextQueued relies on
        // this, as it takes the front entry without sorting.
        SortByRequestCount(m_Queued);
    }

    bool TextureBackgroundLoader::LoadNextQueued()
    {
        // Held until the return, so Remove cannot run while the texture is in neither list,
        // between leaving the queue and joining the finished ones.
        const std::lock_guard<std::mutex> lock(m_Lock);
        if (m_Queued.IsEmpty())
        {
            return false;
        }
        FileTexture* texture = m_Queued[0];
        m_Queued.Erase(m_Queued.Begin());
        if (texture->m_pLoadingCopy == nullptr)
        {
            LoadSideCopy(texture);
        }
        // Added even if the read gave no side copy; CopyToDevice then reports the null copy and
        // leaves the texture as it was.
        m_Finished.Add(texture);
        return true;
    }

    void TextureBackgroundLoader::CopyToDevice(FileTexture* texture)
    {
        DeviceTexture* copy = texture->m_pLoadingCopy;
        if (!VerifyText(copy != nullptr, u"backgroundLoadingContext.d3dTexture != 0"))
        {
            return;
        }
        GraphicsDevice* device = g_Core.GetGraphicsDevice();
        DeviceTextureLevelDesc desc;
        DeviceTexture* deviceTexture = nullptr;
        if (device != nullptr && DirectXVerify(copy->GetLevelDesc(0, desc)) &&
            DirectXVerify(device->CreateTexture(desc.width, desc.height, copy->GetLevelCount(), desc.format,
                                                MEMORY_POOL_MANAGED, &deviceTexture)))
        {
            DirectXVerify(device->CopyTexture(copy, deviceTexture));
            // The old device texture goes only once its replacement exists, so a failed creation
            // keeps the old one in use.
            if (texture->m_pDeviceTexture != nullptr)
            {
                texture->m_pDeviceTexture->Release();
            }
            texture->m_pDeviceTexture = deviceTexture;
        }
        // Runs whether or not the device texture was made. The null pointer makes a later load
        // read the file again instead of using a released copy.
        copy->Release();
        texture->m_pLoadingCopy = nullptr;
        texture->m_HasCopiedTexture = true;
    }

    int TextureBackgroundLoader::GetQueuedCount() const
    {
        const std::lock_guard<std::mutex> lock(m_Lock);
        return m_Queued.Size();
    }

    int TextureBackgroundLoader::GetFinishedCount() const
    {
        const std::lock_guard<std::mutex> lock(m_Lock);
        return m_Finished.Size();
    }

    FileTexture* TextureBackgroundLoader::GetQueuedAt(int index) const
    {
        const std::lock_guard<std::mutex> lock(m_Lock);
        // The range check and the read share one lock, so the list cannot shrink between them.
        return Verify(index >= 0 && index < m_Queued.Size()) ? m_Queued[index] : nullptr;
    }

    FileTexture* TextureBackgroundLoader::GetFinishedAt(int index) const
    {
        const std::lock_guard<std::mutex> lock(m_Lock);
        return Verify(index >= 0 && index < m_Finished.Size()) ? m_Finished[index] : nullptr;
    }

    void TextureBackgroundLoader::SortByRequestCount(DynamicVector<FileTexture*, 1>& textures)
    {
        // Stable, so that equal counts keep the order they were queued in.
        std::stable_sort(textures.Begin(), textures.End(), [](const FileTexture* a, const FileTexture* b) {
            // Greater-than puts the highest count first, and it must stay strict, because the sort
            // needs equal elements to compare false both ways.
            return a->GetRequestCount() > b->GetRequestCount();
        });
    }

    void TextureBackgroundLoader::LoadSideCopy(FileTexture* texture)
    {
        GraphicsDevice* device = g_Core.GetGraphicsDevice();
        // Without a device nothing is read and the side copy stays null.
        if (device != nullptr)
        {
            DirectXVerify(device->CreateTextureFromFile(texture->GetFullPath(),
                                                        texture->GetDeviceLoad(MEMORY_POOL_SYSTEM),
                                                        &texture->m_pLoadingCopy));
        }
    }
}
