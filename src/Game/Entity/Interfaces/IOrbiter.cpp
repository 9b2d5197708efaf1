/*
 * Turns the line from parent to entity a little each step and writes the resulting place and
 * facing into the entity's modifiable basis, recording the velocity that this implies.
 */
#include "Game/Entity/Interfaces/IOrbiter.h"

#include "Engine/Debug/Verify.h"
#include "Engine/Math/Matrix33.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IChild.h"
#include "Game/Entity/Interfaces/ISpatial.h"
#include "Game/Entity/Interfaces/ISpatialModification.h"

namespace Kvar
{
    namespace
    {
        constexpr float DEGREES_TO_RADIANS = 0.017453292f;
    }

    void IOrbiter::UpdateOrbit(Entity& thisEntity, float dt)
    {
        Verify(thisEntity.GetIOrbiterPtr() == this);
        Verify(thisEntity.GetIOrbiterPtr()->IsAffectedByGravity());
        const IChild* child = thisEntity.GetIChildPtr();
        const Entity* parent = child != nullptr ? child->GetParent() : nullptr;
        const ISpatial* parentSpatial = parent != nullptr ? parent->GetISpatialPtr() : nullptr;
        const ISpatial* spatial = thisEntity.GetISpatialPtr();
        ISpatialModification* modification = thisEntity.GetISpatialModificationPtr();
        // Without a parent or a spatial part, nothing changes, the stored velocity included.
        if (parentSpatial == nullptr || spatial == nullptr || modification == nullptr)
        {
            return;
        }
        // A dt of 0.5 gives 0.5 * 0.017453292, about 0.0087 radians or half a degree.
        const Matrix33 rotation =
            Matrix33::CreateRotationAxisAngle(parentSpatial->GetOrientation().GetUp(), dt * DEGREES_TO_RADIANS);
        const GalaxyPosition oldPosition = spatial->GetPosition();
        Vector3 direction = parentSpatial->GetPosition().GetVectorTo(oldPosition);
        // Normalize returns the length it removed, which is multiplied back after the turn so the
        // distance holds.
        const float length = direction.Normalize();
        direction.Transform(rotation);

        GalaxyBasis& basis = modification->GetModifiableBasis();
        basis.m_Position = parentSpatial->GetPosition() + direction * length;
        basis.m_Orientation = basis.m_Orientation * rotation;
        // Repeated products gather rounding error, which would slowly skew the axes.
        basis.m_Orientation.Orthonormalize();
        // The velocity of a step that took no time is not defined: the last one stays.
        if (dt > 0.0f)
        {
            m_OrbitVelocity = oldPosition.GetVectorTo(basis.m_Position) / dt;
        }
    }
}
