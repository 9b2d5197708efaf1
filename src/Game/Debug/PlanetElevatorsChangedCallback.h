#pragma once
// "PlanetElevators.data" changed: the car animation is given back, the car
// paths emptied, and the data read and the paths built again.

#include "Engine/Debug/WatchedFileChangedCallback.h"

namespace Kvar
{
    class HotReloadContext;

    class PlanetElevatorsChangedCallback final : public WatchedFileChangedCallback
    {
    public:
        explicit PlanetElevatorsChangedCallback(const HotReloadContext& context) : m_Context(context) {}
        void OnFileChanged(const WatchedFileInfo& info) override;

    private:
        const HotReloadContext& m_Context;
    };
}
