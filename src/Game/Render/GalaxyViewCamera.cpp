#include "Game/Render/GalaxyViewCamera.h"

#include "Game/Galaxy/GalaxyBasis.h"

namespace Kvar
{
    Matrix44 GalaxyViewCamera::ComputeCameraRelativeTransform(const GalaxyBasis& basis) const
    {
        return Matrix44(basis.m_Orientation, GetGalaxyPosition().GetVectorToPrecise(basis.m_Position));
    }
}
