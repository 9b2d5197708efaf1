#pragma once
// Either skybox properties file changed: the sky's records and stars file are
// read again and every star finds its record anew ("Skybox Properties
// Reloaded: <path>").

#include "Engine/Debug/WatchedFileChangedCallback.h"

namespace Kvar
{
    class HotReloadContext;

    class SkyboxChangedCallback final : public WatchedFileChangedCallback
    {
    public:
        explicit SkyboxChangedCallback(const HotReloadContext& context) : m_Context(context) {}
        void OnFileChanged(const WatchedFileInfo& info) override;

    private:
        const HotReloadContext& m_Context;
    };
}
