#pragma once
// A grid of equal boxes in one texture, cut into brushes: box i sits
// rowItemCount boxes to a row, horizontalStride pixels after the box before
// it, rows verticalStride pixels apart, starting at startTopLeft. Every state
// of every brush gets the same box and a use of the texture.

#include "Engine/Archive/Archivable.h"
#include "Engine/Math/Point.h"
#include "Engine/String/FixedString.h"

namespace Kvar
{
    class Archive;
    class SetupBrushCallback;

    class BrushLayout : public Archivable
    {
    public:
        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        // Gives back each state's texture and takes textureName instead; sets
        // the pixel boxes and computes the texture pieces.
        void SetupBrushes(SetupBrushCallback& callback) const;

        FixedString<256> textureName;
        Point startTopLeft;
        // Stored as unsigned ints.
        int width = 0;
        int height = 0;
        int rowItemCount = 0;
        int horizontalStride = 0;
        int verticalStride = 0;

    private:
        template <class IO>
        void Transfer(IO& io);
    };
}
