#pragma once
// The camera constants file ("plenthar.camera.setting") changed.

#include "Engine/Debug/WatchedFileChangedCallback.h"

namespace Kvar
{
    class CameraConstantsChangedCallback final : public WatchedFileChangedCallback
    {
    public:
        void OnFileChanged(const WatchedFileInfo& info) override;
    };
}
