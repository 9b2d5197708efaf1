/*
 * Finds the first mesh that is not a mock and was read from the changed file, reloads it in place
 * and posts the outcome.
 */
#include "Game/Debug/MeshChangedCallback.h"

#include "Engine/Debug/WatchedFileInfo.h"
#include "Engine/Render/Mesh/MeshSystem.h"
#include "Game/Debug/HotReloadContext.h"

namespace Kvar
{
    void MeshChangedCallback::OnFileChanged(const WatchedFileInfo& info)
    {
        // Stays false when no mesh matches, so the chat then reports a failed reload.
        bool isRead = false;
        const int count = g_MeshSystem.GetMeshCount();
        for (int i = 0; i < count; ++i)
        {
            Mesh* mesh = g_MeshSystem.GetMeshAt(i);
            if (mesh->IsMock() || mesh->GetData().GetFileName() != info.GetFileName())
            {
                continue;
            }
            mesh->ReleaseRenderData();
            mesh->GetData().MarkNotLoaded();
            isRead = mesh->GetData().LoadFromFile(info.GetFileName());
            // Runs even after a failed read.
            mesh->CreateRenderData();
            break;
        }
        m_Context.PostReloadLine(u"Mesh", info.GetFileName(), isRead);
    }
}
