/*
 * Declares a watched-file callback that reaches the brush animations through a shared hot reload
 * context.
 */
#pragma once
// "BrushAnimation.brushanimations" changed: the animations are released and
// read again.

#include "Engine/Debug/WatchedFileChangedCallback.h"

namespace Kvar
{
    class HotReloadContext;

    class BrushAnimationsChangedCallback final : public WatchedFileChangedCallback
    {
    public:
        explicit BrushAnimationsChangedCallback(const HotReloadContext& context) : m_Context(context) {}
        void OnFileChanged(const WatchedFileInfo& info) override;

    private:
        // Held by reference, so the context must outlive this callback.
        const HotReloadContext& m_Context;
    };
}
