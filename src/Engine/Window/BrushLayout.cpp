/*
 * Cuts one texture into a grid of equal boxes and hands each brush of a callback the next box,
 * left to right and then down. Read and Write share the Transfer template, so labels and order are
 * the same in both directions. SetupBrushes takes the fields as they stand, so they must be filled
 * in before it runs.
 */
#include "Engine/Window/BrushLayout.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Render/Texture/TextureSystem.h"
#include "Engine/Window/Brush.h"
#include "Engine/Window/SetupBrushCallback.h"
#include "Engine/Window/UnsignedIntField.h"

#include <cstdint>

namespace Kvar
{
    namespace
    {
        // Box positions wrap like the 32-bit values they are stored as,
        // whatever the strides; no arithmetic here may overflow.
        int Wrap(int64_t value)
        {
            // A sum one past the largest int comes back as the smallest: 2147483647 + 1 gives
            // -2147483648.
            return static_cast<int>(static_cast<uint32_t>(value));
        }
    }

    template <class IO>
    void BrushLayout::Transfer(IO& io)
    {
        io.String(u"textureName", textureName);
        io.IntPoint(u"startTopLeft", startTopLeft);
        UnsignedIntField(io, u"width", width);
        UnsignedIntField(io, u"height", height);
        UnsignedIntField(io, u"rowItemCount", rowItemCount);
        UnsignedIntField(io, u"horizontalStride", horizontalStride);
        UnsignedIntField(io, u"verticalStride", verticalStride);
    }

    void BrushLayout::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void BrushLayout::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    void BrushLayout::SetupBrushes(SetupBrushCallback& callback) const
    {
        const FileTexture::LoadParams params{false, -1, TextureQuality::Highest};
        int x = startTopLeft.x;
        int y = startTopLeft.y;
        int column = 0;
        for (int i = 0; i < callback.GetBrushCount(); ++i)
        {
            Brush* brush = callback.GetBrush(i);
            if (!Verify(brush != NULL))
            {
                // A missing brush uses up no box: x and column stay as they are, so the next brush
                // gets this one.
                continue;
            }
            for (Brush::StateInfo& state : brush->states)
            {
                // The new use is taken first, so a texture the state already
                // holds is not deleted and looked up again.
                FileTexture* previous = state.texture;
                state.texture = g_TextureSystem.GetFileTexture(textureName.Get(), params);
                if (previous != nullptr)
                {
                    g_TextureSystem.ReleaseTexture(previous);
                }
                state.pixelBox = Rectangle(x, y, Wrap(int64_t(x) + width), Wrap(int64_t(y) + height));
                // Works from the brush's stretchMargins, so these have to be set before
                // SetupBrushes is called.
                state.ComputeTexturePieces(brush->stretchMargins);
            }
            x = Wrap(int64_t(x) + horizontalStride);
            ++column;
            // With start (10, 20), strides 32 and 40 and rowItemCount 3, box 4 lands at (42, 60).
            // A rowItemCount of 0 never matches, because column is at least 1 here, and all boxes
            // stay in one row.
            if (column == rowItemCount)
            {
                x = startTopLeft.x;
                y = Wrap(int64_t(y) + verticalStride);
                column = 0;
            }
        }
    }
}
