#pragma once
// The camera constants file ("plenthar.camera.setting") changed: the main
// camera's controller reads it again (a failed read keeps its constants).

#include "Engine/Debug/WatchedFileChangedCallback.h"

namespace Kvar
{
    class HotReloadContext;

    class CameraConstantsChangedCallback final : public WatchedFileChangedCallback
    {
    public:
        explicit CameraConstantsChangedCallback(const HotReloadContext& context) : m_Context(context) {}
        void OnFileChanged(const WatchedFileInfo& info) override;

    private:
        const HotReloadContext& m_Context;
    };
}
