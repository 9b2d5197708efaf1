#pragma once
// "Starscape.starscapedata" changed.

#include "Engine/Debug/WatchedFileChangedCallback.h"

namespace Kvar
{
    class StarscapeChangedCallback final : public WatchedFileChangedCallback
    {
    public:
        void OnFileChanged(const WatchedFileInfo& info) override;
    };
}
