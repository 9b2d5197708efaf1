#pragma once
// "ExhaustTrailDef.exhaustTrailDef" changed: the trail settings are read again
// (a failed read keeps them); the trail system posts its own line
// ("ExhaustTrailDef Reloaded: <path>").

#include "Engine/Debug/WatchedFileChangedCallback.h"

namespace Kvar
{
    class HotReloadContext;

    class ExhaustTrailDefChangedCallback final : public WatchedFileChangedCallback
    {
    public:
        explicit ExhaustTrailDefChangedCallback(const HotReloadContext& context) : m_Context(context) {}
        void OnFileChanged(const WatchedFileInfo& info) override;

    private:
        const HotReloadContext& m_Context;
    };
}
