#pragma once
// How a brush fills an area. Chosen by the code that queues the brush and
// never stored in files.

namespace Kvar
{
    enum class BrushDrawMode : int
    {
        Stretch = 0,                 // nine-piece frame stretched both ways
        StretchHorizontal = 1,       // natural height, centred vertically
        StretchVertical = 2,         // natural width, centred horizontally
        StretchVerticalMirrored = 3, // as StretchVertical, every piece mirrored left to right
        StretchVerticalFlipped = 4,  // as StretchVertical, every piece flipped top to bottom
        Centered = 5,                // the whole box at its natural size, centred
        Tiled = 6,                   // the whole box repeated from the top-left, clipped
        CenteredCheckSize = 7,       // as Centered, reporting an area of another size
        CenteredMirrored = 8,
        CenteredFlipped = 9,
    };
}
