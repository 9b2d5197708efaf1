#pragma once
// Billboards: camera-facing quads placed by a position, two axes and a size.
// The anchor says which point of the quad sits at the position; its
// rectangle gives the quad's edges as multipliers of the width (left,
// right) and of the height (top, bottom), with up positive.

namespace Kvar
{
    // The anchors by value, as stored in particle files ("BillboardAnchor").
    struct BillboardAnchor
    {
        enum Enum
        {
            Center,
            LeftMiddle,
            RightMiddle,
            TopLeft,
            TopMiddle,
            TopRight,
            BottomRight,
            BottomMiddle,
            BottomLeft,
            EnumSize
        };
    };

    struct BillboardAnchorRect
    {
        float left = 0.0f;
        float top = 0.0f;
        float right = 0.0f;
        float bottom = 0.0f;

        friend constexpr bool operator==(const BillboardAnchorRect&, const BillboardAnchorRect&) = default;
    };

    namespace Billboard
    {
        // A value outside BillboardAnchor is reported and gives all zeros
        // (a quad of no size), so a bad file draws nothing rather than garbage.
        BillboardAnchorRect GetAnchorRect(int anchor);
    }
}
