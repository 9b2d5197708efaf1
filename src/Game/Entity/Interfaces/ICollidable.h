#pragma once
// An entity that takes part in the collisions of its gravity well (capital
// ships, frigates, star bases, planet modules, resource asteroids, planets
// and stars). Its volumes are the mesh's box in the present orientation and,
// for a mover, the sphere, capsule and box swept along its way to its
// destination. Only a collision pass reads them, those of its body and its
// bubbles' members, so it refreshes only those: the body's, the boxes of
// the members of bubbles that hold others, and on a look-ahead pass every
// member's volumes. Two overlapping bodies are pushed apart (the movable or
// lighter one first) and the pushed ship reacts by stopping or by putting a
// detour in front of its move queue; a moving ship whose swept volume meets
// a body reacts to the nearest one the same way, without a push. Nothing
// here is saved.

#include "Engine/Math/Matrix33.h"
#include "Game/Space/GalaxyPosition.h"

namespace Kvar
{
    class Entity;

    struct CollisionCapsule
    {
        Vector3 start;
        Vector3 end;
        float radius = -1.0f;
    };

    // Relative to the owner's position; rows of the orientation are right, up, forward.
    struct CollisionBox
    {
        Vector3 centre;
        Vector3 halfExtents;
        Matrix33 orientation{0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
        // The length of halfExtents, kept with them: the sphere that encloses
        // the box, which parts most pairs before the axis test.
        float radius = 0.0f;
    };

    class ICollidable
    {
    public:
        explicit ICollidable(Entity* owner) : m_owner(owner) {}
        virtual ~ICollidable() = default;
        ICollidable(const ICollidable&) = delete;
        ICollidable& operator=(const ICollidable&) = delete;

        // The velocity the entity moves at; none by default.
        virtual Vector3 GetVelocity() const { return Vector3(); }
        // Whether the entity may touch the other: star bases, frigates and
        // capital ships ask their orders (an ability's target may be exempt).
        virtual bool CanCollideWith(const Entity* other) const;

        // The box and, for a mover, the swept volumes.
        void UpdateCollisionVolumes();
        // The box alone; false, changing nothing, without a place.
        bool UpdateCollisionBox();
        // The box and the path capsule as a refresh would make them now, for
        // the developer's views, which may draw between refreshes.
        CollisionBox GetPresentBox() const;
        // A radius below zero without a place or a move.
        CollisionCapsule GetPresentPathCapsule() const;

        // The overlap test of mover against other: the unit normal from other
        // towards mover, and the push that parts them (mover by -push); neither
        // is written when the bounding spheres are apart.
        static bool TestCollision(Vector3& normal, Entity& other, Entity& mover, Vector3& push);
        // TestCollision's first step, which parts most pairs: when it holds
        // of the two entities' positions and radii, TestCollision is false.
        static bool AreSpheresApart(const GalaxyPosition& mover, float moverRadius, const GalaxyPosition& other,
                                    float otherRadius);
        static void ResolveCollision(Entity& other, const Vector3& push, Entity& mover, const Vector3& normal);
        static void MoveBy(Entity& entity, const Vector3& offset);
        // The reaction of entity to the obstacle; normal points from the
        // obstacle towards the entity.
        static void OnCollision(Entity& obstacle, Entity& entity, const Vector3& normal);
        static bool IsPathBlockedBy(const Entity& mover, const Entity& other);

        // What the path test reads of an obstacle. The look-ahead reads each
        // member of a bubble once for all the bubble's movers instead of once
        // a pair; nothing moves while it looks, so the reading stays true.
        // A null collidable never blocks.
        struct PathObstacle
        {
            const Entity* entity;
            const ICollidable* collidable;
            const GalaxyPosition* position;
            float radius;
            bool isPlanetOrStar;
        };
        static PathObstacle ReadPathObstacle(const Entity& entity);
        // IsPathBlockedBy in its steps, from the mover's side (its position
        // given). The sphere around the path is the cheap test that parts
        // most pairs and never draws; the swept volume's test is dear and
        // may draw (MayPathVolumeTestDraw). The path blocks when the other
        // can be collided with (CanCollideWith), reaches into the sphere and
        // meets the volume; the first two may be asked in either order.
        bool IsPathSphereReaching(const PathObstacle& other) const;
        bool IsPathVolumeBlocked(const GalaxyPosition& position, const PathObstacle& other) const;
        bool MayPathVolumeTestDraw(const GalaxyPosition& position, const PathObstacle& other) const;
        // Whether IsPathBlockedBy may draw from the deterministic stream (the
        // box test of two boxes whose centres nearly meet); false only when it
        // certainly does not, so a caller may skip a test it needs no answer
        // of without changing the stream.
        static bool MayPathTestDraw(const Entity& mover, const Entity& other);
        static void AvoidObstacle(Entity& obstacle, Entity& mover);
        static bool IsImmovableAgainst(const Entity& entity, const Entity& other);
        static bool IsMoving(const ICollidable& collidable);
        static bool IsMoving(const Entity& entity);

        // Where two entities come nearest on their current velocities (zero
        // without ILinearVelocity): at t = -(dp . dv) / |dv|^2, or at t = 0
        // when |dv|^2 is below 0.0001.
        struct ClosestApproach
        {
            float time = 0.0f;
            GalaxyPosition first;
            GalaxyPosition second;
        };
        static ClosestApproach GetClosestApproach(const Entity& first, const Entity& second);
        // The developer's views, relative to camera 0: the path capsule
        // (named colour 137) while the owner is on screen, and the two
        // closest places (112 for the first, 50 for the other) with both
        // capsules.
        void DrawPathCapsule() const;
        static void DrawDebug(const Entity& first, const Entity& other);

        bool m_collided = false;
        // Set by the collision pass while it refreshes its bubbles' members,
        // so that a member of several is refreshed once; clear outside it.
        bool m_isRefreshed = false;
        const CollisionCapsule& GetPathCapsule() const { return m_pathCapsule; }
        const CollisionBox& GetBox() const { return m_box; }
        const CollisionBox& GetPathBox() const { return m_pathBox; }
        const GalaxyPosition& GetPathSphereCentre() const { return m_pathSphereCentre; }
        float GetPathSphereRadius() const { return m_pathSphereRadius; }

    private:
        static bool TestBoxCollision(const Entity& mover, const Entity& other, Vector3& push, float& depth);

        Entity* m_owner;
        CollisionCapsule m_pathCapsule;
        CollisionBox m_box;
        CollisionBox m_pathBox;
        GalaxyPosition m_pathSphereCentre;
        float m_pathSphereRadius = 0.0f;
    };
}
