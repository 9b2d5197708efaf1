/*
 * Writes diagnostic text files to the debug directory and reports on them in the chat. The
 * watched-file and texture dumps finish within the call, while a rendering dump is only opened
 * here and stays open until CloseRenderingDumps. The mesh dump is handed to the mesh system and
 * posts no line. Chat and galaxy are borrowed pointers that may be null: without a chat the lines
 * are dropped, and without a galaxy the texture dump's visible section stays empty.
 */
#include "Game/Debug/DebugDumps.h"

#include "Engine/Core/Core.h"
#include "Engine/DirectX/D3D9.h"
#include "Engine/DirectX/GraphicsDevice.h"
#include "Engine/File/Directories.h"
#include "Engine/File/File.h"
#include "Engine/File/FileSystem.h"
#include "Engine/Platform/PathText.h"
#include "Engine/Render/Mesh/Mesh.h"
#include "Engine/Render/Mesh/MeshSystem.h"
#include "Engine/Render/Texture/TextureSystem.h"
#include "Engine/String/String.h"
#include "Game/Debug/GameWatchedFiles.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IMesh.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Galaxy/GalaxySystems.h"
#include "Game/Render/Effect/EffectCulling.h"
#include "Game/HUD/HudChatLines.h"

namespace Kvar
{
    FixedString<260> DebugDumps::GetDumpPath(const char16_t* fileName)
    {
        FixedString<260> path = g_Core.GetDirectoryPath(Directories::Index::Debug);
        // A path that does not fit is cleared, not cut short, so callers need only test for an
        // empty one before opening a file.
        if (!Platform::AppendPath(path, fileName))
        {
            path.Clear();
        }
        return path;
    }

    void DebugDumps::Post(const char16_t* text) const
    {
        if (m_pChat != nullptr)
        {
            m_pChat->AddMessage(text, ChatTextContext::GameSystemMessage);
        }
    }

    void DebugDumps::Post(const char16_t* format, const char16_t* path) const
    {
        // The format must hold exactly one %s. 512 characters leave room for a full 260-character
        // path and the words around it.
        FixedString<512> line;
        String::Format(line, format, path);
        Post(line.Get());
    }

    void DebugDumps::DumpMeshes() const { g_MeshSystem.DumpMemory(); }

    void DebugDumps::DumpMemory() const
    {
        // The path is built as for every dump, but nothing is written.
        GetDumpPath(u"Dump-Memory.txt");
        Post(u"Memory Dump Failed!");
    }

    void DebugDumps::DumpWatchedFiles(GameWatchedFiles& files) const
    {
        const FixedString<260> path = GetDumpPath(u"Dump-WatchedFiles.txt");
        // The empty test comes first, so the table is never asked to write without a path; both
        // failures share one line.
        if (!path.IsEmpty() && files.Dump(path.Get()))
        {
            Post(u"Dumped: %s", path.Get());
        }
        else
        {
            Post(u"Watched Files Dump Failed!");
        }
    }

    void DebugDumps::WriteTextureLine(File& file, FileTexture& texture)
    {
        // Textures without a full path are listed under their plain name.
        const char16_t* name = *texture.GetFullPath() != 0 ? texture.GetFullPath() : texture.GetName();
        // A texture still in use is loaded to the end so that its size and format can be listed.
        // One without references is not loaded just for the dump and appears as "Not Loaded".
        if (texture.GetRefCount() > 0 && texture.IsBackgroundLoadable() && texture.PeekDeviceTexture() == nullptr)
        {
            texture.FinishBackgroundLoading();
        }
        DeviceTexture* deviceTexture = texture.PeekDeviceTexture();
        if (deviceTexture == nullptr)
        {
            file.WriteText(u"%-100s - Not Loaded\n", name);
            return;
        }
        DeviceTextureLevelDesc desc;
        // Level 0 is the full-size image; its format stands for the whole texture.
        deviceTexture->GetLevelDesc(0, desc);
        // The size in megabytes is not worked out: 0.0, as the game wrote it.
        file.WriteText(u"%-100s %-10.1f %4dx%-4d %-10s %-10d %-10d %-12d %-10d\n", name, 0.0, texture.GetWidth(),
                       texture.GetHeight(), D3D9::FormatToText(int(desc.format)), int(texture.GetQuality()), 0,
                       texture.GetImageMipLevelCount(), texture.GetRefCount());
    }

    void DebugDumps::WriteVisibleMeshTextures(File& file, const Galaxy& galaxy)
    {
        const GalaxySystems* systems = galaxy.GetSystems();
        if (systems == nullptr)
        {
            return;
        }
        for (Entity* entity : systems->sensors.GetPotentiallyVisibleEntities())
        {
            const IMesh* meshPart = entity->GetIMeshPtr();
            Mesh* mesh = meshPart != nullptr ? meshPart->GetMesh() : nullptr;
            // The sensors' list is only a set of candidates; the mark narrows it to what the main
            // camera saw. Entities without a mesh are dropped first.
            if (mesh == nullptr || !EffectCulling::HasMark(CameraID::Main, EffectCulling::Mark::Visible, entity))
            {
                continue;
            }
            // One block is written per entity, so a mesh shared by three visible entities appears
            // three times.
            file.WriteText(u"%s ->\n", mesh->GetData().GetFileName().Get());
            const int materialCount = mesh->GetData().GetMaterials().Size();
            for (int i = 0; i < materialCount; ++i)
            {
                // Material i uses slot i of each list. A list may be shorter than the material
                // count or hold null, hence both tests below; two materials give at most six
                // lines.
                for (const Mesh::TexturePtrVector* textures :
                     {&mesh->GetDiffuseTextures(), &mesh->GetNormalTextures(), &mesh->GetSelfIlluminationTextures()})
                {
                    if (i < textures->Size() && (*textures)[i] != nullptr)
                    {
                        // The mesh shares the texture system's texture; the
                        // dump may finish its background load.
                        WriteTextureLine(file, const_cast<FileTexture&>(*(*textures)[i]));
                    }
                }
            }
            file.WriteText(u"\n");
        }
    }

    void DebugDumps::DumpTextures() const
    {
        const FixedString<260> path = GetDumpPath(u"Dump-Textures.txt");
        // Open is not called with an empty path, so a path that does not fit and a file that does
        // not open end in the same failure line.
        File* file = path.IsEmpty() ? nullptr : g_FileSystem.Open(path.Get(), FileAccess::Write, FileTranslation::Text);
        if (file == nullptr)
        {
            Post(u"Textures Dump Failed!");
            return;
        }
        file->WriteText(u"%-100s %-10s %-9s %-10s %-10s %-10s %-12s %-10s\n", u"Name", u"SizeInMB", u"Size", u"Format",
                        u"Quality", u"MipMaps", u"FileMipMaps", u"RefCount");
        file->WriteText(u"\n");
        file->WriteText(u"Visible Mesh Textures\n");
        file->WriteText(u"\n");
        // The headings are written either way, so the file keeps its layout without a galaxy.
        if (m_pGalaxy != nullptr)
        {
            WriteVisibleMeshTextures(*file, *m_pGalaxy);
        }
        file->WriteText(u"\n");
        file->WriteText(u"All Textures\n");
        file->WriteText(u"\n");
        const int count = g_TextureSystem.GetFileTextureCount();
        for (int i = 0; i < count; ++i)
        {
            WriteTextureLine(*file, *g_TextureSystem.GetFileTextureAt(i));
        }
        // The file is closed before the chat names it, so it is complete by the time the line
        // appears.
        g_FileSystem.Close(file);
        Post(u"Dumped: %s", path.Get());
    }

    void DebugDumps::RequestRenderingDump(Rendering which)
    {
        // Count is rejected as well: it is the array's size, one past the last dump.
        if (int(which) < 0 || int(which) >= int(Rendering::Count))
        {
            return;
        }
        // The line is the same whether or not the file opened: the file
        // layer has already said which it was, and a frame without a file
        // writes nothing.
        FixedString<260> path;
        m_RenderingDumps[int(which)].Open(path);
        Post(u"Dumped: %s", path.Get());
    }

    void DebugDumps::CloseRenderingDumps()
    {
        // Close is called on every dump, requested or not, so no record of the open ones is kept
        // here.
        for (RenderingDump& dump : m_RenderingDumps)
        {
            dump.Close();
        }
    }
}
