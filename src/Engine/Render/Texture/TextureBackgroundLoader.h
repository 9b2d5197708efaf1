#pragma once
// The texture background loader of the texture system: file textures with a
// quality setting are read away from the frame. A requested texture waits in
// the queue, ordered by how often it was asked for; the loading thread reads
// the first one into a side copy and moves it to the finished list; each
// step of the frame hands at most one finished texture (the most requested)
// to the device.
//
// The loading thread and its own device objects belong to the device layer,
// which never starts them in this build: the loader is never started, so the
// texture system hands it no texture. Tests mark it started and run the
// thread's work by hand (LoadNextQueued), one texture at a time.
//
// The queue and the finished list are shared with the thread: every access
// holds the lock. Request counts are raised by the main thread without it.

#include "Engine/DataStructures/DynamicVector.h"

#include <mutex>

namespace Kvar
{
    class FileTexture;

    class TextureBackgroundLoader
    {
    public:
        TextureBackgroundLoader() = default;
        ~TextureBackgroundLoader();
        TextureBackgroundLoader(const TextureBackgroundLoader&) = delete;
        TextureBackgroundLoader& operator=(const TextureBackgroundLoader&) = delete;

        // The setting "IsTextureBackgroundLoadingOn".
        static bool IsEnabled();
        bool IsStarted() const { return m_IsStarted; }
        // Where the device layer would start the loading thread; only tests
        // call it, and no thread starts.
        void SetStarted(bool isStarted) { m_IsStarted = isStarted; }

        void Add(FileTexture* texture);
        // Out of the queue and the finished list.
        void Remove(FileTexture* texture);
        // Loads the texture at once (when its side copy is not made yet),
        // makes its device copy and takes it out of both lists.
        void LoadNow(FileTexture* texture);
        // The frame's step: the most requested finished texture goes to the
        // device, and the queue is sorted so that the thread takes the most
        // requested texture next.
        void Step();
        // The loading thread's work for one texture: the first queued
        // texture is read into its side copy and moved to the finished list.
        // False when the queue is empty.
        bool LoadNextQueued();
        // The side copy becomes the texture's device texture.
        void CopyToDevice(FileTexture* texture);

        int GetQueuedCount() const;
        int GetFinishedCount() const;
        bool IsEmpty() const { return GetQueuedCount() == 0 && GetFinishedCount() == 0; }
        FileTexture* GetQueuedAt(int index) const;
        FileTexture* GetFinishedAt(int index) const;

    private:
        // Each under the lock.
        static void SortByRequestCount(DynamicVector<FileTexture*, 1>& textures);
        static void LoadSideCopy(FileTexture* texture);

        void* m_ThreadHandle = nullptr;
        bool m_IsStarted = false;
        void* m_pD3D = nullptr;
        void* m_pD3DDevice = nullptr;
        mutable std::mutex m_Lock;
        DynamicVector<FileTexture*, 1> m_Queued;
        DynamicVector<FileTexture*, 1> m_Finished;
    };
}
