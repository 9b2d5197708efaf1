#include "Game/Debug/RenderingDump.h"

#include "Engine/File/FileSystem.h"
#include "Game/Debug/DebugDumps.h"

namespace Kvar
{
    RenderingDump::~RenderingDump() { Close(); }

    bool RenderingDump::Open(FixedString<260>& path)
    {
        // Asked for again before a frame closed it: the earlier file is
        // closed whole rather than left open.
        Close();
        path = DebugDumps::GetDumpPath(m_DumpFileName);
        m_pDumpFile =
            path.IsEmpty() ? nullptr : g_FileSystem.Open(path.Get(), FileAccess::Write, FileTranslation::Text);
        return m_pDumpFile != nullptr;
    }

    void RenderingDump::Close()
    {
        if (m_pDumpFile != nullptr)
        {
            g_FileSystem.Close(m_pDumpFile);
            m_pDumpFile = nullptr;
        }
    }
}
