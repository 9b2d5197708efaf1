/*
 * Turns one selected entity in place by changing the orientation in its modifiable basis; an
 * entity without spatial modification is left alone.
 */
#include "Game/Debug/RotateEntityDebugMenuItem.h"

#include "Engine/Debug/DebugMenu.h"
#include "Engine/Math/Matrix33.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/ISpatialModification.h"
#include "Game/Space/GalaxyBasis.h"

namespace Kvar
{
    void RotateEntityDebugMenuItem::ExecuteOnEntity(bool /*forward*/, Entity& entity)
    {
        ISpatialModification* spatial = entity.GetISpatialModificationPtr();
        if (spatial == nullptr)
        {
            return;
        }
        constexpr float RADIANS_PER_DEGREE = 0.017453293f;
        Matrix33& orientation = spatial->GetModifiableBasis().m_Orientation;
        // The variable is in degrees: 90 gives about 1.5708 radians.
        const float angle = DebugVariables::GetFloat(DebugVariable::RotateObjectsAngle) * RADIANS_PER_DEGREE;
        orientation = orientation * Matrix33::CreateRotationAxisAngle(orientation.GetUp(), angle);
        // Each use multiplies onto the last result, so rounding errors would otherwise build up as
        // skew or scale.
        orientation.Orthonormalize();
    }
}
