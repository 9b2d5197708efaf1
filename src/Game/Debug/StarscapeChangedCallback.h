#pragma once
// "Starscape.starscapedata" changed: the star textures are released and the
// stars placed and textured again with the visual stream; blinks go on.

#include "Engine/Debug/WatchedFileChangedCallback.h"

namespace Kvar
{
    class HotReloadContext;

    class StarscapeChangedCallback final : public WatchedFileChangedCallback
    {
    public:
        explicit StarscapeChangedCallback(const HotReloadContext& context) : m_Context(context) {}
        void OnFileChanged(const WatchedFileInfo& info) override;

    private:
        const HotReloadContext& m_Context;
    };
}
