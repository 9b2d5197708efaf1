#pragma once
// The two line shapes the galaxy view draws around a point: a triangle and
// a 70-segment circle, in the plane about the marker's axis through the
// end of its radial vector. They are projected by camera 0
// (ViewCamera::GetCamera0) and drawn with Prim2D's line drawer, run by
// unbroken run; without a camera nothing is drawn.

#include "Engine/Math/Vector3.h"
#include "Engine/Render/Color.h"

namespace Kvar
{
    struct LineMarker
    {
        // Where the marker is centred in the galaxy view.
        Vector3 center;
        Vector3 axis;
        Vector3 radial;
        Color color;
    };

    void DrawTriangleMarker(const LineMarker& marker, float scale);
    void DrawCircleMarker(const LineMarker& marker, float scale);
}
