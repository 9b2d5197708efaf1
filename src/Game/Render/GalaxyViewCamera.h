#pragma once
// A camera of the galaxy view as the galaxy's renderers see it: its place
// in the galaxy. Rendering is camera-relative: the camera sits at the
// origin of render space, and every drawn frame's world transform is its
// orientation with the precise offset from the camera to its position, so
// galaxy coordinates never reach the device in single precision. The galaxy
// view's camera implements it; tests use a stand-in.

#include "Engine/Math/Matrix44.h"
#include "Game/Galaxy/GalaxyPosition.h"

namespace Kvar
{
    class GalaxyBasis;

    class GalaxyViewCamera
    {
    public:
        virtual GalaxyPosition GetGalaxyPosition() const = 0;

        // The basis's orientation, translated by the vector from the camera
        // to the basis's position.
        Matrix44 ComputeCameraRelativeTransform(const GalaxyBasis& basis) const;

    protected:
        ~GalaxyViewCamera() = default;
    };
}
