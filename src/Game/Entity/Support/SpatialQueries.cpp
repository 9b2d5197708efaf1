/*
 * Answers distance, direction and angle questions about entities from their ISpatial interface,
 * and sums up a spatial state as a checksum. The public queries rest on small local helpers that
 * fetch position, radius and forward, each with a fallback for an entity that has no place.
 * Offsets are built first, and distances and angle tests are derived from them, so the direction
 * of an offset matters to the callers. Gravity well queries also climb the entity's ancestors to
 * find the body whose up axis defines the plane.
 */
#include "Game/Entity/Support/SpatialQueries.h"

#include "Engine/Debug/Verify.h"
#include "Engine/Math/Math.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/ChildAncestorType.h"
#include "Game/Entity/Interfaces/IChild.h"
#include "Game/Entity/Support/SyncCheckSum.h"

namespace Kvar
{
    namespace
    {
        // Every entity measured here must have a place; one without is
        // reported and measured at the origin.
        const ISpatial* SpatialOf(const Entity& entity)
        {
            const ISpatial* spatial = entity.GetISpatialPtr();
            // The check does not end the function, so a null pointer still reaches the caller;
            // each helper below tests for it before use.
            Verify(spatial != NULL);
            return spatial;
        }

        GalaxyPosition PositionOf(const Entity& entity)
        {
            const ISpatial* spatial = SpatialOf(entity);
            return spatial != nullptr ? spatial->GetPosition() : GalaxyPosition();
        }

        float RadiusOf(const Entity& entity)
        {
            const ISpatial* spatial = SpatialOf(entity);
            // A radius of zero makes a surface distance fall back to the distance from the centre.
            return spatial != nullptr ? spatial->GetRadius() : 0.0f;
        }

        Vector3 ForwardOf(const Entity& entity)
        {
            const ISpatial* spatial = SpatialOf(entity);
            // The fallback is a unit vector along z, so an angle test still has a valid direction
            // to compare with.
            return spatial != nullptr ? spatial->GetOrientation().GetForward() : Vector3(0.0f, 0.0f, 1.0f);
        }

        // The direction is taken by value because it is normalized here, so callers may pass an
        // offset of any non-zero length. The forward vector is used as given and must already be
        // of unit length.
        bool IsWithinAngle(const Vector3& forward, Vector3 direction, float maxAngle)
        {
            direction.Normalize();
            // Rounding can push the dot product of two unit vectors slightly past 1, where the arc
            // cosine is undefined, hence the clamped form. With forward (0, 0, 1) and direction
            // (3, 0, 3) the product is about 0.707, an angle of 45 degrees; a limit equal to the
            // angle still passes.
            return Math::ArcCos(Vector3::DotClamped(direction, forward)) <= maxAngle;
        }
    }

    float GetEntityDistance(const Entity& a, const Entity& b, bool surface)
    {
        // Without this case a surface distance from an entity to itself would be minus twice its
        // radius, so -100 for a radius of 50.
        if (&a == &b)
        {
            return 0.0f;
        }
        float distance = GetEntityOffset(a, b).GetLength();
        // The result is not cut off at zero, so overlapping entities give a negative value:
        // centres 100 apart with radii 60 and 70 give -30.
        if (surface)
        {
            distance -= RadiusOf(a);
            distance -= RadiusOf(b);
        }
        return distance;
    }

    float GetEntityDistanceToPosition(const Entity& entity, const GalaxyPosition& position, bool surface)
    {
        float distance = GetEntityOffsetFromPosition(entity, position).GetLength();
        if (surface)
        {
            // A position inside the entity's radius gives a negative distance: 20 from the centre
            // with a radius of 50 gives -30.
            distance -= RadiusOf(entity);
        }
        return distance;
    }

    // The vector runs from b to a: with a at x = 10 and b at x = 4 it is +6 along x. Swapping the
    // arguments flips its sign.
    Vector3 GetEntityOffset(const Entity& a, const Entity& b) { return PositionOf(b).GetVectorTo(PositionOf(a)); }

    Vector3 GetEntityOffsetFromPosition(const Entity& entity, const GalaxyPosition& position)
    {
        // Runs from the position to the entity, the same sense as GetEntityOffset with the
        // position in the place of b.
        return position.GetVectorTo(PositionOf(entity));
    }

    Vector3 GetPositionOffsetFromEntity(const Entity& entity, const GalaxyPosition& position)
    {
        // Runs from the entity to the position, the exact opposite of GetEntityOffsetFromPosition.
        return PositionOf(entity).GetVectorTo(position);
    }

    bool IsEntityWithinForwardAngle(const Entity& a, const Entity& b, float maxAngle)
    {
        // The arguments are swapped on purpose: the offset of b from a points from a towards b,
        // which is what a's forward has to be compared with. The other order would test the
        // direction behind a.
        return IsWithinAngle(ForwardOf(a), GetEntityOffset(b, a), maxAngle);
    }

    bool IsDirectionWithinForwardAngle(const Entity& entity, const Vector3& direction, float maxAngle)
    {
        return IsWithinAngle(ForwardOf(entity), direction, maxAngle);
    }

    // Flattens a vector into the plane of the gravity well the entity belongs to, by subtracting
    // its projection on the well's up axis.
    Vector3 RemoveGravityWellUpComponent(const Vector3& vector, const Entity& entity)
    {
        const IChild* child = entity.GetIChildPtr();
        const Entity* well = child != nullptr ? child->FindAncestorOfType(ChildAncestorType::OrbitBody, true) : nullptr;
        const ISpatial* wellSpatial = well != nullptr ? well->GetISpatialPtr() : nullptr;
        // One test covers an entity that is no child, one without an orbit body above it, and a
        // body without a place; with no plane to flatten into, the vector is returned unchanged.
        if (wellSpatial == nullptr)
        {
            return vector;
        }
        const Vector3 up = wellSpatial->GetOrientation().GetUp();
        // The subtraction is exact only for an up axis of unit length. With up (0, 1, 0), the
        // vector (3, 4, 0) has a dot product of 4 and becomes (3, 0, 0).
        return vector - up * Vector3::Dot(vector, up);
    }

    Vector3 GetForwardInGravityWellPlane(const Entity& entity)
    {
        // The result is not normalized again, so it shortens as the entity tilts out of the plane:
        // forward (0, 0.6, 0.8) with up (0, 1, 0) gives (0, 0, 0.8), and a forward along the up
        // axis gives zero. Callers that need a direction must handle both.
        return RemoveGravityWellUpComponent(ForwardOf(entity), entity);
    }

    // Takes a non-const ISpatial because asking for the sphere this way refreshes it first;
    // GetSpatialCheckSum reads the cached one instead.
    const ISpatial::BoundingSphere& GetBoundingSphere(ISpatial& spatial) { return spatial.RefreshBoundingSphere(); }

    uint32_t GetSpatialCheckSum(const ISpatial& spatial)
    {
        // The sphere is read as last cached, without a refresh, so taking a checksum leaves the
        // spatial state untouched. The sum therefore depends on when the sphere was last refreshed
        // as well as on the basis and radius.
        const ISpatial::BoundingSphere& sphere = spatial.GetCachedBoundingSphere();
        return CalculateTransformCheckSum(spatial.GetBasis()) + CalculateCheckSum(spatial.GetRadius()) +
               CalculateVector3CheckSum(sphere.centre.m_SectorPosition) + CalculateCheckSum(sphere.radius);
    }
}
