#include "Game/Debug/StarscapeChangedCallback.h"

namespace Kvar
{
    void StarscapeChangedCallback::OnFileChanged(const WatchedFileInfo& /*info*/)
    {
        // Neutral until V4: no star field to reload, so no line.
    }
}
