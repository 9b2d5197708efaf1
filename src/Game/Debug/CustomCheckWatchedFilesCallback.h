#pragma once
// The game's check callback of a dispatch: it adds nothing to the reload of
// each changed file.

#include "Engine/Debug/CheckWatchedFilesCallback.h"

namespace Kvar
{
    class CustomCheckWatchedFilesCallback final : public CheckWatchedFilesCallback
    {
    public:
        void OnWatchedFileChanged(const WatchedFileInfo& /*info*/) override {}
    };
}
