#include "Game/Debug/CameraConstantsChangedCallback.h"

namespace Kvar
{
    void CameraConstantsChangedCallback::OnFileChanged(const WatchedFileInfo& /*info*/)
    {
        // Neutral until V2: no camera controller reads its constants again, so no line.
    }
}
