/*
 * Turns the scaled radial vector about the marker's axis to get a closed loop of points, then
 * projects the loop segment by segment and draws each unbroken run. The triangle and the circle
 * differ only in point count and step angle.
 */
#include "Engine/Render/LineMarker.h"

#include "Engine/Math/Matrix33.h"
#include "Engine/Math/Matrix44.h"
#include "Engine/Render/Prim2D.h"
#include "Engine/Render/ViewCamera.h"

namespace Kvar
{
    namespace
    {
        constexpr int TRIANGLE_POINTS = 3;
        constexpr float TRIANGLE_STEP = 2.0943952f; // 2 pi / 3
        constexpr int CIRCLE_POINTS = 70;
        constexpr float CIRCLE_STEP = 0.08975979f; // 2 pi / 70

        void DrawLoop(const LineMarker& marker, float scale, int pointCount, float step)
        {
            const ViewCamera* camera = ViewCamera::GetCamera0();
            if (camera == nullptr)
            {
                return;
            }
            // Sized for the largest shape plus its closing point; a shape with more than
            // CIRCLE_POINTS points needs a larger array.
            Vector3 points[CIRCLE_POINTS + 1];
            const Vector3 radial = marker.radial * scale;
            for (int k = 0; k < pointCount; ++k)
            {
                points[k] = radial;
                points[k].Transform(Matrix33::CreateRotationAxisAngle(marker.axis, float(k) * step));
            }
            // Copying the first point closes the loop exactly, where a full turn in floats could
            // miss it slightly.
            points[pointCount] = points[0];

            g_Prim2D.StartLines();
            const Matrix44 transform = camera->GetTransformForCenter(marker.center);
            ViewCamera::PointRun run;
            for (int k = 0; k < pointCount; ++k)
            {
                // A false result ends the current run: it is drawn and cleared, so no line bridges
                // the gap.
                if (!camera->ProjectSegment(marker.center, points[k], points[k + 1], run))
                {
                    g_Prim2D.DrawTransformedLines(run.GetData(), run.Size(), transform, marker.color);
                    run.Clear();
                }
            }
            // Draws the run still open after the last segment.
            g_Prim2D.DrawTransformedLines(run.GetData(), run.Size(), transform, marker.color);
            g_Prim2D.StopLines();
        }
    }

    void DrawTriangleMarker(const LineMarker& marker, float scale)
    {
        DrawLoop(marker, scale, TRIANGLE_POINTS, TRIANGLE_STEP);
    }

    void DrawCircleMarker(const LineMarker& marker, float scale)
    {
        DrawLoop(marker, scale, CIRCLE_POINTS, CIRCLE_STEP);
    }
}
