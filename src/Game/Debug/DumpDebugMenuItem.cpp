/*
 * Turns the kind fixed at construction into one call on the DebugDumps object. Both pointers are
 * borrowed through SetDumps and stay null until it runs.
 */
#include "Game/Debug/DumpDebugMenuItem.h"

#include "Game/Debug/DebugDumps.h"
#include "Game/Debug/GameWatchedFiles.h"

namespace Kvar
{
    void DumpDebugMenuItem::Execute(bool /*forward*/)
    {
        if (m_pDumps == nullptr)
        {
            return;
        }
        // Each enumerator has its own case and there is no default, so a new Kind does nothing
        // until a case is added.
        switch (m_Kind)
        {
        case Kind::Memory:
            m_pDumps->DumpMemory();
            break;
        case Kind::WatchedFiles:
            // This is the one dump that dereferences a second pointer, so only this case tests it.
            if (m_pWatchedFiles != nullptr)
            {
                m_pDumps->DumpWatchedFiles(*m_pWatchedFiles);
            }
            break;
        case Kind::IconRendering:
            m_pDumps->RequestRenderingDump(DebugDumps::Rendering::Icon);
            break;
        case Kind::IconOverlayRendering:
            m_pDumps->RequestRenderingDump(DebugDumps::Rendering::IconOverlay);
            break;
        case Kind::WindowRendering:
            m_pDumps->RequestRenderingDump(DebugDumps::Rendering::Window);
            break;
        case Kind::Textures:
            m_pDumps->DumpTextures();
            break;
        case Kind::Meshes:
            m_pDumps->DumpMeshes();
            break;
        }
    }
}
