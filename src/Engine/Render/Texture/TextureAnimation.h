#pragma once
// A strip of equally sized frames cut from one texture, described by a
// small file in the "TextureAnimations" data folder: the texture's name,
// the frame count, the frames per row, the first frame's top-left corner
// and the frame size and stride in texels. Frames run left to right along a
// row, then down to the next row.
//
// At most MAX_FRAMES frames are kept; a file asking for more is reported
// and its extra frames are never computed. Texture coordinates divide by
// the texture's device size, so without a device (size 0) every coordinate
// is 0.
//
// The animation holds one texture use from Load until its owner hands it
// back (ReleaseTexture, which also drops the frames, so the animation may be
// loaded again), which must happen before the animation goes.

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/FixedVector.h"
#include "Engine/Math/Point.h"
#include "Engine/Math/Vector2.h"
#include "Engine/String/FixedString.h"

namespace Kvar
{
    class Archive;
    class FileTexture;

    class TextureAnimation : public Archivable
    {
    public:
        static constexpr int MAX_FRAMES = 20;

        // Corners in the order top-left, top-right, bottom-right,
        // bottom-left; a new frame covers the whole texture.
        struct Frame
        {
            Vector2 corners[4] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
        };

        TextureAnimation() = default;
        virtual ~TextureAnimation();
        TextureAnimation(const TextureAnimation&) = delete;
        TextureAnimation& operator=(const TextureAnimation&) = delete;

        // The animation file (not the texture), by its file name; the folder
        // part is dropped. An empty name or a missing file leaves the
        // animation empty.
        void Load(const char16_t* fileName);
        // Hands the texture back to the texture system.
        void ReleaseTexture();

        // The file's six keys; only Load's files and tests read them.
        void Read(Archive& archive) override;
        // Animation files are only read.
        void Write(Archive& archive) override;

        FileTexture* GetTexture() const { return m_texture; }
        int GetFrameCount() const { return m_frameTextureCoords.Size(); }
        const Frame& GetFrame(int index) const { return m_frameTextureCoords[index]; }
        const FixedString<256>& GetTextureFileName() const { return m_TextureFileName; }
        unsigned int GetRequestedFrameCount() const { return m_NumFrames; }

    private:
        void ComputeFrames(const char16_t* path);

        FileTexture* m_texture = nullptr;
        FixedString<256> m_TextureFileName;
        unsigned int m_NumFrames = 0;
        unsigned int m_NumFramesPerRow = 0;
        Point m_StartTopLeft;
        Point m_FrameSize;
        Point m_FrameStride;
        FixedVector<Frame, MAX_FRAMES> m_frameTextureCoords;
    };
}
