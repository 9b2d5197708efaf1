#pragma once
// An entry of the game debug menu's "Dump" page: runs its dump of the
// game's DebugDumps (the rendering dumps open a file the next frame fills).
// Without dumps installed (a menu outside a game) it does nothing.

#include "Engine/Debug/DebugMenuItem2.h"

namespace Kvar
{
    class DebugDumps;
    class GameWatchedFiles;

    class DumpDebugMenuItem final : public DebugMenuItem2
    {
    public:
        enum class Kind
        {
            Memory,
            WatchedFiles,
            IconRendering,
            IconOverlayRendering,
            WindowRendering,
            Textures,
            Meshes,
        };

        constexpr DumpDebugMenuItem(const char16_t* label, Kind kind)
            : DebugMenuItem2(label)
            , m_Kind(kind)
        {
        }

        void SetDumps(DebugDumps* dumps, GameWatchedFiles* watchedFiles)
        {
            m_pDumps = dumps;
            m_pWatchedFiles = watchedFiles;
        }
        void Execute(bool forward) override;

    private:
        Kind m_Kind;
        DebugDumps* m_pDumps = nullptr;
        GameWatchedFiles* m_pWatchedFiles = nullptr;
    };
}
