#pragma once
// Where an entity is: its basis (orientation rows right, up and forward at a
// galaxy position) and its radius, both answered by the entity type, and a
// bounding sphere cached from them. The cache changes only when it is
// refreshed (RefreshBoundingSphere, GetBoundingSphere of the spatial
// queries), so that what the sync checksum sees is what was last refreshed.

#include "Game/Space/GalaxyBasis.h"

namespace Kvar
{
    class Entity;

    class ISpatial
    {
    public:
        struct BoundingSphere
        {
            GalaxyPosition centre;
            float radius = 0.0f;
        };

        virtual ~ISpatial() = default;
        // Always the same object for one entity, which moves in place: the
        // basis sample schedule keeps its address.
        virtual const GalaxyBasis& GetBasis() const = 0;
        virtual float GetRadius() const = 0;

        const GalaxyPosition& GetPosition() const { return GetBasis().m_Position; }
        const Matrix33& GetOrientation() const { return GetBasis().m_Orientation; }

        // The position and forward row of any entity: the origin and +z for
        // none or one without a place.
        static GalaxyPosition PositionOf(const Entity* entity);
        static Vector3 ForwardOf(const Entity* entity);

        const BoundingSphere& RefreshBoundingSphere()
        {
            m_BoundingSphere.centre = GetPosition();
            m_BoundingSphere.radius = GetRadius();
            return m_BoundingSphere;
        }
        const BoundingSphere& GetCachedBoundingSphere() const { return m_BoundingSphere; }

    private:
        BoundingSphere m_BoundingSphere;
    };
}
