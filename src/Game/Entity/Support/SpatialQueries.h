#pragma once
// Distances, offsets and angles between entities that have an ISpatial, the
// projection into a gravity well's plane, the bounding sphere and the spatial
// checksum. Differences of positions are taken across sectors
// (GalaxyPosition::GetVectorTo). A surface distance is the centre distance
// minus both radii, negative where two entities overlap.

#include "Engine/Math/Vector3.h"
#include "Game/Entity/Interfaces/ISpatial.h"

#include <cstdint>

namespace Kvar
{
    class Entity;
    class GalaxyPosition;

    // 0 for the same entity, even with surface.
    float GetEntityDistance(const Entity& a, const Entity& b, bool surface);
    float GetEntityDistanceToPosition(const Entity& entity, const GalaxyPosition& position, bool surface);
    // A's position minus B's.
    Vector3 GetEntityOffset(const Entity& a, const Entity& b);
    Vector3 GetEntityOffsetFromPosition(const Entity& entity, const GalaxyPosition& position);
    Vector3 GetPositionOffsetFromEntity(const Entity& entity, const GalaxyPosition& position);
    // Whether the angle between A's forward axis and the way to B is at most
    // the maximum (radians).
    bool IsEntityWithinForwardAngle(const Entity& a, const Entity& b, float maxAngle);
    bool IsDirectionWithinForwardAngle(const Entity& entity, const Vector3& direction, float maxAngle);
    // The vector without its part along the up axis of the entity's gravity
    // well (the entity itself when it is one); unchanged without a well. Not
    // normalised.
    Vector3 RemoveGravityWellUpComponent(const Vector3& vector, const Entity& entity);
    Vector3 GetForwardInGravityWellPlane(const Entity& entity);
    // Refreshes the cached sphere and returns it.
    const ISpatial::BoundingSphere& GetBoundingSphere(ISpatial& spatial);
    // The basis, the radius and the cached sphere as last refreshed.
    uint32_t GetSpatialCheckSum(const ISpatial& spatial);
}
