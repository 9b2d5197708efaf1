#pragma once
// Billboards: camera-facing quads placed by a position, two axes and a size.
// The anchor says which point of the quad sits at the position; its
// rectangle gives the quad's edges as multipliers of the width (left,
// right) and of the height (top, bottom), with up positive.
//
// Drawing a billboard adds one quad to g_Prim3D's open quad batch.

#include "Engine/Math/Vector3.h"

namespace Kvar
{
    class Color;
    class Matrix33;
    struct TextureQuad;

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

    // The quad's axes in the world.
    struct BillboardOrientation
    {
        Vector3 right;
        Vector3 up;
    };

    // From the position to the corners top-left, top-right, bottom-right,
    // bottom-left.
    struct BillboardCornerOffsets
    {
        Vector3 corners[4];
    };

    namespace Billboard
    {
        // A value outside BillboardAnchor is reported and gives all zeros
        // (a quad of no size), so a bad file draws nothing rather than garbage.
        BillboardAnchorRect GetAnchorRect(int anchor);

        // Right = direction x up; a roll turns both axes about -direction.
        BillboardOrientation MakeOrientation(const Vector3& up, const Vector3& direction, float roll);
        // Right = row 0, up = row 2; a roll turns them about row 1.
        BillboardOrientation MakeOrientationFromRows(const Matrix33& rows, float roll);
        // Right = -row 0, up = row 1; a roll turns them about row 2.
        BillboardOrientation MakeOrientationFromRowsMirrored(const Matrix33& rows, float roll);

        BillboardCornerOffsets ComputeCornerOffsets(const BillboardOrientation& orientation,
                                                    const BillboardAnchorRect& anchorRect, float width, float height);

        // The whole texture.
        void Draw(const Vector3& position, const BillboardCornerOffsets& offsets, const Color& color);
        void DrawWithTexCoords(const Vector3& position, const BillboardCornerOffsets& offsets, const Color& color,
                               const TextureQuad& texCoords);
        void DrawWithTexRect(const Vector3& position, const BillboardCornerOffsets& offsets, const Color& color,
                             float leftU, float rightU, float topV, float bottomV);
    }
}
