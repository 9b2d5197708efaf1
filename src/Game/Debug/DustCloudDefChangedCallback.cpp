#include "Game/Debug/DustCloudDefChangedCallback.h"

namespace Kvar
{
    void DustCloudDefChangedCallback::OnFileChanged(const WatchedFileInfo& /*info*/)
    {
        // Neutral until V4: no dust clouds to reload (their templates, mesh and texture groups), so no line.
    }
}
