/*
 * Hands out shared textures keyed by file name without folder or extension, and counts their uses
 * so that a listed texture is loaded once and freed with its last release. A request looks up the
 * key first; on a miss it searches the texture folder, builds the object, runs its created and
 * reset steps and lists it. A release that reaches zero unlists the object, runs lost and
 * destroyed, and deletes it. The lists also carry device events on to the textures. Render targets
 * and render-to-texture helpers are listed but not owned.
 */
#include "Engine/Render/Texture/TextureSystem.h"

#include "Engine/Core/Core.h"
#include "Engine/Core/Settings.h"
#include "Engine/DataStructures/DynamicVector.h"
#include "Engine/Debug/Report.h"
#include "Engine/DirectX/D3D9.h"
#include "Engine/File/DataFileSystem.h"
#include "Engine/File/FileSystem.h"
#include "Engine/Render/Texture/FileCubeTexture.h"
#include "Engine/Render/Texture/Noise3DTexture.h"
#include "Engine/Render/Texture/RenderToTextureHelper.h"
#include "Engine/Platform/NativePath.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace Kvar
{
    namespace
    {
        // Gives the address of the list's slot, not the texture, because RemoveAt needs the slot.
        // The list's End means the texture is not listed.
        template <class T, int N>
        T** FindTexture(FixedVector<T*, N>& textures, T* texture)
        {
            for (T*& listed : textures)
            {
                if (listed == texture)
                {
                    return &listed;
                }
            }
            return textures.End();
        }
    }

    TextureSystem::~TextureSystem()
    {
        // Left unbuilt when no texture was ever listed: nothing to check or free.
        const bool hasFileTextures = m_FileTextures.IsBuilt();
        // The flag is tested first, so a list that was never built is not reached into.
        VerifyText(! hasFileTextures || m_FileTextures->Size() == 0, u"m_FileTextures.Size() == 0");
        Verify(m_FileCubeTextures.Size() == 0);
        Verify(m_RenderTargetTextures.Size() == 0);
        Verify(m_RenderToTextureHelpers.Size() == 0);
        Verify(m_pTurbulenceTexture == NULL);
        // What was not handed back is freed after the reports, so a leak
        // shows once and leaves nothing behind.
        if (hasFileTextures)
        {
            for (FileTexture* texture : *m_FileTextures)
            {
                texture->m_RefCount = 0;
                // Lost comes before destroyed, the same order as in an ordinary release.
                texture->OnDeviceLost();
                texture->OnDeviceDestroyed();
                delete texture;
            }
        }
        for (FileCubeTexture* texture : m_FileCubeTextures)
        {
            texture->m_RefCount = 0;
            texture->OnDeviceDestroyed();
            delete texture;
        }
        // Does nothing when the texture was already destroyed; otherwise it frees the one reported
        // above.
        DestroyTurbulenceTexture();
    }

    FixedString<260> TextureSystem::GetBaseName(const char16_t* fileName)
    {
        // A path such as ships/hull.dds becomes the key hull. Requests that differ only in folder
        // or extension therefore share one texture.
        FixedString<260> nameAndExtension;
        FileSystem::RemoveFolder(nameAndExtension, fileName);
        FixedString<260> baseName;
        FileSystem::RemoveExtension(baseName, nameAndExtension.Get());
        return baseName;
    }

    FixedString<260> TextureSystem::GetFileNameToStore(const FileTexture* texture)
    {
        // A null texture gives an empty name, which has no dot and returns below, so the pointer
        // is not followed further down.
        FixedString<260> fileName(texture != nullptr ? texture->GetName() : u"");
        // A name without a dot survives GetBaseName unchanged and can be stored bare. One that
        // still holds a dot would lose its tail when read back, so hull.v2 is stored with an
        // extension behind it for GetBaseName to remove.
        if (std::u16string_view(fileName.Get()).find(u'.') == std::u16string_view::npos)
        {
            return fileName;
        }
        // The first extension stands in when no file was found or the path ends in none of the
        // known ones. The comparison is exact, letter case included.
        const char16_t* extension = FILE_EXTENSIONS[0];
        for (const char16_t* candidate : FILE_EXTENSIONS)
        {
            if (texture->IsFileFound() && std::u16string_view(texture->GetFullPath()).ends_with(candidate))
            {
                extension = candidate;
            }
        }
        String::Append(fileName, extension);
        return fileName;
    }

    FileTexture* TextureSystem::FindFileTexture(const char16_t* baseName) const
    {
        for (FileTexture* texture : *m_FileTextures)
        {
            if (String::IsEqual(texture->GetName(), baseName))
            {
                return texture;
            }
        }
        return nullptr;
    }

    FileTexture* TextureSystem::GetFileTexture(const char16_t* fileName, const FileTexture::LoadParams& params)
    {
        const FixedString<260> key = GetBaseName(fileName);
        if (FileTexture* listed = FindFileTexture(key.Get()))
        {
            // The parameters are not looked at on a hit: the first request decides preload and
            // quality for as long as the texture stays listed.
            ++listed->m_RefCount;
            return listed;
        }
        FixedString<260> path;
        // A missing file still yields a texture, with an empty path. It is listed like the others,
        // so later requests for the same name find it without searching the folder again.
        const bool isFileFound = FindTextureFile(key.Get(), path);
        // All three conditions must hold: the loader is started, the setting is on, and the
        // texture's quality comes from a setting. A texture with a fixed quality gets no loader.
        const bool isBackgroundLoadable = IsBackgroundLoaderStarted() &&
                                          g_Settings.GetBool(Settings::Index::IsTextureBackgroundLoadingOn) &&
                                          params.qualitySettingId != -1;
        FileTexture* texture = new FileTexture(isFileFound ? path.Get() : u"", key.Get(), params, isFileFound,
                                               isBackgroundLoadable ? &m_BackgroundLoader : nullptr);
        GraphicsDevice* device = g_Core.GetGraphicsDevice();
        if (isFileFound && device != nullptr)
        {
            DeviceImageInfo info;
            // The image facts are filled in before the device steps below, so they are in place
            // when those run. If the query fails, the fields keep the values the constructor gave
            // them.
            if (DirectXVerify(device->GetImageInfoFromFile(path.Get(), info)))
            {
                texture->m_Format = info.format;
                texture->m_ImageWidth = info.width;
                texture->m_ImageHeight = info.height;
                texture->m_MipLevelCount = info.mipLevels;
            }
        }
        // The new texture missed the device events sent before it was listed, so it gets the
        // created and reset steps here, in the order a device would send them.
        texture->OnDeviceCreated();
        texture->OnDeviceReset();
        // A full list refuses the texture after its report; the caller still
        // gets it, and its last release deletes it unlisted.
        m_FileTextures->Add(texture);
        // This is the caller's own use, to be matched by one ReleaseTexture.
        ++texture->m_RefCount;
        return texture;
    }

    FileTexture* TextureSystem::AddReference(FileTexture* pFileTexture)
    {
        // Only a texture that is still in use can gain another use. Otherwise the count is left
        // alone after the report, and the pointer comes back either way, null included.
        if (Verify(pFileTexture != NULL) && Verify(pFileTexture->m_RefCount > 0))
        {
            ++pFileTexture->m_RefCount;
        }
        return pFileTexture;
    }

    void TextureSystem::ReleaseTexture(FileTexture* pFileTexture)
    {
        if (!Verify(pFileTexture != NULL))
        {
            return;
        }
        --pFileTexture->m_RefCount;
        // With two uses, the first release goes from 2 to 1 and returns here, and the second
        // reaches 0 and goes on to delete. A count below zero is reported and returns too, so it
        // does not lead to a delete.
        if (!VerifyText(pFileTexture->m_RefCount >= 0, u"refCount >= 0") || pFileTexture->m_RefCount > 0)
        {
            return;
        }
        // An unlisted texture is one a full list refused; it goes all the same.
        FileTexture** listed = FindTexture(*m_FileTextures, pFileTexture);
        if (VerifyText(listed != m_FileTextures->End(), u"i != pCollection->End()"))
        {
            // Taken out before the delete, because the device events and the name lookup walk this
            // list and would follow a dead pointer.
            m_FileTextures->RemoveAt(listed);
        }
        pFileTexture->OnDeviceLost();
        pFileTexture->OnDeviceDestroyed();
        delete pFileTexture;
    }

    FileCubeTexture* TextureSystem::GetFileCubeTexture(const char16_t* fileName)
    {
        const FixedString<260> key = GetBaseName(fileName);
        // Cube textures have their own list, so a cube texture and a plain one may share a base
        // name without being mixed up.
        for (FileCubeTexture* texture : m_FileCubeTextures)
        {
            if (String::IsEqual(texture->GetBaseName(), key.Get()))
            {
                ++texture->m_RefCount;
                return texture;
            }
        }
        FixedString<260> path;
        const bool isValid = FindTextureFile(key.Get(), path);
        // A missing cube file is reported, but the object is still made with an empty path and
        // listed, so the caller gets a texture to release in any case.
        Verify(isValid);
        FileCubeTexture* texture = new FileCubeTexture(isValid ? path.Get() : u"", key.Get());
        texture->OnDeviceCreated();
        texture->OnDeviceReset();
        m_FileCubeTextures.Add(texture);
        ++texture->m_RefCount;
        return texture;
    }

    void TextureSystem::ReleaseCubeTexture(FileCubeTexture* pCubeTexture)
    {
        if (!VerifyText(pCubeTexture != NULL, u"pFileTexture != NULL"))
        {
            return;
        }
        --pCubeTexture->m_RefCount;
        // The same rule as for file textures: remaining uses, or a count that fell below zero, end
        // the call before anything is freed.
        if (!VerifyText(pCubeTexture->m_RefCount >= 0, u"refCount >= 0") || pCubeTexture->m_RefCount > 0)
        {
            return;
        }
        FileCubeTexture** listed = FindTexture(m_FileCubeTextures, pCubeTexture);
        if (VerifyText(listed != m_FileCubeTextures.End(), u"i != pCollection->End()"))
        {
            // Unlisted before the delete, so that a later request for the name builds a new
            // texture instead of finding a dead one.
            m_FileCubeTextures.RemoveAt(listed);
        }
        pCubeTexture->OnDeviceLost();
        pCubeTexture->OnDeviceDestroyed();
        delete pCubeTexture;
    }

    FileTexture* TextureSystem::GetMeshTexture(bool isPreload, const char16_t* fileName, int qualitySettingId)
    {
        // With the switch on, the setting decides and the fixed quality is left at -1. With it
        // off, the setting id of -1 makes the fixed Highest count, and also keeps the mesh texture
        // away from the background loader.
        const FileTexture::LoadParams params = m_UseQualitySettingsForMeshes
                                                   ? FileTexture::LoadParams{isPreload, qualitySettingId, -1}
                                                   : FileTexture::LoadParams{isPreload, -1, TextureQuality::Highest};
        return GetFileTexture(fileName, params);
    }

    FileTexture* TextureSystem::GetAnimationTexture(bool isPreload, const char16_t* fileName)
    {
        // The setting id of -1 means full quality whatever the settings say, and no background
        // loading.
        return GetFileTexture(fileName, FileTexture::LoadParams{isPreload, -1, TextureQuality::Highest});
    }

    void TextureSystem::CreateTurbulenceTexture()
    {
        // A second create is reported and keeps the existing texture, which would otherwise be
        // lost without being freed.
        if (!Verify(m_pTurbulenceTexture == NULL))
        {
            return;
        }
        m_pTurbulenceTexture = new Noise3DTexture(0, 0, 0, 0, u"turbulence.dds");
        // Brought up at once, as with file textures, since the device events may already have
        // passed.
        m_pTurbulenceTexture->OnDeviceCreated();
        m_pTurbulenceTexture->OnDeviceReset();
    }

    void TextureSystem::DestroyTurbulenceTexture()
    {
        // Having none is a normal case here, not an error: the destructor calls this too, after
        // the texture may already have been destroyed.
        if (m_pTurbulenceTexture == NULL)
        {
            return;
        }
        m_pTurbulenceTexture->OnDeviceLost();
        m_pTurbulenceTexture->OnDeviceDestroyed();
        delete m_pTurbulenceTexture;
        // The device events and the next create test this pointer, so it must not keep the freed
        // address.
        m_pTurbulenceTexture = NULL;
    }

    void TextureSystem::AddRenderTargetTexture(Texture* texture)
    {
        if (Verify(texture != NULL))
        {
            // The list holds a bare pointer and takes no ownership. The owner has to remove the
            // texture before it goes, or the next device event would call into a dead object.
            m_RenderTargetTextures.Add(texture);
        }
    }

    void TextureSystem::RemoveRenderTargetTexture(Texture* texture)
    {
        m_RenderTargetTextures.Remove(texture);
    }

    void TextureSystem::AddRenderToTextureHelper(RenderToTextureHelper* helper)
    {
        if (Verify(helper != NULL))
        {
            // Held by bare pointer as well, so the helper must be removed before it is destroyed.
            m_RenderToTextureHelpers.Add(helper);
        }
    }

    void TextureSystem::RemoveRenderToTextureHelper(RenderToTextureHelper* helper)
    {
        m_RenderToTextureHelpers.Remove(helper);
    }

    bool TextureSystem::FindTextureFile(const char16_t* key, FixedString<260>& path) const
    {
        const DataFileSystem* dataFiles = g_Core.GetDataFileSystem();
        if (dataFiles != nullptr)
        {
            // Extensions are tried in list order and the first file found wins, so their order
            // decides between files that share a base name.
            for (const char16_t* extension : FILE_EXTENSIONS)
            {
                // A name with its extension past what a data file's name may
                // hold names no file: not found, as any missing texture.
                if (String::GetLength(key) + String::GetLength(extension) >= FixedString<260>::CAPACITY)
                {
                    // Moves on instead of giving up, because another extension may be short enough
                    // to fit.
                    continue;
                }
                FixedString<260> fileName(key);
                String::Append(fileName, extension);
                if (dataFiles->FindDataFile(m_TextureFolder.Get(), path, fileName.Get(), false))
                {
                    return true;
                }
            }
        }
        // Reached when no extension matched and also when there is no data file system.
        ReportText shown;
        Platform::ShowPath(m_TextureFolder.Get(), shown);
        KVAR_DEBUG_PRINT(u"*** TextureSystem could not find file (%s) within TextureSystem's working directory (%s).\n",
                         key, shown.Get());
        return false;
    }

    void TextureSystem::OnDeviceCreated()
    {
        for (FileTexture* texture : *m_FileTextures)
        {
            texture->OnDeviceCreated();
        }
        for (Texture* texture : m_RenderTargetTextures)
        {
            texture->OnDeviceCreated();
        }
        // Each helper's render surface would be created here.
        if (m_pTurbulenceTexture != NULL)
        {
            m_pTurbulenceTexture->OnDeviceCreated();
        }
    }

    void TextureSystem::OnDeviceDestroyed()
    {
        for (FileTexture* texture : *m_FileTextures)
        {
            texture->OnDeviceDestroyed();
        }
        for (Texture* texture : m_RenderTargetTextures)
        {
            texture->OnDeviceDestroyed();
        }
        for (RenderToTextureHelper* helper : m_RenderToTextureHelpers)
        {
            // Only the surface pointer is cleared, so it is not used after the device is gone. The
            // helper itself stays listed.
            helper->m_pRenderToSurface = nullptr;
        }
        if (m_pTurbulenceTexture != NULL)
        {
            m_pTurbulenceTexture->OnDeviceDestroyed();
        }
    }

    void TextureSystem::OnDeviceReset()
    {
        for (FileTexture* texture : *m_FileTextures)
        {
            texture->OnDeviceReset();
        }
        for (Texture* texture : m_RenderTargetTextures)
        {
            texture->OnDeviceReset();
        }
        if (m_pTurbulenceTexture != NULL)
        {
            m_pTurbulenceTexture->OnDeviceReset();
        }
        // Render targets are rebuilt from scratch after a reset.
        for (Texture* texture : m_RenderTargetTextures)
        {
            // Together with the pass above, each render target sees reset, lost and reset again.
            // This second round starts after the file textures and the turbulence texture have had
            // their reset.
            texture->OnDeviceLost();
            texture->OnDeviceReset();
        }
        // The helpers' surfaces would be recreated here.
    }

    void TextureSystem::OnDeviceLost()
    {
        for (FileTexture* texture : *m_FileTextures)
        {
            texture->OnDeviceLost();
        }
        for (Texture* texture : m_RenderTargetTextures)
        {
            texture->OnDeviceLost();
        }
        if (m_pTurbulenceTexture != NULL)
        {
            m_pTurbulenceTexture->OnDeviceLost();
        }
    }

    void TextureSystem::FinishLoadingTextures(const TexturePtrVector& textures)
    {
        for (int i = 0; i < textures.Size(); ++i)
        {
            // Empty slots in the vector are allowed and skipped.
            if (const FileTexture* texture = textures[i])
            {
                // The system owns its textures; the vector only holds them.
                const_cast<FileTexture*>(texture)->FinishBackgroundLoading();
            }
        }
    }

    void TextureSystem::ReleaseTextures(TexturePtrVector& textures)
    {
        for (int i = 0; i < textures.Size(); ++i)
        {
            if (const FileTexture* texture = textures[i])
            {
                // Each entry stands for one use, so a texture held in two slots is released twice.
                // The cast is needed because the vector stores const pointers while releasing
                // changes the count.
                ReleaseTexture(const_cast<FileTexture*>(texture));
            }
        }
        // Emptied so that a second call cannot release the same uses again.
        textures.Clear();
    }

    void TextureSystem::ReloadAllTextures()
    {
        // Two passes: all the textures are torn down before the first is rebuilt, so the old and
        // new sets do not take up device memory together. The objects and their counts stay, and
        // pointers held by callers remain valid.
        for (FileTexture* texture : *m_FileTextures)
        {
            texture->OnDeviceLost();
            texture->OnDeviceDestroyed();
        }
        for (FileTexture* texture : *m_FileTextures)
        {
            texture->OnDeviceCreated();
            texture->OnDeviceReset();
        }
    }

    double TextureSystem::GetMemorySize(DeviceTexture* texture)
    {
        if (texture == nullptr)
        {
            return 0.0;
        }
        // Adds up the mip levels. At 32 bits per pixel a 256 x 256 level counts 262144 bytes and
        // the 128 x 128 level below it another 65536. The sum is kept in double, so large sizes do
        // not overflow an integer product.
        double bytes = 0.0;
        const uint32_t levels = texture->GetLevelCount();
        for (uint32_t level = 0; level < levels; ++level)
        {
            DeviceTextureLevelDesc desc;
            // A level that cannot be described is reported and adds nothing, so the sum covers the
            // readable levels.
            if (DirectXVerify(texture->GetLevelDesc(level, desc)))
            {
                bytes += double(desc.width) * double(desc.height) * D3D9::GetBitsPerPixel(desc.format) / 8.0;
            }
        }
        return bytes;
    }

    void TextureSystem::GetMemoryReport(DebugTextRender::StringList& lines)
    {
        struct Entry
        {
            FileTexture* texture;
            double megabytes;
        };
        std::vector<Entry> entries;
        double total = 0.0;
        for (FileTexture* texture : *m_FileTextures)
        {
            // Textures without a device texture take no part: they are neither counted nor listed.
            if (DeviceTexture* deviceTexture = texture->PeekDeviceTexture())
            {
                const double megabytes = GetMemorySize(deviceTexture) / (1024.0 * 1024.0);
                entries.push_back(Entry{texture, megabytes});
                total += megabytes;
            }
        }
        // Stable: equal sizes stay in list order.
        std::stable_sort(entries.begin(), entries.end(),
                         [](const Entry& a, const Entry& b) { return a.megabytes > b.megabytes; });

        DebugTextRender::PrintWithColors(lines, u"");
        // The count and total cover all the gathered entries, also those the table below leaves
        // out.
        DebugTextRender::PrintWithColors(lines, u"%d textures using %.2f MB", int(entries.size()), total);
        DebugTextRender::PrintWithColors(lines, u"");
        DebugTextRender::PrintWithColors(lines, u"%-40s %-20s %-20s %-20s %-20s", u"(Worst Textures)", u"Size(MB)",
                                         u"Dimensions", u"MipLevels", u"Format");
        int lineCount = 0;
        for (const Entry& entry : entries)
        {
            // The entries are sorted by size, so the limit cuts off the smallest ones.
            if (lineCount == MEMORY_REPORT_MAX_LINES)
            {
                break;
            }
            // Not null here, because an entry was made only for a texture that had a device
            // texture, and nothing in between releases it.
            DeviceTexture* deviceTexture = entry.texture->PeekDeviceTexture();
            DeviceTextureLevelDesc desc;
            DirectXVerify(deviceTexture->GetLevelDesc(0, desc));
            FixedString<64> dimensions;
            // These are the sizes of the top level the device holds, which can be smaller than the
            // file's image when the quality drops mip levels.
            String::Format(dimensions, u"%d x %d", desc.width, desc.height);
            DebugTextRender::PrintWithColors(lines, u"%-40s %-20.2f %-20s %-20d %-20s", entry.texture->GetName(),
                                             entry.megabytes, dimensions, int(deviceTexture->GetLevelCount()),
                                             D3D9::FormatToText(desc.format));
            ++lineCount;
        }
        if (lineCount == MEMORY_REPORT_MAX_LINES)
        {
            DebugTextRender::PrintWithColors(lines, u"...");
        }
        DebugTextRender::PrintWithColors(lines, u"");
        // The emptiness test and the two counts each take the loader's lock on their own, so the
        // numbers are separate snapshots, not one joint state.
        if (TextureBackgroundLoader::IsEnabled() && !m_BackgroundLoader.IsEmpty())
        {
            DebugTextRender::PrintWithColors(lines, u"Background loader has %d queued and %d finished.",
                                             m_BackgroundLoader.GetQueuedCount(),
                                             m_BackgroundLoader.GetFinishedCount());
        }
        else
        {
            DebugTextRender::PrintWithColors(lines, u"Background loader is empty.");
        }
        DebugTextRender::PrintWithColors(lines, u"");
    }

    void TextureSystem::ListTexture(TextureList& list, const FileTexture* texture)
    {
        // A null texture or a full list is reported and adds no entry. The list is never grown
        // past its limit.
        if (!Verify(texture != NULL) ||
            !VerifyText(list.Size() < MAX_TEXTURE_LIST_SIZE, u"m_CurrentSize < MAX_SIZE"))
        {
            return;
        }
        TextureListEntry entry;
        entry.name = texture->GetName();
        DeviceTextureLevelDesc desc;
        if (DeviceTexture* deviceTexture = texture->PeekDeviceTexture())
        {
            DirectXVerify(deviceTexture->GetLevelDesc(0, desc));
        }
        // The top level's format speaks for the whole texture.
        entry.bitsPerPixel = D3D9::GetBitsPerPixel(desc.format);
        list.Add(entry);
    }

    void TextureSystem::ListLoadedTextures(TextureList& list) const
    {
        for (const FileTexture* texture : *m_FileTextures)
        {
            // Filtered here, so on this path ListTexture has a device level to take the format
            // from.
            if (texture->PeekDeviceTexture() != nullptr)
            {
                ListTexture(list, texture);
            }
        }
    }
}
