#pragma once
// Camera 0 of the galaxy view as the engine's batchers see it: its
// tiled-screenshot state, which Prim2D applies to every rectangle, and its
// projection of 3-D segments to screen points, which the line markers
// draw. The galaxy view installs its camera; without one there is no
// tiling and no marker is drawn.

#include "Engine/DataStructures/FixedVector.h"
#include "Engine/Math/Matrix44.h"
#include "Engine/Math/Vector3.h"

namespace Kvar
{
    class ViewCamera
    {
    public:
        // A high-resolution screenshot taken as tiles: each tile draws the
        // screen scaled by the factor and moved to its column and row.
        struct TiledScreenShot
        {
            bool isOn = false;
            int column = 0;
            int row = 0;
            float factor = 1.0f;
        };

        // Points of one unbroken run of a projected line drawing.
        using PointRun = FixedVector<Vector3, 150>;

        virtual TiledScreenShot GetTiledScreenShot() const = 0;
        // The transform through which the points of a run around the
        // centre are drawn.
        virtual Matrix44 GetTransformForCenter(const Vector3& center) const = 0;
        // Appends the points of the segment from..to (relative to the
        // centre) to the run; false when the segment breaks the run there,
        // so the run so far is drawn and a new one starts.
        virtual bool ProjectSegment(const Vector3& center, const Vector3& from, const Vector3& to,
                                    PointRun& run) const = 0;

        static const ViewCamera* GetCamera0();
        // The previous camera is returned, so a test can put it back.
        static const ViewCamera* SetCamera0(const ViewCamera* camera);

    protected:
        ~ViewCamera() = default;
    };
}
