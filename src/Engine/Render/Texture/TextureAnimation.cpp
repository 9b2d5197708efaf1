/*
 * Turns a description file into rectangles of texture coordinates on one shared texture. Load
 * finds and reads the description, takes a use of the texture from the texture system and then has
 * ComputeFrames cut the grid. That order matters, because the frames are divided by the size of
 * the texture just fetched. ReleaseTexture gives the use back and empties the frames, so a Load
 * that got a texture needs one release before the next Load or the destructor.
 */
#include "Engine/Render/Texture/TextureAnimation.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/FileArchive.h"
#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/Core/Core.h"
#include "Engine/Debug/Report.h"
#include "Engine/File/DataFileSystem.h"
#include "Engine/File/Directories.h"
#include "Engine/File/FileSystem.h"
#include "Engine/Render/Texture/TextureSystem.h"
#include "Engine/Platform/NativePath.h"

namespace Kvar
{
    namespace
    {
        // A texel position as a texture coordinate; 0 over a texture without size.
        float ToTextureCoordinate(int texel, int size)
        {
            // Texel 64 over a size of 256 gives 0.25. The result is not clamped, so a frame
            // reaching past the texture's edge gets a coordinate above 1.
            return size > 0 ? float(texel) / float(size) : 0.0f;
        }
    }

    TextureAnimation::~TextureAnimation()
    {
        // Only reports a texture that is still held. Giving it back stays the owner's task,
        // through ReleaseTexture.
        VerifyText(m_texture == nullptr, u"m_texture == NULL");
    }

    void TextureAnimation::Read(Archive& archive)
    {
        // The values go straight into the members, so Load has to check the archive for a failed
        // read before it builds anything from them.
        ArchiveReader io{archive};
        io.String(u"textureFileName", m_TextureFileName);
        io.UnsignedInt(u"numFrames", m_NumFrames);
        io.UnsignedInt(u"numFramesPerRow", m_NumFramesPerRow);
        io.IntPoint(u"startTopLeft", m_StartTopLeft);
        io.IntVector2(u"frameSize", m_FrameSize);
        io.IntVector2(u"frameStride", m_FrameStride);
    }

    void TextureAnimation::Write(Archive&)
    {
        Verify(false);
    }

    void TextureAnimation::Load(const char16_t* fileName)
    {
        if (fileName == nullptr || fileName[0] == u'\0')
        {
            return;
        }
        FixedString<260> name;
        FileSystem::RemoveFolder(name, fileName);
        const DataFileSystem* dataFiles = g_Core.GetDataFileSystem();
        FileArchiveSystem* archives = g_Core.GetFileArchiveSystem();
        FixedString<260> path;
        if (dataFiles == nullptr || archives == nullptr ||
            !dataFiles->FindDataFile(g_Core.GetDirectoryPath(Directories::Index::TextureAnimations).Get(), path,
                                     name.Get(), true))
        {
            return;
        }
        FileArchive* archive = archives->OpenForRead(path.Get(), false);
        if (archive == nullptr)
        {
            return;
        }
        Read(*archive);
        // A file that did not read whole (its archive reported why) gives no
        // frames rather than frames of half-read values.
        const bool hasReadFailed = archive->HasReadFailed();
        // Closed on success and failure alike, and only after the failure flag was taken from it.
        archives->CloseArchive(archive);
        if (hasReadFailed)
        {
            return;
        }
        // A second Load without a release in between stops here, so the pointer to the held
        // texture is not overwritten and its use can still be given back.
        if (!VerifyText(m_texture == nullptr, u"m_texture == NULL"))
        {
            return;
        }
        m_texture = g_TextureSystem.GetAnimationTexture(true, m_TextureFileName.Get());
        ComputeFrames(path.Get());
    }

    void TextureAnimation::ComputeFrames(const char16_t* path)
    {
        if (m_NumFrames > unsigned(MAX_FRAMES))
        {
            ReportText shown;
            Platform::ShowPath(path, shown);
            ReportError(u"%s maxNumFrames exceeded %d. Extra frames ignored.", shown.Get(), MAX_FRAMES);
        }
        // The clear makes the adds below start from an empty list even when the check has reported
        // leftovers.
        VerifyText(m_frameTextureCoords.Size() == 0, u"m_frameTextureCoords.Size() == 0");
        m_frameTextureCoords.Clear();
        const int width = m_texture != nullptr ? m_texture->GetWidth() : 0;
        const int height = m_texture != nullptr ? m_texture->GetHeight() : 0;
        // Only the frames that are kept are computed, whatever the file asks.
        const unsigned int frameCount = m_NumFrames < unsigned(MAX_FRAMES) ? m_NumFrames : unsigned(MAX_FRAMES);
        int x = m_StartTopLeft.x;
        int y = m_StartTopLeft.y;
        unsigned int column = 0;
        for (unsigned int i = 0; i < frameCount; ++i)
        {
            const float left = ToTextureCoordinate(x, width);
            // The far edges use the frame size, not the stride, so gaps between frames stay out of
            // the picture. With x 64, size 60 and width 256 the frame spans 0.25 to about 0.484.
            const float right = ToTextureCoordinate(x + m_FrameSize.x, width);
            const float top = ToTextureCoordinate(y, height);
            const float bottom = ToTextureCoordinate(y + m_FrameSize.y, height);
            Frame frame;
            frame.corners[0] = Vector2{left, top};
            frame.corners[1] = Vector2{right, top};
            frame.corners[2] = Vector2{right, bottom};
            frame.corners[3] = Vector2{left, bottom};
            m_frameTextureCoords.Add(frame);

            ++column;
            // The column is compared after it was raised. With 4 frames per row, a start of (0, 0)
            // and a stride of (64, 64), frames 0 to 3 sit at x 0, 64, 128 and 192, and frame 4
            // starts again at x 0, y 64. With 0 or 1 per row each frame opens a new row.
            if (column < m_NumFramesPerRow)
            {
                x += m_FrameStride.x;
            }
            else
            {
                x = m_StartTopLeft.x;
                column = 0;
                y += m_FrameStride.y;
            }
        }
    }

    void TextureAnimation::ReleaseTexture()
    {
        // Null after a Load that stopped early or an earlier release, so a repeated call gives
        // nothing back twice.
        if (m_texture != nullptr)
        {
            g_TextureSystem.ReleaseTexture(m_texture);
            m_texture = nullptr;
        }
        // The frames were measured on that texture: a load after the release
        // (an owner reading its data again) measures them afresh.
        m_frameTextureCoords.Clear();
    }
}
