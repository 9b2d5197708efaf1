#include "Game/Debug/CoronaChangedCallback.h"

namespace Kvar
{
    void CoronaChangedCallback::OnFileChanged(const WatchedFileInfo& /*info*/)
    {
        // Neutral until V3: no coronas to reload, so no line.
    }
}
