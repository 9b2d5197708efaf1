/*
 * Builds camera-style quads from a position, a pair of axes, a size and an anchor. The orientation
 * supplies right and up, the anchor rectangle and size scale them into four corner offsets, and
 * the drawing calls add the position and pass the quad to g_Prim3D. Offsets do not contain the
 * position, so one set serves many billboards that share orientation, anchor and size. Corners run
 * top left, top right, bottom right, bottom left, and texture coordinates must keep that order.
 */
#include "Engine/Render/Billboard.h"

#include "Engine/Debug/Verify.h"
#include "Engine/Math/Math.h"
#include "Engine/Math/Matrix33.h"
#include "Engine/Render/Color.h"
#include "Engine/Render/Prim3D.h"
#include "Engine/Render/TextureQuad.h"

#include <cmath>

namespace Kvar
{
    namespace
    {
        // Left, top, right and bottom edges relative to the position, in fractions of width and
        // height with up positive. The table is indexed by anchor value, so its rows must stay in
        // the enumeration's order.
        constexpr BillboardAnchorRect ANCHOR_RECTS[BillboardAnchor::EnumSize] = {
            {-0.5f, 0.5f, 0.5f, -0.5f}, // Center
            {0.0f, 0.5f, 1.0f, -0.5f},  // LeftMiddle: the position is on the left edge
            {-1.0f, 0.5f, 0.0f, -0.5f}, // RightMiddle
            {0.0f, 0.0f, 1.0f, -1.0f},  // TopLeft
            {-0.5f, 0.0f, 0.5f, -1.0f}, // TopMiddle
            {-1.0f, 0.0f, 0.0f, -1.0f}, // TopRight
            {-1.0f, 1.0f, 0.0f, 0.0f},  // BottomRight
            {-0.5f, 1.0f, 0.5f, 0.0f},  // BottomMiddle
            {0.0f, 1.0f, 1.0f, 0.0f},   // BottomLeft
        };
    }

    BillboardAnchorRect Billboard::GetAnchorRect(int anchor)
    {
        // An anchor out of range gets a default rectangle instead of a read outside the table.
        if (!Verify(anchor >= 0 && anchor < BillboardAnchor::EnumSize))
        {
            return BillboardAnchorRect();
        }
        return ANCHOR_RECTS[anchor];
    }

    namespace
    {
        BillboardOrientation Rolled(BillboardOrientation orientation, const Vector3& axis, float roll)
        {
            // Without a roll the axes pass through unchanged and no matrix is built; fabs lets
            // negative angles through as well.
            if (std::fabs(roll) > 0.0f)
            {
                const Matrix33 rotation = Matrix33::CreateRotationAxisAngle(axis, roll);
                orientation.right.Transform(rotation);
                orientation.up.Transform(rotation);
            }
            return orientation;
        }
    }

    BillboardOrientation Billboard::MakeOrientation(const Vector3& up, const Vector3& direction, float roll)
    {
        // Right has unit length only when direction and up are perpendicular unit vectors;
        // otherwise the quad's width changes with it.
        return Rolled(BillboardOrientation{Vector3::Cross(direction, up), up}, -direction, roll);
    }

    BillboardOrientation Billboard::MakeOrientationFromRows(const Matrix33& rows, float roll)
    {
        return Rolled(BillboardOrientation{rows.GetRow(0), rows.GetRow(2)}, rows.GetRow(1), roll);
    }

    BillboardOrientation Billboard::MakeOrientationFromRowsMirrored(const Matrix33& rows, float roll)
    {
        // Unlike the form above, up comes from row 1 and the roll turns about row 2, so the two
        // are not interchangeable for the same matrix.
        return Rolled(BillboardOrientation{-rows.GetRow(0), rows.GetRow(1)}, rows.GetRow(2), roll);
    }

    BillboardCornerOffsets Billboard::ComputeCornerOffsets(const BillboardOrientation& orientation,
                                                           const BillboardAnchorRect& anchorRect, float width,
                                                           float height)
    {
        const Vector3& r = orientation.right;
        const Vector3& u = orientation.up;
        // For TopLeft with width 2 and height 4, top and left are zero, right is 2r and bottom is
        // -4u, so the corners are 0, 2r, 2r - 4u and -4u.
        const Vector3 top = u * (anchorRect.top * height);
        const Vector3 bottom = u * (anchorRect.bottom * height);
        const Vector3 left = r * (anchorRect.left * width);
        const Vector3 right = r * (anchorRect.right * width);
        return BillboardCornerOffsets{{top + left, top + right, bottom + right, bottom + left}};
    }

    void Billboard::Draw(const Vector3& position, const BillboardCornerOffsets& offsets, const Color& color)
    {
        DrawWithTexCoords(position, offsets, color, TextureQuad());
    }

    void Billboard::DrawWithTexCoords(const Vector3& position, const BillboardCornerOffsets& offsets,
                                      const Color& color, const TextureQuad& texCoords)
    {
        const Vector3 corners[4] = {position + offsets.corners[0], position + offsets.corners[1],
                                    position + offsets.corners[2], position + offsets.corners[3]};
        g_Prim3D.AddQuad(corners, color, color, texCoords);
    }

    void Billboard::DrawWithTexRect(const Vector3& position, const BillboardCornerOffsets& offsets,
                                    const Color& color, float leftU, float rightU, float topV, float bottomV)
    {
        TextureQuad texCoords;
        texCoords.corners[0] = {leftU, topV};
        texCoords.corners[1] = {rightU, topV};
        texCoords.corners[2] = {rightU, bottomV};
        texCoords.corners[3] = {leftU, bottomV};
        DrawWithTexCoords(position, offsets, color, texCoords);
    }
}
