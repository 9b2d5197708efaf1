#include "Engine/Render/Billboard.h"

#include "Engine/Debug/Verify.h"

namespace Kvar
{
    namespace
    {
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
        if (!Verify(anchor >= 0 && anchor < BillboardAnchor::EnumSize))
        {
            return BillboardAnchorRect();
        }
        return ANCHOR_RECTS[anchor];
    }
}
