#pragma once
// A texture file changed: the texture reads its file again in place, so
// every holder sees the new image without being told. The callback holds
// one reference on the texture for as long as the file is watched and gives
// it back when the table is cleared.

#include "Engine/Debug/WatchedFileChangedCallback.h"

namespace Kvar
{
    class FileTexture;
    class HotReloadContext;

    class FileTextureChangedCallback final : public WatchedFileChangedCallback
    {
    public:
        // Takes a reference on texture (NULL holds none).
        FileTextureChangedCallback(const HotReloadContext& context, FileTexture* texture);
        ~FileTextureChangedCallback() override;
        FileTextureChangedCallback(const FileTextureChangedCallback&) = delete;
        FileTextureChangedCallback& operator=(const FileTextureChangedCallback&) = delete;

        void OnFileChanged(const WatchedFileInfo& info) override;

    private:
        const HotReloadContext& m_Context;
        FileTexture* m_pTexture;
    };
}
