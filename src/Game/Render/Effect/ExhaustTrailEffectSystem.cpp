/*
 * Loads the constants shared by the trails and draws the trails in batches. ReloadDef goes through
 * LoadDef, which finds and opens the file and hands it to ReadDef, and then passes the outcome to
 * an optional message hook. For drawing, AddToRenderList gathers the ships' objects in a camera's
 * list and RenderTrails later draws each group between one Start and Stop. A group shares one
 * texture because its batch is started with a single one.
 */
#include "Game/Render/Effect/ExhaustTrailEffectSystem.h"

#include "Engine/Archive/FileArchive.h"
#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/Core/Core.h"
#include "Engine/Debug/Report.h"
#include "Engine/File/DataFileSystem.h"
#include "Engine/File/Directories.h"
#include "Engine/Render/PipelineEffect/PipelineEffectID.h"
#include "Engine/Render/Prim3D.h"
#include "Engine/Render/Texture/FileTexture.h"
#include "Engine/String/FixedString.h"
#include "Engine/String/String.h"
#include "Game/Render/Effect/ExhaustTrailDef.h"
#include "Game/Render/Effect/ExhaustTrailEffect.h"
#include "Game/Render/Effect/ExhaustTrailRenderList.h"

namespace Kvar
{
    namespace
    {
        // These flags are set at the first report and not cleared here, so a list that overflows
        // frame after frame prints one line.
        constinit bool s_HasReportedFullGroup = false;
        constinit bool s_HasReportedSecondTexture = false;
        constinit ExhaustTrailEffectSystem::ReloadMessageHook s_ReloadMessageHook = nullptr;
    }

    // The path comes back empty when the file systems are missing or the file is not found, but
    // filled when opening or reading failed. Only isRead tells whether the values were taken; it
    // is set to false first so that each early return reports failure.
    FixedString<260> ExhaustTrailEffectSystem::LoadDef(ExhaustTrailDef& def, bool* isRead)
    {
        if (isRead != nullptr)
        {
            *isRead = false;
        }
        FixedString<260> path;
        const DataFileSystem* dataFiles = g_Core.GetDataFileSystem();
        FileArchiveSystem* archives = g_Core.GetFileArchiveSystem();
        if (dataFiles == nullptr || archives == nullptr)
        {
            return path;
        }
        const FixedString<260> folder = g_Core.GetDirectoryPath(Directories::Index::GameInfo);
        if (!dataFiles->FindDataFile(folder.Get(), path, FILE_NAME, true))
        {
            return FixedString<260>();
        }
        FileArchive* archive = archives->OpenForRead(path.Get(), false);
        if (archive == nullptr)
        {
            return path;
        }
        const bool isWhole = ReadDef(*archive, def);
        // The archive is closed before the result is looked at, so a failed read closes it too.
        archives->CloseArchive(archive);
        if (isRead != nullptr)
        {
            *isRead = isWhole;
        }
        return path;
    }

    bool ExhaustTrailEffectSystem::ReloadDef(ExhaustTrailDef& def)
    {
        bool isRead = false;
        const FixedString<260> path = LoadDef(def, &isRead);
        if (s_ReloadMessageHook != nullptr)
        {
            FixedString<512> text;
            // When no file was found the path is empty, and the message names the bare file name
            // instead.
            String::Format(text, isRead ? u"ExhaustTrailDef Reloaded: %s" : u"ExhaustTrailDef Reload Failed: %s",
                           path.IsEmpty() ? FILE_NAME : path.Get());
            s_ReloadMessageHook(text.Get());
        }
        return isRead;
    }

    // Returns the hook it replaces, so a caller can restore it; null turns the messages off.
    ExhaustTrailEffectSystem::ReloadMessageHook ExhaustTrailEffectSystem::SetReloadMessageHook(
        ReloadMessageHook hook)
    {
        const ReloadMessageHook previous = s_ReloadMessageHook;
        s_ReloadMessageHook = hook;
        return previous;
    }

    bool ExhaustTrailEffectSystem::ReadDef(Archive& archive, ExhaustTrailDef& def)
    {
        // Into a copy: a file that fails part way changes no value.
        ExhaustTrailDef read = def;
        read.Read(archive);
        if (archive.HasReadFailed())
        {
            return false;
        }
        def = read;
        return true;
    }

    void ExhaustTrailEffectSystem::AddToRenderList(ExhaustTrailRenderList& list, ExhaustTrailEffect* effect)
    {
        if (effect == nullptr)
        {
            return;
        }
        if (list.groups.IsEmpty())
        {
            // A group is created together with its first entry, so the code below can read
            // group[0] for the texture. That first effect decides which texture the list accepts.
            list.groups.AddEmpty().Clear();
            list.groups[0].Add(effect);
            return;
        }
        ExhaustTrailRenderList::Group& group = list.groups[0];
        if (group[0]->GetTexture() != effect->GetTexture())
        {
            if (!s_HasReportedSecondTexture)
            {
                s_HasReportedSecondTexture = true;
                KVAR_DEBUG_PRINT(u"*** No more space for another unique texture Exhaust Trail Effect ***\n");
            }
            // An effect with another texture is left out of the list and so is not drawn from it;
            // the same goes for one that finds the group full.
            return;
        }
        if (group.Size() >= ExhaustTrailRenderList::MAX_GROUP_ENTRIES)
        {
            if (!s_HasReportedFullGroup)
            {
                s_HasReportedFullGroup = true;
                KVAR_DEBUG_PRINT(u"*** No more space for Exhaust Trail Effect ***\n");
            }
            return;
        }
        group.Add(effect);
    }

    void ExhaustTrailEffectSystem::RenderTrails(const ExhaustTrailRenderList& list, CameraID::Enum cameraID)
    {
        for (const ExhaustTrailRenderList::Group& group : list.groups)
        {
            // An empty group has no first entry to take the texture from, so it is passed over
            // before the batch starts.
            if (group.IsEmpty())
            {
                continue;
            }
            g_Prim3D.Start(Primative::TRIANGLE_LIST, PipelineEffectID::PARTICLE_ADDITIVE, group[0]->GetTexture());
            for (ExhaustTrailEffect* effect : group)
            {
                // The list holds plain pointers, so each object added has to live until this call.
                effect->Render(cameraID);
            }
            g_Prim3D.Stop();
        }
    }
}
