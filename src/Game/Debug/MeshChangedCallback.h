#pragma once
// A mesh file changed: the mesh of that file gives back its render data,
// reads its file again in place and makes its render data again. The mesh
// is looked up by its file when the file changes, not held: the mesh
// system deletes a mesh whose last user let go of it.

#include "Engine/Debug/WatchedFileChangedCallback.h"

namespace Kvar
{
    class HotReloadContext;

    class MeshChangedCallback final : public WatchedFileChangedCallback
    {
    public:
        explicit MeshChangedCallback(const HotReloadContext& context) : m_Context(context) {}
        void OnFileChanged(const WatchedFileInfo& info) override;

    private:
        const HotReloadContext& m_Context;
    };
}
