#pragma once
// "Game.musicdata" changed: the music themes are read again (a failed read
// keeps the themes it had).

#include "Engine/Debug/WatchedFileChangedCallback.h"

namespace Kvar
{
    class HotReloadContext;

    class MusicDataChangedCallback final : public WatchedFileChangedCallback
    {
    public:
        explicit MusicDataChangedCallback(const HotReloadContext& context) : m_Context(context) {}
        void OnFileChanged(const WatchedFileInfo& info) override;

    private:
        const HotReloadContext& m_Context;
    };
}
